// The whole run in the main window: the start-up of the program offscreen
// (the build's program folder, registry and engine, a Windows folder of the
// test's own), a copy of the example case opened from the command line, and
// "Calculate &All" running it through the engine the start-up created.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "app/controls/screen.h"
#include "app/controls/timer.h"
#include "app/inputaccess/inputmgr.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/window_seams.h"
#include "app/run/execprog.h"
#include "app/run/run_services.h"
#include "app/runforms/run_windows.h"
#include "app/services/case_names.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::mainform {
namespace {

namespace fs = std::filesystem;
using runforms::frmErrorLog;
using runforms::frmStatus;

// Binary mode keeps the CR of each line end, so texts can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Splits at LF and drops one CR before it, so both kinds of line end give the same lines. A line
// end at the close of the text adds no empty line: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The box's lines without the empty first one of a box that started empty.
std::vector<std::string> progressLines() {
  std::vector<std::string> lines = linesOf(frmStatus().txtProgress->Text());
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

class RunInMainWindow : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    testing::MainWindowTest::SetUp();
    cases_ = platform::tempFolder() + "/cases";
    // Emptied first, so outputs of an earlier test cannot lie beside the case when the next one
    // starts.
    fs::remove_all(cases_);
    fs::create_directories(cases_);
    // Set two seconds back because file times can be coarser than the clock; a file written at
    // once might otherwise seem older than the start of the test.
    start_ = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  }
  void TearDown() override {
    runforms::resetRunForms();
    testing::MainWindowTest::TearDown();
    // One test here replaces the run deck writer with one that fails; left in place, it would stop
    // the runs of the tests after it.
    resetRunSeams();
  }
  // A copy of the example case (or of another deck text) in the cases folder.
  std::string caseFile(const std::string& text = readText(KELD_SOURCE_DIR
                                                          "/examples/aircooler.KDI")) {
    // The engine's outputs land beside the deck, so running a copy keeps the example's own folder
    // unchanged.
    const std::string path = cases_ + "/aircooler.KDI";
    writeText(path, text);
    return path;
  }
  MainForm& open(const std::string& path) {
    MainForm& w = load(path);
    w.Show();
    // The paths checked in the tests are built on stem(), so a case name split in another way is
    // reported here and not as a missing output later.
    EXPECT_EQ(gsCaseStem, cases_ + "/aircooler");
    return w;
  }
  // trigger() calls the menu's handler directly, and the run is over when it returns; that is why
  // the tests can look at files and windows on the next line.
  void runAll(MainForm& w) { w.menus().item("RunCalcAll", 0).action->trigger(); }
  bool fresh(const std::string& path) const {
    return fs::exists(path) && fs::last_write_time(path) >= start_;
  }
  std::string stem() const { return cases_ + "/aircooler"; }

  std::string cases_;
  fs::file_time_type start_;
};

