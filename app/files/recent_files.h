#pragma once
// The File menu's list of recently used cases: the menu control array
// FileControlArray (element 0 the separator, 1 to 10 the entries, 1 the most
// recent), kept in the user INI file, section "M" & program key, keys
// "OpenFiles" (the count, " 3") and "MTFile1" to "MTFile10". Read once at
// start-up, written after every change.
//
// Paths are kept and compared as written (on this file system "a.KDI" and
// "A.KDI" are two cases), values are read whole, and a count outside 0 to 10
// is taken as the nearer bound.

#include <cstdint>
#include <string>

namespace keld::app {

inline constexpr std::int16_t kMaxRecentFiles = 10;
inline constexpr const char* kRecentMenu = "FileControlArray";

// Fills the menu from the INI file.
void sb_LoadRecentFiles();
// Puts the case the main window's file dialog holds at the head of the list
// and stores the list; an untitled case is never listed.
void sb_UpdateRecentFiles();
// Stores the list from the menu captions (nothing while it is empty).
void sb_WriteRecentFiles();
// The INI section of the list.
std::string recentFilesSection();

}  // namespace keld::app
