#include "exchange/bus_objects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <cstdio>

#include "exchange/core/exchange_error.h"
#include "exchange/core/string_table.h"
#include "exchange/server_window.h"

namespace keld::exchange {

namespace {

// A client registered over the bus: told by a signal sent to its own
// connection, on the path it named.
class BusClient : public RegisteredClient {
 public:
  BusClient(QString service, QString path) : service(std::move(service)), path(std::move(path)) {}
  void subNotifyExchangeServerClosed() override {
    QDBusMessage signal = QDBusMessage::createTargetedSignal(service, path, "invalid.keld.NORVExchange32.Client",
                                                             "subNotifyExchangeServerClosed");
    QDBusConnection::sessionBus().send(signal);
  }
  const QString service, path;
};

}  // namespace

InteractionManagerObject::InteractionManagerObject(BusRoot& root, QString owner_, QString path_)
    : owner(std::move(owner_)), path(std::move(path_)), root_(root) {}

bool InteractionManagerObject::callerOwns() {
  if (!calledFromDBus() || message().service() == owner) return true;
  sendErrorReply(QDBusError::AccessDenied,
                 "The interaction manager " + path + " belongs to another client");
  return false;
}

QDBusObjectPath InteractionManagerObject::fnGetDataObject() {
  if (!callerOwns()) return {};
  return QDBusObjectPath(kDataPath);
}

void InteractionManagerObject::subDisplay() {
  if (callerOwns()) root_.display();
}

QDBusVariant InteractionManagerObject::fnRegisterClient(const QDBusObjectPath& MyObject) {
  if (!callerOwns()) return {};
  try {
    const QString service = calledFromDBus() ? message().service() : QString();
    const int16_t id = root_.server().clients().fnRegisterClient(
        std::make_shared<BusClient>(service, MyObject.path()));
    return QDBusVariant(QVariant::fromValue<short>(id));
  } catch (const ExchangeError& e) {
    root_.raise(*this, e);
    return {};
  }
}

void InteractionManagerObject::subUnRegisterClient(short vnClientID) {
  if (!callerOwns()) return;
  ClientManager& clients = root_.server().clients();
  // A registration is removed only by the client that made it. A client
  // that names a number nobody registered is told so by the call's error:
  // a box would land on the user's screen for another program's mistake.
  const int16_t position = clients.fnFindClientIndex(vnClientID);
  if (position < 1 && calledFromDBus()) {
    sendErrorReply(
        QString(kErrorPrefix) + "UnregisteredClient",
        QString("%1: %2").arg(QString::fromStdString(fnGetResourceText(8))).arg(vnClientID));
    return;
  }
  if (position > 0 && calledFromDBus()) {
    const auto* bus = dynamic_cast<const BusClient*>(clients.client(position));
    if (bus && bus->service != message().service()) {
      sendErrorReply(QDBusError::AccessDenied,
                     QString("The registration %1 belongs to another client").arg(vnClientID));
      return;
    }
  }
  clients.subUnRegisterClient(vnClientID);
}

void InteractionManagerObject::Release() {
  if (callerOwns()) root_.release(this);
}

short DataManagerObject::fnSetCurrencyCount(short v) { return server_.data().fnSetCurrencyCount(v); }
short DataManagerObject::fnGetCurrencyCount() { return server_.data().fnGetCurrencyCount(); }
double DataManagerObject::fnGetCurrencyConversionFactor(short i) {
  try {
    return server_.data().fnGetCurrencyConversionFactor(i);
  } catch (const ExchangeError& e) {
    sendErrorReply(QString(kErrorPrefix) + e.name(), e.what());
    return 0;
  }
}
QString DataManagerObject::fnGetCountryName(short i) { return QString::fromStdString(server_.data().fnGetCountryName(i)); }
QString DataManagerObject::fnGetCurrencyAbbreviation(short i) {
  return QString::fromStdString(server_.data().fnGetCurrencyAbbreviation(i));
}
QString DataManagerObject::fnGetCurrencyName(short i) { return QString::fromStdString(server_.data().fnGetCurrencyName(i)); }

BusRoot::BusRoot(ExchangeServer& server, ExchangeWindow& window)
    : server_(server),
      window_(window),
      data_(server),
      watcher_(new QDBusServiceWatcher(this)) {
  watcher_->setConnection(QDBusConnection::sessionBus());
  watcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &BusRoot::clientLeft);
}

bool BusRoot::registerOnBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const auto options = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
  bus.registerObject(kRootPath, this, options);
  bus.registerObject(kDataPath, &data_, options);
  // The bus tells nobody's leaving once it is gone itself.
  bus.connect(QString(), "/org/freedesktop/DBus/Local", "org.freedesktop.DBus.Local",
              "Disconnected", this, SLOT(busLost()));
  return bus.registerService(kServiceName);
}

