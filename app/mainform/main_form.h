#pragma once
// The main window of keld: the multiple-document frame with the menu bar, the
// toolbar Toolbar1 with its image list, the status bar with the panels
// Resources, Status, Mode and ItemCode, the resource timer, the trace panel,
// the common dialogs and the hidden return button. It implements the
// main-window interface the program's services use and the placement the
// shell saves. Loading it runs the whole interactive start-up; closing it is
// refused during a run, asks about unsaved input and saves the placement.

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/controls/common_dialog.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/status_bar.h"
#include "app/controls/timer.h"
#include "app/controls/toolbar.h"
#include "app/import/simvo_preferences.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/trace_collector.h"
#include "app/util/main_window_services.h"
#include "app/util/unit_system.h"
#include "platform/unknown.h"

class QFrame;
class QPlainTextEdit;

namespace keld::app::shellforms {
class frmMonitor;
}

namespace keld::app::mainform {

class MenuBar;

class MainForm final : public controls::MdiForm, public MainWindowServices, public PlacedWindow {
  Q_OBJECT
 public:
  // MDIForm_Initialize: the window object is made in the thermal input mode.
  MainForm();
  ~MainForm() override;
  // The main window in force (the last one made and not yet destroyed), or null.
  static MainForm* current();

  // ---- public variables ----
  std::shared_ptr<void> objViewer;
  // The storage wrapper over the simulator case's storage (set by whoever
  // opens one; nothing in this build does).
  platform::Ref<platform::Unknown> stgwrap1;
  std::shared_ptr<void> LocalStorage;
  std::shared_ptr<void> TraceStorage;
  std::int16_t& iMechDebug() { return app::iMechDebug; }
  bool bDebug = false;
  bool bTrace = false;
  std::unique_ptr<NORVTrace> trace;
  // The simulator link's preferences, made with their defaults on first use.
  psf::SIVXPREF& simvoPreferences() { return psf::simvoPreferences(); }
  EngineRef& engine() { return app::engine; }
  std::shared_ptr<void> myStreamData;

  // ---- public members, in the order of the window's interface ----
  UnitSystem* SysUnitSystem() const override { return m_UnitSystem.get(); }
  QObject* InputDrawingForm() const { return inputDrawing_; }
  QObject* OutputDrawingForm() const { return outputDrawing_; }
  void StatusCaption(const std::string& text) override;
  std::string StatusCaption() const;
  void ModeCaption(const std::string& text) override;
  void ItemCaption(const std::string& text) override;
  void ResourceCaption(float percent) override;
  void Toggle();
  void ThermalModeAvailable(bool value);
  void MechanicalModeAvailable(bool value);
  void DesignRevMI_Click();
  void FileNew_Click();
  void LoadPosFromINI();
  void fitLargestChild();
  std::string fn_sINIPosPrefix() const;
  void InputProperty_Click() override;
  void Menu_Input_ControlArray_Click(std::int16_t Index);
  void TANLOMode(std::int32_t value) override;
  std::int32_t TANLOMode() const { return inputMode_.TANLOMode(); }
  void mnuDiagramClose_Click();
  void mnuDiagramDistributor_Click(std::int16_t Index);
  void mnuDiagramPrint_Click();
  void mnuDiagramRedraw_Click();
  void sb_FullResults();
  void OP_Click();
  void RunCalcAll_Click(std::int16_t Index);
  std::string ActiveDiagram() const { return activeDiagram_; }
  void ActiveDiagram(const std::string& value) { activeDiagram_ = value; }
  void InputDrawingForm(QObject* form) { inputDrawing_ = form; }
  void OutputDrawingForm(QObject* form) { outputDrawing_ = form; }
  void ViewDiagram_Click();
  std::int16_t NumberOfDistributorStreams() const { return distributorStreams_; }
  void NumberOfDistributorStreams(std::int16_t value) { distributorStreams_ = value; }
  bool CheckForOtherPPPActive(const std::string& sOtherCaption, const std::string& sFormName,
                              bool bShowMessage = true) const;
  bool PPPDataNewStyle() const;
  bool WipedOut() const { return wipedOut_; }
  void WipedOut(bool value) { wipedOut_ = value; }
  void m_UnitSystem_Modified() {}

