// The main window after its start-up: the toolbar groups and their enable
// slots, the generic menus, placement and closing, the resource panel and
// timer, the Input menu's openers, the physical-property answers, and the
// start procedure with the splash on the virtual clock.
#include <QApplication>
#include <QMdiArea>
#include <filesystem>
#include <fstream>

#include "app/controls/screen.h"
#include "app/controls/timer.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/inputmgr.h"
#include "app/mainform/shell_main.h"
#include "app/mainform/splash_window.h"
#include "app/mainform/toolbar_module.h"
#include "app/mainform/window_seams.h"
#include "app/shell/command_line.h"
#include "app/shell/placement.h"
#include "app/shell/start_procedure.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

class Window : public MainWindowTest {};

std::vector<std::string> keysOf(const MainForm& w) { return w.Toolbar1->Keys(); }

TEST_F(Window, ToolbarGroupsFromTheToolbarKey) {
  struct Case {
    const char* value;
    std::vector<bool> checks;
    std::vector<const char*> first;  // the keys the bar starts with
    int count;                       // the bar's entries
  };
  const int n =
      8;  // input buttons of the KELD databank: seven forms after form 0 and the properties
  const Case kCases[] = {
      {nullptr, {true, true, true, true}, {"FIRSTSEP", "NEW"}, 1 + 6 + 2 + n + 1 + 5},
      {"1010",
       {true, false, true, false},
       {"FIRSTSEP", "NEW", "OPEN", "SAVE", "Print", "PREVIEW", "FILESEP", "INPUT1"},
       1 + 6 + n + 1},
      {"0000", {false, false, false, false}, {"FIRSTSEP"}, 1},
      {"01", {false, true, false, false}, {"FIRSTSEP", "FIND", "FINDSEP"}, 3},
      {"1x11", {true, false, true, true}, {"FIRSTSEP", "NEW"}, 1 + 6 + n + 1 + 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value ? c.value : "(no key)");
    TearDownFolders();
    SetUpFolders();
    if (c.value) user("Toolbar1", c.value);
    MainForm& w = load();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(w.MenuChecked("mnuToolbarItem", i), c.checks[i]);
    const std::vector<std::string> keys = keysOf(w);
    ASSERT_EQ(static_cast<int>(keys.size()), c.count);
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(keys[i], c.first[i]);
    // The bar stays visible even with only its leading separator.
    EXPECT_FALSE(w.Toolbar1->isHidden());
    form_.reset();
  }
}

TEST_F(Window, GroupsShownLaterKeepTheirOrderAndTheirSlots) {
  user("Toolbar1", "0000");
  MainForm& w = load();
  ASSERT_EQ(keysOf(w), std::vector<std::string>{"FIRSTSEP"});
  // Buttons not on the bar still have their slots written.
  sb_EnableToolButton("SAVE", 3, false, false);
  sb_EnableToolButton("OPEN", 2, true, false);
  sb_EnableToolButton("INPUT1", 11, false, false);  // the Print button shares slot 11
  sb_EnableToolButton("FIND", 5, false, false);
  EXPECT_FALSE(gbToolEnabled[3]);
  EXPECT_FALSE(gbToolEnabled[5]);
  EXPECT_FALSE(gbToolEnabled[11]);
  // Find File first, while File is hidden: straight behind the separator.
  sb_AddFindButtons(false);
  EXPECT_EQ(w.Toolbar1->Position("FIND"), 2);
  EXPECT_FALSE(w.Toolbar1->Button("FIND")->Enabled());
  // File later goes in front of it.
  sb_AddFileButtons();
  EXPECT_EQ(w.Toolbar1->Position("NEW"), 2);
  EXPECT_EQ(w.Toolbar1->Position("FIND"), 8);
  EXPECT_FALSE(w.Toolbar1->Button("SAVE")->Enabled());
  EXPECT_TRUE(w.Toolbar1->Button("OPEN")->Enabled());
  EXPECT_FALSE(w.Toolbar1->Button("Print")->Enabled());
  EXPECT_EQ(w.Toolbar1->Position("Print"), 5);
  sb_AddToolsButtons(true, true, false);
  sb_AddInputButtons(true, true);
  EXPECT_EQ(w.Toolbar1->Position("INPUT1"), 10);
  EXPECT_EQ(w.Toolbar1->Position("RUN"), 10 + giToolInputCount + 1);
  EXPECT_EQ(fn_iToolGroupStart(3, true, true, true), giToolInputCount + 11);
  EXPECT_EQ(fn_iToolGroupStart(2, false, true, false), 4);
  // An input button follows its slot only in the thermal input mode; a slot
  // outside the table is not recorded and nothing fails.
  sb_EnableToolButton("INPUT2", 12, false, false);
  EXPECT_FALSE(w.ToolButtonEnabled("INPUT2"));
  sb_EnableToolButton("INPUT3", 13, false, true);
  EXPECT_TRUE(w.ToolButtonEnabled("INPUT3"));
  sb_EnableToolButton("RUN", 99, false, false);
  EXPECT_FALSE(w.ToolButtonEnabled("RUN"));
}

