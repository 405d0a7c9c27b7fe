#pragma once
// The server window "Exchange Server" and the dialog "Add Currency": thin
// views over the server's core rules and table.

#include <QDialog>
#include <QWidget>
#include <functional>

#include "exchange/core/exchange_server.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QGroupBox;

namespace keld::exchange {

constexpr int twips(int t) { return t / 15; }

class AddCurrencyDialog : public QDialog {
  Q_OBJECT
 public:
  AddCurrencyDialog(ExchangeServer& server, QWidget* parent);
  QLineEdit *txtCountry, *txtCurrency, *txtSymbol, *txtConversionFactor;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *lblNewCurr;
  QPushButton *cmdAdd, *cmdCancel;
  // The error box ("There was an error :  " and the description).
  std::function<void(const QString&)> showError;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void add();
  ExchangeServer& server_;
};

class ExchangeWindow : public QWidget, public ServerWindow {
  Q_OBJECT
 public:
  explicit ExchangeWindow(QWidget* parent = nullptr);
  void attach(ExchangeServer* server);

  // ServerWindow
  void showMessage(const std::string& text) override;
  void focusGrid() override;
  void focusSource() override;
  void tableChanged() override;
  void tableLoaded() override { tableChanged(); }
  void showNotice(const std::string& text) override { showMessageLater(QString::fromStdString(text)); }
  bool askToSave() override;
  void showWindow() override;
  void hideWindow() override;
  void windowUnloaded() override;

  // Shows a box without waiting for it (a client's call must not wait) and
  // without making it modal.
  void showMessageLater(const QString& text);
  void openHelp();

  // Replaces the boxes (tests): the text, and for the question the answer.
  std::function<void(const QString&)> messageHook;
  std::function<bool()> questionHook;
  std::function<void()> onUnloaded;
  // No display (the server serves its table without a window): boxes go to
  // the standard error, the question takes its default answer, No.
  bool headless = false;

  QTableWidget* grdExchangeTable;
  QGroupBox* Frame1;
  QLineEdit* txtSource;
  QPushButton *Command1, *cmdAddCurrency, *Command2, *Command3, *Command4;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void noteWithoutDisplay(const QString& text);
  void cellEdited(int row, int column);
  ExchangeServer* server_ = nullptr;
  bool filling_ = false;
  bool closingByServer_ = false;
};

}  // namespace keld::exchange
