// The whole start-up of the main window: what it reads and creates, its menu
// bar, toolbar and panels as the start-up leaves them, its picture, the trace
// of the load sequence, and every command either running or saying that it
// is not in this build.
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/toolbar_module.h"
#include "app/mainform/window_seams.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/ini.h"
#include "platform/variant.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

std::string trimmedGroupName(std::int16_t form) {
  return datamodel::trimBlanks(fn_objForms()->Item(form)->sGroupName);
}

class StartUp : public MainWindowTest {};

TEST_F(StartUp, TheMainWindowLoadsAndShows) {
  MainForm& w = load();
  ASSERT_TRUE(w.Loaded());
  ASSERT_FALSE(gbQuitProgram) << ::testing::PrintToString(boxes_->texts());
  w.Show();
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  // An untitled case, and the welcome dialog for want of a case.
  EXPECT_NE(w.Caption().find("Untitled.KDI"), std::string::npos) << w.Caption();
  EXPECT_EQ(w.vbx_CommonDialog->FileName, gsTempFolder + "/Untitled.KDI");
  EXPECT_EQ(welcomes_, 1);
  EXPECT_EQ(tabbedFormBuilds_, std::vector<bool>{true});
  // The engine created by identifier, answering.
  ASSERT_TRUE(w.engine());
  std::string text;
  EXPECT_TRUE(platform::succeeded(w.engine()->FormatValue(platform::Variant(2.5), 8, &text)));
  EXPECT_NE(text.find("2.5"), std::string::npos) << text;
  EXPECT_FALSE(platform::getProfileString(userINI(), "MKELD", "SUDBName", "").empty());
  EXPECT_FALSE(platform::getProfileString(userINI(), "MKELD", "CUDBName", "").empty());
  ASSERT_TRUE(w.SysUnitSystem());

  // The four panels: keys, texts, tool tips, widths at the test screen's
  // 15 twips to the pixel.
  struct PanelRow {
    const char* key;
    const char* tip;
    int twips;
  };
  const PanelRow kPanels[] = {{"Resources", "Available system resources", 1600},
                              {"Status", "Current program status", 2600},
                              {"Mode", "Current calculation mode", 2600},
                              {"ItemCode", "Record code of selected item", 1000}};
  ASSERT_EQ(w.StatusBar1->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const controls::Panel& p = w.StatusBar1->Panels(i + 1);
    SCOPED_TRACE(p.Key());
    EXPECT_EQ(p.Key(), kPanels[i].key);
    EXPECT_EQ(p.ToolTipText(), kPanels[i].tip);
    EXPECT_EQ(p.Width(), kPanels[i].twips);
    EXPECT_EQ(p.MinWidth(), kPanels[i].twips);
    EXPECT_EQ(p.label()->width(), controls::Screen::toPixelsX(kPanels[i].twips));
  }
  EXPECT_EQ(w.StatusBar1->Panels("Resources").Text(), "Resources:");
  EXPECT_EQ(w.StatusBar1->Panels("ItemCode").Text(), "");
  // The default calculation mode's display name, from the input reset.
  ASSERT_GE(giCalcMode, 1);
  EXPECT_EQ(w.StatusBar1->Panels("Mode").Text(),
            gsCalcModeNames[static_cast<std::size_t>(giCalcMode - 1)]);
  EXPECT_FALSE(w.StatusBar1->Panels("Mode").Text().empty());
  EXPECT_EQ(w.SystemResourceTimer->Interval(), 10000);
  EXPECT_TRUE(w.SystemResourceTimer->Enabled());

  // The toolbar: its groups in order, one input button per tabbed form after
  // form 0 and the physical properties last.
  const std::int16_t n = static_cast<std::int16_t>(fn_iFormsMax() + 1);
  ASSERT_GE(n, 2);
  EXPECT_EQ(giToolInputCount, n);
  std::vector<std::string> keys = {"FIRSTSEP", "NEW",     "OPEN", "SAVE",   "Print",
                                   "PREVIEW",  "FILESEP", "FIND", "FINDSEP"};
  for (int k = 1; k <= n; ++k)
    keys.push_back("INPUT" + std::to_string(k));
  for (const char* k : {"INPUTSEP", "RUN", "DIAGRAM", "HELP", "EXIT", "TOOLSSEP"})
    keys.push_back(k);
  EXPECT_EQ(w.Toolbar1->Keys(), keys);
  EXPECT_EQ(w.Toolbar1->Position("RUN"), n + 11);
  for (std::int16_t k = 1; k < n; ++k)
    EXPECT_EQ(w.Toolbar1->Button("INPUT" + std::to_string(k))->ToolTipText(), trimmedGroupName(k));
  EXPECT_EQ(w.Toolbar1->Button("INPUT" + std::to_string(n))->ToolTipText(), "Physical Properties");
  EXPECT_EQ(w.Toolbar1->Button("DIAGRAM")->ToolTipText(), "Process Diagram");
  EXPECT_EQ(w.Toolbar1->Button("DIAGRAM")->Description(), "Process Diagram");
  EXPECT_EQ(w.Toolbar1->Button("NEW")->Description(), "New File");
  EXPECT_EQ(w.Toolbar1->Button("INPUT1")->Image(), 7);
  EXPECT_EQ(w.Toolbar1->Button("RUN")->Image(), n + 7);
  EXPECT_EQ(w.Toolbar1->HelpContextID, 1518);
  EXPECT_EQ(w.Toolbar1->HelpFile, gsHelpFile);
  EXPECT_EQ(w.ImageList1.Count(), 10 + n);
  EXPECT_FALSE(w.cmdReturnToSIMVO->isVisible());
  EXPECT_TRUE(w.Toolbar1->isVisible());

  // The picture of the main window, each toolbar button, menu and panel on
  // its own.
  EXPECT_TRUE(keld::app::testing::matchesControlImage(
      &w, "main_window", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
      keld::app::testing::windowRegions(&w)));
}