// A process-stream-file generator of the test: its package name by late binding.
class Generator final : public platform::Object, public platform::DispatchImpl<Generator> {
 public:
  static const platform::DispatchTable<Generator>& dispatchTable() {
    static const platform::DispatchTable<Generator> table = [] {
      platform::DispatchTable<Generator> t;
      t.getter("PackageName",
               [](Generator&, std::span<platform::Variant>,
                  platform::Variant& result) -> platform::HResult {
                 result = std::string("  Test Package ");
                 return platform::S_OK;
               });
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

TEST_F(Window, TheGeneratorNamesTheImportEntries) {
  constexpr platform::Guid kClsid = platform::makeGuid("{6C1D0D3A-5B4E-4C61-9E50-3A1F2B7C4D10}");
  platform::Registry& registry = platform::userRegistry();
  const auto key =
      registry.key(platform::RegistryRoot::ClassesRoot, "PropertyPackage.PSFFileGen\\CLSID");
  ASSERT_EQ(key.create(), platform::RegStatus::Ok);
  ASSERT_EQ(key.setDefault(kClsid.toString()), platform::RegStatus::Ok);
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<Generator>, static_cast<platform::ModuleLockCount*>(nullptr));
  ASSERT_EQ(platform::registerClassObject(kClsid, factory), platform::S_OK);
  MainForm& w = load();
  EXPECT_EQ(w.MenuCaption("FileImportFromPackage", -1), "I&mport from Test Package...");
  EXPECT_TRUE(w.MenuEnabled("FileImportFromPackage", -1));
  EXPECT_EQ(w.MenuCaption("Menu_Special_Input_ControlArray", 2), "I&mport from Test Package...");
  EXPECT_TRUE(w.MenuEnabled("Menu_Special_Input_ControlArray", 2));
  form_.reset();
  platform::revokeClassObject(kClsid);
}

TEST_F(Window, PlacementOfAFreshFileAndClosing) {
  {
    MainForm& w = load();
    w.Show();
    EXPECT_EQ(w.WindowState(), 0);
    // The default 10500 x 7500 twips are the outer rectangle, frame and all.
    EXPECT_EQ(w.frameGeometry().size(), QSize(700, 500));
    EXPECT_EQ(w.Width(), 10500);
    EXPECT_EQ(w.Height(), 7500);
    w.WindowState(2);
    EXPECT_TRUE(w.Unload(controls::vbFormControlMenu));
    EXPECT_EQ(platform::getProfileString(userINI(), "MKELD", "App.State", ""), "2");
    EXPECT_FALSE(w.engine());
    form_.reset();
  }
  // The next start opens maximised.
  MainForm& w = load();
  w.Show();
  EXPECT_EQ(w.WindowState(), 2);
  EXPECT_FALSE(platform::getProfileString(userINI(), "MKELD", "App.Width", "").empty());
  form_.reset();
  // On a screen of 800 pixels a fresh file opens maximised.
  std::filesystem::remove(userINI());
  controls::Screen::fix(800, 600, 15);
  MainForm& small = load();
  small.Show();
  EXPECT_EQ(small.WindowState(), 2);
}

TEST_F(Window, CloseDuringARunAndWithUnsavedInput) {
  MainForm& w = load();
  w.Show();
  gsRunningFile = "case.KDI";
  boxes_->answer(platform::kIdOk);
  w.close();  // the user's close from the title bar
  EXPECT_TRUE(w.Loaded());
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_EQ(boxes_->boxes[0].text,
            "KELD cannot be closed down while a calculation is in progress.\r");
  EXPECT_EQ(boxes_->boxes[0].flags & 15, platform::kMbOkCancel);
  // With the development override, Yes closes once the run has ended.
  iMechDebug = 1;
  boxes_->answer(platform::kIdYes);
  w.close();
  EXPECT_TRUE(w.Loaded());
  EXPECT_EQ(giCloseAfterRun, 0);
  gsRunningFile.clear();
  giCloseAfterRun = -1;
  w.close();
  EXPECT_FALSE(w.Loaded());
  form_.reset();
  iMechDebug = 0;

  MainForm& v = load();
  v.Show();
  boxes_->boxes.clear();
  gbInputChanged = true;
  // Cancel on message 4 keeps the window; Yes with a save that writes
  // nothing (the untitled case's Save As dialog cancelled) keeps it too; No
  // closes.
  boxes_->answer(platform::kIdCancel);
  EXPECT_FALSE(v.Unload(controls::vbAppWindows));
  boxes_->answer(platform::kIdYes);
  EXPECT_FALSE(v.Unload(controls::vbAppWindows));
  ASSERT_EQ(boxes_->boxes.size(), 2u);
  boxes_->answer(platform::kIdNo);
  EXPECT_TRUE(v.Unload(controls::vbAppWindows));
  ASSERT_EQ(boxes_->boxes.size(), 3u);
  EXPECT_EQ(boxes_->boxes[2].text, gsMessages[4]);
}

TEST_F(Window, UnloadingClosesTheOtherWindowsButThePropertiesWindow) {
  MainForm& w = load();
  w.Show();
  controls::Form other, thermo;
  other.Caption("Results");
  thermo.Caption("NORV Thermo - Properties Input");
  other.Load();
  thermo.Load();
  std::ofstream(gsTempFolder + "/~TSP.svg") << "x";
  ASSERT_TRUE(w.Unload(controls::vbFormCode));
  EXPECT_FALSE(other.Loaded());
  EXPECT_FALSE(thermo.Loaded());  // the final unloading takes it too
  EXPECT_FALSE(std::filesystem::exists(gsTempFolder + "/~TSP.svg"));
}

// The stream property input window of the test, as the program's reference
// holds it.
class StreamWindow final : public StreamDataInputWindow {
 public:
  bool Initialized() const override { return true; }
  bool DataStored() const override { return stored; }
  bool StoreData() override {
    ++stores;
    stored = true;
    return true;
  }
  void Unload() override {}
  bool Visible() const override { return true; }
  void Activate() override {}
  bool stored = false;
  int stores = 0;
};

TEST_F(Window, DeactivationAndTheCloseStoreTheStreamWindowsData) {
  struct Released {
    ~Released() { frmStreamDataInput().reset(); }
  } released;
  // Not shown, so that the form shown here never takes the activation from it.
  MainForm& w = load();
  auto owned = std::make_unique<StreamWindow>();
  StreamWindow& stream = *owned;
  frmStreamDataInput() = std::move(owned);
  controls::Form thermo;
  thermo.Caption("NORV Thermo - Properties Input");
  thermo.Load();
  // Losing the focus stores the data while the window is visible.
  w.MDIForm_Deactivate();
  EXPECT_EQ(stream.stores, 0);
  thermo.Show();
  w.MDIForm_Deactivate();
  EXPECT_EQ(stream.stores, 1);
  // Data not stored at the close are stored; the input has then changed.
  stream.stored = false;
  gbInputChanged = false;
  boxes_->answer(platform::kIdNo);
  EXPECT_TRUE(w.Unload(controls::vbAppWindows));
  EXPECT_EQ(stream.stores, 2);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{gsMessages[4]});
  EXPECT_FALSE(thermo.Loaded());
}

TEST_F(Window, ResourcePanelAndTimer) {
  MainForm& w = load();
  w.ResourceCaption(73.4f);
  EXPECT_EQ(w.StatusBar1->Panels("Resources").Text(), "Resources: 73%");
  w.ResourceCaption(0);
  EXPECT_EQ(w.StatusBar1->Panels("Resources").Text(), "Resources: 0%");
  resetResourceMonitor();
  w.StatusBar1->Panels("Resources").Text("Resources:");
  unsigned long long percent = 50;
  setMemorySource([&] { return MemoryStatus{percent, 100}; });
  const auto tick = [&](unsigned long long p) {
    percent = p;
    controls::TimerClock::advance(10000);
    controls::DoEvents();
    return w.StatusBar1->Panels("Resources").Text();
  };
  EXPECT_EQ(tick(50), "Resources: 50%");
  EXPECT_EQ(tick(54), "Resources: 50%");
  EXPECT_EQ(tick(44), "Resources: 44%");
  EXPECT_TRUE(boxes_->boxes.empty());
  EXPECT_EQ(tick(15), "Resources: 15%");
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_EQ(boxes_->boxes[0].text, gsMessages[70]);
}

TEST_F(Window, TheServicesBusyPointerIsTheScreensPointer) {
  MainForm& w = load();
  MainWindowServices& services = w;
  services.BusyPointer(true);
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbHourglass);
  EXPECT_TRUE(platform::busyPointerShown());
  services.BusyPointer(false);
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbDefault);
  EXPECT_FALSE(platform::busyPointerShown());
}

