// The data model and the engine agree about every item of a deck: a walk over
// every row and item of the engine's five input blocks checks, against the
// compiled KELD databank, that the data model holds the item where the
// engine's row puts it, reads and writes it in the engine's columns, converts
// it as the engine does, checks it against the engine's limits, writes codes
// that the engine reads as the code meant, and defaults it as the engine does.
//
// The engine side is taken from the engine's own routines (row map, item
// names, range table, unit sets, deck tokenizer, default fill), never from the
// databank's sources.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "agreement_support.h"
#include "engine/control/unit_sets.h"
#include "engine/input/inpdef.h"
#include "engine_items.h"

namespace keld::databank_tests {
namespace {

// ---------------------------------------------------------------------------
// The engine's defaults, found by running its default fill on a cleared case

struct EngineDefault {
  bool given = false;      // the engine fills a built-in default
  float value = 0.0f;      // the built-in default (internal units)
  bool dependent = false;  // the default depends on the application or on another item
  // The default set of application 1 holds the item (with the built-in value
  // or another): the data model may leave its default to the engine.
  bool applicationSet = false;
};

bool inApplicationSet(InputArray a, int row, int item) {
  std::span<const engine::DefaultRow> rows;
  if (a == InputArray::DTGM) rows = engine::applicationGeometrySet();
  if (a == InputArray::DTPR) rows = engine::applicationProcessSet();
  for (const engine::DefaultRow& r : rows)
    if (r.row == row && !std::isnan(r.values[static_cast<std::size_t>(item - 1)])) return true;
  return false;
}

EngineDefault engineDefault(InputArray a, int row, int item) {
  // Four runs of the default fill: built-in only and with application 1, each
  // with the tube outside diameter (110.2) left to its default and given.
  constexpr int kOutsideDiameterRow = 35;
  static const std::array<InputBlocks, 4> runs = [] {
    std::array<InputBlocks, 4> r;
    for (int k = 0; k < 4; ++k) {
      r[static_cast<std::size_t>(k)] = clearedBlocks();
      InputBlocks& b = r[static_cast<std::size_t>(k)];
      if (k % 2 == 1) {
        b.DTGM(2, kOutsideDiameterRow) = 0.0381f;
        b.IDTGM(2, kOutsideDiameterRow) = 6;
      }
      engine::INPDEF(b);
      if (k >= 2) engine::APPDEF(1, b);
    }
    return r;
  }();
  const InputBlocks& base = runs[0];
  EngineDefault d;
  const int f = flag(base, a, item, row);
  d.given = f == 1;
  d.value = cell(base, a, item, row);
  for (std::size_t k = 1; k < runs.size(); ++k) {
    const InputBlocks& other = runs[k];
    if (k % 2 == 1 && a == InputArray::DTGM && row == kOutsideDiameterRow && item == 2) continue;
    const bool otherGiven = flag(other, a, item, row) == 1 || flag(other, a, item, row) == 2;
    if (otherGiven != d.given || cell(other, a, item, row) != d.value) d.dependent = true;
  }
  d.applicationSet = inApplicationSet(a, row, item);
  return d;
}

// ---------------------------------------------------------------------------
// Exceptions: items where the data model cannot do what the engine does, each
// with its reason.

struct Exception {
  int record;
  int item;
  const char* reason;
};

// Items whose unit the engine takes from another item: the data model gives
// them one quantity.
constexpr Exception kUnitExceptions[] = {
    {242, 2, "the unit of the fouling parameter follows the fouling option 240.1"},
    {242, 4, "the unit of the fouling parameter follows the fouling option 240.1"},
    {242, 6, "the unit of the fouling parameter follows the fouling option 240.1"},
};

// Items of the process block that one definition serves on both sides while
// the engine's defaults of the two sides differ: the data model's default may
// be either side's, or none.
constexpr Exception kSideDefaultExceptions[] = {
    {202, 1, "stream identification: 1 on the tubeside, 2 on the X-side"},
    {202, 3, "inlet mass quality: no default on the tubeside, 1 on the X-side"},
    {202, 5, "composition: built-in 1 on the tubeside, in the application set on the X-side"},
};

// Items of the process block that one definition serves on both sides while
// the engine's limits of the two sides differ: the data model's limits may be
// either side's.
constexpr Exception kSideLimitExceptions[] = {
    {204, 3, "inlet pressure: permitted up to 5E7 Pa on the tubeside, 1E7 Pa on the X-side"},
};

template <std::size_t N>
const Exception* exceptionFor(const Exception (&table)[N], int record, int item) {
  for (const Exception& e : table)
    if (e.record == record && e.item == item) return &e;
  return nullptr;
}

// The engine's yes/no items: 1 yes, 2 no. A "no" that the data model writes
// as anything the engine does not read as 2 is not the engine's no.
struct YesNo {
  int record;
  int firstItem;
  int lastItem;
};
constexpr YesNo kYesNoItems[] = {
    {10, 3, 3},   {11, 1, 6},   {12, 1, 1},   {13, 1, 4},   {14, 1, 6},   {15, 1, 6},
    {20, 4, 4},   {160, 3, 3},  {210, 1, 2},  {240, 5, 5},
};
bool isYesNo(int record, int item) {
  for (const YesNo& y : kYesNoItems)
    if (y.record == record && item >= y.firstItem && item <= y.lastItem) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The data model's definitions of an engine item

struct Found {
  std::int16_t position;
  std::shared_ptr<datamodel::ItemDataType> value;  // the template
  std::shared_ptr<NewItemType> definition;
  std::vector<int> modes;  // the calculation modes in which it is found
  ItemDataTypes* table;
};

class Agreement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ds_ = keldDataSet().release(); }
  static void TearDownTestSuite() {
    delete ds_;
    ds_ = nullptr;
  }

