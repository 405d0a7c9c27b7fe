// The server window and the add dialog offscreen, with the boxes recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "exchange/bus_objects.h"
#include "exchange/server_window.h"

namespace keld::exchange {
namespace {

// One complete data file: the currency count, the quoted source line, then one row of country,
// currency, symbol and factor. Tests compare the saved file with this byte for byte, so the CRLF
// endings and the quoting are part of what is checked.
const char kFile[] = "1\r\n\"Source\",\"\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n";

// Gives a test its own folder with a fresh EXCHANGE.DAT and a window whose boxes are recorded
// instead of shown. The member order matters: members are destroyed in reverse, so the server goes
// before the window it was built with. TearDown runs earlier still, removing the folder while both
// exist.
class ExchangeWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "keld_exchange_win_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the writable string. A failure
    // here ends SetUp, and the test body is then skipped.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::ofstream(folder + "/EXCHANGE.DAT", std::ios::binary) << kFile;
    window.messageHook = [this](const QString& t) { boxes << t; };
    window.questionHook = [this] {
      ++questions;
      return answerYes;
    };
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Kept out of SetUp so that a test can first replace the file, drop the hooks or set headless,
  // since the server may read and report during its start. The separators are fixed, so results do
  // not depend on the machine's locale.
  void start(bool user) {
    server = std::make_unique<ExchangeServer>(folder, user, window,
                                              [] { return platform::NumericSeparators{".", ","}; });
    window.attach(server.get());
  }
  std::string read() const {
    std::ifstream in(folder + "/EXCHANGE.DAT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Changes the item directly, without opening an editor. The cell must already hold an item,
  // because item() returns null for an empty one.
  void editCell(int row, int column, const QString& text) {
    window.grdExchangeTable->item(row, column)->setText(text);
  }

  std::string folder;
  ExchangeWindow window;
  std::unique_ptr<ExchangeServer> server;
  QStringList boxes;
  int questions = 0;
  bool answerYes = false;
};

TEST_F(ExchangeWindows, ShowsTheTableAndLeavesWithNo) {
  start(false);
  server->display();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Exchange Server");
  EXPECT_EQ(window.grdExchangeTable->rowCount(), 1);
  EXPECT_EQ(window.grdExchangeTable->horizontalHeaderItem(3)->text(), "Conversion\nFactor");
  EXPECT_EQ(window.grdExchangeTable->item(0, 2)->text(), "GBP");
  // The edit is what makes leaving ask; answerYes is still false, so the answer is No.
  editCell(0, 0, "Wales");
  QTest::mouseClick(window.Command4, Qt::LeftButton);
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.grdExchangeTable->item(0, 0)->text(), "U.K.") << "No rereads the file";
}

TEST_F(ExchangeWindows, YesWithARejectedRowKeepsTheWindowAndAUserCloseStays) {
  // No display() call follows here: started by a user, the window is expected to be visible
  // already.
  start(true);
  editCell(0, 1, "");
  answerYes = true;
  QTest::mouseClick(window.Command4, Qt::LeftButton);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(boxes, QStringList{"Error! Invalid Entry  in Currency"});
  // close() returns false when the close event is ignored. The empty currency is still in the
  // table, so this second attempt to leave is rejected as the click was.
  EXPECT_FALSE(window.close()) << "a user's close whose save is rejected is refused";
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(read(), kFile);
}

TEST_F(ExchangeWindows, SourceEditMakesLeavingAsk) {
  start(false);
  server->display();
  window.txtSource->setFocus();
  // Typed key by key, as a user would, so the quotes are dropped on entry. The file puts the
  // source between double quotes, where one inside the text would end the field early.
  QTest::keyClicks(window.txtSource, "ECB \"x\"");
  EXPECT_EQ(window.txtSource->text(), "ECB x") << "the box takes no double quote";
  answerYes = true;
  QTest::mouseClick(window.Command4, Qt::LeftButton);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(read(), "1\r\n\"Source\",\"ECB x\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n");
}

TEST_F(ExchangeWindows, F2EditsTheCurrentCell) {
  start(false);
  server->display();
  window.grdExchangeTable->setCurrentCell(0, 1);
  window.grdExchangeTable->setFocus();
  QTest::keyClick(window.grdExchangeTable, Qt::Key_F2);
  QLineEdit* editor = nullptr;
  // The table creates its cell editor as a child widget when editing begins, so the open one is
  // found as the visible line edit among its children.
  for (QLineEdit* e : window.grdExchangeTable->findChildren<QLineEdit*>()) {
    if (e->isVisible()) editor = e;
  }
  ASSERT_NE(editor, nullptr) << "no editor open";
  EXPECT_EQ(editor->text(), "Pounds");
}

TEST_F(ExchangeWindows, AddDialog) {
  start(false);
  AddCurrencyDialog dialog(*server, &window);
  QStringList errors;
  dialog.showError = [&](const QString& t) { errors << t; };
  dialog.show();
  EXPECT_EQ(dialog.lblNewCurr->text(), "");
  // The symbol box losing the focus, as a Tab away from it gives it.
  const auto leaveSymbol = [&] {
    // The event is sent straight to the box, so the check does not depend on the window system
    // really moving the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.txtSymbol, &out);
  };
  leaveSymbol();
  // An empty symbol leaves both of its neighbouring spaces: "1 " + "" + " = ".
  EXPECT_EQ(dialog.lblNewCurr->text(), "1  = ");
  QTest::keyClicks(dialog.txtSymbol, "GBP");
  leaveSymbol();
  EXPECT_EQ(dialog.lblNewCurr->text(), "1 GBP = ");

  dialog.txtCountry->setText("Peru");
  dialog.txtConversionFactor->setText("abc");
  QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible()) << "a factor that is no number does nothing";
  EXPECT_EQ(server->data().fnGetCurrencyCount(), 1);

