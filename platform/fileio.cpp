#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace keld::platform {

namespace {

// One connected unit. A file unit keeps the byte offset of its position and the
// start offset of every record before it (the records passed since the last
// rewind), so that backspace is one seek. A memory unit keeps its records and
// the index of the next one.
struct Unit {
  std::string name;
  bool memory = false;
  std::vector<std::string> records;  // memory unit only

  std::FILE* file = nullptr;
  bool writable = false;
  dev_t device = 0;
  ino_t inode = 0;

  off_t pos = 0;              // offset of the next record
  std::vector<off_t> starts;  // start offsets of the records before the position
  std::size_t index = 0;      // records before the position

  bool afterEnd = false;  // the last read met end of file
  bool atEnd = false;     // nothing of the file follows the position
  bool openLine = false;  // the record before the position has no line end in the file
  enum class Direction { None, Read, Write } last = Direction::None;

  char* lineBuffer = nullptr;  // getline's buffer
  std::size_t lineCapacity = 0;
  std::unique_ptr<char[]> streamBuffer;  // the stream's buffer, freed after its close

  Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  // A unit still open at the end of the program is closed here, its records
  // written, before the stream's buffer goes.
  ~Unit() {
    if (file != nullptr) std::fclose(file);
    std::free(lineBuffer);
  }
};

std::map<int, std::unique_ptr<Unit>>& units() {
  static std::map<int, std::unique_ptr<Unit>> table;
  return table;
}

std::optional<IoFailure>& firstFailure() {
  static std::optional<IoFailure> failure;
  return failure;
}

bool fail(std::string_view file, std::string_view what, std::string_view reason) {
  if (!firstFailure()) {
    std::string text(what);
    if (!reason.empty()) text.append(": ").append(reason);
    firstFailure() = IoFailure{std::string(file), std::move(text)};
  }
  return false;
}

bool failErrno(std::string_view file, std::string_view what, int err) {
  return fail(file, what, std::strerror(err));
}

std::string unitLabel(int unit) { return "unit " + std::to_string(unit); }

// The units of small numbers (all the engine's) by their number, beside the
// table: a reader or writer looks its unit up at every record. Kept in step
// with the table whenever a unit is connected or closed.
constexpr int kDirectUnits = 256;
std::array<Unit*, kDirectUnits>& directUnits() {
  static std::array<Unit*, kDirectUnits> direct{};
  return direct;
}

void setDirect(int unit, Unit* u) {
  if (unit >= 0 && unit < kDirectUnits) directUnits()[static_cast<std::size_t>(unit)] = u;
}

Unit* find(int unit) {
  if (unit >= 0 && unit < kDirectUnits) return directUnits()[static_cast<std::size_t>(unit)];
  auto it = units().find(unit);
  return it == units().end() ? nullptr : it->second.get();
}

// The stream buffer of a file unit: a unit is read or written record after
// record, and a larger buffer than the library's own (a few kilobytes) makes
// a system call a few hundred records rather than a few dozen.
constexpr std::size_t kStreamBuffer = 64 * 1024;

// Moves the stream to the unit's position. Needed between a write and a read
// (either way) and after the position was changed; a pending buffer is
// flushed on the way, so a failure here is a failed write.
bool seekTo(Unit& u) {
  if (fseeko(u.file, u.pos, SEEK_SET) != 0) return failErrno(u.name, "write", errno);
  return true;
}

// The unit, if any, that is open on the same file.
int unitOnFile(dev_t device, ino_t inode) {
  for (const auto& [number, u] : units()) {
    if (!u->memory && u->device == device && u->inode == inode) return number;
  }
  return -1;
}

bool openFile(int unit, const std::string& path, OpenStatus status) {
  if (unit < 0) return fail(path, "open", "invalid unit number " + std::to_string(unit));
  if (path.empty()) return fail(unitLabel(unit), "open", "no file name");
  closeUnit(unit);  // a failure to close the previous file is kept; the new open goes on

  // The last component of the name is never followed when it is a symbolic
  // link, and nothing waits on the open (a FIFO would wait for its other end):
  // what the name leads to is looked at on the open descriptor first, and
  // only a regular file is read or written. A file is emptied only once it is
  // known to be one.
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  switch (status) {
  case OpenStatus::Unknown: flags |= O_CREAT; break;
  case OpenStatus::Old: break;
  case OpenStatus::New: flags |= O_CREAT | O_EXCL; break;
  case OpenStatus::Replace: flags |= O_CREAT; break;
  }
  bool writable = true;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) &&
      (status == OpenStatus::Unknown || status == OpenStatus::Old)) {
    // A file that may not be written is still opened for reading, as a
    // Fortran run time does for an open without an action.
    const int err = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno != ELOOP) return failErrno(path, "open", err);
    writable = false;
  }
  if (fd < 0 && errno == ELOOP) {
    return fail(path, "open", "the name is a symbolic link, which is not followed");
  }
  if (fd < 0) return failErrno(path, "open", errno);

  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return failErrno(path, "open", err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return failErrno(path, "open", EISDIR);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path, "open", "not a regular file (a FIFO, a device or a socket)");
  }
  if (const int other = unitOnFile(st.st_dev, st.st_ino); other >= 0) {
    ::close(fd);
    return fail(path, "open", "the file is already open on " + unitLabel(other));
  }
  const int fdFlags = fcntl(fd, F_GETFL);
  if (fdFlags < 0 || fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK) != 0 ||
      (status == OpenStatus::Replace && st.st_size > 0 && ftruncate(fd, 0) != 0)) {
    const int err = errno;
    ::close(fd);
    return failErrno(path, "open", err);
  }
  if (status == OpenStatus::Replace) st.st_size = 0;
  std::FILE* file = fdopen(fd, writable ? "r+" : "r");
  if (file == nullptr) {
    const int err = errno;
    ::close(fd);
    return failErrno(path, "open", err);
  }

  auto u = std::make_unique<Unit>();
  u->streamBuffer = std::make_unique_for_overwrite<char[]>(kStreamBuffer);
  if (std::setvbuf(file, u->streamBuffer.get(), _IOFBF, kStreamBuffer) != 0)
    u->streamBuffer.reset();
  u->name = path;
  u->file = file;
  u->writable = writable;
  u->device = st.st_dev;
  u->inode = st.st_ino;
  u->atEnd = st.st_size == 0;
  setDirect(unit, u.get());
  units()[unit] = std::move(u);
  return true;
}

