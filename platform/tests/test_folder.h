#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace keld::platform::test {

class TestFolder {
public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keld-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// Points the Windows folder ($KELD_WINDIR) at a fresh folder for one test.
class WindowsFolder : public TestFolder {
public:
  WindowsFolder() {
    const char* old = std::getenv("KELD_WINDIR");
    if (old != nullptr)
      old_ = old, hadOld_ = true;
    ::setenv("KELD_WINDIR", path().c_str(), 1);
  }
  ~WindowsFolder() {
    if (hadOld_)
      ::setenv("KELD_WINDIR", old_.c_str(), 1);
    else
      ::unsetenv("KELD_WINDIR");
  }

private:
  std::string old_;
  bool hadOld_ = false;
};

} // namespace keld::platform::test