  // ---- the other handlers this build runs ----
  void FileExit_Click();
  void xx_Click() {}
  void Menu_Special_Input_ControlArray_Click(std::int16_t Index);
  void InputPropertyDeprecated_Click();
  void ViewFind_Click();
  void SystemResourceTimer_Timer();
  // A toolbar button's click (the command of its key).
  void Toolbar1_ButtonClick(const std::string& key);

  // ---- File, Edit, View, Diagram, Run, Output, Window, Help and Toolbar
  // menu commands, and the handlers of the menus' opening ----
  void FileFindFile_Click();
  void FilePrefer_Click();
  void op_psf_Click();
  void FileImportFromSimvo_Click();
  void FileImportFromPackage_Click();
  void FilePrint_Click();
  void FilePrintSetup_Click();
  void MenuFile_Click() {}
  void MenuInput_Click();
  void MenuRun_Click();
  void RunSimvoParameters_Click();
  void mnuEdit_Click();
  void miEditCopy_Click();
  void miEditSelectAll_Click();
  void mnuToolbarItem_Click(std::int16_t Index);
  void Toolbar1_MouseUp(int button, int shift, int x, int y);
  void ViewStructuredStorage_Click();
  void ViewPreviewExecutionFile_Click();
  void ViewStart_Click();
  void mnuDiagramCopy_Click();
  void mnuDiagramHelp_Click();
  void op_Results_Click(std::int16_t Index);
  void op_ResultsSubMenuItem_Click(std::int16_t Index);
  void op_XMLFormDesignsItem_Click(std::int16_t Index);
  void op_Strm_Prop_Click();
  void op_Strm_Thx_Click();
  void op_Strm_Composition_Click();
  void op_Brief_Click();
  void op_lp_Click();
  void op_tt_Click();
  void op_pp_Click();
  void op_errors_Click();
  void WindowCascade_Click();
  void Window_ArrangeIcons_Click();
  void WindowCloseAll_Click();
  void HelpProgram_Click();
  void HelpHelp_Click();
  void HelpAbout_Click();
  void HelpAcknowledgements_Click();
  void ViewMonitor_Click();
  void mnuMonitorTop_Click();
  void mnuMonitorClose_Click();
  // The form monitor while it is loaded, or null.
  shellforms::frmMonitor* monitor() const;
  // The full-results report generator of the last report (objFullResults).
  platform::Ref<platform::Unknown> objFullResults;
  // The file-search component, made on the first Find File.
  platform::Ref<platform::Unknown> objFileSearch;
  // The active child window's form, or null.
  QWidget* activeChild() const;

  // Runs the menu item's command: its handler, or the box saying that it is
  // not in this build.
  void runMenuCommand(const std::string& name, int index);
  // Whether the menu item's handler is in this build.
  bool commandBuilt(const std::string& name) const;

  // ---- the window's handlers ----
  void MDIForm_Load() { Form_Load(); }
  void MDIForm_Activate();
  void MDIForm_Deactivate();
  void MDIForm_DblClick();
  void MDIForm_MouseUp(int button, int shift, float x, float y);
  void MDIForm_Resize();

  // ---- controls ----
  MenuBar& menus() const { return *menus_; }
  controls::Toolbar* Toolbar1;
  controls::ImageList ImageList1;
  controls::StatusBar* StatusBar1;
  controls::TimerControl* SystemResourceTimer;
  QFrame* sspTrace;
  QPlainTextEdit* txtTrace;
  controls::CommandButton* cmdReturnToSIMVO;
  controls::CommonDialog* vbx_Utility;
  controls::CommonDialog* vbx_CommonDialog;
  std::unique_ptr<UnitSystem> m_UnitSystem;