TEST_F(RunInMainWindow, TheExampleRunsThroughTheEngine) {
  MainForm& w = open(caseFile());
  ASSERT_TRUE(w.engine());
  EXPECT_EQ(w.menus().caption("RunCalcAll", 0), "Calculate &All");
  // Scratch files of this case and of another one in the work folder.
  for (int n = 0; n <= 9; ++n)
    writeText(gsTempFolder + "/aircooler.KD" + std::to_string(n), "scratch");
  writeText(gsTempFolder + "/another.KD3", "another case");
  std::vector<std::string> captions;
  int resultReads = 0;
  // Replaces the main form's own step after the run. It notes the caption shown at that moment,
  // then reads the results itself, which gbResultsAvailable at the end of the test depends on.
  mainFormSeams().sb_EnableResultsMenus = [&] {
    captions.push_back(w.StatusCaption());
    ++resultReads;
    sb_EnsureResultsRead();
  };
  // Boxes from the start-up are dropped, so the check after the run sees the run's own boxes
  // alone.
  boxes_->boxes.clear();
  const auto started = std::chrono::steady_clock::now();
  runAll(w);
  const auto wall = std::chrono::steady_clock::now() - started;

  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  for (const char* ext : {".KDE", ".KDF", ".KDL", ".KDT", ".KDV"})
    EXPECT_TRUE(fresh(stem() + ext)) << ext;
  EXPECT_FALSE(fs::exists(stem() + ".KDA"));
  const std::vector<std::string> kdf = linesOf(readText(stem() + ".KDF"));
  EXPECT_EQ(std::count_if(kdf.begin(), kdf.end(),
                          [](const std::string& l) { return l.rfind("%%CONTROL", 0) == 0; }),
            2);
  for (int n = 0; n <= 9; ++n)
    EXPECT_FALSE(fs::exists(gsTempFolder + "/aircooler.KD" + std::to_string(n))) << n;
  EXPECT_TRUE(fs::exists(gsTempFolder + "/another.KD3"));

  // The engine's status texts, one to a line, in order.
  const std::vector<std::string> known = {
      "-- processing user input data", "-- performing initial calculations",
      "-- performing main calculations", "-- performing final calculations",
      "-- processing output", "-- closing physical property files", "-- closing KELD files",
      "-- KELD successfully completed"};
  const std::vector<std::string> lines = progressLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "-- processing user input data");
  EXPECT_EQ(lines.back(), "-- KELD successfully completed");
  // Holds the place of the last line in the known list. The order 0, 1, 2, 0, 1 passes, as a
  // return to 0 is a new case; 2 followed by 1 fails.
  std::size_t phase = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(upper(line).find(" FATAL"), std::string::npos) << line;
    // A text outside the list ends the test at once, since the place computed from it would mean
    // nothing.
    const auto at = std::find(known.begin(), known.end(), line);
    ASSERT_NE(at, known.end()) << line;
    const auto k = static_cast<std::size_t>(at - known.begin());
    // A case starts again from its input; otherwise the phases only go on.
    EXPECT_TRUE(k >= phase || k == 0) << line;
    phase = k;
  }
  std::cout << "[ run ] the example: " << lines.size() << " status lines in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(wall).count() << " ms\n";
  EXPECT_FALSE(gbRunErrorsFlagged);

  // The error log: shown, not red, 600 below the status window's top, behind
  // every other child window, with the errors file's text.
  runforms::ErrorLog& log = frmErrorLog();
  runforms::Status& status = frmStatus();
  ASSERT_TRUE(log.Loaded());
  EXPECT_TRUE(log.Visible());
  // 255 is red in the colour order used here, with red in the lowest byte.
  EXPECT_NE(log.BackColor(), 255u);
  EXPECT_EQ(log.Left(), status.Left());
  EXPECT_EQ(log.Top(), status.Top() + 600);
  // StackingOrder lists the windows from the bottom up, so the first one is the window behind the
  // others.
  const QList<QMdiSubWindow*> stack = w.area()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_FALSE(stack.isEmpty());
  EXPECT_EQ(stack.front(), log.subWindow());
  std::string kde = readText(stem() + ".KDE");
  // The text widget separates lines with LF alone, so the CRs have to go before the two texts can
  // be equal.
  kde.erase(std::remove(kde.begin(), kde.end(), '\r'), kde.end());
  EXPECT_EQ(log.BigMemo1->toPlainText().toStdString(), kde);
  EXPECT_TRUE(log.BigMemo1->Visible());

  EXPECT_EQ(gsRunningFile, "");
  EXPECT_TRUE(w.Enabled());
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbDefault);
  // A single entry shows that the step ran once, and that its caption stood in the status line
  // while it did; the next check shows the caption cleared again.
  EXPECT_EQ(captions, std::vector<std::string>{"Reading output from INTOUT"});
  EXPECT_EQ(w.StatusCaption(), "");
  EXPECT_TRUE(gbResultsAvailable) << "the Output frame read the results";
}

