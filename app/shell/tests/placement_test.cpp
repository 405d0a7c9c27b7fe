// The main window's placement through NORV.ini, the close request with a run
// in progress or unsaved input, and the unload.
#include "app/shell/placement.h"

#include <filesystem>
#include <fstream>

#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/tests/app_test_support.h"
#include "platform/ini.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;
using testing::TestFolder;

// A window that keeps what it is given; 15 twips to the pixel.
class FakeWindow : public PlacedWindow {
 public:
  // The screen width comes in pixels and is held in twips, so 1024 becomes 15360, the unit in
  // which ScreenWidth hands it back.
  explicit FakeWindow(std::int32_t screenPixels) : screen_(screenPixels * 15) {}
  std::int16_t WindowState() const override { return state; }
  void WindowState(std::int16_t s) override { state = s; }
  std::int32_t Width() const override { return width; }
  void Width(std::int32_t v) override { width = v; }
  std::int32_t Height() const override { return height; }
  void Height(std::int32_t v) override { height = v; }
  std::int32_t Top() const override { return top; }
  void Top(std::int32_t v) override { top = v; }
  std::int32_t Left() const override { return left; }
  void Left(std::int32_t v) override { left = v; }
  std::int32_t ScreenWidth() const override { return screen_; }
  std::int32_t TwipsPerPixelX() const override { return 15; }
  std::int32_t TwipsPerPixelY() const override { return 15; }
  // A test sets these directly and reads them back afterwards. The starting size of 1000 by 1000
  // differs from both the default and the stored sizes used below, so finding 1000 again shows
  // that the size was left alone.
  std::int16_t state = 0;
  std::int32_t width = 1000, height = 1000, top = 30, left = 45;

 private:
  std::int32_t screen_;
};

class Placement : public testing::ProgramTest {
 protected:
  // The resets come before the assignments, as they would otherwise wipe them. gsINISection has to
  // stay "MKELD", the section the tests read and write by that literal name.
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    resetCloseServices();
    gsProgramName = "KELD";
    gsINISection = "MKELD";
    gsUserINI = windowsFolder_.file("NORV.ini");
    gsTempFolder = work_.path();
    LoadMessageTexts();
  }
  // The services are reset first: they may still hold lambdas that refer to locals of the test
  // that has just ended.
  void TearDown() override {
    resetCloseServices();
    resetShellState();
    ProgramTest::TearDown();
  }
  TestFolder work_;
};

TEST_F(Placement, AFreshFileGivesTheDefaultPlacement) {
  // At 1024 pixels the window gets 700 by 500 pixels, that is 10500 by 7500 twips. At 800 pixels
  // it gets state 2 instead and its size is not set.
  FakeWindow wide(1024), narrow(800);
  LoadPosFromINI(wide);
  EXPECT_EQ(wide.state, 0);
  EXPECT_EQ(wide.width, 700 * 15);
  EXPECT_EQ(wide.height, 500 * 15);
  EXPECT_EQ(wide.top, 30) << "the position is kept";
  LoadPosFromINI(narrow);
  EXPECT_EQ(narrow.state, 2);
  EXPECT_EQ(narrow.width, 1000);
}

TEST_F(Placement, TheStateAtCloseDecidesTheNextStart) {
  struct Case {
    std::int16_t closedIn;
    std::int16_t opensIn;
    bool defaultSize;
  };
  // Only state 0 brings the stored size back. State 1 is stored as 1 but opens as 0, and state 2
  // opens as 2, both with the default size.
  const Case kCases[] = {{0, 0, false}, {1, 0, true}, {2, 2, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.closedIn);
    FakeWindow closing(1280);
    closing.state = c.closedIn;
    closing.width = 9000;
    closing.height = 6000;
    closing.top = 150;
    closing.left = 300;
    MDIForm_Unload(closing);
    // The fallback of -1 is none of the stored values, so a key that was not written cannot pass.
    EXPECT_EQ(platform::getProfileInt(gsUserINI, "MKELD", "App.State", -1), c.closedIn);
    EXPECT_EQ(platform::getProfileInt(gsUserINI, "MKELD", "App.Width", -1), 9000);
    FakeWindow next(1280);
    LoadPosFromINI(next);
    EXPECT_EQ(next.state, c.opensIn);
    EXPECT_EQ(next.width, c.defaultSize ? 700 * 15 : 9000);
    EXPECT_EQ(next.height, c.defaultSize ? 500 * 15 : 6000);
    if (!c.defaultSize) {
      EXPECT_EQ(next.left, 300);
    }
  }
  // A state that is missing leaves the window as it is.
  platform::writeProfileString(gsUserINI, "MKELD", "App.State", "");
  // App.Width still holds 9000 from the last pass of the loop, so a width of 1000 shows that the
  // stored size is not applied either.
  FakeWindow unchanged(1280);
  LoadPosFromINI(unchanged);
  EXPECT_EQ(unchanged.width, 1000);
}