  // ---- MainWindowServices ----
  bool Enabled() const override { return isEnabled(); }
  void Enabled(bool value) override { setEnabled(value); }
  int ScaleHeight() const override { return MdiForm::ScaleHeight(); }
  void Arrange(int arrangement) override;
  std::string CaseFilePath() const override { return vbx_CommonDialog->FileName; }
  void CaseFilePath(const std::string& path) override { vbx_CommonDialog->FileName = path; }
  std::string CaseFileTitle() const override { return vbx_CommonDialog->FileTitle; }
  CaseFileDialogAnswer ShowCaseFileDialog(const CaseFileDialogRequest& request) override;
  bool ReturnToSIMVOEnabled() const override;
  void ReturnToSIMVOEnabled(bool value) override;
  std::vector<std::string> ToolButtonKeys() const override { return Toolbar1->Keys(); }
  bool ToolButtonEnabled(const std::string& key) const override;
  void ToolButtonEnabled(const std::string& key, bool value) override;
  std::vector<std::pair<std::string, int>> MenuItems() const override;
  std::string MenuCaption(const std::string& name, int index) const override;
  void MenuCaption(const std::string& name, int index, const std::string& text) override;
  bool MenuEnabled(const std::string& name, int index) const override;
  void MenuEnabled(const std::string& name, int index, bool value) override;
  bool MenuVisible(const std::string& name, int index) const override;
  void MenuVisible(const std::string& name, int index, bool value) override;
  bool MenuChecked(const std::string& name, int index) const;
  void MenuChecked(const std::string& name, int index, bool value);
  void sb_EnableToolButton(const std::string& key, int index, bool enabled,
                           bool alternate) override;
  std::shared_ptr<void> ThermoStreams() const override { return myStreamData; }
  void ThermoStreams(std::shared_ptr<void> streams) override { myStreamData = std::move(streams); }
  void Caption(const std::string& text) override { MdiForm::Caption(text); }
  std::string Caption() const override { return MdiForm::Caption(); }
  void MenuLoad(const std::string& name, int index) override;
  void SysUnitSystemUnitSet(std::int16_t code) override;
  void BusyPointer(bool busy) override;

  // ---- PlacedWindow ----
  std::int16_t WindowState() const override;
  void WindowState(std::int16_t state) override;
  std::int32_t Width() const override { return MdiForm::Width(); }
  void Width(std::int32_t twips) override { MdiForm::Width(twips); }
  std::int32_t Height() const override { return MdiForm::Height(); }
  void Height(std::int32_t twips) override { MdiForm::Height(twips); }
  std::int32_t Top() const override { return MdiForm::Top(); }
  void Top(std::int32_t twips) override { MdiForm::Top(twips); }
  std::int32_t Left() const override { return MdiForm::Left(); }
  void Left(std::int32_t twips) override { MdiForm::Left(twips); }
  std::int32_t ScreenWidth() const override;
  std::int32_t TwipsPerPixelX() const override;
  std::int32_t TwipsPerPixelY() const override;

  // Called once the window has unloaded (the program's end).
  std::function<void()> onUnloaded;

 protected:
  void Form_Load() override;
  void QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A start-up step of a part that may not be in this build: run it, or say
  // so in the trace and the status panel.
  void startStep(const std::function<void()>& step, const std::string& name);
  void placeTraceBox();
  void installCloseServices();
  void installCommands();
  void installInputWindows();
  void installRunWindows();
  void installResultWindows();
  // The case-file commands, the recent-file list, the interface files and
  // the text output windows.
  void installCaseFiles();
  // The commands of the shell's menus (shell_commands.cpp) and the handlers
  // of the menus' opening.
  void installShellCommands();
  void menuOpened(const std::string& name);
  // Opens a text output of the Output menu.
  void openTextOutput(const std::string& extension, std::int16_t kind);
  // The drawing window the Diagram menu acts on, or null.
  QObject* activeDrawing() const;
  std::map<std::string, std::function<void()>> openings_;
  bool searching_ = false;

  MenuBar* menus_;
  std::map<std::string, std::function<void(int)>> commands_;
  // MDIForm_Initialize: the thermal input mode.
  InputModeSwitch inputMode_;
  std::string activeDiagram_;
  QPointer<QObject> inputDrawing_;
  QPointer<QObject> outputDrawing_;
  std::int16_t distributorStreams_ = 0;
  // The Status panel's own tip, while a notice holds it.
  std::string statusTip_;
  bool wipedOut_ = false;
};

// Unloads every open window that shows results (a tag of
// isResultWindowTag), the tabbed input forms aside, whose tags are their
// numbers: what a case change and Close All do with the last run's windows.
void closeResultWindows();

// The main window's Tag text with which the welcome dialog ends the program.
inline constexpr const char* kQuitProgramNow = "Quit Program Now";

}  // namespace keld::app::mainform