TEST_F(RunInMainWindow, UnsavedInputRunsFromARunDeck) {
  const std::string kdi = caseFile();
  const std::string before = readText(kdi);
  MainForm& w = open(kdi);
  // Only the flag is set and the input stays as loaded: the flag alone brings up the save
  // question.
  gbInputChanged = true;
  boxes_->boxes.clear();
  boxes_->answer(platform::kIdNo);
  runAll(w);
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_EQ(boxes_->boxes[0].text,
            "The current input file has been changed.\rDo you want to save the changes?");
  EXPECT_TRUE(fresh(stem() + ".KDA"));
  EXPECT_EQ(readText(kdi), before);
  // linesOf is used here and not progressLines, because the box starts with the deck message and
  // has no empty first line to drop.
  const std::vector<std::string> lines = linesOf(frmStatus().txtProgress->Text());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Writing Input File");
  EXPECT_EQ(lines.back(), "-- KELD successfully completed");
  EXPECT_EQ(frmStatus().Lab_FileName->Caption(), stem() + ".KDA");
  EXPECT_EQ(frmStatus().lab_Progress->Caption(), "Write Input File");
  for (const char* ext : {".KDE", ".KDF", ".KDL", ".KDT", ".KDV"})
    EXPECT_TRUE(fresh(stem() + ext)) << ext;
  // Writing a run deck is not saving: the case file is behind the input as before, so the next run
  // has to ask again.
  EXPECT_TRUE(gbInputChanged);

  // Yes with a save that writes the case runs the case file.
  fs::remove(stem() + ".KDA");
  int saves = 0;
  // Stands in for the save command: it writes the case, clears the flag and returns true, and the
  // run goes on with the case file.
  mainFormSeams().sb_FileSave = [&] {
    ++saves;
    writeText(kdi, before);
    gbInputChanged = false;
    return true;
  };
  boxes_->boxes.clear();
  boxes_->answer(platform::kIdYes);
  runAll(w);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(fs::exists(stem() + ".KDA"));
  EXPECT_EQ(progressLines().back(), "-- KELD successfully completed");

  // A deck writer that fails stops the run; an old run deck is not run.
  writeText(stem() + ".KDA", before);
  // Removed by hand so that its absence afterwards shows the engine was not called. The .KDF of
  // the previous run is left to the preparation, and its absence shows that the old outputs had
  // already been removed when the run stopped.
  fs::remove(stem() + ".KDE");
  gbInputChanged = true;
  runSeams().writeRunDeck = [](const std::string&) { return DeckWriteResult::Failed; };
  boxes_->answer(platform::kIdNo);
  runAll(w);
  EXPECT_EQ(frmStatus().txtProgress->Text(), "Terminating execution");
  EXPECT_FALSE(fs::exists(stem() + ".KDE")) << "the engine was not called";
  EXPECT_FALSE(fs::exists(stem() + ".KDF"));
}

}  // namespace
}  // namespace keld::app::mainform

