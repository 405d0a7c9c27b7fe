// The server on a private session bus (run under dbus-run-session with a
// configuration whose service folder starts the built server): started by a
// call, registrations, errors, the close notification, the end of the
// process when its last manager goes, and the objects' introspection against
// the installed interface files.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "keld_test_paths.h"

namespace {

// The constants below are built from these two, and constants of one source file are initialised
// in the order they stand in, so these have to come first. kService also serves as the interface
// name of the root object.
const QString kService = "invalid.keld.NORVExchange32";
const QString kRoot = "/invalid/keld/NORVExchange32";
const QString kManagerIf = kService + "._clsInteractionManager";
const QString kDataIf = kService + "._clsDataManager";
const QString kUnregistered = kService + ".Error.UnregisteredClient";

// Waits up to 10 seconds for the reply. A failed call comes back as a message of type ErrorMessage
// without throwing, and its missing arguments read as empty, 0 or false, so a test that expects
// such a value checks the type as well. A call to the service while no server runs makes the bus
// start one.
QDBusMessage call(QDBusConnection& bus, const QString& path, const QString& iface, const QString& member,
                  const QVariantList& args = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, member);
  m.setArguments(args);
  return bus.call(m, QDBus::Block, 10000);
}

// Polls for up to 100 times 50 ms, about 5 seconds, and returns without a word if the server is
// still there; a test that depends on the end has to check the name itself. Asking the bus about
// the name does not start a server. Events are processed meanwhile, so that signals sent by the
// closing server reach their listeners.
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
  // Runs when the test processes events, not during the blocking calls, so a count is read after a
  // loop of processEvents().
  void closed() { ++told; }
};

class ExchangeBus : public ::testing::Test {
 protected:
  // Writes the table afresh before each test, in the folder that the server started by the bus
  // reads. It holds two currencies, the second with "abc" where the factor belongs. The file is
  // closed when this function returns, before a test can start a server.
  void SetUp() override {
    QFile file(KELD_EXCHANGE_BUS_FOLDER "/EXCHANGE.DAT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n\"Source\",\"test\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n\"Peru\",\"Sol\",\"PEN\",abc\r\n");
  }
  // A server left over from one test would answer the next one with the old table and the old
  // registrations, so each test waits here for the end, also after a failed ASSERT.
  void TearDown() override { waitForServerGone(bus); }
  QDBusConnection bus = QDBusConnection::sessionBus();
};

// An error reply gives an empty path, which the tests look for as the sign of a manager not
// created.
QString managerPath(const QDBusMessage& reply) {
  return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

// The number travels inside a variant. An error reply reads as 0, which the tests never expect as
// a registration number.
int registrationNumber(const QDBusMessage& reply) {
  return reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
}

// The members of one interface of an introspection document, one line each:
// methods and signals in their order with their in and out types (and the
// names of the in arguments), then the properties by name. Annotations and
// comments are left out, since only the files carry them.
std::vector<std::string> members(const QString& xml, const QString& interface) {
  // Methods and signals share one list in document order, so a changed order shows up as a
  // difference; properties are kept apart because they are sorted at the end.
  QStringList methods, properties;
  QXmlStreamReader r(xml);
  bool inside = false;
  QString current, ins, outs;
  while (!r.atEnd()) {
    r.readNext();
    const auto a = r.attributes();
    if (r.isStartElement() && r.name() == u"interface") {
      // An object's introspection may list further interfaces, such as those for properties and
      // introspection itself; what stands in them is passed over.
      inside = a.value("name") == interface;
    } else if (!inside) {
      continue;
    } else if (r.isStartElement() && (r.name() == u"method" || r.name() == u"signal")) {
      current = r.name().toString() + " " + a.value("name").toString();
      ins.clear();
      outs.clear();
    } else if (r.isStartElement() && r.name() == u"arg") {
      // By the D-Bus rules an argument without a direction is an input of a method but an output
      // of a signal, so the files and the server may differ in writing it out and still compare
      // equal.
      const bool out = a.value("direction") == u"out" || (current.startsWith("signal") && a.value("direction").isEmpty());
      if (out) {
        outs += (outs.isEmpty() ? "" : ", ") + a.value("type").toString();
      } else {
        ins += (ins.isEmpty() ? "" : ", ") + a.value("type").toString() + " " + a.value("name").toString();
      }
    } else if (r.isEndElement() && (r.name() == u"method" || r.name() == u"signal")) {
      // Written at the end tag, since the arguments come between the two tags. A method with one
      // object path named icn as input and no output becomes "method StartCallbacks(o icn) -> ()".
      methods << current + "(" + ins + ") -> (" + outs + ")";
    } else if (r.isStartElement() && r.name() == u"property") {
      properties << "property " + a.value("name").toString() + " " + a.value("type").toString() + " " +
                        a.value("access").toString();
    } else if (r.isEndElement() && r.name() == u"interface") {
      inside = false;
    }
  }
  // A broken document ends the loop just as a complete one does; without this check a text cut
  // short would pass as an interface with fewer members.
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  properties.sort();
  std::vector<std::string> lines;
  for (const QString& line : methods + properties) lines.push_back(line.toStdString());
  return lines;
}

// A file that cannot be opened fails the test here and gives an empty text, so the comparison that
// follows fails too.
QString interfaceFile(const QString& interface) {
  QFile file(QString(KELD_EXCHANGE_INTERFACES) + "/" + interface + ".xml");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  return QString::fromUtf8(file.readAll());
}

TEST_F(ExchangeBus, StartedByACallWithTheWindowHidden) {
  // This first call finds no server and makes the bus start one. Reading a property creates no
  // manager, so the window's state is seen before anything else has acted on the server.
  const QDBusMessage shown = call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"});
  ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
  EXPECT_FALSE(shown.arguments().value(0).value<QDBusVariant>().variant().toBool());

  const QString m = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
  ASSERT_TRUE(m.startsWith(kRoot + "/clsInteractionManager/"));
  EXPECT_EQ(call(bus, m, kManagerIf, "fnGetDataObject").arguments().value(0).value<QDBusObjectPath>().path(),
            kRoot + "/clsDataManager");
  const QString data = kRoot + "/clsDataManager";
  // The row whose factor is not a number counts like the other one.
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyCount").arguments().value(0).toInt(), 2);
  // Rows count from 1. The number is sent as a short because D-Bus matches argument types exactly,
  // and a plain int would be another type.
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCountryName", {QVariant::fromValue<short>(2)}).arguments().value(0).toString(),
            "Peru");
  EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue<short>(1)})
                .arguments().value(0).toDouble(), 1.0);
  // The two ends of the 16-bit range lie far outside the two rows. They are answered with the
  // values -1 and "Error" in an ordinary reply, not with a D-Bus error.
  for (short i : {short(-32768), short(32767)}) {
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue(i)})
                  .arguments().value(0).toDouble(), -1.0) << i;
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyName", {QVariant::fromValue(i)}).arguments().value(0).toString(),
              "Error");
  }
  // Row 2 exists but holds "abc" as its factor: the answer is 0, which keeps it apart from the -1
  // of a row that does not exist.
  const QDBusMessage noNumber =
      call(bus, data, kDataIf, "fnGetCurrencyConversionFactor", {QVariant::fromValue<short>(2)});
  ASSERT_EQ(noNumber.type(), QDBusMessage::ReplyMessage) << noNumber.errorMessage().toStdString();
  EXPECT_EQ(noNumber.arguments().value(0).toDouble(), 0.0)
      << "a factor with no number in the file reads as 0";
  call(bus, m, kManagerIf, "Release");
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService)) << "the last release ends the server";
}

