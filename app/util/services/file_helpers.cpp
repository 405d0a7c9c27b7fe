/*
 * Collects small helpers for paths and write access, and records the case path and counts of an
 * opened case. Both write tests ask the file system by really opening a file, so their answer
 * holds for the moment of the call only. The session folder is a single object shared by the whole
 * process: it is made on demand, checked again on each request and removed on call or at exit.
 */
#include "app/util/services/file_helpers.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <utility>

#include "app/inputaccess/inputmgr.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/item_data.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// Fills both the integer and the text form of the value, so 4 is stored as 4 and as "4".
void storeCount(std::int16_t item, std::int16_t count) {
  datamodel::ItemDataType value;
  value.iIntVal(count);
  value.sStrVal(std::to_string(count));
  std::int16_t type = 0;
  sb_PutInputValue(0, item, 0, 1, value, type);
}

}  // namespace

void sb_ReadReqValues() {
  try {
    gsCasePath = MainForm().CaseFilePath();
    // gsCasePath is already set here and keeps the new path when the split fails; the counts and
    // menus are then left as they were.
    if (!fn_bSplitFileName(gsCasePath)) {
      platform::messageBox("Error extracting file names", gsProgramName, platform::kMbOk);
      return;
    }
    if (giStreamCount != 0) storeCount(6, giStreamCount);
    storeCount(7, giComponentCount);
    sb_EnableInputMenus67();
  } catch (const std::exception& e) {
    platform::messageBox(e.what(), "sb_ReadReqValues", platform::kMbOk);
  }
}

bool fn_bInIDE() {
  const char* v = std::getenv("KELD_DEVELOPMENT");
  return v && std::string(v) == "1";
}

bool fn_bDirNotWritable(const std::string& sFolder) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = sFolder + "/.keld-write-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(random() % 1000000000ULL);
    // O_EXCL with O_CREAT never follows a link at the last component.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a name already taken is worth another try. Any other error, such as a missing folder,
      // would come again with the next name.
      if (errno == EEXIST) continue;
      return true;
    }
    const bool closed = ::close(fd) == 0;
    const bool removed = ::unlink(name.c_str()) == 0;
    // A test file that could be created but not removed also counts as not writable.
    return !(closed && removed);
  }
  return true;
}

bool fn_bPathWritable(const std::string& sPath) {
  const auto slash = sPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : sPath.substr(0, slash);
  // For "/a.KDI" the slash is at 0 and substr gives an empty folder, so the root is named
  // explicitly.
  if (slash == 0) folder = "/";
  if (fn_bDirNotWritable(folder)) return false;
  // Opened for appending (which creates a missing file) without waiting: a
  // FIFO in the file's place would hold a blocking open until a reader came.
  // Only a regular file can be written as a databank.
  const int fd = ::open(sPath.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // close comes first in the condition, so the descriptor is released even when the file is not a
  // regular one.
  return ::close(fd) == 0 && regular;
}

std::string GetTempDir() {
  std::string dir = platform::tempFolder();
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

namespace {

// The session's folder; only the process that made it removes it.
struct SessionFolder {
  std::string path;
  pid_t owner = 0;
  ~SessionFolder() { remove(); }
  void remove() {
    // A forked child inherits the path but has another process id; its exit must not delete the
    // folder its parent still uses.
    if (!path.empty() && owner == ::getpid()) {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
    path.clear();
  }
};

SessionFolder& sessionFolder() {
  static SessionFolder folder;
  return folder;
}

}  // namespace

std::string fn_sSessionFolder() {
  SessionFolder& s = sessionFolder();
  if (!s.path.empty()) {
    // Still the folder made here (not a link put in its place).
    struct stat st {};
    if (::lstat(s.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
      return s.path;
    // The path is only forgotten, not deleted, because what lies there now may belong to someone
    // else.
    s.path.clear();
  }
  std::string name = GetTempDir();
  if (name != "/") name += '/';
  name += "keld-session-XXXXXX";
  // mkdtemp writes the final name over the six X in place, hence the modifiable data().
  if (::mkdtemp(name.data()) == nullptr) return {};
  s.path = name;
  s.owner = ::getpid();
  return s.path;
}

void sb_RemoveSessionFolder() { sessionFolder().remove(); }

std::string fn_sShortPathName(const std::string& sPath) {
  if (sPath.empty()) return {};
  char buffer[PATH_MAX];
  if (!::realpath(sPath.c_str(), buffer)) return {};
  return buffer;
}

}  // namespace keld::app
