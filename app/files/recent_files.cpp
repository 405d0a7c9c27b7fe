/*
 * Keeps the recent-case list in two places, the File menu's captions and the user INI file, with
 * giOpenFiles as the shared count of entries in use. Loading carries the INI text into the menu.
 * An update moves a path to the head of the captions, and the write then reads the captions back
 * out to the INI file. The menu is thus the working copy, and giOpenFiles must agree with it
 * before a write.
 */
#include "app/files/recent_files.h"

#include <algorithm>

#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "platform/ini.h"

namespace keld::app {

namespace {

std::string countText(std::int16_t n) { return " " + std::to_string(n); }

std::string fileKey(int i) { return "MTFile" + std::to_string(i); }

// The leading number of the count's text, held to 0 to 10.
std::int16_t countOf(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size() && text[k] == ' ') ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
  long value = 0;
  bool digits = false;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
    digits = true;
    // The cap at 1000 keeps a long run of digits from overflowing: 1000 grows to at most 10009 and
    // is cut back. " 12" ends as 10, "3x" as 3.
    value = std::min<long>(value * 10 + (text[k++] - '0'), 1000);
  }
  if (!digits || negative) return 0;
  return static_cast<std::int16_t>(std::min<long>(value, kMaxRecentFiles));
}

}  // namespace

std::string recentFilesSection() { return "M" + gsProgramName; }

void sb_LoadRecentFiles() {
  MainWindowServices& main = MainForm();
  const std::string section = recentFilesSection();
  const std::string count = platform::getProfileString(gsUserINI, section, "OpenFiles", "");
  if (count.empty()) {
    giOpenFiles = 0;
    return;
  }
  giOpenFiles = countOf(count);
  for (int i = 1; i <= kMaxRecentFiles; ++i) {
    main.MenuLoad(kRecentMenu, i);
    main.MenuVisible(kRecentMenu, i, false);
  }
  for (int i = 1; i <= giOpenFiles; ++i) {
    const std::string path = platform::getProfileString(gsUserINI, section, fileKey(i), "");
    // A gap ends the list: with a count of 5 and an empty MTFile3, two entries remain, even if
    // MTFile4 holds a path.
    if (path.empty()) {
      giOpenFiles = static_cast<std::int16_t>(i - 1);
      return;
    }
    if (i == 1) main.MenuVisible(kRecentMenu, 0, true);
    main.MenuCaption(kRecentMenu, i, path);
    main.MenuVisible(kRecentMenu, i, true);
  }
}

void sb_UpdateRecentFiles() {
  MainWindowServices& main = MainForm();
  const std::string path = main.CaseFilePath();
  gbWriteOptionData = true;
  if (path.empty() || path.find("Untitled") != std::string::npos) return;
  // A line end in a path would end the INI value and start another key.
  if (path.find_first_of("\r\n") != std::string::npos) return;
  if (giOpenFiles <= 0) {
    giOpenFiles = 1;
    main.MenuVisible(kRecentMenu, 0, true);
    main.MenuLoad(kRecentMenu, 1);
    main.MenuCaption(kRecentMenu, 1, path);
    main.MenuVisible(kRecentMenu, 1, true);
    sb_WriteRecentFiles();
    return;
  }
  int found = 0;
  for (int i = 1; i <= giOpenFiles && found == 0; ++i)
    if (main.MenuCaption(kRecentMenu, i) == path) found = i;
  if (found == 1) return;
  if (found == 0) giOpenFiles = static_cast<std::int16_t>(giOpenFiles + 1);
  giOpenFiles = std::min<std::int16_t>(giOpenFiles, kMaxRecentFiles);
  const int from = found != 0 ? found : giOpenFiles;
  // Runs from the bottom up so that each caption is copied before it is overwritten. With A, B, C
  // listed and C opened again, entry 3 takes B, entry 2 takes A, and entry 1 then takes C.
  for (int i = from; i >= 2; --i) {
    main.MenuLoad(kRecentMenu, i);
    main.MenuCaption(kRecentMenu, i, main.MenuCaption(kRecentMenu, i - 1));
    if (found == 0) main.MenuVisible(kRecentMenu, i, true);
  }
  main.MenuCaption(kRecentMenu, 1, path);
  sb_WriteRecentFiles();
}

void sb_WriteRecentFiles() {
  if (giOpenFiles <= 0) return;
  MainWindowServices& main = MainForm();
  const std::string section = recentFilesSection();
  platform::writeProfileString(gsUserINI, section, "OpenFiles", countText(giOpenFiles));
  for (int i = 1; i <= giOpenFiles; ++i)
    platform::writeProfileString(gsUserINI, section, fileKey(i), main.MenuCaption(kRecentMenu, i));
}

}  // namespace keld::app
