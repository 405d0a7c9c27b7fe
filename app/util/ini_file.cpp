/*
 * Edits an INI file in two ways: single values are handed to the platform's profile functions,
 * while section work loads all lines, locates the section's span and writes all lines back.
 * ReadSection fills buffer_ and pairs_; RewriteSection writes buffer_ and the indexed accessors
 * read pairs_, so both depend on an earlier ReadSection. A value set or a key deleted in between
 * changes the file but not these two lists.
 */
#include "app/util/ini_file.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/atomic_file.h"
#include "platform/ini.h"

namespace keld::app {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

// The largest INI file read (engines.ini and the settings files): a few
// kilobytes of short lines; one megabyte is the margin.
constexpr std::size_t kMaxIniFileBytes = 1024 * 1024;

std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> out;
  auto bytes = platform::readWholeFile(path, kMaxIniFileBytes);
  // A read without a result looks like an empty file to the callers: no lines and hence no
  // section.
  if (!bytes) return out;
  std::istringstream in(*bytes);
  std::string line;
  while (std::getline(in, line)) {
    // Without this a CRLF header line would end in a carriage return instead of "]" and would not
    // be recognised.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\n";
  platform::writeFileAtomically(path, bytes);  // a write that fails leaves no trace
}

// Blanks are dropped outside and inside the brackets, so " [ Files ] " gives "Files". The name is
// left untouched when the line is no header.
bool sectionHeader(const std::string& line, std::string& name) {
  std::string t = trimmed(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = trimmed(t.substr(1, t.size() - 2));
  return true;
}

// The lines [first, last) of the section's entries, or first == last ==
// npos when the file has no such section.
struct SectionSpan {
  // header is the index of the bracket line, and npos there is the sign that the section is
  // missing; first and last are then both 0 and mean nothing.
  std::size_t header = std::string::npos, first = 0, last = 0;
};

// The first section of that name wins. For the lines "[A]", "x=1", "[B]" the span of A is header
// 0, first 1, last 2.
SectionSpan findSection(const std::vector<std::string>& lines, const std::string& section) {
  SectionSpan span;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string name;
    if (!sectionHeader(lines[k], name)) continue;
    // Tested before the name is compared, so the next header ends the span even if it repeats the
    // same name.
    if (span.header != std::string::npos) {
      span.last = k;
      return span;
    }
    if (sameName(name, section)) span.header = k, span.first = k + 1;
  }
  if (span.header != std::string::npos) span.last = lines.size();
  return span;
}

}  // namespace

std::string INIFileReader::GetStringVal(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
  std::string value = platform::getProfileString(path_, section, key, defaultValue);
  value = value.substr(0, value.find('\0'));
  // The cut comes before the trimming, so leading blanks count towards the 1023 characters.
  if (value.size() > kValueBuffer - 1) value.resize(kValueBuffer - 1);
  return datamodel::trimBlanks(value);
}

void INIFileReader::SetStringVal(const std::string& section, const std::string& key,
                                 const std::string& value) {
  platform::writeProfileString(path_, section, key, value);
}

std::int16_t INIFileReader::GetIntVal(const std::string& section, const std::string& key,
                                      std::int16_t defaultValue) {
  // The marker begins with a control character that ordinary text does not hold, which tells a
  // missing key from a present one. The length 8 is that character plus the seven letters.
  const std::string missing = std::string("\x01missing", 8);
  std::string text = platform::getProfileString(path_, section, key, missing);
  if (text == missing) return defaultValue;
  // "12abc" gives 12 and "abc" gives 0. Beyond its range strtoll returns the largest or smallest
  // long long, which is outside 16 bits too, so to16 still sees an overflow.
  long long n = std::strtoll(text.c_str(), nullptr, 10);
  return datamodel::to16(n, "INI value");
}

void INIFileReader::SetIntVal(const std::string& section, const std::string& key,
                              std::int16_t value) {
  SetStringVal(section, key, datamodel::integerText(value));
}

const std::vector<std::string>& INIFileReader::ReadSection(const std::string& section) {
  pairs_.clear();
  buffer_.clear();
  std::vector<std::string> lines = fileLines(path_);
  SectionSpan span = findSection(lines, section);
  if (span.header == std::string::npos) return pairs_;
  // Each entry costs its length plus one for its own NUL: "a=1" takes used from 1 to 5.
  std::size_t used = 1;  // the final NUL
  for (std::size_t k = span.first; k < span.last; ++k) {
    const std::string& entry = lines[k];
    // Blank lines enter neither list, so a later RewriteSection writes the section without them.
    if (trimmed(entry).empty()) continue;
    if (used + entry.size() + 1 > kSectionBuffer) break;  // entries that do not fit are left out
    used += entry.size() + 1;
    buffer_.push_back(entry);
    if (entry[0] != ';') pairs_.push_back(entry);
  }
  return pairs_;
}

void INIFileReader::RewriteSection(const std::string& section) {
  std::vector<std::string> lines = fileLines(path_);
  SectionSpan span = findSection(lines, section);
  if (span.header == std::string::npos) {
    lines.push_back("[" + section + "]");
    lines.insert(lines.end(), buffer_.begin(), buffer_.end());
  } else {
    // The header line stays. Erasing from first does not move that index, so it is still the right
    // place for the insertion.
    lines.erase(lines.begin() + static_cast<long>(span.first),
                lines.begin() + static_cast<long>(span.last));
    lines.insert(lines.begin() + static_cast<long>(span.first), buffer_.begin(), buffer_.end());
  }
  writeLines(path_, lines);
}

void INIFileReader::DeleteSection(const std::string& section) {
  std::vector<std::string> lines = fileLines(path_);
  SectionSpan span = findSection(lines, section);
  if (span.header == std::string::npos) return;
  lines.erase(lines.begin() + static_cast<long>(span.header),
              lines.begin() + static_cast<long>(span.last));
  writeLines(path_, lines);
}

void INIFileReader::DeleteKey(const std::string& section, const std::string& key) {
  std::vector<std::string> lines = fileLines(path_);
  SectionSpan span = findSection(lines, section);
  if (span.header == std::string::npos) return;
  for (std::size_t k = span.first; k < span.last; ++k) {
    std::size_t eq = lines[k].find('=');
    // Comment lines and lines without "=" are no keys. Only the first entry that matches is
    // removed, and a key that is not found leaves the file unwritten.
    if (eq == std::string::npos || lines[k][0] == ';') continue;
    if (!sameName(trimmed(lines[k].substr(0, eq)), key)) continue;
    lines.erase(lines.begin() + static_cast<long>(k));
    writeLines(path_, lines);
    return;
  }
}

const std::string& INIFileReader::pair(std::int16_t i) const {
  if (i < 1 || i > SectionCount())
    throw std::out_of_range("pair " + std::to_string(i) + " outside 1 to " +
                            std::to_string(SectionCount()));
  return pairs_[static_cast<std::size_t>(i - 1)];
}

std::string INIFileReader::SectionKey(std::int16_t i) const {
  const std::string& e = pair(i);
  // Without "=" find returns npos and the whole entry is the key, with an empty value. "a=b=c"
  // splits into "a" and "b=c"; blanks around the "=" are kept.
  return e.substr(0, e.find('='));
}

std::string INIFileReader::SectionValue(std::int16_t i) const {
  const std::string& e = pair(i);
  std::size_t eq = e.find('=');
  return eq == std::string::npos ? "" : e.substr(eq + 1);
}

}  // namespace keld::app