  // The templates that the data model holds for the engine item, one per
  // distinct position over the calculation modes.
  static std::vector<Found> found(const EngineItem& e) {
    std::vector<Found> out;
    ItemDataTypes* table = tableOf(*ds_, e.record);
    if (table == nullptr) return out;
    const int modes = modeCount(*ds_);
    for (int m = 1; m <= modes; ++m) {
      ds_->CalculationMode(static_cast<std::int16_t>(m));
      const std::int16_t p = table->RecordIndex(static_cast<std::int16_t>(e.record),
                                                static_cast<std::int16_t>(e.dmItem));
      if (p < 0) continue;
      const int position = p + 6 * e.dmStep;
      if (position >= table->Count()) continue;
      auto it = std::find_if(out.begin(), out.end(),
                             [&](const Found& f) { return f.position == position; });
      if (it != out.end()) {
        it->modes.push_back(m);
        continue;
      }
      auto v = table->Item(0, static_cast<std::int16_t>(position));
      auto d = ds_->gxtItems()->Item(v->iItemIndex());
      out.push_back({static_cast<std::int16_t>(position), v, d, {m}, table});
    }
    ds_->CalculationMode(1);
    return out;
  }

  static inline DBDataSet* ds_ = nullptr;
};

// The item number of the template that the engine item's line reaches: the
// continuation lines of 203 go on with items 7, 8, ...; a 710 group keeps the
// item numbers 1-6 in every step.
int expectedItemNumber(const EngineItem& e) {
  return e.record == 203 ? 6 * e.dmStep + e.item : e.item;
}

TEST_F(Agreement, EveryItemOfTheEngineHasATemplateWhereItsRowPutsIt) {
  ASSERT_GT(ds_->gxtItems()->Count(), 0);
  for (const EngineItem& e : engineItems()) {
    const std::vector<Found> f = found(e);
    if (!e.used) continue;
    EXPECT_FALSE(f.empty()) << e.where() << ": no template in any calculation mode";
    for (const Found& x : f) {
      EXPECT_EQ(x.value->iInpRecNum(), e.record) << e.where();
      EXPECT_EQ(x.value->iItemNumber(), expectedItemNumber(e)) << e.where();
      EXPECT_EQ(x.definition->iInpRecNum, e.record) << e.where();
      // The table holds the repetition the row stands for (its grid is wide
      // enough for the 108, 603 and 604 lines, both process sides and every
      // performance curve).
      try {
        auto cell = x.table->Item(static_cast<std::int16_t>(e.dmIndex), x.position);
        EXPECT_EQ(cell->iInpRecNum(), e.record) << e.where();
      } catch (const std::exception& ex) {
        ADD_FAILURE() << e.where() << ": repetition " << e.dmIndex << ": " << ex.what();
      }
    }
  }
}

// The reader's placement of one record line (the walk over the table's
// positions of the record placer): which position each column of the line
// fills. The placer's run state is kept between lines, as the reader keeps it.
class LinePlacer {
 public:
  explicit LinePlacer(DBDataSet& ds) : ds_(ds) {}

