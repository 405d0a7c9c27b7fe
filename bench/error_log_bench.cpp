// The error log window showing a large errors file, one process: the time
// from the window's first show to its first painted frame, and the peak
// memory of the process (VmHWM) before and after. Run by
// bench/error_log.sh, which writes the file and runs this on a virtual
// display.
//
//   keld_bench_error_log FILE.KDE
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/controls/form.h"
#include "app/run/forms/run_windows.h"
#include "app/run/run_services.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"

namespace {

// A field of /proc/self/status in kB (VmHWM: the peak resident set).
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 || std::string(argv[1]).size() < 4) {
    std::fprintf(stderr, "usage: keld_bench_error_log FILE.KDE\n");
    return 2;
  }
  using namespace keld::app;
  const std::string file = argv[1];
  gsProgramName = "KELD";
  gsProgPrefix = "KD";
  sb_SetFileExtensions();
  gsViewerFontName = "Courier New";
  gsViewerFontSize = "9";
  gsCaseStem = file.substr(0, file.size() - 4);
  controls::MdiForm frame;
  frame.resize(1000, 700);
  frame.Load();
  frame.Show();
  runforms::setRunFormsFrame(&frame);
  runforms::installRunWindows(runWindowServices());
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  const long before = statusKb("VmHWM");
  const long rssBefore = statusKb("VmRSS");

  QElapsedTimer clock;
  clock.start();
  runforms::ErrorLog& log = runforms::frmErrorLog();
  log.Show();
  // The first frame the user sees: the window painted with its text.
  QApplication::processEvents();
  (void)log.grab();
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const long after = statusKb("VmHWM");
  std::printf("shown_ms %.1f\nrss_before_kb %ld\npeak_before_kb %ld\npeak_after_kb %ld\n", ms,
              rssBefore, before, after);
  log.Unload(controls::vbFormCode);
  runforms::resetRunForms();
  runforms::setRunFormsFrame(nullptr);
  return 0;
}