namespace keld::app::mainform {
namespace {

// An engine of our own: it reports a status line, waits until the test
// releases it, then reports the rest.
class LatchedEngine final : public platform::Object, public engine::server::IEngineRun {
 public:
  // Atomic because the engine's thread raises it while the window's thread reads it.
  std::atomic<int> calls{0};
  void release() {
    {
      // The flag changes under the mutex that the waiting thread holds when it tests it, so the
      // wake-up cannot fall between that test and the wait.
      const std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  platform::HResult RunCase(std::int32_t, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&,
                            platform::Unknown*, platform::Unknown* monitor, platform::Unknown*,
                            std::int16_t* completed) override {
    ++calls;
    platform::Ref<engine::server::INORVMonitor> m;
    platform::queryInterface(monitor, m);
    // Reported before the wait, so a test that sees this line knows the engine has started and
    // cannot finish until release() is called.
    m->WinMon("KD1", "-- processing user input data");
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition guards against waking without cause, and it lets the engine straight through
      // when release() came before the wait.
      cv_.wait(lock, [this] { return released_; });
    }
    for (const char* line : {"-- performing initial calculations", "-- performing main calculations",
                             "-- KELD successfully completed"})
      m->WinMon("KD2", line);
    *completed = 1;
    return platform::S_OK;
  }
  platform::HResult RunWithStorage(std::int32_t, const std::string&, const platform::Variant&,
                                   std::int32_t, platform::Unknown*, platform::Unknown*,
                                   std::int16_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HResult FormatValue(const platform::Variant&, std::int32_t, std::string*) override {
    return platform::E_NOTIMPL;
  }
  platform::HResult Reserved1(std::int32_t, std::int32_t) override { return platform::S_OK; }
  platform::HResult Reserved2(std::int32_t) override { return platform::S_OK; }
  platform::HResult Reserved3(const std::int32_t (&)[6], void*) override { return platform::S_OK; }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<engine::server::IEngineRun>(this, iid);
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  // Not set back by anything here, so one release opens the engine for good and a second RunCase
  // on the same object would not stop.
  bool released_ = false;
};

// Works off the events until the condition holds (at most ten seconds).
bool waitUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the time, so one that already holds returns true without
  // working off a single event.
  while (!condition()) {
    // Gives up with false, so a run that hangs shows as a failed check and the caller can still go
    // on to release the engine.
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool boxHolds(const std::string& text) {
  // Loaded() is asked first, so the box is not touched while the status window is not there yet.
  return frmStatus().Loaded() && frmStatus().txtProgress->Text().find(text) != std::string::npos;
}

TEST_F(RunInMainWindow, TheProgramStaysResponsiveWhileTheEngineRuns) {
  MainForm& w = open(caseFile());
  const EngineRef ref = platform::makeRef<LatchedEngine, engine::server::IEngineRun>();
  // A second view of the same object, for release() and calls; ref keeps it alive until the test
  // ends, even if the window lets go of its engine.
  auto* engine = dynamic_cast<LatchedEngine*>(ref.get());
  w.engine() = ref;
  controls::TimerControl ticker;
  ticker.Interval(100);
  int ticks = 0;
  QObject::connect(&ticker, &controls::TimerControl::Timer, [&ticks] { ++ticks; });
  bool checked = false;
  // Queued before the run and carried out by the events the run works off while it waits. If the
  // run blocked the window's thread, this would not start and the engine would stay held. The
  // checks are EXPECTs because an ASSERT would leave the lambda before release() and the run would
  // not end.
  QTimer::singleShot(0, &w, [&] {
    // Whatever fails here, the engine is released below.
    EXPECT_TRUE(waitUntil([] { return boxHolds("-- processing user input data"); }));
    const QImage first = frmStatus().grab().toImage();
    // The engine is held after its first line, so finding the second one here would mean that it
    // did not wait.
    EXPECT_FALSE(boxHolds("-- performing initial calculations"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(controls::Screen::MousePointer(), controls::vbHourglass);
    EXPECT_EQ(gsRunningFile, stem());
    // The controls' timers tick meanwhile.
    controls::TimerClock::advance(250);
    // The clock was moved 250 on and the interval is 100, so a tick is due and needs only the
    // events to be worked off.
    EXPECT_TRUE(waitUntil([&ticks] { return ticks > 0; }));
    // No second run starts.
    sb_RunCalculation(1);
    // The nested call has to return without reaching the engine: a second RunCase would raise the
    // count to 2.
    EXPECT_EQ(engine->calls, 1);
    // The title bar's close says why it keeps the program.
    boxes_->boxes.clear();
    boxes_->answer(platform::kIdOk);
    w.close();
    EXPECT_TRUE(w.Loaded());
    EXPECT_EQ(boxes_->texts(), std::vector<std::string>{
                                   "KELD cannot be closed down while a calculation is in progress.\r"});
    // The session's close (what SIGTERM asks for) waits for the run.
    EXPECT_FALSE(w.Unload(controls::vbAppWindows));
    EXPECT_TRUE(w.Loaded());
    engine->release();
    // After the release the lines still have to reach the window through the events, so the box is
    // polled and not read at once.
    EXPECT_TRUE(waitUntil([] { return boxHolds("-- performing initial calculations"); }));
    EXPECT_NE(frmStatus().grab().toImage(), first) << "the window repaints after a line";
    // Set last, so the check after the run shows that the lambda ran through to its end and was
    // not merely queued.
    checked = true;
  });
  runAll(w);
  EXPECT_TRUE(checked);
  // The exact list also shows that the second start and the two close requests left no text in the
  // box.
  EXPECT_EQ(progressLines(), (std::vector<std::string>{
                                 "-- processing user input data",
                                 "-- performing initial calculations",
                                 "-- performing main calculations",
                                 "-- KELD successfully completed"}));
  EXPECT_FALSE(gbRunErrorsFlagged);
  // The close asked for during the run is carried out after it.
  EXPECT_TRUE(waitUntil([&w] { return !w.Loaded(); }));
}

}  // namespace
}  // namespace keld::app::mainform
