#include "app/mainform/main_form.h"

#include <QFontMetrics>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>
#include <cmath>

#include "app/compinput/forms/component_forms.h"
#include "app/controls/screen.h"
#include "app/datasheets/forms/data_sheet_windows.h"
#include "app/design/forms/design_window.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/drawing/forms/exch_diagram_form.h"
#include "app/drawing/forms/preview_form.h"
#include "app/fieldrules/field_rules.h"
#include "app/files/filemgmt.h"
#include "app/files/forms/frm_notepad.h"
#include "app/files/recent_files.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/forms/inp_distribution.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/program_resources.h"
#include "app/mainform/toolbar_module.h"
#include "app/mainform/window_seams.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_modes.h"
#include "app/propoutput/stream_commands.h"
#include "app/results/forms/result_windows.h"
#include "app/results/forms/summary_windows.h"
#include "app/results/menu/result_servers.h"
#include "app/results/menu/results_menu.h"
#include "app/run/execprog.h"
#include "app/run/forms/run_windows.h"
#include "app/run/run_services.h"
#include "app/shell/command_line.h"
#include "app/shell/databanks.h"
#include "app/shell/forms/prefer.h"
#include "app/shell/forms/splash_screen_dlg.h"
#include "app/shell/program_settings.h"
#include "app/shell/special_code.h"
#include "app/shell/start_procedure.h"
#include "app/streaminput/forms/stream_data_input_form.h"
#include "app/streaminput/oldstyle/forms/old_style_window.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/find_item.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "app/util/result_window_tags.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/special_menus.h"
#include "app/util/string_resources.h"
#include "app/xsidedb/forms/xside_databank_window.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::mainform {

namespace {

MainForm* gCurrent = nullptr;

std::string lowerCase(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A form's caption is its widget's title.
std::string captionOf(const QWidget* w) { return w->windowTitle().toStdString(); }

bool visibleOf(const QWidget* w) {
  if (const auto* f = dynamic_cast<const controls::Form*>(w)) return f->Visible();
  return w->isVisible();
}

void unloadWindow(QWidget* w) {
  if (auto* f = dynamic_cast<controls::FormLifeCycle*>(w))
    f->Unload(controls::vbFormCode);
  else
    w->close();
}

// Tabbed form n stores the values of its current tab, when its window exists
// (none is made for it).
void storeTabValues(std::int16_t n) {
  if (auto* form = dynamic_cast<TabbedInputWindow*>(forms::existingTabForm(n)))
    form->frmTabLostFocus();
}

// A command's failure is reported in a box; it never leaves the handler
// (and so never unwinds through the toolkit's frames).
template <typename Command> void reportingFailure(Command command) {
  try {
    command();
  } catch (const std::exception& error) {
    platform::messageBox(error.what(), kProgramTitle, platform::kMbOk | platform::kMbIconStop);
  }
}

}  // namespace

void closeResultWindows() {
  // A snapshot: an unload may take other windows with it.
  std::vector<QPointer<QWidget>> open;
  for (int i = 1; i < controls::Forms::Count(); ++i) open.emplace_back(controls::Forms::Item(i));
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    QWidget* w = it->data();
    auto* form = dynamic_cast<controls::FormLifeCycle*>(w);
    if (!form || dynamic_cast<forms::TabbedInputWindow*>(w) || !form->Loaded()) continue;
    if (isResultWindowTag(form->Tag)) form->Unload(controls::vbFormCode);
  }
}

MainForm* MainForm::current() { return gCurrent; }

