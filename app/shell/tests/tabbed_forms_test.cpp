// The tabbed-form table and the Input menu of the calculation mode, the
// change of mode that rebuilds them, the command enabling of a first change,
// the Input menu's handlers, the property windows' check, the style of the
// property data and the input-mode switch, over the shell tests' databank
// with a recording main window.
#include "app/shell/tabbed_forms.h"

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/tests/shell_test_support.h"
#include "datamodel/model/tab_forms.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// Runs the handlers over real start-up data and replaces only the services that would open
// windows. Those write one line per call into calls, so a test compares the whole sequence,
// including what must not happen.
class TabbedForms : public testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    // The real initialisation comes first, since it loads the item and form definitions. The menu
    // state and the recorders are set after it, so that the start-up neither alters the one nor
    // appears in the other.
    start();
    // A fatal failure in SetUp keeps the test body from running, so no test works on a program
    // that failed to start.
    ASSERT_FALSE(gbQuitProgram);
    // The menu bar as its design leaves it before a case exists.
    for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
      window.MenuEnabled(menu, -1, false);
    // Entry 0 is left out, so it keeps the visibility it has. The later-build test relies on the
    // others being hidden, as it checks which of them the build shows.
    for (int i = 1; i <= 9; ++i)
      window.MenuVisible(kInputMenu, i, false);
    InputWindowServices& s = inputWindowServices();
    s.sizeTabForms = [this](std::int16_t last) { log("size " + std::to_string(last)); };
    s.storeTabValues = [this](std::int16_t n) { log("store " + std::to_string(n)); };
    s.showTabForm = [this](std::int16_t n) {
      // Pointer and status are sampled while the form is being shown, because both are back to
      // normal when the handler returns.
      log("show " + std::to_string(n) + (platform::busyPointerShown() ? " busy" : ""));
      statusAtShow = window.status;
    };
    s.activateTabForm = [this](std::int16_t n) { log("activate " + std::to_string(n)); };
    // The list is read at each call, so a test can change windows between two commands.
    s.loadedWindows = [this] { return windows; };
    s.showStreamDataInput = [this] { log("frmStreamDataInput"); };
    s.showOldStyleProperties = [this] { log("fPPP"); };
    s.sb_OpenInterfaceFile = [this](std::int16_t kind) { log("import " + std::to_string(kind)); };
    s.sb_ShowResults = [this](std::int16_t code) { log("results " + std::to_string(code)); };
    // Only these two are replaced. The rebuilding of the tabs and the writing of values stay real,
    // so a change of mode shows up in the menu and a count in the input records.
    SpecialEditServices& e = specialEditServices();
    e.sb_ManageTabForms = [this](const std::string& command) { log("forms " + command); };
    e.ApplyInputRules = [this](const datamodel::NewItemType& item, const datamodel::ItemDataType&) {
      log("rules " + std::to_string(item.iInpRecNum) + "." + std::to_string(item.iItemNumber));
    };
  }
  void log(const std::string& line) { calls.push_back(line); }
  // The start record's item definition of an item number.
  static datamodel::NewItemType startItem(std::int16_t number) {
    auto items = fn_objItems();
    for (std::int16_t i = 0; i < items->Count(); ++i)
      if (items->Item(i)->iInpRecNum == 0 && items->Item(i)->iItemNumber == number)
        return *items->Item(i);
    ADD_FAILURE() << "no start item " << number;
    return {};
  }
  // Passes the change on as an edit of the start record. Items other than 5 are stored first, so a
  // refused count is already in the records when fn_iSpecialEdit sees it, and the test can tell
  // whether it was put back.
  void edit(std::int16_t number, std::int16_t v) {
    datamodel::NewItemType item = startItem(number);
    datamodel::ItemDataType value;
    value.iIntVal(v);
    value.sStrVal(std::to_string(v));
    if (number != 5) {
      std::int16_t type = 0;
      sb_PutInputValue(0, number, 0, 0, value, type);
    }
    fn_iSpecialEdit(item, value);
  }
  // Each entry's state: "caption", then e (enabled) and v (visible).
  std::vector<std::string> entries() const {
    std::vector<std::string> states;
    for (int i = 0; i <= 4; ++i)
      states.push_back(window.MenuCaption(kInputMenu, i) +
                       (window.MenuEnabled(kInputMenu, i) ? " e" : "") +
                       (window.MenuVisible(kInputMenu, i) ? " v" : ""));
    return states;
  }
  static std::vector<std::string> tabs(std::int16_t form) {
    std::vector<std::string> captions;
    const auto info = fn_objTabInfo()->Item(datamodel::IndexKey(long{form}));
    for (std::int16_t t = 0; t < info->iNumTabs; ++t)
      captions.push_back(fn_objEachTabInfo()->Item(form, t)->sTabCaption);
    return captions;
  }
  // Keeps the calls that begin with the prefix, in order. The cut at 20 drops the function name
  // and its blank, so "sb_EnableToolButton INPUT3 13 0" becomes "INPUT3 13 0".
  std::vector<std::string> inputButtons() const {
    std::vector<std::string> buttons;
    for (const std::string& call : window.calls)
      if (call.rfind("sb_EnableToolButton INPUT", 0) == 0) buttons.push_back(call.substr(20));
    return buttons;
  }

  std::vector<std::string> calls;
  // Needed apart from window.status, which is already empty again when a click returns.
  std::string statusAtShow;  // the status panel when a form is shown
  std::vector<LoadedWindow> windows;
};

