/*
 * Reads a deck with the engine and compares what it holds, value by value, with what a KELD data
 * set holds for the same deck. readWithEngine runs the engine on units in memory and copies its
 * global blocks into an EngineReading; libraryValues gives access to the data set's side. Comparer
 * walks both and collects each disagreement as a line of text. It also notes what it has looked
 * at, so that its closing passes can report catalogue items and engine cells that met no
 * comparison. Two further functions compare the blocks of two engine readings within a rounding
 * tolerance.
 */
#include "deck_agreement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <tuple>

#include "agreement_support.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_reader.h"
#include "engine/control/input_range.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"
#include "engine/input/inpdef.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/ppservices.h"
#include "engine_items.h"
#include "platform/fileio.h"

namespace keld::databank_tests {

namespace {

using datamodel::DBDataSet;
using datamodel::ItemDataType;
using engine::kUnset;

// ---------------------------------------------------------------------------
// The engine's reading

constexpr int kDeckUnit = 61;
constexpr int kEightyUnit = 62;
constexpr int kPrinterUnit = 63;
// engineMessages reads this unit's lines back, so it has to run before the units are closed.
constexpr int kErrorsUnit = 64;

// Sets the flag 6 beside each value greater than kUnset and leaves the other flags alone. Both
// arrays are walked with one flat index, so a flag array must have the layout of its value array.
template <typename Values, typename Flags> void markGiven(const Values& values, Flags& flags) {
  for (std::size_t k = 0; k < Values::kSize; ++k)
    if (values.data()[k] > kUnset) flags.data()[k] = 6;
}

// The property line reader for the deck reader, with the reader's input error
// counters as the package's message counts (as the assembled engine does).
void readPropertyLine(std::span<int, 7> ioctrl, int mode, int& code, std::span<float, 12> values,
                      std::string_view line, std::span<int, 3> counters) {
  // The counters are copied in before the call and out after it, from places 0 to 2 to places 1 to
  // 3 and back, so that what PPRDIN counts adds to the reader's own totals.
  engine::MessageCounts counts;
  for (int k = 1; k <= 3; ++k)
    counts(k) = counters[static_cast<std::size_t>(k - 1)];
  engine::PPRDIN(std::span<int>(ioctrl), mode, code, std::span<float>(values), line, counts);
  for (int k = 1; k <= 3; ++k)
    counters[static_cast<std::size_t>(k - 1)] = counts(k);
}

// Gives the fatal errors first, then the messages of the table in table order. A line " ** FATAL
// ERROR 12 **" becomes "F12"; a table entry becomes "W" with its number at severity 2 and "E"
// otherwise.
std::vector<std::string> engineMessages() {
  std::vector<std::string> out;
  if (const auto* records = platform::memoryRecords(kErrorsUnit)) {
    for (const std::string& l : *records) {
      int n = 0;
      if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1)
        out.push_back("F" + std::to_string(n));
    }
  }
  const engine::MessageEntry* table = engine::messageTable();
  for (int i = 0; i < engine::kMessageRecordCount; ++i) {
    // The records run parallel to the message table: record i counts the occurrences of table[i].
    // A message that occurred several times is listed once.
    const engine::MessageRecord& r = engine::messageRecords.records[static_cast<std::size_t>(i)];
    if (r.occurrences > 0)
      out.push_back((table[i].severity == 2 ? "W" : "E") + std::to_string(table[i].number));
  }
  return out;
}

}  // namespace

std::unique_ptr<EngineReading> readWithEngine(const std::vector<std::string>& deck) {
  namespace e = engine;
  // The engine keeps its state in global blocks, so whatever an earlier reading left is cleared
  // first. The property services and the line reader are put in after the seams are reset, and the
  // units opened after the old ones are closed.
  e::resetCommons();
  e::resetSeams();
  platform::closeAllUnits();
  e::installPropertyServices();
  e::engineSeams().PPRDIN = &readPropertyLine;
  e::qcntrl.INOUTQ = 0;
  e::qdvice.MREADQ = kDeckUnit;
  e::qdvice.MVDUSQ = kEightyUnit;
  e::qdvice.MLNPRQ = kPrinterUnit;
  e::qdvice.MWARNQ = kErrorsUnit;
  e::qdvice.MLNMXQ = 60;
  auto r = std::make_unique<EngineReading>();
  bool opened = platform::openUnitMemory(kDeckUnit, "deck", deck);
  // The open call stands before the && so that each unit is opened even when an earlier one
  // failed; the other order would skip the call.
  for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit})
    opened = platform::openUnitMemory(u, "output") && opened;
  // A failed open is handed back as a reading of status 1 with one message; the engine is not run.
  if (!opened) {
    r->status = 1;
    r->messages.push_back("the engine's units did not open");
    return r;
  }
  // The first three entries repeat the printer unit, the eighty-column unit and the 60 set in
  // qdvice above, and must be changed together with them. The loop moves the list from places
  // counted from 0 to places counted from 1.
  const int devices[e::kDeviceListSize] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
  for (int k = 1; k <= e::kDeviceListSize; ++k)
    e::deckReader.deviceList(k) = devices[k - 1];
  e::MSGREC(0);

  int jexec = 2, jinput = 2, status = 2;
  e::RDCASE(jexec, jinput, status);
  // The given flags are set after the deck is read and before the range check and the default
  // fill, both of which work on these blocks.
  e::InputBlocks& b = e::inputBlocks;
  markGiven(b.DTOP, b.IDTOP);
  markGiven(b.DTGM, b.IDTGM);
  markGiven(b.DTPR, b.IDTPR);
  markGiven(b.DTDS, b.IDTDS);
  markGiven(b.DTPF, b.IDTPF);
  // An input error counted by the reader turns the status to 1, and the range check is then left
  // out, as it runs only at status 2.
  if (e::deckReader.IERRDT(1) > 0) status = 1;
  if (status == 2) e::INRNGE(b, 0, status);

  // Two copies are kept. In `blocks` an unset cell still means that the deck did not give the
  // value; `defaulted` is filled further by INPDEF and APPDEF. The comparison needs both to tell a
  // given value from a default.
  r->blocks = b;
  r->defaulted = b;
  e::INPDEF(r->defaulted);
  // The small addition keeps a whole number stored slightly low from losing one when its fraction
  // is cut: 1.999995 becomes 2.000005 and gives 2.
  e::APPDEF(e::integerPart(r->defaulted.DTOP(1, 7) + 0.00001f), r->defaulted);
  r->units = e::qcntrl.JUNIT;
  r->status = status;
  r->runOption = e::qcntrl.JOPTNQ;
  r->output = e::qdvice.MWOUTQ;
  r->programTag = e::deckReader.programTag;
  r->runIdent = e::qcntrl.RUNID;
  r->itemTag = e::qcntrl.ITMTAG;
  r->itemTitle = e::qcntrl.ITMTTL;
  for (std::size_t k = 0; k < 3; ++k)
    r->comments[k] = e::qcntrl.OPTCOM[k];
  for (int k = 1; k <= 4; ++k)
    r->names[static_cast<std::size_t>(k - 1)] = e::deckReader.names(k);
  // The results are copied before the closing and the reset below, so the reading stays valid when
  // the engine's global state is used again.
  r->messages = engineMessages();
  r->readerWarnings = e::deckReader.IERRDT(3);
  r->property = e::ppindt;
  r->line305 = e::line305.S305DT;
  platform::closeAllUnits();
  e::resetSeams();
  return r;
}

// ---------------------------------------------------------------------------
// The library's data set

namespace {

// Answers the comparison's questions from a data set, which it holds by reference and which must
// outlive it. Places the data set refuses with an exception become "not found" or "no value", so
// that the comparison can report them and go on.
class LibraryValues : public HeldValues {
 public:
  explicit LibraryValues(DBDataSet& ds) : ds_(ds) {}

