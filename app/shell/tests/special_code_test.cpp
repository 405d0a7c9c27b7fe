// The record-0 special items: the calculation mode, the stream and component
// counts with the records they write, and the rules of other items.
#include "app/shell/special_code.h"

#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

class SpecialEdit : public testing::ProgramTest {
 protected:
  // The services are replaced by recorders after the resets, so that no reset can undo them. Calls
  // go to log and written values to puts, as two lists, so the order between a call and a write is
  // not checked.
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    resetCommandLine();
    resetSpecialCode();
    SpecialEditServices& s = specialEditServices();
    s.sb_InitTabbedForms = [this](bool build) { log.push_back(build ? "tabs menu" : "tabs"); };
    s.sb_ManageTabForms = [this](const std::string& why) { log.push_back("forms " + why); };
    s.ApplyInputRules = [this](const datamodel::NewItemType& item, const datamodel::ItemDataType&) {
      log.push_back("rules " + std::to_string(item.iInpRecNum) + "/" + std::to_string(item.iItemNumber));
    };
    // The blanks at both ends are deliberate: the caption is expected as Mode entry 43, which
    // shows that the text is trimmed on its way.
    s.enumDisplayText = [](std::int16_t i) { return "  Mode entry " + std::to_string(i) + " "; };
    s.modeCaption = [this](const std::string& text) { log.push_back("Mode " + text); };
    s.enableMainCommands = [this] { log.push_back("enable"); };
    s.putValue = [this](std::int16_t r, std::int16_t i, std::int16_t x, std::int16_t st,
                        const datamodel::ItemDataType& v) {
      std::string text = v.sStrVal();
      // Strips trailing blanks and NULs; the length 2 keeps the NUL in the set. For a text of
      // nothing else the search gives npos, npos + 1 wraps to 0, and the whole text is erased.
      text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
      puts.push_back(std::to_string(r) + "." + std::to_string(i) + "[" + std::to_string(x) + "," +
                     std::to_string(st) + "]=" + std::to_string(v.iIntVal()) + "/" + text);
    };
  }
  void TearDown() override {
    resetSpecialCode();
    resetCommandLine();
    resetShellState();
    ProgramTest::TearDown();
  }
  // Sets only the integer of the value. The enum index of 40 is the base for display texts, so
  // value 3 of the mode item asks for entry 43.
  void edit(std::int16_t record, std::int16_t number, std::int16_t value, std::int16_t mode = 1) {
    datamodel::NewItemType item;
    item.iInpRecNum = record;
    item.iItemNumber = number;
    item.iMode = mode;
    item.iEnumIndex = 40;
    datamodel::ItemDataType v;
    v.iIntVal(value);
    fn_iSpecialEdit(item, v);
  }
  std::vector<std::string> log, puts;
};

TEST_F(SpecialEdit, TheModeRebuildsTheTabsEvenWhenUnchanged) {
  edit(0, 5, 3);
  // The item counts from 0 and the mode from 1, so value 3 is mode 4.
  EXPECT_EQ(giCalcMode, 4);
  EXPECT_TRUE(gbCommandsEnabled);
  EXPECT_EQ(log, (std::vector<std::string>{"enable", "tabs", "forms Start up", "Mode Mode entry 43",
                                           "rules 0/5"}));
  log.clear();
  edit(0, 5, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"tabs", "forms Start up", "Mode Mode entry 43",
                                           "rules 0/5"}))
      << "commands are enabled once";
}

TEST_F(SpecialEdit, StreamsAndComponentsWriteTheirRecords) {
  gbHasPropertyBlocks = true;
  edit(0, 6, 3);
  EXPECT_EQ(giStreamCount, 3);
  // Stream k writes the value k twice, at index k-1 of 302.1 and of 202.1. For 3 streams that
  // makes six writes, in pairs.
  EXPECT_EQ(puts, (std::vector<std::string>{"302.1[0,1]=1/1", "202.1[0,0]=1/1", "302.1[1,1]=2/2",
                                            "202.1[1,0]=2/2", "302.1[2,1]=3/3", "202.1[2,0]=3/3"}));
  puts.clear();
  // With two components already in force, raising the count to 4 writes only the third and fourth.
  giComponentCount = 2;
  edit(0, 7, 4);
  EXPECT_EQ(giComponentCount, 4);
  // The name's letter follows the number: 3 gives CComp and 4 gives DComp. The number write for
  // component 4 still shows CComp because the text of the write before it is carried along.
  EXPECT_EQ(puts, (std::vector<std::string>{"402.1[1,3]=3/", "402.3[1,3]=3/CComp",
                                            "402.1[1,4]=4/CComp", "402.3[1,4]=4/DComp"}));
  puts.clear();
  // Lowering the count writes nothing.
  edit(0, 7, 2);
  EXPECT_EQ(giComponentCount, 2);
  EXPECT_TRUE(puts.empty());
  {
    ScriptedPrompt prompt({platform::kIdOk});
    edit(0, 7, 21);
    EXPECT_EQ(prompt.boxes.at(0).title, "fn_iSpecialEdit");
  }
  EXPECT_EQ(giComponentCount, 2) << "21 components are refused";
  EXPECT_EQ(puts, std::vector<std::string>{"0.7[0,0]=2/2"}) << "the item gets back 2";
}

TEST_F(SpecialEdit, OtherItemsOnlyRunTheRules) {
  const std::int16_t mode = giCalcMode;
  // Item 5 is the mode only in record 0; in record 3 the same number must not touch the mode or
  // the commands.
  edit(3, 5, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"rules 3/5"}));
  EXPECT_FALSE(gbCommandsEnabled);
  EXPECT_EQ(giCalcMode, mode);
  log.clear();
  gbCommandsEnabled = true;
  // Once the commands are enabled, another item of record 0 also refreshes the forms, and the
  // rules run both before and after that.
  edit(0, 9, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"rules 0/9", "forms Start up", "rules 0/9"}));
}

TEST_F(SpecialEdit, MainCommandsAndTheInputButtonsOfTheMode) {
  testing::RecordingMainWindow window;
  setMainForm(&window);
  gbHasPropertyBlocks = true;
  for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
    window.MenuEnabled(menu, -1, false);
  window.MenuEnabled("Menu_Special_Input_ControlArray", 2, false);
  window.MenuEnabled("Menu_Input_ControlArray", 1, true);
  window.MenuEnabled("Menu_Input_ControlArray", 2, false);  // no tab in this mode
  // The argument is the last form's index. Buttons INPUT1 to INPUT3 are first all enabled, then
  // INPUT1 and INPUT2 take the state of Input menu entries 1 and 2, so INPUT2 ends up disabled.
  sb_EnableMainCommands(2);
  // The window is a local of this test, so the global pointer to it is cleared before it goes out
  // of scope.
  setMainForm(nullptr);
  for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op", "op_psf", "FileImportFromSimvo"})
    EXPECT_TRUE(window.MenuEnabled(menu, -1)) << menu;
  EXPECT_FALSE(window.MenuEnabled("FileImportFromPackage", -1));
  const std::vector<std::string> expected = {
      "sb_EnableToolButton PREVIEW 4 1", "sb_EnableToolButton INPUT1 11 1",
      "sb_EnableToolButton INPUT2 12 1", "sb_EnableToolButton INPUT3 13 1",
      "sb_EnableToolButton RUN 6 1",     "sb_EnableToolButton DIAGRAM 7 1",
      "sb_EnableToolButton INPUT1 11 1", "sb_EnableToolButton INPUT2 12 0"};
  EXPECT_EQ(window.calls, expected);
}

}  // namespace
}  // namespace keld::app
