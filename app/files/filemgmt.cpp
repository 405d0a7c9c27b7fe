#include "app/files/filemgmt.h"

#include "app/util/outside_components.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "app/files/recent_files.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/input_check.h"
#include "app/inputaccess/lookup/materials.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/shell/command_line.h"
#include "app/shell/input_reset.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/file_helpers.h"
#include "app/util/services/special_menus.h"
#include "platform/atomic_file.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

CaseFileServices gServices;

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string trimBlanks(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// The last three characters of the trimmed path, upper-cased.
std::string lastThree(const std::string& path) {
  const std::string t = upper(trimBlanks(path));
  return t.size() >= 3 ? t.substr(t.size() - 3) : t;
}
// The file name without its folders.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
bool containsUntitled(const std::string& path) {
  return lower(path).find("untitled." + lower(gsProgPrefix) + "i") != std::string::npos;
}

void busy(bool on) { MainForm().BusyPointer(on); }

// The case file that the run's messages, the data sheets and the unit-set
// change name is the one the main window holds open: New, Open, Save and
// Save As leave it so.
void noteCaseFile() { gsCaseFile = MainForm().CaseFilePath(); }

void manageTabForms(const std::string& command) {
  if (specialEditServices().sb_ManageTabForms) specialEditServices().sb_ManageTabForms(command);
}

// Step 1 of New and Open (and of the main window's close): the user's answer
// to message 4 while the input is changed. False ends the command: Cancel,
// or Yes with a save that did not write the case.
bool savedOrDiscarded() {
  if (!gbInputChanged) return true;
  const std::int16_t answer = ShowMessage(4, 3);
  if (answer == platform::kIdCancel) return false;
  if (answer == platform::kIdYes) return sb_FileSave();
  return true;
}

// The data set back to a new case: the databank reloaded with its material
// lists (a reload drops them, and without them the material codes of records
// 141 to 143 read as no entry and are lost), the defaults, the inlet
// distribution's flag cleared.
void resetCase() {
  sb_LoadCompiledDatabank();
  sb_FillMaterialEnumerations();
  sb_ResetInputData();
  sb_ClearSpecialFlag();
}

// A case file of the program's own input extension is read with its yes/no
// and list values checked, and so resolved to their entries, as the command
// line reads it: read unchecked, a list value keeps its default entry under
// the text read (the example's data source 1 stays the default 3), and the
// next save writes the default and drops the stream's property tables.
void readCase(const std::string& path) {
  gbReadError = false;
  gbReadQRI = hasInputExtension(path);
  sb_ReadInputCards(path);
}

// Copies the file whole or not at all; on failure a box names both files.
bool copyCaseFile(const std::string& source, const std::string& target) {
  std::string why;
  platform::ReadFault fault = platform::ReadFault::None;
  std::optional<std::string> failure;
  if (auto bytes = platform::readWholeFile(source, kMaxDeckFileBytes, &why, &fault))
    failure = platform::writeFileAtomically(target, *bytes, 0644, false);
  else if (fault == platform::ReadFault::NotRegular)
    failure = "it is not a file";
  else if (fault == platform::ReadFault::TooLarge)
    failure = "it is too large for an input file";
  else
    failure = why;
  if (!failure) return true;
  platform::messageBox("The file " + source + " could not be copied to " + target + ":" + kCrLf +
                           *failure,
                       gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  return false;
}

// A save of the case file: the case with what the file holds besides it.
DeckWriteContext caseFileWriteContext() {
  DeckWriteContext context = caseWriteContext();
  context.extras = &caseDeckExtras();
  return context;
}

// Before the case is saved over another existing case file: that file's
// comment lines and further cases are lost with it, which the user is told
// first. Yes replaces it, No chooses another name, Cancel saves nothing.
std::int16_t askBeforeReplacing(const std::string& target) {
  if (!fn_bFileExists(target)) return platform::kIdYes;
  const DeckExtras theirs = fn_objDeckExtrasOfFile(target);
  if (theirs.empty()) return platform::kIdYes;
  std::string what;
  if (theirs.furtherCases() > 0)
    what = std::to_string(theirs.furtherCases()) +
           (theirs.furtherCases() == 1 ? " case after its first" : " cases after its first");
  if (theirs.commentLines() > 0)
    what += (what.empty() ? "" : " and ") + std::to_string(theirs.commentLines()) +
            (theirs.commentLines() == 1 ? " comment line" : " comment lines");
  if (what.empty()) what = "lines that are not part of its first case";
  return static_cast<std::int16_t>(platform::messageBox(
      "The file " + target + " holds " + what + ", which " + gsProgramName +
          " has not loaded. Replacing the file loses them." + kCrLf + kCrLf +
          "Replace it? (No chooses another name.)",
      gsProgramName, platform::kMbYesNoCancel | platform::kMbIconExclamation));
}

CaseFileDialogRequest saveDialog(const std::string& letters, const std::string& proposed) {
  CaseFileDialogRequest r;
  r.kind = CaseDialogKind::Save;
  r.title = "Save File";
  r.filter = letters + " File (*." + letters + ")|*." + letters;
  r.flags = 6;
  r.fileName = proposed;
  return r;
}

// How an import ended.
enum class Import { Read, Abandoned };

// An import whose target already exists: copied over it when the user said
// Yes, else to a file the user chooses; a cancelled choice leaves the case on
// the target's name without copying. False when a copy fails.
bool copyOverOrElsewhere(MainWindowServices& main, bool overwrite, const std::string& source,
                         const std::string& target, const char* extension) {
  if (overwrite) {
    main.CaseFilePath(target);
    return copyCaseFile(source, target);
  }
  const CaseFileDialogAnswer chosen = main.ShowCaseFileDialog(saveDialog(extension, target));
  if (chosen.error != 0) {
    main.CaseFilePath(target);
    return true;
  }
  if (!copyCaseFile(source, chosen.path)) return false;
  main.CaseFilePath(chosen.path);
  return true;
}

// The older input file: copied to the input extension, then read.
Import importOlderInput(const std::string& source) {
  MainWindowServices& main = MainForm();
  main.StatusCaption("Converting input file format");
  const std::string target = source.substr(0, source.size() - 3) + upper(gsProgPrefix) + "I";
  const std::string title = "KELD File Import";
  const std::string intro = "This file format is not supported directly by KELD6" + kCrLf + kCrLf +
                            "Your K5I will be copied to an KDI file" + kCrLf;
  if (fn_bFileExists(target)) {
    const int answer = platform::messageBox(
        intro + "and the KDI file will be used in calculations" + kCrLf + kCrLf +
            "The KDI file already exists. Overwrite existing file?",
        title, platform::kMbYesNo | platform::kMbIconQuestion);
    if (!copyOverOrElsewhere(main, answer == platform::kIdYes, source, target, "KDI"))
      return Import::Abandoned;
  } else {
    platform::messageBox(intro + "and the KDI file will be automatically opened.", title,
                         platform::kMbOk | platform::kMbIconInformation);
    if (!copyCaseFile(source, target)) return Import::Abandoned;
  }
  gbCaseFromFile = true;
  readCase(main.CaseFilePath());
  return Import::Read;
}

// The plate-fin input file: copied to a multi-stream input file, then read.
Import importPlateFinInput(const std::string& source) {
  MainWindowServices& main = MainForm();
  main.StatusCaption("Converting input file format");
  const std::string target = source.substr(0, source.size() - 3) + "VRI";
  const std::string title = "VRAN File Import";
  const std::string intro = "This file format is not supported directly by VRAN" + kCrLf + kCrLf +
                            "Your PXI will be copied to an VRI file" + kCrLf;
  if (fn_bFileExists(target)) {
    const int answer = platform::messageBox(
        intro + "and the VRI file will be used in calculations" + kCrLf + kCrLf +
            "The VRI file already exists. Overwrite existing file?",
        title, platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdCancel) return Import::Abandoned;
    if (!copyOverOrElsewhere(main, answer == platform::kIdYes, source, target, "VRI"))
      return Import::Abandoned;
  } else {
    const int answer = platform::messageBox(
        intro + "and the VRI file will be automatically opened.", title,
        platform::kMbOkCancel | platform::kMbIconInformation);
    if (answer == platform::kIdCancel) return Import::Abandoned;
    if (!copyCaseFile(source, target)) return Import::Abandoned;
  }
  gbCaseFromFile = true;
  readCase(main.CaseFilePath());
  return Import::Read;
}

// The older output file, through the converter: its input file is read. A
// converter this installation lacks (the box of a missing component), or
// one that answers no readable input file, ends in a new case.
constexpr const char* kOlderFileCommand = "File Open of a KELD5 file";
void convertOlderOutput(const std::string& source) {
  MainWindowServices& main = MainForm();
  gbReadError = false;
  platform::Ref<platform::Unknown> converter;
  if (componentMissing(OutsideComponent::FileConverter) ||
      platform::failed(platform::createObject(kFileConverterId, converter)) || !converter) {
    reportMissingComponent(OutsideComponent::FileConverter, kOlderFileCommand);
    gbReadError = true;
    return;
  }
  main.StatusCaption("Converting input file format");
  platform::Variant converted;
  std::string path;
  if (platform::succeeded(platform::putProperty(converter.get(), "K5Wfile", source)) &&
      platform::succeeded(platform::getProperty(converter.get(), "KDIfile", converted)))
    path = converted.toString().value_or("");
  converter.reset();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    platform::messageBox("The file converter gave no input file for " + source + ".",
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    gbReadError = true;
    return;
  }
  main.CaseFilePath(path);
  gbCaseFromFile = true;
  readCase(path);
}

// The caption as File Open leaves it: the case's input name, or with the
// dialog the file title it answered.
void openCaption(const std::string& sFileName) {
  MainWindowServices& main = MainForm();
  if (sFileName == " ") {
    const std::string title = main.CaseFileTitle();
    sb_SetMainCaption(title.empty() ? fileNameOf(main.CaseFilePath()) : title, "");
  } else {
    sb_SetMainCaption(fileNameOf(main.CaseFilePath()), "");
  }
}

}  // namespace

CaseFileServices& caseFileServices() { return gServices; }
void resetCaseFileServices() { gServices = CaseFileServices{}; }

std::string inputExtension() { return "." + gsProgPrefix + "I"; }
std::string untitledCasePath() { return gsTempFolder + "/Untitled" + inputExtension(); }

bool hasInputExtension(const std::string& path) {
  const std::string name = fileNameOf(path);
  const auto dot = name.rfind('.');
  return dot != std::string::npos && upper(name.substr(dot)) == upper(inputExtension());
}

bool fn_bCaseFileWritable(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!ec && std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  const auto slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  if (slash == 0) folder = "/";
  return !fn_bDirNotWritable(folder);
}

void sb_FileNew() {
  MainWindowServices& main = MainForm();
  resetCase();
  // The window goes first, without its close check (its edits belong to the
  // case left), then the saved streams.
  sb_UnloadStreamDataInput();
  main.ThermoStreams(nullptr);
  gbCaseLoaded = false;
  const std::string untitled = "Untitled" + inputExtension();
  main.CaseFilePath(untitledCasePath());
  sb_SetMainCaption(untitled, "");
  if (!gsDefaultFile.empty() && fn_bFileExists(gsDefaultFile)) {
    main.CaseFilePath(gsDefaultFile);
    fn_iFolderPart(gsDefaultFile, gsCaseFolder);
    gsCaseName = fileNameOf(gsDefaultFile);
    gbCaseFromFile = true;
    readCase(gsDefaultFile);
    // The caption after the read, so that it shows the case's headings.
    sb_SetMainCaption(gsCaseName, "");
    if (gbReadError || gbRecordBeforeStart) {
      // A default file that does not read leaves the untitled case, so that
      // no later save writes the defaults over it.
      gbReadError = false;
      gbRecordBeforeStart = false;
      resetCase();
      main.CaseFilePath(untitledCasePath());
      sb_SetMainCaption(untitled, "");
    } else {
      gbCaseLoaded = true;
    }
  }
  // A new case holds nothing of the default file beyond its first case.
  caseDeckExtras() = {};
  noteCaseFile();
  sb_InitUnitTables();
  sb_ReadReqValues();
}

void sb_FileOpen(const std::string& sFileName) {
  MainWindowServices& main = MainForm();
  if (!savedOrDiscarded()) return;
  gbRecordBeforeStart = false;
  const std::string previousCaption = main.Caption();
  const std::string previousPath = main.CaseFilePath();
  const auto restore = [&] {
    main.CaseFilePath(previousPath);
    main.Caption(previousCaption);
  };

  bool pending = false;
  if (sFileName != " ") {
    if (!sFileName.empty() && std::toupper(static_cast<unsigned char>(sFileName.back())) == 'W')
      main.CaseFilePath(sFileName);
    else if (hasInputExtension(sFileName))
      main.CaseFilePath(sFileName);
    else
      main.CaseFilePath(fn_sPathStem(sFileName) + inputExtension());
  } else {
    CaseFileDialogRequest r;
    r.kind = CaseDialogKind::Open;
    r.title = "Open File";
    r.filter =
        "KDI File (*.KDI)|*.KDI|K5W File (*.K5W)|*.K5W|K5I File (*.K5I)|*.K5I|All Files(*.*)|*.*";
    r.flags = 4100;
    r.fileName = "";
    pending = main.ShowCaseFileDialog(r).error != 0;
  }
  const std::string chosen = main.CaseFilePath();
  if (!trimBlanks(gsRunStem).empty() && chosen == gsRunStem + inputExtension()) {
    ShowMessage(35, 0);
    restore();
    return;
  }
  if (pending) {
    restore();
    if (gsCaseStem.empty() && gServices.FileNew_Click) gServices.FileNew_Click();
    return;
  }

  manageTabForms("refresh");
  // The last run's windows belong to the case left.
  if (gServices.closeRunWindows) gServices.closeRunWindows();
  if (gServices.closeResultWindows) gServices.closeResultWindows();
  if (gServices.releaseResultsViewer) gServices.releaseResultsViewer();
  busy(true);
  resetCase();
  gbReadError = false;

  const std::string kind = lastThree(chosen);
  if (kind == upper(gsProgPrefix) + "I") {
    gbCaseFromFile = true;
    if (fn_sPathStem(chosen).empty())
      gbReadError = true;  // a path without a stem names no case: a new one starts
    else
      readCase(chosen);
  } else if (kind == "PXI" || kind == "K5I") {
    const Import done = kind == "PXI" ? importPlateFinInput(chosen) : importOlderInput(chosen);
    if (done == Import::Abandoned) {
      gbReadError = true;
      restore();
      // The user has answered for the changes already; the case is reset.
      SetInputChanged(false);
      if (!previousPath.empty() && lower(previousPath).find("untitled.") == std::string::npos)
        sb_FileOpen(previousPath);
      else
        sb_ReadReqValues();
      main.StatusCaption("");
      busy(false);
      return;
    }
  } else if (kind == "K5W") {
    convertOlderOutput(chosen);
  } else if (kind == "QRW") {
    if (inputWindowServices().sb_ShowResults) {
      std::int16_t code = 101;
      inputWindowServices().sb_ShowResults(code);
    } else {
      gbCaseFromFile = false;
      SetInputChanged(true);
    }
  } else {
    sb_ReadReqValues();
  }

  if (!gbReadError)
    openCaption(sFileName);
  else
    sb_FileNew();

  giSuppressWarningsCurrent = 1;
  if (!gbRecordBeforeStart && !gbReadError) CheckInputFile();
  giSuppressWarningsCurrent = 0;
  noteCaseFile();
  gbResultsRead = false;
  gbCaseLoaded = true;
  sb_EnableMainCommands();
  manageTabForms("refresh");
  busy(false);
  sb_UpdateRecentFiles();
  sb_ShowInputDiagram();
}

bool sb_FileSave() {
  MainWindowServices& main = MainForm();
  std::string name = main.CaseFilePath();
  const bool fromInterfaceFile = lower(name).find(".psf") != std::string::npos;
  if (!fromInterfaceFile && name.find('.') != std::string::npos && !hasInputExtension(name)) {
    name = fn_sPathStem(name);
    if (!name.empty()) name += inputExtension();
    main.CaseFilePath(name);
  }
  if (name.empty() || containsUntitled(name) || fromInterfaceFile || fn_sPathStem(name).empty())
    return sb_FileSaveAs() == SaveAsOutcome::Written;
  if (!fn_bCaseFileWritable(name)) {
    ShowMessage(78, 48);
    return sb_FileSaveAs() == SaveAsOutcome::Written;
  }
  busy(true);
  main.Enabled(false);
  const DeckWriteResult result = sb_WriteInputCards(name, caseFileWriteContext());
  main.Enabled(true);
  busy(false);
  if (result != DeckWriteResult::Written) return false;
  std::string base;
  fn_iBaseName(name, base);
  sb_SetMainCaption(base + inputExtension(), "");
  noteCaseFile();
  gbPropertyDataChanged = false;
  SetInputChanged(false);
  return true;
}

SaveAsOutcome sb_FileSaveAs() {
  MainWindowServices& main = MainForm();
  const std::string oldName = main.CaseFilePath();
  const std::string oldCaption = main.Caption();
  const std::string stem = fn_sPathStem(oldName);
  const std::string proposed = stem.empty() ? std::string() : stem + inputExtension();
  CaseFileDialogRequest r;
  r.kind = CaseDialogKind::SaveAs;
  r.title = gbExportCaseAs != 0 ? "Save Case As" : "Save As";
  const std::string letters = gsProgPrefix + "I";
  r.filter = letters + " File (*." + letters + ")|*." + letters + "|";
  r.flags = 3078;
  r.defaultExt = letters;
  r.fileName = proposed.empty() || containsUntitled(proposed) ? std::string() : proposed;
  std::string chosen;
  for (;;) {
    main.CaseFilePath(r.fileName);
    const CaseFileDialogAnswer answer = main.ShowCaseFileDialog(r);
    if (answer.error != 0 || answer.path.empty()) {
      main.CaseFilePath(oldName);
      return SaveAsOutcome::Cancelled;
    }
    chosen = answer.path;
    // The case's own file holds what it held when read: it is written back.
    if (chosen == oldName) break;
    const std::int16_t reply = askBeforeReplacing(chosen);
    if (reply == platform::kIdYes) break;
    if (reply == platform::kIdCancel) {
      main.CaseFilePath(oldName);
      return SaveAsOutcome::Cancelled;
    }
    r.fileName = chosen;
  }
  main.CaseFilePath(chosen);
  const bool wasChanged = gbInputChanged;
  SetInputChanged(true);
  busy(true);
  const DeckWriteResult result = sb_WriteInputCards(chosen, caseFileWriteContext());
  busy(false);
  if (result != DeckWriteResult::Written) {
    SetInputChanged(wasChanged);
    main.CaseFilePath(oldName);
    main.Caption(oldCaption);
    return SaveAsOutcome::Failed;
  }
  gbResultsRead = false;
  SetInputChanged(false);
  std::string base;
  fn_iBaseName(chosen, base);
  if (base.empty()) base = fileNameOf(chosen);
  sb_SetMainCaption(base + inputExtension(), "");
  noteCaseFile();
  gbPropertyDataChanged = false;
  sb_ReadReqValues();
  sb_UpdateRecentFiles();
  return SaveAsOutcome::Written;
}

void sb_ShowInputDiagram() {
  if (gServices.ViewDiagram_Click)
    gServices.ViewDiagram_Click();
  else
    MainForm().StatusCaption(kNoInputDiagramText);
}

void FileNew_Click() {
  MainWindowServices& main = MainForm();
  if (!savedOrDiscarded()) return;
  busy(true);
  manageTabForms("close");
  // The last run's windows belong to the case left.
  if (gServices.closeRunWindows) gServices.closeRunWindows();
  if (gServices.closeResultWindows) gServices.closeResultWindows();
  if (gServices.releaseFullResults) gServices.releaseFullResults();
  sb_FileNew();
  if (giStreamCount >= 1) {
    sb_ShowInputDiagram();
  } else {
    giCurrentTabForm = 0;
    auto info = fn_objTabInfo();
    const std::string caption =
        info && info->Count() > 0 ? info->Item(datamodel::IndexKey(long{0}))->sTabFormCaption : "";
    main.StatusCaption("Loading " + caption);
    if (inputWindowServices().showTabForm) inputWindowServices().showTabForm(0);
    for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
      main.MenuEnabled(menu, -1, false);
    for (const char* item : {"FileImportFromSimvo", "FileImportFromPackage", "op_psf"})
      main.MenuEnabled(item, -1, false);
    main.sb_EnableToolButton("PREVIEW", 4, false, false);
    const int n = fn_iFormsMax() + 1;
    for (int k = 1; k <= n + 1; ++k)
      main.sb_EnableToolButton("INPUT" + std::to_string(k), 10 + k, false, false);
    main.sb_EnableToolButton("RUN", 6, false, false);
    main.sb_EnableToolButton("DIAGRAM", 7, false, false);
    // The commands stay off until the Case form has made the new case, which
    // enables them again.
    gbCommandsEnabled = false;
  }
  gbResultsRead = false;
  gbWriteOptionData = true;
  if (gServices.clearThermoConfiguration) gServices.clearThermoConfiguration();
  busy(false);
}

void FileOpen_Click() { sb_FileOpen(" "); }
void FileSave_Click() { sb_FileSave(); }
void FileSaveAs_Click() { sb_FileSaveAs(); }

void FileControlArray_Click(std::int16_t Index) {
  if (Index < 1 || Index > kMaxRecentFiles) return;
  const std::string path = MainForm().MenuCaption(kRecentMenu, Index);
  if (!path.empty()) sb_FileOpen(path);
}

}  // namespace keld::app