  HeldValue value(int record, int item, int index, int step) override {
    ItemDataType v;
    // The type starts at -1, which heldValueOf takes as not found; the lookup has to set it for
    // the value to count.
    std::int16_t type = -1;
    try {
      ds_.sb_getInputValue(static_cast<std::int16_t>(record), static_cast<std::int16_t>(item),
                           static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), v,
                           type);
    } catch (const std::exception&) {
      return HeldValue{};
    }
    HeldValue h = heldValueOf(v, type);
    clearBeyondRepeatLines(h, record, index, ds_.KELDNumberOf108Lines, ds_.KELDNumberOf603Records,
                           ds_.KELDNumberOf604Records);
    return h;
  }

  // Picks the group of tables by record number and works out the cell in it. `step` is the
  // pressure level for stream tables and the component for component tables. A record outside the
  // four ranges, such as 404 or 450, gives no value.
  std::optional<float> tableValue(int record, int point, int index, int step) override {
    datamodel::RecordTypes* records = nullptr;
    datamodel::ItemTypes* items = nullptr;
    datamodel::SingleTypes* cells = nullptr;
    bool component = false;
    if (record >= 310 && record <= 349) {
      records = ds_.gxtMixtureSprdShtRecords().get();
      items = ds_.gxtMixtureSprdShtItems().get();
      cells = ds_.gfMixtureSprdShtData().get();
    } else if (record == 350) {
      records = ds_.gxtPhaseComponentRecords().get();
      items = ds_.gxtPhaseComponentItems().get();
      cells = ds_.gfPhaseComponentData().get();
    } else if (record >= 351 && record <= 399) {
      records = ds_.gxtPhaseCompositionRecords().get();
      items = ds_.gxtPhaseCompositionItems().get();
      cells = ds_.gfPhaseCompositionData().get();
    } else if (record >= 405 && record <= 449) {
      records = ds_.gxtCompSprdShtRecords().get();
      items = ds_.gxtCompSprdShtItems().get();
      cells = ds_.gfCompSprdShtData().get();
      component = true;
    } else {
      return std::nullopt;
    }
    const std::optional<long> cell = tableCellOf(*records, *items, record, point, step);
    if (!cell) return std::nullopt;
    // The reader keeps a component's tables under the stream of its last
    // 402 line.
    if (component) {
      // The stream number held with the last 402 line is counted from 1 and the table index from
      // 0, so stream 3 gives index 2. Without such an item the index is -1.
      const HeldValue stream = value(402, 1, lines402(step), step);
      index = stream.found ? stream.intVal - 1 : -1;
    }
    return heldCell(*cells, index, *cell);
  }

  int pressureLevels(int stream) override {
    return ds_.NumberOfPressureLevels(static_cast<std::int16_t>(stream));
  }
  int components() override { return ds_.NumberOfDefinedComponents; }
  int lines402(int component) override {
    return ds_.NumberOf402Cards(static_cast<std::int16_t>(component));
  }

 private:
  DBDataSet& ds_;
};

}  // namespace

// A negative type means the item was not found. Otherwise the integer, the real and the text are
// all copied, and the comparison chooses among them by type.
HeldValue heldValueOf(const ItemDataType& v, int type) {
  HeldValue h;
  if (type < 0) return h;
  h.found = true;
  h.type = type;
  h.intVal = v.iIntVal();
  h.realVal = v.fFloatVal();
  h.text = v.sStrVal();
  return h;
}

void clearBeyondRepeatLines(HeldValue& h, int record, int index, int lines108, int lines603,
                            int lines604) {
  // Only these three records have a line count; the others get -1 and are left alone. With two
  // lines, index 1 keeps its text and index 2 loses it. Index 0 is kept even when the count is 0,
  // and the numbers stay as they are.
  const int lines = record == 108   ? lines108
                    : record == 603 ? lines603
                    : record == 604 ? lines604
                                    : -1;
  if (h.found && index > 0 && index >= lines && lines >= 0) h.text.clear();
}

std::optional<long> tableCellOf(datamodel::RecordTypes& records, datamodel::ItemTypes& items,
                                int record, int point, int step) {
  // A table's cells lie step after step, each step as long as the item list. With 40 items, a
  // record starting at 6, point 3 and step 2, the cell is 1 * 40 + 6 + 3 = 49.
  long first = -1;
  for (std::int32_t k = 0; k < records.Count() && first < 0; ++k) {
    auto rt = records.Item(static_cast<std::int16_t>(k));
    // The larger of the two numbers is taken as the end, so an entry whose end lies below its
    // start still covers its one record. The first entry that fits wins.
    if (rt->iRecNum <= record && record <= std::max(rt->iRecNum, rt->iRecEnd))
      first = rt->iItemIndex;
  }
  if (first < 0) return std::nullopt;
  const long cell = (step - 1L) * items.Count() + first + point;
  // heldCell passes the cell on as a 16-bit integer, so a larger one would wrap round to a wrong
  // place; it is turned away here.
  if (cell < 0 || cell > 32767) return std::nullopt;
  return cell;
}

