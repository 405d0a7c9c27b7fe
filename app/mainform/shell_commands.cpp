// The main window's commands of the File, Edit, View, Diagram, Run, Output,
// Window, Help and Toolbar menus, and the handlers that run when a menu
// opens. Work that belongs to parts not in this build goes through the
// seams of window_seams.h; an empty seam names the command and the routine.
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <filesystem>

#include "app/controls/common_dialog.h"
#include "app/controls/screen.h"
#include "app/import/forms/import_forms.h"
#include "app/import/psf_gen_message_sink.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputfile/deck_writer.h"
#include "app/mainform/main_form.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/toolbar_module.h"
#include "app/mainform/window_seams.h"
#include "app/results/menu/results_menu.h"
#include "app/shell/command_line.h"
#include "app/shell/forms/about_form.h"
#include "app/shell/forms/components.h"
#include "app/shell/forms/frm_browser.h"
#include "app/shell/forms/frm_monitor.h"
#include "app/shell/forms/frm_welcome.h"
#include "app/shell/output_commands.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/find_item.h"
#include "app/util/forms/help.h"
#include "app/util/forms/standard_ops.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/special_menus.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ui.h"

namespace keld::app::mainform {

namespace {

// The window types whose own context help answers F1 (Alt+F1 is sent to them).
const char* const kOwnHelpWindows[] = {
    "frmDataBrowser", "frmTab",      "frmMechTab", "frmStreamDataInput", "fComp",
    "fComposition",   "fPropComp",   "fCompAdv",   "fPPPAdvanced",       "fPPPOutput",
    "fPropStre",      "fPPP",        "InpDistribution", "frmDesign",     "TemaVB"};

// The class name of the widget without its namespace.
std::string typeName(const QObject* object) {
  std::string name = object->metaObject()->className();
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Yields to the message loop for a moment.
void yieldBriefly() {
  QEventLoop loop;
  QTimer::singleShot(10, &loop, &QEventLoop::quit);
  loop.exec();
}

void manageTabForms(const std::string& command) {
  if (specialEditServices().sb_ManageTabForms)
    specialEditServices().sb_ManageTabForms(command);
  else
    forms::sb_ManageTabForms(command);
}

// Shows a form modally and deletes it afterwards.
template <class Dialog> void showModal(QWidget* owner) {
  QPointer<Dialog> dialog = new Dialog(owner);
  dialog->Show(controls::vbModal);
  if (dialog) {
    if (dialog->Loaded()) dialog->Unload(controls::vbFormCode);
    delete dialog;
  }
}

}  // namespace

// ---- the commands' table ----

void MainForm::installShellCommands() {
  const auto plain = [this](void (MainForm::*handler)()) {
    return [this, handler](int) { (this->*handler)(); };
  };
  const auto indexed = [this](void (MainForm::*handler)(std::int16_t)) {
    return [this, handler](int i) { (this->*handler)(static_cast<std::int16_t>(i)); };
  };
  commands_["FileFindFile"] = plain(&MainForm::FileFindFile_Click);
  commands_["FilePrefer"] = plain(&MainForm::FilePrefer_Click);
  commands_["RunSimvoParameters"] = plain(&MainForm::RunSimvoParameters_Click);
  commands_["op_psf"] = plain(&MainForm::op_psf_Click);
  commands_["FileImportFromSimvo"] = plain(&MainForm::FileImportFromSimvo_Click);
  commands_["FileImportFromPackage"] = plain(&MainForm::FileImportFromPackage_Click);
  commands_["FilePrint"] = plain(&MainForm::FilePrint_Click);
  commands_["FilePrintSetup"] = plain(&MainForm::FilePrintSetup_Click);
  commands_["miEditCopy"] = plain(&MainForm::miEditCopy_Click);
  commands_["miEditSelectAll"] = plain(&MainForm::miEditSelectAll_Click);
  commands_["ViewStructuredStorage"] = plain(&MainForm::ViewStructuredStorage_Click);
  commands_["ViewPreviewExecutionFile"] = plain(&MainForm::ViewPreviewExecutionFile_Click);
  commands_["ViewDiagram"] = plain(&MainForm::ViewDiagram_Click);
  commands_["ViewStart"] = plain(&MainForm::ViewStart_Click);
  commands_["mnuDiagramDistributor"] = indexed(&MainForm::mnuDiagramDistributor_Click);
  commands_["mnuDiagramRedraw"] = plain(&MainForm::mnuDiagramRedraw_Click);
  commands_["mnuDiagramCopy"] = plain(&MainForm::mnuDiagramCopy_Click);
  commands_["mnuDiagramPrint"] = plain(&MainForm::mnuDiagramPrint_Click);
  commands_["mnuDiagramHelp"] = plain(&MainForm::mnuDiagramHelp_Click);
  commands_["mnuDiagramClose"] = plain(&MainForm::mnuDiagramClose_Click);
  commands_["RunCalcAll"] = indexed(&MainForm::RunCalcAll_Click);
  commands_["op_Results"] = indexed(&MainForm::op_Results_Click);
  commands_["op_ResultsSubMenuItem"] = indexed(&MainForm::op_ResultsSubMenuItem_Click);
  commands_["op_XMLFormDesignsItem"] = indexed(&MainForm::op_XMLFormDesignsItem_Click);
  commands_["op_Strm_Prop"] = plain(&MainForm::op_Strm_Prop_Click);
  commands_["op_Strm_Thx"] = plain(&MainForm::op_Strm_Thx_Click);
  commands_["op_Strm_Composition"] = plain(&MainForm::op_Strm_Composition_Click);
  commands_["op_Brief"] = plain(&MainForm::op_Brief_Click);
  commands_["op_lp"] = plain(&MainForm::op_lp_Click);
  commands_["op_tt"] = plain(&MainForm::op_tt_Click);
  commands_["op_pp"] = plain(&MainForm::op_pp_Click);
  commands_["op_errors"] = plain(&MainForm::op_errors_Click);
  commands_["mnuToolbarItem"] = indexed(&MainForm::mnuToolbarItem_Click);
  commands_["WindowCascade"] = plain(&MainForm::WindowCascade_Click);
  commands_["Window_ArrangeIcons"] = plain(&MainForm::Window_ArrangeIcons_Click);
  commands_["WindowCloseAll"] = plain(&MainForm::WindowCloseAll_Click);
  commands_["HelpProgram"] = plain(&MainForm::HelpProgram_Click);
  commands_["HelpHelp"] = plain(&MainForm::HelpHelp_Click);
  commands_["HelpAbout"] = plain(&MainForm::HelpAbout_Click);
  commands_["HelpAcknowledgements"] = plain(&MainForm::HelpAcknowledgements_Click);
  commands_["ViewMonitor"] = plain(&MainForm::ViewMonitor_Click);
  commands_["mnuMonitorTop"] = plain(&MainForm::mnuMonitorTop_Click);
  commands_["mnuMonitorClose"] = plain(&MainForm::mnuMonitorClose_Click);
  commands_["mnuMonitorHelp"] = [](int) {};  // the monitor menu's Help has no action

  openings_["MenuFile"] = [this] { MenuFile_Click(); };
  openings_["MenuInput"] = [this] { MenuInput_Click(); };
  openings_["MenuRun"] = [this] { MenuRun_Click(); };
  openings_["mnuEdit"] = [this] { mnuEdit_Click(); };
  openings_["op"] = [this] { OP_Click(); };
  connect(menus_, &MenuBar::opened, this, [this](const std::string& name) { menuOpened(name); });
  connect(Toolbar1, &controls::Toolbar::MouseUp, this,
          [this](int button, int shift, int x, int y) { Toolbar1_MouseUp(button, shift, x, y); });
  // The common dialog's help: the contents and the topic on using help.
  controls::setHelpHandler([](std::int32_t command) {
    if (command == controls::cdlHelpContents) forms::sb_ShowHelp(forms::kHelpContents);
    if (command == controls::cdlHelpHelpOnHelp) forms::sb_ShowHelp(forms::kHelpOnHelp);
  });
  shellforms::registerShellComponents();
  psf::registerPSFGenMessageSink();
}

void MainForm::menuOpened(const std::string& name) {
  const auto it = openings_.find(name);
  if (it == openings_.end()) return;
  try {
    it->second();
  } catch (const std::exception& error) {
    platform::messageBox(error.what(), kProgramTitle, platform::kMbOk | platform::kMbIconStop);
  }
}

QWidget* MainForm::activeChild() const {
  QMdiSubWindow* sub = area()->activeSubWindow();
  if (!sub) sub = area()->currentSubWindow();
  return sub ? sub->widget() : nullptr;
}

// ---- File ----

void MainForm::FileFindFile_Click() {
  if (searching_) {
    // A search is going on: its window comes to the front.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmFileSearch" && w->isVisible()) {
        w->raise();
        w->activateWindow();
      }
    return;
  }
  searching_ = true;
  QPointer<MainForm> self(this);
  std::string chosen;
  bool failed = false;
  {
    if (!objFileSearch &&
        platform::failed(platform::createObject(shellforms::kFileSearchComponent, objFileSearch)))
      objFileSearch.reset();
    platform::Ref<platform::Unknown> search = objFileSearch;
    platform::Variant value;
    failed = !search ||
             platform::failed(platform::putProperty(search.get(), "ProgramKey", gsProgramName)) ||
             platform::failed(platform::callMethod(search.get(), "Start"));
    while (!failed) {
      yieldBriefly();
      if (!self || !Loaded()) break;
      if (platform::failed(platform::getProperty(search.get(), "Finished", value))) {
        failed = true;
        break;
      }
      if (value.toBool().value_or(false)) {
        platform::Variant file;
        if (platform::failed(platform::getProperty(search.get(), "ChosenFile", file)))
          failed = true;
        else
          chosen = file.toString().value_or("");
        break;
      }
    }
  }
  if (!self) return;
  searching_ = false;
  if (failed) {
    ShowMessage(59, 0);
    return;
  }
  if (chosen.empty() || !Loaded()) return;
  if (mainFormSeams().sb_FileOpen)
    mainFormSeams().sb_FileOpen(chosen);
  else
    showNotInThisBuild("Find File", "sb_FileOpen");
}

void MainForm::FilePrefer_Click() {
  const auto& show = mainFormSeams().showPreferences;
  if (!show) {
    showNotInThisBuild("Preferences", "showPreferences");
    return;
  }
  if (!show()) return;
  manageTabForms("close");
  manageTabForms("reopen");
  for (int i = 1; i < controls::Forms::Count(); ++i) {
    const QWidget* w = controls::Forms::Item(i);
    if (w->windowTitle().toStdString().find("NORV Thermo") == std::string::npos) continue;
    StreamDataInputWindow* stream = frmStreamDataInput().get();
    if (stream && stream->Visible()) stream->Activate();
  }
}

namespace {

void openInterfaceFile(const char* command, std::int16_t kind) {
  if (inputWindowServices().sb_OpenInterfaceFile)
    inputWindowServices().sb_OpenInterfaceFile(kind);
  else
    showNotInThisBuild(command, "sb_OpenInterfaceFile");
}

}  // namespace

void MainForm::op_psf_Click() { openInterfaceFile("Import Simulator Interface File", 0); }
void MainForm::FileImportFromSimvo_Click() { openInterfaceFile("Import from SIMVO", 1); }
void MainForm::FileImportFromPackage_Click() {
  openInterfaceFile(commandName(MenuCaption("FileImportFromPackage", -1)).c_str(), 2);
}

void MainForm::FilePrint_Click() {
  if (auto* ops = dynamic_cast<forms::IStandardOps*>(activeChild()); ops && ops->CanPrint()) {
    ops->DoPrint();
    return;
  }
  if (mainFormSeams().showPrintFiles)
    mainFormSeams().showPrintFiles();
  else
    showNotInThisBuild("Print", "showPrintFiles");
}

void MainForm::FilePrintSetup_Click() {
  vbx_CommonDialog->CancelError = false;
  vbx_CommonDialog->Flags = controls::cdlPDPrintSetup;
  try {
    vbx_CommonDialog->ShowPrinter();
  } catch (const std::exception&) {
    // A cancelled or failing printer dialog changes nothing.
  }
}

// ---- the menus' opening, Edit and the toolbar groups ----

void MainForm::MenuInput_Click() {
  if (gbCommandsEnabled) return;
  giCurrentTabForm = 0;
  auto info = fn_objTabInfo();
  const std::string caption =
      info->Count() > 0 ? info->Item(datamodel::IndexKey(long{0}))->sTabFormCaption : "";
  StatusCaption("Loading " + caption);
  controls::Screen::MousePointer(controls::vbHourglass);
  if (inputWindowServices().showTabForm) inputWindowServices().showTabForm(0);
  controls::Screen::MousePointer(controls::vbDefault);
}

// The simulator link's parameters, shown without waiting for them.
void MainForm::RunSimvoParameters_Click() {
  static QPointer<importforms::frmSimvoParameters> parameters;
  if (!parameters) parameters = new importforms::frmSimvoParameters(this);
  parameters->Show();
}

void MainForm::MenuRun_Click() { MenuEnabled("PreviewExecutionFile", -1, true); }

void MainForm::mnuEdit_Click() {
  auto* ops = dynamic_cast<forms::IStandardOps*>(activeChild());
  MenuEnabled("miEditCopy", -1, ops && ops->CanCopy());
  MenuEnabled("miEditSelectAll", -1, ops && ops->CanSelectAll());
}

void MainForm::miEditCopy_Click() {
  if (auto* ops = dynamic_cast<forms::IStandardOps*>(activeChild())) ops->DoCopy();
}

void MainForm::miEditSelectAll_Click() {
  if (auto* ops = dynamic_cast<forms::IStandardOps*>(activeChild())) ops->DoSelectAll();
}

void MainForm::Toolbar1_MouseUp(int button, int shift, int x, int y) {
  (void)shift, (void)x, (void)y;
  if (button == 2) menus_->item("mnuToolbar", -1).menu->popup(QCursor::pos());
}

void MainForm::mnuToolbarItem_Click(std::int16_t Index) {
  if (Index < 0 || Index > 3) return;
  const auto checked = [this](int i) { return MenuChecked("mnuToolbarItem", i); };
  if (!checked(Index)) {
    switch (Index) {
    case 0: sb_AddFileButtons(); break;
    case 1: sb_AddFindButtons(checked(0)); break;
    case 2: sb_AddInputButtons(checked(0), checked(1)); break;
    default: sb_AddToolsButtons(checked(0), checked(1), checked(2)); break;
    }
  } else {
    std::vector<std::string> keys;
    switch (Index) {
    case 0: keys = {"NEW", "OPEN", "SAVE", "PREVIEW", "FILESEP", "Print"}; break;
    case 1: keys = {"FIND", "FINDSEP"}; break;
    case 2: {
      const int m = fn_iFormsMax() + (gbHasPropertyBlocks ? 1 : 0);
      for (int k = 1; k <= m; ++k)
        keys.push_back("INPUT" + std::to_string(k));
      keys.push_back("INPUTSEP");
      break;
    }
    default: keys = {"DIAGRAM", "RUN", "TOOLSSEP", "EXIT", "HELP"}; break;
    }
    for (const std::string& key : keys)
      if (Toolbar1->Button(key)) Toolbar1->Remove(key);
  }
  MenuChecked("mnuToolbarItem", Index, !checked(Index));
  Toolbar1->setVisible(checked(0) || checked(1) || checked(2) || checked(3));
  sb_SetDiagramButton();
}

// ---- View ----

void MainForm::ViewStructuredStorage_Click() {
  // The storage mode is not offered: View Storage shows the status window.
  if (mainFormSeams().showStatusWindow)
    mainFormSeams().showStatusWindow();
  else
    showNotInThisBuild("View Storage", "showStatusWindow");
}

void MainForm::ViewPreviewExecutionFile_Click() {
  const MainFormSeams& seams = mainFormSeams();
  if (isUntitledCase(gsCasePath)) {
    if (!seams.sb_FileSaveAs) {
      showNotInThisBuild("Preview Input File", "sb_FileSaveAs");
      return;
    }
    if (seams.sb_FileSaveAs() != SaveAsResult::Written) return;
  } else {
    sb_CheckOutputIsCurrent(gsPropOutExt);
  }
  if (!seams.showTextViewer) {
    showNotInThisBuild("Preview Input File", "showTextViewer");
    return;
  }
  if (!gbInputChanged) {
    seams.showTextViewer(kViewerCaseFile, true);
    return;
  }
  // The check answers false when the user chose to correct the property data.
  if (!fn_vCheckPPDataSetCount()) {
    if (inputWindowServices().showOldStyleProperties)
      inputWindowServices().showOldStyleProperties();
    else
      showNotInThisBuild("Preview Input File", "fPPP");
    return;
  }
  // A deck that was not written (message 79 shown, or declined) is not shown.
  if (sb_WriteInputCards(gsCaseStem + gsRunDeckExt, caseWriteContext()) != DeckWriteResult::Written)
    return;
  seams.showTextViewer(kViewerRunDeck, true);
}

void MainForm::ViewDiagram_Click() {
  const std::string remembered = activeDiagram_;
  activeDiagram_ = "Input";
  sb_ShowExchDiagram();
  if (!inputDrawing_) activeDiagram_ = remembered;
}

void MainForm::ViewStart_Click() {
  if (mainFormSeams().showWelcome)
    mainFormSeams().showWelcome(false);
  else
    showNotInThisBuild("Start Project", "frmWelcome");
}

// ---- Diagram ----

QObject* MainForm::activeDrawing() const {
  if (activeDiagram_ == "Input") return inputDrawing_;
  if (activeDiagram_ == "Output") return outputDrawing_;
  return nullptr;
}

void MainForm::mnuDiagramDistributor_Click(std::int16_t Index) {
  for (int i = 0; i <= distributorStreams_; ++i)
    if (menus_->find("mnuDiagramDistributor", i)) MenuChecked("mnuDiagramDistributor", i, false);
  if (menus_->find("mnuDiagramDistributor", Index))
    MenuChecked("mnuDiagramDistributor", Index, true);
  // Only a registered drawing window is told what to draw.
  if (QObject* drawing = activeDrawing())
    drawing->setProperty("CurrentMenu", QVariant::fromValue<qint16>(Index));
  sb_ShowExchDiagram();
}

void MainForm::mnuDiagramRedraw_Click() {}

void MainForm::mnuDiagramCopy_Click() {
  if (QObject* drawing = activeDrawing()) QMetaObject::invokeMethod(drawing, "sb_CopyDiagram");
}

void MainForm::mnuDiagramPrint_Click() {
  if (QObject* drawing = activeDrawing()) QMetaObject::invokeMethod(drawing, "sb_PrintDiagram");
}

void MainForm::mnuDiagramHelp_Click() { forms::sb_ShowHelp(forms::kHelpDiagram); }

void MainForm::mnuDiagramClose_Click() {
  QObject* drawing = activeDrawing();
  if (auto* form = dynamic_cast<controls::FormLifeCycle*>(drawing))
    form->Unload(controls::vbFormCode);
  else if (auto* widget = qobject_cast<QWidget*>(drawing))
    widget->close();
}

// ---- Run and Output ----

void MainForm::RunCalcAll_Click(std::int16_t Index) {
  // The results read stay until the run starts (sb_RunCalculation clears
  // them then): a run stopped at its save question reads nothing again.
  if (MdiForm::WindowState() == controls::vbMinimized) MdiForm::WindowState(controls::vbNormal);
  const std::int16_t mode = runModeOfEntry(Index);
  if (mode == 0) return;
  if (mainFormSeams().sb_RunCalculation)
    mainFormSeams().sb_RunCalculation(mode);
  else
    showNotInThisBuild(commandName(MenuCaption("RunCalcAll", Index)), "sb_RunCalculation");
}

void MainForm::OP_Click() {
  controls::Screen::MousePointer(controls::vbHourglass);
  StatusCaption("Reading output from INTOUT");
  // Without the results part the file is not read, and the entries that need
  // its results stay off.
  if (mainFormSeams().sb_EnableResultsMenus) mainFormSeams().sb_EnableResultsMenus();
  const bool read = gbResultsRead;
  StatusCaption("");
  controls::Screen::MousePointer(controls::vbDefault);
  const StreamOutputs streams =
      streamOutputs(read, gbPropSectionRead, gbSthxSectionRead, giFracSections);
  MenuEnabled("op_Strm_Prop", -1, streams.properties);
  MenuEnabled("op_Strm_Thx", -1, streams.heatRelease);
  MenuEnabled("op_Strm_Composition", -1, streams.compositions);
  for (const TextOutput& output : textOutputs())
    MenuEnabled(output.item, -1, textOutputEnabled(gsCaseStem, gsRunStem, output.extension));
}

void MainForm::op_Results_Click(std::int16_t Index) {
  if (inputWindowServices().sb_ShowResults) {
    inputWindowServices().sb_ShowResults(Index);
    return;
  }
  // Entry 1 is the full-results report, which is here.
  if (Index == 1) {
    sb_FullResults();
    return;
  }
  showNotInThisBuild(commandName(MenuCaption("op_Results", Index)), "sb_ShowResults");
}

void MainForm::op_ResultsSubMenuItem_Click(std::int16_t Index) { sb_ResultsSubMenuHook(Index); }
void MainForm::op_XMLFormDesignsItem_Click(std::int16_t Index) { sb_ResultsSubMenuHook(Index); }

namespace {

void showStreamTable(const std::function<void()>& show, const char* command, const char* routine) {
  if (show)
    show();
  else
    showNotInThisBuild(command, routine);
}

}  // namespace

void MainForm::op_Strm_Prop_Click() {
  showStreamTable(mainFormSeams().sb_ShowStreamPropOutput, "Stream Properties",
                  "sb_ShowStreamPropOutput");
}
void MainForm::op_Strm_Thx_Click() {
  showStreamTable(mainFormSeams().sb_ShowStreamTHXOutput, "T- h - x", "sb_ShowStreamTHXOutput");
}
void MainForm::op_Strm_Composition_Click() {
  showStreamTable(mainFormSeams().sb_ShowStreamCompOutput, "Stream Compositions",
                  "sb_ShowStreamCompOutput");
}

void MainForm::openTextOutput(const std::string& extension, std::int16_t kind) {
  if (!isUntitledCase(gsCasePath)) sb_CheckOutputIsCurrent(extension);
  if (mainFormSeams().showTextViewer)
    mainFormSeams().showTextViewer(kind, false);
  else
    showNotInThisBuild("Output", "showTextViewer");
}

void MainForm::op_Brief_Click() { openTextOutput(gsBriefExt, 5); }
void MainForm::op_lp_Click() { openTextOutput(gsLinePrinterExt, 0); }
void MainForm::op_tt_Click() { openTextOutput(gsColumn80Ext, 1); }
void MainForm::op_pp_Click() { openTextOutput(gsPropOutExt, 2); }

void MainForm::op_errors_Click() {
  if (!isUntitledCase(gsCasePath)) sb_CheckOutputIsCurrent(gsInterfaceExt);
  // Without errors the window takes its normal background.
  const bool errors = giDiagErrors > 0 || gbRunError;
  if (mainFormSeams().showErrorLog)
    mainFormSeams().showErrorLog(errors);
  else
    showNotInThisBuild("Error Message / Log", "showErrorLog");
}

void MainForm::sb_FullResults() {
  objFullResults.reset();
  if (platform::failed(platform::createObject(shellforms::kFullResultsComponent, objFullResults)) ||
      !objFullResults) {
    objFullResults.reset();
    ShowMessage(80, 48);
    return;
  }
  if (!isUntitledCase(gsCasePath)) sb_CheckOutputIsCurrent(gsLinePrinterExt);
  const std::string listing = gsCaseStem + gsLinePrinterExt;
  platform::Variant argument(listing), report;
  if (platform::failed(
          platform::callMethod(objFullResults.get(), "Report", std::span(&argument, 1), &report))) {
    platform::Variant failure;
    if (platform::failed(platform::callMethod(objFullResults.get(), "Failure", {}, &failure)))
      ShowMessage(80, 48);
    else
      platform::messageBox(failure.toString().value_or(""), gsProgramName,
                           platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  const std::string name = report.toString().value_or("");
  if (name.empty()) return;
  // One full results window: a new report replaces the last one's window.
  static QPointer<shellforms::frmBrowser> fullResults;
  if (fullResults) {
    fullResults->Unload(controls::vbFormCode);
    if (QMdiSubWindow* sub = fullResults->subWindow())
      delete sub;
    else
      delete fullResults.data();
  }
  auto* browser = new shellforms::frmBrowser();
  fullResults = browser;
  // The results choice that opens it: a run and a case change close it.
  browser->Tag = "1";
  addChild(browser);
  browser->FileName(listing);
  browser->StartAddress =
      QUrl::fromLocalFile(QString::fromStdString(name)).toString().toStdString();
  browser->Show(controls::vbModeless);
}

// ---- Window ----

void MainForm::WindowCascade_Click() { forms::sb_WindowCascade(); }
void MainForm::Window_ArrangeIcons_Click() { forms::sb_WindowArrangeIcons(); }
void MainForm::WindowCloseAll_Click() {
  manageTabForms("close");
  closeResultWindows();
  // The thermodynamics input window outlives the closing of the tabbed
  // forms (the preferences reopen them around it); Close All closes it as
  // its close box does, with the question about its changes.
  for (int i = controls::Forms::Count() - 1; i >= 1; --i) {
    auto* form = dynamic_cast<controls::Form*>(controls::Forms::Item(i));
    if (!form || form->Caption() != kStreamPropertiesCaption || !form->isVisible()) continue;
    if (QMdiSubWindow* sub = form->subWindow())
      sub->close();
    else
      form->close();
  }
}

// ---- Help ----

void MainForm::HelpProgram_Click() {
  if (QWidget* child = activeChild()) {
    const std::string type = typeName(child);
    for (const char* own : kOwnHelpWindows)
      if (type == own) {
        QWidget* target = child->focusWidget() ? child->focusWidget() : child;
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::AltModifier));
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::AltModifier));
        return;
      }
  }
  std::error_code ec;
  if (gsHelpFile.empty() || !std::filesystem::is_regular_file(gsHelpFile, ec)) {
    ShowMessage(28, 0);
    return;
  }
  forms::sb_ShowHelp(forms::kHelpContents);
}

