// NORVEXCHNG32: the currency exchange-rate server. Started by the bus with
// -Embedding it stays hidden until a client asks for the window (without a
// display it serves its table with no window at all); started by the user it
// shows the window, or asks a running server to show its own.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "exchange/bus_objects.h"
#include "exchange/server_window.h"
#include "platform/numeric_locale.h"
#include "platform/paths.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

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

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
    std::signal(SIGTERM, onTerminate);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&server] {
      char c;
      [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &c, 1);
      // A close request answered No: nothing saved, the clients told.
      server.gbDataSaved = 1;
      server.closeRequest(false);
      keld::exchange::flushSessionBus();
      QCoreApplication::exit(0);
    });
  }
  return app.exec();
}
