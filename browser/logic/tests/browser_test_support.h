#pragma once
// Helpers of the browser logic tests: a fresh Windows folder (so the user's
// registry is the test's own) and a fresh folder for files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry.h"

namespace keld::browser::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keld-browser-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }

 private:
  std::string path_;
};

// Points $KELD_WINDIR, and so the user's registry, at a fresh folder.
class OwnRegistry : public TempFolder {
 public:
  OwnRegistry() {
    if (const char* old = std::getenv("KELD_WINDIR")) old_ = old, hadOld_ = true;
    ::setenv("KELD_WINDIR", path().c_str(), 1);
  }
  ~OwnRegistry() {
    if (hadOld_)
      ::setenv("KELD_WINDIR", old_.c_str(), 1);
    else
      ::unsetenv("KELD_WINDIR");
  }
  platform::RegistryKey key(platform::RegistryRoot root, const std::string& path) {
    auto k = platform::userRegistry().key(root, path);
    k.create();
    return k;
  }
  platform::RegistryKey classes(const std::string& path) {
    return key(platform::RegistryRoot::ClassesRoot, path);
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace keld::browser::testing
