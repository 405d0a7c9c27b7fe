#include "engine/control/engrun.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/control/engine_version.h"
#include "engine/control/messages.h"
#include "engine/control/run_stop.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

// At most this many cases run from one deck; the cases after them are
// counted and named by a warning.
constexpr int kMaxCases = 21;
constexpr int kCasesBeyondLimitMessage = 15;
// Calculation option of the design search, which has no final calculations.
constexpr int kDesignOption = 10;

// Fatal runs counted by the entry; the result rests on it alone.
int fatalCount = 0;

// A text argument of the entry and the field it is copied into.
struct EntryText {
  std::string_view text;
  std::string* field;
  const char* what;
};

// Copies each text into its common field. A text longer than its field would
// name a different file if it were cut, so the run is refused instead.
bool copyEntryTexts(const EntryText* texts, std::size_t count, std::string& reason) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view used = trimRight(texts[i].text);
    if (used.size() > texts[i].field->size()) {
      reason = std::string(texts[i].what) + " IS LONGER THAN " +
               std::to_string(texts[i].field->size()) + " CHARACTERS: " + std::string(used);
      return false;
    }
    setField(*texts[i].field, used);
  }
  return true;
}

// The run stops before any file is opened: the monitor is told why.
int refuseRun(std::string_view shortReason, const std::string& reason, int& outputA, int& outputB) {
  sendStatus("KD0", shortReason);
  MonitorPrintLine(" ** FATAL ERROR: " + reason);
  sendStatus("KD9", "-- KELD completed with a fatal error");
  ++fatalCount;
  outputA = 0;
  outputB = 0;
  return 0;
}

// The START lines left in the deck (after the case limit was reached).
int casesLeftInDeck() {
  int cases = 0;
  while (const std::optional<std::string> record = platform::readRecord(qdvice.MREADQ)) {
    const std::size_t first = !record->empty() && (*record)[0] == ' ' ? 1 : 0;
    if (record->size() > first && (*record)[first] == 'S') ++cases;
  }
  return cases;
}

// A failed open, read or write of a file during the run is a fatal error that
// names the file: the monitor is told, and so is the errors-and-warnings file
// when it is still writable.
bool checkRunFiles(int& status) {
  const std::optional<platform::IoFailure> failure = platform::takeIoFailure();
  if (!failure) return false;
  std::error_code ec;
  const char* what = std::filesystem::is_directory(failure->file, ec) ? "FOLDER" : "FILE";
  const std::string text = std::string(" ** FATAL ERROR: KELD ") + what + " " + failure->file +
                           " COULD NOT BE USED (" + failure->what + ")";
  MonitorPrintLine(text);
  if (qdvice.MWARNQ > 0 && platform::isOpen(qdvice.MWARNQ) &&
      platform::unitName(qdvice.MWARNQ) != failure->file) {
    static const Layout kFileFailure(R"(A)");
    writeFormatted(qdvice.MWARNQ, kFileFailure, {text});
    platform::takeIoFailure();  // a second failure here adds nothing to the first
  }
  status = 1;
  return true;
}

// The status of a phase that ended in a fatal error: a file that could not
// be used (named with its reason on the monitor line before) is not an
// error of the phase's own.
std::string_view fatalStatus(bool fileFailed, std::string_view ofPhase) {
  return fileFailed ? std::string_view("-- fatal error: a file could not be used") : ofPhase;
}

// A phase may only leave the status word at 2 (carry on) or 1 (fatal). Any
// other value stops the run as a failure.
void checkStatusWord(int& status, std::string_view phase) {
  if (status == 1 || status == 2) return;
  MonitorPrintLine(" ** FATAL ERROR: " + std::string(phase) + " RETURNED THE STATUS WORD " +
                   std::to_string(status));
  status = 1;
}

}  // namespace