TEST_F(ExchangeBus, RegistrationsAndTheCloseNotification) {
  // Connections with names of their own are separate clients to the bus, each with its own unique
  // name, though they live in one process.
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-a");
  QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-b");
  Listener la, lb, stranger;
  const QString clientIf = kService + ".Client";
  ASSERT_TRUE(a.connect(QString(), "/client/a", clientIf, "subNotifyExchangeServerClosed", &la, SLOT(closed())));
  ASSERT_TRUE(b.connect(QString(), "/client/b", clientIf, "subNotifyExchangeServerClosed", &lb, SLOT(closed())));
  // Listens on any path and from any sender, but registers nothing. A signal broadcast to the
  // whole bus would be counted here.
  ASSERT_TRUE(bus.connect(QString(), QString(), clientIf, "subNotifyExchangeServerClosed", &stranger, SLOT(closed())));

  const QString ma = managerPath(call(a, kRoot, kService, "CreateInteractionManager"));
  const QString mb = managerPath(call(b, kRoot, kService, "CreateInteractionManager"));
  const auto reg = [&](QDBusConnection& c, const QString& m, const QString& path) {
    const QDBusMessage r = call(c, m, kManagerIf, "fnRegisterClient", {QVariant::fromValue(QDBusObjectPath(path))});
    return r.arguments().value(0).value<QDBusVariant>().variant().toInt();
  };
  EXPECT_EQ(reg(a, ma, "/client/a"), 1);
  EXPECT_EQ(reg(b, mb, "/client/b"), 2);
  // Both numbers are given back before the clients register again. The next numbers are 3 and 4,
  // so a number once used is not handed out anew.
  call(a, ma, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(1)});
  call(b, mb, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(2)});
  EXPECT_EQ(reg(a, ma, "/client/a"), 3);
  EXPECT_EQ(reg(b, mb, "/client/b"), 4);
  // Number 1 was a's own and is gone since the call above, so giving it back again is an error
  // that names the number.
  const QDBusMessage twice = call(a, ma, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(1)});
  EXPECT_EQ(twice.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(twice.errorName(), kUnregistered);
  EXPECT_EQ(twice.errorMessage(), "Unregistered client: 1");

  // After the first release b's manager still holds the server; the second one ends it and sets
  // off the notifications.
  call(a, ma, kManagerIf, "Release");
  call(b, mb, kManagerIf, "Release");
  waitForServerGone(bus);
  // Runs its full 400 ms even when the signals are in already, so that a second or a stray one
  // would still be counted below.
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

TEST_F(ExchangeBus, TheObjectsServeWhatTheInterfaceFilesDescribe) {
  // The manager's object comes into being with this call, so it has to be made before its
  // introspection can be asked for.
  const QString m = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
  ASSERT_FALSE(m.isEmpty());
  const std::pair<QString, QString> objects[] = {
      {kRoot, kService}, {kRoot + "/clsDataManager", kDataIf}, {m, kManagerIf}};
  for (const auto& [path, interface] : objects) {
    SCOPED_TRACE(interface.toStdString());
    const QDBusMessage introspection = call(bus, path, "org.freedesktop.DBus.Introspectable", "Introspect");
    ASSERT_EQ(introspection.type(), QDBusMessage::ReplyMessage);
    const std::vector<std::string> served = members(introspection.arguments().value(0).toString(), interface);
    // Two empty lists would compare equal, for example when the interface name matches nothing in
    // either text; this rules that out.
    EXPECT_FALSE(served.empty());
    EXPECT_EQ(served, members(interfaceFile(interface), interface));
  }
  // The two that no object serves: the client manager is described only,
  // and a registered client receives the close notification.
  EXPECT_EQ(members(interfaceFile(kService + "._clsClientManager2"), kService + "._clsClientManager2"),
            (std::vector<std::string>{"method StartCallbacks(o icn) -> ()", "method CeaseCallBacks(o icn) -> ()"}));
  EXPECT_EQ(members(interfaceFile(kService + ".Client"), kService + ".Client"),
            std::vector<std::string>{"signal subNotifyExchangeServerClosed() -> ()"});
  call(bus, m, kManagerIf, "Release");
}

TEST_F(ExchangeBus, TheNotificationGoesToTheRegisteringConnectionOnly) {
  // a registers the path on which b listens, c listens for nothing, d is an
  // ordinary client after them.
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-a");
  QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-b");
  QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-c");
  QDBusConnection d = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-d");
  Listener la, lb, ld;
  const QString clientIf = kService + ".Client";
  // a and b listen on the same path, but a alone registers it. Were the signal addressed by its
  // path and not by the connection, lb would count it as well.
  ASSERT_TRUE(a.connect(QString(), "/client/b", clientIf, "subNotifyExchangeServerClosed", &la, SLOT(closed())));
  ASSERT_TRUE(b.connect(QString(), "/client/b", clientIf, "subNotifyExchangeServerClosed", &lb, SLOT(closed())));
  ASSERT_TRUE(d.connect(QString(), "/client/d", clientIf, "subNotifyExchangeServerClosed", &ld, SLOT(closed())));
  // The order matters: c, which listens for nothing, is registered before d, so d's count shows
  // that the server goes on past a client without a handler.
  const std::pair<QDBusConnection*, QString> clients[] = {{&a, "/client/b"}, {&c, "/client/c"}, {&d, "/client/d"}};
  QStringList managers;
  for (const auto& [connection, path] : clients) {
    managers << managerPath(call(*connection, kRoot, kService, "CreateInteractionManager"));
    EXPECT_GT(registrationNumber(call(*connection, managers.last(), kManagerIf, "fnRegisterClient",
                                      {QVariant::fromValue(QDBusObjectPath(path))})), 0);
  }
  // Released one after the other; the server stays until the third manager goes.
  for (int i = 0; i < 3; ++i) call(*clients[i].first, managers[i], kManagerIf, "Release");
  waitForServerGone(bus);
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_EQ(la.told, 1) << "told on the path it named";
  EXPECT_EQ(lb.told, 0) << "the connection that serves the path is not the one registered";
  EXPECT_EQ(ld.told, 1) << "a client without a handler before it stops nothing";
  for (const char* name : {"client-a", "client-b", "client-c", "client-d"}) QDBusConnection::disconnectFromBus(name);
}

TEST_F(ExchangeBus, AThousandRegistrationsAndManagers) {
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-many");
  Listener told;
  ASSERT_TRUE(a.connect(QString(), "/client/many", kService + ".Client", "subNotifyExchangeServerClosed", &told,
                        SLOT(closed())));
  QStringList managers;
  // Creating them all on one connection reaches the limit for one client, which is tested further
  // down.
  for (int i = 0; i < 1000; ++i) managers << managerPath(call(a, kRoot, kService, "CreateInteractionManager"));
  managers.removeDuplicates();
  ASSERT_EQ(managers.size(), 1000);
  // A single failed call would leave one empty path in the list, and the list would still have
  // 1000 different entries; so the empty path is looked for by itself.
  EXPECT_FALSE(managers.contains(QString()));
  int last = 0;
  for (int i = 0; i < 1000; ++i) {
    // The same path is registered through each of the thousand managers and gets a new number each
    // time, from 1 to 1000. The loop stops at the first number out of step, so that the check
    // below reports that number.
    last = registrationNumber(call(a, managers[i], kManagerIf, "fnRegisterClient",
                                   {QVariant::fromValue(QDBusObjectPath("/client/many"))}));
    if (last != i + 1) break;
  }
  EXPECT_EQ(last, 1000);
  // Unknown numbers are refused to the caller.
  for (short id : {short(0), short(-1), short(1001), short(-32768), short(32767)}) {
    // 0 and -1 lie below the first number, 1001 is the one after the last, and the other two are
    // the ends of the 16-bit range. The caller uses its own manager, so the answer is about the
    // number and not about access.
    EXPECT_EQ(call(a, managers[0], kManagerIf, "subUnRegisterClient", {QVariant::fromValue(id)})
                  .errorName(),
              kUnregistered)
        << id;
  }
  // A thousand managers are the most one client holds; another client
  // still gets its own, and one let go makes room again.
  const QDBusMessage beyond = call(a, kRoot, kService, "CreateInteractionManager");
  EXPECT_EQ(beyond.errorName(), "org.freedesktop.DBus.Error.LimitsExceeded");
  EXPECT_EQ(beyond.errorMessage(), "A client holds at most 1000 interaction managers");
  // Asked on another connection while the first still holds its thousand, which shows that the
  // limit counts per client and not for the whole server.
  const QString other = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
  EXPECT_FALSE(other.isEmpty());
  call(bus, other, kManagerIf, "Release");
  // takeLast() drops the path from the list as its manager is released, and the new manager takes
  // its place, so the loop below releases exactly those still held.
  call(a, managers.takeLast(), kManagerIf, "Release");
  managers << managerPath(call(a, kRoot, kService, "CreateInteractionManager"));
  EXPECT_FALSE(managers.last().isEmpty());
  for (const QString& m : managers) call(a, m, kManagerIf, "Release");
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService));
  // The thousand signals are sent as the server closes; on a busy machine
  // they may take more than a second to come in, so wait up to ten.
  for (int i = 0; i < 500 && told.told < 1000; ++i) {
    // Besides the ten seconds, the loop ends as soon as the thousandth signal is counted.
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  // Registration 1000 was made through the manager that was released early to make room. It is
  // told too, so a registration outlives the manager it came through.
  EXPECT_EQ(told.told, 1000) << "each registration told once";
  QDBusConnection::disconnectFromBus("client-many");
}

