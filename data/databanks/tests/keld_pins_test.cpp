// The places of the compiled KELD databank that the reader, the writer and the
// default fill rely on: the program tag at position 0, the one calculation-mode
// item with its modes and masks, the run type at position 5, the START line and
// the block key lines as the engine reads them, the "Units" items, the
// material items, the fin performance record, and the rules the compiler
// keeps (labels, temperature defaults, deck columns, no overlapping fields),
// and the order of the value tables that the deck writer's ranges rely on.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "agreement_support.h"
#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_control.h"
#include "engine/control/seams.h"

namespace keld::databank_tests {
namespace {

class KeldPins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ds_ = keldDataSet().release(); }
  static void TearDownTestSuite() {
    delete ds_;
    ds_ = nullptr;
  }

  // Every definition of a record and item, in databank order.
  static std::vector<std::shared_ptr<NewItemType>> definitions(int record, int item) {
    std::vector<std::shared_ptr<NewItemType>> out;
    auto items = ds_->gxtItems();
    for (std::int32_t p = 0; p < items->Count(); ++p) {
      auto d = items->Item(static_cast<std::int16_t>(p));
      if (d->iInpRecNum == record && d->iItemNumber == item) out.push_back(d);
    }
    return out;
  }
  static std::shared_ptr<NewItemType> definition(int record, int item) {
    auto all = definitions(record, item);
    return all.empty() ? nullptr : all.front();
  }
  static std::vector<std::string> storedValues(const NewItemType& d) {
    std::vector<std::string> v;
    for (int k = 0; k < d.iEnumCount; ++k) v.push_back(trimmed(entryOf(*ds_, d, k)->sStoredVal));
    return v;
  }

  static inline DBDataSet* ds_ = nullptr;
};

TEST_F(KeldPins, TheProgramTagIsPositionZeroOfTheItemsAndOfTheStartData) {
  ASSERT_GT(ds_->gxtItems()->Count(), 5);
  auto tag = ds_->gxtItems()->Item(0);
  EXPECT_EQ(tag->iInpRecNum, 0);
  EXPECT_EQ(tag->iDataType, 4);
  EXPECT_EQ(trimmed(tag->sStrDef), "KELD6");
  // The engine reads the tag from columns 7-11 of the START line.
  EXPECT_EQ(tag->iInpOffset, 7);
  EXPECT_EQ(tag->iInpSize, 5);
  ASSERT_GT(ds_->gxtStartData()->Count(), 0);
  EXPECT_EQ(ds_->gxtStartData()->Item(0, 0)->iItemIndex(), 0);
}

TEST_F(KeldPins, ExactlyOneEnumeratedItemIsTheCalculationMode) {
  std::vector<std::shared_ptr<NewItemType>> modes;
  auto items = ds_->gxtItems();
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    if (d->iDataType == 3 && lower(d->sLabel).find("mode") != std::string::npos) modes.push_back(d);
  }
  ASSERT_EQ(modes.size(), 1u) << "enumerated items whose label holds \"mode\"";
  const NewItemType& m = *modes.front();
  EXPECT_EQ(m.iInpRecNum, 0);
  EXPECT_EQ(m.iItemNumber, 5);
  EXPECT_EQ(trimmed(m.sLabel), "Calculation Mode");
  EXPECT_GE(m.iEnumCount, 1);
  EXPECT_LE(m.iEnumCount, 8);
  // Design, checking and simulation, in the order of the writer's run types.
  EXPECT_EQ(storedValues(m), (std::vector<std::string>{"DES", "CHE", "SIM"}));
}

TEST_F(KeldPins, TheStartRecordHoldsItsPinnedItems) {
  struct Pin {
    int item;
    int type;
    const char* what;
  };
  const Pin pins[] = {
      {6, 1, "number of process streams"},
      {7, 1, "number of defined components"},
      {8, 3, "run type"},
      {9, 0, "basic-mode switch"},
  };
  for (const Pin& pin : pins) {
    SCOPED_TRACE(pin.what);
    auto all = definitions(0, pin.item);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front()->iDataType, pin.type);
  }
  // The reader takes the simulation option from the enumerated item at
  // position 5 of the definitions, the writer puts the run type there.
  auto runType = ds_->gxtItems()->Item(5);
  EXPECT_EQ(runType->iInpRecNum, 0);
  EXPECT_EQ(runType->iItemNumber, 8);
  EXPECT_EQ(runType->iDataType, 3);
}

