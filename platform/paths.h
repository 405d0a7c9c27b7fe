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

// The folder part of a path ("" when it has none), without a trailing "/".
std::string folderOf(const std::string& path);

// Whether a file can be made in `folder`: a file of a new name is made there
// and removed again. 0 when it can, else the error number of the failed make.
int fileMakingError(const std::string& folder);

}  // namespace keld::platform