MainForm::MainForm() {
  gCurrent = this;
  setMainForm(this);
  setObjectName("MainForm");
  menus_ = new MenuBar(menuBar(), this);
  connect(menus_, &MenuBar::clicked, this,
          [this](const std::string& name, int index) { runMenuCommand(name, index); });
  menus_->listWindowsOf(area());

  Toolbar1 = new controls::Toolbar(this);
  Toolbar1->setObjectName("Toolbar1");
  addToolBar(Toolbar1);
  connect(Toolbar1, &controls::Toolbar::ButtonClick, this,
          [this](const std::string& key) { reportingFailure([&] { Toolbar1_ButtonClick(key); }); });

  StatusBar1 = new controls::StatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  setStatusBar(StatusBar1);
  StatusBar1->Add("Resources", "Resources:", "Available system resources", 1600, 1600);
  StatusBar1->Add("Status", "Status", "Current program status", 2600, 2600);
  StatusBar1->Add("Mode", "Mode", "Current calculation mode", 2600, 2600);
  StatusBar1->Add("ItemCode", "", "Record code of selected item", 1000, 1000);

  SystemResourceTimer = new controls::TimerControl(this);
  SystemResourceTimer->setObjectName("SystemResourceTimer");
  connect(SystemResourceTimer, &controls::TimerControl::Timer, this,
          [this] { reportingFailure([this] { SystemResourceTimer_Timer(); }); });
  SystemResourceTimer->Interval(10000);

  // The trace panel stands above the frame's area, hidden until tracing is on.
  QWidget* area = takeCentralWidget();
  auto* frame = new QWidget(this);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  sspTrace = new QFrame(frame);
  sspTrace->setObjectName("sspTrace");
  sspTrace->setFrameStyle(QFrame::Panel | QFrame::Raised);
  sspTrace->setFixedHeight(controls::Screen::toPixelsY(2400));
  sspTrace->hide();
  txtTrace = new QPlainTextEdit(sspTrace);
  txtTrace->setObjectName("txtTrace");
  txtTrace->setReadOnly(true);
  layout->addWidget(sspTrace);
  layout->addWidget(area, 1);
  setCentralWidget(frame);

  cmdReturnToSIMVO = new controls::CommandButton("Commit changes to SIMVO", this);
  cmdReturnToSIMVO->setObjectName("cmdReturnToSIMVO");
  vbx_Utility = new controls::CommonDialog(this);
  vbx_Utility->setObjectName("vbx_Utility");
  vbx_CommonDialog = new controls::CommonDialog(this);
  vbx_CommonDialog->setObjectName("vbx_CommonDialog");

  this->area()->viewport()->installEventFilter(this);
  // The tabbed input forms and the inlet distribution form are made in this
  // frame's area.
  tabforms::installTabForms(*this);
  setToolButtonTextSetter([this](const std::string& key, const std::string& text) {
    if (controls::ToolButton* b = Toolbar1->Button(key)) {
      b->ToolTipText(text);
      b->Description(text);
    }
  });
  installCommands();
  installCloseServices();
  installInputWindows();
  installRunWindows();
  installCaseFiles();
  installResultWindows();
  // The program's numbered texts and the readers of the results file's
  // property sections, for the code beneath the windows.
  setStringResourceReader(LoadResString);
  installPropertySectionReaders();
  // The input field rules follow the case in the tabbed forms and menus.
  fieldrules::installFieldRules();
  // The help window is the main window's; F1 in the program's other windows
  // opens it at their topic.
  forms::setHelpWindowOwner(this);
  forms::installHelpKey();
}

MainForm::~MainForm() {
  trace.reset();
  if (gCurrent == this) {
    gCurrent = nullptr;
    tabforms::uninstallTabForms();
    drawingforms::frmPreview::setDiagramMenu({});
    drawingforms::uninstallDrawingWindows();
    fieldrules::fieldRuleWindows() = fieldrules::FieldRuleWindows{};
    xsidedb::uninstallXsideDatabankWindow();
    setToolButtonTextSetter(nullptr);
    setStringResourceReader({});
    resetPropertySectionReaders();
    resetCloseServices();
    // The command line's services reach this window.
    commandLineServices() = CommandLineServices{};
    resetRunWindowServices();
    resetCaseFileServices();
    textoutput::setViewerFrame(nullptr);
    runforms::resetRunForms();
    runforms::setRunFormsFrame(nullptr);
    tabforms::setPreferencesDialog(nullptr);
    shellforms::destroyPrefer();
  }
  if (&app::MainForm() == this) setMainForm(nullptr);
}

// ---- the load sequence ----

namespace {

// What a user calls a part of the start-up that this build does not have.
std::string partName(const std::string& routine) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"sb_InitProgram", "Program set-up"},
      {"sb_InitTabbedForms", "Tabbed input forms"},
      {"The welcome dialog", "Welcome dialog"},
      {"sb_ReadInputCards", "Case reading"},
      {"sb_LoadRecentFiles", "Recent files list"},
      {"sb_SelectFirstInputPage", "First input page"},
      {"sb_LoadCompiledDatabank", "Databank loading"},
      {"sb_LocateDatabanks", "Databank search"},
      {"sb_ResetInputData", "New case input"},
      {"sb_ClearSpecialFlag", "Inlet distribution reset"},
      {"sb_FileNew", "New case"},
      {"LoadPosFromINI", "Window placement"},
  };
  for (const auto& [from, to] : kNames)
    if (routine == from) return to;
  return "A part of the program";
}

}  // namespace

void MainForm::startStep(const std::function<void()>& step, const std::string& name) {
  if (step) {
    step();
    return;
  }
  const std::string text = partName(name) + ": not available yet";
  if (trace) trace->Add(text);
  // The panel shows what fits; its tip holds the whole text.
  controls::Panel& panel = StatusBar1->Panels("Status");
  if (statusTip_.empty()) statusTip_ = panel.ToolTipText();
  const QFontMetrics metrics(panel.label()->font());
  const int room = std::max(0, panel.label()->width() - 2 * panel.label()->margin() - 6);
  panel.Text(metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, room).toStdString());
  panel.ToolTipText(text);
}