  // Column of the line -> template position, for a line of `record`.
  std::map<int, int> place(ItemDataTypes& table, int record) {
    std::map<int, int> placed;
    if (record != lastRecord_ || record == 0) {
      itemsPlaced_ = 0;
    }
    const int last = table.Count() - 1;
    const std::int16_t mask = ds_.CalculationModes(ds_.CalculationMode());
    int first = -1;
    for (int p = 0; p <= last && first < 0; ++p) {
      auto v = table.Item(0, static_cast<std::int16_t>(p));
      auto d = definition(v);
      if (v->iInpRecNum() == record && (d->iCalculationMode == 0 || (d->iCalculationMode & mask) != 0))
        first = p;
    }
    if (first >= 0) {
      int start = itemsPlaced_ + first;
      if (start <= last && recordAt(table, start) != record) start = first;
      const bool beyond = start > last;
      if (beyond) start = definition(table.Item(0, static_cast<std::int16_t>(first)))->iItemSpecialEdit == 710 ? -1 : first;
      for (int p = start; p >= 0 && p <= last; ++p) {
        auto v = table.Item(0, static_cast<std::int16_t>(p));
        auto d = definition(v);
        if (v->iInpRecNum() == 710 && p == start + 6) break;
        if (v->iInpRecNum() != record) break;
        if (d->iItemSpecialEdit == 710 && p > ds_.gxt700Data()->Count() - 1) break;
        if (d->iItemSpecialEdit != 1 && d->iItemSpecialEdit != 5 && p > start + 3 &&
            (d->iInpOffset == 5 || v->iItemNumber() == 1))
          break;
        ++itemsPlaced_;
        if (d->iInpOffset < 1) continue;
        const int shift = d->iItemSpecialEdit == 710 && p >= start + 3 ? 3 * d->iInpSize : 0;
        placed[d->iInpOffset + shift] = p;
      }
    }
    lastRecord_ = record;
    return placed;
  }

