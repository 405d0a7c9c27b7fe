#pragma once
// The state that the reader, the writer and the checks of the input file
// keep between the lines of one read or write, and between calls (the unit
// set in hand, the calculation-mode table, the last box answer, the count of
// FURN's 180 lines, WESK's 102 code): each data set owns one, so two data
// sets in a process share none of it. The reader and the writer are not
// reentrant on one data set: one read or write at a time per data set,
// which ReadWriteSession enforces; reads and writes of different data sets
// may interleave in any way.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// The number of fins whose line state the dispatcher keeps (indexes 0 to 20).
inline constexpr int kFinStates = 21;

// The card writer's line sink during one write.
struct CardWriterState {
  // The open deck file (the line sink when the case is not written to a
  // storage stream); lines end with CR LF.
  std::ostream* deck = nullptr;
};

struct ReaderContext {
  // Shared by reader, writer and checks.
  std::int16_t giUnits = 1;             // units set of the block in hand: 1 SI, 2 British, 3 Metric
  // The last OK/Cancel answer (2 silences further boxes), which the record
  // check of the property lines and the item checks also set.
  std::int16_t iLastMessageAnswer = 0;
  std::int16_t giNumberOfCalcModes = 0;
  std::array<std::string, 9> gsCalcModeValues{};  // entries 1 to 8

  // Reader state between the lines of one read.
  bool bFreeFormat = false;
  std::vector<std::int16_t> colRecordHistory;
  std::int16_t iCurrentPressureLevel = 1;
  std::int16_t iNumberOf180Records = 0;

  // The record dispatcher's counters.
  bool bProcessOK = false;
  bool bStreamOK = false;
  bool bComponentOK = false;
  std::int16_t iIndex = 0;           // repeat index of the current process-data or property block
  std::int16_t iComponentCount = 0;  // number of 401 lines so far
  std::int16_t iFinIndex = 0;
  std::int16_t i304Value = 0;
  std::int16_t iContinuation = 0;
  bool bContinuationKept = false;
  bool bPhase312 = false, bPhase322 = false, bPhase332 = false;
  bool bComp412 = false, bComp433 = false;
  std::int16_t iNextSlot = 0;
  std::string sHeaderLine;  // the last 301 (or 701) line, placed again before each level
  std::int16_t iRecord102Value = 0;
  bool bPropertyFlag = false;
  std::string sLastComponentText;

  // The record placer's run of lines.
  std::int16_t iLastPlacedRecord = -1;
  std::int16_t iSameRecordLines = 0;
  std::int16_t iItemsPlaced = 0;
  // Set while a line is placed again as a copy (the KELD X-side's lines from
  // 250 on at index 0): what it refuses was shown for the line already.
  bool bPlacingCopy = false;
  // What the placer found in each item definition's label, by definition
  // index (0 not looked at yet); found again in each read.
  std::vector<std::uint8_t> placerLabels;
  // Where the placer found the first value of a record in a row of a table
  // in a calculation mode (-1: none up to `last`), valid while no value took
  // another identity (ItemDataType::identityCount); found again in each read.
  struct PlacerKey {
    const void* table = nullptr;
    std::int16_t row = 0, record = 0, mode = 0;
    bool operator==(const PlacerKey&) const = default;
  };
  struct PlacerKeyHash {
    std::size_t operator()(const PlacerKey& k) const {
      return std::hash<const void*>()(k.table) ^
             (static_cast<std::size_t>(static_cast<std::uint16_t>(k.row)) << 1) ^
             (static_cast<std::size_t>(static_cast<std::uint16_t>(k.record)) << 17) ^
             (static_cast<std::size_t>(static_cast<std::uint16_t>(k.mode)) << 33);
    }
  };
  struct PlacerFirst {
    std::int16_t first = -1, last = -1;
    std::uint64_t identities = 0;
  };
  std::unordered_map<PlacerKey, PlacerFirst, PlacerKeyHash> placerFirsts;

  // The sibling programs' item corrections: the decoded part of one value
  // that a later value of the same line uses.
  std::int16_t iPackedValue = 0;        // FURN: the number of the last packed item 1
  std::string sPackedFlag;              // FURN: its flag, "0" or "1"
  std::string sQort105Text;             // QORT: the last record 105 item 1, trimmed
  std::string vVranModeCode;            // VRAN: the code of the last item 1 of 141, 142 or 144
  std::optional<double> vVran207Value;  // VRAN: the magnitude of the last negative 207 item 6

  // The writer's state during one write: the line sink and the property
  // writer's record lists (property_writer.h).
  CardWriterState writer;
  std::array<std::int16_t, 11> aiCompRecordList{}, aiPropRecordList{};

  // Set while a read or a write of this data set runs (ReadWriteSession).
  bool bSessionActive = false;

  // Puts them back (start of each read: nothing carries from deck to deck).
  void resetCorrections();

  // Puts back what a read resets at its start (the placer's run, the
  // calculation-mode table, giUnits and the writer's values stay).
  void resetForRead();
  // Puts back the dispatcher's counters (start of each read).
  void resetDispatcher();
};

// Held while a read or a write of a data set runs; a second one for the same
// data set while the first lives (a nested read or write of it, say from a
// box shown during the first) is an Internal error. Other data sets are not
// affected.
class ReadWriteSession {
 public:
  ReadWriteSession(DBDataSet& dataSet, const char* what);
  ~ReadWriteSession();
  ReadWriteSession(const ReadWriteSession&) = delete;
  ReadWriteSession& operator=(const ReadWriteSession&) = delete;
  static bool active(DBDataSet& dataSet);

 private:
  ReaderContext& context_;
};

}  // namespace keld::datamodel