std::optional<float> heldCell(const datamodel::SingleTypes& cells, int index, long cell) {
  float v = 0.0f;
  // An index or cell that the table refuses with an exception counts as no value, and so does a
  // stored number of 1.0e29 or more.
  try {
    v = cells.Item(static_cast<std::int16_t>(index), static_cast<std::int16_t>(cell));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (v >= 1.0e29f) return std::nullopt;
  return v;
}

std::unique_ptr<HeldValues> libraryValues(DBDataSet& dataSet) {
  return std::make_unique<LibraryValues>(dataSet);
}

// ---------------------------------------------------------------------------
// The comparison

namespace {

std::string number(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.9g", static_cast<double>(v));
  return s;
}

// The distance from v to its neighbour away from zero, so v and -v give the same size. For 1 it is
// about 1.19e-7.
float ulp(float v) { return std::fabs(std::nextafter(v, v >= 0 ? INFINITY : -INFINITY) - v); }

// Whether the data set's number equals the engine's within single-precision
// rounding: of the data set's value, and of the engine's internal value as
// its own conversion brings it back into the block's unit set.
bool sameNumber(float held, float internal, int unitSet, int kind) {
  // Without a unit kind, or with a set outside 1 to 3, the two numbers are compared as they stand.
  const bool converted = kind > 0 && unitSet >= 1 && unitSet <= 3;
  const float shown = converted ? engine::toUnitSet(internal, unitSet, kind) : internal;
  float step = ulp(shown);
  if (converted) {
    // One rounding step of the internal value can grow in the conversion, for instance where an
    // offset brings a large number down to a small one. The larger of the two steps is therefore
    // allowed.
    const float next = engine::toUnitSet(std::nextafter(internal, INFINITY), unitSet, kind);
    step = std::max(step, std::fabs(next - shown));
  }
  // With nothing converted, a held 1 may differ by four steps, about 4.8e-7. A NaN on either side
  // makes the comparison false, so it is reported as a difference.
  return std::fabs(held - shown) <= 2.0f * step + 2.0f * ulp(held);
}

// The number a held value stands for on a deck line, as the engine reads it;
// nothing where the value is not given.
std::optional<float> heldNumber(const HeldValue& h, int record, int field) {
  // Types 0 and 3 are put through the engine's own field reading, types 1 and 2 give their stored
  // number. Type 0 is not tested for being given, so it goes by its integer alone. Type 4, a name,
  // has no number and is compared as text elsewhere.
  switch (h.type) {
  case 0: return engineReads(record, field, std::to_string(h.intVal));
  case 1:
    return !notGiven(h.text) ? std::optional<float>(static_cast<float>(h.intVal)) : std::nullopt;
  case 2: return !notGiven(h.text) ? std::optional<float>(h.realVal) : std::nullopt;
  case 3: {
    if (notGiven(h.text)) return std::nullopt;
    const float v = engineReads(record, field, trimmed(h.text));
    return isUnset(v) ? std::nullopt : std::optional<float>(v);
  }
  default: return std::nullopt;
  }
}

std::string heldText(const HeldValue& h) {
  std::ostringstream s;
  s << "\"" << trimmed(h.text) << "\"";
  if (h.type == 1 || h.type == 3) s << " (" << h.intVal << ")";
  if (h.type == 2) s << " (" << number(h.realVal) << ")";
  return s.str();
}

// The block DTPR has two unit sets, split by row: row 17 still takes units(2), row 18 takes
// units(3). DTPF gives 0, with which sameNumber converts nothing.
int blockUnitSet(const EngineReading& r, InputArray a, int row) {
  switch (a) {
  case InputArray::DTOP: return r.units(0);
  case InputArray::DTGM: return r.units(1);
  case InputArray::DTPR: return r.units(row < 18 ? 2 : 3);
  case InputArray::DTDS: return r.units(46);
  case InputArray::DTPF: break;
  }
  return 0;
}

// Items of the catalogue that the engine does not keep, or keeps in another
// form, each with its reason.
struct NotKept {
  int record;
  int item;
  const char* reason;
};
// catalogueCovered looks an item up here by record and item number. An entry silences the report
// of an item that nothing is compared with, so a new one needs a reason that holds for any deck.
constexpr NotKept kNotKept[] = {
    {0, 2,
     "the data set holds every deck in fixed form (a free-format line is turned into fixed "
     "form as it is read)"},
    {0, 9, "column 61 of the START line, which the engine does not read"},
    {1, 1, "the engine takes the block from the key line's record number"},
    {101, 1, "the engine takes the block from the key line's record number"},
    {201, 1, "the engine takes the block from the key line's record number"},
    {601, 1, "the engine takes the block from the key line's record number"},
    {701, 1, "the engine takes the block from the key line's record number"},
    {701, 2, "the engine converts no performance curve and keeps no unit set for it"},
};

// Makes one comparison: the constructor prepares the stream sets and the views, run() does the
// passes and moves the findings out, so an object is good for a single run. The reading, the held
// values and the catalogue are kept by reference and must outlive it.
class Comparer {
 public:
  Comparer(const EngineReading& r, HeldValues& held, DBDataSet& catalogue)
      : r_(r), held_(held), catalogue_(catalogue), sets_(streamSets()),
        views_(areasOf(r.property, r.line305)) {}

  // The order matters. catalogueCovered needs the marks of the two passes before it,
  // cellsOfNoValue needs the whole of the tables' results, and propertyCellsCovered needs the
  // cells noted for headers and tables. Run earlier, they would report things that are compared
  // later.
  DeckComparison run() {
    blockItems();
    startAndTexts();
    catalogueCovered();
    propertyHeaders();
    propertyTables();
    cellsOfNoValue();
    propertyCellsCovered();
    return {std::move(findings_), compared_, propertyCells_};
  }

 private:
  // ---- record blocks ----

  void blockItems() {
    for (const EngineItem& e : engineItems()) {
      // The item is marked before the test for `used`, so one the engine does not use still counts
      // as covered. Record 203 numbers its items on through its steps: item 2 of step 1 is marked
      // as 6 * 1 + 2 = 8.
      mark(e.record, e.record == 203 ? 6 * e.dmStep + e.item : e.item);
      if (!e.used) continue;
      const float v = cell(r_.blocks, e.array, e.item, e.row);
      const float d = cell(r_.defaulted, e.array, e.item, e.row);
      const int dFlag = flag(r_.defaulted, e.array, e.item, e.row);
      const int set = blockUnitSet(r_, e.array, e.row);
      const int kind = engine::itemUnitKind(r_.blocks, e.array, e.row, e.item);
      // The X-side values from record 250 on are held at the X-side's index
      // and at index 0 as well.
      const int indexes[] = {e.dmIndex, 0};
      const int count = e.array == InputArray::DTPR && e.side == 2 && e.record >= 250 ? 2 : 1;
      for (const int index : std::span(indexes, static_cast<std::size_t>(count))) {
        const HeldValue h = held_.value(e.record, e.dmItem, index, e.dmStep);
        compareItem(e, index, h, v, d, dFlag, set, kind);
      }
    }
  }

  // Goes from the clearest case to the weakest: item missing, name, value given on the deck,
  // default of the engine, enumeration, and last a value with nothing to explain it. Each case
  // returns, so an item gives at most one finding per index.
  void compareItem(const EngineItem& e, int index, const HeldValue& h, float v, float d, int dFlag,
                   int set, int kind) {
    // Written out only for a finding: the item, and the index it is held at
    // where that is not its own.
    const auto where = [&] {
      std::string w = e.where();
      if (index != e.dmIndex) w += " at index " + std::to_string(index);
      return w;
    };
    const bool engineGiven = !isUnset(v);
    // An item missing from the data set is a finding only when the engine holds a value for it;
    // otherwise it is passed over and not counted as compared.
    if (!h.found) {
      if (engineGiven)
        add(where() + ": the data set has no such item; the engine holds " + number(v));
      return;
    }
    ++compared_;
    if (h.type == 4) {
      // A fin data name: the engine sets its item to 1 and keeps the name.
      const int name = nameIndex(e.record, e.item);
      const std::string engineName =
          name >= 0 ? trimmed(r_.names[static_cast<std::size_t>(name)]) : std::string();
      // The two sides must agree first on whether a name is given at all, and then on its text.
      // The engine's side is judged by its numeric item, not by the name.
      const bool heldGiven = !notGiven(h.text);
      if (heldGiven != engineGiven || (heldGiven && trimmed(h.text) != engineName))
        add(where() + ": the data set holds the name " + heldText(h) + ", the engine \"" +
            engineName + "\" with the item at " + number(v));
      return;
    }
    const std::optional<float> x = heldNumber(h, e.record, e.item);
    if (engineGiven) {
      if (!x)
        add(where() + ": the data set holds no value " + heldText(h) + ", the engine " +
            number(engine::toUnitSet(v, set, kind)));
      else if (!sameNumber(*x, v, set, kind))
        add(where() + ": the data set holds " + number(*x) + " " + heldText(h) + ", the engine " +
            number(kind > 0 ? engine::toUnitSet(v, set, kind) : v) + " (unit set " +
            std::to_string(set) + ", unit kind " + std::to_string(kind) + ")");
      return;
    }
    // When the deck gives nothing and the data set shows nothing, the item passes, even where the
    // engine has a default for it.
    if (!x) return;
    // Not on the deck: what the data set holds is its default, which must be
    // the engine's default of the case.
    if (dFlag == 1 || dFlag == 2) {
      if (!sameNumber(*x, d, set, kind))
        add(where() + ": not given; the data set's default " + heldText(h) +
            " is not the engine's " + number(kind > 0 ? engine::toUnitSet(d, set, kind) : d));
      return;
    }
    // An enumeration always shows one of its entries: with nothing given the
    // engine reads the code 0, so the entry shown is the one of code 0.
    if (h.type == 3) {
      if (*x != 0)
        add(where() + ": not given, the engine reads code 0, but the data set shows " +
            heldText(h));
      return;
    }
    add(where() + ": not given, the engine has no default, but the data set holds " + heldText(h));
  }

  // The place in the reading's four names: 250.4 and 250.6 are 0 and 1, 258.2 and 258.4 are 2 and
  // 3. Another item gives -1, for which the caller uses an empty name.
  static int nameIndex(int record, int item) {
    if (record == 250) return item == 4 ? 0 : item == 6 ? 1 : -1;
    if (record == 258) return item == 2 ? 2 : item == 4 ? 3 : -1;
    return -1;
  }

  // ---- the START line, key lines and texts ----

  void startAndTexts() {
    // Program tag.
    expectText(0, 1, 0, trimmed(r_.programTag), "the engine's program tag");
    // Output destination: T 1, L 2, B 3.
    {
      // A letter other than these three gives code 0 and so differs from any output code the
      // engine sets to 1, 2 or 3.
      const HeldValue h = held_.value(0, 3, 0, 0);
      const std::string t = trimmed(h.text);
      const int code = t == "T" ? 1 : t == "L" ? 2 : t == "B" ? 3 : 0;
      check(h.found && code == r_.output, "START output destination: the data set holds " +
                                              heldText(h) + ", the engine's output code is " +
                                              std::to_string(r_.output));
    }
    expectText(0, 4, 0, trimmed(r_.runIdent), "the engine's run identifier");
    // Calculation mode and run type: the engine's run option.
    {
      const HeldValue mode = held_.value(0, 5, 0, 0);
      const HeldValue option = held_.value(0, 8, 0, 0);
      const std::string m = trimmed(mode.text);
      // A mode text other than the three below leaves -1. DES and CHE decide the run option alone;
      // the option item counts only for SIM.
      int expected = -1;
      if (m == "DES") expected = 10;
      if (m == "CHE") expected = 8;
      if (m == "SIM") {
        // Stored "0" is SIMU, "k" is SIM(k-1).
        const int k = option.found ? option.intVal : -1;
        // Option 0 gives 9, option 1 gives 0 and option 3 gives 2. An option that is not found
        // counts as -1 and gives -2.
        expected = k == 0 ? 9 : k - 1;
      }
      check(expected == r_.runOption,
            "START run type: the data set holds mode " + heldText(mode) + " option " +
                heldText(option) + ", the engine's run option is " + std::to_string(r_.runOption));
    }
    // Items 5 and 8 have no comparison of their own but were judged together above, so both are
    // marked here; otherwise catalogueCovered would report them.
    mark(0, 1), mark(0, 3), mark(0, 4), mark(0, 5), mark(0, 8);

    // Key lines: units and titles.
    struct Key {
      int record;
      int index;
      int unitsWord;  // JUNIT index, -1 none
      int title;      // BLKTXT index
    };
    // Record 201 appears twice, as its two indexes have their own unit word and title. The curves
    // added below have no unit word, and their titles follow from place 6 on.
    std::vector<Key> keys = {
        {1, 0, 0, 1}, {101, 0, 1, 2}, {201, 0, 2, 3}, {201, 1, 3, 4}, {601, 0, 46, 5}};
    for (int k = 0; k < engine::kPerformanceCurves; ++k)
      keys.push_back({701, k, -1, 6 + k});
    for (const Key& k : keys) {
      const std::string where =
          "key line " + std::to_string(k.record) + " index " + std::to_string(k.index);
      if (k.unitsWord >= 0 && r_.units(k.unitsWord) != 0) {
        // A block the engine did not read keeps unit set 0.
        const HeldValue h = held_.value(k.record, 2, k.index, 0);
        const std::string t = trimmed(h.text);
        const int code = t == "S" ? 1 : t == "B" ? 2 : t == "M" ? 3 : 0;
        check(h.found && code == r_.units(k.unitsWord),
              where + ": the data set holds the units " + heldText(h) +
                  ", the engine's unit set is " + std::to_string(r_.units(k.unitsWord)));
      }
      const HeldValue h = held_.value(k.record, 3, k.index, 0);
      const std::string engineTitle = trimmed(r_.blocks.BLKTXT(k.title));
      // A title missing from the data set is accepted when the engine's is blank too. expectText
      // is stricter: there the item must be found even for an empty text.
      if (h.found || !engineTitle.empty())
        check(h.found && trimmed(h.text) == engineTitle, where + ": the data set holds the title " +
                                                             heldText(h) + ", the engine \"" +
                                                             engineTitle + "\"");
      mark(k.record, 2), mark(k.record, 3);
    }
    expectText(2, 1, 0, trimmed(r_.itemTag), "the engine's item tag");
    expectText(2, 2, 0, trimmed(r_.itemTitle), "the engine's item title");
    for (int k = 0; k < 3; ++k)
      expectText(3 + k, 1, 0, trimmed(r_.comments[static_cast<std::size_t>(k)]),
                 "the engine's comment line");
  }

  // Marks the item as covered and counts it before the check, so a failed comparison is reported
  // once here and not again as an item that was never compared.
  void expectText(int record, int item, int index, const std::string& engineText,
                  const std::string& what) {
    mark(record, item);
    const HeldValue h = held_.value(record, item, index, 0);
    ++compared_;
    check(h.found && trimmed(h.text) == engineText,
          "record " + std::to_string(record) + " item " + std::to_string(item) +
              ": the data set holds " + heldText(h) + ", " + what + " is \"" + engineText + "\"");
  }

  // Every item of the catalogue that has a deck field is compared, or the
  // engine does not keep it.
  void catalogueCovered() {
    auto items = catalogue_.gxtItems();
    for (std::int32_t p = 0; p < items->Count(); ++p) {
      auto d = items->Item(static_cast<std::int16_t>(p));
      // Items with no deck column, with a negative record, or with a record from 800 on are left
      // out: the passes before this one are not expected to reach them.
      if (d->iInpOffset < 1 || d->iInpRecNum < 0 || d->iInpRecNum >= 800) continue;
      if (reached_.count({d->iInpRecNum, d->iItemNumber})) continue;
      const bool notKept =
          std::any_of(std::begin(kNotKept), std::end(kNotKept), [&](const NotKept& n) {
            return n.record == d->iInpRecNum && n.item == d->iItemNumber;
          });
      if (!notKept)
        add("catalogue item " + std::to_string(d->iInpRecNum) + "." +
            std::to_string(d->iItemNumber) + " (" + trimmed(d->sLabel) +
            ") is compared with nothing of the engine's");
    }
  }

  // ---- property headers ----

  // The engine's stream sets as the data set addresses them: stream from 0
  // (the set's 302 item 1) and pressure level from 1 (its order among the
  // sets of that stream).
  struct StreamSet {
    int set, stream, level;
  };
  std::vector<StreamSet> streamSets() const {
    std::vector<StreamSet> out;
    std::map<int, int> levels;
    // The count is held within the size of the arrays, so a wrong one cannot lead the loop past
    // the last stream set.
    const int n = std::clamp(r_.property.NSTRIN, 0, engine::kPpInputStreamSets);
    for (int s = 1; s <= n; ++s) {
      const float number = r_.property.SINDAT(1, 1, s);
      // Levels are counted separately for each stream. Sets numbered 1, 1, 2 give stream 0 level
      // 1, stream 0 level 2 and stream 1 level 1. An unset or out-of-range number gives stream -1,
      // which propertyHeaders reports.
      const bool numbered = !isUnset(number) && number >= 1.0f && number < 100.0f;
      const int stream = numbered ? engine::integerPart(number + 0.00001f) - 1 : -1;
      out.push_back({s, stream, ++levels[stream]});
    }
    return out;
  }

  void propertyHeaders() {
    std::map<int, int> levels;
    for (const StreamSet& s : sets_) {
      levels[s.stream] = std::max(levels[s.stream], s.level);
      if (s.stream < 0 || s.stream > 15) {
        add("stream set " + std::to_string(s.set) + " of the engine has no stream number");
        continue;
      }
      streamHeader(s);
    }
    // The sixteen streams are gone through whether or not the engine has sets for them, so levels
    // that the data set holds for a stream unknown to the engine are found as well.
    for (int stream = 0; stream <= 15; ++stream) {
      const int engineLevels = levels.count(stream) ? levels[stream] : 0;
      const int heldLevels = held_.pressureLevels(stream);
      check(heldLevels == engineLevels, "stream " + std::to_string(stream + 1) +
                                            ": the data set holds " + std::to_string(heldLevels) +
                                            " pressure levels, the engine " +
                                            std::to_string(engineLevels) + " stream sets");
    }
    const int components = std::clamp(r_.property.NCMPIN, 0, engine::kPpInputComponents);
    check(held_.components() == components,
          "the data set holds " + std::to_string(held_.components()) + " components, the engine " +
              std::to_string(components));
    // Components are compared up to the smaller count; a component missing on one side is reported
    // by the count check above and not again item by item.
    for (int c = 1; c <= std::min(components, held_.components()); ++c)
      componentHeader(c);
  }

  // Which item of a header group carries the sign that asks for output to
  // the user databank, and which item holds that request.
  struct Signed {
    int data = -1, output = -1;
  };
  // The two items are found by their catalogue labels. One that is absent stays at -1, which
  // equals no position, so its special handling is simply not applied.
  static Signed signedItems(datamodel::ItemTypes& items) {
    Signed s;
    for (std::int32_t k = 0; k < items.Count(); ++k) {
      const std::string label = trimmed(items.Item(static_cast<std::int16_t>(k))->sLabel);
      if (label == "Data Source") s.data = k;
      if (label == "Output to User Databank") s.output = k;
    }
    return s;
  }

  void streamHeader(const StreamSet& s) {
    datamodel::ItemTypes& items = *catalogue_.gxtPropertyItems();
    const Signed sign = signedItems(items);
    const std::string where0 = "stream " + std::to_string(s.stream + 1) + " level " +
                               std::to_string(s.level) + " (engine stream set " +
                               std::to_string(s.set) + ")";
    // Filled when the loop meets the data source item and used when it meets the output request.
    // The data source must therefore come first in the catalogue; otherwise the request would be
    // judged against an unset value.
    float signValue = kUnset;
    for (std::int32_t k = 0; k < items.Count(); ++k) {
      auto d = items.Item(static_cast<std::int16_t>(k));
      const int record = d->iInpRecNum;
      const std::string where = where0 + " item " + std::to_string(k) + " (" + trimmed(d->sLabel) +
                                ", line " + std::to_string(record) + ")";
      // Header items are asked for by their position in the catalogue, not by an item number.
      // Those without a deck line have a negative record and are asked for under 301.
      const HeldValue h =
          held_.value(record < 0 ? 301 : record, static_cast<int>(k), s.stream, s.level);
      if (record == 301) {
        headerText(h, d->iInpOffset, r_.property.SNAMEL(s.set), r_.property.SUNSYS(s.set), where);
        continue;
      }
      if (record < 0) {
        if (k == sign.output) outputRequest(h, signValue, where);
        continue;
      }
      // The six fields are ten columns wide and start at column 5: offset 5 gives field 1, 15
      // gives field 2 and 55 gives field 6.
      const int field = (d->iInpOffset - 5) / 10 + 1;
      const auto cellRef = fieldCell(probe(false, record, ' ', 1), field);
      if (!cellRef) {
        add(where + ": the engine files field " + std::to_string(field) + " of the line nowhere");
        continue;
      }
      // The result is used without a test because `moved` comes back empty only for a component's
      // CMIXDT cell, and this call is for a stream.
      const EngineCell c = *moved(*cellRef, false, s.stream, s.level, 0);
      const float v = valueOf(c);
      // The cell is noted before its value is judged, so a disagreement is reported once and the
      // cell is not listed again as never compared.
      compared(c);
      if (k == sign.data) signValue = v;
      headerValue(h, *d, v, record, field, k == sign.data, where, cellName(c));
    }
  }

  void componentHeader(int c) {
    datamodel::ItemTypes& items = *catalogue_.gxtCompItems();
    const Signed sign = signedItems(items);
    // Line 0: the items of lines 401, 403 and 404; then each 402 line with
    // the output request its data source's sign makes.
    for (int line = 0; line <= held_.lines402(c); ++line) {
      // Starts afresh for each 402 line, so a line's output request is judged by its own data
      // source and not by that of the line before.
      float signValue = kUnset;
      for (std::int32_t k = 0; k < items.Count(); ++k) {
        auto d = items.Item(static_cast<std::int16_t>(k));
        const int record = d->iInpRecNum;
        const bool output = record < 0 && k == sign.output;
        if (line == 0 ? (record == 402 || record < 0) : (record != 402 && !output)) continue;
        const std::string where = "component " + std::to_string(c) +
                                  (line > 0 ? " 402 line " + std::to_string(line) : "") + " item " +
                                  std::to_string(k) + " (" + trimmed(d->sLabel) + ", line " +
                                  std::to_string(record) + ")";
        const HeldValue h = held_.value(record < 0 ? 401 : record, static_cast<int>(k), line, c);
        if (record == 401) {
          headerText(h, d->iInpOffset, r_.property.CNAMEA(c), r_.property.CUNSYS(c), where);
          continue;
        }
        if (output) {
          outputRequest(h, signValue, where);
          continue;
        }
        const int field = (d->iInpOffset - 5) / 10 + 1;
        // For record 402 the line number goes along as the ordinal, since each further line of a
        // component is filed in a place of its own; the other records are probed as first lines.
        const auto cellRef = fieldCell(probe(true, record, ' ', record == 402 ? line : 1), field);
        if (!cellRef) {
          add(where + ": the engine files field " + std::to_string(field) + " of the line nowhere");
          continue;
        }
        // A cell of the 441 list has a row only where the component has
        // mixture lines.
        const std::optional<EngineCell> owned = moved(*cellRef, true, 0, c, 0);
        if (!owned) {
          add(where + ": the engine has no row for field " + std::to_string(field));
          continue;
        }
        const EngineCell cellAt = *owned;
        const float v = valueOf(cellAt);
        compared(cellAt);
        if (k == sign.data) signValue = v;
        headerValue(h, *d, v, record, field, k == sign.data, where, cellName(cellAt));
      }
    }
  }

  // Line 301 or 401: the units letter and the name.
  void headerText(const HeldValue& h, int offset, const std::string& engineName, int engineUnits,
                  const std::string& where) {
    // Offset 10 holds the units letter and offset 12 the name. An item at another offset of these
    // lines is not compared here.
    if (offset == 10) {
      ++compared_;
      // The letters and the digits of the sets, as the engine reads them.
      const std::string t = trimmed(h.text);
      const int code = t == "S" || t == "1"   ? 1
                       : t == "B" || t == "2" ? 2
                       : t == "M" || t == "3" ? 3
                       : t == "4"             ? 4
                       : t == "6"             ? 6
                                              : 0;
      check(h.found && code == engineUnits, where + ": the data set holds the units " +
                                                heldText(h) + ", the engine's units system is " +
                                                std::to_string(engineUnits));
    } else if (offset == 12) {
      ++compared_;
      check(h.found && trimmed(h.text) == trimmed(engineName),
            where + ": the data set holds the name " + heldText(h) + ", the engine \"" +
                trimmed(engineName) + "\"");
    }
  }

  void outputRequest(const HeldValue& h, float signValue, const std::string& where) {
    ++compared_;
    // A negative data source asks for the output: -3 expects 1, while 3, 0 and an unset value
    // expect 0. headerValue compares the same item without its sign.
    const int expected = !isUnset(signValue) && signValue < 0 ? 1 : 0;
    check(h.found && h.intVal == expected, where + ": the data set holds " + heldText(h) +
                                               ", the engine's data source is " +
                                               number(signValue));
  }

  void headerValue(const HeldValue& h, const datamodel::ItemType& d, float v, int record, int field,
                   bool signedItem, const std::string& where, const std::string& cellText) {
    ++compared_;
    if (!h.found) {
      add(where + ": the data set has no such item; the engine holds " + number(v));
      return;
    }
    std::optional<float> x = heldNumber(h, record, field);
    if (h.type == 0) {
      // Yes/no: 1 yes; 2 and 0 no.
      x = static_cast<float>(h.intVal);
      // The engine may hold 2 or 0 for no; both are brought to 0 before the comparison, while 1
      // stays 1.
      if (!isUnset(v) && (v == 2.0f || v == 0.0f)) v = 0.0f;
    }
    if (!isUnset(v)) {
      const float expected = signedItem ? std::fabs(v) : v;
      if (!x)
        add(where + ": the data set holds no value " + heldText(h) + ", the engine " + number(v) +
            " in " + cellText);
      else if (!sameNumber(*x, expected, 0, 0))
        add(where + ": the data set holds " + number(*x) + " " + heldText(h) + ", the engine " +
            number(v) + " in " + cellText);
      return;
    }
    // A yes/no item always has a number at this point, so with a blank field it goes on to the
    // default test below. The other types can end here with nothing held, which agrees with the
    // blank field.
    if (!x) return;
    // Not on the line: the data set's default, or a value the reader derives.
    if (isDefault(h, d) || derivedByReader(d)) return;
    add(where + ": not given on the line, but the data set holds " + heldText(h) +
        ", which is not its default");
  }

  // Header items that the reader derives when their field is blank: the
  // phase from the tables that follow, a databank component's code from its
  // name.
  static bool derivedByReader(const datamodel::ItemType& d) {
    const std::string label = trimmed(d.sLabel);
    return label == "Phase" || (d.iInpRecNum == 402 && label == "User Databank Code");
  }

  static bool isDefault(const HeldValue& h, const datamodel::ItemType& d) {
    const std::string def = trimmed(d.sStrDef);
    // For integers and reals a default counts only if the catalogue has a text for it other than
    // "Blank"; without one, any held value is reported. Yes/no items take a default of 2 as 0, and
    // enumerations go by the code alone.
    const bool shows = !def.empty() && def != "Blank";
    switch (h.type) {
    case 0: return h.intVal == (d.iIntDef == 2 ? 0 : d.iIntDef);
    case 1: return shows && h.intVal == d.iIntDef;
    case 2: return shows && h.realVal == d.fFloatDef;
    case 3: return h.intVal == d.iIntDef;
    default: return false;
    }
  }

  // ---- property tables ----

  void propertyTables() {
    struct Group {
      datamodel::RecordTypes* records;
      datamodel::ItemTypes* items;
      bool component;
    };
    const Group groups[] = {
        {catalogue_.gxtMixtureSprdShtRecords().get(), catalogue_.gxtMixtureSprdShtItems().get(),
         false},
        {catalogue_.gxtPhaseCompositionRecords().get(), catalogue_.gxtPhaseCompositionItems().get(),
         false},
        {catalogue_.gxtCompSprdShtRecords().get(), catalogue_.gxtCompSprdShtItems().get(), true},
    };
    const int components = std::clamp(r_.property.NCMPIN, 0, engine::kPpInputComponents);
    for (const Group& g : groups) {
      // The points of a record are spread over lines of six fields, and the group's item list says
      // how many points there are.
      const int points = g.items->NumberOfPropertyPoints();
      for (std::int32_t t = 0; t < g.records->Count(); ++t) {
        auto rt = g.records->Item(static_cast<std::int16_t>(t));
        for (int record = rt->iRecNum; record <= std::max(rt->iRecNum, rt->iRecEnd); ++record) {
          // A line 310, 320, 330, 410, 420 or 430 begins the sequential form
          // of its group, whose cells are those of the group's lines: the
          // data set holds no such line (the reader refuses it).
          if (record % 10 == 0 && record != 350) continue;
          for (int p = 0; p < points; ++p) {
            // Points 0 to 5 lie on the line with a blank in column 4, 6 to 11 on line A, and so
            // on. Point 13 gives 13 / 6 = 2, line B, and 13 % 6 + 1 = 2, field 2.
            const char letter = p < 6 ? ' ' : static_cast<char>('A' + p / 6 - 1);
            const int field = p % 6 + 1;
            if (g.component) {
              for (int c = 1; c <= components; ++c)
                tableCell(true, record, p, letter, field, 1, 0, c);
            } else {
              for (const StreamSet& s : sets_)
                tableCell(false, record, p, letter, field, 1, s.stream, s.level);
            }
          }
        }
      }
    }
    // Phase components: one 350 line each, three cells a component.
    datamodel::ItemTypes& items = *catalogue_.gxtPhaseComponentItems();
    // Stops at 60 points, the 20 phase components of three cells that the engine's arrays have
    // room for. Point 7 belongs to 7 / 3 = 2, so it is looked for on the third 350 line.
    for (const StreamSet& s : sets_)
      for (std::int32_t p = 0; p < std::min<std::int32_t>(items.Count(), 60); ++p) {
        const int j = static_cast<int>(p) / 3;
        auto d = items.Item(static_cast<std::int16_t>(p));
        const int field = (d->iInpOffset - 5) / 10 + 1;
        tableCell(false, 350, static_cast<int>(p), ' ', field, j + 1, s.stream, s.level);
      }
  }

  // A cell of a component's table (`step` the component) or of a stream's
  // (`index` the stream, `step` its pressure level; for 350 `ordinal` the
  // phase component).
  void tableCell(bool component, int record, int point, char letter, int field, int ordinal,
                 int index, int step) {
    const std::optional<EngineCell> ref =
        fieldCell(probe(component, record, letter, ordinal), field);
    const std::optional<float> h = held_.tableValue(record, point, index, step);
    // Written out only for a finding.
    const auto where = [&] {
      std::ostringstream s;
      if (component)
        s << "component " << step;
      else
        s << "stream " << index + 1 << " level " << step;
      if (record == 350) s << " phase component " << ordinal;
      s << " line " << record << (letter == ' ' ? std::string() : std::string(1, letter))
        << " field " << field << " (point " << point << ")";
      return s.str();
    };
    // A field that the engine files nowhere is in order as long as the data set holds nothing
    // there either.
    if (!ref) {
      if (h)
        add(where() + ": the data set holds " + number(*h) +
            ", the engine files the "
            "field nowhere");
      return;
    }
    // The engine's cell for this owner: the probe's cell moved to the
    // owner's stream set or component (for 441, the owner's row of its
    // mixture lines).
    const std::optional<EngineCell> owned = moved(*ref, component, index, step, point);
    if (!owned) {
      if (h) add(where() + ": the data set holds " + number(*h) + ", the engine has no row");
      return;
    }
    const EngineCell c = *owned;
    const float v = valueOf(c);
    compared(c);
    // Each cell with a place in the engine is counted here, filled or not. The other count,
    // compared_, rises only when at least one side holds a value.
    ++propertyCells_;
    const bool engineGiven = !isUnset(v);
    if (!h && !engineGiven) return;
    ++compared_;
    // Ends in one of four ways: put aside for cellsOfNoValue, reported for lack of an engine
    // value, reported as different, or entered in agreed_, which later clears other points that
    // share the cell.
    if (!h)
      // Decided when every point is seen: the engine files some lines of a
      // record (341B and 341C, 405A) into the cell of another point.
      noValue_[c].push_back(where() + ": the data set holds no value, the engine " + number(v) +
                            " in " + cellName(c));
    else if (!engineGiven)
      add(where() + ": the data set holds " + number(*h) + ", the engine nothing in " +
          cellName(c));
    else if (!sameNumber(*h, v, 0, 0))
      add(where() + ": the data set holds " + number(*h) + ", the engine " + number(v) + " in " +
          cellName(c));
    else
      agreed_.insert(c);
  }

  // An engine cell that a point of no value meets is a finding unless
  // another point whose value it holds shares it.
  void cellsOfNoValue() {
    // A shared cell is cleared by one agreeing point, whichever of the points came first; this is
    // why the decision waits until the tables have been gone through.
    for (const auto& [cell, wheres] : noValue_)
      if (!agreed_.count(cell))
        for (const std::string& w : wheres)
          add(w);
  }

  // ---- the engine's property cells, found by its own line reader ----

  enum Area { kSINDAT, kSPHTAB, kSXTDAT, kSPHCID, kSPHFRC, kCINDAT, kCMIXDT, kS305DT, kAreas };
  // Names one number of the engine's property input: the area and the place in it counted from 0,
  // with the first index running fastest. The ordering lets cells serve as keys of sets and maps.
  struct EngineCell {
    int area;
    std::size_t flat;
    bool operator<(const EngineCell& o) const {
      return std::tie(area, flat) < std::tie(o.area, o.flat);
    }
  };
  // Points at numbers it does not own: those of the reading for the comparison, or those of the
  // engine's global block while probing.
  struct AreaView {
    const char* name;
    const float* data;
    std::size_t size;
    std::vector<int> dims;  // extents, first index fastest
  };
  static std::array<AreaView, kAreas> areasOf(const engine::PPINDT& p,
                                              const engine::FArray<float, 6, 25>& s305) {
    // The rows must keep the order of the enumeration Area, because a cell's area is used as an
    // index here. The extents multiply up to the size, and the last one counts the stream sets or
    // components, which `moved` relies on.
    return {{{"SINDAT", p.SINDAT.data(), p.SINDAT.kSize, {6, 75, 25}},
             {"SPHTAB", p.SPHTAB.data(), p.SPHTAB.kSize, {24, 6, 25}},
             {"SXTDAT", p.SXTDAT.data(), p.SXTDAT.kSize, {6, 11, 25}},
             {"SPHCID", p.SPHCID.data(), p.SPHCID.kSize, {6, 20, 25}},
             {"SPHFRC", p.SPHFRC.data(), p.SPHFRC.kSize, {2, 20, 24, 25}},
             {"CINDAT", p.CINDAT.data(), p.CINDAT.kSize, {6, 54, 20}},
             {"CMIXDT", p.CMIXDT.data(), p.CMIXDT.kSize, {6, 10}},
             {"S305DT", s305.data(), s305.kSize, {6, 25}}}};
  }
  static bool streamArea(int area) { return area != kCINDAT && area != kCMIXDT; }

  // The cell `c` of the probe's stream set or component 1 as the cell of
  // stream set or component `owner` (the last index of its area).
  std::optional<EngineCell> moved(EngineCell c, bool component, int stream, int level,
                                  int point) const {
    const AreaView& a = views_[static_cast<std::size_t>(c.area)];
    if (c.area == kCMIXDT && component) {
      // The engine appends the 441 lines of every component to one list:
      // the k-th line of a component is its k-th row there.
      int k = point / 6;
      const int rows = std::clamp(r_.property.NMIXIN, 0, 10);
      // The count k falls only at rows of the wanted component. With rows owned by 1, 2, 1,
      // component 1 and point 7, k starts at 1, row 1 brings it to 0 and row 3 is the one taken.
      for (int r = 1; r <= rows; ++r)
        if (r_.property.MIXCMP(r) == level && k-- == 0) {
          c.flat = c.flat % 6 + 6 * static_cast<std::size_t>(r - 1);
          return c;
        }
      return std::nullopt;
    }
    // For a component `level` already is its number. For a stream the set is looked up, and if
    // none fits, the owner stays 0 and the probe's cell is returned unchanged.
    int owner = level;
    if (!component) {
      // The engine's stream set of the data set's stream and level.
      owner = 0;
      for (const StreamSet& s : sets_)
        if (s.stream == stream && s.level == level) owner = s.set;
    }
    if (c.area == kCMIXDT || owner < 1) return c;
    // One owner's share of the area. SINDAT has 6 * 75 = 450 numbers a set, so place 8 of the
    // probe becomes 8 + 2 * 450 = 908 for stream set 3.
    const std::size_t per = a.size / static_cast<std::size_t>(a.dims.back());
    c.flat = c.flat % per + per * static_cast<std::size_t>(owner - 1);
    return c;
  }

  float valueOf(const EngineCell& c) const {
    return views_[static_cast<std::size_t>(c.area)].data[c.flat];
  }

  std::string cellName(const EngineCell& c) const {
    const AreaView& a = views_[static_cast<std::size_t>(c.area)];
    std::string s = std::string(a.name) + "(";
    // Takes the flat place apart, first index first, and counts from 1. Place 908 of SINDAT leaves
    // 2, then 1, then 2, and is written SINDAT(3,2,3).
    std::size_t rest = c.flat;
    for (std::size_t k = 0; k < a.dims.size(); ++k) {
      const auto extent = static_cast<std::size_t>(a.dims[k]);
      s += (k ? "," : "") + std::to_string(rest % extent + 1);
      rest /= extent;
    }
    return s + ")";
  }

  void compared(const EngineCell& c) { comparedCells_.insert(c); }

  // Every value of the engine's property input block is compared.
  void propertyCellsCovered() {
    // Looks from the engine's side: a number that no catalogue item or table point led to would go
    // unnoticed in the passes before, which start from the data set's layout.
    for (int a = 0; a < kAreas; ++a) {
      const AreaView& v = views_[static_cast<std::size_t>(a)];
      for (std::size_t k = 0; k < v.size; ++k) {
        if (isUnset(v.data[k])) continue;
        const EngineCell c{a, k};
        if (!comparedCells_.count(c))
          add("the engine holds " + number(v.data[k]) + " in " + cellName(c) +
              ", which no value of the data set is compared with");
      }
    }
  }

  using Probe = std::array<std::optional<EngineCell>, 6>;

  // The cell that field `field` of a probed line fills; none outside the
  // line's six fields (a catalogue item's offset beyond them).
  static std::optional<EngineCell> fieldCell(const Probe& p, int field) {
    return field >= 1 && field <= 6 ? p[static_cast<std::size_t>(field - 1)] : std::nullopt;
  }

  // The cells of the property input block that fields 1 to 6 of a property
  // line fill when the engine's line reader files it as the `ordinal`-th line
  // of its record (with `letter` in column 4) in a new stream set or
  // component: found by filing the line with a mark in each field.
  static const Probe& probe(bool component, int record, char letter, int ordinal) {
    // The answer depends on the key alone, so it is kept for later comparisons too. A map does not
    // move its entries when it grows, so the references handed out stay valid.
    static std::map<std::tuple<bool, int, char, int>, Probe> cache;
    const auto key = std::make_tuple(component, record, letter, ordinal);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // From here on the probe writes to the engine's global property block. The comparison is not
    // disturbed, as it works on the copies in the EngineReading, but a probe must not run in the
    // middle of a reading.
    engine::installPropertyServices();
    std::array<int, 7> io{0, 0, 60, 0, 0, 0, 1};
    engine::MessageCounts counts;
    // Hands one line to the engine's reader with fresh, unset values. The opening call has mode 0
    // and code 2; the lines after it have mode -1 and code 0.
    const auto file = [&](int mode, std::string line) {
      int code = mode == 0 ? 2 : 0;
      std::array<float, 12> values;
      values.fill(kUnset);
      engine::PPRDIN(std::span<int>(io), mode, code, std::span<float>(values), line, counts);
    };
    const auto lineOf = [&](char l, bool marks) {
      char head[8];
      // Three digits of record number and the letter fill columns 1 to 4, then come six fields of
      // ten columns. The marks are 7001. to 7006., set to the right; without marks the fields are
      // blank.
      std::snprintf(head, sizeof head, "%03d%c", record, l);
      std::string line = head;
      for (int f = 1; f <= 6; ++f) {
        char v[16];
        std::snprintf(v, sizeof v, "%10s", marks ? (std::to_string(7000 + f) + ".").c_str() : "");
        line += v;
      }
      return line;
    };
    // The opening call comes first, then a header line that starts a stream set or component, so
    // the marked line is filed under the first owner. `moved` carries the cells found to the other
    // owners.
    file(0, "");
    file(-1, component ? "401 COMP S PROBE" : "301 STRE S PROBE");
    // Blank lines of the same record take up the places before the wanted one: for ordinal 3 two
    // are filed ahead of the marked line.
    for (int k = 1; k < ordinal; ++k)
      file(-1, lineOf(letter, false));
    file(-1, lineOf(letter, true));
    Probe found;
    const auto views = areasOf(engine::ppindt, engine::line305.S305DT);
    for (int a = 0; a < kAreas; ++a) {
      const AreaView& v = views[static_cast<std::size_t>(a)];
      for (std::size_t k = 0; k < v.size; ++k) {
        const float x = v.data[k];
        // Only whole numbers from 7001 to 7006 are marks, and the mark tells the field: 7003 goes
        // to slot 2, which is field 3. If a mark turns up in several cells, the first one in area
        // order is kept.
        if (!(x >= 7001.0f && x <= 7006.0f) || x != std::floor(x)) continue;
        auto& slot = found[static_cast<std::size_t>(x - 7001.0f)];
        if (!slot) slot = EngineCell{a, k};
      }
    }
    // Clears the marks from the global block, so the next probe finds only its own.
    engine::resetPropcalcBlocks();
    return cache[key] = found;
  }

  // ---- findings ----

  void mark(int record, int item) { reached_.insert({record, item}); }
  void add(const std::string& finding) { findings_.push_back(finding); }
  void check(bool ok, const std::string& finding) {
    if (!ok) add(finding);
  }

  // Members are set up in the order of declaration: r_ has to stand before sets_, because
  // streamSets reads it. The views point into the same reading.
  const EngineReading& r_;
  HeldValues& held_;
  DBDataSet& catalogue_;
  // The engine's stream sets and the areas of its property input block.
  const std::vector<StreamSet> sets_;
  const std::array<AreaView, kAreas> views_;
  std::vector<std::string> findings_;
  std::set<std::pair<int, int>> reached_;
  std::set<EngineCell> comparedCells_;
  std::set<EngineCell> agreed_;  // cells whose value a point of the data set holds
  // Findings put aside by tableCell, by engine cell; cellsOfNoValue reports or drops them.
  std::map<EngineCell, std::vector<std::string>> noValue_;
  int compared_ = 0;
  int propertyCells_ = 0;
};

}  // namespace

// Each line goes on a row of its own, set in by two blanks, with a line break in front, so the
// result can follow a heading directly. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines)
    s += "\n  " + l;
  return s;
}