TEST_F(TabbedForms, TheStartUpBuildsEveryEntryAndTheTabsOfTheMode) {
  sb_InitTabbedForms(true);
  EXPECT_EQ(entries(), (std::vector<std::string>{"&Case e v", "&Geometry e v", "&Process e v",
                                                 "&Rating v", "&Estimate v"}))
      << "forms without a tab in mode 1 are listed but disabled";
  // Button INPUTn follows entry n and its last figure is the enabled state. Entry 0 has no button,
  // so five forms give four calls.
  EXPECT_EQ(inputButtons(),
            (std::vector<std::string>{"INPUT1 11 1", "INPUT2 12 1", "INPUT3 13 0", "INPUT4 14 0"}));
  // The argument is the index of the last form: 4 for the forms 0 to 4.
  EXPECT_EQ(calls, std::vector<std::string>{"size 4"});
  EXPECT_EQ(tabs(0), (std::vector<std::string>{"Run", "Options"}));
  EXPECT_EQ(tabs(1), std::vector<std::string>{"Tubes"});
  EXPECT_EQ(tabs(3), std::vector<std::string>{}) << "the Rating tab is in modes 2 and 3";
  EXPECT_EQ(tabs(4), std::vector<std::string>{});
  EXPECT_EQ(fn_objTabInfo()->Item(datamodel::IndexKey(4L))->sTabFormCaption, "Estimate");
  const auto tab = fn_objEachTabInfo()->Item(0, 0);
  EXPECT_EQ(tab->iHelpIndex, 5);
  // Both ends belong to the tab, so a difference of 3 means four items.
  EXPECT_EQ(tab->iEndItem - tab->iStartItem, 3) << "the Run tab's four items";
}

TEST_F(TabbedForms, ALaterBuildOnlyShowsTheEntriesThatGainATab) {
  sb_InitTabbedForms(false);
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"&Case e v", "&Geometry e", "&Process e v", "", ""}))
      << "entry 1 is shown only by the start-up's build; 3 and 4 have no tab";
}

