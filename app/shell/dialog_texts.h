#pragma once
// What the shell's information windows show, worked out without a window:
// the splash dialog's title, version and marks, the About box's version
// texts, its credits spot and the framework details it reads from the
// registry, and the acknowledgements window's version line.

#include <cstdint>
#include <string>

namespace keld::platform {
class RegistryKey;
}

namespace keld::app {

// ---- splash dialog ----
struct SplashTexts {
  std::string program;        // lblProgram: the title, a blank and the version number
  std::string versionNumber;  // lblVersionNumber: major "." minor in two digits
  std::string buildNumber;    // lblBuildNumber: the revision in four digits
  bool betaVisible = false;
  std::string betaText = "(Beta)";
  bool preReleaseVisible = false;
};
SplashTexts splashTexts(const std::string& title, std::int32_t major, std::int32_t minor,
                        std::int32_t revision, const std::string& comment);

// The number with at least `digits` digits (a sign before them).
std::string zeroPadded(std::int64_t value, int digits);

// ---- About box ----
// The version text of the caption from the release information's VersionText:
// empty for empty; a whole number alone in decimal; major and minor as
// written (trimmed) unless the minor rounds to 0, when the major stands
// alone. Anything that is no 16-bit whole number stands trimmed as given.
std::string aboutVersionText(const std::string& versionText);
// "Version 2004 (major.minor.0.revision)".
std::string aboutVersionLabel(std::int32_t major, std::int32_t minor, std::int32_t revision);
// "About Velra " & program name & " " & version text.
std::string aboutCaption(const std::string& programName, const std::string& versionText);
// True when the point (twips of the logo) lies strictly inside the credits spot.
bool onCreditsSpot(double x, double y);
// The caption hint of the credits spot: the first caption seen is kept, and
// the caption is that with " - ?" on the spot and without it off the spot.
class CreditsHint {
 public:
  std::string caption(const std::string& current, bool onSpot);

 private:
  std::string remembered_;
};
inline constexpr const char* kCreditsTitle = "You found us";
std::string creditsMessage();

// The framework's registry key and the defaults of its folders.
inline constexpr const char* kFrameworkKey = "Software\\Pellmark\\BRAKE";
inline constexpr const char* kDefaultDatabasesPath =
    "c:\\program files\\common files\\pellmark\\brake\\databases\\";
inline constexpr const char* kDefaultModelsPath =
    "c:\\program files\\common files\\pellmark\\brake\\models\\";
// Result codes of a registry read.
inline constexpr std::int32_t kRegSuccess = 0;
inline constexpr std::int32_t kRegFileNotFound = 2;
inline constexpr std::int32_t kRegOtherType = -1;
// The registry store keeps text; a typed value is written as the exported
// form of the type: "dword:" and eight hexadecimal digits for a 32-bit
// number, "hex:" and bytes for binary data. Reads one value: a text without
// its final NUL (only a NUL is dropped), a 32-bit number in decimal; any
// other type gives kRegOtherType and leaves the output as it was, as does a
// missing value (kRegFileNotFound).
std::int32_t fn_lRegQueryValue(const platform::RegistryKey& key, const std::string& name,
                               std::string& value);
// The framework's version and folders (each folder with "/" appended) from
// HKEY_LOCAL_MACHINE, the defaults and an empty version where they are missing.
void sb_GetFrameworkInfo(std::string& version, std::string& modelsPath, std::string& databasesPath);
// lblBRAKE's design text followed by a blank and the version.
std::string frameworkLabel(const std::string& version);

// ---- acknowledgements ----
// "Version 13.01  Build 2035".
std::string acknowledgementsVersion(std::int32_t major, std::int32_t minor,
                                    std::int32_t revision);
// The program title and " - Acknowledgements".
std::string acknowledgementsCaption(const std::string& title);

}  // namespace keld::app
