#pragma once
// Helpers of the browser logic tests: a registry of the test's own (a fresh
// Windows folder) with keys made on demand, and files written whole.

#include <fstream>
#include <string>

#include "platform/registry.h"
#include "platform/tests/test_folder.h"

namespace keld::browser::testing {

class TempFolder : public platform::test::TestFolder {
 public:
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }
};

// Points $KELD_WINDIR, and so the user's registry, at a fresh folder.
class OwnRegistry : public platform::test::WindowsFolder {
 public:
  platform::RegistryKey key(platform::RegistryRoot root, const std::string& path) {
    auto k = platform::userRegistry().key(root, path);
    k.create();
    return k;
  }
  platform::RegistryKey classes(const std::string& path) {
    return key(platform::RegistryRoot::ClassesRoot, path);
  }
};

}  // namespace keld::browser::testing
