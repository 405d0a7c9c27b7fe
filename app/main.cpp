// The desktop program keld: creates the application object, installs the
// desktop prompt and hands over to the application shell's Main.
#include <QApplication>
#include <iostream>

#include "app/controls/control_helpers.h"
#include "app/util/shell_seam.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("keld");
  keld::app::controls::installWidgetServices();
  auto& shell = keld::app::shellMainSeam();
  if (!shell) {
    std::cerr << keld::app::kNoShellNotice << "\n";
    return keld::app::kNoShellExitCode;
  }
  return shell();
}