DeckComparison compareWithEngine(const EngineReading& engine, HeldValues& held,
                                 DBDataSet& catalogue) {
  return Comparer(engine, held, catalogue).run();
}

namespace {
// The step towards the next greater number. The callers pass absolute values, so this is the step
// away from zero.
float unitInLastPlace(float v) { return std::fabs(std::nextafter(v, INFINITY) - v); }
}  // namespace

std::vector<std::string> blockDifferences(const engine::InputBlocks& a,
                                          const engine::InputBlocks& b) {
  std::vector<std::string> out;
  // One generic function serves the five arrays, whose sizes differ; the size is taken from the
  // array's type. x and y have the same type here, so one index fits both.
  auto compare = [&](const char* name, const auto& x, const auto& y) {
    for (std::size_t k = 0; k < std::decay_t<decltype(x)>::size(); ++k) {
      const float u = x.data()[k], v = y.data()[k];
      // A converted value is written in ten columns: six digits at least.
      const float tolerance =
          std::max(8.0f * std::max(unitInLastPlace(std::fabs(u)), unitInLastPlace(std::fabs(v))),
                   2e-6f * std::max(std::fabs(u), std::fabs(v)));
      // Written as "not within" so that a NaN, for which any comparison is false, is reported. At
      // 100 the allowance is 2e-6 * 100 = 0.0002. Place 8 is reported as row 2 item 3.
      if (!(std::fabs(u - v) <= tolerance))
        out.push_back(std::string(name) + " row " + std::to_string(k / 6 + 1) + " item " +
                      std::to_string(k % 6 + 1) + ": " + std::to_string(u) + " and " +
                      std::to_string(v));
    }
  };
  compare("DTOP", a.DTOP, b.DTOP);
  compare("DTGM", a.DTGM, b.DTGM);
  compare("DTPR", a.DTPR, b.DTPR);
  compare("DTDS", a.DTDS, b.DTDS);
  compare("DTPF", a.DTPF, b.DTPF);
  return out;
}

