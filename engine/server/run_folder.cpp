#include "engine/server/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"

namespace keld::engine::server {

namespace {

// Folders nest at most this deep below the run folder; anything deeper stays.
constexpr int kMaxDepth = 64;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes everything inside the open folder `dir`. A link is removed as a
// link; a folder is entered only through a handle opened without following a
// link, so nothing outside the folder is touched.
void removeContents(int dir, int depth) {
  const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* list = ::fdopendir(listFd);
  if (list == nullptr) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(list)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(list);
  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      ::unlinkat(dir, name.c_str(), 0);
      continue;
    }
    if (depth >= kMaxDepth) continue;
    const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    struct stat opened {};
    if (::fstat(sub, &opened) == 0 && sameFile(opened, st)) removeContents(sub, depth + 1);
    ::close(sub);
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

RunFolder::~RunFolder() {
  if (fd_ < 0) return;
  removeContents(fd_, 0);
  // The name goes only while it still leads to this folder, not to a link or
  // to another folder put in its place.
  const std::string name = path_.substr(0, path_.size() - 1);
  struct stat named {};
  struct stat held {};
  if (::lstat(name.c_str(), &named) == 0 && S_ISDIR(named.st_mode) && ::fstat(fd_, &held) == 0 &&
      sameFile(named, held))
    ::rmdir(name.c_str());
  ::close(fd_);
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
  // mkdtemp makes a new folder of mode 0700; check that what is held is that.
  const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 0077) != 0) {
    if (fd >= 0) ::close(fd);
    ::rmdir(pattern.c_str());
    reason = "the run folder " + pattern + " is not private";
    return false;
  }
  fd_ = fd;
  path_ = pattern + "/";
  // The short name, when the system resolves it to this very folder.
  const std::string shortName = "/proc/self/fd/" + std::to_string(fd) + "/";
  struct stat viaShort {};
  if (::stat(shortName.c_str(), &viaShort) == 0 && sameFile(viaShort, st)) shortPath_ = shortName;
  return true;
}

std::string RunFolder::nameWithin(std::size_t width, std::string_view file) const {
  std::string name = path_ + std::string(file);
  if (name.size() <= width || shortPath_.empty()) return name;
  return shortPath_ + std::string(file);
}

}  // namespace keld::engine::server
