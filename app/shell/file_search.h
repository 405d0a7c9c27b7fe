#pragma once
// The file search behind the File menu's Find File: the case files (".KDI"
// in any letter case) of a folder and its subfolders, with limits on the
// depth and the count so that a search of a large tree ends.

#include <string>
#include <vector>

namespace keld::app {

inline constexpr int kSearchDepthLimit = 20;
inline constexpr std::size_t kSearchFileLimit = 10000;

struct FileSearchResult {
  std::vector<std::string> files;  // full paths, in name order within each folder
  bool limitReached = false;       // the depth or the count stopped the search
  bool folderMissing = false;      // the folder does not exist or cannot be read
};

// Searches the folder; links to folders are not followed, unreadable
// subfolders are passed over.
FileSearchResult findCaseFiles(const std::string& folder, int depthLimit = kSearchDepthLimit,
                               std::size_t fileLimit = kSearchFileLimit);
// The line that says the search stopped at a limit.
std::string searchLimitText(int depthLimit = kSearchDepthLimit,
                            std::size_t fileLimit = kSearchFileLimit);

}  // namespace keld::app
