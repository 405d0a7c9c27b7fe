#include "app/run/execprog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "app/inputaccess/inputmgr.h"
#include "app/run/norv_monitor.h"
#include "app/run/run_services.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/result_window_tags.h"
#include "app/util/services/case_names.h"
#include "app/util/services/file_helpers.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/user_databank.h"
#include "platform/error_info.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using platform::HResult;

RunWindowServices& windows() { return runWindowServices(); }

void setStatusText(const std::string& text) {
  if (windows().setStatusText) windows().setStatusText(text);
}

void busy(bool on) {
  if (windows().busyPointer) windows().busyPointer(on);
}

void mainEnabled(bool on) {
  if (windows().mainEnabled) windows().mainEnabled(on);
}

std::vector<OpenWindow> openWindows() {
  return windows().openWindows ? windows().openWindows() : std::vector<OpenWindow>{};
}

// Unloads, from the last down to the second, the windows of a snapshot of
// the list for which `closes` holds; the first window is never examined.
template <class Test> void unloadWindows(Test closes) {
  const std::vector<OpenWindow> list = openWindows();
  for (std::size_t i = list.size(); i-- > 1;)
    if (closes(list[i]) && list[i].unload) list[i].unload();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool yes(const std::string& text) {
  return platform::messageBox(text, gsProgramName, platform::kMbYesNo) == platform::kIdYes;
}

void box(const std::string& text) { platform::messageBox(text, gsProgramName, platform::kMbOk); }

std::string lockedText(const std::string& sFile) {
  return "File " + sFile + " is currently locked so " + gsProgramName +
         " was unable to delete it.";
}

// A regular file the user may not write, or one without any write
// permission (which the owner set to keep it, whoever runs the program).
bool readOnly(const std::string& path, const struct stat& st) {
  return S_ISREG(st.st_mode) && (::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0);
}

// Whether item `item` of the record holds the integer 1.
bool inputIsOne(std::int16_t record, std::int16_t item, std::int16_t selector, std::int16_t index) {
  try {
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(record, item, selector, index, value, type);
    return value.iIntVal() == 1;
  } catch (const std::exception&) {
    return false;
  }
}

// The engine's databank output merged into a user databank. A missing output
// is nothing to merge; the merge's own failures show its own message.
void mergeDataBank(std::int16_t bank, const std::string& userBank, const std::string& output) {
  if (!exists(output)) return;
  try {
    datamodel::UserDataBank merge;
    merge.SetupDataBank(bank, userBank, output);
    merge.AddData();
  } catch (const std::exception& error) {
    box(error.what());
  }
}

// What the worker hands over at the end of a run.
struct EngineCall {
  HResult hr = platform::S_OK;
  std::int16_t completed = 0;
  std::string description;
};

// RunCase on a worker thread, the main thread working off its events (the
// monitor's lines among them) until the end of the run has arrived behind
// them. The worker takes the engine's error information from its own slot.
EngineCall runOnWorker(engine::server::IEngineRun& engine, std::int32_t mode,
                       const std::string& deck, const std::string& work,
                       engine::server::INORVMonitor* monitor) {
  EngineCall call;
  const auto ended = std::make_shared<bool>(false);
  // Copies, so that the worker reads nothing the main thread may change. A
  // user databank that does not exist yet is not named: the engine only
  // reads it, and would leave an empty file of that name beside the case;
  // it comes into being when the program first merges data into it.
  const std::string streamBank = exists(gsSUDBName) ? gsSUDBName : std::string();
  const std::string componentBank = exists(gsCUDBName) ? gsCUDBName : std::string();
  const std::string dippr = gsDipprPath;
  std::thread worker([&call, &engine, mode, deck, work, monitor, ended, streamBank, componentBank,
                      dippr] {
    platform::clearErrorInfo();
    try {
      std::int16_t completed = 0;
      call.hr = engine.RunCase(mode, deck, streamBank, componentBank, dippr, work, nullptr, monitor,
                               nullptr, &completed);
      call.completed = completed;
      if (platform::failed(call.hr))
        if (std::optional<platform::ErrorInfo> info = platform::takeErrorInfo())
          call.description = info->description;
    } catch (const std::exception& error) {
      call.hr = platform::E_FAIL;
      call.description = error.what();
    }
    postToMainThread([ended] { *ended = true; });
  });
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{worker};
  waitOnMainThread([&ended] { return *ended; });
  return call;
}

// After a run whose success flag is False: the error log, red, below the
// status window, as high as the room left under it (at least half its height).
void showFailedRunLog() {
  RunWindowServices& s = windows();
  const RunRect status = s.statusRect ? s.statusRect() : RunRect{};
  int h = (s.mainClientHeight ? s.mainClientHeight() : 0) - status.height;
  if (h < status.height / 2) h = status.height / 2;
  const RunRect log = s.errorLogRect ? s.errorLogRect() : RunRect{};
  if (s.moveErrorLog) s.moveErrorLog({status.left, status.top + status.height, log.width, h});
  if (s.errorLogBackColor) s.errorLogBackColor(kErrorLogRed);
  if (s.showErrorLog) s.showErrorLog();
}

bool runFailure(const std::string& description) {
  box(description.empty() ? std::string("Run failure")
                          : "Run failure" + kCrLf + kCrLf + description);
  busy(false);
  mainEnabled(true);
  gsRunningFile.clear();
  return false;
}

}  // namespace

