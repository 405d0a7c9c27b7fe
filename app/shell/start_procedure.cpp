/*
 * Runs the program's start: the stored command line is tested for an automation switch, the splash
 * is put up with a timer that takes it down, and the main window is loaded and then shown or
 * unloaded. The widget side is reached through the function members of startServices(), each
 * tested before its call, so the sequence also runs with none installed. setCommandLine has to
 * come before Main, which reads the stored text.
 */
#include "app/shell/start_procedure.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "app/shell/shell_state.h"
#include "app/util/program_state.h"

namespace keld::app {

std::shared_ptr<ReleaseInfo> gobjReleaseInfo;
std::shared_ptr<SplashComponent> gobjSplash;

namespace {

std::string gsCommandLine;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // With blanks only, find gives npos, and substr would throw for that start.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The integer value of a text as the splash reads it: its leading digits
// (after blanks and a sign); a text without digits is no number and throws.
std::int16_t integerValue(const std::string& text) {
  const std::string t = trimmed(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long value = 0;
  const std::size_t digits = i;
  // The bound stops the reading long before the sum can overflow: "1234567" stops at 123456, which
  // the test below rejects. Any other character ends the number, so "7b" gives 7.
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && value < 100000)
    value = value * 10 + (t[i++] - '0');
  if (i == digits || value > 32767) throw std::invalid_argument("not a version number");
  return static_cast<std::int16_t>(negative ? -value : value);
}

std::string executableStem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

StartServices& startServices() {
  static StartServices services;
  return services;
}

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    // The arguments "a b" and c give "a b" c, with the marks around the first only.
    if (!line.empty()) line += ' ';
    if (argument.find(' ') != std::string::npos)
      line += '"' + argument + '"';
    else
      line += argument;
  }
  return line;
}

void setCommandLine(const std::string& text) { gsCommandLine = text; }
const std::string& commandLine() { return gsCommandLine; }

bool startedByAutomation(const std::string& text) {
  std::size_t position = 0;
  while (position < text.size()) {
    // After the last blank find gives npos; min turns it into the text's length, so the last token
    // ends there and the next position ends the loop.
    const std::size_t end = std::min(text.find(' ', position), text.size());
    const std::string token = text.substr(position, end - position);
    // Only the token's letters are lowered, so the switches here must be written in lower case.
    // The length test makes it a whole match: "/Embedding" counts, "/embeddings" does not.
    for (const char* sw : {"/embedding", "-embedding", "/automation", "-automation"})
      if (token.size() == std::char_traits<char>::length(sw) &&
          std::equal(token.begin(), token.end(), sw, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
          }))
        return true;
    position = end + 1;
  }
  return false;
}

std::string releaseTitle() { return "Velra " + upper(trimmed(kProgramTitle)) + " 2004"; }

void splashVersion(const ReleaseInfo& info, std::int16_t& major, std::int16_t& minor) {
  const std::string& v = info.VersionText;
  if (v.empty()) {
    major = info.MajorText.empty() ? kVersionMajor : integerValue(info.MajorText);
    minor = info.MinorText.empty() ? kVersionMinor : integerValue(info.MinorText);
    return;
  }
  // "7.10" gives 7 and 10, not 7 and 1; in "7.1.2" the reading of the minor part stops at the
  // second point and gives 1.
  const std::size_t p = v.find('.');
  if (p == std::string::npos) {
    major = integerValue(v);
    minor = 0;
  } else {
    major = integerValue(v.substr(0, p));
    minor = integerValue(v.substr(p + 1));
  }
  // A version text of "7" or "7.0" hands on -1 as its minor number. Separate major and minor texts
  // have returned above and keep a 0.
  if (minor == 0) minor = -1;
}

std::string splashProductName(const ReleaseInfo& info, const std::string& executablePath) {
  return info.ProductName.empty() ? executableStem(executablePath) : info.ProductName;
}

std::string suiteCaption() {
  return std::string("Velra Thermal Design Suite: ") + kStringResource3;
}

void Main() {
  gsNullText60.assign(60, '\0');
  if (startedByAutomation(gsCommandLine)) return;
  StartServices& s = startServices();
  if (s.newSplash) gobjSplash = s.newSplash();
  if (!gobjReleaseInfo) gobjReleaseInfo = std::make_shared<ReleaseInfo>();
  gobjReleaseInfo->ConfigFile = gsProgramFolder + "/engines.ini";
  const std::string executable = s.executablePath ? s.executablePath() : std::string(kProgramTitle);
  if (gobjSplash)
    gobjSplash->SetApplication(gsProgramFolder + "/" + executableStem(executable), releaseTitle());
  sb_ShowSplash(5000);
  if (s.loadMainWindow) s.loadMainWindow();
  // Tested only after the load, so that a quit asked for while the window loads still keeps it
  // from being shown.
  if (gbQuitProgram) {
    if (s.unloadMainWindow) s.unloadMainWindow();
  } else if (s.showMainWindow) {
    s.showMainWindow();
  }
}

void sb_ShowSplash(std::int32_t lInterval) {
  StartServices& s = startServices();
  // Every step that fails is skipped; in the worst case no splash shows.
  try {
    gobjSplash = s.newSplash ? s.newSplash() : nullptr;
  } catch (...) {
    gobjSplash.reset();
  }
  if (!gobjSplash) return;
  const ReleaseInfo info = gobjReleaseInfo ? *gobjReleaseInfo : ReleaseInfo{};
  const std::string executable = s.executablePath ? s.executablePath() : std::string(kProgramTitle);
  std::string product;
  try {
    product = splashProductName(info, executable);
  } catch (...) {
  }
  std::int16_t major = kVersionMajor;
  std::int16_t minor = kVersionMinor;
  // A text that is no number throws; "x.1" leaves both numbers at the constants set above.
  try {
    splashVersion(info, major, minor);
  } catch (...) {
  }
  try {
    gobjSplash->ShowSplash(product + "(TM)", suiteCaption(), major, minor, 1992, 2004, "");
  } catch (...) {
  }
  try {
    if (s.setTimer) glSplashTimer = s.setTimer(lInterval, SplashTimerProc);
  } catch (...) {
  }
}

void SplashTimerProc() {
  // The id is tested and then cleared, so a second call stops no timer again.
  if (glSplashTimer != 0 && startServices().killTimer) startServices().killTimer(glSplashTimer);
  glSplashTimer = 0;
  gobjSplash.reset();
}

void resetStartProcedure() {
  gobjReleaseInfo.reset();
  gobjSplash.reset();
  gsCommandLine.clear();
  startServices() = StartServices{};
}

}  // namespace keld::app
