// The tabbed forms' logic: the offered items and the slots of a tab over the
// fixture databank, the placement and layout arithmetic, the conversions and
// key filters, the item code, the units record and the search of Next.
#include "app/inputforms/tab_logic.h"

#include <gtest/gtest.h>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::tabforms {
namespace {

TEST(OfferedItems, ModeBasicSwitchAndNeverOffered) {
  struct Case {
    std::int16_t iMode, iCalculationMode, iBasicMode, calcMode, basic;
    bool offered;
  };
  // A restricted item needs a matching mode, so iCalculationMode 6 is refused in modes 0 and 9,
  // where an unrestricted item is still offered. The basic switch is a further condition: with 1
  // the item must be basic, and with 2 even a basic item is refused.
  const Case kCases[] = {
      {0, 0, 1, 1, 0, false},  // iMode 0: never
      {1, 0, 0, 1, 0, true},   // every mode
      {1, 0, 0, 0, 0, true},   // a mode outside 1 to 8 offers the items of every mode
      {1, 0, 0, 9, 0, true},
      {1, 6, 0, 1, 0, false},  // 6: modes 2 and 3 only
      {1, 6, 0, 2, 0, true},
      {1, 6, 0, 3, 0, true},
      {1, 6, 0, 4, 0, false},
      {1, 6, 0, 0, 0, false},
      {1, 6, 0, 9, 0, false},
      {1, 0, 0, 1, 1, false},  // basic input offers basic items only
      {1, 0, 1, 1, 1, true},
      {1, 0, 1, 1, 2, false},  // any other switch value offers nothing
  };
  for (const Case& c : kCases) {
    datamodel::NewItemType item;
    item.iMode = c.iMode, item.iCalculationMode = c.iCalculationMode, item.iBasicMode = c.iBasicMode;
    EXPECT_EQ(isOffered(item, c.calcMode, c.basic), c.offered)
        << "iMode " << c.iMode << ", iCalculationMode " << c.iCalculationMode << ", mode "
        << c.calcMode << ", basic " << c.basic;
  }
}

// LabelLayout remembers the cells it has handed out, so labels must be placed in order, starting
// at index 0 for each tab. Sizes above 10 count as wide. Label 1 is wide and moves to row 1,
// leaving the right half of row 0 empty; labels 2 and 3 then share row 2.
TEST(LabelLayout, TwoColumnsWithWideItemsTakingAWholeRow) {
  const TabStrip strip{120, 120, 7815, 4215, 300};
  LabelLayout layout;
  struct Expect {
    std::int16_t size;
    int row;
    double left;
  };
  // narrow, wide, narrow, narrow, wide, narrow
  const Expect kCells[] = {{10, 0, 5},      {11, 1, 5},      {5, 2, 5},
                           {8, 2, 3907.5}, {20, 3, 5}, {10, 4, 5}};
  for (std::int16_t i = 0; i < 6; ++i) {
    const auto cell = layout.place(1, i, kCells[i].size, 405, strip);
    EXPECT_EQ(cell.row, kCells[i].row) << "label " << i;
    EXPECT_DOUBLE_EQ(cell.left, kCells[i].left) << "label " << i;
    // The row pitch of 526.5 is 1.3 times the label height of 405, and the strip height of 300 is
    // taken off. Row 2 therefore starts at 401 + 1053 - 300 = 1154.
    EXPECT_DOUBLE_EQ(cell.top, 401 + kCells[i].row * 526.5 - 300) << "label " << i;
  }
  // The next tab starts its cells again.
  EXPECT_EQ(layout.place(1, 0, 10, 405, strip).row, 0);
  // A second narrow label joins the first in row 0, so nothing of the previous tab's rows is left
  // after index 0.
  EXPECT_EQ(layout.place(1, 1, 10, 405, strip).row, 0);
}

// Form 0 places by index and not by width: size 20 would be wide elsewhere, yet labels 7 and 8 go
// to rows 0 and 1 of the right column.
TEST(LabelLayout, FormZeroSplitsAfterSevenLabelsWithoutARowLimit) {
  const TabStrip strip{120, 120, 7815, 4215, 0};
  LabelLayout layout;
  for (std::int16_t i = 0; i < 9; ++i) {
    const auto cell = layout.place(0, i, 20, 405, strip);
    EXPECT_EQ(cell.row, i < 7 ? i : i - 7) << i;
    EXPECT_DOUBLE_EQ(cell.left, i < 7 ? 120 + 7815.0 / 200 : 3907.5) << i;
  }
  // Index 30 follows index 8 directly and still gives row 30 - 7 = 23, so the row comes from the
  // index and not from the number of calls.
  EXPECT_EQ(layout.place(0, 30, 5, 405, strip).row, 23) << "the right column goes on";
}

TEST(Placement, ControlsBesideTheirLabelsAndRequiredMarks) {
  // The control starts 1.05 label widths to the right of its label: 1470 * 1.05 = 1543.5.
  EXPECT_DOUBLE_EQ(controlLeft(5, 1470) - 5, 1543.5);
  // The control is centred on the label's height: 1000 + (405 - 315) / 2 = 1045.
  EXPECT_DOUBLE_EQ(controlTop(1000, 405, 315), 1045);
  EXPECT_FALSE(isWideItem(10));
  EXPECT_TRUE(isWideItem(11));
  struct Case {
    std::int16_t status, mode;
    bool required;
  };
  // Status 1 is required in both modes tried, while 21 and 22 depend on the mode: 21 is required
  // in mode 2 but not in 1, and 22 in mode 5 but not in 4.
  const Case kCases[] = {{1, 1, true},   {1, 4, true},   {21, 1, false}, {21, 2, true},
                         {22, 4, false}, {22, 5, true},  {0, 5, false},  {2, 5, false}};
  for (const Case& c : kCases)
    EXPECT_EQ(isRequired(c.status, c.mode), c.required) << c.status << " in mode " << c.mode;
}

// The separators are program-wide variables. They are reset before and after each test so that a
// decimal comma set here cannot change the number texts of a later test.
class DecimalComma : public ::testing::Test {
 protected:
  void SetUp() override { resetProgramState(); }
  void TearDown() override { resetProgramState(); }
  void separators(const char* decimal, const char* thousands) {
    gsDecimalSep = decimal;
    gsThousandSep = thousands;
  }
};

TEST_F(DecimalComma, LongNumberTextsShortenedOnlyBeyondTenCharacters) {
  separators(".", ",");
  EXPECT_EQ(displayNumberText("1234567890"), "1234567890");
  EXPECT_EQ(displayNumberText(" 1.234E+005 "), "1.234E+005") << "ten after trimming";
  // Eleven characters are one too many, so the mantissa loses a digit by rounding and the exponent
  // keeps its two places.
  EXPECT_EQ(displayNumberText("1.23456E-05"), "1.2346E-05");
  EXPECT_EQ(displayNumberText("0.0001234567"), "1.23457E-4")
      << "fitted in ten columns, not 0.000";
  // Without a recognised exponent mark the number is formatted afresh, which shortens the exponent
  // instead and keeps all the mantissa digits.
  EXPECT_EQ(displayNumberText("1.23456e-05"), "1.23456E-5") << "a lower-case e is no exponent mark";
  // This differs from gridRealText, which shows a long zero as a plain 0.
  EXPECT_EQ(displayNumberText("0.0000000000"), "0.0000000000") << "a long zero stays";
  EXPECT_EQ(displayNumberText("12345.678901"), "12345.679");
  separators(",", ".");
  EXPECT_EQ(displayNumberText("12345,678901"), "12345,679") << "the user's separator";
}

// leadingInteger reads as much of the start as forms a number and gives 0 when there is none;
// typedInteger wants the whole text to be a number. Both round and both give no value outside the
// 16-bit range.
TEST_F(DecimalComma, IntegerTexts) {
  separators(".", ",");
  struct Case {
    const char* text;
    std::optional<std::int16_t> stored, typed;
  };
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The range is checked after
  // rounding, so 32767.5 becomes 32768 and is refused. In 1,000 the stored reading stops at the
  // comma and gives 1, while the typed reading skips the thousands separator and gives 1000.
  const Case kCases[] = {
      {"12.5", 12, 12},          {"13.5", 14, 14},         {"12.7", 13, 13},
      {"7 ab", 7, std::nullopt}, {"12abc", 12, std::nullopt},
      {"abc", 0, std::nullopt},  {"40000", std::nullopt, std::nullopt},
      {" -32768 ", -32768, -32768}, {"32767.5", std::nullopt, std::nullopt},
      {"1.5E2", 150, 150},       {"1,000", 1, 1000},       {"+5", 5, 5},
      {"1e", 1, std::nullopt},   {"-", 0, std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(leadingInteger(c.text), c.stored) << "store of \"" << c.text << "\"";
    EXPECT_EQ(typedInteger(c.text), c.typed) << "typed \"" << c.text << "\"";
  }
  separators(",", ".");
  // With the separators swapped the comma is the decimal mark: 2,5 is two and a half and rounds to
  // the even 2, while the point in 1.234 just groups digits.
  EXPECT_EQ(typedInteger("2,5"), 2);
  EXPECT_EQ(typedInteger("1.234"), 1234);
}

TEST(KeyFilter, ByDataTypeAndWidth) {
  struct Case {
    std::int16_t type;
    int key;
    std::size_t length;
    std::int16_t size;
    const char* sep;
    bool accept;
  };
  // Type 1 takes digits, minus, star and blank. Type 2 adds both cases of E and the separator
  // passed in, but no plus. A text already as long as its size refuses further keys in types 1 and
  // 4; backspace passes even then, or a full field could not be shortened.
  const Case kCases[] = {
      {1, '5', 0, 5, ".", true},  {1, '-', 0, 5, ".", true},  {1, '*', 0, 5, ".", true},
      {1, ' ', 0, 5, ".", true},  {1, '.', 0, 5, ".", false}, {1, '+', 0, 5, ".", false},
      {1, 'a', 0, 5, ".", false}, {2, 'E', 0, 10, ".", true}, {2, 'e', 0, 10, ".", true},
      {2, '.', 0, 10, ".", true}, {2, ',', 0, 10, ".", false}, {2, ',', 0, 10, ",", true},
      {2, '+', 0, 10, ".", false},
      {1, '5', 5, 5, ".", false},  // full
      {1, 8, 5, 5, ".", true},     // backspace always
      {4, 'x', 53, 53, ".", false}, {4, 'x', 52, 53, ".", true},
      {2, '5', 40, 10, ".", true},  // reals have no length limit
  };
  for (const Case& c : kCases)
    EXPECT_EQ(filterKey(c.type, c.key, c.length, c.size, c.sep).accept, c.accept)
        << "type " << c.type << ", key " << c.key << ", length " << c.length;
  // marksChanged is reported apart from accept and depends on the type: a digit in type 1 sets it,
  // a letter in type 4 does not.
  EXPECT_TRUE(filterKey(1, '5', 0, 5, ".").marksChanged);
  EXPECT_FALSE(filterKey(4, 'x', 0, 5, ".").marksChanged);
}

TEST(Codes, ItemCodeTagNumberAndUnitsRecord) {
  // The record is padded to three digits but the item is not, so 101 and 3 give 101:3.
  EXPECT_EQ(itemCode(5, 12), "005:12");
  EXPECT_EQ(itemCode(101, 3), "101:3");
  EXPECT_EQ(tagNumber(" 3 "), 3);
  EXPECT_EQ(tagNumber(""), std::nullopt);
  EXPECT_EQ(tagNumber("x"), std::nullopt);
  // A record leads to the first record of its hundred: 250 gives 201 and 750 gives 701. The three
  // hundreds are the exception, as 305 and 350 give 501. Negative records and those from 900 have
  // no units record.
  const std::pair<std::int16_t, std::optional<std::int16_t>> kRecords[] = {
      {0, 1},     {99, 1},    {100, 101}, {199, 101}, {250, 201}, {305, 501},
      {350, 501}, {599, 501}, {650, 601}, {750, 701}, {899, 801}, {900, std::nullopt},
      {-1, std::nullopt}};
  for (const auto& [record, units] : kRecords) EXPECT_EQ(unitsRecordFor(record), units) << record;
}

TEST(NextForm, SearchStopsAtTheEndAtFormZeroOrAfterOneRound) {
  // The list is captured by copy because the returned predicate outlives the parameter.
  auto only = [](std::vector<std::int16_t> on) {
    return [on](std::int16_t n) { return std::find(on.begin(), on.end(), n) != on.end(); };
  };
  EXPECT_EQ(nextFormAfter(1, 5, only({0, 1, 2, 3, 4, 5})), 2);
  EXPECT_EQ(nextFormAfter(1, 5, only({1, 4})), 4) << "disabled entries passed";
  // From the last form the search ends at once, even though forms 0 to 2 are enabled.
  EXPECT_EQ(nextFormAfter(5, 5, only({0, 1, 2})), std::nullopt) << "the last form";
  // Forms 4 and 5 are disabled, so the search wraps round to 0. An enabled form 0 ends it without
  // a result, although form 1 would also be enabled.
  EXPECT_EQ(nextFormAfter(3, 5, only({0, 1})), std::nullopt) << "back at form 0";
  EXPECT_EQ(nextFormAfter(3, 5, only({1})), 1) << "past a disabled form 0";
  EXPECT_EQ(nextFormAfter(3, 5, only({3})), 3) << "its own entry at the latest";
  // With nothing enabled the search must still end: it gives up after one full round instead of
  // circling for ever.
  EXPECT_EQ(nextFormAfter(3, 5, only({})), std::nullopt) << "no entry enabled ends";
  EXPECT_EQ(nextFormAfter(0, 5, only({0, 2})), 2) << "from form 0";
}

TEST(KeyNavigation, MoveOnKeyTable) {
  struct Case {
    ControlKind kind;
    int key, selStart, selLength, length;
    FocusMove move;
  };
  // In a text box, keys 39 and 37 leave the field just at its ends: 39 needs the caret behind the
  // last character with nothing selected, 37 needs it at 0. A list has no such condition. Keys 40
  // and 38 leave a text box but stay within a list, and key 13 moves on from both.
  const Case kCases[] = {
      {ControlKind::Text, 13, 0, 0, 3, FocusMove::Next},
      {ControlKind::Combo, 13, 0, 0, 3, FocusMove::Next},
      {ControlKind::Text, 40, 0, 0, 3, FocusMove::Next},
      {ControlKind::Combo, 40, 0, 0, 3, FocusMove::None},
      {ControlKind::Text, 38, 0, 0, 3, FocusMove::Previous},
      {ControlKind::Combo, 38, 0, 0, 3, FocusMove::None},
      {ControlKind::Text, 39, 3, 0, 3, FocusMove::Next},
      {ControlKind::Text, 39, 2, 0, 3, FocusMove::None},
      {ControlKind::Text, 39, 0, 3, 3, FocusMove::None},
      {ControlKind::Combo, 39, 0, 0, 3, FocusMove::Next},
      {ControlKind::Text, 37, 0, 0, 3, FocusMove::Previous},
      {ControlKind::Text, 37, 1, 0, 3, FocusMove::None},
      {ControlKind::Combo, 37, 0, 0, 3, FocusMove::Previous},
      {ControlKind::Text, 65, 0, 0, 3, FocusMove::None},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(moveOnKey(c.kind, c.key, c.selStart, c.selLength, c.length), c.move)
        << "key " << c.key << (c.kind == ControlKind::Text ? " in a text box" : " in a list");
}

TEST(FormLayout, AtTheMinimumSize) {
  FormLayoutInput in;
  in.formWidth = 8115, in.formHeight = 5310;
  // The tab's width and height go in as zero, so the sizes checked below come from the form's
  // size: 8115 - 300 = 7815 and 5310 - 1095 = 4215.
  in.tab = {120, 120, 0, 0};
  const FormLayout out = formLayout(in);
  EXPECT_EQ(out.tab, (Rect{120, 120, 7815, 4215}));
  EXPECT_EQ(out.containerWidth, 7650);
  EXPECT_EQ(out.containerHeight, 3690);
  // The buttons stand 120 below the tab's lower edge: 120 + 4215 + 120 = 4455. The units line is
  // 60 lower still.
  EXPECT_EQ(out.buttonTop, 4455);
  const double lefts[5] = {3060, 4155, 5130, 6105, 7080};
  for (int b = 0; b < 5; ++b) EXPECT_EQ(out.buttonLeft[b], lefts[b]) << b;
  EXPECT_EQ(out.unitsTop, 4515);
  EXPECT_EQ(out.unitsCaptionLeft, 240);
  EXPECT_EQ(out.unitsLeft, 765);
}

TEST(FormLayout, ContainerTopsPreviewAndContainerLimits) {
  const TabStrip strip{120, 120, 7815, 4215, 300};
  // The first argument is the side of the strip. For 0 the container starts below it, at 120 + 300
  // + 30 = 450; for 1 it is measured up from the lower edge, which gives 315. Other values give no
  // position.
  EXPECT_EQ(containerTop(0, strip, 3690), 450);
  EXPECT_EQ(containerTop(1, strip, 3690), 120 + 4215 - 300 - 30 - 3690);
  EXPECT_EQ(containerTop(2, strip, 3690), std::nullopt);

  const Rect design{840, 3600, 735, 855};
  auto right = previewAtEndOfTab(4, 0, 0, strip, design, 195);
  EXPECT_TRUE(right.show);
  EXPECT_TRUE(right.tabHook);
  // The picture is set against the right edge, 240 inside it: 120 + 7815 - 1695 - 240 = 6000. Its
  // height is twice its width.
  EXPECT_EQ(right.picture, (Rect{120 + 7815 - 1695 - 240, 120 + 600, 1695, 3390}));
  auto bottom = previewAtEndOfTab(5, 0, 1, strip, design, 195);
  EXPECT_EQ(bottom.picture.top, 120 + 150) << "half the strip below the top";
  EXPECT_TRUE(bottom.initHook);
  EXPECT_TRUE(bottom.gridShown);
  auto later = previewAtEndOfTab(6, 3, 0, strip, design, 195);
  // The rectangle is worked out even when the picture is not shown, so callers must look at show
  // and not at the size.
  EXPECT_FALSE(later.show) << "only tab 0 shows the picture";
  EXPECT_EQ(later.picture.left, 600);
  EXPECT_DOUBLE_EQ(later.picture.width, 0.8 * 7815);
  auto plain = previewAtEndOfTab(2, 0, 0, strip, design, 195);
  EXPECT_FALSE(plain.show);
  EXPECT_EQ(plain.picture, design) << "a plain grid leaves the picture";
  auto strip8 = previewAtEndOfTab(8, 0, 0, strip, design, 200);
  // The last argument shifts the picture from the strip's left edge: 120 + 200 = 320.
  EXPECT_EQ(strip8.picture.left, 320);
  EXPECT_EQ(strip8.picture.height, 500);

  const auto size = sizeTabContainer(strip, false, 0);
  EXPECT_EQ(size.heightLimit, 4215 - 800);
  EXPECT_EQ(size.widthLimit, 7815 - 500);
  // The container has the same size as in formLayout for this tab; the two must agree. The limits
  // are separate figures, and the height limit of 3415 is even below the container's height.
  EXPECT_EQ(size.containerWidth, 7650);
  EXPECT_EQ(size.containerHeight, 3690);
  // With the flag set, the limit comes from the last argument instead of the strip: 3000.4 loses
  // its fraction and 300 more.
  EXPECT_EQ(sizeTabContainer(strip, true, 3000.4).heightLimit, 2700);
}

// The walk over the fixture databank, the program started on it.
class TabWalkOverFixture : public app::testing::ShellProgramTest {
 protected:
  // The tables must be loaded before a test can walk them. A failed ASSERT here keeps the test
  // body from running, so no test works on a program that has quit or on a bank with too few
  // forms.
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_TABFORMS_BANK, KELD_SHELL_PPP);
    ASSERT_FALSE(gbQuitProgram);
    giCalcMode = 1;
    sb_InitTabbedForms(true);
    ASSERT_GE(fn_iFormsMax(), 3);
  }
  // A slot holds the item's index and not its label, so the text is looked up in the program's
  // item table and trimmed.
  static std::vector<std::string> labels(const TabWalk& walk) {
    std::vector<std::string> out;
    for (const Slot& s : walk.entries) out.push_back(datamodel::trimBlanks(fn_objItems()->Item(s.item)->sLabel));
    return out;
  }
};

TEST_F(TabWalkOverFixture, SlotsCountEachKindFromZeroAndSkipWhatIsNotOffered) {
  const TabWalk walk = walkControlTab(1, 0, 1, 0, programValueReader());
  ASSERT_TRUE(walk.error.empty()) << walk.error;
  EXPECT_EQ(labels(walk),
            (std::vector<std::string>{"Units", "Finned", "Tube length", "Tube count", "Tube shape",
                                      "Description", "Odd item", "Wall", "Rows"}))
      << "Pitch is of modes 2 and 3, Hidden never offered";
  struct Expect {
    ControlKind kind;
    std::int16_t element;
  };
  // element counts separately within each kind, while label counts all entries. The item without a
  // control has -1 and uses up no number, so the text box after it is 3, following 2.
  const Expect kSlots[] = {{ControlKind::Combo, 0}, {ControlKind::Check, 0}, {ControlKind::Text, 0},
                           {ControlKind::Text, 1},  {ControlKind::Combo, 1}, {ControlKind::Text, 2},
                           {ControlKind::None, -1}, {ControlKind::Text, 3},  {ControlKind::Text, 4}};
  for (std::size_t i = 0; i < walk.entries.size(); ++i) {
    EXPECT_EQ(walk.entries[i].kind, kSlots[i].kind) << i;
    EXPECT_EQ(walk.entries[i].element, kSlots[i].element) << i;
    EXPECT_EQ(walk.entries[i].label, static_cast<std::int16_t>(i));
  }
  datamodel::ItemDataType length;
  std::int16_t type = -1;
  // The expected text and type are read from the program itself, so the check holds that the walk
  // passes the stored value on unchanged.
  sb_getInputValue(101, 4, 0, 0, length, type);
  EXPECT_EQ(walk.entries[2].text, length.sStrVal());
  EXPECT_EQ(walk.entries[2].dataType, 2);
  EXPECT_EQ(walk.entries[4].intVal, 1);

  EXPECT_EQ(labels(walkControlTab(1, 0, 2, 0, programValueReader())).size(), 10u)
      << "Pitch in mode 2";
  // Basic input leaves one of the nine items, the one marked as basic.
  EXPECT_EQ(labels(walkControlTab(1, 0, 1, 1, programValueReader())),
            std::vector<std::string>{"Wall"})
      << "basic input";
}

TEST_F(TabWalkOverFixture, AMissingValueGetsALabelAndNoControl) {
  // The tab is found by its caption, so its place in the databank may change. If it is not found,
  // minus stays -1 and the assertion below stops the test before it is used as an index.
  std::int16_t minus = -1;
  for (std::int16_t t = 0; t < fn_objTabInfo()->Item(datamodel::IndexKey(1L))->iNumTabs; ++t)
    if (datamodel::trimBlanks(fn_objEachTabInfo()->Item(1, t)->sTabCaption) == "Minus") minus = t;
  ASSERT_GE(minus, 0);
  const TabWalk walk = walkControlTab(1, minus, 1, 0, programValueReader());
  ASSERT_EQ(walk.entries.size(), 3u);
  EXPECT_EQ(walk.tabType, -1);
  EXPECT_EQ(walk.entries[1].dataType, -1) << "not the previous item's type";
  EXPECT_EQ(walk.entries[1].kind, ControlKind::None);
  EXPECT_EQ(walk.entries[2].kind, ControlKind::Text);
  // The item without a value took no text index: the entry before it has 0 and this one gets 1.
  EXPECT_EQ(walk.entries[2].element, 1);
}

// The test changes the live table entry through tab and puts the saved copy back after each case,
// so that each error has a single cause and later checks see the original ranges.
TEST_F(TabWalkOverFixture, RangesOutsideTheirTablesAreReported) {
  auto tab = fn_objEachTabInfo()->Item(1, 0);
  const auto saved = *tab;
  tab->iEndItem = static_cast<std::int16_t>(fn_iItemsMax() + 5);
  TabWalk walk = walkControlTab(1, 0, 1, 0, programValueReader());
  EXPECT_NE(walk.error.find("outside the item table"), std::string::npos) << walk.error;
  // An error comes with no entries at all, not with the part walked so far.
  EXPECT_TRUE(walk.entries.empty());
  *tab = saved;
  tab->iRecordNumber = 9999;
  walk = walkControlTab(1, 0, 1, 0, programValueReader());
  EXPECT_NE(walk.error.find("outside the record table"), std::string::npos) << walk.error;
  // tabTypeOf has no error text; a record outside the table shows as an empty result.
  EXPECT_EQ(tabTypeOf(1, 0), std::nullopt);
  *tab = saved;
  EXPECT_NE(walkControlTab(1, 40, 1, 0, programValueReader()).error, "");
  // The type is found again, which confirms that the entry was restored.
  EXPECT_EQ(tabTypeOf(1, 0), 1);
}

}  // namespace
}  // namespace keld::app::tabforms
