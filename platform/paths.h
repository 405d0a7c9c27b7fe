#pragma once
// The folders the system asks the operating system for.

#include <string>

namespace keld::platform {

// The Windows folder: $KELD_WINDIR, else $XDG_CONFIG_HOME/keld, else ~/.config/keld.
std::string windowsFolder();
// The temporary folder: $TMPDIR, else /tmp.
std::string tempFolder();
// The folder of the running executable (where databanks and engines.ini are installed).
std::string programFolder();

// User data (settings, the registry, the user databanks) live in the Windows
// folder; the program folder is read-only at run time, and a file shipped
// there is only the default a user's copy starts from. The copy to read of a
// user's file: `user`, unless it is missing or empty (no bytes), then
// `shipped`. A user's file that cannot be examined is still the one to read,
// so that its reader says why.
std::string userCopyOr(const std::string& user, const std::string& shipped);

// The folder part of a path ("" when it has none), without a trailing "/".
std::string folderOf(const std::string& path);

// Whether a file can be made in `folder`: a file of a new name is made there
// and removed again. 0 when it can, else the error number of the failed make.
int fileMakingError(const std::string& folder);

}  // namespace keld::platform
