#include "app/shell/program_settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/shell/registration_check.h"
#include "app/shell/shell_state.h"
#include "app/util/ini_file.h"
#include "app/util/language.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/file_helpers.h"
#include "app/util/services/word_processor.h"
#include "platform/ini.h"
#include "platform/numeric_locale.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A profile value as text; missing and empty are alike.
std::string profileText(const std::string& file, const std::string& section,
                        const std::string& key) {
  return platform::getProfileString(file, section, key, "");
}

// The separator of a locale text: cut at NUL, blanks around removed unless
// the text is one blank, the first character of the result.
std::string separatorOf(std::string text, const char* fallback) {
  if (text.empty()) text = fallback;
  text = fn_sTrimAtNull(text);
  if (text != " ") text = trimmed(text);
  return text.substr(0, 1);
}

template <typename Step>
void skipFailure(Step step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

double fn_dNumberValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // Limit the digits taken so a long text cannot overflow the conversion.
  const double value = std::strtod(text.substr(start, std::min<std::size_t>(i - start, 40)).c_str(),
                                   nullptr);
  return std::isfinite(value) ? value : 0.0;
}

std::int32_t fn_lIntegerValue(const std::string& text) {
  const double value = std::nearbyint(fn_dNumberValue(text));  // half to even
  if (value > 2147483647.0 || value < -2147483648.0) return 0;
  return static_cast<std::int32_t>(value);
}

std::string fn_sNumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

std::string fn_sBankFolder(const std::string& currentFolder) {
  return currentFolder == "/" ? std::string() : currentFolder;
}

std::string developerINIFile() { return gsWindowsDir + "/NORVDEV.ini"; }

std::string missingProgDirMessage() {
  return "Need to set an entry in " + developerINIFile() + " for " + gsProgramName + " eg." +
         kCrLf + kCrLf + "[" + gsINISection + "]" + kCrLf + "ProgDir = /opt/norv/" +
         gsProgramName + "FW";
}

void sb_ReadEngineList() {
  char minor[8];
  std::snprintf(minor, sizeof minor, "%02d", static_cast<int>(kVersionMinor));
  sEngineId = gsProgramName + std::to_string(kVersionMajor) + minor;
  gcolEngines.clear();
  INIFileReader reader;
  reader.ININame(gsDataDir + "/engines.ini");
  reader.ReadSection("Engines");
  for (std::int16_t i = 1; i <= reader.SectionCount(); ++i) {
    const std::string key = reader.SectionKey(i);
    const std::string value = upper(trimmed(reader.SectionValue(i)));
    if (upper(key) == gsProgramName) sEngineId = value;
    // The collection keeps each key once: a second line of a key is not added.
    const std::string storedKey = upper(trimmed(key));
    if (!fn_bCollectionKeyExists(gcolEngines, storedKey)) gcolEngines.emplace_back(storedKey, value);
  }
}

namespace {
// Whether the name is there (a link is followed; a dangling one is missing).
bool namePresent(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
}  // namespace

void sb_CheckProgramFiles(bool& bQuit) {
  if (gsTempFolder.empty() && ShowMessage(23, 4) == platform::kIdNo) bQuit = true;
  if (fn_bDirNotWritable(gsTempFolder.empty() ? "/" : gsTempFolder)) {
    giInitProblems |= 1;
    if (ShowMessage(21, 4) == platform::kIdNo) {
      bQuit = true;
      return;
    }
  }
  if (bQuit) return;
  gsHelpFile = gsProgramFolder + "/" + gsProgramName + ".HLP";
  if (!fn_bFileExists(gsHelpFile) && ShowMessage(27, 4) == platform::kIdNo) {
    bQuit = true;
    return;
  }
  gsLinkHelpFile = gsProgramFolder + "/" + gsProgramName + "LINK.HLP";
  if (!fn_bFileExists(gsLinkHelpFile)) gsLinkHelpFile.clear();
  // Only a missing databank is reported here; one that is there but cannot
  // be used is reported by its load, with the reason.
  if (!namePresent(gsProgramFolder + "/" + gsProgramName + "DB.DAT")) {
    giInitProblems |= 8;
    ShowMessage(25, 16);
    bQuit = true;
    return;
  }
  if (gbHasPropertyBlocks && !namePresent(gsProgramFolder + "/PPPDB.DAT")) {
    giInitProblems |= 16;
    ShowMessage(55, 16);
    bQuit = true;
  }
}

// Why a user databank cannot be written, or "" when it can: an existing one
// must be a regular file that opens for appending, a missing one could be
// created in its folder. A missing one is not created here: it comes into
// being when the user first saves to it, so that a start leaves no empty
// databanks in the current folder.
namespace {
std::string userBankProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return path + " is a folder";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    return fn_bPathWritable(path) ? std::string() : path + " cannot be written";
  }
  if (errno != ENOENT) return path + ": " + std::strerror(errno);
  const auto slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return fn_bDirNotWritable(folder) ? "the folder of " + path + " cannot be written"
                                    : std::string();
}
}  // namespace

