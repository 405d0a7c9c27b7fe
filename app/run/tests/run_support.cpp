/*
 * Sets up a saved case, a work folder, a fake engine and recorders in place of the windows, so
 * that a run can be driven without a user interface. The run reaches all of these through global
 * names and service tables, and its effects are read back from rec_, decksWritten_ and the fake
 * engine. The recorders and seams refer to the fixture, so they are installed after the resets and
 * removed again before it goes away.
 */
#include "run_support.h"

namespace keld::app::testing {

void RunTest::SetUp() {
  ProgramTest::SetUp();
  resetShellState();
  resetCloseServices();
  resetRunWindowServices();
  resetRunSeams();
  resetCaseNames();
  gsProgramName = "KELD";
  gsProgPrefix = "KD";
  sEngineId = "KELD1310";
  sb_SetFileExtensions();
  LoadMessageTexts();
  gsSUDBName = case_.file("streams.udb");
  gsCUDBName = case_.file("components.udb");
  gsDipprPath = "/dippr";
  glOutputAfterCalc = 0;
  giCalcMode = 1;
  gsCaseFile = case_.file("c.KDI");
  writeText(gsCaseFile, "the case\r\n");
  ASSERT_TRUE(fn_bSplitFileName(gsCaseFile));
  gsTempFolder = work_.path();
  runSeams().tempDir = [this] { return work_.path(); };
  // The path is noted even when the writer is told to fail, but the file appears only for Written,
  // so a test can tell a call from a deck.
  runSeams().writeRunDeck = [this](const std::string& path) {
    decksWritten_.push_back(path);
    if (deckResult_ == DeckWriteResult::Written) writeText(path, "the run deck\r\n");
    return deckResult_;
  };
  engineRef_ = platform::makeRef<FakeEngine, engine::server::IEngineRun>();
  // fake_ owns nothing: it is valid as long as engineRef_ or the global engine holds the object,
  // so TearDown clears it along with them.
  fake_ = dynamic_cast<FakeEngine*>(engineRef_.get());
  engine = engineRef_;
  gobjRunMonitor = std::make_shared<RunMonitor>();
  // Has to follow the setting of gsCaseFile, which it copies into rec_.caseFilePath.
  recordWindows();
}

void RunTest::TearDown() {
  engine.reset();
  engineRef_.reset();
  fake_ = nullptr;
  resetRunWindowServices();
  resetRunSeams();
  resetCloseServices();
  inputWindowServices() = InputWindowServices{};
  resetCaseNames();
  resetShellState();
  platform::clearErrorInfo();
  ProgramTest::TearDown();
}

void RunTest::recordWindows() {
  RunRecord& r = rec_;
  r.windows = {{"KELD - c.KDI", "", [&r] { r.unloaded.push_back("main"); }}};
  r.fileSave = [] { return false; };
  r.caseFilePath = gsCaseFile;
  RunWindowServices& s = runWindowServices();
  s.showStatus = [&r] { r.statusShown = true; };
  s.unloadStatus = [&r] {
    r.statusUnloaded = true;
    r.statusShown = false;
  };
  s.statusText = [&r] { return r.statusText; };
  s.setStatusText = [&r](const std::string& t) {
    // Taken at each change from empty to text. When a run deck is written, the first text is
    // "Writing Input File", so the snapshot then dates from before the engine's call.
    if (r.statusText.empty() && !t.empty()) {
      r.enabledDuringRun = r.enabled;
      r.busyDuringRun = r.busy;
      r.runningFileDuringRun = gsRunningFile;
      r.progressDuringRun = r.progress;
      r.fileDuringRun = r.file;
    }
    r.statusText = t;
  };
  s.setStatusSelStart = [&r](int n) { r.selStart = n; };
  s.refreshStatus = [&r] { ++r.refreshes; };
  s.setStepCaption = [&r](const std::string& t) { r.step = t; };
  s.setFileCaption = [&r](const std::string& t) { r.file = t; };
  s.setProgressCaption = [&r](const std::string& t) { r.progress = t; };
  s.statusRect = [&r] { return r.status; };
  s.errorLogRect = [&r] { return r.log; };
  s.moveErrorLog = [&r](const RunRect& to) { r.log = to; };
  s.errorLogBackColor = [&r](std::uint32_t c) { r.logColour = c; };
  s.showErrorLog = [&r] { r.logShown = true; };
  s.errorLogToBack = [&r] { r.logToBack = true; };
  // Returns a copy, so the caller walks a snapshot that later changes to rec_.windows do not
  // touch.
  s.openWindows = [&r] { return r.windows; };
  s.mainEnabled = [&r](bool on) { r.enabled = on; };
  s.mainClientHeight = [&r] { return r.clientHeight; };
  s.busyPointer = [&r](bool on) { r.busy = on; };
  s.beep = [&r] { ++r.beeps; };
  s.OP_Click = [&r] { ++r.outputClicks; };
  s.sb_FileSave = [&r] { return r.fileSave(); };
  s.caseFilePath = [&r] { return r.caseFilePath; };
  s.closeMain = [&r](int mode) { r.closes.push_back(mode); };
  inputWindowServices().sb_ShowResults = [&r](std::int16_t c) { r.resultsShown.push_back(c); };
}

// Splits at CR LF and keeps empty pieces: "\r\na" gives an empty line and "a". An empty box gives
// one empty line, so front() can be used on the result.
std::vector<std::string> RunTest::statusLines() const {
  std::vector<std::string> lines;
  std::string text = rec_.statusText;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find("\r\n", from);
    lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  return lines;
}

}  // namespace keld::app::testing