std::string missingEngineText() {
  return "Cannot run calculations - check lib" + sEngineId + ".so is registered";
}

bool fn_bStatusFatal(const std::string& sStatus) {
  return upper(sStatus).find(" FATAL") != std::string::npos;
}

std::int16_t fn_iResultsChoiceAfterRun(std::int32_t outputAfterCalc, std::int16_t calcMode) {
  switch (outputAfterCalc) {
  case 1: return calcMode == 1 ? 2 : 0;
  case 2: return 1;
  case 3: return calcMode == 1 ? 2 : 7;
  default: return -1;
  }
}

bool fn_bCheckWorkFolder() {
  gbQuitProgram = false;
  bool result = true;
  gsTempFolder = runSeams().tempDir();
  if (gsTempFolder.empty()) {
    if (ShowMessage(23, 4) == platform::kIdYes)
      result = false;
    else
      gbQuitProgram = true;
  } else if (fn_bDirNotWritable(gsTempFolder)) {
    ShowMessage(21, 4);
    result = false;
  }
  return result;
}

void sb_DeleteScratchOutputs() {
  for (int n = 0; n <= 9; ++n) {
    const std::string path =
        gsTempFolder + "/" + gsCaseName + "." + gsProgPrefix + std::to_string(n);
    if (exists(path)) ::unlink(path.c_str());
  }
}

namespace {

std::string folderNotWritableText(const std::string& sFile) {
  return "Your file " + sFile + " is in a directory to which you do not have write access." +
         kCrLf + gsProgramName + " needs to be able to write to the directory in order to run.";
}

std::string readOnlyQuestion(const std::string& sFile) {
  return "You already have output for this case in your data directory," + kCrLf +
         "of which file " + sFile + " is read only." + kCrLf +
         "Execution of the calculation is not possible with read only output files present." +
         kCrLf + "Do you wish " + gsProgramName + " to remove it for you?" + kCrLf +
         "(Enter Yes to have " + gsProgramName +
         " remove it for you and continue with the calculation;" + kCrLf +
         "Enter No to terminate the calculation.)";
}

// Removes an output file the user has agreed to lose (a read-only one after
// Yes to its question); a failure says so.
bool removeAgreedOutput(const std::string& sFile) {
  struct stat st {};
  if (::lstat(sFile.c_str(), &st) != 0) return true;
  // Only a regular file is read-only here, so the mode set is its own; a
  // link is removed as a link and its target never touched.
  const bool ok = (!readOnly(sFile, st) || ::chmod(sFile.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) &&
                  ::unlink(sFile.c_str()) == 0;
  if (!ok) box(lockedText(sFile));
  return ok;
}

// The case's old output files, in the order they are removed.
std::vector<std::string> caseOutputFiles() {
  std::vector<std::string> files;
  for (const std::string* ext : {&gsBriefExt, &gsLinePrinterExt, &gsColumn80Ext, &gsPropOutExt,
                                 &gsErrorExt, &gsInterfaceExt})
    files.push_back(gsCaseStem + *ext);
  return files;
}

// Every question that can stop a run over the old outputs, asked before any
// of them is touched: False when the run may not remove them.
bool outputsMayBeRemoved(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) continue;
    if (fn_bDirNotWritable(gsCaseFolder)) {
      box(folderNotWritableText(file));
      return false;
    }
    if (readOnly(file, st) && !yes(readOnlyQuestion(file))) return false;
  }
  return true;
}

}  // namespace