void MainForm::Form_Load() {
  wipedOut_ = false;
  controls::Screen::MousePointer(controls::vbHourglass);
  const std::string command = lowerCase(commandLine());
  bDebug = command.find("/debug") != std::string::npos;
  bTrace = command.find("/trace") != std::string::npos;
  trace = std::make_unique<NORVTrace>(TraceBox{
      [this](const std::string& text) {
        txtTrace->setPlainText(QString::fromStdString(text));
        return true;
      },
      [this](std::size_t position) {
        QTextCursor cursor = txtTrace->textCursor();
        cursor.setPosition(static_cast<int>(std::min<std::size_t>(
            position, static_cast<std::size_t>(txtTrace->document()->characterCount() - 1))));
        txtTrace->setTextCursor(cursor);
      },
      [this] { sspTrace->hide(); }, [this] { return bTrace; }});
  gbQuitProgram = false;
  std::fill(gbToolEnabled.begin() + 1, gbToolEnabled.end(), true);
  std::fill(gbMechToolEnabled.begin() + 1, gbMechToolEnabled.end(), true);
  gbThermalInputMode = true;

  // A part the start-up does not have is named in the trace and the panel.
  commandLineServices().notInThisBuild = [this](const std::string& part) {
    startStep(nullptr, part);
  };
  ReadProgramSettings(gbQuitProgram);
  trace->Add("Checked for program files", bDebug);
  if (gbQuitProgram) return;
  MdiForm::Top(100);
  MdiForm::Left(100);
  m_UnitSystem = std::make_unique<UnitSystem>();
  m_UnitSystem->Modified([this] { m_UnitSystem_Modified(); });
  startStep(mainFormSeams().sb_InitProgram, "sb_InitProgram");
  trace->Add("Program Initialised", bDebug);
  if (gbQuitProgram) return;
  sb_InitGenericMenus();
  trace->Add("Generic Menu Initialised", bDebug);
  BuildSpecialMenus();
  MenuVisible("RunSimvoParameters", -1, gbSimulatorLinkMode);
  trace->Add("Special Menu Initialised", bDebug);
  InitToolBar();
  trace->Add("Toolbar Initialised", bDebug);
  sb_SetDiagramButton();
  const auto& tabbedForms = mainFormSeams().sb_InitTabbedForms;
  startStep(tabbedForms ? std::function<void()>([&] { tabbedForms(true); }) : nullptr,
            "sb_InitTabbedForms");
  trace->Add("Tabbed Forms Initialised", bDebug);
  LoadPosFromINI();

  CommandLineServices& c = commandLineServices();
  const MainFormSeams& seams = mainFormSeams();
  c.setDialogFileName = [this](const std::string& name) { vbx_CommonDialog->FileName = name; };
  c.sb_LoadCompiledDatabank = app::sb_LoadCompiledDatabank;
  c.sb_LocateDatabanks = [] { app::sb_LocateDatabanks(); };
  c.sb_ResetInputData = seams.sb_ResetInputData;
  c.sb_ClearSpecialFlag = app::sb_ClearSpecialFlag;
  c.sb_EnableInputMenus67 = app::sb_EnableInputMenus67;
  c.sb_ReadInputCards = seams.sb_ReadInputCards;
  c.sb_FileNew = seams.sb_FileNew;
  c.LoadPosFromINI = [this] { LoadPosFromINI(); };
  c.sb_SelectFirstInputPage = seams.sb_SelectFirstInputPage;
  c.showNormalPointer = [] { controls::Screen::MousePointer(controls::vbDefault); };
  ParseCommandLine(commandLine());
  trace->Add("Checked for command line", bDebug);
  if (gbQuitProgram) return;

  controls::Screen::MousePointer(controls::vbDefault);
  setWindowIcon(QIcon(LoadResPicture("19")));
  MenuVisible("FilePrintSetup", -1, false);
  if (bTrace) {
    sspTrace->show();
    placeTraceBox();
    trace->Show();
  }
  if (commandLine().empty()) sb_ClearSpecialFlag();
  controls::DoEvents();
  if (!startedByAutomation(commandLine()) && gsCaseStem.empty() && !wipedOut_) {
    if (seams.showWelcome)
      seams.showWelcome(true);
    else
      startStep(nullptr, "The welcome dialog");
    if (Tag == kQuitProgramNow) gbQuitProgram = true;
  }
}

void MainForm::placeTraceBox() {
  txtTrace->setGeometry(controls::Screen::toPixelsX(10), controls::Screen::toPixelsY(10),
                        std::max(0, controls::Screen::toPixelsX(MdiForm::Width() - 100)),
                        std::max(0, sspTrace->height() - controls::Screen::toPixelsY(10)));
}

// ---- the status panels and the resource timer ----

void MainForm::StatusCaption(const std::string& text) {
  controls::Panel& panel = StatusBar1->Panels("Status");
  panel.Text(text);
  if (!statusTip_.empty()) panel.ToolTipText(statusTip_);
}
std::string MainForm::StatusCaption() const { return StatusBar1->Panels("Status").Text(); }
void MainForm::ModeCaption(const std::string& text) { StatusBar1->Panels("Mode").Text(text); }
void MainForm::ItemCaption(const std::string& text) { StatusBar1->Panels("ItemCode").Text(text); }

