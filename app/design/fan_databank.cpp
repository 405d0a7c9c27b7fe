/*
 * Locates, parses and extends a text databank of named fan sets. On reading, the text is cut into
 * lines, each line reduced to its text field and the field split into a unit, an identity and four
 * diameters. On saving, the quoted line is built first and then appended under an exclusive file
 * lock, which also covers seeding an empty file from another one. A failed save comes back as a
 * reason text, and an empty result means success.
 */
#include "app/design/fan_databank.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/design/design_text.h"
#include "app/util/program_state.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace keld::app::design {

std::string fanDatabankPath() { return platform::windowsFolder() + "/FanDB.dat"; }
std::string shippedFanDatabankPath() { return gsProgramFolder + "/FanDB.dat"; }
std::string fanDatabankToRead() {
  return platform::userCopyOr(fanDatabankPath(), shippedFanDatabankPath());
}

std::vector<std::string> fanDatabankLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Blank lines are kept as empty strings, so "a\n\nb\n" gives "a", "" and "b"; the final line end
  // adds no fourth line because start then equals the size.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string fanDatabankField(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  if (line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    // Without a closing quote the field runs to the end of the line.
    return line.substr(first + 1,
                       close == std::string::npos ? std::string::npos : close - first - 1);
  }
  // With no comma, find gives npos and the count stays larger than the rest of the line, so substr
  // takes all of it.
  std::string field = line.substr(first, line.find(',', first) - first);
  field.erase(field.find_last_not_of(" \t") + 1);
  return field;
}

FanSet fanSetOfField(const std::string& field) {
  const std::string text = field.substr(0, 100);
  std::array<std::string, 6> parts;
  std::size_t n = 0, start = 0;
  // The loop stops at six parts, so the blank that ends a written line adds nothing; parts that a
  // short field lacks stay empty.
  while (n < parts.size() && start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    parts[n++] = text.substr(start, end - start);
    if (end == text.size()) break;
    start = end + 1;
  }
  FanSet set;
  set.unit = parts[0];
  set.identity = parts[1];
  for (std::size_t k = 0; k < 4; ++k)
    set.diameters[k] = static_cast<float>(numberWithPoint(parts[k + 2]));
  return set;
}

std::optional<std::string> fanDatabankLine(const std::string& unit, const std::string& identity,
                                           const std::array<std::string, 4>& diameters) {
  std::string content = unit + " " + identity + " ";
  for (const std::string& d : diameters)
    content += d + " ";
  if (content.find_first_of("\"\r\n") != std::string::npos) return std::nullopt;
  return "\"" + content + "\"\r\n";
}

std::optional<std::string> appendFanDatabankLine(const std::string& path, const std::string& line,
                                                 const std::string& startFrom) {
  if (!platform::makeFolders(platform::folderOf(path))) return std::string(std::strerror(errno));
  // O_APPEND puts each write at the current end of the file, and O_NOFOLLOW makes the open fail
  // when the path's last component is a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  // Held while the file is started and appended to, so that two saves at
  // once neither both start it nor mix their lines.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  std::string bytes = line;
  struct stat st {};
  // The size is taken under the lock, so a second save that waited sees the first one's bytes and
  // does not seed the file again.
  if (!startFrom.empty() && startFrom != path && ::access(startFrom.c_str(), F_OK) == 0 &&
      ::fstat(fd, &st) == 0 && st.st_size == 0) {
    // The sets it starts from are not lost: a copy that cannot be read
    // leaves the file as it was, and says why.
    std::string error;
    std::optional<std::string> shipped =
        platform::readWholeFile(startFrom, kMaxFanDatabankBytes, &error);
    if (!shipped) {
      ::close(fd);
      return startFrom + ": " + error;
    }
    // Without this line end the new set would run on from the last seeded line.
    if (!shipped->empty() && shipped->back() != '\n') shipped->append("\r\n");
    bytes = *shipped + line;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The reason is taken before close, which may change errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      return reason;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

}  // namespace keld::app::design
