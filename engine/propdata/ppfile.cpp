#include "engine/propdata/ppfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/external_interface.h"
#include "engine/control/files.h"
#include "engine/control/seams.h"
#include "engine/propdata/property_seams.h"
#include "platform/atomic_file.h"
#include "platform/process_identity.h"

namespace keld::engine {

namespace io = keld::platform;

namespace {

struct FileEntry {
  int unit;
  const char* name;
  const char* monitorText;
  bool scratch;  // made in the run's folder
};

constexpr std::array<FileEntry, 6> kFiles{{
    {kUnitPROPFI, "PROPFI", "  Property Results File Opened", false},
    {kUnitPROPAD, "PROPAD", "  PPP Scratch Pad Opened", true},
    {kUnitSBANKI, "SBANKI", "  Stream Databank Input File Opened", false},
    {kUnitCBANKI, "CBANKI", "  Component Databank Input File Opened", false},
    {kUnitSBANKO, "SBANKO", "  Stream Databank Output File Opened", true},
    {kUnitCBANKO, "CBANKO", "  Component Databank Output File Opened", true},
}};

constexpr int kExtBankUnit1 = 37;
constexpr int kExtBankUnit2 = 38;

// The run's folder of scratch files and, per scratch unit, the file made in
// it and the name in the work folder that a databank output is kept under.
struct RunFolder {
  std::string path;  // with a trailing "/", "" when none
  struct Scratch {
    int unit = 0;
    std::string file;
    std::string keptAs;
  };
  std::vector<Scratch> files;
};
RunFolder& runFolder() {
  static RunFolder folder;
  return folder;
}

// The work folder as a folder prefix: the current folder when blank, with
// its separator added when it has none.
std::string workPrefix() {
  std::string w(trimRight(qcntrl.workFolder));
  if (w.empty()) return "./";
  if (w.back() != '/') w += '/';
  return w;
}

// The three characters before the input path's last character.
std::string extensionStem() {
  const std::string_view path = trimRight(qcntrl.inputPath);
  if (path.size() < 2) return std::string();
  const std::size_t end = path.size() - 1;
  const std::size_t begin = end >= 3 ? end - 3 : 0;
  return std::string(path.substr(begin, end - begin));
}

// The P30 report of a failure at an open or a close: on the errors-and-
// warnings file when it is open, and the first line on the run monitor.
void reportRunFileError(std::string_view file, std::string_view action,
                        const io::IoFailure& failure) {
  IoControl control;
  control.fill(0);
  if (qdvice.MWARNQ > 0 && io::isOpen(qdvice.MWARNQ)) control(1) = qdvice.MWARNQ;
  MessageCounts counts;
  counts.fill(0);
  writePropertyFileError(control, file, action, failure, counts);
  MonitorPrintLine(" *** ERROR P30 *** PROPERTY FILE " + std::string(file) + " COULD NOT BE " +
                   std::string(action) + ": " + failure.file);
}

// Runs `op` (an open or close of the package file `name`) and reports its
// failure as P30. A failure that the file layer held already, from another
// file, is left with it.
template <typename Op>
bool reported(std::string_view name, std::string_view action, std::string_view path, Op op) {
  const std::optional<io::IoFailure> pending = io::takeIoFailure();
  const bool ok = op();
  if (!ok) {
    std::optional<io::IoFailure> mine = io::takeIoFailure();
    if (!mine) mine = io::IoFailure{std::string(path), "failed"};
    reportRunFileError(name, action, *mine);
  }
  if (pending) io::noteIoFailure(pending->file, pending->what);
  return ok;
}

// The run's folder is "KELDPP." and six characters in the work folder. It
// holds the file OWNER, which names the run's process (its identity, which a
// later process of the same number does not share), so that a later run can
// tell the folder of a run that was killed from that of one still running.
constexpr std::string_view kRunFolderPrefix = "KELDPP.";
constexpr std::size_t kRunFolderNameLength = kRunFolderPrefix.size() + 6;
constexpr const char* kOwnerFile = "OWNER";
constexpr std::size_t kOwnerFileBytes = 4096;

// Removes the files of a run's folder (never following a link: a link is
// removed, not what it names) and then the folder. A folder inside it is
// left, and the folder with it.
void removeRunFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      ::unlinkat(fd, name.c_str(), 0);
  }
  ::closedir(dir);
  ::rmdir(folder.c_str());
}

// Removes the run folders in the work folder that runs now gone left behind
// (killed before they could remove them). Only a folder of this user whose
// owner is surely gone is removed: that of a live run, of a run on another
// machine, or one without an owner (kept on purpose, or just being made) is
// left alone.
void removeStaleRunFolders() {
  const std::string work = workPrefix();
  DIR* dir = ::opendir(work.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != kRunFolderNameLength || !name.starts_with(kRunFolderPrefix)) continue;
    const std::string folder = work + std::string(name);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    const std::optional<std::string> owner =
        io::readWholeFile(folder + "/" + kOwnerFile, io::ReadLimits(kOwnerFileBytes, false));
    if (owner && io::processGone(*owner)) stale.push_back(folder);
  }
  ::closedir(dir);
  for (const std::string& folder : stale)
    removeRunFolder(folder);
}