// The comparison sees one toolbar icon erased, which a share of the whole
// picture never did, and passes the picture as it is.
TEST_F(StartUp, ThePictureComparisonSeesAnErasedIcon) {
  const char* regenerate = std::getenv("KELD_REGENERATE_IMAGES");
  if (regenerate && std::string(regenerate) == "1")
    GTEST_SKIP() << "writes no control image of an erased picture";
  MainForm& w = load();
  w.Show();
  const QImage control(QString(KELD_TEST_DIR) + "/images/main_window.png");
  ASSERT_FALSE(control.isNull());
  const auto regions = keld::app::testing::windowRegions(&w);
  EXPECT_EQ(keld::app::testing::pictureDifference(control, control, regions), "");
  QWidget* open = w.Toolbar1->widgetForAction(w.Toolbar1->Button("OPEN")->action());
  ASSERT_NE(open, nullptr);
  const QRect button(open->mapTo(&w, QPoint(0, 0)), open->size());
  QImage erased = control.convertToFormat(QImage::Format_ARGB32);
  const QRgb background = erased.pixel(button.topLeft() + QPoint(1, 1));
  const QRect icon(button.center() - QPoint(8, 8), QSize(16, 16));
  for (int y = icon.top(); y <= icon.bottom(); ++y)
    for (int x = icon.left(); x <= icon.right(); ++x)
      erased.setPixel(x, y, background);
  ASSERT_NE(erased, control.convertToFormat(QImage::Format_ARGB32)) << "the icon was there";
  const std::string why = keld::app::testing::pictureDifference(erased, control, regions);
  EXPECT_NE(why.find("toolbar button"), std::string::npos) << why;
  EXPECT_NE(why.find("Open"), std::string::npos) << why;
  // Without regions the picture's own limit sees it too.
  EXPECT_NE(keld::app::testing::pictureDifference(erased, control), "");
  EXPECT_FALSE(keld::app::testing::matchesControlImage(erased, "main_window", KELD_TEST_DIR,
                                                       KELD_TEST_OUTPUT_DIR, regions));
}

