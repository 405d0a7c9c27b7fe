// The main of every test executable without Qt: GoogleTest's, with a
// Windows folder ($KELD_WINDIR: the registry, the INI files, the user's
// databanks) of each test's own, made fresh before it and removed after it,
// so that no test writes the user's folder or reads what another wrote.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

class WindowsFolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  explicit WindowsFolderPerTest(std::string root) : root_(std::move(root)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    folder_ = root_ + "/test" + std::to_string(++count_);
    std::filesystem::create_directories(folder_);
    ::setenv("KELD_WINDIR", folder_.c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    ::setenv("KELD_WINDIR", (root_ + "/windows").c_str(), 1);
  }

 private:
  std::string root_, folder_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "keld-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 3;
  // Outside a test (a suite's set-up), the run's own folder.
  std::filesystem::create_directories(pattern + "/windows");
  ::setenv("KELD_WINDIR", (pattern + "/windows").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new WindowsFolderPerTest(pattern));
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