// The START line as the writer lays out the START record's defaults, with the
// calculation mode `mode`, the run-type text `runType` (the writer's "I", "C",
// "U" or digit) and the run identifier `runId` in the START record's second
// text item.
std::string startLine(DBDataSet& ds, int mode, const std::string& runType,
                      const std::string& runId) {
  std::string line(64, ' ');
  line.replace(0, 5, "START");
  const std::int16_t mask = ds.CalculationModes(static_cast<std::int16_t>(mode));
  auto start = ds.gxtStartData();
  for (std::int32_t p = 0; p < start->Count(); ++p) {
    auto v = start->Item(0, static_cast<std::int16_t>(p));
    auto d = ds.gxtItems()->Item(v->iItemIndex());
    if (d->iInpOffset < 1) continue;
    if (d->iCalculationMode != 0 && (d->iCalculationMode & mask) == 0) continue;
    std::string text;
    bool left = false;
    switch (d->iDataType) {
    case 0: text = std::to_string(d->iIntDef == 2 ? 0 : d->iIntDef); break;
    case 1:
    case 2: {
      const std::string s = trimmed(d->sStrDef);
      text = s == "Blank" ? "" : s;
      break;
    }
    case 3:
      if (trimmed(d->sLabel) == "Calculation Mode")
        text = trimmed(entryOf(ds, *d, mode - 1)->sStoredVal);
      else if (v->iItemIndex() == 5)
        text = runType;
      else
        text = trimmed(entryOf(ds, *d, d->iIntDef)->sStoredVal);
      break;
    default:
      text = v->iItemIndex() == 0 ? trimmed(d->sStrDef) : runId;
      left = true;
      break;
    }
    if (text.empty()) continue;
    const int size = d->iInpSize;
    const int s = left ? d->iInpOffset : d->iInpOffset + size - static_cast<int>(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
      const int c = s + static_cast<int>(k);
      if (c >= 1 && c <= 64) line[static_cast<std::size_t>(c - 1)] = text[k];
    }
  }
  return line;
}

// Records the engine's input warnings while it lives.
class WarningScope {
 public:
  WarningScope() : old_(engine::engineSeams().INPWRN) {
    engine::engineSeams().INPWRN = [this](std::span<const int, 7>, int kind, int, int column,
                                          std::string_view, std::span<int, 3>) {
      warnings.push_back({kind, column});
    };
  }
  ~WarningScope() { engine::engineSeams().INPWRN = old_; }
  std::vector<std::pair<int, int>> warnings;

 private:
  decltype(engine::EngineSeams::INPWRN) old_;
};

