/*
 * Finds folders from environment variables, where an empty variable counts as unset, and answers
 * small questions about paths and files. Nothing here creates the folders it names.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace keld::platform {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}
}  // namespace

std::string windowsFolder() {
  const char* dir = std::getenv("KELD_WINDIR");
  if (dir != nullptr && *dir != '\0') return dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/keld";
  return envOr("HOME", "/tmp") + "/.config/keld";
}

std::string tempFolder() { return envOr("TMPDIR", "/tmp"); }

std::string programFolder() {
  std::string buf(4096, '\0');
  // readlink adds no terminating zero; its count alone gives the length for the resize below.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  buf.resize(static_cast<std::size_t>(n));
  return folderOf(buf);
}

std::string userCopyOr(const std::string& user, const std::string& shipped) {
  struct stat st {};
  // ENOTDIR also means missing: a part of the path is a file, so no user copy can exist there.
  if (::stat(user.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? shipped : user;
  // The size counts only for a regular file, because a FIFO or device can report zero bytes and
  // still have content.
  return S_ISREG(st.st_mode) && st.st_size == 0 ? shipped : user;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int fileMakingError(const std::string& folder) {
  std::string probe = folder + "/.keld-XXXXXX";
  // mkstemp writes the chosen name into probe, which is why the same string is unlinked
  // afterwards.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

}  // namespace keld::platform