void ENGIDN(float& version, std::string& letter, std::string& name, std::string& banner,
            IdentRecord& ident) {
  constexpr int kVariant = 0;
  version = static_cast<float>(kVersionMajor) + static_cast<float>(kVersionMinor) * 0.01f;
  switch (kVariant) {
  case 0: letter = " "; break;
  case 1: letter = "T"; break;
  case 2: letter = "N"; break;
  default: letter = "X"; break;
  }
  name = fixedText("KELD", 6);
  banner = fixedText("CROSSFLOW HEAT EXCHANGER SIMULATION PROGRAM", 60);
  ident.fill(0);
  ident(1) = 2004;
  ident(2) = 7;
  ident(3) = 31;
  ident(4) = 0;  // build kind
}

int ENGRUN(int outputLevel, RunControl& rc, std::string_view inputPath,
           std::string_view moduleFolder, std::string_view workFolder,
           std::string_view secondFolder, std::string_view streamBankFile,
           std::string_view componentBankFile, std::string_view extBankPath, int fileMode,
           int& outputA, int& outputB) {
  EngineSeams& seams = engineSeams();
  // SIGINT and SIGTERM stop the run at its next check, as a fatal error does.
  const RunStopGuard stopGuard;

  // Start of the run.
  float version = 0.0f;
  std::string letter, name, banner;
  IdentRecord ident;
  ENGIDN(version, letter, name, banner, ident);

  const EntryText texts[] = {
      {inputPath, &qcntrl.inputPath, "THE INPUT PATH"},
      {moduleFolder, &qcntrl.moduleFolder, "THE MODULE FOLDER"},
      {workFolder, &qcntrl.workFolder, "THE WORK FOLDER"},
      {secondFolder, &qcntrl.secondFolder, "THE SECOND FOLDER"},
      {streamBankFile, &qcntrl.streamBankFile, "THE STREAM BANK FILE NAME"},
      {componentBankFile, &qcntrl.componentBankFile, "THE COMPONENT BANK FILE NAME"},
      {extBankPath, &qcntrl.extBankPath, "THE EXTERNAL DATABANK PATH"},
  };
  std::string reason;
  const bool textsFit = copyEntryTexts(texts, std::size(texts), reason);

  outputA = 0;
  outputB = 0;
  fatalCount = 0;

  static const Layout kVersionLine(R"("  Running KELD version", F5.2, A1)");
  MonitorPrintLine(fixedText(formatInternal(kVersionLine, {version, letter}), 40));

  qcntrl.JFILEQ = fileMode;
  qcntrl.INOUTQ = (outputLevel < 0 || outputLevel > 2) ? 2 : outputLevel;

  MonitorRunLine("KDI");
  sendStatus("KD0", "Runtime Status Report");

  if (!textsFit) return refuseRun("-- a path is too long", reason, outputA, outputB);
  if (fileMode == 3 && !usableInputPath(qcntrl.inputPath, reason)) {
    return refuseRun("-- the input file cannot be used", reason, outputA, outputB);
  }

  setField(qcntrl.buildLetter, letter);
  qcntrl.VERSNQ = version;
  static const Layout kReleaseDate(R"(I2, "-", I2, "-", I4)");
  setField(qcntrl.releaseDate, formatInternal(kReleaseDate, {ident(3), ident(2), ident(1)}));

  int status = 2;
  int jexec = 2;
  int jinput = 2;
  int ncase = 0;

  // A deck that is only read, or files that could not be opened, go straight
  // from the case loop to the close-down.
  bool straightToClose = false;
  if (!OPNUNT(ident, rc)) {
    status = 1;
    straightToClose = true;
  }
  checkRunFiles(status);
  if (!straightToClose) {
    seams.PPFILE(1, 0, fileMode, qcntrl.JPPDSQ);
    checkRunFiles(status);
  }

  // Case loop. A fatal error at the start leaves no case to run.
  while (status == 2) {
    if (ncase >= 1 && rc.flag == 3) break;
    if (jinput != 2) break;
    if (ncase > kMaxCases - 1) break;
    ++ncase;
    // The correlation package's message counts are the case's own: counts of
    // an earlier case never reach this case's printout.
    cpkmsb.clearCounts();

    runState.reportPhase = 3;
    sendStatus("KD1", "-- processing user input data");
    seams.INPRUN(status, jexec, jinput, ncase, rc);
    checkStatusWord(status, "THE INPUT PHASE");
    MSGREC(-2);
    bool fileFailed = checkRunFiles(status);
    checkRunStop(status);
    if (status == 1)
      sendStatus("KD1", fatalStatus(fileFailed, "-- fatal error detected in input data"));
    if (rc.flag == 1) {
      straightToClose = true;
      break;
    }
    if (status != 2) break;
    if (jexec != 2) continue;

    runState.reportPhase = 4;
    sendStatus("KD2", "-- performing initial calculations");
    seams.INICAL(status);
    checkStatusWord(status, "THE INITIAL CALCULATIONS");
    fileFailed = checkRunFiles(status);
    checkRunStop(status);
    if (status == 1) {
      MSGREC(-2);
      sendStatus("KD2", fatalStatus(fileFailed, "-- fatal error detected in calclations"));
    }
    if (status != 2) break;

    sendStatus("KD3", "-- performing main calculations");
    startMainIterations();
    seams.MAINSW(status);
    checkStatusWord(status, "THE MAIN CALCULATIONS");
    fileFailed = checkRunFiles(status);
    checkRunStop(status);
    if (status == 1)
      sendStatus("KD3", fatalStatus(fileFailed, "-- fatal error detected in calculations"));
    if (status != 2) break;

    if (qcntrl.JOPTNQ != kDesignOption) {
      sendStatus("KD4", "-- performing final calculations");
      seams.UACALC(status);
      checkStatusWord(status, "THE FINAL CALCULATIONS");
      fileFailed = checkRunFiles(status);
      checkRunStop(status);
    }
    if (status == 1)
      sendStatus("KD4", fatalStatus(fileFailed, "-- fatal error detected in calculations"));
    if (status != 2) break;

    sendStatus("KD5", "-- processing output");
    seams.WOUTPT(ncase, status, rc);
    checkStatusWord(status, "THE OUTPUT PHASE");
    fileFailed = checkRunFiles(status);
    checkRunStop(status);
    if (status == 1)
      sendStatus("KD5", fatalStatus(fileFailed, "-- fatal error detected in output"));
    if (status != 2) break;
  }

  // Cases beyond the limit are not run, and the user is told how many.
  if (status == 2 && jinput == 2 && ncase >= kMaxCases && rc.flag != 3) {
    if (const int left = casesLeftInDeck(); left > 0) {
      storeMessage(kCasesBeyondLimitMessage, {}, {kMaxCases, left, kMaxCases});
      MSGPRT(kCasesBeyondLimitMessage, 0, 2);
    }
    checkRunFiles(status);
  }

  // After the last case.
  if (!straightToClose) {
    if (status != 2 && qcntrl.INOUTQ >= 1) {
      seams.WRTITF(2, ncase, status, rc);
      checkRunFiles(status);
    }
    seams.PPMCPY(qdvice.MWARNQ);
    checkRunFiles(status);
    sendStatus("KD6", "-- closing physical property files");
  }

  // Close-down.
  seams.PPFILE(-1, 0, fileMode, 0);
  checkRunFiles(status);
  sendStatus("KD7", "-- closing KELD files");
  CLSUNT(ident, status, rc);
  checkRunFiles(status);
  if (status == 1) {
    sendStatus("KD9", "-- KELD completed with a fatal error");
  } else {
    sendStatus("KD9", "-- KELD successfully completed");
  }

  if (status == 1) ++fatalCount;
  outputA = 0;
  outputB = 0;
  return fatalCount == 0 ? -1 : 0;
}

int ENGABT(int fileMode) {
  IdentRecord ident;
  RunControl rc;
  rc.flag = 1;
  CLSUNT(ident, 1, rc);
  engineSeams().PPFILE(-1, 0, fileMode, 0);
  platform::takeIoFailure();
  return 0;
}

}  // namespace keld::engine