TEST_F(ExchangeBus, AClientKilledReleasesItsManagers) {
  QProcess client;
  // Starts this same test program again; with this argument main() runs holdManagers() in place of
  // the tests.
  client.start(QCoreApplication::applicationFilePath(), {"--hold-managers"});
  ASSERT_TRUE(client.waitForStarted());
  ASSERT_TRUE(client.waitForReadyRead(20000));
  // The line is printed after the third manager exists, so the kill that follows cannot come
  // before there is something to release.
  ASSERT_EQ(client.readLine().trimmed(), "holding") << client.readAllStandardError().toStdString();
  ASSERT_TRUE(bus.interface()->isServiceRegistered(kService));
  ::kill(static_cast<pid_t>(client.processId()), SIGKILL);
  // SIGKILL cannot be caught, so the client has no chance to call Release; the server has to learn
  // of its end from the bus.
  ASSERT_TRUE(client.waitForFinished(10000));
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService)) << "the dead client's managers were released";
}

TEST_F(ExchangeBus, AClientLeavingTheBusReleasesItsManagers) {
  {
    // The block ends before disconnectFromBus() because a QDBusConnection object shares the
    // connection, and the bus sees the client leave once the last such object is gone.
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
  // The bytes before the first start; the same bytes are expected after the signal, since ending
  // the server this way must not write the table.
  const QByteArray before = file.readAll();
  file.close();
  QProcess first;
  // Without -Embedding this counts as a start by the user, with the window shown and the bus name
  // taken by this process.
  first.start(KELD_EXCHANGE_SERVER, {"--folder", KELD_EXCHANGE_BUS_FOLDER});
  ASSERT_TRUE(first.waitForStarted());
  // Up to 300 times 50 ms, 15 seconds, for the server to take its name. It must be there before
  // the second start, which would otherwise become a server itself.
  for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService); ++i) QThread::msleep(50);
  ASSERT_TRUE(bus.interface()->isServiceRegistered(kService)) << first.readAllStandardError().toStdString();
  const auto shown = [&] {
    return call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"})
        .arguments().value(0).value<QDBusVariant>().variant().toBool();
  };
  EXPECT_TRUE(shown()) << "a user's start shows the window";
  QProcess second;
  second.start(KELD_EXCHANGE_SERVER, {"--folder", KELD_EXCHANGE_BUS_FOLDER});
  // The second start finds the name taken, asks the first server to show its window and ends by
  // itself with code 0.
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(shown());
  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(20000));
  // A process that dies of the signal itself is reported as CrashExit, so NormalExit shows that
  // the server handled the signal and left through main().
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

