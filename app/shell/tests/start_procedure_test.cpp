// The start procedure: the automation start, the splash's version and product
// name, the splash timer, and a start-up that asks to end.
#include "app/shell/start_procedure.h"

#include <gtest/gtest.h>

#include "app/shell/shell_state.h"
#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

class StartProcedure : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    resetStartProcedure();
  }
  void TearDown() override {
    resetStartProcedure();
    resetShellState();
    ProgramTest::TearDown();
  }
};

// A splash that records its calls into the test's log.
class RecordingSplash : public SplashComponent {
 public:
  explicit RecordingSplash(std::vector<std::string>& log) : log_(log) {}
  // Logging from the destructor makes the release of the last reference visible, so the tests can
  // place the closing of a splash among the other calls.
  ~RecordingSplash() override { log_.push_back("closed"); }
  void SetApplication(const std::string& executable, const std::string& title) override {
    log_.push_back("application " + executable + " | " + title);
  }
  void ShowSplash(const std::string& product, const std::string& caption, std::int16_t major,
                  std::int16_t minor, std::int16_t first, std::int16_t last,
                  const std::string& extra) override {
    log_.push_back("show " + product + " | " + caption + " | " + std::to_string(major) + "." +
                   std::to_string(minor) + " | " + std::to_string(first) + "-" +
                   std::to_string(last) + " |" + extra);
  }

 private:
  // Only a reference is held, so the log has to outlive every splash that writes to it.
  std::vector<std::string>& log_;
};

// Installs recording services: the splash, one timer, and the main window.
struct Services {
  std::vector<std::string> log;
  std::function<void()> timerCallback;
  std::int32_t timerInterval = 0;
  bool quitOnLoad = false;
  explicit Services(bool quit = false) : quitOnLoad(quit) {
    StartServices& s = startServices();
    s.newSplash = [this] { return std::make_shared<RecordingSplash>(log); };
    // The callback is kept and not run, so a test fires the timer itself. The fixed id 7 can then
    // be recognised in glSplashTimer and in the kill call.
    s.setTimer = [this](std::int32_t interval, std::function<void()> callback) {
      timerInterval = interval;
      timerCallback = std::move(callback);
      log.push_back("timer " + std::to_string(interval));
      return 7;
    };
    s.killTimer = [this](std::int32_t id) { log.push_back("kill " + std::to_string(id)); };
    s.executablePath = [] { return std::string("/opt/keld/keld"); };
    s.loadMainWindow = [this] {
      log.push_back("load");
      // Raises the quit flag in the middle of loading, the moment after which the start procedure
      // has to look at it.
      if (quitOnLoad) gbQuitProgram = true;
    };
    s.showMainWindow = [this] { log.push_back("show window"); };
    s.unloadMainWindow = [this] { log.push_back("unload"); };
  }
  ~Services() {
    // The splash goes first, while log still exists, because its destructor writes to it. Then the
    // services are replaced, since their lambdas point into this object.
    gobjSplash.reset();
    startServices() = StartServices{};
  }
};

TEST_F(StartProcedure, AutomationSwitchesReturnAtOnce) {
  // The switch is found after a slash or a dash, in upper or lower case, and also behind another
  // argument.
  for (const char* line : {"/embedding", "-Embedding", "/automation", "-AUTOMATION",
                           "/trace -automation"}) {
    SCOPED_TRACE(line);
    // Made anew for each line, so the log checked below holds only what that line caused.
    Services services;
    setCommandLine(line);
    Main();
    EXPECT_TRUE(services.log.empty()) << "no splash and no window";
    // The text of 60 NULs is expected even here, while the release information is not, so the
    // early return lies between these two steps.
    EXPECT_EQ(gsNullText60, std::string(60, '\0'));
    EXPECT_EQ(gobjReleaseInfo, nullptr);
  }
  // The switch must match as a whole word: one letter more or a cut-off word does not count.
  for (const char* line : {"", "/automationx", "case.KDI", "/embedd"})
    EXPECT_FALSE(startedByAutomation(line)) << line;
}

TEST_F(StartProcedure, CommandLineQuotesArgumentsWithBlanks) {
  EXPECT_EQ(joinCommandLine({}), "");
  EXPECT_EQ(joinCommandLine({"/trace", "my case.KDI"}), "/trace \"my case.KDI\"");
  EXPECT_EQ(joinCommandLine({"a.KDI", "b.KDI"}), "a.KDI b.KDI");
}