// At the process's end, a run folder still there (the process ends inside
// a run) goes with the files of the units still open on it; a databank
// output kept there on purpose stays.
void removeRunFolderAtExit() {
  RunFolder& rf = runFolder();
  if (rf.path.empty()) return;
  for (const auto& s : rf.files) {
    if (s.unit != 0) ::unlink(s.file.c_str());
  }
  ::unlink((rf.path + kOwnerFile).c_str());
  ::rmdir(rf.path.c_str());
}

// Makes the run's folder in the work folder when there is none yet, after
// removing those that killed runs left there.
bool makeRunFolder(std::string& reason) {
  RunFolder& rf = runFolder();
  if (!rf.path.empty()) return true;
  removeStaleRunFolders();
  std::string templ = workPrefix() + std::string(kRunFolderPrefix) + "XXXXXX";
  std::vector<char> buffer(templ.begin(), templ.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    reason = "no folder of its own could be made in " + workPrefix() + ": " + std::strerror(errno);
    return false;
  }
  rf.path = std::string(buffer.data()) + "/";
  rf.files.clear();
  static const bool atExit = std::atexit(removeRunFolderAtExit) == 0;
  (void)atExit;
  // Without its owner written the folder is only never taken for stale.
  const std::string owner = io::ownProcessIdentity() + "\n";
  const int fd = ::open((rf.path + kOwnerFile).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (::write(fd, owner.data(), owner.size()) != static_cast<ssize_t>(owner.size()))
      ::unlink((rf.path + kOwnerFile).c_str());
    ::close(fd);
  }
  return true;
}

// Removes the run's folder once no scratch unit is open on it. A folder that
// still holds a file (an output that could not be moved) stays, without its
// owner, so that nothing is lost and no later run takes it for stale; the
// P30 report names it.
void removeRunFolderWhenUnused() {
  RunFolder& rf = runFolder();
  if (rf.path.empty()) return;
  for (const auto& e : rf.files) {
    if (e.unit != 0) return;
  }
  ::unlink((rf.path + kOwnerFile).c_str());
  ::rmdir(rf.path.c_str());
  rf.path.clear();
  rf.files.clear();
}

// Makes the scratch file afresh in the run's folder (never through a link),
// readable and writable by the owner only, and opens the unit on it.
bool openScratch(const FileEntry& f, const std::string& stem, std::string& path) {
  std::string reason;
  path = workPrefix() + f.name + stem;
  if (!makeRunFolder(reason)) {
    io::noteIoFailure(path, "open: " + reason);
    return false;
  }
  RunFolder& rf = runFolder();
  path = rf.path + f.name + stem;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Made earlier in this run (the file was closed alone and is opened again).
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    io::noteIoFailure(path, std::string("open: ") + std::strerror(errno));
    return false;
  }
  ::close(fd);
  if (!io::openUnit(f.unit, path, io::OpenStatus::Unknown)) return false;
  for (auto& s : rf.files) {
    if (s.unit == f.unit) s.unit = 0;
  }
  rf.files.push_back({f.unit, path, workPrefix() + f.name + stem});
  return true;
}

// Closes a scratch unit: the scratch pad is deleted; a databank output with
// entries is moved to its name in the work folder (a rename, which replaces
// a link there rather than following it), an empty one deleted. When no
// scratch file is left, the run's folder goes too.
void closeScratch(const FileEntry& f) {
  RunFolder& rf = runFolder();
  RunFolder::Scratch* s = nullptr;
  for (auto& e : rf.files) {
    if (e.unit == f.unit) s = &e;
  }
  if (s == nullptr) {
    reported(f.name, "CLOSED", io::unitName(f.unit), [&] { return io::closeUnit(f.unit); });
    // The folder may have been made for a file whose open then failed.
    removeRunFolderWhenUnused();
    return;
  }
  const std::string file = s->file;
  const std::string keptAs = s->keptAs;
  s->unit = 0;
  const bool pad = f.unit == kUnitPROPAD;
  reported(f.name, "CLOSED", file, [&] { return io::closeUnit(f.unit, pad); });
  if (!pad) {
    struct stat st {};
    const bool hasEntries =
        ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (hasEntries) {
      reported(f.name, "KEPT", keptAs, [&] {
        if (std::rename(file.c_str(), keptAs.c_str()) == 0) return true;
        io::noteIoFailure(keptAs, std::string("kept: ") + std::strerror(errno) +
                                      "; the entries stay in " + file);
        return false;
      });
    } else {
      ::unlink(file.c_str());
    }
  }
  removeRunFolderWhenUnused();
}

// The property results file is an output and starts empty; a databank input
// is kept as it is.
io::OpenStatus openStatus(const FileEntry& f) {
  return f.unit == kUnitPROPFI ? io::OpenStatus::Replace : io::OpenStatus::Unknown;
}

