// The main window's case-file commands (File New, Open, Save, Save As and the
// recent-file entries), its case-file dialog, and the seams of the case
// files, the interface files and the text output windows.
#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "app/util/main_window_services.h"
#include "app/files/filemgmt.h"
#include "app/files/forms/frm_notepad.h"
#include "app/files/forms/prfiles.h"
#include "app/files/interface_files.h"
#include "app/files/recent_files.h"
#include "app/import/forms/import_forms.h"
#include "app/mainform/main_form.h"
#include "app/mainform/window_seams.h"
#include "app/run/forms/run_windows.h"
#include "app/shell/program_init.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/program_state.h"
#include "app/util/services/special_menus.h"
#include "app/util/services/xml_input_file.h"
#include "platform/ui.h"

namespace keld::app::mainform {

CaseFileDialogAnswer MainForm::ShowCaseFileDialog(const CaseFileDialogRequest& request) {
  controls::CommonDialog& d = *vbx_CommonDialog;
  const std::string name = d.FileName, title = d.FileTitle;
  d.DialogTitle = request.title;
  d.Filter = request.filter;
  d.FilterIndex = request.filterIndex;
  d.Flags = request.flags;
  d.DefaultExt = request.defaultExt;
  d.FileName = request.fileName;
  d.CancelError = true;
  try {
    if (request.kind == CaseDialogKind::Open)
      d.ShowOpen();
    else
      d.ShowSave();
  } catch (const controls::CommonDialogError& e) {
    d.FileName = name;
    d.FileTitle = title;
    return {e.Number(), {}};
  }
  return {0, d.FileName};
}

void MainForm::installCaseFiles() {
  commands_["FileNew"] = [](int) { app::FileNew_Click(); };
  commands_["FileOpen"] = [](int) { app::FileOpen_Click(); };
  commands_["FileSave"] = [](int) { app::FileSave_Click(); };
  commands_["FileSaveAs"] = [](int) { app::FileSaveAs_Click(); };
  commands_["FileControlArray"] = [](int i) {
    app::FileControlArray_Click(static_cast<std::int16_t>(i));
  };

  MainFormSeams& seams = mainFormSeams();
  if (!seams.sb_FileNew) seams.sb_FileNew = app::sb_FileNew;
  if (!seams.sb_FileOpen) seams.sb_FileOpen = app::sb_FileOpen;
  if (!seams.sb_FileSave) seams.sb_FileSave = app::sb_FileSave;
  if (!seams.sb_FileSaveAs)
    seams.sb_FileSaveAs = [] {
      switch (app::sb_FileSaveAs()) {
      case SaveAsOutcome::Written: return SaveAsResult::Written;
      case SaveAsOutcome::Cancelled: return SaveAsResult::Cancelled;
      default: return SaveAsResult::Failed;
      }
    };
  if (!seams.sb_SelectFirstInputPage) seams.sb_SelectFirstInputPage = app::sb_ShowInputDiagram;
  if (!seams.showTextViewer)
    seams.showTextViewer = [](std::int16_t slot, bool readAgain) {
      if (!textoutput::showTextViewer(slot, readAgain))
        platform::messageBox("The program has no viewer of the output kind " +
                                 std::to_string(slot) + ".",
                             gsProgramName, platform::kMbOk | platform::kMbIconInformation);
    };
  if (!seams.showPrintFiles) seams.showPrintFiles = [this] { textoutput::showPrintFiles(this); };
  // Where a printed document went: the status line, and a box for a file the
  // user chose in the print dialog.
  controls::Printer::setFileNotice([](const std::string& path, bool asked) {
    keld::app::MainForm().StatusCaption("Printed to " + path);
    if (asked)
      platform::messageBox("The document was printed to the file\r" + path, gsProgramName,
                           platform::kMbOk | platform::kMbIconInformation);
  });
  if (!initProgramServices().sb_LoadRecentFiles)
    initProgramServices().sb_LoadRecentFiles = app::sb_LoadRecentFiles;
  if (!interfaceImportServices().QueryPSF) importforms::installImportServices();
  if (!inputWindowServices().sb_OpenInterfaceFile)
    inputWindowServices().sb_OpenInterfaceFile = [](std::int16_t kind) {
      app::sb_OpenInterfaceFile(kind);
    };

  CaseFileServices& files = caseFileServices();
  files.FileNew_Click = [this] { FileNew_Click(); };
  // Until the drawings are built the status panel says that the diagram is
  // missing; no box interrupts an open.
  files.ViewDiagram_Click = [this] {
    if (exchDiagramWindowInstalled())
      ViewDiagram_Click();
    else
      StatusCaption(kNoInputDiagramText);
  };
  files.releaseResultsViewer = [this] { objViewer.reset(); };
  files.releaseFullResults = [this] { objFullResults.reset(); };
  files.closeRunWindows = [] { runforms::resetRunForms(); };
  files.closeResultWindows = [] { closeResultWindows(); };
  // The configuration a case read from an XML file brings with it: the file
  // its thermodynamics definitions come from.
  files.clearThermoConfiguration = [] { gsLastXMLInputFile.clear(); };
  textoutput::setViewerFrame(this);
}

}  // namespace keld::app::mainform
