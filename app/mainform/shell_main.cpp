#include "app/mainform/shell_main.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <iostream>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "app/controls/timer.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/mainform/main_form.h"
#include "app/mainform/splash_window.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_procedure.h"
#include "app/util/shell_seam.h"

namespace keld::app::mainform {

namespace {

int gSignalPipe[2] = {-1, -1};

void onTerminate(int) {
  const char byte = 1;
  // Only an async-signal-safe write here; the message loop does the rest.
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM asks the main window to close as the system does (unload mode
// above 0): the placement is saved and an unsaved case is asked about.
std::unique_ptr<QSocketNotifier> closeOnTerminate(MainForm& form) {
  if (gSignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, &form, [&form] {
    char byte;
    [[maybe_unused]] const ssize_t n = ::read(gSignalPipe[0], &byte, 1);
    form.Unload(controls::vbAppWindows);
  });
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  return notifier;
}

}  // namespace

void installStartServices(std::unique_ptr<MainForm>& form) {
  StartServices& s = startServices();
  s.newSplash = [] { return std::make_shared<Splash>(); };
  s.setTimer = [](std::int32_t interval, std::function<void()> callback) {
    return controls::SetTimer(interval, std::move(callback));
  };
  s.killTimer = [](std::int32_t id) { controls::KillTimer(id); };
  s.executablePath = [] { return QCoreApplication::applicationFilePath().toStdString(); };
  s.loadMainWindow = [&form] {
    form = std::make_unique<MainForm>();
    form->Load();
  };
  s.showMainWindow = [&form] { form->Show(); };
  s.unloadMainWindow = [&form] { form->Unload(controls::vbFormCode); };
}

int runShell() {
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i)
    arguments.push_back(all[i].toStdString());
  setCommandLine(joinCommandLine(arguments));
  if (startedByAutomation(commandLine())) {
    std::cerr << kNoAutomationNotice << "\n";
    return 0;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  // A databank that cannot be loaded ends the program through this return
  // path: at start-up the load stops and the window is unloaded unshown;
  // later (a new or opened case reloads it) the message loop ends with 1.
  programEndAction() = [] {
    gbQuitProgram = true;
    QCoreApplication::exit(1);
  };
  std::unique_ptr<MainForm> form;
  installStartServices(form);
  Main();
  // The user's Quit in the welcome dialog at start-up is a normal end; any
  // other end before the main window showed is a failed start.
  int code = form && form->Tag == kQuitProgramNow ? 0 : 1;
  if (form && form->Loaded() && !gbQuitProgram) {
    form->onUnloaded = [] { QCoreApplication::quit(); };
    const auto notifier = closeOnTerminate(*form);
    code = QApplication::exec();
  }
  gobjSplash.reset();
  form.reset();
  startServices() = StartServices{};
  programEndAction() = [] {};
  return code;
}

void installShell() { shellMainSeam() = runShell; }

}  // namespace keld::app::mainform
