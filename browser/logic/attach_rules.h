#pragma once
// The rules the browser follows when it attaches to a case: the family
// program of an input file, the installed version of that program and its
// folder as the registration recorded them, the version numbers, the
// databank files in the installation folder, and the items whose changes the
// browser watches per program.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::browser {

// The maker's key below HKEY_CLASSES_ROOT: one subkey per installed program
// version ("KELD1310"), each with an "InstallLoc" subkey whose unnamed value
// is the installation folder.
inline constexpr const char* kMakerKey = "Software\\Pellmark\\NORV";
// The program key of a file whose extension names no program.
inline constexpr const char* kNoProgram = "File does not exist";
// The program whose databanks are loaded when no input file is named.
inline constexpr const char* kDefaultProgram = "QORT";

// The text after the last "." of the path; the whole path when it has none.
std::string fn_sGetExtension(const std::string& path);
// The folder of a path up to and including its last "/", and that
// character's 1-based position; empty and 0 when the path holds no "/".
void sb_SplitFolder(const std::string& path, std::string& folder, std::int32_t& position);
// The family program of a file by its extension, in any letter case
// ("case.KDI" gives "KELD"); kNoProgram for any other extension.
std::string programKeyOfPath(const std::string& path);
// The line-printer listing the engine writes for an input file: the path,
// trailing blanks off, with its last character replaced by "L" (the engine
// names its files in upper case); empty for an empty path.
std::string listingPathOf(const std::string& inputPath);

// The installation folder of a program. sProgram comes in as the program key
// and goes out as the version key: the greatest subkey of the maker's key
// that contains the program key (case-sensitive), or the key itself when
// none does. Empty when the key or its InstallLoc value is missing.
std::string fn_sGetInstallFolder(std::string& sProgram);

// The program version a version key names: the single character before the
// last two gives the major number, the last two characters (from there to
// the end) the minor one ("KELD1310" gives 3 and 10); a text that does not
// start with a digit gives 0.
struct ProgramVersion {
  std::int16_t major = 0, minor = 0;
};
ProgramVersion versionNumbers(const std::string& versionKey);

// The databanks of a program in its installation folder: "<KEY>DB.DAT" and
// "PPPDB.DAT", as the build installs them beside the programs.
std::string compiledDatabankPath(const std::string& folder, const std::string& programKey);
std::string propertyDatabankPath(const std::string& folder);

// Why no databank of a program can be loaded from the folder that its
// registration gives, or empty when its compiled and property databanks
// both exist there: "No installation of QORT is registered." or
// "QORTDB.DAT was not found in <folder>.".
std::string missingInstallation(const std::string& folder, const std::string& programKey);

// One watched input value.
struct WatchedItem {
  std::int16_t record = 0, item = 0, index = 0;
};
// The items watched for a program, in the order that gives their positions
// in the watch list (empty: the program has no watch list), and the items
// made to report changes without being watched.
std::vector<WatchedItem> watchedItems(const std::string& programKey);
std::vector<WatchedItem> reportingItems(const std::string& programKey);
// Whether a program has a watch list at all ("FURN", "KELD", "WESK").
bool hasWatchList(const std::string& programKey);

}  // namespace keld::browser