void MainForm::HelpHelp_Click() {
  vbx_CommonDialog->HelpCommand = controls::cdlHelpHelpOnHelp;
  vbx_CommonDialog->ShowHelp();
}

void MainForm::HelpAbout_Click() { showModal<shellforms::AboutForm>(this); }
void MainForm::HelpAcknowledgements_Click() { showModal<shellforms::frmAcknowledgements>(this); }

// ---- the welcome dialog ----

namespace {
// The form monitor, made by the View menu's command and deleted by its Close.
QPointer<shellforms::frmMonitor>& formMonitor() {
  static QPointer<shellforms::frmMonitor> monitor;
  return monitor;
}
}  // namespace

shellforms::frmMonitor* MainForm::monitor() const {
  shellforms::frmMonitor* m = formMonitor();
  return m && m->Loaded() ? m : nullptr;
}

void MainForm::ViewMonitor_Click() {
  QPointer<shellforms::frmMonitor>& m = formMonitor();
  if (!m) {
    shellforms::MonitorServices services;
    services.openTabbedForm = [this](std::int16_t Index) { Menu_Input_ControlArray_Click(Index); };
    services.openProperties = [this] { InputProperty_Click(); };
    services.popupMenu = [this](QPoint at) { menus_->item("mnuMonitor", -1).menu->popup(at); };
    m = new shellforms::frmMonitor(std::move(services), this);
    m->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  m->Load();
  MenuChecked("mnuMonitorTop", -1, m->Topmost());
  m->Show(controls::vbModeless);
  m->raise();
}

void MainForm::mnuMonitorTop_Click() {
  const bool top = !MenuChecked("mnuMonitorTop", -1);
  MenuChecked("mnuMonitorTop", -1, top);
  if (shellforms::frmMonitor* m = monitor()) m->Topmost(top);
}

void MainForm::mnuMonitorClose_Click() {
  QPointer<shellforms::frmMonitor>& m = formMonitor();
  if (!m) return;
  // Its rows are made by the load: the next View command makes a new one.
  if (m->Loaded()) m->Unload(controls::vbFormCode);
  delete m;
}

void showWelcomeDialog(bool atStartUp) {
  MainForm* main = MainForm::current();
  // One welcome dialog, made on first use and loaded anew for each showing
  // (the load reads the recent files again).
  static QPointer<shellforms::frmWelcome> welcome;
  if (welcome && welcome->parentWidget() != main) {
    if (welcome->Loaded()) welcome->Unload(controls::vbFormCode);
    delete welcome;
  }
  if (!welcome) {
    shellforms::WelcomeServices services;
    services.mainWindow = main;
    services.FileNew_Click = [] {
      if (MainForm* m = MainForm::current()) m->FileNew_Click();
    };
    services.sb_FileOpen = [](const std::string& name) {
      if (mainFormSeams().sb_FileOpen)
        mainFormSeams().sb_FileOpen(name);
      else
        showNotInThisBuild(name == " " ? "Existing" : "Open", "sb_FileOpen");
    };
    welcome = new shellforms::frmWelcome(services, main);
  }
  welcome->Load();
  if (atStartUp) {
    welcome->CloseButton->Caption("&Quit " + gsProgramName);
    welcome->Show(controls::vbModal);
  } else {
    welcome->CloseButton->setEnabled(true);
    welcome->Show(controls::vbModeless);
    welcome->raise();
  }
}

}  // namespace keld::app::mainform