TEST_F(TabbedForms, TheFourthModeRebuildsTheMenuAndTheTabsAndRefreshesTheForms) {
  sb_InitTabbedForms(true);
  // Drops the size call of the first build, so what follows comes from the edit alone.
  calls.clear();
  edit(5, 3);
  EXPECT_EQ(giCalcMode, 4);
  EXPECT_EQ(window.mode, "Estimate") << "the entry's display text, trimmed";
  // The rebuild comes before the refresh of the forms, which depends on the new tabs, and the
  // input rules run last.
  EXPECT_EQ(calls, (std::vector<std::string>{"size 4", "forms Start up", "rules 0.5"}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"&Case e v", "&Geometry e v", "&Process e v",
                                                 "&Rating v", "&Estimate e v"}));
  EXPECT_EQ(tabs(4), std::vector<std::string>{"Estimate"});
  EXPECT_EQ(tabs(3), std::vector<std::string>{});
  calls.clear();
  edit(5, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"size 4", "forms Start up", "rules 0.5"}))
      << "the same mode again still rebuilds and refreshes";
  // Value 1 is mode 2, where the Rating form has its tab and the Estimate form loses it.
  edit(5, 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"&Case e v", "&Geometry e v", "&Process e v",
                                                 "&Rating e v", "&Estimate v"}))
      << "an entry that loses its tabs stays visible";
  EXPECT_EQ(tabs(3), std::vector<std::string>{"Bundle"});
  edit(5, 3);
  EXPECT_EQ(entries()[4], "&Estimate e v");
}

TEST_F(TabbedForms, TheFirstChangeOfACaseEnablesTheMainCommands) {
  sb_InitTabbedForms(true);
  for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
    EXPECT_FALSE(window.MenuEnabled(menu, -1)) << menu;
  // The build has already set the input buttons, so those calls are removed before the edit is
  // observed.
  window.calls.clear();
  // A count of 0 streams is enough: it is the edit that enables the commands, not the value.
  edit(6, 0);
  for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
    EXPECT_TRUE(window.MenuEnabled(menu, -1)) << menu;
  // With 4 as the last form, INPUT1 to INPUT5 are first all enabled. Then INPUT1 to INPUT4 take
  // the state of their menu entries, which turns 3 and 4 off again. The second pass has to come
  // last or the first would undo it.
  EXPECT_EQ(window.calls,
            (std::vector<std::string>{
                "sb_EnableToolButton PREVIEW 4 1", "sb_EnableToolButton INPUT1 11 1",
                "sb_EnableToolButton INPUT2 12 1", "sb_EnableToolButton INPUT3 13 1",
                "sb_EnableToolButton INPUT4 14 1", "sb_EnableToolButton INPUT5 15 1",
                "sb_EnableToolButton RUN 6 1", "sb_EnableToolButton DIAGRAM 7 1",
                "sb_EnableToolButton INPUT1 11 1", "sb_EnableToolButton INPUT2 12 1",
                "sb_EnableToolButton INPUT3 13 0", "sb_EnableToolButton INPUT4 14 0"}))
      << "the input buttons of forms without a tab in the mode stay disabled";
  window.calls.clear();
  edit(6, 0);
  EXPECT_TRUE(window.calls.empty()) << "only the first change enables the commands";
}

TEST_F(TabbedForms, StreamsAndComponentsWriteTheirRecords) {
  edit(6, 3);
  EXPECT_EQ(giStreamCount, 3);
  for (std::int16_t k = 1; k <= 3; ++k) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    // The stream index counts from 0, so stream 1 is read at index 0. The last index is 1 for
    // record 302 but 0 for record 202.
    sb_getInputValue(302, 1, static_cast<std::int16_t>(k - 1), 1, v, type);
    EXPECT_EQ(v.iIntVal(), k);
    sb_getInputValue(202, 1, static_cast<std::int16_t>(k - 1), 0, v, type);
    EXPECT_EQ(v.iIntVal(), k);
  }
  // The count grows in two steps, so the names also show that going from 2 to 4 keeps the first
  // two components.
  edit(7, 2);
  edit(7, 4);
  std::vector<std::string> names;
  for (std::int16_t c = 1; c <= 4; ++c) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(402, 3, 1, c, v, type);
    std::string name = v.sStrVal();
    // Trailing blanks are dropped so that padding of the stored text does not matter to the
    // comparison.
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"AComp", "BComp", "CComp", "DComp"}));
  {
    ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
    // The smallest counts that are refused: 15 streams and 20 components are the limits.
    edit(6, 16);
    edit(7, 21);
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].text, "A case holds at most 15 streams; 16 is refused.");
    EXPECT_EQ(prompt.boxes[1].text, "A case holds at most 20 components; 21 is refused.");
  }
  EXPECT_EQ(giStreamCount, 3);
  EXPECT_EQ(giComponentCount, 4);
  datamodel::ItemDataType count;
  std::int16_t type = 0;
  // The helper had stored 16 before the refusal, so reading 3 here proves that the item was
  // written back.
  sb_getInputValue(0, 6, 0, 0, count, type);
  EXPECT_EQ(count.iIntVal(), 3) << "the refused count's item gets back the count in force";
}

