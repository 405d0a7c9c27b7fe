// NORVEXCHNG32: the currency exchange-rate server. Started by the bus with
// -Embedding it stays hidden until a client asks for the window (without a
// display it serves its table with no window at all); started by the user it
// shows the window, or asks a running server to show its own. SIGTERM and
// SIGINT end it within a second whatever it does, a box up included: the
// clients are told that the server closes, unsaved changes are not saved.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "exchange/bus_objects.h"
#include "exchange/server_window.h"
#include "platform/numeric_locale.h"
#include "platform/paths.h"
#include "platform/stop_signals.h"

namespace {

// Lets the window system's connection fall back to none when there is no
// display to reach (the bus may start the server from a session without
// one). Returns false when the user chose the platform himself.
bool allowNoDisplay(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return false;
  }
  QByteArray platforms;
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms += "wayland;";
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms += "xcb;";
  platforms += "offscreen";
  qputenv("QT_QPA_PLATFORM", platforms);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the first thread starts, so that only the watcher takes the two
  // signals; it ends the server by the signal should the event loop not
  // answer within its grace (a read that waits).
  const int stopRequests = keld::platform::watchStopSignals();
  const bool fallback = allowNoDisplay(argc, argv);
  QApplication app(argc, argv);
  // The window system reached nothing: the server serves its table without
  // a window (a program it starts chooses its own platform again).
  const bool headless = fallback && QGuiApplication::platformName() == QLatin1String("offscreen");
  if (fallback) qunsetenv("QT_QPA_PLATFORM");
  bool embedding = false;
  std::string folder = keld::platform::programFolder();
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i].compare("-Embedding", Qt::CaseInsensitive) == 0 || args[i] == "/Embedding") {
      embedding = true;
    } else if (args[i] == "--folder" && i + 1 < args.size()) {
      folder = args[++i].toStdString();
    } else {
      std::fprintf(stderr, "NORVEXCHNG32: unknown argument %s\n", qPrintable(args[i]));
      return 2;
    }
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!embedding && bus.isConnected()) {
    // A server that owns the name already: it shows its window, and this
    // start ends. (Asked without introspection, which would start a server.)
    if (bus.interface()->isServiceRegistered(keld::exchange::kServiceName)) {
      QDBusMessage show = QDBusMessage::createMethodCall(keld::exchange::kServiceName, keld::exchange::kRootPath,
                                                         keld::exchange::kServiceName, "ShowWindow");
      show.setAutoStartService(false);
      bus.call(show);
      return 0;
    }
  }

  if (headless && !embedding) {
    std::fprintf(stderr, "NORVEXCHNG32: no display: the server window cannot be shown\n");
    return 1;
  }
  keld::exchange::ExchangeWindow window;
  window.headless = headless;
  keld::exchange::ExchangeServer server(folder, !embedding, window);
  window.attach(&server);
  keld::exchange::BusRoot root(server, window);
  window.onUnloaded = [&root] { root.checkFinished(); };
  if (!root.registerOnBus()) {
    std::fprintf(stderr, "NORVEXCHNG32: the session bus name %s could not be taken\n", keld::exchange::kServiceName);
    if (embedding) return 1;
  }
  if (!embedding) server.display();
  if (embedding) root.endWhenIdle();

  if (stopRequests >= 0) {
    auto* notifier = new QSocketNotifier(stopRequests, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&server, stopRequests] {
      char c;
      [[maybe_unused]] ssize_t n = ::read(stopRequests, &c, 1);
      // A close request answered No: nothing saved, the clients told. Every
      // event loop ends, a box's too.
      server.gbDataSaved = 1;
      server.closeRequest(false);
      keld::exchange::flushSessionBus();
      QCoreApplication::exit(0);
    });
  }
  // A request taken by a box's event loop before this one began has ended
  // the server already.
  const int code = keld::platform::stopSignal() != 0 ? 0 : app.exec();
  keld::platform::takeStopRequest();
  return code;
}