TEST_F(StartUp, TheMenuBarAsTheStartUpLeavesIt) {
  MainForm& w = load();
  struct Row {
    const char* name;
    int index;
    const char* caption;  // nullptr: as designed
    bool visible;
    bool enabled;
  };
  const Row kRows[] = {
      {"MenuFile", -1, "&File", true, true},
      {"mnuEdit", -1, "&Edit", true, true},
      {"MenuView", -1, "&View", true, true},
      {"mnuDiagram", -1, "&Diagram", false, true},
      {"MechanicalMI", -1, "&Input", false, true},
      {"MenuInput", -1, "&Input", true, true},
      {"MenuRun", -1, "&Run", true, true},
      {"op", -1, "&Output", true, true},
      {"mnuToolbar", -1, "&Toolbar", true, true},
      {"MenuWindow", -1, "&Window", true, true},
      {"MenuHelp", -1, "&Help", true, true},
      {"FileNew", -1, "&New", true, true},
      {"miSaveCaseAs", -1, "Export Case As...", false, true},
      {"op_psf", -1, "&Import Simulator Interface File...", true, true},
      {"FileImportFromSimvo", -1, "Import from &SIMVO...", true, true},
      {"FileImportFromPackage", -1, "I&mport from Other Package...", true, false},
      {"miImportThermal", -1, "Merge Thermal Data...", false, false},
      {"miMechExport", -1, "E&xport Mechanical Data...", false, true},
      {"FileCheckCase", -1, "&Create Checking Case", false, true},
      {"FilePageSetup", -1, "Page Set&up...", false, true},
      {"FilePrint", -1, "&Print...", true, true},
      {"FilePrintSetup", -1, "Print Se&tup...", false, true},
      {"FileExit", -1, "E&xit", true, true},
      {"FileControlArray", 0, "-", false, true},
      {"FileControlArray", 10, "", false, true},
      {"ViewStructuredStorage", -1, "&View Storage", false, true},
      {"ViewPreviewExecutionFile", -1, "&Preview Input File", true, true},
      {"ViewMonitor", -1, "&Form Monitor", false, true},
      {"ViewDiagram", -1, "Process &Diagram", true, true},
      {"ViewPlateDatabank", -1, "Plate &Databank", false, true},
      {"ViewFind", -1, "Find &Input Item", true, true},
      {"ViewStart", -1, "&Start Project", true, true},
      {"miGotoMechMode", -1, "&Mechanical Input Mode", false, true},
      {"miTransferData2", -1, "Transfer Data", false, true},
      {"miInputSep1", -1, "-", false, true},
      {"Menu_Input_ControlArray", 0, "", true, true},
      {"Menu_Input_ControlArray", 9, "", false, true},
      {"InputProperty", -1, "&Physical Properties", true, true},
      {"InputPropertyDeprecated", -1, "P&hysical Properties (old style)", true, true},
      {"Menu_Special_Sep", -1, "-", true, true},
      {"Menu_Special_Input_ControlArray", 0, "&Import PSF File", true, true},
      {"Menu_Special_Input_ControlArray", 1, "Import from &SIMVO", true, true},
      {"Menu_Special_Input_ControlArray", 2, "I&mport from Other Package", true, false},
      {"Menu_Special_Input_ControlArray", 3, "-", true, true},
      {"Menu_Special_Input_ControlArray", 4, "API Inp&ut", true, true},
      {"RunCalcAll", 0, "Calculate &All", true, true},
      {"RunCalcAll", 1, "&Check Data Only", false, true},
      {"RunCalcAll", 2, "Check &Heat Load", false, true},
      {"RunCalcAll", 8, "", false, true},
      {"PreviewExecutionFile", -1, "&Preview Input File", false, true},
      {"op_Results", 0, "Results &Summary", true, true},
      {"op_Results", 1, "&Full Results", true, true},
      {"op_Results", 3, "-", true, true},
      {"op_Results", 8, "Budget &Cost", true, true},
      {"op_ResultsSubMenu", -1, "Hidden Results Submenu", false, true},
      {"op_Strm_Prop", -1, "Stream &Properties", true, true},
      {"op_Strm_Thx", -1, "&T- h - x", true, true},
      {"op_Strm_Composition", -1, "Stream &Compositions", false, true},
      {"op_Prop_Sep", -1, "-", true, true},
      {"op_errors", -1, "&Error Message / Log", true, true},
      {"mnuMonitor", -1, "MonitorMenu", false, true},
      {"WindowIconify", -1, "&Iconify All", false, true},
      {"sep4", -1, "-", false, true},
      {"HelpProgram", -1, "&KELD Help Topics", true, true},
      {"HelpLink", -1, "This slot is for link help", false, true},
      {"xx", -1, "-", true, true},
      {"HelpAbout", -1, "&About KELD...", true, true},
      {"HelpAcknowledgements", -1, "Ac&knowledgements...", true, true},
  };
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(r.index) + ")");
    EXPECT_EQ(w.MenuCaption(r.name, r.index), r.caption);
    EXPECT_EQ(w.MenuVisible(r.name, r.index), r.visible);
    EXPECT_EQ(w.MenuEnabled(r.name, r.index), r.enabled);
  }
  for (int i = 0; i <= 3; ++i)
    EXPECT_TRUE(w.MenuChecked("mnuToolbarItem", i));
  EXPECT_TRUE(w.MenuChecked("mnuDiagramDistributor", 0));
  // The bar's own menus in order, the popup menu not among them.
  std::vector<std::string> bar;
  for (QAction* a : w.menuBar()->actions())
    if (a->isVisible()) bar.push_back(a->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&View", "&Input", "&Run", "&Output",
                                           "&Toolbar", "&Window", "&Help"}));
  // Shortcuts of the design.
  const std::pair<const char*, int> kKeys[] = {{"FileNew", -1},
                                               {"RunCalcAll", 0},
                                               {"Menu_Input_ControlArray", 9},
                                               {"InputPropertyDeprecated", -1}};
  const char* kSequences[] = {"Ctrl+N", "F4", "Shift+F11", "Ctrl+F12"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(w.menus().item(kKeys[i].first, kKeys[i].second).action->shortcut().toString(),
              kSequences[i]);
}

