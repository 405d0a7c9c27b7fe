#include "app/mainform/shell_main.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "app/controls/timer.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/mainform/main_form.h"
#include "app/mainform/splash_window.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/shell/start_procedure.h"
#include "app/util/shell_seam.h"
#include "platform/stop_signals.h"

namespace keld::app::mainform {

namespace {

// A request to end from the system (SIGTERM, SIGINT, taken by the watcher of
// platform/stop_signals.h) waits on no user. In the message loop the main
// window closes as the system closes it, asking nothing: the placement is
// saved, an unsaved case is not; a run in progress was handed the signal and
// stops at its next check, and the close follows it. Under a box or dialog
// (a message loop of its own) the windows cannot unload, and the program ends
// by the signal at once. Should a run not have ended within the watcher's
// grace, the watcher ends the program by the signal; a second signal always
// does at once.
std::unique_ptr<QSocketNotifier> closeOnStopRequest(MainForm& form) {
  const int requests = platform::watchStopSignals();
  if (requests < 0) return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(requests, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, &form, [&form, requests] {
    char byte;
    [[maybe_unused]] const ssize_t n = ::read(requests, &byte, 1);
    gbEndWithoutQuestions = true;
    if (QThread::currentThread()->loopLevel() > 1 && gsRunningFile.empty())
      platform::endBySignal(platform::stopSignal());
    // A close that asks nothing is the program's own end from here (it may
    // take longer than the grace on a loaded machine); a run still has the
    // grace to stop.
    if (gsRunningFile.empty()) platform::takeStopRequest();
    form.Unload(controls::vbAppWindows);
  });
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
    const auto notifier = closeOnStopRequest(*form);
    code = QApplication::exec();
    // The main window has gone: the program ends on its own from here.
    platform::takeStopRequest();
  }
  gobjSplash.reset();
  form.reset();
  startServices() = StartServices{};
  programEndAction() = [] {};
  return code;
}

void installShell() { shellMainSeam() = runShell; }

}  // namespace keld::app::mainform
