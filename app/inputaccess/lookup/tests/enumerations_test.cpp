/*
 * Checks how a field text becomes a choice number and how a list is filled from an item's choices,
 * against one enumeration databank and one property databank loaded for each test. The tests steer
 * the lookups through program globals such as giCalcMode and gsProgramName, so the order of the
 * assignments within a test matters. RecordingCombo takes the place of the combo box, and
 * ScriptedPrompt supplies the replies to message boxes.
 */
#include "app/inputaccess/lookup/enumerations.h"

#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// A list that records what the fill appends and selects.
class RecordingCombo : public ComboTarget {
 public:
  std::vector<std::string> items;
  // Stays -1 until a fill selects something.
  int index = -1;
  // The position argument is dropped; only the order of the calls is kept.
  void AddItem(const std::string& text, int) override { items.push_back(text); }
  void ListIndex(int i) override { index = i; }
};

// The enumeration databank in the data set, the lookup property databank in
// the property tables.
class Enumerations : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::TestFolder folder;
    testing::loadProgramBanks(folder.path(), KELD_LOOKUP_BANK, KELD_LOOKUP_PPP, bank_);
  }
  datamodel::DBDataSet bank_;
};

TEST_F(Enumerations, ChoiceOfAFieldText) {
  ScriptedPrompt prompt;  // no box
  struct ChoiceCase {
    std::int16_t record, item;
    const char* text;
    std::int16_t choice;
    const char* why;
  };
  // Choices count from 0. Item 1 of record 101 stores 1, 2 and 3, so "2.5" rounds to 2 and gives
  // choice 1, while "3.5" rounds to 4, matches nothing and gives the default, 2.
  const ChoiceCase kCases[] = {
      {101, 1, "2.0", 1, "numbers compare as whole numbers"},
      {101, 1, "2.5", 1, "2.5 rounds to the even 2"},
      {101, 1, "1.5", 1, "1.5 rounds to the even 2"},
      {101, 1, "3.5", 2, "3.5 becomes 4: no choice, the default"},
      {101, 2, "  Yes ", 1, "blanks around the text"},
      {101, 3, " Yes", 5, "case counts: the default"},
      {101, 4, "Z", 1, "the definition of the current mode"},
      {850, 1, "S", 0, "the first choice"},
      {810, 1, "B", 1, "the 800 block"},
      {845, 1, "B", 0, "only the fired heater reads 845 as 810"},
      {301, 1, " Yes ", 0, "a stream property matches its display text"},
      {301, 1, "Vapour", 1, "the second display text"},
      {301, 1, "VAP", 0, "not its stored text"},
      {401, 1, "WATER", 0, "a component property ignores case"},
      {401, 1, "yes", 1, "in either text"},
      {300, 1, "1", 0, "record 300 has no choices"},
      {950, 1, "1", 0, "nor do records from 900"},
  };
  for (const ChoiceCase& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fn_sNormaliseFieldValue(c.record, c.item, c.text), c.choice);
  }
}

TEST_F(Enumerations, ProgramRulesOfTheLookup) {
  ScriptedPrompt prompt;
  gsProgramName = "FURN";
  EXPECT_EQ(fn_sNormaliseFieldValue(845, 1, "B"), 1) << "the fired heater's sections are 810's";
  giCalcMode = 2;
  EXPECT_EQ(fn_sNormaliseFieldValue(101, 4, "X"), 0) << "mode 2's definition";
  gsProgramName = "VRAN";
  EXPECT_EQ(fn_sNormaliseFieldValue(101, 4, "X"), 0) << "mode ignored: the first definition";
  giCalcMode = 1;
  EXPECT_EQ(fn_sNormaliseFieldValue(101, 4, "X"), 0);
  gsProgramName = "KELD";
  gbNeedPPP = false;
  // "Vapour" is choice 1 in the test above; the 0 here comes from the cleared gbNeedPPP.
  EXPECT_EQ(fn_sNormaliseFieldValue(301, 1, "Vapour"), 0) << "no property input: no lookup";
  gbNeedPPP = true;
  gsDecimalSep = ",", gsThousandSep = ".";
  EXPECT_EQ(fn_sNormaliseFieldValue(101, 1, "3,0"), 2) << "a number in the local format";
}

TEST_F(Enumerations, FillsAComboAndSelectsTheCurrentText) {
  ScriptedPrompt prompt;
  RecordingCombo combo;
  // The trimmed " 3 " equals the third stored text, hence index 2, although the list shows
  // "Three".
  FillComboFromList(combo, 101, 1, " 3 ", 1);
  EXPECT_EQ(combo.items, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(combo.index, 2) << "selected by its stored text while showing display texts";
  EXPECT_EQ(giComboListIndex, 2);
  FillComboFromList(combo, 101, 1, "Two", 0);
  EXPECT_EQ(combo.items.size(), 6u) << "the fill only appends";
  EXPECT_EQ(combo.items[3], "1");
  EXPECT_EQ(combo.index, 2) << "the stored texts hold no \"Two\"";
  FillComboFromList(combo, 101, 1, "Two", 1);
  // The list already held six entries before this fill, yet 1 is selected: the number counts the
  // item's choices, not the lines of the list.
  EXPECT_EQ(combo.index, 1);

  RecordingCombo untouched;
  // A value these fills would not produce, so that finding it again shows they did not write the
  // global.
  giComboListIndex = 7;
  // fn_sNormaliseFieldValue does find "S" for record 850, but the fill adds nothing for it, just
  // as for record 300.
  FillComboFromList(untouched, 850, 1, "S", 0);
  FillComboFromList(untouched, 300, 1, "S", 0);
  EXPECT_TRUE(untouched.items.empty());
  EXPECT_EQ(giComboListIndex, 7);

  RecordingCombo stream;
  FillComboFromList(stream, 301, 1, "Yes", 0);
  EXPECT_EQ(stream.items, (std::vector<std::string>{"Yes", "Vapour"}));
  EXPECT_EQ(stream.index, -1) << "a display text does not select";
  // The reverse of fn_sNormaliseFieldValue, which matches "Vapour" and not "VAP" for this item.
  FillComboFromList(stream, 301, 1, "VAP", 0);
  EXPECT_EQ(stream.index, 1);
}

TEST_F(Enumerations, APropertyRecordNotFoundFillsNothing) {
  // Two replies, because the fill and the lookup each search for the record and each show a box.
  ScriptedPrompt prompt({1, 1});
  RecordingCombo combo;
  giCalcMode = 2;  // record 301 applies in mode 1 only
  FillComboFromList(combo, 301, 1, "VAP", 0);
  EXPECT_TRUE(combo.items.empty());
  EXPECT_EQ(fn_sNormaliseFieldValue(301, 1, "Vapour"), 0);
  EXPECT_EQ(prompt.boxes.size(), 2u);
}

}  // namespace
}  // namespace keld::app
