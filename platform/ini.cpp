#include "platform/ini.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace keld::platform {

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    char x = a[k], y = b[k];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The section name of a "[name]" line, or false.
bool sectionOf(const std::string& line, std::string& name) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = trim(t.substr(1, t.size() - 2));
  return true;
}

bool keyOf(const std::string& line, std::string& key, std::string& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return !key.empty() && key[0] != ';';
}

// The largest profile file read. The settings files of the family hold a few
// sections of short keys (a value is at most 255 characters) and the recent
// file list: a few kilobytes; one megabyte leaves a wide margin.
constexpr std::size_t kMaxProfileBytes = 1024 * 1024;

}  // namespace

std::string getProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue) {
  // A file that cannot be read (missing, a FIFO, a device, too large) gives
  // the defaults, as a missing one does.
  auto bytes = readWholeFile(file, kMaxProfileBytes);
  if (!bytes) return defaultValue;
  bool inSection = false;
  for (const std::string& line : lines(*bytes)) {
    std::string name, k, v;
    if (sectionOf(line, name)) {
      inSection = sameName(name, section);
      continue;
    }
    if (inSection && keyOf(line, k, v) && sameName(k, key)) return v;
  }
  return defaultValue;
}

int getProfileInt(const std::string& file, const std::string& section, const std::string& key,
                  int defaultValue) {
  std::string v = getProfileString(file, section, key, "");
  if (v.empty()) return defaultValue;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str()) return 0;
  return static_cast<int>(n);
}

bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
  // Only a missing file is started afresh: one that is there but cannot be
  // read is left as it is, not replaced by the one key.
  std::vector<std::string> in;
  ReadFault fault = ReadFault::None;
  if (auto bytes = readWholeFile(file, kMaxProfileBytes, nullptr, &fault))
    in = lines(*bytes);
  else if (fault != ReadFault::Missing)
    return false;
  std::vector<std::string> out;
  bool inSection = false, sectionSeen = false, written = false;
  for (const std::string& line : in) {
    std::string name, k, v;
    if (sectionOf(line, name)) {
      if (inSection && !written) {
        out.push_back(key + "=" + value);
        written = true;
      }
      inSection = sameName(name, section);
      sectionSeen = sectionSeen || inSection;
      out.push_back(line);
      continue;
    }
    if (inSection && !written && keyOf(line, k, v) && sameName(k, key)) {
      out.push_back(k + "=" + value);
      written = true;
      continue;
    }
    out.push_back(line);
  }
  if (!written) {
    if (!sectionSeen) out.push_back("[" + section + "]");
    out.push_back(key + "=" + value);
  }
  std::string bytes;
  for (const std::string& line : out)
    bytes += line + "\n";
  return !writeFileAtomically(file, bytes).has_value();
}

std::string familySettingsFile() { return windowsFolder() + "/NORV.ini"; }

}  // namespace keld::platform
