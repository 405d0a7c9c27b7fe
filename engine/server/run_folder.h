#pragma once
// A private folder for the scratch and hand-over files of one run: made fresh
// in the temporary folder, readable and writable by its owner only, and
// removed with everything in it when the run ends. The folder is held open for
// the run: the clean-up works through that handle, removes what lies inside
// without following a link, and removes the folder's name only while it still
// names the folder that was made. No run writes to a fixed name in the shared
// folder.

#include <cstddef>
#include <string>
#include <string_view>

namespace keld::engine::server {

class RunFolder {
 public:
  RunFolder() = default;
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes the folder; false, with the reason, when it cannot be made.
  bool make(std::string& reason);
  // The folder with its trailing "/" (empty before make()).
  const std::string& path() const { return path_; }
  // The name of a file of the folder (`file` empty: the folder itself, with
  // its trailing "/") that fits in `width` characters: by the folder's path
  // when that fits, else by its short name through the handle this object
  // holds ("/proc/self/fd/N/"), so that how long the temporary folder's path
  // is never matters to the engine. The path itself when neither fits.
  std::string nameWithin(std::size_t width, std::string_view file = {}) const;

 private:
  std::string path_;
  std::string shortPath_;  // empty when the system gives no short name
  int fd_ = -1;
};

}  // namespace keld::engine::server