TEST_F(KeldPins, TheEngineReadsTheStartLineOfEveryCalculationMode) {
  auto mode = modeItem(*ds_);
  ASSERT_TRUE(mode);
  const std::vector<std::string> stored = storedValues(*mode);
  struct Case {
    int mode;
    const char* runType;
    const char* engineRunType;
  };
  std::vector<Case> cases = {{1, "I", "DESI "}, {2, "C", "CHEC "}, {3, "U", "SIMU "}};
  static const char* kSimulations[] = {"SIM0 ", "SIM1 ", "SIM2 ", "SIM3 ",
                                       "SIM4 ", "SIM5 ", "SIM6 ", "SIM7 "};
  static const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
  for (int k = 0; k < 8; ++k) cases.push_back({3, kDigits[k], kSimulations[k]});
  for (const Case& c : cases) {
    if (c.mode > mode->iEnumCount) continue;
    const std::string line = startLine(*ds_, c.mode, c.runType, "AB12");
    SCOPED_TRACE("\"" + line + "\"");
    WarningScope warnings;
    engine::RDCTRL(line);
    EXPECT_TRUE(warnings.warnings.empty()) << "the engine warns at column "
                                           << warnings.warnings.front().second;
    EXPECT_EQ(engine::deckReader.ICNTRL, 1);
    EXPECT_EQ(engine::deckReader.programTag, "KELD6");
    EXPECT_EQ(engine::deckReader.readWidth, engine::kWidthFixed) << "the format word FIX";
    EXPECT_EQ(engine::qdvice.MWOUTQ, 3) << "the output destination B";
    EXPECT_EQ(engine::deckReader.runType, c.engineRunType);
    EXPECT_EQ(engine::deckReader.runIdent, "AB12 ") << "the run identifier";
    // The reader finds the mode as the first whose stored value (its first
    // four characters) the line holds.
    int found = 0;
    for (std::size_t k = 0; k < stored.size() && found == 0; ++k) {
      if (!stored[k].empty() && line.find(stored[k].substr(0, 4)) != std::string::npos)
        found = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(found, c.mode);
  }
}

TEST_F(KeldPins, UnitsItemsHoldSBMAndTheEngineReadsThemOnTheKeyLines) {
  std::set<std::pair<int, int>> units;
  auto items = ds_->gxtItems();
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    if (trimmed(d->sLabel) != "Units") continue;
    units.insert({d->iInpRecNum, d->iItemNumber});
    SCOPED_TRACE("record " + std::to_string(d->iInpRecNum) + " item " +
                 std::to_string(d->iItemNumber));
    EXPECT_EQ(d->iDataType, 3);
    EXPECT_EQ(storedValues(*d), (std::vector<std::string>{"S", "B", "M"}));
  }
  struct KeyLine {
    int record;
    const char* key;
  };
  const KeyLine keys[] = {{1, "OPTS"}, {101, "GEOM"}, {201, "PROC"}, {601, "DIST"}, {701, "PERF"}};
  for (const KeyLine& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_TRUE(units.count({k.record, 2})) << "item 2 of the key line is labelled \"Units\"";
    auto word = definition(k.record, 1);
    auto set = definition(k.record, 2);
    ASSERT_TRUE(word && set);
    EXPECT_EQ(trimmed(word->sStrDef), k.key);
    EXPECT_EQ(word->iInpOffset, 5);
    EXPECT_EQ(set->iInpOffset, 10) << "the engine reads the unit set from column 10";
    for (int j = 0; j < set->iEnumCount; ++j) {
      std::string line(64, ' ');
      const std::string number = k.record < 10 ? "00" + std::to_string(k.record)
                                               : std::to_string(k.record);
      line.replace(0, 3, number);
      const std::string w = trimmed(word->sStrDef);
      line.replace(static_cast<std::size_t>(word->iInpOffset - 1), w.size(), w);
      const std::string s = trimmed(entryOf(*ds_, *set, j)->sStoredVal);
      line.replace(static_cast<std::size_t>(set->iInpOffset + set->iInpSize - 1 - s.size()),
                   s.size(), s);
      WarningScope warnings;
      int counter = 0, unitSet = 0;
      std::string title;
      EXPECT_TRUE(engine::RDBKEY(k.record, k.key, counter, 1, line, unitSet, title));
      EXPECT_TRUE(warnings.warnings.empty()) << "\"" << line << "\"";
      EXPECT_EQ(unitSet, j + 1) << "\"" << line << "\"";
    }
  }
}

TEST_F(KeldPins, CalculationModesAreTheMasksOneTwoFour) {
  auto mode = modeItem(*ds_);
  ASSERT_TRUE(mode);
  const int n = modeCount(*ds_);
  const int all = (1 << n) - 1;
  auto records = ds_->gxtRecords();
  for (std::int32_t p = 0; p < records->Count(); ++p) {
    auto r = records->Item(static_cast<std::int16_t>(p));
    EXPECT_EQ(r->iCalcMode & ~all, 0) << "record \"" << trimmed(r->sLabel) << "\"";
  }
  // Every item has its modes within the masks, and one definition at most in
  // any mode.
  std::map<std::pair<int, int>, int> modesTaken;
  auto items = ds_->gxtItems();
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    SCOPED_TRACE("record " + std::to_string(d->iInpRecNum) + " item " +
                 std::to_string(d->iItemNumber));
    EXPECT_EQ(d->iCalculationMode & ~all, 0);
    const int modes = d->iCalculationMode == 0 ? all : d->iCalculationMode;
    int& taken = modesTaken[{d->iInpRecNum, d->iItemNumber}];
    EXPECT_EQ(taken & modes, 0) << "two definitions in one calculation mode";
    taken |= modes;
  }
}

