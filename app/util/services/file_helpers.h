#pragma once
// Where the program runs and where it may write: the development-environment
// test, folder and file write tests, the temporary folder, the canonical
// ("short") form of a path, and the mirror of the case path and the stream and
// component counts into the start record.

#include <string>

namespace keld::app {

// Takes the case path from the main window, splits it into the case names
// and stores the stream count (when not 0) and the component count as items
// 6 and 7 of record 0; then brings Input menus 6 and 7 up to date.
void sb_ReadReqValues();

// True when the environment variable KELD_DEVELOPMENT is "1": the program
// then takes its folder from the developer INI file.
bool fn_bInIDE();
// True when a new file cannot be created and deleted in the folder (also
// fn_bDirWritable). The test file has a unique name, is created exclusively
// and is never a link followed, so no existing file is touched.
bool fn_bDirNotWritable(const std::string& sFolder);
// True when the file's folder is writable and the file opens for appending
// (which creates it, empty, when missing). A bare name lies in the current folder.
bool fn_bPathWritable(const std::string& sPath);
// The temporary folder without a trailing "/" (the root stays "/").
std::string GetTempDir();
// The folder of this program session's own for the pages it writes for a
// viewer (the full results page): made exclusively (mode 0700, a name no
// other session can take) under the temporary folder on first use, made
// anew when it was removed meanwhile, and removed with what it holds when
// the program ends (sb_RemoveSessionFolder, also at exit). Empty when it
// cannot be made.
std::string fn_sSessionFolder();
void sb_RemoveSessionFolder();
// The canonical path (links, "." and ".." resolved), empty for a missing file.
std::string fn_sShortPathName(const std::string& sPath);

}  // namespace keld::app
