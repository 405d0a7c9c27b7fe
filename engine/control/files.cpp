#include "engine/control/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/value_helpers.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace keld::engine {

namespace {

namespace io = keld::platform;

constexpr int kDeckUnit = 15;
constexpr int kMonitorUnit = 14;
constexpr int kLineprinterUnit = 16;
constexpr int kEightyColumnUnit = 17;
constexpr int kScreenUnit = 6;
constexpr int kSummaryUnit = 19;
constexpr int kInterfaceUnit = 12;
constexpr int kScratchInterfaceUnit = 61;
constexpr int kPropertyErrorsUnit = 18;
constexpr int kErrorsUnit = 23;
constexpr int kConnectionUnit = 70;
constexpr int kScratchPadUnit = 32;  // opened by the property package
constexpr int kLinesPerPage = 85;

// Output level from which a file is opened by name in mode 3 (and in memory in
// mode 4); in modes 1 and 2 every file is opened.
constexpr int kInterfaceLevel = 1;
constexpr int kPrintedLevel = 2;

// One output file of the engine, in the order OPNUNT opens them.
struct OutputFile {
  int unit;
  const char* logicalName;
  char letter;
  int level;
};
constexpr std::array<OutputFile, 6> kOutputFiles{{
    {kMonitorUnit, "NORVMN", kMonitorLetter, kPrintedLevel},
    {kLineprinterUnit, "NORVLP", kLineprinterLetter, kPrintedLevel},
    {kEightyColumnUnit, "NORVTT", kEightyColumnLetter, kPrintedLevel},
    {kSummaryUnit, "NRVVDU", kSummaryLetter, kPrintedLevel},
    {kInterfaceUnit, "INTOUT", kInterfaceLetter, kInterfaceLevel},
    {kScratchInterfaceUnit, "INTOT2", kScratchInterfaceLetter, kInterfaceLevel},
}};

// What an input file with a given last letter would be taken for.
struct ReservedLetter {
  char letter;
  const char* clash;
};
constexpr std::array<ReservedLetter, 9> kReservedLetters{{
    {'C', "the engine's second interface file, which every run deletes"},
    {'E', "the engine's errors-and-warnings file, which the run would write over"},
    {'F', "the engine's interface file, which the run would write over"},
    {'L', "the engine's lineprinter output, which the run would write over"},
    {'M', "the engine's monitor output, which the run would write over"},
    {'P', "the property results file, which the run would write over"},
    {'T', "the engine's 80-column output, which the run would write over"},
    {'U', "the connection data file, which the run would read as such"},
    {'V', "the engine's summary output, which the run would write over"},
}};

constexpr std::size_t kUsablePathLength = kPathWidth - 1;

// The input path as the engine uses it: the first LENNAM - 1 characters of the
// 255-character field, without trailing blanks.
std::string_view trimmedInputPath() {
  const std::string_view field = qcntrl.inputPath;
  return trimRight(field.substr(0, static_cast<std::size_t>(LENNAM(field) - 1)));
}

// Opens one engine file by the file-open mode: without a name, on its logical
// name, on its name in mode 3, or (any other mode) on an in-memory unit.
// An output starts empty in every mode; the deck must exist in mode 3 only
// (modes 1 and 2 open a missing one as an empty deck).
bool openEngineFile(int mode, int unit, const char* logicalName, std::string_view name,
                    io::OpenStatus status) {
  const io::OpenStatus unnamed =
      status == io::OpenStatus::Replace ? status : io::OpenStatus::Unknown;
  switch (mode) {
  case 1: return io::openUnitDefault(unit, unnamed);
  case 2: return io::openUnitLogical(unit, logicalName, unnamed);
  case 3: return io::openUnit(unit, name, status);
  default: return io::openUnitMemory(unit, logicalName);
  }
}

// An output of mode 3 that this run does not write (its output level is
// below the file's) is removed, so that no earlier run's content is taken for
// this run's. Only a regular file or a symbolic link is removed (the link
// itself, never what it points at); anything else of that name is left.
// True when a file was removed.
bool removeStaleOutput(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return false;
  return (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlink(name.c_str()) == 0;
}

// A file of the case's name that the run removes or writes over although the
// run did not write it: the errors-and-warnings file names it and says why,
// after its header (a user's own file of that name is gone, and the run says so).
struct ForeignFile {
  std::string name;
  std::string why;
};

// Whether a file can be made in the folder of the input path (its name in
// `folder`): a file of a new name is made there and removed again. A folder
// that does not exist is left to the deck's open.
bool writableFolder(std::string_view inputPath, std::string& folder, std::string& reason) {
  const std::size_t slash = inputPath.find_last_of('/');
  folder = slash == std::string_view::npos ? std::string(".")
           : slash == 0                    ? std::string("/")
                                           : std::string(inputPath.substr(0, slash));
  const int error = platform::fileMakingError(folder);
  // A folder that is not there holds no deck either: the deck's open says so.
  if (error == 0 || error == ENOENT) return true;
  reason = std::strerror(error);
  return false;
}

// In a run whose files a host keeps, the deck comes from the storage layer
// into an in-memory unit.
bool openHostDeck(std::string_view path) {
  std::vector<std::string> records;
  std::string reason;
  if (!storageLayer().loadDeck(path, records, reason)) {
    io::noteIoFailure(path.empty() ? std::string_view("input file") : path, "open: " + reason);
    return false;
  }
  return io::openUnitMemory(kDeckUnit, "NORVIN", std::move(records));
}

// An output file in memory goes to the storage layer before its unit is closed.
bool keepForHost(int unit) {
  const auto& keep = storageLayer().keepOutput;
  const std::vector<std::string>* records = io::memoryRecords(unit);
  if (!keep || records == nullptr) return true;
  const std::string name = io::unitName(unit);
  std::string reason;
  if (keep(name, *records, reason)) return true;
  io::noteIoFailure(name, "close: " + reason);
  return false;
}

// The unit table and the print settings of a run.
void setUnitTable() {
  qcntrl.JPPDSQ = 0;
  qdvice.MLNMXQ = kLinesPerPage;
  qdvice.MWOUTQ = 2;
  qdvice.MREADQ = kDeckUnit;
  qdvice.MONTRQ = kMonitorUnit;
  qdvice.MLNPRQ = kLineprinterUnit;
  qdvice.MLNP1Q = kLineprinterUnit;
  qdvice.MLNP2Q = kLineprinterUnit;
  qdvice.MVDUSQ = kEightyColumnUnit;
  qdvice.MVDU1Q = kScreenUnit;
  qdvice.MSUM1Q = kSummaryUnit;
  qdvice.MINT1Q = kInterfaceUnit;
  qdvice.MINT2Q = kScratchInterfaceUnit;
  qdvice.MPPDSQ = kPropertyErrorsUnit;
  qdvice.MWARNQ = kErrorsUnit;
  qdvice.MUCONQ = kConnectionUnit;
}

}  // namespace

std::string engineFileName(std::string_view inputPath, char letter) {
  const auto n = static_cast<std::size_t>(LENNAM(inputPath) - 1);
  std::string name(inputPath.substr(0, n - 1));
  name += letter;
  return name;
}

bool usableInputPath(std::string_view inputPath, std::string& reason) {
  reason.clear();
  const std::string_view path = trimRight(inputPath);
  if (path.empty()) {
    reason = "the input file path is empty, so the engine's files would have no names";
    return false;
  }
  if (path.size() > kUsablePathLength) {
    reason = "the input file path is longer than " + std::to_string(kUsablePathLength) +
             " characters, so the engine's file names would not be made from all of it";
    return false;
  }
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(path.back())));
  for (const ReservedLetter& r : kReservedLetters) {
    if (r.letter != last) continue;
    reason = "the input file name ends in \"" + std::string(1, path.back()) + "\", the letter of " +
             r.clash;
    return false;
  }
  return true;
}