// SIGTERM and SIGINT end the server with exit code 0, whether a user
// started it (its window shown) or the bus did for a client that holds a
// manager: its table as it was, no temporary beside it.
TEST_F(ExchangeBus, EndsOnSigtermAndSigintWhetherShownOrServing) {
  QFile file(KELD_EXCHANGE_BUS_FOLDER "/EXCHANGE.DAT");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  for (const bool byUser : {true, false}) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(byUser ? "shown " : "serving ") + std::to_string(signal));
      // Declared inside the loop: if an ASSERT leaves the test early, its destructor kills a
      // server still running.
      QProcess user;
      QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-ends");
      if (byUser) {
        user.start(KELD_EXCHANGE_SERVER, {"--folder", KELD_EXCHANGE_BUS_FOLDER});
        ASSERT_TRUE(user.waitForStarted());
        for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService); ++i) QThread::msleep(50);
      } else {
        // Here the bus starts the server to answer the call, so the process is not a child of the
        // test and user stays unused.
        ASSERT_FALSE(managerPath(call(client, kRoot, kService, "CreateInteractionManager")).isEmpty());
      }
      ASSERT_TRUE(bus.interface()->isServiceRegistered(kService));
      // Asked from the bus, since that works for both kinds of start.
      const pid_t pid = static_cast<pid_t>(bus.interface()->servicePid(kService).value());
      // With 0 as the process number, kill() would signal the test's own process group, so the
      // test stops here if the bus gave no number.
      ASSERT_GT(pid, 0);
      ::kill(pid, signal);
      if (byUser) {
        // Bounded: a server that does not end fails the test instead of hanging it.
        ASSERT_TRUE(user.waitForFinished(20000)) << "the server did not end";
        EXPECT_EQ(user.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(user.exitCode(), 0);
      } else {
        bool gone = false;
        for (int i = 0; i < 400 && !gone; ++i) {
          // Signal 0 sends nothing and just asks whether the process exists; the call fails once
          // it is gone. waitForFinished() is no help here because the process is not a child. The
          // loop gives it up to 400 times 50 ms, 20 seconds.
          gone = ::kill(pid, 0) != 0;
          if (!gone) QThread::msleep(50);
        }
        EXPECT_TRUE(gone) << "the server did not end";
        // A server that ignored the signal would still hold the name and spoil the next round.
        if (!gone) ::kill(pid, SIGKILL);
      }
      QDBusConnection::disconnectFromBus("client-ends");
      waitForServerGone(bus);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), before);
      file.close();
      // Hidden files are listed too, so a temporary file with a leading dot would be found as
      // well.
      const QStringList left = QDir(KELD_EXCHANGE_BUS_FOLDER).entryList(QDir::Files | QDir::Hidden);
      EXPECT_EQ(left, QStringList{"EXCHANGE.DAT"}) << left.join(' ').toStdString();
    }
  }
}