 private:
  std::shared_ptr<NewItemType> definition(const std::shared_ptr<datamodel::ItemDataType>& v) {
    return ds_.gxtItems()->Item(v->iItemIndex());
  }
  int recordAt(ItemDataTypes& table, int p) {
    return table.Item(0, static_cast<std::int16_t>(p))->iInpRecNum();
  }
  DBDataSet& ds_;
  int lastRecord_ = 0;
  int itemsPlaced_ = 0;
};

// The lines of a deck in the order the engine writes them, each with the
// engine rows it fills: a block's key line, then its rows in order; the
// X-side lines from record 250 on are placed a second time at index 0, as the
// reader does.
TEST_F(Agreement, DeckLinesLandOnTheItemsTheirFieldsMean) {
  struct Line {
    int record;
    InputArray array;
    int row;  // 0 for a key line
  };
  std::vector<Line> deck;
  deck.push_back({1, InputArray::DTOP, 0});
  for (int r = 1; r <= engine::NDTOP; ++r) deck.push_back({engine::rowKey(InputArray::DTOP, r).record, InputArray::DTOP, r});
  deck.push_back({101, InputArray::DTGM, 0});
  for (int r = 1; r <= engine::NDTGM; ++r) deck.push_back({engine::rowKey(InputArray::DTGM, r).record, InputArray::DTGM, r});
  for (int side = 1; side <= 2; ++side) {
    deck.push_back({201, InputArray::DTPR, 0});
    for (int r = side == 1 ? 1 : 18; r <= (side == 1 ? 17 : engine::NDTPR); ++r)
      deck.push_back({engine::rowKey(InputArray::DTPR, r).record, InputArray::DTPR, r});
  }
  deck.push_back({601, InputArray::DTDS, 0});
  for (int r = 1; r <= engine::NDTDS; ++r) deck.push_back({engine::rowKey(InputArray::DTDS, r).record, InputArray::DTDS, r});
  for (int curve : {1, engine::kPerformanceCurves}) {
    deck.push_back({701, InputArray::DTPF, 0});
    for (int r = 1; r <= engine::kRowsPerCurve; ++r) {
      const int row = engine::kRowsPerCurve * (curve - 1) + r;
      deck.push_back({engine::rowKey(InputArray::DTPF, row).record, InputArray::DTPF, row});
    }
  }

  std::map<std::pair<int, int>, const EngineItem*> byRow;  // (array, row) -> item 1
  for (const EngineItem& e : engineItems())
    if (e.item == 1) byRow[{static_cast<int>(e.array), e.row}] = &e;

  const int modes = modeCount(*ds_);
  for (int m = 1; m <= modes; ++m) {
    ds_->CalculationMode(static_cast<std::int16_t>(m));
    LinePlacer placer(*ds_);
    for (const Line& line : deck) {
      ItemDataTypes* table = tableOf(*ds_, line.record);
      ASSERT_NE(table, nullptr) << "record " << line.record;
      const int places = line.array == InputArray::DTPR && line.row >= 18 &&
                                 line.record >= 250 ? 2 : 1;
      for (int k = 0; k < places; ++k) {
        const std::map<int, int> placed = placer.place(*table, line.record);
        if (line.row == 0) continue;
        const EngineItem* first = byRow[{static_cast<int>(line.array), line.row}];
        ASSERT_NE(first, nullptr);
        for (int item = 1; item <= 6; ++item) {
          const EngineItem& e = first[item - 1];
          if (!e.used) continue;
          const std::int16_t p = table->RecordIndex(static_cast<std::int16_t>(e.record),
                                                    static_cast<std::int16_t>(e.dmItem));
          if (p < 0) continue;  // not in this mode
          const int column = 5 + 10 * (item - 1);
          auto it = placed.find(column);
          EXPECT_TRUE(it != placed.end() && it->second == p + 6 * e.dmStep)
              << e.where() << ", calculation mode " << m << ": the reader puts field " << item
              << " of the line "
              << (it == placed.end() ? std::string("nowhere")
                                     : "at position " + std::to_string(it->second))
              << ", the item is at position " << p + 6 * e.dmStep;
        }
      }
    }
  }
  ds_->CalculationMode(1);
}

// Found templates of an engine item that is the item the engine means (for
// items the engine does not use, a template that belongs to another item is
// no fault of this item).
std::vector<Found> matching(const EngineItem& e, std::vector<Found> f) {
  std::erase_if(f, [&](const Found& x) {
    return x.value->iInpRecNum() != e.record || x.value->iItemNumber() != expectedItemNumber(e);
  });
  return f;
}

TEST_F(Agreement, TheDeckFieldIsTheEnginesColumn) {
  for (const EngineItem& e : engineItems()) {
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      // The fourth to sixth values of a 710 line lie three fields to the right
      // of their definitions' columns.
      const int shift = d.iItemSpecialEdit == 710 && e.item >= 4 ? 3 * d.iInpSize : 0;
      EXPECT_EQ(d.iInpOffset + shift, 5 + 10 * (e.item - 1)) << e.where();
      EXPECT_EQ(d.iInpSize, 10) << e.where();
    }
  }
}

// The value of `shown` in unit set `set` of quantity `quantity`, brought into
// internal units by the data model's conversion.
float dataModelInternal(DBDataSet& ds, int set, int quantity, float shown) {
  std::int32_t mode = 0, unitSet = set, q = quantity;
  float in = shown, out = 0.0f;
  std::string text, name;
  ds.UnitsConversion().ConvertValue(mode, unitSet, q, in, out, text, name);
  return out;
}

bool closeTo(float a, float b, float relative) {
  if (a == b) return true;
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= relative * scale;
}

TEST_F(Agreement, RealsConvertAsTheEnginesUnitKind) {
  const InputBlocks blocks = clearedBlocks();
  for (const EngineItem& e : engineItems()) {
    const int kind = engine::itemUnitKind(blocks, e.array, e.row, e.item);
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      if (d.iDataType != 2) {
        EXPECT_EQ(kind, 0) << e.where() << ": the engine converts it by unit kind " << kind
                           << " but the data model holds it as data type " << d.iDataType;
        continue;
      }
      if (const Exception* ex = exceptionFor(kUnitExceptions, e.record, e.item)) {
        SCOPED_TRACE(ex->reason);
        continue;
      }
      for (int set = 1; set <= 3; ++set) {
        for (float shown : {1.0f, 37.5f, -12.25f}) {
          const float engineValue = engine::fromUnitSet(shown, set, kind);
          float dm = 0.0f;
          try {
            dm = dataModelInternal(*ds_, set, d.iUnits, shown);
          } catch (const std::exception& ex) {
            ADD_FAILURE() << e.where() << ": quantity " << d.iUnits << ": " << ex.what();
            break;
          }
          EXPECT_TRUE(closeTo(dm, engineValue, 1.0e-4f))
              << e.where() << ": unit set " << set << ", " << shown << " gives " << dm
              << " by quantity " << d.iUnits << " and " << engineValue << " by unit kind "
              << kind;
        }
      }
    }
  }
}

