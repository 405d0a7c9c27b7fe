#include "engine/server/run_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace keld::engine::server {

RunFolder::~RunFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool RunFolder::make(std::string& reason) {
  std::string folder = platform::tempFolder();
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  std::string pattern = folder + "/keld-run-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    reason = "no private run folder can be made in " + folder + ": " + std::strerror(errno);
    return false;
  }
  // mkdtemp makes a new folder of mode 0700; check that it is what it must be.
  struct stat st {};
  if (::lstat(pattern.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 0077) != 0) {
    ::rmdir(pattern.c_str());
    reason = "the run folder " + pattern + " is not private";
    return false;
  }
  path_ = pattern + "/";
  return true;
}

}  // namespace keld::engine::server