TEST_F(ExchangeBus, OnlyTheOwnerActsOnAManagerOrARegistration) {
  QDBusConnection a = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-owner");
  QDBusConnection b = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-other");
  Listener la;
  ASSERT_TRUE(a.connect(QString(), "/client/a", kService + ".Client",
                        "subNotifyExchangeServerClosed", &la, SLOT(closed())));
  // Each client gets a manager of its own; b needs one for the last case below, where the manager
  // is b's and the registration is a's.
  const QString ma = managerPath(call(a, kRoot, kService, "CreateInteractionManager"));
  const QString mb = managerPath(call(b, kRoot, kService, "CreateInteractionManager"));
  ASSERT_FALSE(ma.isEmpty());
  ASSERT_FALSE(mb.isEmpty());
  const int id = registrationNumber(call(a, ma, kManagerIf, "fnRegisterClient",
                                         {QVariant::fromValue(QDBusObjectPath("/client/a"))}));
  ASSERT_EQ(id, 1);
  const QVariant idArg = QVariant::fromValue<short>(static_cast<short>(id));
  // One call that b makes and must be refused; what names the case in a failure message.
  struct Foreign {
    const char* what;
    QString manager, member;
    QVariantList args;
  };
  const Foreign foreign[] = {
      {"Release of another's manager", ma, "Release", {}},
      {"fnRegisterClient on another's manager",
       ma,
       "fnRegisterClient",
       {QVariant::fromValue(QDBusObjectPath("/client/b"))}},
      {"fnGetDataObject of another's manager", ma, "fnGetDataObject", {}},
      {"subDisplay of another's manager", ma, "subDisplay", {}},
      {"subUnRegisterClient on another's manager", ma, "subUnRegisterClient", {idArg}},
      {"another's registration through one's own manager", mb, "subUnRegisterClient", {idArg}},
  };
  for (const Foreign& f : foreign) {
    const QDBusMessage r = call(b, f.manager, kManagerIf, f.member, f.args);
    // In the last case the number exists but belongs to a, and the answer is AccessDenied; a
    // number that nobody holds gives the unregistered client error instead.
    EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << f.what;
    EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.AccessDenied") << f.what;
  }
  // Nothing of a's changed: its manager serves it, its registration stays
  // (it is told when the server closes), and the window is not shown.
  EXPECT_EQ(call(a, ma, kManagerIf, "fnGetDataObject")
                .arguments()
                .value(0)
                .value<QDBusObjectPath>()
                .path(),
            kRoot + "/clsDataManager");
  // The number is 2, so b's refused attempt to register through a's manager used up no number.
  EXPECT_EQ(registrationNumber(call(a, ma, kManagerIf, "fnRegisterClient",
                                    {QVariant::fromValue(QDBusObjectPath("/client/none"))})),
            2);
  // Gives number 2 back, which leaves a's first registration as the one that is told at the end.
  EXPECT_EQ(call(a, ma, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(2)}).type(),
            QDBusMessage::ReplyMessage);
  const auto shown = [&] {
    return call(a, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"})
        .arguments()
        .value(0)
        .value<QDBusVariant>()
        .variant()
        .toBool();
  };
  EXPECT_FALSE(shown());
  // The owner's own calls act: b's release leaves a's manager holding the
  // server, and a's subDisplay shows the window on the (offscreen) display.
  EXPECT_EQ(call(b, mb, kManagerIf, "Release").type(), QDBusMessage::ReplyMessage);
  // By now b's manager is released, so the server that answers is held by a's alone.
  EXPECT_EQ(call(a, ma, kManagerIf, "subDisplay").type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(bus.interface()->isServiceRegistered(kService));
  // The window is shown at this point, and the last release ends the server all the same, because
  // the bus started it and not a user.
  EXPECT_EQ(call(a, ma, kManagerIf, "Release").type(), QDBusMessage::ReplyMessage);
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService));
  // Waits up to a second for the signal and stops as soon as it is counted.
  for (int i = 0; i < 50 && la.told == 0; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_EQ(la.told, 1) << "the registration that b could not remove";
  QDBusConnection::disconnectFromBus("client-owner");
  QDBusConnection::disconnectFromBus("client-other");
}