TEST_F(KeldPins, MaterialItemsAreEnumerationsThatTheFillCanExtend) {
  const std::pair<int, int> materials[] = {{141, 1}, {141, 4}, {142, 1},
                                           {142, 4}, {143, 1}, {143, 4}};
  for (auto [record, item] : materials) {
    SCOPED_TRACE("material item " + std::to_string(record) + "." + std::to_string(item));
    auto all = definitions(record, item);
    ASSERT_FALSE(all.empty());
    for (const auto& d : all) {
      EXPECT_EQ(d->iDataType, 3);
      EXPECT_GE(d->iEnumCount, 1) << "the fill inserts after the item's last entry";
    }
  }
  // The fill moves the entries of the items after an insertion: the items with
  // entries hold them in their own order, one after another.
  auto items = ds_->gxtItems();
  int next = 0;
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    if (d->iEnumCount <= 0) continue;
    EXPECT_EQ(d->iEnumIndex, next) << "record " << d->iInpRecNum << " item " << d->iItemNumber;
    next = d->iEnumIndex + d->iEnumCount;
  }
  EXPECT_EQ(next, ds_->gxtEnums()->Count());
}

TEST_F(KeldPins, TheFinPerformanceRecordHoldsEightStepsOfSix) {
  bool performance = false;
  auto records = ds_->gxtRecords();
  for (std::int32_t p = 0; p < records->Count(); ++p) {
    auto r = records->Item(static_cast<std::int16_t>(p));
    const std::string label = trimmed(r->sLabel);
    if (label == "Fin Performance" || label == "Performance Data") {
      performance = true;
      EXPECT_EQ(r->iItemCount, 48);
    }
  }
  EXPECT_TRUE(performance) << "the 700 block's tab";
  for (int item = 1; item <= 3; ++item) {
    auto d = definition(710, item);
    ASSERT_TRUE(d) << "710 item " << item;
    // The load strips the six-character prefix of the label: what is left
    // begins a word.
    const std::string label = trimmed(d->sLabel);
    EXPECT_FALSE(label.empty()) << "710 item " << item;
    EXPECT_TRUE(!label.empty() && (std::isupper(static_cast<unsigned char>(label[0])) ||
                                   std::isdigit(static_cast<unsigned char>(label[0]))))
        << "710 item " << item << " \"" << label << "\"";
    EXPECT_EQ(d->iItemSpecialEdit, 710);
  }
  auto table = ds_->gxt700Data();
  for (int item = 1; item <= 6; ++item) {
    const std::int16_t p = table->RecordIndex(710, static_cast<std::int16_t>(item));
    ASSERT_GE(p, 0) << "710 item " << item;
    for (int step = 0; step < 8; ++step) {
      const int q = p + 6 * step;
      ASSERT_LT(q, table->Count()) << "710 item " << item << " step " << step;
      auto v = table->Item(0, static_cast<std::int16_t>(q));
      EXPECT_EQ(v->iInpRecNum(), 710);
      EXPECT_EQ(v->iItemNumber(), item) << "step " << step;
    }
  }
  // The last three templates of the block are the three values of a 710
  // group: the load extends them into the 48 templates of eight steps.
  EXPECT_EQ(table->RecordIndex(710, 1), table->Count() - 48);
}