// The entries whose handlers belong to parts not in this build: they show
// their own command's box.
const std::set<std::string> kEntriesNotBuilt = {"FileNew", "FileOpen", "FileSave", "FileSaveAs",
                                                "FileControlArray"};

TEST_F(StartUp, EveryVisibleEntryAndButtonRunsOrSaysNotInThisBuild) {
  gsHelpFile = KELD_PROGRAM_DIR "/KELD.HLP";
  MainForm& w = load();
  w.Show();
  boxes_->boxes.clear();
  int walked = 0;
  for (const auto& [name, index] : w.MenuItems()) {
    const MenuBar::Item& item = w.menus().item(name, index);
    if (!item.clickable || item.action->isSeparator() || !item.action->isVisible() ||
        !item.action->isEnabled())
      continue;
    if (name == "FileExit") continue;  // unloads the window: below
    if (name == "ViewFind") continue;  // opens its dialog: its own test
    // The run and the error log have tests of their own (app/run/forms).
    if (name == "RunCalcAll" || name == "op_errors") continue;
    // The Input menu's entries and the old-style properties of a case
    // without streams open the tabbed forms, tested with them.
    if (name == kInputMenu || name == "InputPropertyDeprecated") continue;
    SCOPED_TRACE(name + "(" + std::to_string(index) + ")");
    ++walked;
    boxes_->boxes.clear();
    // The modal windows of the Help menu and the print-files dialog are
    // closed by the driver.
    ::keld::app::testing::ModalDriver driver;
    if (name == "HelpAbout" || name == "HelpAcknowledgements" || name == "FilePrint")
      driver.step([](QWidget* window) { window->close(); });
    // The preferences dialog is cancelled.
    if (name == "FilePrefer")
      driver.step([](QWidget* window) { window->findChild<QPushButton*>("Command2")->click(); });
    // The file search waits for its window, which is cancelled.
    if (name == "FileFindFile")
      QTimer::singleShot(50, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->objectName() == "frmFileSearch" && window->isVisible())
            window->findChild<QPushButton*>("cmdCancel")->click();
      });
    item.action->trigger();
    EXPECT_EQ(driver.pending(), 0);
    if (!w.commandBuilt(name)) {
      EXPECT_TRUE(kEntriesNotBuilt.count(name)) << "an entry of this build says it is not built";
      ASSERT_EQ(boxes_->boxes.size(), 1u);
      EXPECT_EQ(boxes_->boxes[0].text,
                notInThisBuildText(commandName(w.MenuCaption(name, index)), name + "_Click"));
      continue;
    }
    // A built command's box of a missing part names the routine, never the
    // command's own handler.
    for (const auto& box : boxes_->boxes)
      EXPECT_EQ(box.text.find("_Click)"), std::string::npos) << box.text;
    // Toggling a toolbar group twice leaves the bar as it was.
    if (name == "mnuToolbarItem") item.action->trigger();
  }
  EXPECT_GT(walked, 40);
  const std::vector<std::string> keys = w.Toolbar1->Keys();
  for (const std::string& key : keys) {
    ASSERT_TRUE(w.Toolbar1->Button(key)) << key << " is gone";
    if (w.Toolbar1->Button(key)->Style() == controls::tbrSeparator || key == "EXIT" ||
        key == "FIND" || key == "RUN")
      continue;
    if (key.compare(0, 5, "INPUT") == 0) continue;  // the Input menu's entries
    SCOPED_TRACE(key);
    // New disables the buttons of a case without input yet.
    if (!w.Toolbar1->Button(key)->Enabled()) continue;
    boxes_->boxes.clear();
    // The case files and the print-files dialog are built: their dialogs
    // answer Cancel here, the print-files dialog (Print without a child
    // that prints itself) is closed.
    const bool built = key == "NEW" || key == "OPEN" || key == "SAVE" || key == "PREVIEW" ||
                       key == "Print";
    if (key == "Print")
      QTimer::singleShot(50, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->objectName() == "PRFILES" && window->isVisible()) window->close();
      });
    w.Toolbar1->Button(key)->action()->trigger();
    if (built) {
      for (const auto& box : boxes_->boxes)
        EXPECT_EQ(box.text.find("not in this build"), std::string::npos) << box.text;
      continue;
    }
    if (key == "FIND" || key == "HELP") continue;  // open their windows
    ASSERT_FALSE(boxes_->boxes.empty()) << "the button does nothing";
    EXPECT_NE(boxes_->boxes.back().text.find("not in this build"), std::string::npos);
  }
  // The toolbar's New runs the File menu's command: a new untitled case.
  boxes_->boxes.clear();
  gbInputChanged = false;
  w.Toolbar1_ButtonClick("NEW");
  for (const auto& box : boxes_->boxes)
    EXPECT_EQ(box.text.find("not in this build"), std::string::npos) << box.text;
  EXPECT_EQ(w.Caption().substr(0, 14), "Untitled.KDI  ");
  // Exit, from the toolbar, unloads the window.
  boxes_->boxes.clear();
  w.Toolbar1->Button("EXIT")->action()->trigger();
  EXPECT_FALSE(w.Loaded());
  EXPECT_TRUE(boxes_->boxes.empty());
}