TEST_F(TabbedForms, BeforeACaseEveryInputEntryOpensFormZero) {
  sb_InitTabbedForms(true);
  // A current form other than 0 and a click on entry 2 make sure that the 0 expected below comes
  // from the handler and was not there already.
  giCurrentTabForm = 3;
  Menu_Input_ControlArray_Click(2);
  EXPECT_EQ(giCurrentTabForm, 0);
  // "Loading" while the form is shown, nothing once it is there.
  EXPECT_EQ(statusAtShow, "Loading Case");
  EXPECT_EQ(window.status, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"size 4", "show 0 busy"}))
      << "nothing stored, nothing activated";
  EXPECT_FALSE(platform::busyPointerShown());

  calls.clear();
  // From here on a case exists. The click now stores the values of the form being left, shows the
  // chosen one and activates it, in that order, so that no entry is lost by switching.
  gbCommandsEnabled = true;
  gbFormsClosing = true;
  Menu_Input_ControlArray_Click(2);
  EXPECT_EQ(giCurrentTabForm, 2);
  EXPECT_FALSE(gbFormsClosing);
  EXPECT_EQ(statusAtShow, "Loading Process");
  EXPECT_EQ(window.status, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"store 0", "show 2 busy", "activate 2"}));
  calls.clear();
  // The last form is 4, so 5 is one past the end.
  Menu_Input_ControlArray_Click(5);
  EXPECT_TRUE(calls.empty()) << "no such form";
}

TEST_F(TabbedForms, ThePropertyWindowsExcludeEachOther) {
  sb_InitTabbedForms(true);
  // With no streams the command opens form 0 instead of the property form.
  InputPropertyDeprecated_Click();
  EXPECT_EQ(calls.back(), "show 0 busy") << "the old-style command without streams";
  EXPECT_EQ(giCurrentTabForm, 0);

  giStreamCount = 2;
  windows = {{"NORV Thermo - Properties Input", false}};
  InputPropertyDeprecated_Click();
  EXPECT_EQ(calls.back(), "fPPP") << "a hidden window does not count";
  // The caption only has to contain the searched name, so the program name in front does not hide
  // the window. Another visible window, such as Geometry, is no obstacle.
  windows = {{"Geometry", true}, {"KELD - NORV Thermo - Properties Input", true}};
  {
    ScriptedPrompt prompt({platform::kIdOk});
    InputPropertyDeprecated_Click();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "You must close down the form:\r\n\r\n\t\"NORV Thermo - Properties Input\"\r\n\r\n"
              "before you can open the \"Properties (Old Style)\" form.");
    EXPECT_EQ(prompt.boxes[0].title, "KELD");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconExclamation);
  }
  EXPECT_EQ(calls.back(), "fPPP") << "not opened again";
  InputProperty_Click();
  EXPECT_EQ(calls.back(), "frmStreamDataInput");
  windows = {{"Properties (Old Style)", true}};
  {
    ScriptedPrompt prompt({platform::kIdOk});
    calls.clear();
    InputProperty_Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  ScriptedPrompt silent;
  // A true result means that such a window is open, here found by a part of its caption.
  EXPECT_TRUE(CheckForOtherPPPActive("Old Style", "x", false));
  EXPECT_FALSE(CheckForOtherPPPActive("old style", "x")) << "captions compare with case";
}

