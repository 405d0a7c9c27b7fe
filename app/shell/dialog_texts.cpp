/*
 * Turns version numbers, a release comment and registry values into the strings the information
 * windows display, without touching a window. Version texts pass through two strict number readers
 * that return nothing for input they cannot take, and the caller then falls back to the text as it
 * was given. The framework's details come through one registry reader, whose result code decides
 * whether a default is replaced. CreditsHint alone keeps state between calls: the caption it saw
 * first.
 */
#include "app/shell/dialog_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/util/program_state.h"
#include "platform/registry.h"

namespace keld::app {

namespace {

std::string lowerCase(std::string text) {
  // tolower is defined only for EOF and values an unsigned char can hold, so a char that may be
  // negative is cast first.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A 16-bit whole number written alone (blanks around it, an optional sign).
std::optional<std::int16_t> wholeNumber(const std::string& text) {
  const std::string t = trimBlanks(text);
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  // A sign alone is refused, and so are more than six digits, leading zeros included: "0000012"
  // gives nothing. Six digits cannot overflow strtol, so the range test below sees the true value;
  // "40000" gets that far and is refused there.
  if (i >= t.size() || t.size() - i > 6) return std::nullopt;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!isDigit(t[k])) return std::nullopt;
  const long value = std::strtol(t.c_str(), nullptr, 10);
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// A decimal number written alone (digits with at most one point, an
// optional sign), rounded half to even into 16 bits.
std::optional<std::int16_t> roundedNumber(const std::string& text) {
  const std::string t = trimBlanks(text);
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  std::size_t digits = 0, points = 0;
  // The point branch counts while it tests: the first point passes, a second falls through to the
  // refusal, so "1.2.3" gives nothing.
  for (std::size_t k = i; k < t.size(); ++k) {
    if (isDigit(t[k]))
      ++digits;
    else if (t[k] == '.' && ++points == 1)
      continue;
    else
      return std::nullopt;
  }
  if (digits == 0 || t.size() > 40) return std::nullopt;
  // nearbyint follows the current rounding mode, by default half to even: 0.5 gives 0, 1.5 gives 2
  // and 2.5 gives 2.
  const double value = std::nearbyint(std::strtod(t.c_str(), nullptr));
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
  // and is refused.
  if (!(value >= -32768.0 && value <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace

// The width counts digits only and the sign goes on last: -5 in two digits gives "-05". A longer
// number is never cut.
std::string zeroPadded(std::int64_t value, int digits) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

SplashTexts splashTexts(const std::string& title, std::int32_t major, std::int32_t minor,
                        std::int32_t revision, const std::string& comment) {
  SplashTexts t;
  // Lowering replaces characters one for one, so a position found in this copy is also valid in
  // the comment itself.
  const std::string lower = lowerCase(comment);
  const std::size_t p = lower.find("beta");
  if (p != std::string::npos) {
    t.betaVisible = true;
    // The number must follow the word directly: "Beta2 trial" gives "(Beta 2)", while "Beta 2"
    // keeps the default "(Beta)".
    if (p + 4 < comment.size() && isDigit(comment[p + 4])) {
      std::string mark = trimBlanks(comment.substr(p + 4));
      mark = mark.substr(0, mark.find(' '));
      t.betaText = "(Beta " + mark + ")";
    }
  }
  t.preReleaseVisible = lower.find("pre-release") != std::string::npos;
  t.versionNumber = std::to_string(major) + "." + zeroPadded(minor, 2);
  t.buildNumber = zeroPadded(revision, 4);
  t.program = title + " " + t.versionNumber;
  return t;
}

std::string aboutVersionText(const std::string& versionText) {
  // Traced examples: " 013 " gives "13", "13.0" and "13.0.7" give "13", "13.4.2" stays whole, and
  // "13." stays as written because its empty minor part is no number.
  if (versionText.empty()) return {};
  const std::size_t p = versionText.find('.');
  if (p == std::string::npos) {
    const auto number = wholeNumber(versionText);
    return number ? std::to_string(*number) : trimBlanks(versionText);
  }
  const auto major = wholeNumber(versionText.substr(0, p));
  const std::string after = versionText.substr(p + 1);
  // A minor part with further points ("4.2" of "13.4.2") is read up to them.
  const auto minor = roundedNumber(after.substr(0, after.find('.')));
  if (!major || !minor) return trimBlanks(versionText);
  return *minor != 0 ? trimBlanks(versionText) : std::to_string(*major);
}

// The minor number is not padded here, unlike on the splash dialog: 13, 1 and 2035 give "Version
// 2004 (13.1.0.2035)".
std::string aboutVersionLabel(std::int32_t major, std::int32_t minor, std::int32_t revision) {
  return "Version 2004 (" + std::to_string(major) + "." + std::to_string(minor) + ".0." +
         std::to_string(revision) + ")";
}

std::string aboutCaption(const std::string& programName, const std::string& versionText) {
  return "About Velra " + programName + " " + versionText;
}

bool onCreditsSpot(double x, double y) {
  // The spot spans 1195 to 1295 across and 25 to 125 down, its edges excluded.
  return std::abs(x - 1245.0) < 50.0 && std::abs(y - 75.0) < 50.0;
}

std::string CreditsHint::caption(const std::string& current, bool onSpot) {
  // The first non-empty caption is kept for good, so feeding back a caption that already ends in
  // the mark does not add a second one.
  if (remembered_.empty() && !current.empty()) remembered_ = current;
  return onSpot ? remembered_ + " - ?" : remembered_;
}

std::string creditsMessage() {
  return "A lot of effort has gone into producing this user interface!" + kCrLf + kCrLf +
         "The main contributors were:" + kCrLf + "\tThe KELD project" + kCrLf + kCrLf +
         "past contibutions from:" + kCrLf + "\tThe KELD project";
}

std::int32_t fn_lRegQueryValue(const platform::RegistryKey& key, const std::string& name,
                               std::string& value) {
  const std::optional<std::string> stored = key.value(name);
  if (!stored) return kRegFileNotFound;
  const std::string& data = *stored;
  if (data.compare(0, 6, "dword:") == 0) {
    const std::string digits = data.substr(6);
    // The digits are checked first because strtoul would also take a sign, leading blanks or a
    // shorter number.
    if (digits.size() != 8 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
      return kRegOtherType;
    // The 32 bits are read as a signed number: "dword:0000000a" gives "10" and "dword:ffffffff"
    // gives "-1".
    const auto number = static_cast<std::int32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    value = std::to_string(number);
    return kRegSuccess;
  }
  if (data.compare(0, 4, "hex:") == 0 || data.compare(0, 4, "hex(") == 0) return kRegOtherType;
  value = data;
  if (!value.empty() && value.back() == '\0') value.pop_back();
  return kRegSuccess;
}

void sb_GetFrameworkInfo(std::string& version, std::string& modelsPath,
                         std::string& databasesPath) {
  // The outputs are filled before the key is opened, so an early return or a failed read leaves
  // usable values. Each value is read on its own, and one that is missing does not affect the
  // others.
  version.clear();
  modelsPath = kDefaultModelsPath;
  databasesPath = kDefaultDatabasesPath;
  const platform::RegistryKey key =
      platform::userRegistry().key(platform::RegistryRoot::LocalMachine, kFrameworkKey);
  if (!key.exists()) return;
  std::string text;
  // The separator is added only to a path read from the registry; the defaults already end in one.
  if (fn_lRegQueryValue(key, "DatabasesPath", text) == kRegSuccess) databasesPath = text + "/";
  text.clear();
  if (fn_lRegQueryValue(key, "ModelsPath", text) == kRegSuccess) modelsPath = text + "/";
  text.clear();
  if (fn_lRegQueryValue(key, "Version", text) == kRegSuccess) version = text;
}

std::string frameworkLabel(const std::string& version) { return "Using BRAKE Version " + version; }

std::string acknowledgementsVersion(std::int32_t major, std::int32_t minor,
                                    std::int32_t revision) {
  return "Version " + std::to_string(major) + "." + zeroPadded(minor, 2) + "  Build " +
         std::to_string(revision);
}

std::string acknowledgementsCaption(const std::string& title) {
  return title + " - Acknowledgements";
}

}  // namespace keld::app