bool sameLimit(float a, float b) { return closeTo(a, b, 1.0e-6f) || std::fabs(a - b) < 1.0e-30f; }

TEST_F(Agreement, TheLimitsAreTheEngines) {
  for (const EngineItem& e : engineItems()) {
    engine::ItemCheck c = engine::itemCheck(e.array, e.row, e.item);
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      if (exceptionFor(kSideLimitExceptions, e.record, e.item) && e.array == InputArray::DTPR) {
        // Either side's limits.
        const int otherRow = e.side == 1 ? e.row + 17 : e.row - 17;
        const engine::ItemCheck o = engine::itemCheck(e.array, otherRow, e.item);
        if (sameLimit(d.fMaxPerVal, o.highPermitted) && sameLimit(d.fMinPerVal, o.lowPermitted))
          c = o;
      }
      const bool number = d.iDataType == 1 || d.iDataType == 2;
      if (c.level == 0) {
        if (number) {
          EXPECT_EQ(d.iErrorCode, 0) << e.where() << ": the engine does not check it";
        }
        continue;
      }
      if (number) {
        EXPECT_NE(d.iErrorCode, 0) << e.where() << ": the engine checks it";
      }
      EXPECT_TRUE(sameLimit(d.fMinPerVal, c.lowPermitted))
          << e.where() << ": lowest permitted " << d.fMinPerVal << ", engine " << c.lowPermitted;
      EXPECT_TRUE(sameLimit(d.fMinExpVal, c.lowExpected))
          << e.where() << ": lowest expected " << d.fMinExpVal << ", engine " << c.lowExpected;
      EXPECT_TRUE(sameLimit(d.fMaxExpVal, c.highExpected))
          << e.where() << ": highest expected " << d.fMaxExpVal << ", engine " << c.highExpected;
      EXPECT_TRUE(sameLimit(d.fMaxPerVal, c.highPermitted))
          << e.where() << ": highest permitted " << d.fMaxPerVal << ", engine "
          << c.highPermitted;
    }
  }
}

// What the data model writes for a value of a yes/no or enumerated item whose
// integer is `intVal`: the digits of a yes/no value, the stored text of the
// entry of an enumeration.
std::string writtenText(DBDataSet& ds, const NewItemType& d, int intVal) {
  if (d.iDataType == 0) return std::to_string(intVal);
  return trimmed(entryOf(ds, d, intVal)->sStoredVal);
}

TEST_F(Agreement, CodesAreWrittenAsTheEngineReadsThem) {
  for (const EngineItem& e : engineItems()) {
    const engine::ItemCheck c = engine::itemCheck(e.array, e.row, e.item);
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      if (d.iDataType == 0) {
        // The data model means 1 by yes and writes 0 for no.
        const float yes = engineReads(e.record, e.item, writtenText(*ds_, d, 1));
        const float no = engineReads(e.record, e.item, writtenText(*ds_, d, 0));
        if (isYesNo(e.record, e.item)) {
          EXPECT_EQ(yes, 1.0f) << e.where() << ": the engine's yes is 1";
          EXPECT_EQ(no, 2.0f) << e.where() << ": the data model writes no as \""
                              << writtenText(*ds_, d, 0) << "\", the engine's no is 2";
        } else if (c.level == 1) {
          EXPECT_TRUE(no >= c.lowPermitted && no <= c.highPermitted) << e.where();
          EXPECT_TRUE(yes >= c.lowPermitted && yes <= c.highPermitted) << e.where();
        }
        continue;
      }
      if (d.iDataType != 3) continue;
      std::map<float, std::string> codes;
      for (int k = 0; k < d.iEnumCount; ++k) {
        auto entry = entryOf(*ds_, d, k);
        const std::string text = trimmed(entry->sStoredVal);
        const std::string display = lower(trimmed(entry->sDisplayVal));
        if (notGiven(text)) continue;
        const float code = engineReads(e.record, e.item, text);
        SCOPED_TRACE(e.where() + ": entry " + std::to_string(k) + " \"" + text + "\" (" +
                     trimmed(entry->sDisplayVal) + ")");
        if (isUnset(code)) {
          ADD_FAILURE() << "the engine takes the text for not given";
          continue;
        }
        EXPECT_TRUE(c.level != 1 || (code >= c.lowPermitted && code <= c.highPermitted))
            << "the engine reads " << code << ", its codes are " << c.lowPermitted << " to "
            << c.highPermitted;
        // Some take 0 as well, which the engine's transfer reads as no or yes
        // (010.3 and 160.3 no, 210.1 no, 210.2 yes): the data model keeps a
        // deck's 0 by an entry of its own, the one it shows when nothing is
        // given.
        const bool zeroKept =
            code == 0.0f && (e.record == 10 || e.record == 160 || e.record == 210);
        EXPECT_TRUE(!isYesNo(e.record, e.item) || code == 1.0f || code == 2.0f || zeroKept)
            << "the engine reads " << code << " for a yes/no item";
        EXPECT_TRUE(display != "yes" || code == 1.0f)
            << "the engine reads " << code << ", its yes is 1";
        EXPECT_TRUE(display != "no" || code == 2.0f)
            << "the engine reads " << code << ", its no is 2";
        auto [it, fresh] = codes.emplace(code, text);
        EXPECT_TRUE(fresh) << "the engine reads \"" << it->second << "\" as the same code "
                           << code;
      }
    }
  }
}

