/*
 * Shows the server's currency table in a grid and turns the user's edits, clicks and close
 * requests into calls on the server, which holds the data. Changes travel both ways: an edited
 * cell is written to the table and reported with edited(), while tableChanged() refills the grid
 * with filling_ set, so that the refill is not taken for an edit. attach() has to run before the
 * window is used, since the buttons act on the attached server. Messages and the save question go
 * to a hook if one is set, then to standard error without a display, otherwise to a box.
 */
#include "exchange/server_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBrowser>
#include <cstdio>

#include "exchange/core/exchange_error.h"
#include "exchange/core/string_table.h"
#include "platform/paths.h"

namespace keld::exchange {

namespace {

// The texts of the file cannot hold a double quote or a line break.
QValidator* textValidator(QObject* parent) {
  // The whole text has to match, so a paste that would bring in a quote is refused; an empty text
  // passes.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"\\r\\n]*")), parent);
}

class TextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Qt asks for a new editor when an edit begins; the validator is the editor's child and goes
  // with it. An editor that is not a QLineEdit is left as it is.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(textValidator(line));
    return editor;
  }
};

QString q(const std::string& s) { return QString::fromStdString(s); }

// Takes twips, 15 to a pixel with the remainder dropped: a width of 4695 becomes 313 pixels, a top
// of 1160 becomes 77.
void place(QWidget* w, int l, int t, int wd, int h) { w->setGeometry(twips(l), twips(t), twips(wd), twips(h)); }

}  // namespace

AddCurrencyDialog::AddCurrencyDialog(ExchangeServer& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName("frmAddCurrency");
  setWindowTitle("Add Currency");
  setModal(true);
  setFixedSize(twips(5325), twips(2790));
  const auto label = [this](const char* name, const char* text, int l, int t, int w, int h) {
    auto* lab = new QLabel(text, this);
    lab->setObjectName(name);
    place(lab, l, t, w, h);
    return lab;
  };
  const auto box = [this](const char* name, int l, int t, int w, int h) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setValidator(textValidator(e));
    place(e, l, t, w, h);
    return e;
  };
  Label1 = label("Label1", "Country", 240, 300, 1335, 255);
  Label2 = label("Label2", "Currency", 240, 730, 1335, 255);
  Label3 = label("Label3", "Symbol", 240, 1160, 1335, 255);
  Label4 = label("Label4", "Conversion Factor", 240, 1590, 1335, 255);
  txtCountry = box("txtCountry", 1860, 240, 2835, 315);
  txtCurrency = box("txtCurrency", 1860, 675, 2835, 315);
  txtSymbol = box("txtSymbol", 1860, 1095, 2835, 315);
  txtConversionFactor = box("txtConversionFactor", 2850, 1530, 1275, 315);
  Label5 = label("Label5", "Euros", 4200, 1560, 525, 225);
  cmdAdd = new QPushButton("Add", this);
  cmdAdd->setObjectName("cmdAdd");
  place(cmdAdd, 780, 2190, 1485, 435);
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  place(cmdCancel, 2880, 2190, 1485, 435);
  lblNewCurr = label("lblNewCurr", "", 1860, 1590, 825, 255);
  setTabOrder(txtCountry, txtCurrency);
  setTabOrder(txtCurrency, txtSymbol);
  setTabOrder(txtSymbol, txtConversionFactor);
  setTabOrder(txtConversionFactor, cmdAdd);
  setTabOrder(cmdAdd, cmdCancel);
  txtSymbol->installEventFilter(this);
  connect(cmdAdd, &QPushButton::clicked, this, &AddCurrencyDialog::add);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  showError = [this](const QString& text) { QMessageBox::information(this, kApplicationTitle, text); };
}

// With "SEK" typed as the symbol, the row reads "1 SEK = ", then the factor field, then "Euros".
// The event is passed on, since the field itself still needs its FocusOut.
bool AddCurrencyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtSymbol && event->type() == QEvent::FocusOut) {
    lblNewCurr->setText("1 " + txtSymbol->text() + " = ");
  }
  return QDialog::eventFilter(watched, event);
}

