#pragma once
// The server's client registry (registrations told when the server closes,
// and the count of living interaction managers) and the published callback
// slot list.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace keld::exchange {

// A registered client: told that the server closes. A failing call is ignored.
class RegisteredClient {
 public:
  virtual ~RegisteredClient() = default;
  virtual void subNotifyExchangeServerClosed() = 0;
};

class ClientManager {
 public:
  // Called for an identifier that is not registered (the server shows
  // "Unregistered client" without making the caller wait).
  using UnknownClient = std::function<void(int16_t id)>;
  explicit ClientManager(UnknownClient onUnknown = {}) : onUnknown_(std::move(onUnknown)) {}

  void subIncrementUsageCount();  // throws Overflow at 32767
  void subDecrementUsageCount();
  int16_t fnGetUsageCount() const { return usage_; }

  // The new registration's identifier, counting up from 1 and never reused;
  // Overflow (and the list as it was) once 32767 is reached.
  int16_t fnRegisterClient(std::shared_ptr<RegisteredClient> robjClient);
  void subUnRegisterClient(int16_t vnClientID);
  // The 1-based position of the identifier's entry, or -1.
  int16_t fnFindClientIndex(int16_t id) const;
  void subNotifyCloseToAllRegisteredClients();

  int16_t entryCount() const { return static_cast<int16_t>(entries_.size()); }
  const RegisteredClient* client(int position) const;  // 1-based

  // Removes every entry whose client the predicate matches (a client that
  // left); nothing is called on them.
  void removeClients(const std::function<bool(const RegisteredClient&)>& gone);

 private:
  struct Entry {
    std::shared_ptr<RegisteredClient> client;
    int16_t id;
  };
  UnknownClient onUnknown_;
  std::vector<Entry> entries_;
  int16_t lastId_ = 0;
  int16_t usage_ = 0;
};

// A callback notifier: its second method gives the slot it was handed, its
// third takes it.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual int32_t slot() = 0;
  virtual void setSlot(int32_t slot) = 0;
};

class ClientManager2 {
 public:
  void StartCallbacks(std::shared_ptr<Notifier> icn);
  void CeaseCallBacks(Notifier& icn);  // SubscriptOutOfRange for a slot outside the list
  int32_t capacity() const { return capacity_; }
  const Notifier* slot(int32_t position) const;  // 1-based; null when empty

 private:
  std::vector<std::shared_ptr<Notifier>> slots_;
  int32_t capacity_ = 0;
};

}  // namespace keld::exchange
