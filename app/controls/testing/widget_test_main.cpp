// The main of every widget test executable: the application on the offscreen
// platform, the Fusion style, DejaVu Sans at 9 points and a fixed screen, so
// that pictures do not depend on the machine; the Windows folder, the
// registry, the INI files and the temporary folder in a folder of the run's
// own, never the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/controls/screen.h"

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
    QFont font("DejaVu Sans", 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    keld::app::controls::Screen::fix(1024, 768, 15);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
