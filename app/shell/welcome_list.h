#pragma once
// The welcome dialog's reading of the user INI file: the recently used case
// files ("OpenFiles" and "MTFile" 1, 2, ...) and the "StartProject" key, and
// the dialog's place over the main window.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

// The list holds at most this many recent files.
inline constexpr std::int16_t kMaxRecentFiles = 10;

struct WelcomeList {
  // The stored paths, whole and as stored, entry 1 first.
  std::vector<std::string> entries;
  // False when "OpenFiles" is missing or empty: the list has no column then.
  bool hasColumn = false;
  // giOpenFiles after the load: the entries read.
  std::int16_t openFiles = 0;
  // chkStartProject: clear only for exactly "No Show".
  bool startProject = true;
};

// Reads the list and the check box from the file's section. The count is the
// number at the start of "OpenFiles" rounded, held to 0 .. kMaxRecentFiles;
// the entries end at the first missing or empty "MTFile" key.
WelcomeList readWelcomeList(const std::string& iniFile, const std::string& section);
// The text "StartProject" is written as.
inline const char* startProjectValue(bool checked) { return checked ? "Show" : "No Show"; }

struct Placement {
  int left = 0;
  int top = 0;
};
// Centred over the main window, then held on the screen: the left and top
// edges first, then the right and bottom edges.
Placement welcomePlacement(int mainLeft, int mainTop, int mainWidth, int mainHeight,
                           int width, int height, int screenWidth, int screenHeight);

}  // namespace keld::app
