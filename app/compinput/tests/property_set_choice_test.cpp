/*
 * Loads the choice form from a stream of fake property sets and checks its captions, its layout,
 * its return code and the import flags it writes back. Form_Load makes one box for each set,
 * reading title and pressure from the set and the text size from a measuring function passed in.
 * The buttons then set the return code, and OK alone carries the boxes' values to the sets. Sizes
 * are fixed by the fixture, so positions can be computed exactly.
 */
#include "app/compinput/property_set_choice.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

// A property set over numbered lines of its own.
class FakeSet : public PSFPropertySet {
 public:
  FakeSet(std::string title, const std::string& pressure, bool import)
      : title_(std::move(title)), import_(import) {
    DeckTextFile file;
    file.setContent("300 SET\n303 " + pressure + "\n");
    scanner_.fn_bLoadFromFile(file, "set.psf", 300, 335);
  }
  std::string Title() const override { return title_; }
  const QRIBlockScanner& FileData() const override { return scanner_; }
  bool Import() const override { return import_; }
  void Import(bool value) override { import_ = value; }

 private:
  std::string title_;
  bool import_;
  QRIBlockScanner scanner_;
};

// Owns its sets; an index outside the list gives null.
class FakeStream : public PSFStream {
 public:
  std::int16_t PropertyCount() const override { return static_cast<std::int16_t>(sets.size()); }
  PSFPropertySet* PropertySets(std::int16_t i) override {
    return i >= 0 && i < PropertyCount() ? sets[static_cast<std::size_t>(i)].get() : nullptr;
  }
  std::vector<std::unique_ptr<FakeSet>> sets;
};

class PropertySetChoiceTest : public testing::ProgramTest {
 protected:
  // The first set is "Bubble" at 101.325 and the others are at 500; longTitle, when given, goes to
  // the second. All flags start true, so a write from a cleared box shows as false.
  FakeStream stream(int n, const std::string& longTitle = "") {
    FakeStream s;
    for (int i = 0; i < n; ++i)
      s.sets.push_back(std::make_unique<FakeSet>(
          i == 0 ? "Bubble" : i == 1 && !longTitle.empty() ? longTitle : "Set",
          i == 0 ? "101.325" : "500", true));
    return s;
  }
  // 100 twips a character, 240 a line.
  static TextExtent measure(const std::string& text) {
    return {static_cast<int>(text.size()) * 100, 240};
  }
};

TEST_F(PropertySetChoiceTest, ThreeSetsGiveThreeBoxesAndTheButtonsNameTheCount) {
  // The caption holds 14.7 and 1.01, which depend on the separator.
  gsDecimalSep = ".";
  FakeStream s = stream(3);
  PropertySetChoice form;
  form.Form_Load(s, measure);
  ASSERT_EQ(form.chkPropSel.size(), 3u);
  EXPECT_EQ(form.chkPropSel[0].caption, " &1 - Bubble (14.7psi/1.01bar)");
  EXPECT_EQ(form.cmd1ofN, "1 (&of 3)");
  EXPECT_EQ(form.cmd2ofN, "2 (o&f 3)");
  // Boxes are 105 apart; the buttons follow the last one after 165.
  EXPECT_EQ(form.chkPropSel[1].top, form.chkPropSel[0].top + 240 + 105);
  EXPECT_EQ(form.buttonsTop, form.chkPropSel[2].top + 240 + 165);
  EXPECT_EQ(form.formHeight, form.buttonsTop + 840);
  EXPECT_EQ(form.ReturnCode(), PropertySetChoice::kCancel);
  // Clearing a box changes nothing in its set until OK is clicked.
  form.chkPropSel[1].value = 0;
  form.cmdOK_Click();
  EXPECT_EQ(form.ReturnCode(), 1);
  EXPECT_TRUE(s.sets[0]->Import());
  EXPECT_FALSE(s.sets[1]->Import());
  EXPECT_TRUE(s.sets[2]->Import());
}

// The loop number is the expected code: 2 for Cancel, 3 for "1 of N", 4 for "2 of N". A box is
// cleared first, so a flag written by mistake would show.
TEST_F(PropertySetChoiceTest, TheFallBacksAndCancelChangeNoFlag) {
  for (int button = 2; button <= 4; ++button) {
    FakeStream s = stream(2);
    PropertySetChoice form;
    form.Form_Load(s, measure);
    form.chkPropSel[0].value = 0;
    if (button == 3) form.cmd1ofN_Click();
    if (button == 4) form.cmd2ofN_Click();
    if (button == 2) form.cmdCancel_Click();
    EXPECT_EQ(form.ReturnCode(), button);
    EXPECT_TRUE(s.sets[0]->Import());
  }
  // The close box: the code the load left.
  FakeStream s = stream(2);
  PropertySetChoice closed;
  closed.Form_Load(s, measure);
  EXPECT_EQ(closed.ReturnCode(), 2);
}

// The title alone measures 60 * 100 = 6000 twips, too wide for one line. The third box must be
// placed from the doubled height.
TEST_F(PropertySetChoiceTest, ALongCaptionDoublesItsBoxAndMovesTheRest) {
  FakeStream s = stream(3, std::string(60, 'W'));
  PropertySetChoice form;
  form.Form_Load(s, measure);
  EXPECT_EQ(form.chkPropSel[0].height, 240);
  EXPECT_EQ(form.chkPropSel[1].height, 480);
  EXPECT_EQ(form.chkPropSel[2].top, form.chkPropSel[1].top + 480 + 105);
}

TEST_F(PropertySetChoiceTest, TwelveAndZeroSetsLayOut) {
  FakeStream twelve = stream(12);
  PropertySetChoice many;
  many.Form_Load(twelve, measure);
  ASSERT_EQ(many.chkPropSel.size(), 12u);
  // The twelfth box lies 11 * 345 = 3795 below the first.
  EXPECT_EQ(many.chkPropSel[11].top, PropertySetChoice::kFirstBoxTop + 11 * (240 + 105));
  EXPECT_EQ(many.cmd1ofN, "1 (&of 12)");
  FakeStream none;
  PropertySetChoice empty;
  empty.Form_Load(none, measure);
  EXPECT_TRUE(empty.chkPropSel.empty());
  // Without boxes the gap of 165 is left out too.
  EXPECT_EQ(empty.buttonsTop, PropertySetChoice::kFirstBoxTop);
  empty.cmdOK_Click();
  EXPECT_EQ(empty.ReturnCode(), 1);
}

}  // namespace
}  // namespace keld::app