bool fn_bRemoveOutputFile(const std::string& sFile) {
  struct stat st {};
  if (::lstat(sFile.c_str(), &st) != 0) return false;
  if (fn_bDirNotWritable(gsCaseFolder)) {
    box(folderNotWritableText(sFile));
    return false;
  }
  if (readOnly(sFile, st) && !yes(readOnlyQuestion(sFile))) return false;
  return removeAgreedOutput(sFile);
}

bool fn_bUnloadResultsForms() {
  // The questions come first: a No leaves the windows and every file as
  // they were, not the files before the one asked about removed.
  const std::vector<std::string> files = caseOutputFiles();
  if (!outputsMayBeRemoved(files)) return false;
  unloadWindows([](const OpenWindow& w) { return isResultWindowTag(w.tag); });
  for (const std::string& path : files) {
    if (!exists(path)) continue;
    bool removed = false;
    try {
      removed = removeAgreedOutput(path);
    } catch (const std::exception&) {
      removed = false;
    }
    if (!removed) return false;
  }
  return true;
}

void sb_RunCalculation(std::int16_t iRunRequest) {
  (void)iRunRequest;  // the deck writer takes no such argument
  // Nothing queued while a run is in progress starts a second one.
  if (!gsRunningFile.empty()) return;
  RunWindowServices& s = windows();
  gbRunErrorsFlagged = false;
  std::string deckExt = gsInputExt;
  if (giInitProblems > 0) {
    ReportInitProblems();
    return;
  }
  unloadWindows([](const OpenWindow& w) {
    return datamodel::trimBlanks(w.caption) == kThermoInputCaption;
  });
  if (!fn_bCheckWorkFolder()) return;
  sb_DeleteScratchOutputs();
  // The previous results stay, files and windows, until every question that
  // can stop the run has been answered and the deck is written: they are
  // removed just before the engine starts.
  if (StreamDataInputWindow* window = frmStreamDataInput().get();
      window && window->Initialized() && !window->DataStored()) {
    if (!window->StoreData() &&
        !yes("Physical Property data has not been properly stored - run anyway"))
      return;
    gbInputChanged = true;
  }
  if (gbInputChanged) {
    const std::int16_t answer = ShowMessage(4, 3);
    if (answer == platform::kIdCancel) return;
    if (answer == platform::kIdYes) {
      if (s.sb_FileSave) s.sb_FileSave();
      deckExt = gsInputExt;
      gsCaseFile = s.caseFilePath ? s.caseFilePath() : gsCaseFile;
      if (!fn_bSplitFileName(gsCaseFile)) {
        box("Error extracting file names");
        return;
      }
    }
  }
  bool deckWritten = false;
  if (gbInputChanged) {
    if (s.showStatus) s.showStatus();
    if (s.setStepCaption) s.setStepCaption("Write Input File");
    setStatusText("Writing Input File");
    if (!fn_vCheckPPDataSetCount()) {
      if (inputWindowServices().showOldStyleProperties)
        inputWindowServices().showOldStyleProperties();
      return;
    }
    deckExt = gsRunDeckExt;
    const std::string deck = gsCaseStem + gsRunDeckExt;
    if (s.setFileCaption) s.setFileCaption(deck);
    // A deck that was not written is never run: an old one may lie there.
    if (runSeams().writeRunDeck(deck) != DeckWriteResult::Written) {
      setStatusText("Terminating execution");
      return;
    }
    deckWritten = true;
  }
  bool bStreamBank = false, bCompBank = false;
  for (std::int16_t i = 0; i < giStreamCount && !bStreamBank; ++i)
    bStreamBank = inputIsOne(301, 19, i, 1);
  for (std::int16_t j = 1; j <= giComponentCount && !bCompBank; ++j)
    bCompBank = inputIsOne(401, 18, 1, j);
  if (gbInputFatal) {
    ShowMessage(38, 16);
    if (s.unloadStatus) s.unloadStatus();
    return;
  }
  if (!fn_bUnloadResultsForms()) {
    setStatusText("Terminating execution");
    return;
  }
  if (fn_bOutputFileExists()) ::unlink(gsResultsFile.c_str());
  // The results read are those of the run that now starts (a run stopped
  // by a question above keeps them, and nothing is read again).
  gbResultsAvailable = false;
  if (s.showStatus) s.showStatus();
  // Every run judges only its own lines: a run from the saved case starts
  // with an empty box, one from a run deck with "Writing Input File".
  if (!deckWritten) setStatusText("");
  // The file line names the deck the engine runs, the case file itself
  // when it is run from its saved form.
  if (s.setFileCaption) s.setFileCaption(gsCaseStem + deckExt);
  if (s.setProgressCaption) s.setProgressCaption("Preparing...");
  sb_RunEngine(engine.get(), kRunModeAllOutputs, gsCaseStem + deckExt, bStreamBank, bCompBank);
  sb_DeleteScratchOutputs();
  if (s.beep) s.beep();
  // A close of the main window asked for during the run is carried out now.
  if (giCloseAfterRun >= 0) {
    const int mode = std::exchange(giCloseAfterRun, -1);
    if (s.closeMain) s.closeMain(mode);
  }
}