void MainForm::ResourceCaption(float percent) {
  const double rounded = std::isfinite(percent) ? std::round(static_cast<double>(percent)) : 0.0;
  StatusBar1->Panels("Resources")
      .Text("Resources: " + std::to_string(static_cast<long long>(rounded)) + "%");
}

void MainForm::SystemResourceTimer_Timer() { sb_CheckSystemResources(); }

// ---- the input mode ----

void MainForm::TANLOMode(std::int32_t value) { inputMode_.TANLOMode(value); }
void MainForm::Toggle() { inputMode_.Toggle(); }
void MainForm::ThermalModeAvailable(bool value) { inputMode_.ThermalModeAvailable(value); }
void MainForm::MechanicalModeAvailable(bool value) { inputMode_.MechanicalModeAvailable(value); }

// ---- the physical-property windows ----

bool MainForm::CheckForOtherPPPActive(const std::string& sOtherCaption,
                                      const std::string& sFormName, bool bShowMessage) const {
  return app::CheckForOtherPPPActive(sOtherCaption, sFormName, bShowMessage);
}

bool MainForm::PPPDataNewStyle() const { return app::PPPDataNewStyle(); }

void MainForm::SysUnitSystemUnitSet(std::int16_t code) {
  if (m_UnitSystem) m_UnitSystem->UnitSet(code);
}

// The services' busy pointer is the screen's pointer of the program.
void MainForm::BusyPointer(bool busy) {
  controls::Screen::MousePointer(busy ? controls::vbHourglass : controls::vbDefault);
}

// The windows behind the Input menu, for the shell's handlers.
void MainForm::installInputWindows() {
  // Find Item's Go To on a component record opens the component list.
  compforms::installComponentWindow();
  // The bundle check opens the tube-pass layout window; the exchanger
  // diagram goes into this frame and is its input drawing while loaded.
  drawingforms::installDrawingWindows(
      {this, [this](QObject* drawing) { InputDrawingForm(drawing); }});
  // The setting-plan preview shows the Diagram menu while it is active.
  drawingforms::frmPreview::setDiagramMenu(
      [this](bool visible) { MenuVisible("mnuDiagram", -1, visible); });
  InputWindowServices& s = inputWindowServices();
  s.storeTabValues = storeTabValues;
  s.showTabForm = [](std::int16_t n) {
    if (controls::Form* form = forms::gfrmTabs(n)) form->Show();
  };
  s.activateTabForm = [](std::int16_t n) {
    if (controls::Form* form = forms::existingTabForm(n)) form->SetFocus();
  };
  s.loadedWindows = [] {
    std::vector<LoadedWindow> windows;
    for (int i = 0; i < controls::Forms::Count(); ++i) {
      const QWidget* w = controls::Forms::Item(i);
      windows.push_back({captionOf(w), visibleOf(w)});
    }
    return windows;
  };
  specialEditServices().sb_ManageTabForms = forms::sb_ManageTabForms;
  // The input field rules show the inlet distribution form in the window's
  // area when item 2 of record 602 is stored.
  fieldrules::fieldRuleWindows().showInpDistribution = [] { tabforms::showInpDistribution(); };
  // And the X-side user databank window when a fin's data come from it.
  xsidedb::installXsideDatabankWindow();
  // The thermodynamics input window of the property-input command.
  streamforms::setStreamFormsFrame(this);
  streamforms::installStreamDataInput();
  oldstyleforms::installOldStyleProperties(this);
}

// ---- commands ----

void MainForm::installCommands() {
  commands_["FileExit"] = [this](int) { FileExit_Click(); };
  commands_["xx"] = [this](int) { xx_Click(); };
  commands_["Menu_Input_ControlArray"] = [this](int i) {
    Menu_Input_ControlArray_Click(static_cast<std::int16_t>(i));
  };
  commands_["Menu_Special_Input_ControlArray"] = [this](int i) {
    Menu_Special_Input_ControlArray_Click(static_cast<std::int16_t>(i));
  };
  commands_["InputProperty"] = [this](int) { InputProperty_Click(); };
  commands_["InputPropertyDeprecated"] = [this](int) { InputPropertyDeprecated_Click(); };
  commands_["ViewFind"] = [this](int) { ViewFind_Click(); };
  // The page set-up command; its entry stays hidden.
  commands_["FilePageSetup"] = [](int) { drawingforms::FilePageSetup_Click(); };
  installShellCommands();
}