bool readFileRecord(Unit& u, std::string& line) {
  if (u.afterEnd) return false;
  if (u.last == Unit::Direction::Write && !seekTo(u)) return false;
  u.last = Unit::Direction::Read;

  errno = 0;
  const ssize_t n = getline(&u.lineBuffer, &u.lineCapacity, u.file);
  if (n < 0) {
    const bool failed = std::ferror(u.file) != 0;
    const int err = errno;
    std::clearerr(u.file);
    if (failed) {
      failErrno(u.name, "read", err);
      return false;
    }
    u.afterEnd = true;
    u.atEnd = true;
    return false;
  }
  // A last line without a line end is still a record.
  const bool ended = u.lineBuffer[n - 1] == '\n';
  std::size_t length = static_cast<std::size_t>(ended ? n - 1 : n);
  if (length > 0 && u.lineBuffer[length - 1] == '\r') --length;
  line.assign(u.lineBuffer, length);
  u.starts.push_back(u.pos);
  u.pos += static_cast<off_t>(n);
  ++u.index;
  u.openLine = !ended;
  u.atEnd = !ended;
  return true;
}

// Bytes to the unit's stream. A unit is used by one caller at a time (the
// unit table itself is not shared between threads), so the stream's own lock
// is not taken where the library offers that.
std::size_t writeBytes(std::FILE* file, const char* bytes, std::size_t n) {
#if defined(__GLIBC__)
  return fwrite_unlocked(bytes, 1, n, file);
#else
  return std::fwrite(bytes, 1, n, file);
#endif
}

bool writeFileRecord(Unit& u, std::string_view text) {
  if (!u.writable) return fail(u.name, "write", "the file is open for reading only");
  if (u.last == Unit::Direction::Read && !seekTo(u)) return false;
  if (!u.atEnd) {
    // A record written inside the file becomes its last record. Nothing is
    // buffered here: the stream was just opened or moved.
    if (ftruncate(fileno(u.file), u.pos) != 0) return failErrno(u.name, "write", errno);
    u.atEnd = true;
  }
  u.last = Unit::Direction::Write;
  u.afterEnd = false;
  if (u.openLine) {
    // The unended last line read before becomes a whole record.
    if (std::fwrite("\r\n", 1, 2, u.file) != 2) return failErrno(u.name, "write", errno);
    u.pos += 2;
    u.openLine = false;
  }
  if (writeBytes(u.file, text.data(), text.size()) != text.size() ||
      putc_unlocked('\r', u.file) == EOF || putc_unlocked('\n', u.file) == EOF) {
    return failErrno(u.name, "write", errno);
  }
  u.starts.push_back(u.pos);
  u.pos += static_cast<off_t>(text.size() + 2);
  ++u.index;
  return true;
}

}  // namespace

bool openUnit(int unit, std::string_view path, OpenStatus status) {
  return openFile(unit, std::string(path), status);
}

bool openUnitDefault(int unit, OpenStatus status) {
  return openFile(unit, "fort." + std::to_string(unit), status);
}

bool openUnitLogical(int unit, std::string_view logicalName, OpenStatus status) {
  const std::string name(logicalName);
  const char* mapped = name.empty() ? nullptr : std::getenv(name.c_str());
  return openFile(unit, (mapped != nullptr && *mapped != '\0') ? std::string(mapped) : name,
                  status);
}

