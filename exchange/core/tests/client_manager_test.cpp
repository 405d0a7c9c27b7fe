/*
 * Exercises the client list, the usage count and the callback slots in memory, and at the end the
 * message texts. Fake clients count how often they are told of the close, and a fake notifier
 * stores the slot number it is given. The expected numbers build on the calls before them, so the
 * order within a test matters.
 */
#include "exchange/core/client_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "exchange/core/exchange_error.h"
#include "exchange/core/string_table.h"

namespace keld::exchange {
namespace {

struct Client : RegisteredClient {
  int told = 0;
  bool fails = false;
  void subNotifyExchangeServerClosed() override {
    ++told;
    if (fails) throw std::runtime_error("no such method");
  }
};

TEST(ExchangeClients, RegisterUnregisterAndNotify) {
  std::vector<int16_t> unknown;
  ClientManager m([&](int16_t id) { unknown.push_back(id); });
  auto a = std::make_shared<Client>(), b = std::make_shared<Client>(), c = std::make_shared<Client>();
  EXPECT_EQ(m.fnRegisterClient(a), 1);
  EXPECT_EQ(m.fnRegisterClient(b), 2);
  m.subUnRegisterClient(1);
  // The index is the 1-based place in the list, not the number: client 2 moved up to place 1 when
  // client 1 left.
  EXPECT_EQ(m.fnFindClientIndex(2), 1);
  m.subUnRegisterClient(2);
  EXPECT_EQ(m.entryCount(), 0);
  // Numbers are not handed out again: the list is empty, yet the next client gets 3.
  EXPECT_EQ(m.fnRegisterClient(c), 3);
  m.subUnRegisterClient(2);
  m.subUnRegisterClient(-32768);
  EXPECT_EQ(unknown, (std::vector<int16_t>{2, -32768}));

  // A failing client stops nobody, and the registrations stay.
  a->fails = true;
  // The same objects register again as 4 and 5, so the list is c, a, b and the throwing a stands
  // before b.
  m.fnRegisterClient(a);
  m.fnRegisterClient(b);
  m.subNotifyCloseToAllRegisteredClients();
  EXPECT_EQ(a->told, 1);
  EXPECT_EQ(b->told, 1);
  EXPECT_EQ(c->told, 1);
  EXPECT_EQ(m.entryCount(), 3);

  m.removeClients([&](const RegisteredClient& r) { return &r == a.get(); });
  EXPECT_EQ(m.entryCount(), 2);
  // With a gone, c (3) is first and b (5) second.
  EXPECT_EQ(m.fnFindClientIndex(5), 2);
}

TEST(ExchangeClients, SixteenBitLimits) {
  ClientManager m;
  auto a = std::make_shared<Client>();
  for (int i = 1; i <= 32767; ++i) ASSERT_EQ(m.fnRegisterClient(a), i);
  // The freed 5 does not help: the next number would be 32768, which an int16_t cannot hold.
  m.subUnRegisterClient(5);
  EXPECT_THROW(m.fnRegisterClient(a), ExchangeError);
  EXPECT_EQ(m.entryCount(), 32766) << "an overflowing registration leaves the list as it was";

  for (int i = 0; i < 32767; ++i) m.subIncrementUsageCount();
  EXPECT_THROW(m.subIncrementUsageCount(), ExchangeError);
  EXPECT_EQ(m.fnGetUsageCount(), 32767);
  m.subDecrementUsageCount();
  EXPECT_EQ(m.fnGetUsageCount(), 32766);
}

struct Slot : Notifier {
  int32_t value = 0;
  int32_t slot() override { return value; }
  void setSlot(int32_t s) override { value = s; }
};

TEST(ExchangeClients, CallbackSlots) {
  ClientManager2 m;
  Slot fresh;
  try {
    // A notifier that was never started still has slot 0, and slots count from 1.
    m.CeaseCallBacks(fresh);
    ADD_FAILURE() << "no error";
  } catch (const ExchangeError& e) {
    EXPECT_EQ(e.code(), ExchangeErrc::SubscriptOutOfRange);
    EXPECT_STREQ(e.name(), "SubscriptOutOfRange");
  }
  std::vector<std::shared_ptr<Slot>> n;
  for (int i = 0; i < 11; ++i) {
    n.push_back(std::make_shared<Slot>());
    m.StartCallbacks(n.back());
    EXPECT_EQ(n.back()->value, i + 1);
    // Ten slots last for the first ten notifiers; the eleventh brings the capacity to 20.
    EXPECT_EQ(m.capacity(), i < 10 ? 10 : 20);
  }
  m.CeaseCallBacks(*n[3]);
  EXPECT_EQ(m.slot(4), nullptr);
  auto again = std::make_shared<Slot>();
  // The new notifier takes the emptied slot 4, not slot 12.
  m.StartCallbacks(again);
  EXPECT_EQ(again->value, 4);
  Slot outside;
  // One past the capacity of 20.
  outside.value = 21;
  EXPECT_THROW(m.CeaseCallBacks(outside), ExchangeError);
}

TEST(ExchangeStrings, TableAndMissingIdentifiers) {
  EXPECT_EQ(fnGetResourceText(5), "Invalid Entry  in Country");
  EXPECT_EQ(fnGetResourceText(13), "Conversion\nFactor");
  EXPECT_EQ(fnGetResourceText(2), "##### 2");
  EXPECT_EQ(fnGetResourceText(-7), "##### -7");
}

}  // namespace
}  // namespace keld::exchange