TEST_F(Placement, CloseDuringARun) {
  gsRunningFile = "/cases/a.KDI";
  const std::string text = "KELD cannot be closed down while a calculation is in progress.\r";
  // Both answers hold the window open: a true result from MDIForm_QueryUnload means that the close
  // does not go ahead.
  for (int answer : {platform::kIdOk, platform::kIdCancel}) {
    ScriptedPrompt prompt({answer});
    EXPECT_TRUE(MDIForm_QueryUnload(0));
    EXPECT_EQ(prompt.boxes[0].text, text);
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOkCancel);
  }
  // -1 stands for no close waiting on the run. A value of 0 or more is the mode of the close
  // request that is to be carried out after it.
  EXPECT_EQ(giCloseAfterRun, -1);
  // The development override's Yes closes once the run has ended: the engine
  // cannot be cut short.
  iMechDebug = 1;
  {
    ScriptedPrompt prompt({platform::kIdYes});
    EXPECT_TRUE(MDIForm_QueryUnload(0));
    EXPECT_EQ(prompt.boxes[0].text,
              "KELD cannot be closed down while a calculation is in progress.\r\r"
              "Development mode override: Force shutdown?\r");
    EXPECT_EQ(giCloseAfterRun, 0);
  }
  // The Yes above left 0 here, so -1 is put back to show that No books nothing.
  giCloseAfterRun = -1;
  {
    ScriptedPrompt prompt({platform::kIdNo});
    EXPECT_TRUE(MDIForm_QueryUnload(0));
    EXPECT_EQ(giCloseAfterRun, -1);
  }
  // The system's close (mode above 0) waits for the run without a box.
  for (int mode : {1, 2}) {
    ScriptedPrompt none;
    EXPECT_TRUE(MDIForm_QueryUnload(static_cast<std::int16_t>(mode)));
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_EQ(giCloseAfterRun, mode);
  }
  // Without a run nothing is held.
  gsRunningFile.clear();
  giCloseAfterRun = -1;
  ScriptedPrompt none;
  // Neither a run nor changed input is present, so the result is false and the close goes ahead.
  EXPECT_FALSE(MDIForm_QueryUnload(1));
}

TEST_F(Placement, UnsavedInputIsAskedAbout) {
  struct Case {
    int answer;
    bool saveWorks;
    bool cancelled;
    // The log records the order of the calls. The other windows are unloaded before the question
    // takes effect, and "all" follows only when the close goes ahead, so a failed save ends at
    // "others save ".
    const char* log;
  };
  const Case kCases[] = {
      {platform::kIdCancel, true, true, "others "},
      {platform::kIdNo, true, false, "others all "},
      {platform::kIdYes, true, false, "others save all "},
      {platform::kIdYes, false, true, "others save "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    std::string log;
    CloseServices& s = closeServices();
    s.unloadOtherWindows = [&] { log += "others "; };
    s.sb_FileSave = [&] {
      log += "save ";
      return c.saveWorks;
    };
    s.unloadAllWindows = [&] { log += "all "; };
    // Set again on each pass, so that a case does not depend on what the answer before it did to
    // the flag.
    gbInputChanged = true;
    ScriptedPrompt prompt({c.answer});
    EXPECT_EQ(MDIForm_QueryUnload(0), c.cancelled);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbYesNoCancel | platform::kMbIconQuestion);
  }
}

TEST_F(Placement, UnstoredPropertyDataAndTheUnload) {
  CloseServices& s = closeServices();
  s.streamDataUnstored = [] { return true; };
  s.storeStreamData = [] { return false; };
  {
    // No lets the close go ahead without storing the property data, and the input does not become
    // marked as changed.
    ScriptedPrompt prompt({platform::kIdNo});
    EXPECT_FALSE(MDIForm_QueryUnload(0));
    EXPECT_EQ(prompt.boxes[0].text, "Physical Property data has not been properly stored - save anyway");
    EXPECT_FALSE(gbInputChanged);
  }
  // The three files lie in work_, which SetUp made the temporary folder. The unload removes the
  // two whose names begin with a tilde and leaves the other.
  for (const char* name : {"~TSP.svg", "~TTL.svg", "keep.svg"})
    std::ofstream(work_.file(name)) << "<svg/>";
  engine = EngineRef();
  FakeWindow window(1280);
  MDIForm_Unload(window);
  EXPECT_FALSE(std::filesystem::exists(work_.file("~TSP.svg")));
  EXPECT_FALSE(std::filesystem::exists(work_.file("~TTL.svg")));
  EXPECT_TRUE(std::filesystem::exists(work_.file("keep.svg")));
  EXPECT_FALSE(engine);
}

}  // namespace
}  // namespace keld::app