TEST_F(StartProcedure, SplashVersionFromTheReleaseInformation) {
  struct Case {
    const char* version;
    const char* majorText;
    const char* minorText;
    std::int16_t major, minor;
  };
  // A version text wins over the separate texts: 14.25 beside 9 and 9 gives 14 and 25. A missing
  // or zero minor part in it gives -1, yet a separate minor text of 0 stays 0. With an empty
  // version text each part that is missing falls back on its own, to 13 for the major and 1 for
  // the minor.
  const Case kCases[] = {
      {"13.1", "", "", 13, 1},   {"13", "", "", 13, -1},    {"13.0", "", "", 13, -1},
      {"", "", "0", 13, 0},      {"", "", "", 13, 1},       {"", "12", "7", 12, 7},
      {"14.25", "9", "9", 14, 25},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.version);
    ReleaseInfo info;
    info.VersionText = c.version;
    info.MajorText = c.majorText;
    info.MinorText = c.minorText;
    std::int16_t major = 0, minor = 0;
    splashVersion(info, major, minor);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
  }
}

TEST_F(StartProcedure, StartShowsTheSplashThenTheWindowAndTheTimerClosesIt) {
  Services services;
  gsProgramFolder = "/opt/keld";
  Main();
  ASSERT_NE(gobjReleaseInfo, nullptr);
  EXPECT_EQ(gobjReleaseInfo->ConfigFile, "/opt/keld/engines.ini");
  // The order matters as much as the content: the first splash is closed before the second is
  // shown, and the timer is set before the main window loads, so the splash covers the loading.
  const std::vector<std::string> expected = {
      "application /opt/keld/keld | Velra KELD 2004",
      "closed",  // the splash of step 3 is released by sb_ShowSplash's new one
      "show keld(TM) | Velra Thermal Design Suite: Performance of Crossflow Heat Exchangers | "
      "13.1 | 1992-2004 |",
      "timer 5000", "load", "show window"};
  EXPECT_EQ(services.log, expected);
  EXPECT_EQ(glSplashTimer, 7);
  // Fatal on purpose, since calling an empty std::function in the next step would throw.
  ASSERT_TRUE(services.timerCallback);
  services.timerCallback();
  EXPECT_EQ(services.log.back(), "closed");
  // The timer is stopped before the splash is released, and its id goes back to 0.
  EXPECT_EQ(services.log[services.log.size() - 2], "kill 7");
  EXPECT_EQ(gobjSplash, nullptr);
  EXPECT_EQ(glSplashTimer, 0);
}

TEST_F(StartProcedure, ProductNameAndAFailingVersionText) {
  Services services;
  gobjReleaseInfo = std::make_shared<ReleaseInfo>();
  gobjReleaseInfo->ProductName = "KELD Pro";
  gobjReleaseInfo->VersionText = "x.y";  // no number: the step is skipped
  sb_ShowSplash(100);
  // Called directly and not through Main, sb_ShowSplash finds no earlier splash, so no closing is
  // logged before the show.
  ASSERT_EQ(services.log.size(), 2u);
  // The first 30 characters reach just past the product name, enough to show that it replaces the
  // default one and gets the trademark sign added.
  EXPECT_EQ(services.log[0].substr(0, 30), "show KELD Pro(TM) | Velra Ther");
  EXPECT_NE(services.log[0].find("| 13.1 |"), std::string::npos) << services.log[0];
  EXPECT_EQ(services.log[1], "timer 100");
}

TEST_F(StartProcedure, QuitDuringLoadNeverShowsTheWindow) {
  Services services(true);
  Main();
  // The window has been loaded by then, so ending also means unloading it.
  EXPECT_EQ(services.log.back(), "unload");
  EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "show window"), 0);
}

TEST_F(StartProcedure, NoSplashComponentStillLoads) {
  Services services;
  // Two ways of having no splash are covered: a factory that throws, and below an empty one. Both
  // must leave the rest of the start untouched.
  startServices().newSplash = [] () -> std::shared_ptr<SplashComponent> {
    throw std::runtime_error("cannot create");
  };
  sb_ShowSplash(5000);  // the failure is skipped: no splash, no timer
  EXPECT_TRUE(services.log.empty());
  startServices().newSplash = nullptr;
  Main();
  EXPECT_EQ(services.log, (std::vector<std::string>{"load", "show window"}));
}

TEST_F(StartProcedure, FileExtensionsFromTheProgramPrefix) {
  gsProgPrefix = kProgramPrefix;
  sb_SetFileExtensions();
  // Each extension is a dot, the program prefix and one letter of its own, so prefix KD gives .KDI
  // for the input.
  EXPECT_EQ((std::vector<std::string>{gsInputExt, gsLinePrinterExt, gsColumn80Ext, gsErrorExt,
                                      gsPropOutExt, gsInterfaceExt, gsRunDeckExt, gsBriefExt}),
            (std::vector<std::string>{".KDI", ".KDL", ".KDT", ".KDE", ".KDP", ".KDF", ".KDA",
                                      ".KDV"}));
}

}  // namespace
}  // namespace keld::app