bool openUnitMemory(int unit, std::string_view label, std::vector<std::string> records) {
  if (unit < 0) return fail(label, "open", "invalid unit number " + std::to_string(unit));
  closeUnit(unit);
  auto u = std::make_unique<Unit>();
  u->name = std::string(label);
  u->memory = true;
  u->records = std::move(records);
  setDirect(unit, u.get());
  units()[unit] = std::move(u);
  return true;
}

bool isOpen(int unit) { return find(unit) != nullptr; }

std::string unitName(int unit) {
  const Unit* u = find(unit);
  return u == nullptr ? std::string() : u->name;
}

const std::vector<std::string>* memoryRecords(int unit) {
  const Unit* u = find(unit);
  return (u != nullptr && u->memory) ? &u->records : nullptr;
}

bool fileExists(std::string_view path) {
  // The name itself: a link (even a dangling one) is there, and its open is
  // refused with a reason rather than the name taken as missing.
  struct stat st {};
  return !path.empty() && ::lstat(std::string(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::optional<std::string> readRecord(int unit) {
  std::string line;
  if (!readRecordInto(unit, line)) return std::nullopt;
  return line;
}

bool readRecordInto(int unit, std::string& line) {
  Unit* u = find(unit);
  if (u == nullptr) {
    fail(unitLabel(unit), "read", "the unit is not open");
    return false;
  }
  if (!u->memory) return readFileRecord(*u, line);
  if (u->index >= u->records.size()) {
    u->afterEnd = true;
    return false;
  }
  line = u->records[u->index++];
  return true;
}

bool writeRecord(int unit, std::string_view text) {
  Unit* u = find(unit);
  if (u == nullptr) return fail(unitLabel(unit), "write", "the unit is not open");
  if (!u->memory) return writeFileRecord(*u, text);
  u->records.resize(u->index);
  u->records.emplace_back(text);
  ++u->index;
  u->afterEnd = false;
  return true;
}

bool rewindUnit(int unit) {
  Unit* u = find(unit);
  if (u == nullptr) return fail(unitLabel(unit), "rewind", "the unit is not open");
  u->index = 0;
  u->afterEnd = false;
  if (u->memory) return true;
  u->pos = 0;
  u->starts.clear();
  u->openLine = false;
  u->atEnd = false;
  u->last = Unit::Direction::None;
  return seekTo(*u);
}

bool backspaceUnit(int unit) {
  Unit* u = find(unit);
  if (u == nullptr) return fail(unitLabel(unit), "backspace", "the unit is not open");
  if (u->afterEnd) {
    // Back over the end of file: the unit stands after its last record.
    u->afterEnd = false;
    return true;
  }
  if (u->index == 0) return true;
  --u->index;
  if (u->memory) return true;
  u->pos = u->starts.back();
  u->starts.pop_back();
  u->openLine = false;
  u->atEnd = false;
  u->last = Unit::Direction::None;
  return seekTo(*u);
}

std::size_t toRecord(int unit, std::size_t record) {
  Unit* u = find(unit);
  if (u == nullptr) {
    fail(unitLabel(unit), "position", "the unit is not open");
    return 0;
  }
  if (u->memory) {
    u->afterEnd = record > u->records.size();
    u->index = std::min(record, u->records.size());
    return u->index;
  }
  if (record < u->index) {
    // The record's start is known: one seek back to it.
    u->pos = u->starts[record];
    u->starts.resize(record);
    u->index = record;
    u->openLine = false;
    u->atEnd = false;
    u->last = Unit::Direction::None;
    u->afterEnd = false;
    seekTo(*u);
    return record;
  }
  // Reading exactly up to a record never meets the end of the file; reading
  // on looks for records again.
  u->afterEnd = false;
  std::string line;
  while (u->index < record && readFileRecord(*u, line)) {
  }
  return u->index;
}

bool closeUnit(int unit, bool deleteFile) {
  auto it = units().find(unit);
  if (it == units().end()) return true;
  std::unique_ptr<Unit> u = std::move(it->second);
  units().erase(it);
  setDirect(unit, nullptr);
  if (u->memory) return true;
  bool ok = true;
  std::FILE* file = std::exchange(u->file, nullptr);
  if (std::fclose(file) != 0) ok = failErrno(u->name, "close", errno);
  if (deleteFile && ::unlink(u->name.c_str()) != 0 && errno != ENOENT) {
    ok = failErrno(u->name, "close (delete)", errno);
  }
  return ok;
}

void closeAllUnits() {
  while (!units().empty())
    closeUnit(units().begin()->first);
}

void noteIoFailure(std::string_view file, std::string_view what) { fail(file, what, ""); }

std::optional<IoFailure> takeIoFailure() { return std::exchange(firstFailure(), std::nullopt); }

}  // namespace keld::platform
