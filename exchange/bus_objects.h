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
  const QString owner, path;
 public slots:
  QDBusObjectPath fnGetDataObject();
  void subDisplay();
  QDBusVariant fnRegisterClient(const QDBusObjectPath& MyObject);
  void subUnRegisterClient(short vnClientID);
  void Release();

 private:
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
  void release(InteractionManagerObject* manager);
  ExchangeServer& server() { return server_; }
  ExchangeWindow& window() { return window_; }
  // Raises the member's error to the calling client.
  void raise(QDBusContext& context, const class ExchangeError& error);
  // Ends the process when nothing holds it.
  void checkFinished();
 public slots:
  QDBusObjectPath CreateInteractionManager();
  void ShowWindow();

 private:
  void clientLeft(const QString& name);
  ExchangeServer& server_;
  ExchangeWindow& window_;
  DataManagerObject data_;
  QDBusServiceWatcher* watcher_;
  std::map<QString, InteractionManagerObject*> managers_;
  int next_ = 0;
};

// Returns once every message the server queued on the session bus has been
// handed to the bus: a blocking call answered in order after them. Run before
// the server exits, so that no client's close notification is lost.
void flushSessionBus();

}  // namespace keld::exchange
