#pragma once
// The server's process-wide state and the rules of leaving and closing the
// server window and of the interaction managers' lifetime, over what the
// window and the bus do for them.

#include <cstdint>
#include <memory>
#include <string>

#include "exchange/core/client_manager.h"
#include "exchange/core/data_manager.h"

namespace keld::exchange {

// What the rules need of the windows.
class ServerWindow : public TableView {
 public:
  // The question before leaving or closing (text 1, title 3, Yes and No,
  // the stop icon, No the default): true for Yes.
  virtual bool askToSave() = 0;
  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;
  // The window is gone (its table with it); the server may end.
  virtual void windowUnloaded() = 0;
};

class ExchangeServer {
 public:
  // `userStart`: started by the user (the window is shown at once) rather
  // than by a client's request.
  ExchangeServer(std::string folder, bool userStart, ServerWindow& window, DataManager::Separators separators = {},
                 DataManager::Writer writer = {});

  int16_t gbDataSaved = 1;
  ClientManager& clients() { return clients_; }
  // The data manager, created anew (reading the file) after it was released.
  DataManager& data();
  bool windowLoaded() const { return windowLoaded_; }
  bool windowShown() const { return windowShown_; }
  bool userStart() const { return userStart_; }

  // A user or cell edit of the table or the source.
  void edited() { gbDataSaved = 0; }
  void display();  // subDisplay: loads the table when needed and shows the window
  // OK: false when the window stays (a rejected or failed save).
  bool leave();
  // The window's close request. A close by the user is refused (false)
  // when the save it asked for fails; the server's own close always goes on.
  bool closeRequest(bool byUser);
  // An interaction manager was created or released.
  void managerCreated();  // throws Overflow
  void managerReleased();
  // Nothing holds the process any longer.
  bool finished() const { return !windowLoaded_ && clients_.fnGetUsageCount() == 0; }

 private:
  void unload();

  std::string folder_;
  bool userStart_;
  ServerWindow& window_;
  DataManager::Separators separators_;
  DataManager::Writer writer_;
  ClientManager clients_;
  std::unique_ptr<DataManager> data_;
  bool windowLoaded_ = false;
  bool windowShown_ = false;
};

}  // namespace keld::exchange
