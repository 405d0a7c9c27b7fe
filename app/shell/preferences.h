#pragma once
// The preferences dialog without its window: what its load puts into the
// controls (fn_tLoadPreferences), the checks of the two word-processor path
// fields, and the storing of what the user entered into the settings globals
// and the user INI file when the dialog closes (sb_StorePreferences). The
// units page is unit_set_change.h.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/unit_set_change.h"

namespace keld::app {

// The pages of the dialog, numbered from 0.
inline constexpr std::array<const char*, 5> kPreferencesPages = {"Files", "Units", "General", "Word",
                                                                 "Mechanical"};
inline constexpr std::int32_t kPreferencesHelpContext = 1517;
// The design height of a text box of the dialog and the pitch of the rows of
// the Files page, twips.
inline constexpr int kPathTextHeight = 285;
inline constexpr int kPathRowPitch = 720;

// A row of the Files page: visible, and the tops of its label, text box and
// browse button (twips of the frame).
struct PathRow {
  bool visible = true;
  int labelTop = 0, textTop = 0, buttonTop = 0;
};

// Everything the load puts into the controls, and what the storing takes
// back from them.
struct PreferencesShown {
  std::array<bool, 5> pageVisible{true, true, true, true, true};
  int selectedPage = 0;
  // Files page.
  int pathsFrameHeight = 4155;
  PathRow streamRow{true, 360, 600, 555};
  PathRow compRow{true, 1080, 1320, 1275};
  PathRow defaultRow{true, 1800, 2040, 1995};
  PathRow matRow{true, 3240, 3480, 3435};
  bool matFileVisible = true;
  int matFileTop = 3840;
  std::string streamLocation, compLocation, defaultFile, matDatabase, matDatabaseFilename;
  // General page.
  std::vector<std::string> outputItems{"None", "Results Summary", "Detailed Results"};
  int outputIndex = -1;
  std::string fontName, fontSize;
  std::array<int, 3> warnings{};
  int tabs = 0;
  // Word page.
  std::string temaFrameCaption = "Tema Sheet Template";
  std::string temaLabelCaption = "Path\\Filename Tema Sheet Template";
  std::string wordLoc, temaSheet;
  // Mechanical page: its check boxes (custom numbers, sync sketch, auto-run,
  // copy warning, setting plan after run, code case 22xx, disable thermal)
  // and its three lists.
  std::array<int, 7> mechChecks{};
  int startModeNew = -1, startModeLoad = -1, runSettingPlan = -1;
  bool startModesEnabled = true;
  // The materials databank as read by the load.
  std::string m_sMatDBPath, m_sMatDBDrive, m_sMatDBFile;
};

// The load of every page (the units page into `units`); sets gsDefaultFile
// afresh from the INI file and giTabOrientationShown.
PreferencesShown fn_tLoadPreferences(UnitsPage& units);

// The default input file as stored: trimmed, one trailing "/" dropped, its
// extension (a "." in the file-name part) replaced by the input extension.
std::string fn_sDefaultInputFile(const std::string& text);
// The viewer font size as stored: the number at the start of the text as
// decimal text ("0" when it holds none).
std::string fn_sFontSizeText(const std::string& text);
// The databank path check fails for an empty text, a text holding a NUL and
// a text whose folder part is not a folder that may be searched.
bool fn_bPathLookupFails(const std::string& text);
// A regular file that exists at the trimmed path.
bool fn_bSettingFileExists(const std::string& text);

// The field checks when the word-processor page's boxes lose the focus.
// Each only checks: the globals change when the dialog is confirmed.
// Template: a missing file gives message 54; the text stays.
void txtTemaSheet_LostFocus(const std::string& text);
// Word processor: a missing file gives message 45; returns what the box is
// to show (gsWordProcessor after the message, else the text).
std::string txtWordLoc_LostFocus(const std::string& text);

// The storing when the dialog closes. Nothing happens when cancelled.
// `entered` holds what the user entered; the databank fields are put back
// when their path is refused. closeTabForms closes the open tabbed input
// forms (their tabs remembered) when the tab side changed. Returns
// FormRefreshNeeded. When a write of the INI file fails, one box says so
// after the storing; the globals keep the new values.
bool sb_StorePreferences(PreferencesShown& entered, UnitsPage& units, bool cancelled,
                         const std::function<void()>& closeTabForms);

// The box shown when the settings could not be written.
std::string settingsNotWrittenText();

}  // namespace keld::app
