/*
 * Drives the server's rules in one process, with a recording window in place of the real one and a
 * fresh temporary folder for each test. A test starts the server over a known table file, may
 * change a cell and report it with edited(), then leaves, closes or lets a manager go. The outcome
 * is read back from the window's list of events, the file's bytes and the server's own state. The
 * answer to the save question has to be set before the call that asks it.
 */
#include "exchange/core/exchange_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace keld::exchange {
namespace exchange_server_test {

namespace fs = std::filesystem;

// One currency row with CRLF line ends; read() opens the file in binary, so the tests compare it
// byte for byte.
const char kFile[] = "1\r\n\"Source\",\"\"\r\n\"A\",\"a\",\"x\",2\r\n";

// A window that answers the question as told and records what it was asked.
struct Window : ServerWindow {
  std::vector<std::string> events;
  bool answerYes = false;
  // Runs after the question is recorded and before it is answered, so a test can change the
  // server's state while the question is open.
  std::function<void()> duringQuestion;
  void showMessage(const std::string& text) override { events.push_back("box " + text); }
  bool askToSave() override {
    events.push_back("question");
    if (duringQuestion) duringQuestion();
    return answerYes;
  }
  void showWindow() override { events.push_back("show"); }
  void hideWindow() override { events.push_back("hide"); }
  void windowUnloaded() override { events.push_back("unloaded"); }
};

struct Client : RegisteredClient {
  int told = 0;
  void subNotifyExchangeServerClosed() override { ++told; }
};

class ExchangeServerRules : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "keld_exchange_srv_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::ofstream(folder + "/EXCHANGE.DAT", std::ios::binary) << kFile;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string read() const {
    std::ifstream in(folder + "/EXCHANGE.DAT", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The separators are fixed here, so the tests do not depend on the machine's locale.
  std::unique_ptr<ExchangeServer> start(bool user) {
    return std::make_unique<ExchangeServer>(folder, user, window,
                                            [] { return platform::NumericSeparators{".", ","}; });
  }
  std::string folder;
  Window window;
};

TEST_F(ExchangeServerRules, LeavingWithNoRereadsTheFileAndHides) {
  auto s = start(false);
  EXPECT_FALSE(s->windowShown());
  s->display();
  s->data().table().setCell(1, 1, "edited");
  s->edited();
  // Drops the "show" that display() recorded, so the list below holds the events of leave() alone.
  window.events.clear();
  EXPECT_TRUE(s->leave());
  EXPECT_EQ(window.events, (std::vector<std::string>{"question", "hide"}));
  EXPECT_EQ(s->data().fnGetCountryName(1), "A");
  EXPECT_TRUE(s->windowLoaded()) << "a client's run keeps the window loaded";
}

TEST_F(ExchangeServerRules, YesWithRejectedRowKeepsTheWindow) {
  auto s = start(true);
  s->data().table().setCell(1, 2, "");
  s->edited();
  window.answerYes = true;
  EXPECT_FALSE(s->leave());
  EXPECT_TRUE(s->windowShown());
  EXPECT_EQ(read(), kFile);
  // The user's close is refused too; the server's own close goes on.
  EXPECT_FALSE(s->closeRequest(true));
  EXPECT_TRUE(s->windowLoaded());
  EXPECT_TRUE(s->closeRequest(false));
  EXPECT_FALSE(s->windowLoaded());
  EXPECT_EQ(read(), kFile);
}

TEST_F(ExchangeServerRules, OkInUsersRunTellsClientsTwice) {
  auto s = start(true);
  auto a = std::make_shared<Client>(), b = std::make_shared<Client>();
  s->clients().fnRegisterClient(a);
  s->clients().fnRegisterClient(b);
  EXPECT_TRUE(s->leave());
  EXPECT_EQ(a->told, 2);
  EXPECT_EQ(b->told, 2);
  EXPECT_TRUE(s->finished());
}

TEST_F(ExchangeServerRules, UnknownClientShowsTheBox) {
  auto s = start(false);
  window.events.clear();
  s->clients().subUnRegisterClient(4);
  EXPECT_EQ(window.events, std::vector<std::string>{"box Unregistered client"});
}

TEST_F(ExchangeServerRules, LastReleaseAsksAndAManagerCreatedMeanwhileKeepsTheTable) {
  auto s = start(false);
  s->managerCreated();
  s->data().table().setCell(1, 1, "edited");
  s->edited();
  // The new manager arrives while the release of the last one still waits for its answer, so the
  // release has to take it into account afterwards.
  window.duringQuestion = [&] { s->managerCreated(); };
  s->managerReleased();
  EXPECT_TRUE(s->windowLoaded());
  EXPECT_EQ(s->data().fnGetCountryName(1), "edited");
  EXPECT_FALSE(s->finished());

  // Left in place, the hook would create one more manager during the next question, and the server
  // would stay up again.
  window.duringQuestion = nullptr;
  window.events.clear();
  s->managerReleased();  // answered No: nothing saved, the window goes
  EXPECT_EQ(window.events, (std::vector<std::string>{"question", "hide", "unloaded"}));
  EXPECT_TRUE(s->finished());
  EXPECT_EQ(read(), kFile);
  // A later use reads the file again.
  EXPECT_EQ(s->data().fnGetCountryName(1), "A");
}

}  // namespace exchange_server_test
}  // namespace keld::exchange