TEST_F(ExchangeBus, AServerStartedByACallThatCreatesNoManagerEnds) {
  // The data object answers without a manager; nothing then holds the server.
  const QDBusMessage count = call(bus, kRoot + "/clsDataManager", kDataIf, "fnGetCurrencyCount");
  // Without this check a failed start would read as a server that has ended, and the test would
  // pass for the wrong reason.
  ASSERT_EQ(count.type(), QDBusMessage::ReplyMessage) << count.errorMessage().toStdString();
  EXPECT_EQ(count.arguments().value(0).toInt(), 2);
  for (int i = 0; i < 200 && bus.interface()->isServiceRegistered(kService); ++i)
    QThread::msleep(50);
  // Had 10 seconds to go, in steps of 50 ms. The loop asks the bus and not the server, so the
  // waiting neither keeps the server busy nor starts a new one.
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService));
}

TEST_F(ExchangeBus, AStrangersUnknownNumberIsRefusedToItAndTheServerStillEnds) {
  // A peer that holds its own manager names a number nobody registered:
  // the call fails, no box waits on the user's screen, and when the peer
  // goes (released or simply gone) the server ends.
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "released" : "gone");
    {
      // peer lives in this inner block so that it is gone before disconnectFromBus() below, which
      // can then really close the connection.
      QDBusConnection peer =
          QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client-peer");
      const QString m = managerPath(call(peer, kRoot, kService, "CreateInteractionManager"));
      ASSERT_FALSE(m.isEmpty());
      const QDBusMessage r =
          call(peer, m, kManagerIf, "subUnRegisterClient", {QVariant::fromValue<short>(9999)});
      // The peer's own manager carries the call, so the refusal concerns the number alone.
      EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage);
      EXPECT_EQ(r.errorName(), kUnregistered);
      EXPECT_EQ(r.errorMessage(), "Unregistered client: 9999");
      // In the second round nothing is released, and the server has to let the manager go when the
      // connection closes.
      if (release) {
        EXPECT_EQ(call(peer, m, kManagerIf, "Release").type(), QDBusMessage::ReplyMessage);
      }
    }
    QDBusConnection::disconnectFromBus("client-peer");
    waitForServerGone(bus);
    EXPECT_FALSE(bus.interface()->isServiceRegistered(kService));
  }
}

TEST_F(ExchangeBus, AClientThatLeavesBeforeItsReplyHoldsNothing) {
  // dbus-send sends the call and leaves the bus without waiting for the
  // reply. The server is held stopped meanwhile, so that it serves the
  // calls only once their client has gone.
  const QString send = QStandardPaths::findExecutable("dbus-send");
  if (send.isEmpty()) GTEST_SKIP() << "dbus-send is not installed";
  // Makes sure that a server is running to be stopped, and keeps it up until this manager is
  // released near the end.
  const QString own = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
  ASSERT_FALSE(own.isEmpty());
  const QDBusReply<uint> pid = bus.interface()->servicePid(kService);
  ASSERT_TRUE(pid.isValid());
  ::kill(static_cast<pid_t>(pid.value()), SIGSTOP);
  for (int i = 0; i < 3; ++i) {
    QProcess client;
    // The name has an owner, so the bus passes the calls on to the stopped server, where they wait
    // unread until it continues.
    client.start(send, {"--session", "--dest=" + kService, "--type=method_call", kRoot,
                        kService + ".CreateInteractionManager"});
    EXPECT_TRUE(client.waitForFinished(10000));
    // dbus-send asks for no reply here, so code 0 says that the call was sent, not that it was
    // served.
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
  }
  QThread::msleep(300);  // the bus sees the clients leave
  ::kill(static_cast<pid_t>(pid.value()), SIGCONT);
  // Served after the three calls: the server has seen them.
  const QDBusMessage shown =
      call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"});
  ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
  // From here on a manager left over from one of the three gone clients would be the one thing
  // that holds the server.
  call(bus, own, kManagerIf, "Release");
  waitForServerGone(bus);
  EXPECT_FALSE(bus.interface()->isServiceRegistered(kService))
      << "the managers of the gone clients were let go";
}

