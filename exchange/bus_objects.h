#pragma once
// The server's objects on the session bus.

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <map>

#include "exchange/core/exchange_server.h"

class QDBusServiceWatcher;

namespace keld::exchange {

inline constexpr const char* kServiceName = "invalid.keld.NORVExchange32";
inline constexpr const char* kRootPath = "/invalid/keld/NORVExchange32";
inline constexpr const char* kDataPath = "/invalid/keld/NORVExchange32/clsDataManager";
inline constexpr const char* kErrorPrefix = "invalid.keld.NORVExchange32.Error.";

class ExchangeWindow;
class BusRoot;

class InteractionManagerObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "invalid.keld.NORVExchange32._clsInteractionManager")
 public:
  InteractionManagerObject(BusRoot& root, QString owner, QString path);
  // The creator's unique bus name (empty when made inside the server): only
  // that client may use the manager and its own registrations.
  const QString owner, path;
 public slots:
  QDBusObjectPath fnGetDataObject();
  void subDisplay();
  QDBusVariant fnRegisterClient(const QDBusObjectPath& MyObject);
  void subUnRegisterClient(short vnClientID);
  void Release();

 private:
  // True for the owner's call; otherwise AccessDenied goes back to the caller.
  bool callerOwns();
  BusRoot& root_;
};

class DataManagerObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "invalid.keld.NORVExchange32._clsDataManager")
  Q_PROPERTY(short CurrencyCount READ currencyCount WRITE setCurrencyCount)
 public:
  explicit DataManagerObject(ExchangeServer& server) : server_(server) {}
  short currencyCount() { return server_.data().CurrencyCount(); }
  void setCurrencyCount(short value) { server_.data().setCurrencyCount(value); }
 public slots:
  short fnSetCurrencyCount(short vnCurrencyCount);
  short fnGetCurrencyCount();
  double fnGetCurrencyConversionFactor(short vnCountryCount);
  QString fnGetCountryName(short vnCountryCount);
  QString fnGetCurrencyAbbreviation(short vnCountryCount);
  QString fnGetCurrencyName(short vnCountryCount);

 private:
  ExchangeServer& server_;
};

class BusRoot : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "invalid.keld.NORVExchange32")
  Q_PROPERTY(bool WindowShown READ windowShown)
 public:
  BusRoot(ExchangeServer& server, ExchangeWindow& window);
  bool windowShown() const { return server_.windowShown(); }
  bool registerOnBus();
  // Lets the manager go; the release's consequences (the save question, the
  // window's unload, the end) follow once the current call is answered.
  void release(InteractionManagerObject* manager);
  InteractionManagerObject* manager(const QString& path) const;
  // Shows the window; without a display, only loads the table.
  void display();
  // For a server started by a call: ends it once it holds nothing.
  void endWhenIdle();
  static constexpr int kIdleTick = 1000;  // ms
  // The managers one client may hold at once: a client needs one, and a
  // thousand (some 1.4 MB of the server's memory) is far beyond any use.
  static constexpr int kManagersPerClient = 1000;
  ExchangeServer& server() { return server_; }
  ExchangeWindow& window() { return window_; }
  // Raises the member's error to the calling client.
  void raise(QDBusContext& context, const class ExchangeError& error);
  // Ends the process when nothing holds it.
  void checkFinished();
 public slots:
  QDBusObjectPath CreateInteractionManager();
  void ShowWindow();

 private slots:
  // The connection to the bus is gone, and every client with it.
  void busLost();

 private:
  void clientLeft(const QString& name);
  // Watches a client's unique name from its first call on; a client that
  // left before the watch was in place is let go at once.
  void watchClient(const QString& name);
  int managersOf(const QString& owner) const;
  ExchangeServer& server_;
  ExchangeWindow& window_;
  DataManagerObject data_;
  QDBusServiceWatcher* watcher_;
  std::map<QString, InteractionManagerObject*> managers_;
  int next_ = 0;
  bool idleBefore_ = false;
};

// Returns once every message the server queued on the session bus has been
// handed to the bus: a blocking call answered in order after them. Run before
// the server exits, so that no client's close notification is lost.
void flushSessionBus();

}  // namespace keld::exchange