// What the calculation run reaches of this window and of the open windows.
void MainForm::installRunWindows() {
  runforms::setRunFormsFrame(this);
  RunWindowServices& s = runWindowServices();
  runforms::installRunWindows(s);
  s.openWindows = [] {
    std::vector<OpenWindow> list;
    for (int i = 0; i < controls::Forms::Count(); ++i) {
      QPointer<QWidget> w = controls::Forms::Item(i);
      const auto* form = dynamic_cast<const controls::FormLifeCycle*>(w.data());
      list.push_back({captionOf(w), form ? form->Tag : std::string(), [w] {
                        if (w) unloadWindow(w);
                      }});
    }
    return list;
  };
  s.mainEnabled = [this](bool on) { Enabled(on); };
  s.mainClientHeight = [this] { return ScaleHeight(); };
  s.busyPointer = [this](bool on) { BusyPointer(on); };
  s.OP_Click = [this] { OP_Click(); };
  s.sb_FileSave = [this] {
    if (mainFormSeams().sb_FileSave) return mainFormSeams().sb_FileSave();
    showNotInThisBuild(commandName(menus_->caption("FileSave", -1)), "sb_FileSave");
    return false;
  };
  s.caseFilePath = [this] { return CaseFilePath(); };
  s.closeMain = [this](int mode) {
    QTimer::singleShot(0, this, [this, mode] { Unload(mode); });
  };
  // The Run menu's entries and the Output menu's error log reach the run
  // through the shell's seams.
  if (!mainFormSeams().sb_RunCalculation) mainFormSeams().sb_RunCalculation = sb_RunCalculation;
  if (!mainFormSeams().showErrorLog)
    mainFormSeams().showErrorLog = [](bool) {
      // Asked for from the menu: in front of the run's windows, with the
      // keyboard.
      runforms::frmErrorLog().Show();
      runforms::frmErrorLog().SetFocus();
    };
  // View Storage (with /debug): the run status window, without modality.
  if (!mainFormSeams().showStatusWindow)
    mainFormSeams().showStatusWindow = [] {
      if (runWindowServices().showStatus) runWindowServices().showStatus();
    };
  // File > Preferences and the tabbed forms' Units button open the
  // preferences dialog, whose font button uses this window's common dialog.
  if (!mainFormSeams().showPreferences)
    mainFormSeams().showPreferences = [] { return shellforms::showPreferencesDialog(0); };
  tabforms::setPreferencesDialog([](std::int16_t tab) { return shellforms::showPreferencesDialog(tab); });
  shellforms::setPreferencesFontDialog(vbx_CommonDialog);
}

// The results menu, its dispatcher and the results windows.
void MainForm::installResultWindows() {
  resultforms::setResultFormsFrame(this);
  ResultsWindowServices& s = resultsWindowServices();
  resultforms::installResultWindows(s);
  resultforms::installSummaryAndGraphWindows(s);
  datasheetforms::installDataSheetWindows(s, [this](const std::string& line) {
    if (bTrace && trace) trace->Add(line);
  });
  // The design window after a design run: Save As and the run through the
  // main window's seams, help through the help file.
  DesignServices designWindow;
  designWindow.saveAs = [] {
    if (!mainFormSeams().sb_FileSaveAs) return SaveAsOutcome::Failed;
    switch (mainFormSeams().sb_FileSaveAs()) {
    case SaveAsResult::Written: return SaveAsOutcome::Written;
    case SaveAsResult::Cancelled: return SaveAsOutcome::Cancelled;
    case SaveAsResult::Failed: break;
    }
    return SaveAsOutcome::Failed;
  };
  designWindow.run = [](std::int16_t mode) {
    if (mainFormSeams().sb_RunCalculation) mainFormSeams().sb_RunCalculation(mode);
  };
  designWindow.showHelp = forms::sb_ShowHelp;
  designforms::installDesignWindow(s, this, std::move(designWindow));
  s.sb_InitPPOutputCaptions = sb_InitPPOutputCaptions;
  s.sb_InitPPOutputFormats = sb_InitPPOutputFormats;
  s.sb_FullResults = [this] { sb_FullResults(); };
  s.unloadTabForm = [](std::int16_t i) {
    if (controls::Form* form = forms::existingTabForm(i)) form->Unload(controls::vbFormCode);
  };
  mainFormSeams().sb_EnableResultsMenus = sb_EnableResultsMenus;
  inputWindowServices().sb_ShowResults = sb_ShowResults;
  closeServices().hideBudgetCost = sb_HideBudgetCost;
  // The stream property, heat-release and composition tables.
  propoutput::installPropertyWindows(this);
  mainFormSeams().sb_ShowStreamPropOutput = sb_ShowStreamPropOutput;
  mainFormSeams().sb_ShowStreamTHXOutput = sb_ShowStreamTHXOutput;
  mainFormSeams().sb_ShowStreamCompOutput = sb_ShowStreamCompOutput;
  // Adopting a design of the spreadsheet window's design selection.
  DesignAdoptionSeam& design = designAdoptionSeam();
  design.setMainCaption = [](const std::string& name, const std::string& path) {
    sb_SetMainCaption(name, path);
  };
  design.updateRecentFiles = sb_UpdateRecentFiles;
  design.splitFileName = fn_bSplitFileName;
  design.unloadResultsForms = fn_bUnloadResultsForms;
  design.fileSave = sb_FileSave;
}