TEST_F(ExchangeBus, AServerWhoseBusIsGoneEnds) {
  // A bus of its own, ended while a client holds a manager: nobody is told
  // that the client left, and nobody can reach the server any more.
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  QProcess own;
  // --nofork keeps the daemon in the process that is started here, so that it can be killed by its
  // number below; --print-address=1 writes the address to standard output, from where the next
  // lines read it.
  own.start(daemon, {"--session", "--nofork", "--print-address=1"});
  ASSERT_TRUE(own.waitForReadyRead(10000)) << own.readAllStandardError().toStdString();
  const QString address = QString::fromUtf8(own.readLine()).trimmed();
  ASSERT_FALSE(address.isEmpty());
  // An empty folder will do, since a server without a table file starts with a default row.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess server;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Set for the server process alone; the test itself and the other tests stay on the session's
  // bus.
  env.insert("DBUS_SESSION_BUS_ADDRESS", address);
  server.setProcessEnvironment(env);
  server.start(KELD_EXCHANGE_SERVER, {"-Embedding", "--folder", folder.path()});
  ASSERT_TRUE(server.waitForStarted());
  {
    // The private bus is reached by its address, since the test's own session bus does not know
    // this server.
    QDBusConnection peer = QDBusConnection::connectToBus(address, "client-own-bus");
    ASSERT_TRUE(peer.isConnected());
    for (int i = 0; i < 300 && !peer.interface()->isServiceRegistered(kService); ++i)
      QThread::msleep(50);
    ASSERT_FALSE(managerPath(call(peer, kRoot, kService, "CreateInteractionManager")).isEmpty());
  }
  ::kill(static_cast<pid_t>(own.processId()), SIGKILL);
  // SIGKILL leaves the daemon no time to say goodbye, so the server notices the lost connection
  // and nothing else.
  ASSERT_TRUE(own.waitForFinished(10000));
  // Kept in a variable because the next line may kill the server, after which it has ended in any
  // case. Without that kill a failed test would leave the server running.
  const bool ended = server.waitForFinished(10000);
  if (!ended) server.kill();
  EXPECT_TRUE(ended) << "still running 10 s after its bus was gone";
  EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
  server.waitForFinished(10000);
  QDBusConnection::disconnectFromBus("client-own-bus");
}

// A server started on a folder of its own, with the name on the bus.
class OwnServer {
 public:
  // Started directly and not by the bus, so that a test can choose the folder and read the
  // server's standard error. The wait ends after 15 seconds, or at once when the process has
  // ended; the constructor reports no failure, so the caller checks the name. The process member
  // kills a server still running when the object goes.
  explicit OwnServer(QDBusConnection& bus, const QString& folder) {
    process.start(KELD_EXCHANGE_SERVER, {"-Embedding", "--folder", folder});
    process.waitForStarted();
    for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService) &&
                    process.state() == QProcess::Running;
         ++i) {
      QThread::msleep(50);
    }
  }
  QProcess process;
};

TEST_F(ExchangeBus, ADamagedTableFileIsToldAndOnlyAMissingOneGivesTheDefaultRow) {
  struct Case {
    const char* what;
    // An empty QByteArray and no value are two cases: the first writes a file of no bytes, which
    // counts as damaged, the second writes no file, which does not.
    std::optional<QByteArray> bytes;  // nothing: no file
    int count;
    const char* damage;  // in the log line; null: none
  };
  // The first case passes its length, 9, because the bytes contain a zero at which a plain string
  // would end. In the third the file announces 32767 currencies and holds one, so one is served
  // and the log states both numbers.
  const Case cases[] = {
      {"random bytes", QByteArray("\x9c\x01\xff\x00\x12,\"\n\x80", 9), 0,
       "its first line holds no currency count"},
      {"empty", QByteArray(), 0, "it is empty"},
      {"32767 announced, one present",
       QByteArray("32767\r\n\"Source\",\"\"\r\n\"Peru\",\"Sol\",\"PEN\",4\r\n"), 1,
       "it ends after 1 of the 32767 currencies it announces"},
      {"missing", std::nullopt, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("EXCHANGE.DAT");
    // The file object closes at the end of this block, so the bytes are on the disk before the
    // server starts to read them.
    if (c.bytes) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(*c.bytes);
    }
    OwnServer server(bus, folder.path());
    ASSERT_TRUE(bus.interface()->isServiceRegistered(kService))
        << server.process.readAllStandardError().toStdString();
    const QString m = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
    ASSERT_FALSE(m.isEmpty());
    const QString data = kRoot + "/clsDataManager";
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyCount").arguments().value(0).toInt(), c.count);
    const QString first =
        call(bus, data, kDataIf, "fnGetCountryName", {QVariant::fromValue<short>(1)})
            .arguments()
            .value(0)
            .toString();
    // A damaged file gives the rows that could be read: "Peru" when there is one, an empty name
    // when there is none. A missing file gives the default row, "U.K.".
    EXPECT_EQ(first, c.damage ? (c.count ? "Peru" : "") : "U.K.");
    call(bus, m, kManagerIf, "Release");
    // The log is read after the process has ended, so it is complete.
    ASSERT_TRUE(server.process.waitForFinished(20000));
    EXPECT_EQ(server.process.exitCode(), 0);
    const QString log = QString::fromLocal8Bit(server.process.readAllStandardError());
    if (c.damage) {
      // For the empty file the line ends with "is damaged (it is empty)" after the file's path.
      EXPECT_TRUE(log.contains("NORVEXCHNG32: " + file + " is damaged (" + c.damage + ")"))
          << log.toStdString();
    } else {
      EXPECT_FALSE(log.contains("damaged")) << log.toStdString();
    }
    QFile f(file);
    if (c.bytes) {
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), *c.bytes) << "the damaged file is left as it was";
    } else {
      EXPECT_FALSE(f.exists()) << "nothing is written";
    }
  }
}