std::vector<std::string> propertyDifferences(const engine::PPINDT& a, const engine::PPINDT& b) {
  std::vector<std::string> out;
  auto compare = [&](const char* name, const auto& x, const auto& y) {
    // The places are reported as flat numbers counted from 0, unlike the rows and items of
    // blockDifferences, because these arrays have different shapes.
    for (std::size_t k = 0; k < std::decay_t<decltype(x)>::size(); ++k) {
      const float u = x.data()[k], v = y.data()[k];
      // The same allowance as for the blocks: the relative part decides for ordinary sizes, the
      // rounding steps for numbers close to zero.
      const float tolerance =
          std::max(8.0f * std::max(unitInLastPlace(std::fabs(u)), unitInLastPlace(std::fabs(v))),
                   2e-6f * std::max(std::fabs(u), std::fabs(v)));
      if (!(std::fabs(u - v) <= tolerance))
        out.push_back(std::string(name) + " cell " + std::to_string(k) + ": " + std::to_string(u) +
                      " and " + std::to_string(v));
    }
  };
  compare("SINDAT", a.SINDAT, b.SINDAT);
  compare("CINDAT", a.CINDAT, b.CINDAT);
  compare("CMIXDT", a.CMIXDT, b.CMIXDT);
  compare("SPHTAB", a.SPHTAB, b.SPHTAB);
  compare("SXTDAT", a.SXTDAT, b.SXTDAT);
  compare("SPHCID", a.SPHCID, b.SPHCID);
  compare("SPHFRC", a.SPHFRC, b.SPHFRC);
  auto same = [&](const char* name, bool equal) {
    if (!equal) out.push_back(std::string(name) + " differ");
  };
  // Counts, units and names must be equal exactly; the tolerance is for the numbers alone.
  same("the counts", a.NSTRIN == b.NSTRIN && a.NCMPIN == b.NCMPIN && a.NMIXIN == b.NMIXIN);
  // The 25 stream sets and below them the 20 components are compared whatever the counts say, so
  // remains in places beyond a count show up too. Each place that differs adds a line with the
  // same text.
  for (int k = 1; k <= 25; ++k)
    same("the stream sets' units and names",
         a.SUNSYS(k) == b.SUNSYS(k) && a.SNAMEL(k) == b.SNAMEL(k) && a.SNAMES(k) == b.SNAMES(k));
  for (int k = 1; k <= 20; ++k)
    same("the components' units and names",
         a.CUNSYS(k) == b.CUNSYS(k) && a.CNAMEA(k) == b.CNAMEA(k));
  return out;
}

}  // namespace keld::databank_tests