  // 32767 is the largest signed 16-bit value, so adding one more currency must fail with the
  // overflow text and leave the dialog open.
  server->data().setCurrencyCount(32767);
  dialog.txtConversionFactor->setText("2");
  QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
  EXPECT_EQ(errors, QStringList{"There was an error :  Overflow"});
  EXPECT_TRUE(dialog.isVisible());

  // With the count back at 1, the same click succeeds on the fields still filled in from the
  // failed try.
  server->data().setCurrencyCount(1);
  QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(window.grdExchangeTable->rowCount(), 2);
  EXPECT_EQ(window.grdExchangeTable->item(1, 0)->text(), "Peru");
  EXPECT_EQ(server->gbDataSaved, 0);
}

TEST_F(ExchangeWindows, ReleaseAnswersBeforeItsSaveQuestion) {
  // The last manager's release with unsaved edits: the call returns before
  // the question is asked (a client never waits on the server's box).
  start(false);
  BusRoot root(*server, window);
  const QString path = root.CreateInteractionManager().path();
  InteractionManagerObject* manager = root.manager(path);
  ASSERT_NE(manager, nullptr);
  server->display();
  editCell(0, 0, "Wales");
  ASSERT_EQ(server->gbDataSaved, 0);
  manager->Release();
  EXPECT_EQ(questions, 0) << "asked while the release's call was still being answered";
  // Looked up again by path, because the pointer held above may no longer be valid after the
  // release.
  EXPECT_EQ(root.manager(path), nullptr) << "the manager is gone at once";
  // Runs the work the release left in the event queue, which includes the question. The default No
  // then lets the window close.
  QCoreApplication::processEvents();
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(server->clients().fnGetUsageCount(), 0);
}

TEST_F(ExchangeWindows, WithoutADisplayBoxesGoToTheErrorStreamAndTheQuestionIsNo) {
  // Without the hooks the window's own paths run, so a modal box opened here would block the test.
  window.messageHook = nullptr;
  window.questionHook = nullptr;
  window.headless = true;
  start(false);
  server->display();
  EXPECT_FALSE(window.isVisible());
  window.showNotice("Unregistered client");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  editCell(0, 0, "Wales");
  EXPECT_FALSE(window.askToSave()) << "the default answer, with nobody to give another";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExchangeWindows, ADamagedFileIsToldInABoxThatHoldsNothingUp) {
  // Replaces the file from SetUp before the server starts: the count announces 32767 rows, but one
  // follows.
  std::ofstream(folder + "/EXCHANGE.DAT", std::ios::binary)
      << "32767\r\n\"Source\",\"\"\r\n\"A\",\"a\",\"x\",1\r\n";
  window.messageHook = nullptr;
  start(false);
  QMessageBox* box = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
  }
  ASSERT_NE(box, nullptr) << "the damage is told";
  EXPECT_EQ(box->windowTitle(), "EXCHANGE");
  EXPECT_TRUE(box->text().contains(QString::fromStdString(folder + "/EXCHANGE.DAT")));
  EXPECT_TRUE(box->text().contains("It ends after 1 of the 32767 currencies it announces."));
  // The box was found visible above, so no active modal widget means it was opened without
  // blocking.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr)
      << "neither the window nor the server's end waits for it";
  EXPECT_EQ(server->data().fnGetCurrencyCount(), 1) << "the row read before the damage";
  box->close();
}

}  // namespace
}  // namespace keld::exchange

int main(int argc, char** argv) {
  // Widgets need an existing QApplication, and the fixture holds a window as a member, so this
  // must be built before the tests run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
