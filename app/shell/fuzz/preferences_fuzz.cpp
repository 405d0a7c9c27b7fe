// Fuzz target of the preferences dialog's load and storing: the input is the
// user INI file NORV.ini. The settings the dialog shows are taken from it as
// the start-up takes them, the dialog is loaded and confirmed, and what it
// stored, loaded and confirmed again, must write the same file.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/input_reset.h"
#include "app/shell/preferences.h"
#include "app/shell/program_settings.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/word_processor.h"
#include "platform/ini.h"
#include "platform/ui.h"
#include "platform/fuzz/own_folder.h"

namespace {

using namespace keld;
using namespace keld::app;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string setting(const std::string& section, const std::string& key) {
  return platform::getProfileString(gsUserINI, section, key, "");
}

// What the start-up reads of the settings the dialog shows.
void readSettings() {
  const std::string size = setting("General", "ViewerFontSize");
  gsViewerFontSize = size.empty() ? "9" : fn_sNumberText(fn_dNumberValue(size));
  gsViewerFontName = setting("General", "ViewerFontName");
  if (gsViewerFontName.empty()) gsViewerFontName = "Courier New";
  giSuppressWarningMessages =
      static_cast<std::int16_t>(fn_lIntegerValue(setting("General", "SuppressWarnings")));
  const std::string tabs = setting("General", "TabOrientation");
  giTabOrientation = tabs.empty() ? 1 : static_cast<std::int16_t>(fn_lIntegerValue(tabs));
  glOutputAfterCalc = fn_lIntegerValue(setting(gsINISection, "OutputAfterCalculations"));
  gsSUDBName = setting(gsINISection, "SUDBName");
  gsCUDBName = setting(gsINISection, "CUDBName");
  gsWordProcessor = setting(gsINISection, "DDEWP");
  gsSheetTemplate = setting(gsINISection, "TEMASht");
  gsDefaultUnits = setting("General", "DefaultUnits");
  giLinkUnits = static_cast<std::int16_t>(fn_lIntegerValue(setting("General", "LinkUnits")));
  gbStdUnitChars = platform::getProfileInt(gsUserINI, "General", "StdUnitChars", 1) == 1;
}

// The dialog loaded and confirmed; what the file holds then.
std::string loadAndStore() {
  UnitsPage units;
  PreferencesShown shown = fn_tLoadPreferences(units);
  sb_StorePreferences(shown, units, false, [] {});
  return fileBytes(gsUserINI);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    // A folder of the run's own, removed when it ends.
    const std::string pattern = platform::fuzz::ownFolder("prefs");
    // Every box is answered at once, without a word.
    platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return platform::defaultButton(flags);
    });
    return pattern;
  }();
  gsProgramName = "KELD";
  gsINISection = "MKELD";
  gsInputExt = ".KDI";
  gsProgramFolder = folder;
  gbHasPropertyBlocks = true;
  gsUserINI = folder + "/NORV.ini";
  {
    std::ofstream out(gsUserINI, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  readSettings();
  const std::string first = loadAndStore();
  readSettings();
  const std::string second = loadAndStore();
  if (first != second) std::abort();
  return 0;
}