bool MainForm::commandBuilt(const std::string& name) const { return commands_.count(name) > 0; }

void MainForm::runMenuCommand(const std::string& name, int index) {
  reportingFailure([&] {
    const auto it = commands_.find(name);
    if (it != commands_.end()) {
      it->second(index);
      return;
    }
    showNotInThisBuild(commandName(menus_->caption(name, index)), name + "_Click");
  });
}

void MainForm::Toolbar1_ButtonClick(const std::string& key) {
  static const std::pair<const char*, std::pair<const char*, int>> kCommands[] = {
      {"NEW", {"FileNew", -1}},         {"OPEN", {"FileOpen", -1}},
      {"SAVE", {"FileSave", -1}},       {"PREVIEW", {"ViewPreviewExecutionFile", -1}},
      {"FIND", {"ViewFind", -1}},       {"RUN", {"RunCalcAll", 0}},
      {"DIAGRAM", {"ViewDiagram", -1}}, {"HELP", {"HelpProgram", -1}},
      {"EXIT", {"FileExit", -1}},       {"Print", {"FilePrint", -1}},
  };
  for (const auto& [k, command] : kCommands)
    if (key == k) {
      runMenuCommand(command.first, command.second);
      break;
    }
  if (key == "TUBELAYOUT") sb_AfterRunHook();
  if (key.compare(0, 5, "INPUT") != 0) return;
  const double number = std::nearbyint(fn_dNumberValue(key.substr(5)));
  const auto k = static_cast<std::int16_t>(std::clamp(number, -32768.0, 32767.0));
  if (k > fn_iFormsMax()) {
    if (PPPDataNewStyle())
      InputProperty_Click();
    else
      InputPropertyDeprecated_Click();
  } else {
    Menu_Input_ControlArray_Click(k);
  }
}

void MainForm::FileExit_Click() { Unload(controls::vbFormCode); }

void MainForm::Menu_Input_ControlArray_Click(std::int16_t Index) {
  app::Menu_Input_ControlArray_Click(Index);
}
void MainForm::Menu_Special_Input_ControlArray_Click(std::int16_t Index) {
  app::Menu_Special_Input_ControlArray_Click(Index);
}
void MainForm::InputProperty_Click() { app::InputProperty_Click(); }
void MainForm::InputPropertyDeprecated_Click() { app::InputPropertyDeprecated_Click(); }
void MainForm::ViewFind_Click() { forms::showFindItem(this); }

// The public handlers of the commands of later parts.
void MainForm::DesignRevMI_Click() { runMenuCommand("DesignRevMI", -1); }
void MainForm::FileNew_Click() { runMenuCommand("FileNew", -1); }

// ---- placement and the window's handlers ----

void MainForm::LoadPosFromINI() {
  app::LoadPosFromINI(*this);
  if (app::fn_bSavedWindowPos() || WindowState() != 0) return;
  if (isVisible()) return fitLargestChild();
  // The menu bar, toolbar and status bar have their sizes once the window
  // is shown.
  class FirstShow : public QObject {
   public:
    explicit FirstShow(MainForm* w) : QObject(w), w_(w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) {
        w_->removeEventFilter(this);
        // Once the desktop has framed the window (or after a second without
        // a frame, as offscreen).
        auto* wait = new QTimer(this);
        wait->setInterval(20);
        QObject::connect(wait, &QTimer::timeout, this, [this, wait, tries = 0]() mutable {
          if (w_->frameGeometry() == w_->geometry() && ++tries < 50) return;
          wait->stop();
          w_->fitLargestChild();
          deleteLater();
        });
        wait->start();
      }
      return false;
    }

   private:
    MainForm* w_;
  };
  new FirstShow(this);
}