// A tabbed input window of the test.
class TabWindow final : public controls::Form, public TabbedInputWindow {
 public:
  explicit TabWindow(std::int16_t n) { Tag = std::to_string(n); }
  void frmTabLostFocus() override { ++stores; }
  int stores = 0;
  std::string statusAtLoad;  // the main window's status panel when made
};

TEST_F(Window, TheInputMenuOpensTheTabbedForms) {
  // Not shown, so that the forms shown here never take the activation from it.
  MainForm& w = load();
  // The tab table the start-up builds, whose captions the status panel shows.
  gobjDataSet().InitFormArrays();
  std::vector<std::unique_ptr<TabWindow>> made;
  forms::setTabFormFactory([&](std::int16_t n) -> controls::Form* {
    made.push_back(std::make_unique<TabWindow>(n));
    made.back()->statusAtLoad = w.StatusCaption();
    return made.back().get();
  });
  // Before a case any entry opens tabbed form 0; the status panel says
  // "Loading ..." until it is there.
  w.Menu_Input_ControlArray_Click(3);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->Tag, "0");
  EXPECT_TRUE(made[0]->Visible());
  EXPECT_EQ(forms::giCurrentTabForm, 0);
  EXPECT_EQ(made[0]->statusAtLoad,
            "Loading " + fn_objTabInfo()->Item(datamodel::IndexKey(0L))->sTabFormCaption);
  EXPECT_EQ(w.StatusCaption(), "");
  // With a case, the form asked for, after the open one stored its tab.
  gbCommandsEnabled = true;
  w.Menu_Input_ControlArray_Click(3);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1]->Tag, "3");
  EXPECT_EQ(made[0]->stores, 1);
  EXPECT_EQ(forms::giCurrentTabForm, 3);
  // The old-style properties without streams open tabbed form 0.
  giStreamCount = 0;
  w.InputPropertyDeprecated_Click();
  EXPECT_EQ(forms::giCurrentTabForm, 0);
  // The toolbar's last input button is the properties command, the first
  // opens tabbed form 1.
  w.Toolbar1_ButtonClick("INPUT1");
  EXPECT_EQ(forms::giCurrentTabForm, 1);
  boxes_->boxes.clear();
  w.Toolbar1_ButtonClick("INPUT" + std::to_string(giToolInputCount));
  EXPECT_TRUE(boxes_->texts().empty());
  ASSERT_TRUE(app::frmStreamDataInput());
  EXPECT_TRUE(app::frmStreamDataInput()->Initialized()) << "the thermodynamics input window";
  // Losing the focus stores the current form's tab.
  w.MDIForm_Deactivate();
  EXPECT_EQ(made[2]->stores, 1);
  sb_UnloadStreamDataInput();
  forms::resetTabForms();
}

