#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/process_identity.h"
#include "platform/stop_signals.h"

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

constexpr std::size_t kSystemStatBytes = 16 * 1024 * 1024;

// When the process of that number started (seconds since the epoch), or
// nothing when it no longer runs.
std::optional<double> processStart(long pid) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt;
  // The system's stat grows with its processors and interrupts, well below a
  // few megabytes.
  const std::string start = processStartTicks(pid);
  const std::optional<std::string> system = readWholeFile("/proc/stat", kSystemStatBytes);
  if (start.empty() || !system) return 0.0;  // running, start unknown: never older than its files
  const unsigned long long ticks = std::strtoull(start.c_str(), nullptr, 10);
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
// `mode` less the umask; -1 when none can be made. The name is kept in
// `removed` before the file is made, so that a process ended by a signal
// from then on leaves no temporary behind.
int createTemporary(const std::string& path, mode_t mode, std::string& temp,
                    std::optional<RemovedWhenEnded>& removed) {
  const std::string base = temporaryPrefix(path) + std::to_string(::getpid());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    temp = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    removed.reset();
    removed.emplace(temp);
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
  std::optional<RemovedWhenEnded> removedWhenEnded;
  const int fd = createTemporary(path, static_cast<mode_t>(mode), temp, removedWhenEnded);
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

namespace {

std::optional<std::string> refuse(std::string* error, ReadFault* fault, ReadFault kind,
                                  std::string why) {
  if (error != nullptr) *error = std::move(why);
  if (fault != nullptr) *fault = kind;
  return std::nullopt;
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, ReadLimits limits,
                                         std::string* error, ReadFault* fault) {
  // Non-blocking, so that a FIFO (or a device) in the file's place is looked
  // at, not waited on; the read itself blocks as usual once the descriptor is
  // known to be a regular file.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!limits.followLastLink) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    if (err == ELOOP && !limits.followLastLink && ::lstat(path.c_str(), &st) == 0 &&
        S_ISLNK(st.st_mode))
      return refuse(error, fault, ReadFault::NotRegular,
                    path + " is a symbolic link, which is not followed");
    errno = err;
    return refuse(error, fault,
                  err == ENOENT || err == ENOTDIR ? ReadFault::Missing : ReadFault::Unreadable,
                  reason("cannot open", path));
  }
  std::optional<std::string> bytes = readWholeFile(fd, path, limits, error, fault);
  ::close(fd);
  return bytes;
}

std::optional<std::string> readWholeFile(int fd, const std::string& path, ReadLimits limits,
                                         std::string* error, ReadFault* fault) {
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return refuse(error, fault, ReadFault::Unreadable, reason("cannot examine", path));
  if (!S_ISREG(st.st_mode))
    return refuse(error, fault, ReadFault::NotRegular,
                  path + " is not a regular file (it is " + kindOfFile(st.st_mode) + ")");
  const std::string tooLarge =
      path + " is too large (over " + std::to_string(limits.maxBytes) + " bytes)";
  if (static_cast<std::uintmax_t>(st.st_size) > limits.maxBytes)
    return refuse(error, fault, ReadFault::TooLarge, tooLarge);
  const int fdFlags = ::fcntl(fd, F_GETFL);
  if (fdFlags >= 0 && (fdFlags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK);

  // Read to one byte past the limit at most: a file that grows while it is
  // read is refused when it passes the limit, not followed further.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const std::size_t room = limits.maxBytes - bytes.size() + 1;
    const ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(error, fault, ReadFault::Unreadable, reason("cannot read", path));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > limits.maxBytes) return refuse(error, fault, ReadFault::TooLarge, tooLarge);
  }
  if (fault != nullptr) *fault = ReadFault::None;
  return bytes;
}

std::optional<std::string> createNumberedFile(const std::string& folder, const std::string& base,
                                              const std::string& extension, std::string* error) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string path =
        folder + base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + extension;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      if (error) *error = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  if (error) *error = folder + base + extension + ": every numbered name is taken";
  return std::nullopt;
}

}  // namespace keld::platform