// On a first start the default size leaves the larger children of the
// frame cut (the Physical Properties input, 721 x 549 pixels with its
// frame, is the largest the program opens at a fixed size): where the
// screen's work area allows, the window grows so that its work area holds
// that child one cascade step in; on a smaller screen it keeps the default
// size, and the work area scrolls.
void MainForm::fitLargestChild() {
  constexpr int kChildWidth = 721, kChildHeight = 549;
  if (WindowState() != 0) return;
  // What the window puts around its work area: the frame, where the desktop
  // has drawn it (room for a title bar and borders where not yet), the menu
  // bar, the toolbar and the status bar.
  const QSize frame = frameGeometry() == geometry() ? QSize(12, 36)
                                                     : frameGeometry().size() - size();
  const QSize around = size() + frame - area()->viewport()->size();
  // A child opens one cascade step in from the work area's corner when
  // another (the case's diagram) is open.
  const int step = controls::Screen::toPixelsX(forms::kCascadeStep);
  const QSize need(kChildWidth + step + around.width(), kChildHeight + step + around.height());
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect work = screen->availableGeometry();
  if (need.width() > work.width() || need.height() > work.height()) return;
  // The client area grows (the desktop keeps the frame's place), and the
  // whole is moved back onto the work area where it would leave it.
  const QSize grow = (need - (size() + frame)).expandedTo(QSize(0, 0));
  if (grow.isEmpty() && grow.width() == 0 && grow.height() == 0) return;
  QRect outer(frameGeometry().topLeft(), size() + grow + frame);
  outer.moveRight(std::min(outer.right(), work.right()));
  outer.moveBottom(std::min(outer.bottom(), work.bottom()));
  outer.moveLeft(std::max(outer.left(), work.left()));
  outer.moveTop(std::max(outer.top(), work.top()));
  resize(size() + grow);
  // The frame's place is set again with the size: a desktop may shift a
  // window that grows.
  move(outer.topLeft());
}
std::string MainForm::fn_sINIPosPrefix() const { return app::fn_sINIPosPrefix(); }

std::int16_t MainForm::WindowState() const {
  return static_cast<std::int16_t>(MdiForm::WindowState());
}
void MainForm::WindowState(std::int16_t state) { MdiForm::WindowState(state); }
std::int32_t MainForm::ScreenWidth() const { return controls::Screen::Width(); }
std::int32_t MainForm::TwipsPerPixelX() const { return controls::Screen::TwipsPerPixelX(); }
std::int32_t MainForm::TwipsPerPixelY() const { return controls::Screen::TwipsPerPixelY(); }

void MainForm::MDIForm_Activate() {
  // The splash shown at start-up is the start procedure's component, released
  // by its timer; the program's own splash window goes when this one is active.
  for (int i = controls::Forms::Count() - 1; i >= 0; --i)
    if (auto* splash = qobject_cast<shellforms::SplashScreenDlg*>(controls::Forms::Item(i)))
      splash->Unload(controls::vbFormCode);
  if (gbQuitProgram) {
    QTimer::singleShot(0, this, [this] { Unload(controls::vbFormCode); });
    return;
  }
  for (int i = 1; i < controls::Forms::Count(); ++i)
    if (captionOf(controls::Forms::Item(i)) == "Welcome !") QApplication::beep();
}

void MainForm::MDIForm_Deactivate() {
  storeTabValues(forms::giCurrentTabForm);
  for (int i = 1; i < controls::Forms::Count(); ++i) {
    QWidget* w = controls::Forms::Item(i);
    if (captionOf(w).find("NORV Thermo") == std::string::npos || !visibleOf(w)) continue;
    if (StreamDataInputWindow* stream = frmStreamDataInput().get()) stream->StoreData();
  }
}

void MainForm::MDIForm_DblClick() {
  if (!gsRunningFile.empty() || !MenuEnabled("FileOpen", -1)) return;
  if (mainFormSeams().showWelcome)
    mainFormSeams().showWelcome(false);
  else
    showNotInThisBuild("Welcome", "frmWelcome");
}

void MainForm::MDIForm_MouseUp(int button, int shift, float x, float y) {
  (void)shift, (void)x, (void)y;
  if (button == 2 && MenuEnabled("op", -1))
    menus_->item("MenuView", -1).menu->popup(QCursor::pos());
}

void MainForm::MDIForm_Resize() {
  if (sspTrace->isVisible()) placeTraceBox();
}

bool MainForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) reportingFailure([this] { MDIForm_Activate(); });
  if (e->type() == QEvent::WindowDeactivate) {
    // Deactivated when another of the program's windows becomes the active
    // one; a box of the program, a menu or another program taking the focus
    // for a while leaves the input where it is (a store then could start
    // under a range warning).
    QTimer::singleShot(0, this, [this] {
      QWidget* now = QApplication::activeWindow();
      if (!now || now == this || QApplication::activeModalWidget() ||
          QApplication::activePopupWidget() || (now->windowFlags() & Qt::Popup) == Qt::Popup)
        return;
      reportingFailure([this] { MDIForm_Deactivate(); });
    });
  }
  return MdiForm::event(e);
}

void MainForm::resizeEvent(QResizeEvent* e) {
  MdiForm::resizeEvent(e);
  reportingFailure([this] { MDIForm_Resize(); });
}

bool MainForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == area()->viewport()) {
    if (e->type() == QEvent::MouseButtonDblClick) reportingFailure([this] { MDIForm_DblClick(); });
    if (e->type() == QEvent::MouseButtonRelease) {
      const auto* m = static_cast<QMouseEvent*>(e);
      const int button = controls::vbMouseButton(m->button());
      const QPointF p = m->position();
      const auto x = static_cast<float>(controls::Screen::toTwipsX(static_cast<int>(p.x())));
      const auto y = static_cast<float>(controls::Screen::toTwipsY(static_cast<int>(p.y())));
      reportingFailure([&] { MDIForm_MouseUp(button, 0, x, y); });
    }
  }
  return MdiForm::eventFilter(watched, e);
}