TEST_F(KeldPins, LabelsAndDefaultsKeepTheReadersRules) {
  auto items = ds_->gxtItems();
  for (std::int32_t p = 0; p < items->Count(); ++p) {
    auto d = items->Item(static_cast<std::int16_t>(p));
    const std::string label = lower(trimmed(d->sLabel));
    SCOPED_TRACE("record " + std::to_string(d->iInpRecNum) + " item " +
                 std::to_string(d->iItemNumber) + " \"" + trimmed(d->sLabel) + "\"");
    // The reader would switch the calculation mode on a thermosyphon item of
    // record 102, and the writer rewrites the codes of a "Tube Type" item.
    EXPECT_FALSE(d->iInpRecNum == 102 && label.find("thermosyphon") != std::string::npos);
    EXPECT_NE(trimmed(d->sLabel), "Tube Type");
    // The default conversion leaves a temperature of exactly 0 unconverted.
    constexpr int kTemperature = 16;
    if (d->iDataType == 2 && d->iUnits == kTemperature) {
      const std::string s = trimmed(d->sStrDef);
      EXPECT_FALSE(s != "Blank" && !s.empty() && d->fFloatDef == 0.0f)
          << "a temperature default of 0";
    }
  }
}

TEST_F(KeldPins, DeckFieldsLieInColumnsFiveToSixtyFourWithoutOverlap) {
  const int modes = modeCount(*ds_);
  for (ItemDataTypes* table : {tableOf(*ds_, 1), tableOf(*ds_, 101), tableOf(*ds_, 201),
                               tableOf(*ds_, 601), tableOf(*ds_, 701), tableOf(*ds_, 0)}) {
    // The lines as the writer starts them: a new line at the record's first
    // item or at an item in column 5, a 710 group on one line.
    int lineRecord = -1, line = 0, first = 0;
    std::map<std::pair<int, int>, std::vector<std::pair<int, std::shared_ptr<NewItemType>>>> lines;
    for (std::int32_t p = 0; p < table->Count(); ++p) {
      auto v = table->Item(0, static_cast<std::int16_t>(p));
      auto d = ds_->gxtItems()->Item(v->iItemIndex());
      const bool groupOfSix = d->iItemSpecialEdit == 710 && (p - first) % 6 >= 3;
      if (v->iInpRecNum() != lineRecord) {
        lineRecord = v->iInpRecNum();
        line = 0;
        first = p;
      } else if (!groupOfSix && lineRecord != 0 && (d->iInpOffset == 5 || d->iItemNumber == 1)) {
        ++line;
      }
      if (d->iInpOffset < 1) continue;
      const int shift = groupOfSix ? 3 * d->iInpSize : 0;
      const int from = d->iInpOffset + shift, to = from + d->iInpSize - 1;
      SCOPED_TRACE("record " + std::to_string(v->iInpRecNum()) + " item " +
                   std::to_string(v->iItemNumber()));
      EXPECT_GE(from, v->iInpRecNum() == 0 ? 1 : 5);
      EXPECT_LE(to, 64);
      lines[{lineRecord, line}].push_back({from, d});
    }
    for (const auto& [key, fields] : lines) {
      for (int m = 1; m <= modes; ++m) {
        const int mask = 1 << (m - 1);
        std::vector<int> taken(65, 0);
        for (const auto& [from, d] : fields) {
          if (d->iCalculationMode != 0 && (d->iCalculationMode & mask) == 0) continue;
          for (int c = from; c < from + d->iInpSize && c <= 64; ++c) {
            EXPECT_EQ(taken[static_cast<std::size_t>(c)], 0)
                << "record " << key.first << " line " << key.second << ": item "
                << d->iItemNumber << " overlaps item " << taken[static_cast<std::size_t>(c)]
                << " in column " << c << " in calculation mode " << m;
            taken[static_cast<std::size_t>(c)] = d->iItemNumber;
          }
        }
      }
    }
  }
}


