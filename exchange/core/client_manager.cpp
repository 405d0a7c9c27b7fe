/*
 * Keeps the clients to be told when the server closes, along with a usage count. ClientManager
 * identifies a registration by id but also hands out positions counted from 1; a removal shifts
 * later positions, so a position must be used before the list changes, while ids stay the same.
 * ClientManager2 keeps notifiers in a slot table instead, where a freed slot stays in place and is
 * filled again.
 */
#include "exchange/core/client_manager.h"

#include <algorithm>

#include "exchange/core/exchange_error.h"

namespace keld::exchange {

void ClientManager::subIncrementUsageCount() {
  if (usage_ == INT16_MAX) throw ExchangeError(ExchangeErrc::Overflow);
  ++usage_;
}

void ClientManager::subDecrementUsageCount() {
  if (usage_ > 0) --usage_;
}

int16_t ClientManager::fnRegisterClient(std::shared_ptr<RegisteredClient> robjClient) {
  // Ids only rise and are not given out again after a removal, so registering ends with the last
  // int16_t id, however few entries remain.
  if (lastId_ == INT16_MAX || entries_.size() >= static_cast<size_t>(INT16_MAX)) {
    throw ExchangeError(ExchangeErrc::Overflow);
  }
  ++lastId_;
  entries_.push_back({std::move(robjClient), lastId_});
  return lastId_;
}

int16_t ClientManager::fnFindClientIndex(int16_t id) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id) return static_cast<int16_t>(i + 1);
  }
  return -1;
}

void ClientManager::subUnRegisterClient(int16_t vnClientID) {
  const int16_t position = fnFindClientIndex(vnClientID);
  if (position == -1) {
    if (onUnknown_) onUnknown_(vnClientID);
    return;
  }
  entries_.erase(entries_.begin() + (position - 1));
}

void ClientManager::subNotifyCloseToAllRegisteredClients() {
  // The entries as they are when the notification starts; a client's call
  // that changes the list cannot skip or repeat one.
  const std::vector<Entry> snapshot = entries_;
  // The copies share ownership, so a client that unregisters during its own call is not destroyed
  // under it.
  for (const Entry& e : snapshot) {
    if (!e.client) continue;
    try {
      e.client->subNotifyExchangeServerClosed();
    } catch (...) {
      // A client that fails or lacks the method stops nobody.
    }
  }
}

const RegisteredClient* ClientManager::client(int position) const {
  if (position < 1 || position > static_cast<int>(entries_.size())) return nullptr;
  return entries_[static_cast<size_t>(position - 1)].client.get();
}

void ClientManager::removeClients(const std::function<bool(const RegisteredClient&)>& gone) {
  // Entries without a client are kept and not passed to gone.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.client && gone(*e.client); }),
                 entries_.end());
}

void ClientManager2::StartCallbacks(std::shared_ptr<Notifier> icn) {
  if (!icn) throw ExchangeError(ExchangeErrc::TypeMismatch);
  int32_t position = 0;
  for (int32_t i = 0; i < capacity_; ++i) {
    if (!slots_[static_cast<size_t>(i)]) {
      position = i + 1;
      break;
    }
  }
  if (position == 0) {
    // With ten slots all taken, the new notifier gets slot 11 and the table grows to 20.
    position = capacity_ + 1;
    capacity_ += 10;
    slots_.resize(static_cast<size_t>(capacity_));
  }
  // The reference is taken first because the move leaves icn empty.
  Notifier& n = *icn;
  slots_[static_cast<size_t>(position - 1)] = std::move(icn);
  n.setSlot(position);
}

void ClientManager2::CeaseCallBacks(Notifier& icn) {
  const int32_t position = icn.slot();
  if (position < 1 || position > capacity_) throw ExchangeError(ExchangeErrc::SubscriptOutOfRange);
  // The slot is cleared, not erased, so the other notifiers' slot numbers stay valid.
  slots_[static_cast<size_t>(position - 1)].reset();
}

const Notifier* ClientManager2::slot(int32_t position) const {
  if (position < 1 || position > capacity_) return nullptr;
  return slots_[static_cast<size_t>(position - 1)].get();
}

}  // namespace keld::exchange