const std::vector<std::string> kTraceLines = {
    "Initialized Trace",        "Checked for program files", "Program Initialised",
    "Generic Menu Initialised", "Special Menu Initialised",  "Toolbar set up from InitToolBar",
    "Toolbar Initialised",      "Tabbed Forms Initialised",  "Checked for command line"};

TEST_F(StartUp, TraceSwitchListsTheNineLinesInThePanel) {
  MainForm& w = load("/trace");
  // The box shows the lines on lines of their own (CR LF between them).
  std::string expected = "Start Trace Display";
  for (const std::string& line : kTraceLines)
    expected += "\nTrace:  " + line;
  std::string shown = w.txtTrace->toPlainText().toStdString();
  shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(w.sspTrace->isVisibleTo(&w));
  EXPECT_TRUE(boxes_->boxes.empty());
  // The box follows the window's width.
  w.Show();
  w.resize(900, 600);
  EXPECT_EQ(w.txtTrace->width(), controls::Screen::toPixelsX(w.MdiForm::Width() - 100));
  EXPECT_EQ(w.txtTrace->x(), 1);
}

TEST_F(StartUp, DebugSwitchShowsTheLinesInBoxes) {
  MainForm& w = load("/debug");
  EXPECT_FALSE(w.sspTrace->isVisibleTo(&w));
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>(kTraceLines.begin() + 1, kTraceLines.end()));
  // "/debug" also shows the diagnostic View entries.
  EXPECT_TRUE(w.MenuVisible("ViewMonitor", -1));
  EXPECT_TRUE(w.MenuVisible("ViewStructuredStorage", -1));
}

TEST_F(StartUp, PartsNotInThisBuildSaySoInTheTraceAndTheStatusPanel) {
  mainFormSeams().sb_InitTabbedForms = nullptr;
  mainFormSeams().showWelcome = nullptr;
  MainForm& w = load("/trace");
  const std::string trace = w.txtTrace->toPlainText().toStdString();
  EXPECT_NE(trace.find("Trace:  Tabbed input forms: not available yet"), std::string::npos)
      << trace;
  EXPECT_LT(trace.find("Tabbed input forms: not"), trace.find("Tabbed Forms Initialised"));
  EXPECT_EQ(trace.find("sb_"), std::string::npos) << "no routine name in the trace: " << trace;
  // The panel shows what fits of the notice, its tip the whole text.
  const controls::Panel& status = w.StatusBar1->Panels("Status");
  EXPECT_EQ(status.ToolTipText(), "Welcome dialog: not available yet");
  const QFontMetrics metrics(status.label()->font());
  EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(w.StatusCaption())),
            status.label()->width());
  EXPECT_EQ(w.StatusCaption().rfind("Welcome", 0), 0u) << w.StatusCaption();
  EXPECT_EQ(w.StatusCaption().find("sb_"), std::string::npos);
  w.StatusCaption("Ready");
  EXPECT_EQ(status.ToolTipText(), "Current program status") << "the panel's own tip again";
  EXPECT_TRUE(boxes_->boxes.empty());
}

