// NORVEXCHNG32: the currency exchange-rate server. Started by the bus with
// -Embedding it stays hidden until a client asks for the window; started by
// the user it shows the window, or asks a running server to show its own.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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

  keld::exchange::ExchangeWindow window;
  keld::exchange::ExchangeServer server(folder, !embedding, window);
  window.attach(&server);
  keld::exchange::BusRoot root(server, window);
  window.onUnloaded = [&root] { root.checkFinished(); };
  if (!root.registerOnBus()) {
    std::fprintf(stderr, "NORVEXCHNG32: the session bus name %s could not be taken\n", keld::exchange::kServiceName);
    if (embedding) return 1;
  }
  if (!embedding) server.display();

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
