// The pictures of the server window and the add dialog, offscreen in the
// widget tests' style, font and screen, compared with their control images
// (exchange/tests/images). Generated anew with KELD_REGENERATE_IMAGES=1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <fstream>
#include <memory>
#include <string>

#include "app/controls/testing/widget_testing.h"
#include "exchange/server_window.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::exchange {
namespace {

const char kDefault[] = "1\r\n\"Source\",\"\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n";
const char kThreeRows[] =
    "3\r\n\"Source\",\"ECB reference rates\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n"
    "\"Germany\",\"Euro\",\"EUR\",1.1725\r\n\"Japan\",\"Yen\",\"JPY\",182.5\r\n";

class ExchangePictures : public ::testing::Test {
 protected:
  // The server of a user's start on that file, its window shown.
  void start(const char* file, platform::NumericSeparators separators) {
    std::ofstream(folder.file("EXCHANGE.DAT"), std::ios::binary) << file;
    server = std::make_unique<ExchangeServer>(folder.path(), true, window, [separators] { return separators; });
    window.attach(server.get());
    server->display();
    window.grdExchangeTable->clearSelection();
    window.grdExchangeTable->setCurrentCell(-1, -1);
    QApplication::processEvents();
  }
  ::testing::AssertionResult matches(QWidget* widget, const std::string& name) {
    return app::testing::matchesControlImage(widget, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }

  platform::test::TestFolder folder;
  ExchangeWindow window;
  std::unique_ptr<ExchangeServer> server;
};

TEST_F(ExchangePictures, TheServerWindowWithTheDefaultTable) {
  start(kDefault, {".", ","});
  EXPECT_TRUE(matches(&window, "exchange_server_default"));
}

TEST_F(ExchangePictures, TheServerWindowWithThreeRowsUnderADecimalComma) {
  start(kThreeRows, {",", "."});
  ASSERT_EQ(window.grdExchangeTable->item(1, 3)->text(), "1,1725");
  EXPECT_TRUE(matches(&window, "exchange_server_three_rows_comma"));
}

TEST_F(ExchangePictures, TheAddDialog) {
  start(kDefault, {".", ","});
  AddCurrencyDialog dialog(*server, &window);
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(matches(&dialog, "add_currency_default"));
}

}  // namespace
}  // namespace keld::exchange
