#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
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

// The temporaries of a target are named after it, hidden in its folder:
// ".NAME.tmp-PID", or ".NAME.tmp-PID-N" when the process already writes that
// target on another thread.
std::string temporaryPrefix(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".tmp-";
}

// When the process of that number started (seconds since the epoch), or
// nothing when it no longer runs.
std::optional<double> processStart(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt;
  const std::optional<std::string> stat = readWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const std::optional<std::string> system = readWholeFile("/proc/stat");
  if (!stat || !system) return 0.0;  // running, start unknown: never older than its files
  // Field 22, after the command in parentheses (which may hold blanks).
  const std::size_t close = stat->rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(stat->substr(close + 2));
  std::string field;
  unsigned long long ticks = 0;
  for (int i = 3; i <= 22 && (fields >> field); ++i) {
    if (i == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
  }
  const std::size_t btime = system->find("\nbtime ");
  if (btime == std::string::npos || ticks == 0) return 0.0;
  const double boot = std::strtod(system->c_str() + btime + 7, nullptr);
  return boot + static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Removes the temporaries that earlier writers of `path` left behind: those
// of a process that no longer runs, or older than the process that now has
// their number (a killed writer whose number was taken again). A temporary
// of a running writer is left to it.
void removeStaleTemporaries(const std::string& path) {
  const std::string prefix = temporaryPrefix(path);
  const std::size_t slash = prefix.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : prefix.substr(0, slash + 1);
  const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, start.size(), start) != 0) continue;
    const std::string number = name.substr(start.size());
    const std::size_t digits = number.find_first_not_of("0123456789");
    const std::string pid = number.substr(0, digits);
    if (pid.empty() || pid.size() > 9) continue;
    if (digits != std::string::npos &&
        (number[digits] != '-' || number.size() == digits + 1 ||
         number.find_first_not_of("0123456789", digits + 1) != std::string::npos))
      continue;
    const std::string temp = (slash == std::string::npos ? std::string() : folder) + name;
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::optional<double> writer = processStart(std::strtol(pid.c_str(), nullptr, 10));
    const double written = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
    if (!writer || written < *writer) ::unlink(temp.c_str());
  }
  ::closedir(dir);
}

// A new file beside `path` (its name in `temp`), created exclusively with
// `mode` less the umask; -1 when none can be made.
int createTemporary(const std::string& path, mode_t mode, std::string& temp) {
  const std::string base = temporaryPrefix(path) + std::to_string(::getpid());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    temp = attempt == 0 ? base : base + "-" + std::to_string(attempt);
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

  removeStaleTemporaries(path);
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
