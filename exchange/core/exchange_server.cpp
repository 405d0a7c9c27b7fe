/*
 * Loads the currency table on demand and decides when it is saved, read again or let go. data() is
 * the way in: it builds the manager or reloads its table as needed, so callers need not ask first.
 * gbDataSaved is shared with the DataManager and settles whether leaving, closing or the last
 * release puts the question about unsaved edits. Clients are told of the close before the table
 * goes.
 */
#include "exchange/core/exchange_server.h"

#include "exchange/core/string_table.h"

namespace keld::exchange {

ExchangeServer::ExchangeServer(std::string folder, bool userStart, ServerWindow& window,
                               DataManager::Separators separators, DataManager::Writer writer)
    : folder_(std::move(folder)),
      userStart_(userStart),
      window_(window),
      separators_(std::move(separators)),
      writer_(std::move(writer)),
      clients_([&window](int16_t) { window.showNotice(fnGetResourceText(8)); }) {
  data();
  if (userStart_) {
    windowShown_ = true;
    window_.showWindow();
  }
  gbDataSaved = 1;
}

DataManager& ExchangeServer::data() {
  if (!data_) data_ = std::make_unique<DataManager>(folder_, gbDataSaved, &window_, separators_, writer_);
  data_->table();  // loads the window's table again after an unload
  windowLoaded_ = true;
  return *data_;
}

void ExchangeServer::display() {
  data();
  windowShown_ = true;
  window_.showWindow();
}

bool ExchangeServer::leave() {
  if (gbDataSaved == 0) {
    if (window_.askToSave()) {
      if (data().fnSaveCurrencyTable() != 0) return false;
    } else {
      // A No drops the edits by reading the table from the file again.
      data().fnLoadCurrencyTable();
    }
  }
  windowShown_ = false;
  window_.hideWindow();
  clients_.subNotifyCloseToAllRegisteredClients();
  if (userStart_) closeRequest(false);
  return true;
}

bool ExchangeServer::closeRequest(bool byUser) {
  if (!windowLoaded_) return true;
  if (gbDataSaved == 0) {
    if (window_.askToSave()) {
      if (data().fnSaveCurrencyTable() != 0 && byUser) return false;
    }
  }
  clients_.subNotifyCloseToAllRegisteredClients();
  unload();
  return true;
}

void ExchangeServer::unload() {
  if (data_) data_->unload();
  windowLoaded_ = false;
  windowShown_ = false;
  window_.hideWindow();
  window_.windowUnloaded();
}

void ExchangeServer::managerCreated() {
  // Counted first: when the count overflows and throws, no table has been loaded for a manager
  // that will not exist.
  clients_.subIncrementUsageCount();
  data();
}

void ExchangeServer::managerReleased() {
  clients_.subDecrementUsageCount();
  if (clients_.fnGetUsageCount() != 0) return;
  // The question may let a client create a manager meanwhile: the table is
  // let go only when none lives after it.
  if (windowLoaded_ && gbDataSaved == 0 && window_.askToSave()) data().fnSaveCurrencyTable();
  if (clients_.fnGetUsageCount() != 0) return;
  gbDataSaved = 1;
  clients_.subNotifyCloseToAllRegisteredClients();
  // Unlike unload(), this destroys the manager, so a reference from an earlier data() is dead and
  // the next call builds a new one.
  data_.reset();
  if (windowLoaded_) {
    windowLoaded_ = false;
    windowShown_ = false;
    window_.hideWindow();
    window_.windowUnloaded();
  }
}

}  // namespace keld::exchange