void openByRule(const FileEntry& f, const std::string& stem) {
  std::string path;
  switch (f.unit) {
  case kUnitPROPFI:
    path = engineFileName(qcntrl.inputPath, 'P');
    // A host-kept run (mode 4) names its input after a stream, not a file:
    // the results file goes into the run's work folder with the package's
    // other files, never into the host's current folder.
    if (qcntrl.JFILEQ == 4) path = workPrefix() + path.substr(path.find_last_of('/') + 1);
    break;
  case kUnitSBANKI: path = std::string(trimRight(qcntrl.streamBankFile)); break;
  case kUnitCBANKI: path = std::string(trimRight(qcntrl.componentBankFile)); break;
  default: path = workPrefix() + f.name + stem; break;
  }
  // No databank named: there is nothing to open.
  if (!f.scratch && path.empty()) return;
  std::string opened = path;
  const bool ok = reported(f.name, "OPENED", path, [&] {
    if (f.scratch) return openScratch(f, stem, opened);
    return io::openUnit(f.unit, path, openStatus(f));
  });
  if (ok) MonitorPrintLine(f.monitorText);
}

}  // namespace

void PPFILE(int action, int which, int mode, int option) {
  float version = 0.0f;
  std::string letter, id, banner;
  PPKGID(version, letter, id, banner);

  PackageFiles& pf = packageFiles;
  pf.nel40Linked = 1;
  pf.ppdsOption = option;
  pf.ppdsCodeLimit = 911;

  if (action == 1 && (which == 0 || which == 7)) {
    pf.extBankOpen = 0;
    pf.extBankCode = 0;
    externalBank.open = false;
    int count = 0;
    const int length = LENNAM(qcntrl.extBankPath) - 1;
    ExtBankNameStub(qcntrl.extBankPath, length, count);
    if (count > 0) {
      const std::array<int, 2> units{kExtBankUnit1, kExtBankUnit2};
      int result = 0;
      int error = 0;
      ExtBankOpenStub(units, qcntrl.extBankPath, length, result, kExtBankUnit1, error);
      if (result == 0) {
        pf.extBankOpen = 1;
        pf.extBankCode = 1351;
        externalBank.open = true;
      }
    }
  }
  if (action == -1 && which == 0) {
    io::closeUnit(kExtBankUnit1);
    io::closeUnit(kExtBankUnit2);
    pf.extBankOpen = 0;
    externalBank.open = false;
  }
  if (action == 1 && which == 0) {
    pf.bankUnits(1) = kUnitSBANKI;
    pf.bankUnits(2) = kUnitCBANKI;
    pf.bankUnits(3) = kUnitSBANKO;
    pf.bankUnits(4) = kUnitCBANKO;
  }

  const int m = action < 0 ? 0 : mode;
  const std::string stem = m >= 3 ? extensionStem() : std::string();
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const bool selected = which == 0 || which == k || (which == 10 && k >= 3);
    if (!selected) continue;
    const FileEntry& f = kFiles[i];
    if (m >= 3) {
      openByRule(f, stem);
    } else if (m == 2) {
      reported(f.name, "OPENED", f.name,
               [&] { return io::openUnitLogical(f.unit, f.name, openStatus(f)); });
    } else if (m == 1) {
      reported(f.name, "OPENED", f.name,
               [&] { return io::openUnitDefault(f.unit, openStatus(f)); });
    } else if (f.scratch) {
      closeScratch(f);
    } else {
      reported(f.name, "CLOSED", io::unitName(f.unit), [&] { return io::closeUnit(f.unit); });
    }
  }
}

void installPropertyFileSeams() {
  engineSeams().PPFILE = [](int action, int which, int mode, int option) {
    PPFILE(action, which, mode, option);
  };
}

std::string propertyRunFolder() { return runFolder().path; }

std::string propertyFileName(int unit) {
  for (const FileEntry& f : kFiles) {
    if (f.unit == unit) return f.name;
  }
  return "BANK" + std::to_string(unit);
}

void writePropertyFileError(std::span<int> control, std::string_view file, std::string_view action,
                            const io::IoFailure& failure, MessageCounts& counts) {
  static const Layout kSeparator(R"L(/1X,78("*"))L");
  static const Layout kMessage(
      R"L(/" *** ERROR P30 *** PROPERTY FILE ",A," COULD NOT BE ",A,":"/18X," ",A/18X," (",A,")")L");
  counts(2) = 1;
  counts(1) += 1;
  for (int u = 1; u <= 2; ++u) {
    const int unit =
        u <= static_cast<int>(control.size()) ? control[static_cast<std::size_t>(u - 1)] : 0;
    if (unit <= 0) continue;
    if (u == 1 && control.size() >= 3 && control[2] > 0) propertySeams().PPWLIN(control, 7);
    writeFormatted(unit, kSeparator);
    writeFormatted(unit, kMessage, {file, action, failure.file, failure.what});
    if (u == 1) writeFormatted(unit, kSeparator);
  }
}

}  // namespace keld::engine
