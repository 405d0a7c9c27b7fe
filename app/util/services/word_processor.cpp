#include "app/util/services/word_processor.h"

#include <exception>

#include "app/util/ini_file.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app {

std::string gsSheetTemplate;
std::string gsWordProcessor;
std::string gsSheetFileExt;

namespace {

// The INI value cut to 255 characters, or "" for no value; a failing read
// asks whether to go on.
std::string readSetting(const std::string& key, std::int16_t& bStop) {
  try {
    INIFileReader ini;
    ini.ININame(gsUserINI);
    std::string v = ini.GetStringVal("M" + gsProgramName, key, "");
    if (v.size() > 255) v.resize(255);
    const auto nul = v.find('\0');
    if (nul != std::string::npos) v.resize(nul);
    return v;
  } catch (const std::exception& e) {
    const int answer = platform::messageBox(
        "The setting " + key + " could not be read from " + gsUserINI + ":" + kCrLf + e.what() +
            kCrLf + kCrLf + "Continue starting " + gsProgramName + "?",
        gsProgramName, platform::kMbYesNo | platform::kMbIconQuestion);
    if (answer == platform::kIdNo) bStop = -1;
    return {};
  }
}

}  // namespace

void FindWordProcessor(std::int16_t& bStop) {
  gsSheetFileExt = "." + gsProgPrefix + "S";
  gsSheetTemplate = readSetting("TEMASht", bStop);
  // Without a setting the sheet template shipped in the program folder.
  if (gsSheetTemplate.find_first_not_of(' ') == std::string::npos) {
    const std::string shipped = gsProgramFolder + "/" + kShippedSheetTemplate;
    gsSheetTemplate = !gsProgramFolder.empty() && fn_bFileExists(shipped) ? shipped : std::string();
  }
  const std::string wp = readSetting("DDEWP", bStop);
  // The word processor's own installation settings and a viewer in the
  // program folder have no counterpart here: only DDEWP can name one.
  gsWordProcessor = !wp.empty() && fn_bFileExists(wp) ? wp : std::string();
}

}  // namespace keld::app