void BusRoot::busLost() {
  std::fprintf(stderr, "NORVEXCHNG32: the session bus is gone: its clients are let go\n");
  QStringList owners;
  for (const auto& [path, m] : managers_) {
    if (!m->owner.isEmpty() && !owners.contains(m->owner)) owners << m->owner;
  }
  for (const QString& owner : owners)
    clientLeft(owner);
  server_.clients().removeClients(
      [](const RegisteredClient& c) { return dynamic_cast<const BusClient*>(&c); });
  // With no manager left, a server started by a call ends at once; one
  // that shows its window stays for the user.
  if (owners.isEmpty()) checkFinished();
}

void BusRoot::raise(QDBusContext& context, const ExchangeError& error) {
  (void)context;
  sendErrorReply(QString(kErrorPrefix) + error.name(), error.what());
}

QDBusObjectPath BusRoot::CreateInteractionManager() {
  const QString owner = calledFromDBus() ? message().service() : QString();
  if (!owner.isEmpty() && managersOf(owner) >= kManagersPerClient) {
    sendErrorReply(
        QDBusError::LimitsExceeded,
        QString("A client holds at most %1 interaction managers").arg(kManagersPerClient));
    return {};
  }
  try {
    server_.managerCreated();
  } catch (const ExchangeError& e) {
    sendErrorReply(QString(kErrorPrefix) + e.name(), e.what());
    return {};
  }
  const QString path = QString("%1/clsInteractionManager/%2").arg(kRootPath).arg(++next_);
  auto* manager = new InteractionManagerObject(*this, owner, path);
  managers_[path] = manager;
  QDBusConnection::sessionBus().registerObject(path, manager, QDBusConnection::ExportAllSlots);
  if (!owner.isEmpty()) watchClient(owner);
  return QDBusObjectPath(path);
}

int BusRoot::managersOf(const QString& owner) const {
  int count = 0;
  for (const auto& [path, m] : managers_)
    count += m->owner == owner ? 1 : 0;
  return count;
}

void BusRoot::watchClient(const QString& name) {
  if (watcher_->watchedServices().contains(name)) return;
  // The watch's match goes to the bus before the question below, which the
  // bus answers in order: a client that leaves after the answer is seen
  // leaving, and one that left before it (even before its call was served)
  // is not on the bus. A unique name never returns, so its managers go.
  watcher_->addWatchedService(name);
  const QDBusReply<bool> present =
      QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
  if (present.isValid() && !present.value()) clientLeft(name);
}

void BusRoot::ShowWindow() { display(); }

void BusRoot::display() {
  if (window_.headless) {
    // No display to show it on: the table is served all the same.
    server_.data();
    std::fprintf(stderr, "NORVEXCHNG32: no display: the server window cannot be shown\n");
    return;
  }
  server_.display();
}

InteractionManagerObject* BusRoot::manager(const QString& path) const {
  const auto it = managers_.find(path);
  return it == managers_.end() ? nullptr : it->second;
}

void BusRoot::release(InteractionManagerObject* manager) {
  const auto it = managers_.find(manager->path);
  if (it == managers_.end()) return;
  managers_.erase(it);
  QDBusConnection::sessionBus().unregisterObject(manager->path);
  manager->deleteLater();
  // The release may ask the save question, which waits for the user: the
  // client's call is answered first.
  QTimer::singleShot(0, this, [this] {
    server_.managerReleased();
    checkFinished();
  });
}

void BusRoot::endWhenIdle() {
  // A server started by a call that holds no manager and shows no window
  // serves nobody: it ends once it has stayed so for one full tick, which
  // gives the client that started it the time to create its manager.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] {
    const bool idle = !server_.userStart() && server_.clients().fnGetUsageCount() == 0 &&
                      !server_.windowShown() && !QApplication::activeModalWidget();
    if (idle && idleBefore_) {
      if (server_.windowLoaded()) {
        server_.closeRequest(false);  // unloads the window, which ends the server
      } else {
        checkFinished();
      }
    }
    idleBefore_ = idle;
  });
  timer->start(kIdleTick);
}

void BusRoot::clientLeft(const QString& name) {
  std::vector<InteractionManagerObject*> gone;
  for (const auto& [path, m] : managers_) {
    if (m->owner == name) gone.push_back(m);
  }
  server_.clients().removeClients([&](const RegisteredClient& c) {
    const auto* bus = dynamic_cast<const BusClient*>(&c);
    return bus && bus->service == name;
  });
  watcher_->removeWatchedService(name);
  for (InteractionManagerObject* m : gone) release(m);
}

void BusRoot::checkFinished() {
  if (!server_.finished()) return;
  QTimer::singleShot(0, this, [this] {
    if (!server_.finished()) return;
    // The name goes first: a call made from now on starts a new server. The
    // calls that reached this one before are answered; should one of them
    // have created a manager, the server takes its name again and stays.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kServiceName);
    QCoreApplication::processEvents();
    if (!server_.finished()) {
      bus.registerService(kServiceName);
      return;
    }
    flushSessionBus();
    QCoreApplication::exit(0);
  });
}

void flushSessionBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus.Peer", "Ping");
  bus.call(ping, QDBus::Block, 5000);
}

}  // namespace keld::exchange
