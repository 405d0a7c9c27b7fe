// The server on a private session bus (run under dbus-run-session with a
// configuration whose service folder starts the built server): started by a
// call, registrations, errors, the close notification and the end of the
// process when its last manager goes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <QThread>

#include "keld_test_paths.h"

namespace {

const QString kService = "invalid.keld.NORVExchange32";
const QString kRoot = "/invalid/keld/NORVExchange32";
const QString kManagerIf = kService + "._clsInteractionManager";
const QString kDataIf = kService + "._clsDataManager";

QDBusMessage call(QDBusConnection& bus, const QString& path, const QString& iface, const QString& member,
                  const QVariantList& args = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, member);
  m.setArguments(args);
  return bus.call(m, QDBus::Block, 10000);
}

void waitForServerGone(QDBusConnection& bus) {
  for (int i = 0; i < 100 && bus.interface()->isServiceRegistered(kService); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
}

// Receives the close notification on one connection.
class Listener : public QObject {
  Q_OBJECT
 public:
  int told = 0;
 public slots:
  void closed() { ++told; }
};

class ExchangeBus : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile file(KELD_EXCHANGE_BUS_FOLDER "/EXCHANGE.DAT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n\"Source\",\"test\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n\"Peru\",\"Sol\",\"PEN\",abc\r\n");
  }
  void TearDown() override { waitForServerGone(bus); }
  QDBusConnection bus = QDBusConnection::sessionBus();
};

QString managerPath(const QDBusMessage& reply) {
  return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

TEST_F(ExchangeBus, StartedByACallWithTheWindowHidden) {
  const QDBusMessage shown = call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"});
  ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
  EXPECT_FALSE(shown.arguments().value(0).value<QDBusVariant>().variant().toBool());

  const QString m = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
  ASSERT_TRUE(m.startsWith(kRoot + "/clsInteractionManager/"));
  EXPECT_EQ(call(bus, m, kManagerIf, "fnGetDataObject").arguments().value(0).value<QDBusObjectPath>().path(),
            kRoot + "/clsDataManager");
  const QString data = kRoot + "/clsDataManager";
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyCount").arguments().value(0).toInt(), 2);
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCountryName", {QVariant::fromValue<short>(2)}).arguments().value(0).toString(),
            "Peru");
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue<short>(1)})
                .arguments().value(0).toDouble(), 1.0);
  for (short i : {short(-32768), short(32767)}) {
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue(i)})
                  .arguments().value(0).toDouble(), -1.0) << i;
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyName", {QVariant::fromValue(i)}).arguments().value(0).toString(),
              "Error");
  }
  const QDBusMessage mismatch = call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue<short>(2)});
  EXPECT_EQ(mismatch.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(mismatch.errorName(), kService + ".Error.TypeMismatch");
  EXPECT_EQ(mismatch.errorMessage(), "Type mismatch");
  call(bus, m, kManagerIf, "Release");
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService)) << "the last release ends the server";
}

TEST_F(ExchangeBus, RegistrationsAndTheCloseNotification) {
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-a");
  QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-b");
  Listener la, lb, stranger;
  const QString clientIf = kService + ".Client";
  ASSERT_TRUE(a.connect(QString(), "/client/a", clientIf, "subNotifyExchangeServerClosed", &la, SLOT(closed())));
  ASSERT_TRUE(b.connect(QString(), "/client/b", clientIf, "subNotifyExchangeServerClosed", &lb, SLOT(closed())));
  ASSERT_TRUE(bus.connect(QString(), QString(), clientIf, "subNotifyExchangeServerClosed", &stranger, SLOT(closed())));

  const QString ma = managerPath(call(a, kRoot, kService, "CreateInteractionManager"));
  const QString mb = managerPath(call(b, kRoot, kService, "CreateInteractionManager"));
  const auto reg = [&](QDBusConnection& c, const QString& m, const QString& path) {
    const QDBusMessage r = call(c, m, kManagerIf, "fnRegisterClient", {QVariant::fromValue(QDBusObjectPath(path))});
    return r.arguments().value(0).value<QDBusVariant>().variant().toInt();
  };
  EXPECT_EQ(reg(a, ma, "/client/a"), 1);
  EXPECT_EQ(reg(b, mb, "/client/b"), 2);
  call(a, ma, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(1)});
  call(b, mb, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(2)});
  EXPECT_EQ(reg(a, ma, "/client/a"), 3);
  EXPECT_EQ(reg(b, mb, "/client/b"), 4);
  QElapsedTimer timer;
  timer.start();
  const QDBusMessage twice = call(a, ma, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(1)});
  EXPECT_EQ(twice.type(), QDBusMessage::ReplyMessage);
  EXPECT_LT(timer.elapsed(), 1000) << "the unknown client's box does not hold the call";
  std::fprintf(stderr, "unregistered-client call: %lld ms\n", static_cast<long long>(timer.elapsed()));

  call(a, ma, kManagerIf, "Release");
  call(b, mb, kManagerIf, "Release");
  waitForServerGone(bus);
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_EQ(la.told, 1);
  EXPECT_EQ(lb.told, 1);
  EXPECT_EQ(stranger.told, 0) << "the signal goes to the registered connections only";
  QDBusConnection::disconnectFromBus("client-a");
  QDBusConnection::disconnectFromBus("client-b");
}

TEST_F(ExchangeBus, AClientLeavingTheBusReleasesItsManagers) {
  {
    QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-gone");
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(managerPath(call(a, kRoot, kService, "CreateInteractionManager")).isEmpty());
  }
  QDBusConnection::disconnectFromBus("client-gone");
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService));
}

TEST_F(ExchangeBus, UsersStartsAndTheEndOnSigterm) {
  QFile file(KELD_EXCHANGE_BUS_FOLDER "/EXCHANGE.DAT");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  QProcess first;
  first.start(KELD_EXCHANGE_SERVER, {"--folder", KELD_EXCHANGE_BUS_FOLDER});
  ASSERT_TRUE(first.waitForStarted());
  for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService); ++i) QThread::msleep(50);
  ASSERT_TRUE(bus.interface()->isServiceRegistered(kService)) << first.readAllStandardError().toStdString();
  const auto shown = [&] {
    return call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"})
        .arguments().value(0).value<QDBusVariant>().variant().toBool();
  };
  EXPECT_TRUE(shown()) << "a user's start shows the window";
  QProcess second;
  second.start(KELD_EXCHANGE_SERVER, {"--folder", KELD_EXCHANGE_BUS_FOLDER});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(shown());
  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(20000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!QDBusConnection::sessionBus().isConnected()) {
    std::fprintf(stderr, "no session bus: run under dbus-run-session\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

#include "bus_test.moc"
