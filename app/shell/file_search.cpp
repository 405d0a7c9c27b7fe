/*
 * Walks a folder tree depth first and collects the paths of its case files until the tree ends or
 * a limit is met. One result object is passed down through the recursion, so the file count and
 * the limit flag hold for the whole search and not for each folder.
 */
#include "app/shell/file_search.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace keld::app {

namespace {

namespace fs = std::filesystem;

bool isCaseFile(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".KDI";
}

// Depth 0 is the folder itself.
void search(const fs::path& folder, int depth, int depthLimit, std::size_t fileLimit,
            FileSearchResult& result) {
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // A folder that cannot be opened adds nothing and the search goes on with its neighbours.
  if (ec) return;
  std::vector<fs::path> files, folders;
  for (const fs::directory_entry& entry : it) {
    std::error_code typeError;
    // Links are tested first because is_directory and is_regular_file follow them. A link to a
    // case file is listed, but a link to a folder is dropped, so a link back to a parent cannot
    // make the search go round.
    if (entry.is_symlink(typeError)) {
      if (entry.is_regular_file(typeError) && isCaseFile(entry.path())) files.push_back(entry.path());
      continue;
    }
    if (entry.is_directory(typeError))
      folders.push_back(entry.path());
    else if (entry.is_regular_file(typeError) && isCaseFile(entry.path()))
      files.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting makes the result, and which files fall
  // inside the limit, repeatable.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& f : files) {
    // The flag is set only when a file is left over: with a limit of 3, three files finish
    // normally and a fourth sets it.
    if (result.files.size() >= fileLimit) {
      result.limitReached = true;
      return;
    }
    result.files.push_back(f.string());
  }
  for (const fs::path& f : folders) {
    if (result.limitReached) return;
    // With a limit of 2, folders at depths 0 to 2 are read, and a subfolder found at depth 2 sets
    // the flag unread.
    if (depth + 1 > depthLimit) {
      result.limitReached = true;
      return;
    }
    search(f, depth + 1, depthLimit, fileLimit, result);
  }
}

}  // namespace

FileSearchResult findCaseFiles(const std::string& folder, int depthLimit, std::size_t fileLimit) {
  FileSearchResult result;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    result.folderMissing = true;
    return result;
  }
  search(folder, 0, depthLimit, fileLimit, result);
  return result;
}

std::string searchLimitText(int depthLimit, std::size_t fileLimit) {
  return "The search stopped at " + std::to_string(depthLimit) + " levels of subfolders or " +
         std::to_string(fileLimit) + " files; choose a smaller folder to see the rest.";
}

}  // namespace keld::app
