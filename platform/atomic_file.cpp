#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "platform/paths.h"

namespace keld::platform {

namespace {

std::string reason(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A new file beside `path` (its name in `temp`), created exclusively with
// `mode` less the umask; -1 when none can be made.
int createTemporary(const std::string& path, mode_t mode, std::string& temp) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".";
    for (int i = 0; i < 8; ++i)
      temp += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool makeFolders(const std::string& folder, unsigned mode) {
  if (folder.empty()) return true;
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = folderOf(folder);
  if (!parent.empty() && parent != folder && !makeFolders(parent, mode)) return false;
  if (::mkdir(folder.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               unsigned mode, bool createFolder) {
  const std::string folder = folderOf(path);
  if (createFolder && !makeFolders(folder)) return reason("cannot create folder", folder);

  // A replaced file keeps its bits; a new one is created with `mode`, which
  // the kernel reduces by the umask.
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0;

  std::string temp;
  const int fd = createTemporary(path, static_cast<mode_t>(mode), temp);
  if (fd < 0) return reason("cannot create temporary file for", path);
  bool ok = (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes) &&
            ::fsync(fd) == 0;
  std::string failure = ok ? std::string() : reason("cannot write", temp);
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = reason("cannot close", temp);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = reason("cannot rename temporary file to", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failure;
  }
  syncFolder(folder);
  return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = reason("cannot open", path);
    return std::nullopt;
  }
  std::optional<std::string> bytes = readWholeFile(fd, path, error);
  ::close(fd);
  return bytes;
}

std::optional<std::string> readWholeFile(int fd, const std::string& path, std::string* error) {
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error != nullptr) *error = reason("cannot read", path);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace keld::platform