void sb_CheckUserDatabanks() {
  std::error_code error;
  const std::string current = fn_sBankFolder(std::filesystem::current_path(error).string());
  gsSUDBName = profileText(gsUserINI, gsINISection, "SUDBName");
  if (gsSUDBName.empty()) gsSUDBName = current + "/SBANKI";
  const std::string stream = userBankProblem(gsSUDBName);
  if (!stream.empty()) giInitProblems |= 32;
  gsCUDBName = profileText(gsUserINI, gsINISection, "CUDBName");
  if (gsCUDBName.empty()) gsCUDBName = current + "/CBANKI";
  const std::string component = userBankProblem(gsCUDBName);
  if (!component.empty()) giInitProblems |= 64;
  // The message's own text, then which databank and why, one line each.
  if (giInitProblems & (32 | 64)) {
    const std::string why = stream.empty()      ? component
                            : component.empty() ? stream
                                                : stream + "\r" + component;
    ShowMessageWithFact(71, 0, why);
  }
}

void ReadProgramSettings(bool& bQuit) {
  giInitProblems = 0;
  gsWindowsDir = platform::windowsFolder();
  gsUserINI = gsWindowsDir + "/NORV.ini";
  gsProgramName = trimmed(kProgramTitle);
  gbHasPropertyBlocks = gsProgramName != "WESK";
  gsINISection = "M" + gsProgramName;
  iMechDebug = static_cast<std::int16_t>(
      fn_lIntegerValue(profileText(gsUserINI, gsINISection, "MechDebug")));

  std::string folder;
  if (runsInIDE()) {
    folder = profileText(developerINIFile(), gsINISection, "ProgDir");
    if (trimmed(folder).empty()) {
      platform::messageBox(missingProgDirMessage(), kProgramTitle, platform::kMbOk);
      bQuit = true;
      return;
    }
  } else {
    folder = platform::programFolder();
  }
  folder = trimmed(folder);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  gsProgramFolder = folder;
  gsDataDir = folder;
  // The program's prefix, which its file extensions carry (".KDI"), not the
  // key's first two letters.
  gsProgPrefix = kProgramPrefix;

  sb_ReadEngineList();
  if (!fn_bCheckEngineRegistered(sEngineId, gsProgramFolder)) {
    bQuit = true;
    return;
  }

  // From here on a step that fails is skipped and the next one runs.
  skipFailure([] { engine = createEngine(sEngineId + ".engine"); });
  skipFailure([] {
    gobjRunMonitor = std::make_shared<RunMonitor>();
    gobjRunMonitor->Initialise();
  });
  skipFailure(LoadMessageTexts);
  skipFailure([] { gsDefaultFile = profileText(gsUserINI, gsINISection, "DefaultFile"); });
  skipFailure([] { gsTempFolder = GetTempDir(); });
  bool stop = false;
  skipFailure([&stop] { sb_CheckProgramFiles(stop); });
  if (stop) {
    bQuit = true;
    return;
  }
  if (gbHasPropertyBlocks) skipFailure(sb_CheckUserDatabanks);
  skipFailure([] {
    const std::string size = profileText(gsUserINI, "General", "ViewerFontSize");
    gsViewerFontSize = size.empty() ? "9" : fn_sNumberText(fn_dNumberValue(size));
  });
  skipFailure([] {
    gsViewerFontName = profileText(gsUserINI, "General", "ViewerFontName");
    if (gsViewerFontName.empty()) gsViewerFontName = "Courier New";
  });
  giSuppressWarningsCurrent = 0;
  skipFailure([] {
    giSuppressWarningMessages = static_cast<std::int16_t>(
        fn_lIntegerValue(profileText(gsUserINI, "General", "SuppressWarnings")));
  });
  skipFailure([] {
    const std::string text = profileText(gsUserINI, "General", "TabOrientation");
    giTabOrientation = text.empty() ? 1 : static_cast<std::int16_t>(fn_lIntegerValue(text));
  });
  skipFailure([] {
    gsDipprPath = profileText(gsUserINI, "DIPPR", "DipprPath32");
    if (!gsDipprPath.empty() && gsDipprPath.back() == '/') gsDipprPath.pop_back();
  });
  skipFailure([] {
    const platform::NumericSeparators separators = platform::numericSeparators();
    gsDecimalSep = separatorOf(separators.decimal, ".");
    gsThousandSep = separatorOf(separators.thousands, ",");
  });
  skipFailure([&bQuit] {
    if (bQuit) return;
    std::int16_t ignored = 0;
    FindWordProcessor(ignored);
  });
  skipFailure([] {
    if (profileText(gsUserINI, gsINISection, "SUDBName").empty()) {
      platform::writeProfileString(gsUserINI, gsINISection, "SUDBName", gsSUDBName);
      platform::writeProfileString(gsUserINI, gsINISection, "CUDBName", gsCUDBName);
    }
  });
  skipFailure([] {
    glOutputAfterCalc =
        fn_lIntegerValue(trimmed(profileText(gsUserINI, gsINISection, "OutputAfterCalculations")));
  });
  skipFailure(LoadMessageTexts);
}

}  // namespace keld::app
