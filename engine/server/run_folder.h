#pragma once
// A private folder for the scratch and hand-over files of one run: made fresh
// in the temporary folder, readable and writable by its owner only, and
// removed with everything in it when the run ends (links inside are removed,
// never followed). No run writes to a fixed name in the shared folder.

#include <string>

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

 private:
  std::string path_;
};

}  // namespace keld::engine::server
