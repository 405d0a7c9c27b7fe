#pragma once
// The engine and a data set read a deck alike: the engine's reading of a deck
// (its five input blocks after the range check, the START line's settings,
// the texts and the property input block /PPINDT/), and the comparison of
// every value a data set holds with it, item by item through the shared
// catalogue (the KELD databank's items and the engine's row map for the
// record blocks, the physical-property databank's items for the property
// lines). The data set is reached only through HeldValues, so that the same
// comparison runs for the library's data set and for any other.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::databank_tests {

// ---------------------------------------------------------------------------
// The engine's side

struct EngineReading {
  engine::InputBlocks blocks;                        // after the range check (internal units)
  engine::InputBlocks defaulted;                     // the same after the engine's default fill
  engine::FArray<int, engine::Bounds{0, 46}> units;  // the unit set of each block
  int status = 2;                                    // 2 until a fatal input error
  int runOption = 0;  // JOPTNQ: 0-7 SIM0-SIM7, 8 CHEC, 9 SIMU, 10 DESI
  int output = 0;     // MWOUTQ: 1 T, 2 L, 3 B
  std::string programTag, runIdent, itemTag, itemTitle;
  std::array<std::string, 3> comments;  // records 003 to 005
  std::array<std::string, 4> names;     // the fin data names of 250 and 258
  // Fatal messages ("F3") and counted messages ("W502", "E501") of the case.
  std::vector<std::string> messages;
  int readerWarnings = 0;  // the reader's own warnings (IERRDT(3))
  engine::PPINDT property;
  engine::FArray<float, 6, 25> line305;  // beside the block: the values of line 305

  bool readCleanly() const { return status == 2 && messages.empty() && readerWarnings == 0; }
};

// The first case of `deck` read by the engine's deck reader with its property
// line reader, then range-checked and converted as its input phase does; then
// its default fill (built-in and application defaults) on a copy.
std::unique_ptr<EngineReading> readWithEngine(const std::vector<std::string>& deck);

// ---------------------------------------------------------------------------
// The data set's side

// One value as a data set holds it. `found` is false where the data set has
// no such item (in its current calculation mode).
struct HeldValue {
  bool found = false;
  int type = -1;  // 0 yes/no, 1 integer, 2 real, 3 enumeration (text: the stored value), 4 text
  int intVal = 0;
  float realVal = 0.0f;
  std::string text;
};

class HeldValues {
 public:
  virtual ~HeldValues() = default;
  // A value of the record blocks (records 0 to 799) by record, item, index
  // (stream, repeat or fin) and step (continuation line); a property header
  // value by record (301-306, 401-404), position within the header record,
  // index (stream from 0; for 402 its line of the component from 1, else 0)
  // and step (pressure level from 1, or component from 1).
  virtual HeldValue value(int record, int item, int index, int step) = 0;
  // A cell of the property tables (310-399, 405-441) by record, point (for
  // 350 the cell of the phase components, three a component), index (stream
  // from 0; 0 for a component table) and step (pressure level or component,
  // from 1); nothing where no value is held.
  virtual std::optional<float> tableValue(int record, int point, int index, int step) = 0;
  virtual int pressureLevels(int stream) = 0;
  virtual int components() = 0;
  virtual int lines402(int component) = 0;
};

// The library's data set behind HeldValues.
std::unique_ptr<HeldValues> libraryValues(datamodel::DBDataSet& dataSet);

// Pieces of an adapter: a value as a get of the data set gives it (`type`
// -1: no such item); a value held on a repeat line (108, 603, 604) at or
// beyond the `lines` the case holds, which holds nothing; the cell of a
// table value by record, point and step (pressure level or component from 1)
// in a family's records and items, nothing where the family has no such
// record; the value of a cell, nothing for 1E29 and above or outside the
// table.
HeldValue heldValueOf(const datamodel::ItemDataType& v, int type);
void clearBeyondRepeatLines(HeldValue& h, int record, int index, int lines108, int lines603,
                            int lines604);
std::optional<long> tableCellOf(datamodel::RecordTypes& records, datamodel::ItemTypes& items,
                                int record, int point, int step);
std::optional<float> heldCell(const datamodel::SingleTypes& cells, int index, long cell);

// ---------------------------------------------------------------------------
// The comparison

struct DeckComparison {
  // Every disagreement, one line each; empty when the two agree.
  std::vector<std::string> findings;
  int values = 0;         // values compared that one side or both hold
  int propertyCells = 0;  // property cells looked at
};

// Lines (findings, messages, a deck) for a failure message: each on a line
// of its own, indented.
std::string joined(const std::vector<std::string>& lines);

// Compares every value the data set holds with the engine's reading.
// `catalogue` is a data set loaded with the KELD and the physical-property
// databanks.
DeckComparison compareWithEngine(const EngineReading& engine, HeldValues& held,
                                 datamodel::DBDataSet& catalogue);

// Every value of the engine's record blocks (DTOP, DTGM, DTPR, DTDS, DTPF),
// given or not, the same within single-precision rounding of unit
// conversions (a few units in the last place of the larger): one line per
// value that differs, empty when the two agree.
std::vector<std::string> blockDifferences(const engine::InputBlocks& a,
                                          const engine::InputBlocks& b);

// The engine's property input blocks of two readings, value by value within
// the rounding of a written number, and their counts, units and names.
std::vector<std::string> propertyDifferences(const engine::PPINDT& a, const engine::PPINDT& b);

}  // namespace keld::databank_tests