TEST_F(Window, ThePropertyWindowOfTheOtherStyleWarns) {
  MainForm& w = load();
  controls::Form old;
  old.Caption("Properties (Old Style)");
  old.Load();
  EXPECT_FALSE(
      w.CheckForOtherPPPActive("Properties (Old Style)", "NORV Thermo - Properties Input"));
  old.Show();
  EXPECT_TRUE(w.CheckForOtherPPPActive("Old Style", "X", false));
  EXPECT_TRUE(boxes_->boxes.empty());
  EXPECT_TRUE(w.CheckForOtherPPPActive("Properties (Old Style)", "NORV Thermo - Properties Input"));
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_EQ(boxes_->boxes[0].text,
            "You must close down the form:\r\n\r\n\t\"Properties (Old Style)\"\r\n\r\nbefore you "
            "can open the \"NORV Thermo - Properties Input\" form.");
  EXPECT_EQ(boxes_->boxes[0].flags, platform::kMbOk | platform::kMbIconExclamation);
  // The new-style command then opens nothing.
  boxes_->boxes.clear();
  w.InputProperty_Click();
  EXPECT_EQ(boxes_->boxes.size(), 1u);
  // Without streams the data are of the new style.
  giStreamCount = 0;
  EXPECT_TRUE(w.PPPDataNewStyle());
}