// OPNUNT: the run date and time, the unit table, then the engine files in the
// order of the unit table (input deck, the four printed outputs, the interface
// files, the property-package errors file, the errors-and-warnings file, the
// connection file), then the errors-and-warnings header. The deck and the
// connection file must exist; every output is made empty (or created), and an
// output of mode 3 that the output level leaves unwritten is removed. Only
// regular files are opened (no link is followed, no FIFO waited on). A
// failure does not stop the others from being opened;
// the first one stays with the file layer and the result is false.
bool OPNUNT(const IdentRecord& /*ident*/, const RunControl& rc) {
  static const Layout kHeaderRun(R"(1X, "VELRA KELD ", A4, " RUN ON ", A11, " AT ", A4)");
  static const Layout kHeaderInput(R"(1X, "INPUT FILE: ", A)");

  qcntrl.JVAXCQ = 1;
  const std::string stamp = RunDate();
  setField(qcntrl.runDate, stamp.substr(0, 11));
  setField(qcntrl.runTime, stamp.substr(12, 2) + stamp.substr(15, 2));
  setUnitTable();
  qcntrl.JUCONQ = 2;
  // The files start empty: the interface file has copied none of their lines.
  runState.copiedCase = -1;
  runState.errorsCopyFrom = runState.errorsCopyEnd = 0;
  runState.stepsCopyFrom = runState.stepsCopyEnd = 0;
  runState.deckCopyCase = -1;
  runState.deckCopyFrom = runState.deckCopyEnd = 0;

  const int mode = qcntrl.JFILEQ;
  const std::string_view path = trimmedInputPath();
  if (mode == 3) {
    // The output names are made from the deck's name: one that would name an
    // engine file is refused before anything is opened, so the deck is never
    // written over or deleted.
    std::string reason;
    if (!usableInputPath(path, reason)) {
      io::noteIoFailure(path.empty() ? std::string_view("input file") : path, "open: " + reason);
      return false;
    }
  }
  if (mode == 3) {
    // A folder in which no file can be made fails the run once, by its name,
    // rather than once for each file the run would make there.
    std::string folder;
    std::string reason;
    if (!writableFolder(path, folder, reason)) {
      io::noteIoFailure(folder, "open: no file can be made in the folder (" + reason + ")");
      return false;
    }
  }
  const bool byFile = mode >= 1 && mode <= 3;
  const bool byLevel = mode >= 3;  // modes 1 and 2 open every file
  bool ok = true;
  std::vector<ForeignFile> foreign;

  // The deck named by the run must exist: a missing deck is an error naming it,
  // never an empty deck created in its place.
  if (byFile && rc.flag != 3) {
    ok = openEngineFile(mode, kDeckUnit, "NORVIN", path, io::OpenStatus::Old) && ok;
  } else if (!byFile && rc.flag != 3 && storageLayer().loadDeck) {
    ok = openHostDeck(path) && ok;
  }
  // Every output starts empty, whatever a file of its name held before.
  constexpr io::OpenStatus kFresh = io::OpenStatus::Replace;
  for (const OutputFile& f : kOutputFiles) {
    if (byLevel && qcntrl.INOUTQ < f.level) {
      if (mode == 3 && removeStaleOutput(engineFileName(path, f.letter))) {
        foreign.push_back(
            {engineFileName(path, f.letter),
             "THIS RUN (OUTPUT LEVEL " + std::to_string(qcntrl.INOUTQ) +
                 ") DOES NOT WRITE IT: AN OUTPUT OF LEVEL " + std::to_string(f.level) +
                 ", LEFT BY AN EARLIER RUN OR NOT THE ENGINE'S, IS NOT TAKEN FOR THIS RUN'S"});
      }
      continue;
    }
    if (mode == 3 && f.unit == kScratchInterfaceUnit) {
      // The scratch interface file never survives a run: one that is there
      // at the start is not this run's, and the run writes over it and
      // deletes it.
      struct stat st {};
      const std::string scratch = engineFileName(path, f.letter);
      if (::lstat(scratch.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        foreign.push_back(
            {scratch, "THE NAME OF THE RUN'S SCRATCH INTERFACE FILE, WHICH THE RUN WRITES OVER "
                      "AND DELETES AT ITS END"});
      }
    }
    const bool opened =
        openEngineFile(mode, f.unit, f.logicalName, engineFileName(path, f.letter), kFresh);
    if (opened && byFile && f.unit == kInterfaceUnit) {
      MonitorPrintLine(" General Interface File Opened");
    }
    ok = opened && ok;
  }
  if (mode == 1 || mode == 2) {
    ok = openEngineFile(mode, kPropertyErrorsUnit, "PPDERR", "", kFresh) && ok;
  }
  ok = openEngineFile(mode, kErrorsUnit, "NORVER", engineFileName(path, kErrorsLetter), kFresh) &&
       ok;
  if (mode == 3) {
    // The connection file is read only when it is there; a name that is there
    // but no regular file (a link, a FIFO) is refused by its open.
    const std::string connection = engineFileName(path, kConnectionLetter);
    if (io::fileExists(connection)) {
      const bool opened = io::openUnit(kConnectionUnit, connection, io::OpenStatus::Old);
      if (opened) qcntrl.JUCONQ = 1;
      ok = opened && ok;
    }
  }

  ok = writeFormatted(kErrorsUnit, kHeaderRun,
                      {qcntrl.releaseYear(), qcntrl.runDate, qcntrl.runTime}) &&
       ok;
  ok = writeFormatted(kErrorsUnit, kHeaderInput, {path}) && ok;
  static const Layout kForeignFile(R"(1X, "FILE REMOVED: ", A, /, 1X, "  ", A)");
  for (const ForeignFile& f : foreign)
    ok = writeFormatted(kErrorsUnit, kForeignFile, {f.name, f.why}) && ok;
  return ok;
}

// CLSUNT: the lineprinter closing line, then the files in their closing order;
// the second interface file is deleted.
bool CLSUNT(const IdentRecord& /*ident*/, int status, const RunControl& rc) {
  static const Layout kFinished(R"("+ ", 46("-"), " PROGRAM FINISHED NORMALLY ", 46("-"))");
  static const Layout kFatal(
      R"("  ** ", 34("-"), " PROGRAM CLOSED DOWN FOLLOWING A FATAL ERROR ", 34("-"), " **")");

  bool ok = true;
  // The closing line goes only to a lineprinter output that was opened: a run
  // whose files could not be made reports no unit that it never had.
  if (qdvice.MWOUTQ >= 2 && qcntrl.INOUTQ == 2 && io::isOpen(qdvice.MLNPRQ)) {
    ok = writeFormatted(qdvice.MLNPRQ, status == 2 ? kFinished : kFatal) && ok;
  }
  if (rc.flag != 3) ok = io::closeUnit(kDeckUnit) && ok;
  // The property-package errors file of modes 1 and 2 is closed with the
  // others, so that no engine file stays open after the run.
  for (const int unit : {kLineprinterUnit, kMonitorUnit, kEightyColumnUnit, kSummaryUnit,
                         kInterfaceUnit, kErrorsUnit, kPropertyErrorsUnit}) {
    ok = keepForHost(unit) && ok;
    ok = io::closeUnit(unit) && ok;
  }
  if (qcntrl.JUCONQ == 1) ok = io::closeUnit(kConnectionUnit) && ok;
  ok = io::closeUnit(kScratchInterfaceUnit, true) && ok;
  return ok;
}

void PPMCPY(int unit) {
  static const Layout kCopy("A80");
  if (unit <= 0 || !io::isOpen(kScratchPadUnit)) return;
  io::rewindUnit(kScratchPadUnit);
  while (const auto record = io::readRecord(kScratchPadUnit)) {
    if (!writeFormatted(unit, kCopy, {fixedText(*record, 80)})) break;
  }
  io::rewindUnit(kScratchPadUnit);
}

std::string RunDate() {
  static constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const io::DateTime t = io::now();
  const char* month = (t.month >= 1 && t.month <= 12) ? kMonths[t.month - 1] : "   ";
  char text[64];
  std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d", t.day, month, t.year, t.hour,
                t.minute);
  return fixedText(text, 17);
}

int RtOpen(int unit, std::string_view name, int /*reserved*/) {
  return io::openUnit(unit, trimRight(name), io::OpenStatus::Unknown) ? -1 : 0;
}

int RtRead(int unit, std::string& buffer, int length) {
  const auto record = io::readRecord(unit);
  if (!record) return 0;
  const int width = length > 0 ? length : 0;
  buffer = fixedText(*record, static_cast<std::size_t>(width));
  return width;
}

StorageLayer& storageLayer() {
  static StorageLayer layer;
  return layer;
}

int SioRead(int unit, std::string& buffer, int length) {
  const auto& read = storageLayer().read;
  return read ? read(unit, buffer, length) : RtRead(unit, buffer, length);
}

void RtClose(int unit) { io::closeUnit(unit); }
void RtRewind(int unit) { io::rewindUnit(unit); }
void RtBackspace(int unit) { io::backspaceUnit(unit); }

}  // namespace keld::engine