TEST_F(StartUp, TheInputMenuHoldsTheDatabanksTabbedForms) {
  // The shell's own tab table and Input-menu entries; no recent-file list.
  mainFormSeams().sb_InitTabbedForms = app::sb_InitTabbedForms;
  initProgramServices().sb_LoadRecentFiles = nullptr;
  MainForm& w = load("/trace");
  const std::int16_t last = std::min<std::int16_t>(fn_iFormsMax(), kMaxTabbedForms - 1);
  ASSERT_GE(last, 1);
  for (std::int16_t i = 0; i <= last; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.MenuCaption(kInputMenu, i), "&" + trimmedGroupName(i));
    if (i > 0) {
      EXPECT_TRUE(w.MenuVisible(kInputMenu, i));
      // Input button k follows entry k.
      EXPECT_EQ(w.ToolButtonEnabled("INPUT" + std::to_string(i)), w.MenuEnabled(kInputMenu, i));
    }
  }
  EXPECT_TRUE(w.MenuEnabled(kInputMenu, 1));
  // The program initialisation has every part it runs, the recent files too.
  const std::string trace = w.txtTrace->toPlainText().toStdString();
  EXPECT_EQ(trace.find("Recent files list: not available yet"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Tabbed input forms: not"), std::string::npos) << trace;
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
}

// A case file named on the command line is read by the program's deck
// reader; a file that is no input deck starts a new case instead.
TEST_F(StartUp, ACaseOnTheCommandLineIsReadByTheDeckReader) {
  mainFormSeams().sb_InitTabbedForms = app::sb_InitTabbedForms;
  int newCases = 0;
  mainFormSeams().sb_FileNew = [&] { ++newCases; };
  std::ifstream example(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  std::ostringstream firstCase;
  for (std::string line; std::getline(example, line);) {
    firstCase << line << "\n";
    if (line == "EXEC") break;
  }
  const std::string deck = current_ + "/cooler.KDI";
  std::ofstream(deck) << firstCase.str() << "FINISH\n";
  MainForm& w = load("/trace " + deck);
  EXPECT_FALSE(gbReadFailed);
  EXPECT_TRUE(gbCommandsEnabled);
  EXPECT_EQ(newCases, 0);
  EXPECT_EQ(gsCaseName, "cooler");
  datamodel::ItemDataType title;
  std::int16_t type = 0;
  sb_getInputValue(2, 1, 0, 0, title, type);
  EXPECT_EQ(datamodel::trimBlanks(title.sStrVal()), "E-1401");
  const std::string trace = w.txtTrace->toPlainText().toStdString();
  EXPECT_EQ(trace.find("sb_ReadInputCards is not"), std::string::npos) << trace;
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
}

TEST_F(StartUp, AFileOnTheCommandLineThatIsNoDeckStartsANewCase) {
  int newCases = 0;
  mainFormSeams().sb_FileNew = [&] { ++newCases; };
  const std::string notADeck = current_ + "/notes.KDI";
  std::ofstream(notADeck) << "101 this file holds no START line\n";
  MainForm& w = load("/trace " + notADeck);
  EXPECT_TRUE(gbReadFailed);
  EXPECT_FALSE(gbCommandsEnabled);
  EXPECT_EQ(newCases, 1);
  // The window is the untitled case's, not the unread file's.
  EXPECT_NE(w.Caption().find("Untitled.KDI"), std::string::npos) << w.Caption();
  EXPECT_EQ(w.Caption().find("notes"), std::string::npos) << w.Caption();
  EXPECT_EQ(w.vbx_CommonDialog->FileName, gsTempFolder + "/Untitled.KDI");
}

}  // namespace
}  // namespace keld::app::mainform
