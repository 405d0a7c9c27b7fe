#include "app/shell/preferences.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/shell/input_reset.h"
#include "app/shell/program_settings.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/word_processor.h"
#include "datamodel/model/number_text.h"
#include "platform/ini.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

std::string trimmed(const std::string& text) { return datamodel::trimBlanks(text); }

std::string trimmedRight(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The INI writes of one storing; each result is kept.
class SettingsWriter {
 public:
  void write(const std::string& section, const std::string& key, const std::string& value) {
    // A line break would end the line and start another of the file's own:
    // such a value is not written.
    if (value.find_first_of("\r\n") != std::string::npos ||
        !platform::writeProfileString(gsUserINI, section, key, value))
      failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// The label line above a text box: its text box stands this far below it.
constexpr int kLabelLine = 240;

std::string numberText(long value) { return std::to_string(value); }

bool mechanicalLinkActive() { return fn_bMechLinkActive(); }

}  // namespace

std::string fn_sDefaultInputFile(const std::string& text) {
  std::string s = trimmed(text);
  if (s.empty()) return "";
  if (s.back() == '/') s.pop_back();
  // Only a "." in the file-name part starts the extension.
  const auto slash = s.rfind('/');
  const auto dot = s.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
  return s + gsInputExt;
}

std::string fn_sFontSizeText(const std::string& text) {
  return fn_sNumberText(fn_dNumberValue(text));
}

bool fn_bPathLookupFails(const std::string& text) {
  if (text.empty() || text.find('\0') != std::string::npos) return true;
  const auto slash = text.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : text.substr(0, slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return true;
  return ::access(folder.c_str(), X_OK) != 0;
}

bool fn_bSettingFileExists(const std::string& text) {
  const std::string path = trimmed(text);
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && !error;
}

void txtTemaSheet_LostFocus(const std::string& text) {
  if (trimmedRight(text).empty()) return;
  if (!fn_bSettingFileExists(text)) ShowMessage(54, 0);
}

std::string txtWordLoc_LostFocus(const std::string& text) {
  if (trimmedRight(text).empty()) return text;
  if (fn_bSettingFileExists(text)) return text;
  ShowMessage(45, 0);
  return gsWordProcessor;
}

PreferencesShown fn_tLoadPreferences(UnitsPage& units) {
  PreferencesShown shown;
  const std::string& key = gsProgramName;
  shown.selectedPage = 0;
  // Word page.
  shown.pageVisible[3] = key == "QORT" || key == "TANLO" || key == "KELD";
  if (key == "KELD") {
    shown.temaFrameCaption = "API Sheet Template";
    shown.temaLabelCaption = "Path\\Filename API Sheet Template";
  }
  // Mechanical page and the materials rows.
  if (key != "QORT") {
    shown.pageVisible[4] = false;
    shown.matRow.visible = false;
    shown.matFileVisible = false;
    shown.pathsFrameHeight = 3200;
  } else {
    // An empty value is taken as absent, as every settings read takes it.
    shown.m_sMatDBPath =
        platform::getProfileString(gsUserINI, gsINISection, "Materials Databank Path", "");
    if (shown.m_sMatDBPath.empty()) shown.m_sMatDBPath = gsProgramFolder;
    shown.m_sMatDBDrive = shown.m_sMatDBPath.substr(0, 2);
    shown.m_sMatDBFile =
        platform::getProfileString(gsUserINI, gsINISection, "Materials Databank Filename", "");
    shown.pageVisible[4] = true;
    shown.matRow = {true, shown.defaultRow.labelTop, shown.defaultRow.textTop, shown.defaultRow.buttonTop};
    shown.matDatabase = shown.m_sMatDBPath;
    shown.pathsFrameHeight = 3600;
    shown.matFileVisible = iMechDebug > 0;
    if (shown.matFileVisible) {
      shown.matFileTop = shown.matRow.textTop + kPathTextHeight + 200;
      shown.matDatabaseFilename = shown.m_sMatDBFile;
    }
    // The default-file row moves one row pitch down, below the file-name
    // row when that shows (a one-line row: a pitch less the label's line).
    const int labelTop = shown.matFileVisible ? shown.matFileTop + kPathRowPitch - kLabelLine
                                              : shown.defaultRow.labelTop + kPathRowPitch;
    const int offset = labelTop - shown.defaultRow.labelTop;
    shown.defaultRow.labelTop += offset;
    shown.defaultRow.textTop += offset;
    shown.defaultRow.buttonTop += offset;
    const int needed = shown.defaultRow.textTop + kPathTextHeight + kLabelLine;
    if (needed > shown.pathsFrameHeight) shown.pathsFrameHeight = needed;
  }
  // User databank rows.
  if (gbHasPropertyBlocks) {
    shown.streamLocation = gsSUDBName;
    shown.compLocation = gsCUDBName;
  } else {
    shown.streamRow.visible = false;
    shown.compRow.visible = false;
    shown.defaultRow.labelTop = shown.streamRow.labelTop;
    shown.defaultRow.textTop = shown.streamRow.textTop;
    shown.defaultRow.buttonTop = shown.streamRow.buttonTop;
  }
  // The default input file, read afresh and whole; shown as written.
  gsDefaultFile = platform::getProfileString(gsUserINI, gsINISection, "DefaultFile", "");
  shown.defaultFile = trimmed(gsDefaultFile);
  // Units page, and the all-blocks box.
  sb_BuildUnitsRows(units);
  // Viewer font.
  shown.fontName = gsViewerFontName;
  shown.fontSize = gsViewerFontSize;
  // Warning messages.
  for (int bit = 0; bit < 3; ++bit)
    shown.warnings[static_cast<std::size_t>(bit)] = (giSuppressWarningMessages & (1 << bit)) ? 1 : 0;
  // Tabs.
  shown.tabs = giTabOrientation == 1 ? 1 : 0;
  giTabOrientationShown = giTabOrientation;
  // Output after calculations.
  if (key == "QORT" || key == "TANLO") shown.outputItems.push_back("Setting Plan");
  if (key == "GIRD" || key == "VRAN") shown.outputItems.push_back("Exchanger Diagram");
  shown.outputIndex = glOutputAfterCalc >= 0 &&
                              glOutputAfterCalc < static_cast<std::int32_t>(shown.outputItems.size())
                          ? static_cast<int>(glOutputAfterCalc)
                          : -1;
  // Word page.
  shown.wordLoc = gsWordProcessor;
  shown.temaSheet = gsSheetTemplate;
  // Mechanical preferences: only while the mechanical-design link is active.
  if (mechanicalLinkActive()) {
    const MechPrefs& m = gtMechPrefs;
    shown.mechChecks = {m.bCustomItemNumbers, m.bSyncSketch,   m.bMechAutoRun, m.bThermalCopyWarning,
                        m.bSettingPlanAfterRun, m.bCodeCase22xx, m.bDisableThermal};
    shown.startModeNew = static_cast<int>(m.lStartModeNew);
    shown.startModeLoad = static_cast<int>(m.lStartModeLoad);
    shown.runSettingPlan = static_cast<int>(m.lRunSettingPlan);
    shown.startModesEnabled = !m.bThermalUnavailable;
  }
  return shown;
}

std::string settingsNotWrittenText() {
  return "The settings could not be written to " + gsUserINI +
         ". They hold until the program ends.";
}

bool sb_StorePreferences(PreferencesShown& entered, UnitsPage& units, bool cancelled,
                         const std::function<void()>& closeTabForms) {
  bool refresh = false;
  if (cancelled) return refresh;
  SettingsWriter ini;
  const std::string& section = gsINISection;
  // User databanks.
  if (gbHasPropertyBlocks) {
    if (fn_bPathLookupFails(trimmed(entered.streamLocation))) {
      ShowMessage(44, 0);
      entered.streamLocation = gsSUDBName;
    }
    if (fn_bPathLookupFails(trimmed(entered.compLocation))) {
      ShowMessage(44, 0);
      entered.compLocation = gsCUDBName;
    }
    gsSUDBName = trimmed(entered.streamLocation);
    gsCUDBName = trimmed(entered.compLocation);
    ini.write(section, "SUDBName", gsSUDBName);
    ini.write(section, "CUDBName", gsCUDBName);
  }
  // Default input file.
  gsDefaultFile = fn_sDefaultInputFile(entered.defaultFile);
  ini.write(section, "DefaultFile", gsDefaultFile);
  // Materials databank.
  ini.write(section, "Materials Databank Path", entered.matDatabase);
  if (!entered.matDatabaseFilename.empty())
    ini.write(section, "Materials Databank Filename", entered.matDatabaseFilename);
  // Unit sets of the input blocks, lower rows first.
  const int last = std::min<int>(units.m_iLastUnitsRow, 6);
  for (int i = 0; i <= last; ++i) {
    if (units.m_iUnitsChanged[static_cast<std::size_t>(i)] <= 0) continue;
    refresh = true;
    sb_StoreTheNewUnits(units, static_cast<std::int16_t>(i));
    SetInputChanged(true);
  }
  giLinkUnits = static_cast<std::int16_t>(units.allBlocks == 1 ? 1 : 0);
  // Default units of new cases: the stored text of the chosen entry of the
  // geometry block's unit-set item; without that item or entry the setting
  // stays.
  const int d = units.m_iDefaultUnitsRow;
  const int chosen =
      d >= 0 && d < static_cast<int>(units.rows.size()) ? units.rows[static_cast<std::size_t>(d)].listIndex : -1;
  if (chosen < 0) {
    gsDefaultUnits.clear();
  } else {
    auto items = fn_objItems();
    const std::int16_t maxItem = fn_iItemsMax();
    for (std::int16_t i = 0; i <= maxItem; ++i) {
      const datamodel::NewItemType& item = *items->Item(i);
      if (item.iInpRecNum != 101 || item.iItemNumber != 2) continue;
      if (chosen < item.iEnumCount) {
        auto enums = fn_objEnums();
        const long at = long{item.iEnumIndex} + chosen;
        if (at >= 0 && at < enums->Count())
          gsDefaultUnits = trimmed(enums->Item(static_cast<std::int16_t>(at))->sStoredVal);
      }
      break;
    }
  }
  // Superscript characters in unit labels.
  const bool superscripts = units.stdLabels == 1;
  if (superscripts != gbStdUnitChars) {
    gbStdUnitChars = superscripts;
    refresh = true;
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    ini.write("General", "StdUnitChars", superscripts ? "1" : "0");
  }
  // Viewer font.
  gsViewerFontName = trimmed(entered.fontName);
  ini.write("General", "ViewerFontName", gsViewerFontName);
  gsViewerFontSize = fn_sFontSizeText(entered.fontSize);
  ini.write("General", "ViewerFontSize", gsViewerFontSize);
  // Warning messages.
  giSuppressWarningMessages = static_cast<std::int16_t>(
      (entered.warnings[0] == 1 ? 1 : 0) + 2 * (entered.warnings[1] == 1 ? 1 : 0) +
      4 * (entered.warnings[2] == 1 ? 1 : 0));
  ini.write("General", "SuppressWarnings", numberText(giSuppressWarningMessages));
  // Tabs.
  giTabOrientation = static_cast<std::int16_t>(entered.tabs == 1 ? 1 : 0);
  ini.write("General", "TabOrientation", numberText(giTabOrientation));
  ini.write("General", "LinkUnits", " " + numberText(giLinkUnits));
  ini.write("General", "DefaultUnits", gsDefaultUnits);
  if (giTabOrientation != giTabOrientationShown) {
    refresh = true;
    if (closeTabForms) closeTabForms();
  }
  // Output after calculations, word processor and template.
  glOutputAfterCalc = entered.outputIndex;
  ini.write(section, "OutputAfterCalculations", numberText(glOutputAfterCalc));
  gsWordProcessor = trimmed(entered.wordLoc);
  ini.write(section, "DDEWP", gsWordProcessor);
  gsSheetTemplate = trimmed(entered.temaSheet);
  ini.write(section, "TEMASht", gsSheetTemplate);
  // Mechanical preferences: only while the mechanical-design link is
  // active, which it never is in this program.
  if (mechanicalLinkActive()) {
    MechPrefs& m = gtMechPrefs;
    const auto& c = entered.mechChecks;
    m.bCustomItemNumbers = c[0] == 1;
    m.bSyncSketch = c[1] == 1;
    m.bMechAutoRun = c[2] == 1;
    m.bThermalCopyWarning = c[3] == 1;
    m.bSettingPlanAfterRun = c[4] == 1;
    m.bCodeCase22xx = c[5] == 1;
    m.lStartModeNew = entered.startModeNew;
    m.lStartModeLoad = entered.startModeLoad;
    m.lRunSettingPlan = entered.runSettingPlan;
    if (!m.bThermalUnavailable) m.bDisableThermal = c[6] == 1;
    const auto flag = [](bool b) { return b ? "True" : "False"; };
    ini.write(section, "Custom Item Numbers", flag(m.bCustomItemNumbers));
    ini.write(section, "Sync Sketch", flag(m.bSyncSketch));
    ini.write(section, "Mech AutoRun", flag(m.bMechAutoRun));
    ini.write(section, "Thermal Copy Warning", flag(m.bThermalCopyWarning));
    ini.write(section, "Code Case 22xx", flag(m.bCodeCase22xx));
    ini.write(section, "SP After Run", flag(m.bSettingPlanAfterRun));
    ini.write(section, "Start Mode(New)", numberText(m.lStartModeNew));
    ini.write(section, "Start Mode(Load)", numberText(m.lStartModeLoad));
    ini.write(section, "Run SP", numberText(m.lRunSettingPlan));
    ini.write(section, "Disable Thermal", flag(m.bDisableThermal));
  }
  if (ini.failed())
    platform::messageBox(settingsNotWrittenText(), gsProgramName,
                         platform::kMbOk | platform::kMbIconExclamation);
  return refresh;
}

}  // namespace keld::app
