#pragma once
// INIFileReader: keyed access to one INI file (sections in square brackets,
// key=value lines). Every operation goes to the file when it is called; the
// object keeps only the entries of the last ReadSection. Single values go
// through platform/ini; whole sections are read and replaced here, comment
// lines included, and every write replaces the file atomically.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

class INIFileReader {
 public:
  static constexpr std::size_t kValueBuffer = 1024;     // a value holds at most 1023 characters
  static constexpr std::size_t kSectionBuffer = 30000;  // the entries of a section, NUL-ended

  const std::string& ININame() const { return path_; }
  void ININame(const std::string& path) { path_ = path; }

  // The value without leading and trailing blanks, or the default.
  std::string GetStringVal(const std::string& section, const std::string& key,
                           const std::string& defaultValue);
  void SetStringVal(const std::string& section, const std::string& key, const std::string& value);
  // The value's leading digits as a number (0 when it has none), the default
  // when the key is missing; a number outside 16 bits is the data model's
  // overflow error.
  std::int16_t GetIntVal(const std::string& section, const std::string& key,
                         std::int16_t defaultValue);
  void SetIntVal(const std::string& section, const std::string& key, std::int16_t value);
  // Reads the section's entries (as many as fit the 30000-character buffer);
  // returns those whose first character is not ";", as stored.
  const std::vector<std::string>& ReadSection(const std::string& section);
  // Replaces the section's content by the entries of the last ReadSection,
  // comment lines included.
  void RewriteSection(const std::string& section);
  std::int16_t SectionCount() const { return static_cast<std::int16_t>(pairs_.size()); }
  void DeleteSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);
  // The text of pair i (1-based) before, and after, its first "=". An index
  // outside 1 to SectionCount throws std::out_of_range.
  std::string SectionKey(std::int16_t i) const;
  std::string SectionValue(std::int16_t i) const;

 private:
  const std::string& pair(std::int16_t i) const;
  std::string path_;
  std::vector<std::string> buffer_;  // every entry of the last section read
  std::vector<std::string> pairs_;
};

}  // namespace keld::app