// The ranges of positions in which the deck writer writes the blocks of a KELD
// case: every item of the engine's rows must lie in the range that writes it,
// for the index its line takes.
class WriterRanges : public KeldPins {
 protected:
  // The first position from `from` whose record number is `record`; the count
  // when there is none.
  static int firstOf(ItemDataTypes& t, int record, int from = 0) {
    for (int p = from; p < t.Count(); ++p)
      if (t.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record) return p;
    return t.Count();
  }
  // The positions of a record's items, by item number.
  static std::map<int, int> itemsOf(ItemDataTypes& t, int record) {
    std::map<int, int> m;
    for (int p = 0; p < t.Count(); ++p) {
      auto v = t.Item(0, static_cast<std::int16_t>(p));
      if (v->iInpRecNum() == record) m.emplace(v->iItemNumber(), p);
    }
    return m;
  }
  struct Range {
    int first;
    int last;
    const char* what;
  };
  // Every item of the records from `lo` to `hi` (and only those) lies in the
  // range; `items` limits the check to the items 1 to `items` of each.
  static void expectIn(ItemDataTypes& t, int lo, int hi, const Range& r, int items = 99) {
    for (int record = lo; record <= hi; ++record) {
      for (auto [item, p] : itemsOf(t, record)) {
        if (item > items) continue;
        EXPECT_TRUE(p >= r.first && p <= r.last)
            << "record " << record << " item " << item << " at position " << p << " is not in "
            << r.what << " [" << r.first << ", " << r.last << "]";
      }
    }
  }
};

TEST_F(WriterRanges, GeometryRecordsLieInTheRangesTheWriterWrites) {
  ItemDataTypes& t = *ds_->gxtGeomData();
  const int a = firstOf(t, 106), b = firstOf(t, 107, a), c = firstOf(t, 109),
            d = firstOf(t, 113), e = firstOf(t, 114), f = firstOf(t, 116), g = firstOf(t, 118),
            h = firstOf(t, 120), i = firstOf(t, 121);
  expectIn(t, 101, 105, {0, a - 1, "the records before 106"});
  expectIn(t, 106, 106, {a, a + 1, "the first two items of 106"}, 2);
  expectIn(t, 107, 107, {b, b, "the first item of 107"}, 1);
  expectIn(t, 108, 108, {b + 1, c - 1, "the copies of the 108 lines"});
  expectIn(t, 109, 112, {c, d - 1, "records 109 to 112"});
  expectIn(t, 113, 113, {d, d + 2, "the last rows of fin types 1 to 3"}, 3);
  expectIn(t, 114, 115, {e, f - 1, "the second fin type"});
  expectIn(t, 116, 117, {f, g - 1, "the third fin type"});
  expectIn(t, 118, 119, {g, h - 1, "the fourth fin type"});
  expectIn(t, 120, 120, {h, h + 5, "the diameters of tube types 2 to 4"}, 6);
  expectIn(t, 121, 199, {i, t.Count() - 1, "the records from 121 on"});
}

TEST_F(WriterRanges, ProcessDistributionAndFinRecordsLieInTheirRanges) {
  {
    ItemDataTypes& t = *ds_->gxtProcessData();
    const int q = firstOf(t, 210), p = firstOf(t, 250);
    // Both sides: records 202 to 206; the tubeside's own 210 to 243 (never
    // written for the X-side stream); the X-side's 250 to 270, written once
    // from the base values.
    expectIn(t, 201, 209, {0, q - 1, "the records of every stream"});
    expectIn(t, 210, 249, {q, p - 1, "the tubeside's own records"});
    expectIn(t, 250, 299, {p, t.Count() - 1, "the X-side's records"});
  }
  {
    ItemDataTypes& t = *ds_->gxt600Data();
    const int p = firstOf(t, 603);
    expectIn(t, 601, 602, {0, p - 1, "the records before 603"});
    expectIn(t, 603, 603, {p, p + 5, "a 603 line"});
    expectIn(t, 604, 604, {p + 6, p + 11, "a 604 line"});
    EXPECT_EQ(itemsOf(t, 603).size(), 6u);
    EXPECT_EQ(itemsOf(t, 604).size(), 6u);
  }
  {
    ItemDataTypes& t = *ds_->gxt700Data();
    const int p = firstOf(t, 710);
    expectIn(t, 701, 709, {0, p - 1, "the records before 710"});
    expectIn(t, 710, 710, {p, t.Count() - 1, "the 710 lines"});
  }
}

}  // namespace
}  // namespace keld::databank_tests