TEST_F(Window, ADestroyedWindowLeavesNoServiceThatReachesIt) {
  load();
  ASSERT_TRUE(commandLineServices().notInThisBuild);
  form_.reset();
  EXPECT_FALSE(commandLineServices().notInThisBuild);
  EXPECT_FALSE(commandLineServices().setDialogFileName);
  EXPECT_FALSE(commandLineServices().LoadPosFromINI);
  EXPECT_EQ(MainForm::current(), nullptr);
}

TEST_F(Window, ThePropertyDataStyleFromTheStreamTypes) {
  // The program's databanks in the program's tables, without the start-up.
  datamodel::DBDataSet propertyBank;
  const std::string folder = platform::tempFolder() + "/program";
  std::filesystem::create_directories(folder);
  app::testing::loadProgramBanks(folder, KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, propertyBank);
  MainForm w;
  struct Case {
    std::vector<std::pair<std::int16_t, std::int16_t>> streams;  // item 3, item 4
    bool newStyle;
  };
  const Case kCases[] = {
      {{{0, 0}, {4, 0}}, true},  {{{0, 0}, {6, 0}}, false}, {{{3, 1}, {6, 0}}, true},
      {{{3, 0}, {6, 0}}, false}, {{{3, 2}}, true},          {{{6, 0}, {5, 0}}, true},
      {{{2, 0}, {5, 0}}, true},  {{{1, 0}}, false},         {{}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(&c - kCases);
    giStreamCount = static_cast<std::int16_t>(c.streams.size());
    for (std::size_t k = 0; k < c.streams.size(); ++k) {
      datamodel::ItemDataType value;
      std::int16_t type = 0;
      const auto index = static_cast<std::int16_t>(k);
      value.iIntVal(c.streams[k].first);
      sb_PutInputValue(302, 3, index, 1, value, type);
      value.iIntVal(c.streams[k].second);
      sb_PutInputValue(302, 4, index, 1, value, type);
    }
    EXPECT_EQ(w.PPPDataNewStyle(), c.newStyle);
  }
  EXPECT_TRUE(boxes_->boxes.empty());
}

TEST_F(Window, TheSplashClosesAtTheFirstTurnOfTheLoopAfter5000ms) {
  std::unique_ptr<MainForm> form;
  installStartServices(form);
  Main();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->isVisible());
  auto* splash = dynamic_cast<Splash*>(gobjSplash.get());
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->releaseTitle(), "");  // the first instance had it; this one shows
  EXPECT_TRUE(splash->window()->isVisible());
  EXPECT_EQ(splash->window()->product->text().toStdString(), "keld_app_mainform_tests(TM)");
  EXPECT_EQ(splash->window()->version->text().toStdString(), "Version 13.1");
  controls::TimerClock::advance(4999);
  controls::DoEvents();
  EXPECT_TRUE(gobjSplash);
  controls::TimerClock::advance(1);
  EXPECT_TRUE(gobjSplash);
  controls::DoEvents();
  EXPECT_FALSE(gobjSplash);
  EXPECT_EQ(glSplashTimer, 0);
  form.reset();
}

TEST_F(Window, AStartUpThatEndsNeverShowsTheWindow) {
  // A program folder without the compiled databank: message 25, the end.
  const std::string folder = platform::tempFolder() + "/empty";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::writeProfileString(platform::windowsFolder() + "/NORVDEV.ini", "MKELD",
                                           "ProgDir", folder));
  setInIDETest([] { return true; });
  std::unique_ptr<MainForm> form;
  installStartServices(form);
  boxes_->answer(platform::kIdNo);  // the engine is not registered from this folder
  Main();
  EXPECT_TRUE(gbQuitProgram);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Loaded());
  gobjSplash.reset();
  form.reset();
}

}  // namespace
}  // namespace keld::app::mainform