// The fields go over as typed, the factor too, so turning it into a number is left to the data
// object. The dialog closes on true alone: after false or an ExchangeError it stays open with its
// texts, ready to be corrected. The error is caught here because Qt does not support exceptions
// thrown through its signal handling.
void AddCurrencyDialog::add() {
  try {
    if (!server_.data().addCurrency(txtCountry->text().toStdString(), txtCurrency->text().toStdString(),
                                    txtSymbol->text().toStdString(), txtConversionFactor->text().toStdString())) {
      return;
    }
    accept();
  } catch (const ExchangeError& e) {
    showError(QString("There was an error :  ") + e.what());
  }
}

ExchangeWindow::ExchangeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmExchangeServer");
  setWindowTitle("Exchange Server");
  setFixedSize(twips(4875), twips(5415));
  grdExchangeTable = new QTableWidget(1, kColumns, this);
  grdExchangeTable->setObjectName("grdExchangeTable");
  place(grdExchangeTable, 60, 60, 4695, 3735);
  grdExchangeTable->setItemDelegate(new TextDelegate(grdExchangeTable));
  grdExchangeTable->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  grdExchangeTable->setSelectionMode(QAbstractItemView::SingleSelection);
  grdExchangeTable->horizontalHeader()->setMinimumHeight(2 * grdExchangeTable->verticalHeader()->defaultSectionSize());
  for (int c = 0; c < kColumns; ++c) grdExchangeTable->setColumnWidth(c, twips(kColumnWidthsTwips[c]));
  Frame1 = new QGroupBox("Source", this);
  Frame1->setObjectName("Frame1");
  place(Frame1, 60, 3960, 4695, 855);
  // A child of the frame, so its position counts from the frame's corner: 120, 240 is 8, 16 pixels
  // inside Frame1.
  txtSource = new QLineEdit(Frame1);
  txtSource->setObjectName("txtSource");
  txtSource->setValidator(textValidator(txtSource));
  place(txtSource, 120, 240, 4215, 495);
  const auto button = [this](const char* name, const char* text, int l) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return std::make_pair(b, l);
  };
  Command1 = button("Command1", "&Save Changes", 0).first;
  place(Command1, 120, 4980, 1335, 345);
  cmdAddCurrency = button("cmdAddCurrency", "&Add", 0).first;
  place(cmdAddCurrency, 1500, 4980, 645, 345);
  Command2 = button("Command2", "&Delete", 0).first;
  place(Command2, 2190, 4980, 705, 345);
  Command3 = button("Command3", "&Help", 0).first;
  place(Command3, 2940, 4980, 855, 345);
  Command4 = button("Command4", "OK", 0).first;
  place(Command4, 3840, 4980, 915, 345);
  // Tab order: Command1, Command2, Command4, Frame1/txtSource, Command3, the grid, cmdAddCurrency.
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Command4);
  setTabOrder(Command4, txtSource);
  setTabOrder(txtSource, Command3);
  setTabOrder(Command3, grdExchangeTable);
  setTabOrder(grdExchangeTable, cmdAddCurrency);
  // Centred by the size of the primary screen: on 1920 by 1080 the window of 325 by 361 pixels
  // goes to 797, 359. Without a screen the position is left to the system.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    move((r.width() - width()) / 2, (r.height() - height()) / 2);
  }
  connect(grdExchangeTable, &QTableWidget::cellChanged, this, &ExchangeWindow::cellEdited);
  // The grid counts from 0, the table from 1 with its headings in row 0, hence the + 1. During a
  // refill the signal is ignored, or it would overwrite the current cell that tableChanged() is
  // about to restore.
  connect(grdExchangeTable, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (server_ && !filling_) server_->data().table().setCurrent(row + 1, column + 1);
  });
  // textEdited comes from the user's typing and not from setText(), so this handler needs no check
  // of filling_.
  connect(txtSource, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!server_) return;
    server_->data().table().source = text.toStdString();
    server_->edited();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { server_->data().fnSaveCurrencyTable(); });
  connect(cmdAddCurrency, &QPushButton::clicked, this, [this] {
    AddCurrencyDialog dialog(*server_, this);
    dialog.exec();
  });
  connect(Command2, &QPushButton::clicked, this, [this] { server_->data().fnDeleteCurrentRow(); });
  connect(Command3, &QPushButton::clicked, this, &ExchangeWindow::openHelp);
  connect(Command4, &QPushButton::clicked, this, [this] { server_->leave(); });
}

void ExchangeWindow::attach(ExchangeServer* server) {
  server_ = server;
  tableChanged();
}

