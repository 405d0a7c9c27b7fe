/*
 * Reads the recent-file list from the INI file, holding the stored count to the limit, and works
 * out where the dialog goes over the main window. The two functions share no state.
 */
#include "app/shell/welcome_list.h"

#include <algorithm>
#include <cmath>

#include "app/shell/program_settings.h"
#include "platform/ini.h"

namespace keld::app {

WelcomeList readWelcomeList(const std::string& iniFile, const std::string& section) {
  WelcomeList list;
  const std::string count = platform::getProfileString(iniFile, section, "OpenFiles", "");
  if (!count.empty()) {
    list.hasColumn = true;
    const double value = std::nearbyint(fn_dNumberValue(count));
    // The value is held to the range before the cast, so a large count cannot overflow 16 bits:
    // 40000 gives 10 and -3 gives 0.
    const auto wanted = static_cast<std::int16_t>(
        std::clamp(value, 0.0, static_cast<double>(kMaxRecentFiles)));
    for (std::int16_t n = 1; n <= wanted; ++n) {
      std::string path =
          platform::getProfileString(iniFile, section, "MTFile" + std::to_string(n), "");
      if (path.empty()) break;
      list.entries.push_back(std::move(path));
    }
    list.openFiles = static_cast<std::int16_t>(list.entries.size());
  }
  list.startProject =
      platform::getProfileString(iniFile, section, "StartProject", "") != "No Show";
  return list;
}

Placement welcomePlacement(int mainLeft, int mainTop, int mainWidth, int mainHeight, int width,
                           int height, int screenWidth, int screenHeight) {
  Placement p{mainLeft + (mainWidth - width) / 2, mainTop + (mainHeight - height) / 2};
  if (p.left < 0) p.left = 0;
  if (p.top < 0) p.top = 0;
  // A dialog wider than the screen gets a negative left: width 1000 on a screen of 800 ends at
  // -200.
  if (p.left > screenWidth - width) p.left = screenWidth - width;
  if (p.top > screenHeight - height) p.top = screenHeight - height;
  return p;
}

}  // namespace keld::app