// The environment of a server started where there is no display: the
// session's bus, but no window system to reach.
QProcessEnvironment withoutDisplay(const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
    env.remove(name);
  if (!display.isEmpty()) env.insert("DISPLAY", display);
  return env;
}

TEST_F(ExchangeBus, WithoutADisplayTheServerServesTheTableWithoutItsWindow) {
  // No display at all, and a display that cannot be reached.
  for (const QString& display : {QString(), QString(":65000")}) {
    SCOPED_TRACE(display.toStdString());
    QProcess server;
    server.setProcessEnvironment(withoutDisplay(display));
    // Started directly, because a server started by the bus would not get this environment.
    server.start(KELD_EXCHANGE_SERVER, {"-Embedding", "--folder", KELD_EXCHANGE_BUS_FOLDER});
    ASSERT_TRUE(server.waitForStarted());
    for (int i = 0; i < 300 && !bus.interface()->isServiceRegistered(kService) &&
                    server.state() == QProcess::Running;
         ++i) {
      QThread::msleep(50);
    }
    ASSERT_TRUE(bus.interface()->isServiceRegistered(kService))
        << server.readAllStandardError().toStdString();
    const QString m = managerPath(call(bus, kRoot, kService, "CreateInteractionManager"));
    ASSERT_FALSE(m.isEmpty());
    const QString data = kRoot + "/clsDataManager";
    // The same answers as with a display: the table does not depend on the window.
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyCount").arguments().value(0).toInt(), 2);
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCountryName", {QVariant::fromValue<short>(1)})
                  .arguments()
                  .value(0),
              "U.K.");
    // Asked for its window, it answers and goes on serving.
    EXPECT_EQ(call(bus, m, kManagerIf, "subDisplay").type(), QDBusMessage::ReplyMessage);
    // The root's ShowWindow is asked as well as the manager's subDisplay; both are answered
    // without an error although nothing can be shown.
    EXPECT_EQ(call(bus, kRoot, kService, "ShowWindow").type(), QDBusMessage::ReplyMessage);
    // Still false after both requests, because a server without a display does not show its
    // window, not even on the offscreen platform.
    EXPECT_FALSE(
        call(bus, kRoot, "org.freedesktop.DBus.Properties", "Get", {kService, "WindowShown"})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant()
            .toBool());
    EXPECT_EQ(call(bus, data, kDataIf, "fnGetCurrencyName", {QVariant::fromValue<short>(1)})
                  .arguments()
                  .value(0),
              "Pounds");
    call(bus, m, kManagerIf, "Release");
    // The last release ends the server here too, with code 0 and no window to close.
    ASSERT_TRUE(server.waitForFinished(20000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
  }
}

// The client that the kill test ends with SIGKILL: it creates three managers,
// says so, and waits.
int holdManagers() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (int i = 0; i < 3; ++i) {
    if (managerPath(call(bus, kRoot, kService, "CreateInteractionManager")).isEmpty()) return 1;
  }
  std::printf("holding\n");
  // Standard output is a pipe here and therefore buffered; without the flush the line would stay
  // in this process and the test would wait in vain.
  std::fflush(stdout);
  // pause() returns after a handled signal, so the loop puts the process back to waiting.
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before the first use of the bus, which needs Qt's event handling.
  QCoreApplication app(argc, argv);
  // Says at once what is missing, where otherwise each test would fail by itself.
  if (!QDBusConnection::sessionBus().isConnected()) {
    std::fprintf(stderr, "no session bus: run under dbus-run-session\n");
    return 1;
  }
  // Comes before the tests are set up: the child is there to hold managers and must not run the
  // tests again.
  if (argc == 2 && std::string(argv[1]) == "--hold-managers") return holdManagers();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "bus_test.moc"
