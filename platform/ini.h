#pragma once
// Profile (INI-file) reads and writes: sections and keys compared without
// case, defaults for what is missing (a missing file gives the defaults),
// writes that replace the file atomically.

#include <string>

namespace keld::platform {

std::string getProfileString(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& defaultValue);
int getProfileInt(const std::string& file, const std::string& section, const std::string& key,
                  int defaultValue);
// Writes (or adds) the key; returns false when the file cannot be written.
bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);

// The family settings file: the Windows folder followed by "/NORV.ini".
std::string familySettingsFile();

}  // namespace keld::platform