bool sb_RunEngine(engine::server::IEngineRun* objEngine, std::int32_t lRunMode,
                  const std::string& sDeckPath, bool bStreamBank, bool bCompBank) {
  busy(true);
  if (objEngine == nullptr) {
    setStatusText(missingEngineText());
    busy(false);
    return false;
  }
  const std::string work = datamodel::trimBlanks(gsTempFolder) + "/";
  gsRunningFile = gsCaseStem;
  mainEnabled(false);
  try {
    if (gobjRunMonitor) gobjRunMonitor->Initialise();
    const platform::Ref<engine::server::INORVMonitor> monitor = newNORVMonitor();
    const EngineCall call = runOnWorker(*objEngine, lRunMode, sDeckPath, work, monitor.get());
    RunWindowServices& s = windows();
    // The engine has returned: nothing is being prepared any more.
    if (s.setProgressCaption) s.setProgressCaption("");
    if (platform::failed(call.hr)) return runFailure(call.description);
    // The engine ends a fatal run without success: its status text still
    // decides, so that the fatal run is flagged and judged as one.
    const std::string status = s.statusText ? s.statusText() : std::string();
    if (call.completed != 0 || fn_bStatusFatal(status))
      sb_CheckRunStatus(status, bStreamBank, bCompBank);
    else
      showFailedRunLog();
  } catch (const std::exception& error) {
    return runFailure(error.what());
  }
  busy(false);
  mainEnabled(true);
  gsRunningFile.clear();
  return true;
}

void sb_CheckRunStatus(const std::string& sStatus, bool bStreamBank, bool bCompBank) {
  RunWindowServices& s = windows();
  gsRunningFile = " ";
  gbLastRunFatal = fn_bStatusFatal(sStatus);
  if (gbLastRunFatal) {
    bStreamBank = false;
    bCompBank = false;
    gbRunErrorsFlagged = true;
    if (s.errorLogBackColor) s.errorLogBackColor(kErrorLogRed);
    if (s.showErrorLog) s.showErrorLog();
  } else {
    try {
      gbResultsAvailable = false;
      if (s.OP_Click) s.OP_Click();
      if (gbGeomRead && gbProcRead[1] && gbProcRead[2]) {
        if (giCalcMode == 1) gbInputChanged = false;
        const std::int16_t choice = fn_iResultsChoiceAfterRun(glOutputAfterCalc, giCalcMode);
        if (choice >= 0 && inputWindowServices().sb_ShowResults)
          inputWindowServices().sb_ShowResults(choice);
      }
    } catch (const std::exception&) {
      // The results are looked at again from the Output menu.
    }
  }
  const RunRect status = s.statusRect ? s.statusRect() : RunRect{};
  const RunRect log = s.errorLogRect ? s.errorLogRect() : RunRect{};
  if (s.moveErrorLog)
    s.moveErrorLog({status.left, status.top + kErrorLogOffset, log.width, status.height});
  if (s.showErrorLog) s.showErrorLog();
  if (s.errorLogToBack) s.errorLogToBack();
  if (bStreamBank) mergeDataBank(3, gsSUDBName, gsTempFolder + "/SBANKO." + gsProgPrefix);
  if (bCompBank) mergeDataBank(4, gsCUDBName, gsTempFolder + "/CBANKO." + gsProgPrefix);
}

}  // namespace keld::app