// Eight entries are clicked but six calls come out, so two of the entries call nothing.
TEST_F(TabbedForms, TheSpecialEntriesImportAndShowResults) {
  for (std::int16_t i = 0; i <= 7; ++i)
    Menu_Special_Input_ControlArray_Click(i);
  EXPECT_EQ(calls, (std::vector<std::string>{"import 0", "import 1", "import 2", "results 102",
                                             "results 104", "results 105"}));
  // The reset takes the recorders away. A handler without its service must answer with a message,
  // and the three clicks cover one of each kind: import, results and input form.
  resetTabbedForms();
  ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk, platform::kIdOk});
  Menu_Special_Input_ControlArray_Click(0);
  Menu_Special_Input_ControlArray_Click(4);
  Menu_Input_ControlArray_Click(0);
  ASSERT_EQ(prompt.boxes.size(), 3u);
  EXPECT_EQ(prompt.boxes[0].text, "The import of process data is not in this build.");
  EXPECT_EQ(prompt.boxes[1].text, "The results windows are not in this build.");
  EXPECT_EQ(prompt.boxes[2].text, "The tabbed input forms are not in this build.");
}

TEST_F(TabbedForms, ThePropertyDataStyleFollowsTheStreams) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::int16_t, std::int16_t>> streams;  // item 3, item 4
    bool newStyle;
  };
  // No single stream settles the style. Type 6 alone is new, beside type 0 it is old, and after a
  // type 3 with code 1 it is new again. For type 3 the code decides: 1 gives new and 0 gives old.
  const Case kCases[] = {
      {"no streams", {}, true},
      {"types 0 and 4", {{0, 0}, {4, 0}}, true},
      {"types 0 and 6", {{0, 0}, {6, 0}}, false},
      {"type 3 with code 1, then 6", {{3, 1}, {6, 0}}, true},
      {"type 3 with code 0", {{3, 0}}, false},
      {"type 5 after an old one", {{2, 0}, {5, 0}}, true},
      {"type 6 alone", {{6, 0}}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Set directly and not through an edit, so that the records hold only what is written below.
    giStreamCount = static_cast<std::int16_t>(c.streams.size());
    for (std::size_t k = 0; k < c.streams.size(); ++k)
      for (const auto& [item, number] :
           {std::pair<std::int16_t, std::int16_t>{3, c.streams[k].first},
            {4, c.streams[k].second}}) {
        // Both items are written for every stream within the count, so values left over from the
        // case before cannot influence the result.
        datamodel::ItemDataType v;
        v.iIntVal(number);
        v.sStrVal(std::to_string(number));
        std::int16_t type = 0;
        sb_PutInputValue(302, item, static_cast<std::int16_t>(k), 1, v, type);
      }
    EXPECT_EQ(PPPDataNewStyle(), c.newStyle);
  }
}

TEST_F(TabbedForms, TheInputModeStaysThermalWithoutTheMechanicalLink) {
  InputModeSwitch mode;
  gbThermalInputMode = true;
  // While the mechanical mode is unavailable, setting it and toggling to it are both ignored
  // without an error.
  mode.TANLOMode(0);
  mode.TANLOMode(1);
  mode.Toggle();
  EXPECT_EQ(mode.TANLOMode(), 0);
  EXPECT_TRUE(gbThermalInputMode);
  EXPECT_TRUE(window.MenuVisible("MenuInput", -1));

  // Making the mode available does not switch to it; that takes the setter call that follows.
  mode.MechanicalModeAvailable(true);
  mode.TANLOMode(1);
  EXPECT_EQ(mode.TANLOMode(), 1);
  EXPECT_FALSE(gbThermalInputMode);
  // The mode, the global flag and the Input menu have to change together, so all three are checked
  // after each switch.
  EXPECT_FALSE(window.MenuVisible("MenuInput", -1));
  mode.TANLOMode(7);
  EXPECT_EQ(mode.TANLOMode(), 1) << "any other value is the mechanical mode again";
  mode.TANLOMode(0);
  EXPECT_EQ(mode.TANLOMode(), 0);
  EXPECT_TRUE(gbThermalInputMode);
  EXPECT_TRUE(window.MenuVisible("MenuInput", -1));
  // Going back to the thermal mode also has to leave the mechanical menu hidden, so that the two
  // never show side by side.
  EXPECT_FALSE(window.MenuVisible("MechanicalMI", -1));
}

}  // namespace
}  // namespace keld::app
