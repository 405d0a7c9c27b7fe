// The main of every widget test executable: the application on the offscreen
// platform, the Fusion style, the program's own form font (MS Sans Serif 8.25
// points, mapped to Liberation Sans) and a fixed screen, so that pictures do
// not depend on the machine; the Windows folder, the
// registry, the INI files and the temporary folder in a folder of the run's
// own, never the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "app/controls/fonts.h"
#include "app/controls/screen.h"

// The sanitizer's own tracking of the thread storage of loaded libraries
// reads a stale entry once the file and font dialogs have loaded and dropped
// their modules, and the leak check at exit then stops with a fault of its
// own; the leak check itself is kept. Options given in ASAN_OPTIONS still
// take precedence.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {

// Each test gets a Windows folder (registry and INI files) and a temporary
// folder of its own, removed after it.
class FolderPerTest : public ::testing::EmptyTestEventListener {
 public:
  explicit FolderPerTest(std::string root) : root_(std::move(root)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    folder_ = root_ + "/test" + std::to_string(++count_);
    std::filesystem::create_directories(folder_ + "/windows");
    std::filesystem::create_directories(folder_ + "/tmp");
    ::setenv("KELD_WINDIR", (folder_ + "/windows").c_str(), 1);
    ::setenv("TMPDIR", (folder_ + "/tmp").c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string root_, folder_;
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string pattern =
      (std::filesystem::temp_directory_path() / "keld-widget-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 3;
  std::filesystem::create_directories(pattern + "/windows");
  std::filesystem::create_directories(pattern + "/tmp");
  ::setenv("KELD_WINDIR", (pattern + "/windows").c_str(), 1);
  ::setenv("TMPDIR", (pattern + "/tmp").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  std::filesystem::create_directories(pattern + "/runtime");
  std::filesystem::permissions(pattern + "/runtime", std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
  int result;
  {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    keld::app::controls::installFormFont();
    keld::app::controls::Screen::fix(1024, 768, 15);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest(pattern));
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