// What the engine's codes mean, as its input checks, transfer and calculation
// use them. An entry whose display text names one of the item's meanings must
// name the meaning of the code the engine reads; one that names none of them
// ("Code n", "Not given") claims none. Each row: the words of which the display
// text of the code holds one (any when empty) and the words it must never hold.
struct Meaning {
  int record;
  int item;
  int code;
  std::vector<const char*> anyOf;
  std::vector<const char*> noneOf = {};
};
const std::vector<Meaning>& codeMeanings() {
  static const std::vector<Meaning> m = {
      // Units of output and of repeat output. A given 0 is no unit set of the
      // input (the input's units apply only when 010.1 is not given) and asks
      // for no repeat output.
      {10, 1, 1, {"si"}}, {10, 1, 2, {"british"}}, {10, 1, 3, {"metric"}},
      {10, 1, 0, {}, {"input"}},
      {10, 5, 1, {"si"}}, {10, 5, 2, {"british"}}, {10, 5, 3, {"metric"}},
      {10, 5, 0, {"no ", "none"}, {"input"}},
      // Tubeside flow distribution: 1 distribution, 2 none, 3 with phase
      // separation in the headers (0 is read as 2).
      {20, 3, 1, {"distribution", "calculated"}, {"separation", "none", "not "}},
      {20, 3, 2, {"none", "no ", "not "}},
      {20, 3, 0, {"none", "no ", "not "}},
      {20, 3, 3, {"separation"}},
      // Fan configuration: 1 forced draught, 2 no fans, 3 induced draught.
      {102, 4, 1, {"forced"}},
      {102, 4, 2, {"no fan", "natural", "without fan"}},
      {102, 4, 3, {"induced"}},
      // A or V frame unit: 1 an inclined frame (A with forced, V with induced
      // draught), 2 and 0 none.
      {102, 5, 1, {"frame"}},
      {102, 5, 2, {}, {"frame"}},
      {102, 5, 0, {}, {"frame"}},
      // Steam coils: only 1 is one. Vapour shear enhancement: only 1
      // enhances. Wet-wall desuperheating: 0 is read as 1, yes.
      {160, 3, 1, {"yes"}}, {160, 3, 2, {"no"}}, {160, 3, 0, {"no"}, {"yes"}},
      {210, 1, 1, {"yes"}}, {210, 1, 2, {"no"}}, {210, 1, 0, {"no"}, {"yes"}},
      {210, 2, 1, {"yes"}}, {210, 2, 2, {"no"}}, {210, 2, 0, {"yes"}, {"no"}},
      // Header type: 1 box, 2 D-header, 3 plug, 4 cover plate, 5 manifold.
      {103, 1, 1, {"box"}}, {103, 1, 2, {"d-header", "d header", "d-type"}},
      {103, 1, 3, {"plug"}}, {103, 1, 4, {"cover"}}, {103, 1, 5, {"manifold"}},
      // U-bends: 1 none, 2 in alternate passes, 3 in every pass.
      {103, 5, 1, {"no ", "none", "without"}}, {103, 5, 2, {"alternate"}},
      {103, 5, 3, {"every", "all ", "connection"}},
      // Bundle type: 1 in-line, 2 to 5 staggered.
      {105, 3, 1, {"in-line", "inline", "in line"}}, {105, 3, 2, {"stagger"}},
      {105, 3, 3, {"stagger"}}, {105, 3, 4, {"stagger"}}, {105, 3, 5, {"stagger"}},
      // Tubeside flow arrangement: 1 counter-current, 2 co-current, 3 one pass.
      {105, 6, 1, {"counter"}}, {105, 6, 2, {"co-current", "cocurrent", "co current", "parallel"}},
      {105, 6, 3, {"single", "one pass"}},
      // Tube shape: 0 round, 1 oval, 2 flat.
      {110, 5, 0, {"round", "circular"}}, {110, 5, 1, {"oval", "ellip"}}, {110, 5, 2, {"flat"}},
      // Mass or molar composition: 1 mass, 2 molar, 0 read as mass.
      {202, 5, 1, {"mass"}}, {202, 5, 2, {"molar", "mole"}}, {202, 5, 0, {"mass"}},
      // Enhancement: 1 multipliers, 2 user data, 3 constant factors (from the
      // twisted-tape items of 221), 5 inserts.
      {220, 1, 1, {"multiplier"}}, {220, 1, 2, {"user"}}, {220, 1, 3, {"constant", "tape", "twist"}},
      {220, 1, 5, {"insert", "tape"}},
      // Fouling option: 1 resistance, 2 thickness over conductivity, 3 velocity
      // correlation, tables 4 in velocity, 5 in temperature, 6 in vapour
      // quality, 7 in distance along the tube, 8 per phase.
      {240, 1, 1, {"resistance"}}, {240, 1, 2, {"thickness"}},
      {240, 1, 3, {"velocity", "correlation", "curve"}}, {240, 1, 4, {"velocity"}},
      {240, 1, 5, {"temperature"}}, {240, 1, 6, {"quality", "vapour", "vapor"}},
      {240, 1, 7, {"distance", "length", "along"}}, {240, 1, 8, {"phase"}},
      // X-side option: 2 a stream of its own process data, 3 dry air, 4 humid air.
      // 0 is read as 3.
      {250, 1, 2, {"stream"}}, {250, 1, 3, {"dry"}}, {250, 1, 4, {"humid", "wet", "moist"}},
      {250, 1, 0, {"dry"}},
      // Total X-side mass flow: 1 per bundle, 2 per bay, otherwise per unit.
      {250, 2, 1, {"bundle"}}, {250, 2, 2, {"bay"}}, {250, 2, 3, {"unit"}}, {250, 2, 0, {"unit"}},
      // Inlet humidity parameter: 1 humidity ratio, 2 relative humidity.
      // Below 1 the air is taken as dry.
      {251, 3, 1, {"ratio"}}, {251, 3, 2, {"relative"}},
      {251, 3, 0, {}, {"relative", "ratio", "bulb"}},
  };
  return m;
}

