#include "exchange/bus_objects.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QTimer>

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

QDBusObjectPath InteractionManagerObject::fnGetDataObject() { return QDBusObjectPath(kDataPath); }

void InteractionManagerObject::subDisplay() { root_.server().display(); }

QDBusVariant InteractionManagerObject::fnRegisterClient(const QDBusObjectPath& MyObject) {
  try {
    const int16_t id = root_.server().clients().fnRegisterClient(
        std::make_shared<BusClient>(message().service(), MyObject.path()));
    return QDBusVariant(QVariant::fromValue<short>(id));
  } catch (const ExchangeError& e) {
    root_.raise(*this, e);
    return {};
  }
}

void InteractionManagerObject::subUnRegisterClient(short vnClientID) {
  root_.server().clients().subUnRegisterClient(vnClientID);
}

void InteractionManagerObject::Release() { root_.release(this); }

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
  return bus.registerService(kServiceName);
}

void BusRoot::raise(QDBusContext& context, const ExchangeError& error) {
  (void)context;
  sendErrorReply(QString(kErrorPrefix) + error.name(), error.what());
}

QDBusObjectPath BusRoot::CreateInteractionManager() {
  try {
    server_.managerCreated();
  } catch (const ExchangeError& e) {
    sendErrorReply(QString(kErrorPrefix) + e.name(), e.what());
    return {};
  }
  const QString owner = calledFromDBus() ? message().service() : QString();
  const QString path = QString("%1/clsInteractionManager/%2").arg(kRootPath).arg(++next_);
  auto* manager = new InteractionManagerObject(*this, owner, path);
  managers_[path] = manager;
  QDBusConnection::sessionBus().registerObject(path, manager, QDBusConnection::ExportAllSlots);
  if (!owner.isEmpty()) watcher_->addWatchedService(owner);
  return QDBusObjectPath(path);
}

void BusRoot::ShowWindow() { server_.display(); }

void BusRoot::release(InteractionManagerObject* manager) {
  const auto it = managers_.find(manager->path);
  if (it == managers_.end()) return;
  managers_.erase(it);
  QDBusConnection::sessionBus().unregisterObject(manager->path);
  manager->deleteLater();
  server_.managerReleased();
  checkFinished();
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
  if (server_.finished())
    QTimer::singleShot(0, qApp, [] {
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