void MainForm::installCloseServices() {
  CloseServices& s = closeServices();
  s.unloadOtherWindows = [this] {
    // The program closes its forms: a form stores only what was edited in
    // it (an untouched Case form of a new case stores nothing and leaves
    // the case unchanged), and none goes on to the next form.
    const bool closing = std::exchange(gbFormsClosing, true);
    const bool closingAll = std::exchange(gbClosingAllForms, true);
    for (int i = controls::Forms::Count() - 1; i >= 0; --i) {
      if (i >= controls::Forms::Count()) continue;
      QWidget* w = controls::Forms::Item(i);
      if (w == this || datamodel::trimBlanks(captionOf(w)) == kStreamPropertiesCaption) continue;
      unloadWindow(w);
    }
    gbFormsClosing = closing;
    gbClosingAllForms = closingAll;
  };
  s.streamDataUnstored = [] {
    for (const StreamDataInputWindow* w :
         {frmStreamDataInput().get(), frmOldStyleProperties().get()})
      if (w && w->Initialized() && !w->DataStored()) return true;
    return false;
  };
  s.storeStreamData = [] {
    bool stored = false;
    if (StreamDataInputWindow* w = frmStreamDataInput().get()) stored = w->StoreData();
    if (StreamDataInputWindow* w = frmOldStyleProperties().get(); w && w->Initialized())
      stored = w->StoreData() || stored;
    return stored;
  };
  s.sb_FileSave = [this] {
    if (mainFormSeams().sb_FileSave) return mainFormSeams().sb_FileSave();
    showNotInThisBuild(commandName(menus_->caption("FileSave", -1)), "sb_FileSave");
    return false;
  };
  s.unloadAllWindows = [this] {
    for (int i = controls::Forms::Count() - 1; i >= 0; --i) {
      if (i >= controls::Forms::Count()) continue;
      QWidget* w = controls::Forms::Item(i);
      if (w != this) unloadWindow(w);
    }
  };
  s.releaseStorage = [this] {
    LocalStorage.reset();
    trace.reset();
    TraceStorage.reset();
  };
}

void MainForm::QueryUnload(int& Cancel, int UnloadMode) {
  Cancel = MDIForm_QueryUnload(static_cast<std::int16_t>(UnloadMode)) ? 1 : 0;
}

void MainForm::Form_Unload(int& Cancel) {
  (void)Cancel;
  SystemResourceTimer->Enabled(false);
  MDIForm_Unload(*this);
  if (onUnloaded) QTimer::singleShot(0, this, [this] { onUnloaded(); });
}

// ---- MainWindowServices ----

void MainForm::Arrange(int arrangement) {
  if (arrangement == 3)
    forms::arrangeMinimisedChildren(*area());
  else
    MdiForm::Arrange(arrangement);
}

bool MainForm::ReturnToSIMVOEnabled() const { return cmdReturnToSIMVO->isEnabled(); }
void MainForm::ReturnToSIMVOEnabled(bool value) { cmdReturnToSIMVO->setEnabled(value); }

bool MainForm::ToolButtonEnabled(const std::string& key) const {
  const controls::ToolButton* b = Toolbar1->Button(key);
  return b && b->Enabled();
}

void MainForm::ToolButtonEnabled(const std::string& key, bool value) {
  if (controls::ToolButton* b = Toolbar1->Button(key)) b->Enabled(value);
}

std::vector<std::pair<std::string, int>> MainForm::MenuItems() const { return menus_->items(); }
std::string MainForm::MenuCaption(const std::string& name, int index) const {
  return menus_->caption(name, index);
}
void MainForm::MenuCaption(const std::string& name, int index, const std::string& text) {
  menus_->caption(name, index, text);
}
bool MainForm::MenuEnabled(const std::string& name, int index) const {
  return menus_->enabled(name, index);
}
void MainForm::MenuEnabled(const std::string& name, int index, bool value) {
  menus_->enabled(name, index, value);
}
bool MainForm::MenuVisible(const std::string& name, int index) const {
  return menus_->visible(name, index);
}
void MainForm::MenuVisible(const std::string& name, int index, bool value) {
  menus_->visible(name, index, value);
}
bool MainForm::MenuChecked(const std::string& name, int index) const {
  return menus_->checked(name, index);
}
void MainForm::MenuChecked(const std::string& name, int index, bool value) {
  menus_->checked(name, index, value);
}
void MainForm::MenuLoad(const std::string& name, int index) { menus_->load(name, index); }

void MainForm::sb_EnableToolButton(const std::string& key, int index, bool enabled,
                                   bool alternate) {
  mainform::sb_EnableToolButton(key, static_cast<std::int16_t>(index), enabled, alternate);
}

}  // namespace keld::app::mainform