bool claimsNoMeaning(const std::string& display) {
  if (display.rfind("code ", 0) != 0) return false;
  return display.size() > 5 &&
         std::all_of(display.begin() + 5, display.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(Agreement, CodesMeanWhatTheEngineMeansByThem) {
  for (const EngineItem& e : engineItems()) {
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      if (d.iDataType != 3) continue;
      for (int k = 0; k < d.iEnumCount; ++k) {
        auto entry = entryOf(*ds_, d, k);
        const std::string text = trimmed(entry->sStoredVal);
        const std::string display = lower(trimmed(entry->sDisplayVal));
        if (notGiven(text) || claimsNoMeaning(display)) continue;
        const float code = engineReads(e.record, e.item, text);
        for (const Meaning& m : codeMeanings()) {
          if (m.record != e.record || m.item != e.item || static_cast<float>(m.code) != code)
            continue;
          const auto holds = [&](const std::vector<const char*>& words) {
            return std::any_of(words.begin(), words.end(),
                               [&](const char* w) { return display.find(w) != std::string::npos; });
          };
          // The item's vocabulary: the words of all its codes.
          bool claims = false;
          for (const Meaning& o : codeMeanings())
            if (o.record == m.record && o.item == m.item && holds(o.anyOf)) claims = true;
          const bool any = m.anyOf.empty() || holds(m.anyOf) || !claims;
          const bool none = std::none_of(m.noneOf.begin(), m.noneOf.end(), [&](const char* w) {
            return display.find(w) != std::string::npos;
          });
          std::string words;
          for (const char* w : m.anyOf) words += std::string(words.empty() ? "" : " or ") + "\"" + w + "\"";
          EXPECT_TRUE(any && none)
              << e.where() << ": entry \"" << text << "\" (" << trimmed(entry->sDisplayVal)
              << ") is code " << code << " to the engine, which means "
              << (words.empty() ? std::string("something else") : words);
        }
      }
    }
  }
}

// The data model's default is the engine's built-in default where that is
// fixed; where the engine decides it by application or from another item the
// data model shows none ("Blank", an enumeration entry written "*"), so that
// the engine applies the default of the case. An item of the application set
// whose value there equals the built-in one may show it or leave it. An
// enumeration the engine has no default for shows the entry of code 0, what
// the engine makes of nothing, or "*".
TEST_F(Agreement, DefaultsAreTheEnginesOrBlank) {
  for (const EngineItem& e : engineItems()) {
    if (e.array == InputArray::DTPF && e.dmIndex > 0) continue;  // curves alike
    EngineDefault def = engineDefault(e.array, e.row, e.item);
    std::optional<EngineDefault> otherSide;
    if (const Exception* ex = exceptionFor(kSideDefaultExceptions, e.record, e.item);
        ex && e.array == InputArray::DTPR) {
      const int otherRow = e.side == 1 ? e.row + 17 : e.row - 17;
      otherSide = engineDefault(e.array, otherRow, e.item);
    }
    for (const Found& x : matching(e, found(e))) {
      const NewItemType& d = *x.definition;
      const std::string strDef = trimmed(d.sStrDef);
      const bool blank = strDef == "Blank";
      SCOPED_TRACE(e.where());
      if (d.iDataType == 1 || d.iDataType == 2) {
        const bool shows = !blank && !strDef.empty();
        const float value = d.iDataType == 1 ? static_cast<float>(d.iIntDef) : d.fFloatDef;
        const auto agrees = [&](const EngineDefault& g) {
          if (g.dependent) return blank;
          if (!g.given) return !shows;
          if (g.applicationSet && blank) return true;
          return shows && sameLimit(value, g.value);
        };
        if (otherSide) {
          EXPECT_TRUE(!shows || agrees(def) || agrees(*otherSide))
              << "default \"" << strDef << "\" " << value << " is the default of neither side";
          continue;
        }
        if (def.applicationSet && blank) continue;
        if (def.dependent) {
          EXPECT_TRUE(blank) << "the engine decides the default by application or from "
                                "another item; the data model's is \""
                             << strDef << "\" " << value;
        } else if (def.given) {
          EXPECT_TRUE(shows && sameLimit(value, def.value))
              << "the engine's built-in default is " << def.value << ", the data model's \""
              << strDef << "\" " << value;
        } else {
          EXPECT_FALSE(shows) << "the engine has no built-in default, the data model shows \""
                              << strDef << "\" " << value;
        }
        continue;
      }
      if (d.iDataType != 0 && d.iDataType != 3) continue;
      if (d.iDataType == 3 && (d.iIntDef < 0 || d.iIntDef >= d.iEnumCount)) {
        ADD_FAILURE() << "default entry " << d.iIntDef << " outside the " << d.iEnumCount
                      << " entries";
        continue;
      }
      // The value the default fill gives: a yes/no default 2 is held as 0.
      const int intVal = d.iDataType == 0 && d.iIntDef == 2 ? 0 : d.iIntDef;
      const std::string text = writtenText(*ds_, d, intVal);
      const float code = notGiven(text) ? engine::kUnset : engineReads(e.record, e.item, text);
      const auto agrees = [&](const EngineDefault& g) {
        if (g.dependent) return isUnset(code);
        // With no default of its own the engine takes nothing as the code 0,
        // which the data model's default must then be (or "*").
        if (!g.given) return isUnset(code) || code == 0.0f;
        if (g.applicationSet && isUnset(code)) return true;
        return code == g.value;
      };
      if (otherSide) {
        EXPECT_TRUE(agrees(def) || agrees(*otherSide))
            << "default \"" << text << "\" is the default of neither side";
        continue;
      }
      EXPECT_TRUE(agrees(def)) << "the data model writes its default as \"" << text
                               << "\", which the engine reads as " << code << "; the engine's "
                               << (def.dependent ? "default depends on the application"
                                   : def.given   ? "built-in default is " + std::to_string(def.value)
                                                 : std::string("has none"));
    }
  }
}

}  // namespace
}  // namespace keld::databank_tests