// Also called for the cells that tableChanged() puts in, and those must not mark the table as
// edited. Grid cell 0, 1 is the table's row 1, column 2; a cell without an item counts as empty
// text.
void ExchangeWindow::cellEdited(int row, int column) {
  if (filling_ || !server_) return;
  QTableWidgetItem* item = grdExchangeTable->item(row, column);
  server_->data().table().setCell(row + 1, column + 1, item ? item->text().toStdString() : std::string());
  server_->edited();
}

// windowLoaded() is checked before data() is touched, because using the data after an unload reads
// the file again.
void ExchangeWindow::tableChanged() {
  if (!server_ || !server_->windowLoaded()) return;
  filling_ = true;
  const CurrencyTable& t = server_->data().table();
  grdExchangeTable->setRowCount(t.rowCount());
  QStringList headings;
  for (int c = 1; c <= kColumns; ++c) headings << q(t.cell(0, c));
  grdExchangeTable->setHorizontalHeaderLabels(headings);
  for (int r = 1; r <= t.rowCount(); ++r) {
    for (int c = 1; c <= kColumns; ++c) grdExchangeTable->setItem(r - 1, c - 1, new QTableWidgetItem(q(t.cell(r, c))));
  }
  // Setting the same text again would move the cursor to the end while the user types in the
  // middle of it.
  if (txtSource->text() != q(t.source)) txtSource->setText(q(t.source));
  grdExchangeTable->setCurrentCell(t.currentRow() - 1, t.currentColumn() - 1);
  filling_ = false;
}

void ExchangeWindow::showMessage(const std::string& text) {
  if (messageHook) return messageHook(q(text));
  if (headless) return noteWithoutDisplay(q(text));
  QMessageBox::information(this, kApplicationTitle, q(text));
}

void ExchangeWindow::showMessageLater(const QString& text) {
  if (messageHook) return messageHook(text);
  if (headless) return noteWithoutDisplay(text);
  // Not modal: the box holds up neither the window nor the server's end.
  auto* box = new QMessageBox(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

void ExchangeWindow::focusGrid() { grdExchangeTable->setFocus(); }
void ExchangeWindow::focusSource() { txtSource->setFocus(); }

void ExchangeWindow::noteWithoutDisplay(const QString& text) {
  std::fprintf(stderr, "NORVEXCHNG32: %s\n", qPrintable(text));
}

// True for Yes alone; closing the box or pressing Escape counts as No.
bool ExchangeWindow::askToSave() {
  if (questionHook) return questionHook();
  if (headless) {
    // Nobody can answer: the question's default, No.
    noteWithoutDisplay(q(fnGetResourceText(1)) + " No (no display to ask on)");
    return false;
  }
  QMessageBox box(QMessageBox::Critical, q(fnGetResourceText(3)), q(fnGetResourceText(1)),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void ExchangeWindow::showWindow() {
  if (headless) return;
  show();
  // show() changes nothing for a window already open behind others; these two calls bring it
  // forward.
  raise();
  activateWindow();
  // A box told before the window was shown stays in front of it.
  for (QMessageBox* box : findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
    if (box->isVisible()) box->raise();
  }
}

void ExchangeWindow::hideWindow() { hide(); }

void ExchangeWindow::windowUnloaded() {
  if (onUnloaded) onUnloaded();
}

void ExchangeWindow::closeEvent(QCloseEvent* event) {
  // The window's close button: a close by the user, refused when the save
  // it asked for fails.
  if (server_ && !server_->closeRequest(true)) {
    // Ignoring the event keeps the window open, and the focus goes to the grid so that the user
    // can go on editing there.
    event->ignore();
    grdExchangeTable->setFocus();
    return;
  }
  event->accept();
}

void ExchangeWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) return openHelp();
  QWidget::keyPressEvent(event);
}

void ExchangeWindow::openHelp() {
  auto* help = new QTextBrowser;
  help->setAttribute(Qt::WA_DeleteOnClose);
  help->setObjectName("exchangeHelp");
  help->setWindowTitle("Exchange Server Help");
  // The help lies beside the program, not in the table's folder, which --folder can move
  // elsewhere.
  help->setSource(QUrl::fromLocalFile(q(platform::programFolder() + "/exchange.html")));
  help->resize(480, 400);
  help->show();
}

}  // namespace keld::exchange
