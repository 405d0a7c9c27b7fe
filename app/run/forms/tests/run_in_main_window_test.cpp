// The whole run in the main window: the start-up of the program offscreen
// (the build's program folder, registry and engine, a Windows folder of the
// test's own), a copy of the example case opened from the command line, and
// "Calculate &All" running it through the engine the start-up created.
#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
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
#include "app/run/forms/run_windows.h"
#include "app/run/run_services.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::mainform {
namespace {

namespace fs = std::filesystem;
using runforms::frmErrorLog;
using runforms::frmStatus;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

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

constexpr const char* kTwoCases = "Multiple Control Sections Found. Please Check .KDF File.";

class RunInMainWindow : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    testing::MainWindowTest::SetUp();
    cases_ = platform::tempFolder() + "/cases";
    fs::remove_all(cases_);
    fs::create_directories(cases_);
    start_ = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  }
  void TearDown() override {
    runforms::resetRunForms();
    testing::MainWindowTest::TearDown();
    resetRunSeams();
  }
  // A copy of the example case (or of another deck text) in the cases folder.
  std::string caseFile(const std::string& text = readText(KELD_SOURCE_DIR
                                                          "/examples/aircooler.KDI")) {
    const std::string path = cases_ + "/aircooler.KDI";
    writeText(path, text);
    return path;
  }
  MainForm& open(const std::string& path) {
    MainForm& w = load(path);
    w.Show();
    EXPECT_EQ(gsCaseStem, cases_ + "/aircooler");
    return w;
  }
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
  mainFormSeams().sb_EnableResultsMenus = [&] {
    captions.push_back(w.StatusCaption());
    ++resultReads;
    sb_EnsureResultsRead();
  };
  boxes_->boxes.clear();
  const auto started = std::chrono::steady_clock::now();
  runAll(w);
  const auto wall = std::chrono::steady_clock::now() - started;

  // The results reader's own word on a file of two cases.
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{kTwoCases});
  for (const char* ext : {".KDE", ".KDF", ".KDL", ".KDT", ".KDV"})
    EXPECT_TRUE(fresh(stem() + ext)) << ext;
  EXPECT_FALSE(fs::exists(stem() + ".KDA"));
  const std::vector<std::string> kdf = linesOf(readText(stem() + ".KDF"));
  EXPECT_EQ(std::count_if(kdf.begin(), kdf.end(),
                          [](const std::string& l) { return l == " %%CONTROL"; }),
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
  // The engine's first report, before its phases, is its heading.
  std::vector<std::string> lines = progressLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Runtime Status Report");
  lines.erase(lines.begin());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "-- processing user input data");
  EXPECT_EQ(lines.back(), "-- KELD successfully completed");
  std::size_t phase = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(upper(line).find(" FATAL"), std::string::npos) << line;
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
  EXPECT_NE(log.BackColor(), 255u);
  EXPECT_EQ(log.Left(), status.Left());
  EXPECT_EQ(log.Top(), status.Top() + 600);
  const QList<QMdiSubWindow*> stack = w.area()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_FALSE(stack.isEmpty());
  EXPECT_EQ(stack.front(), log.subWindow());
  std::string kde = readText(stem() + ".KDE");
  kde.erase(std::remove(kde.begin(), kde.end(), '\r'), kde.end());
  EXPECT_EQ(log.BigMemo1->toPlainText().toStdString(), kde);
  EXPECT_TRUE(log.BigMemo1->Visible());

  EXPECT_EQ(gsRunningFile, "");
  EXPECT_TRUE(w.Enabled());
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbDefault);
  EXPECT_EQ(captions, std::vector<std::string>{"Reading output from INTOUT"});
  EXPECT_EQ(w.StatusCaption(), "");
  EXPECT_TRUE(gbResultsAvailable) << "the Output frame read the results";
}

TEST_F(RunInMainWindow, UnsavedInputRunsFromARunDeck) {
  const std::string kdi = caseFile();
  const std::string before = readText(kdi);
  MainForm& w = open(kdi);
  gbInputChanged = true;
  boxes_->boxes.clear();
  // Not saved. The property data-set check asks nothing: the air on the
  // X side has no pressure level, so it has no component rows to question.
  boxes_->answer(platform::kIdNo);
  runAll(w);
  // The run deck holds the one case the program keeps.
  ASSERT_EQ(boxes_->boxes.size(), 1u) << ::testing::PrintToString(boxes_->texts());
  EXPECT_EQ(boxes_->boxes[0].text,
            "The current input file has been changed.\rDo you want to save the changes?");
  EXPECT_TRUE(fresh(stem() + ".KDA"));
  EXPECT_EQ(readText(kdi), before);
  const std::vector<std::string> lines = linesOf(frmStatus().txtProgress->Text());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Writing Input File");
  // The engine ran the run deck, which gives it the case as read: the
  // stream's data source and its property tables (lines 311 to 323).
  EXPECT_EQ(lines.at(1), "Runtime Status Report");
  EXPECT_EQ(lines.back(), "-- KELD successfully completed");
  for (const std::string& line : lines)
    EXPECT_EQ(upper(line).find("FATAL"), std::string::npos) << line;
  EXPECT_FALSE(gbRunErrorsFlagged);
  const std::vector<std::string> deck = linesOf(readText(stem() + ".KDA"));
  for (const char* record : {"302          1         *         0         1", "311 ", "316 ",
                             "321 ", "322 ", "323 "})
    EXPECT_EQ(std::count_if(deck.begin(), deck.end(),
                            [&](const std::string& l) { return l.rfind(record, 0) == 0; }),
              1)
        << record;
  EXPECT_EQ(frmStatus().Lab_FileName->Caption(), stem() + ".KDA");
  EXPECT_EQ(frmStatus().lab_Progress->Caption(), "-- KELD successfully completed")
      << "the status the run ended with, not the deck's writing";
  for (const char* ext : {".KDE", ".KDF", ".KDL", ".KDT", ".KDV"})
    EXPECT_TRUE(fresh(stem() + ext)) << ext;
  EXPECT_TRUE(gbInputChanged);

  // Yes with a save that writes the case runs the case file.
  fs::remove(stem() + ".KDA");
  int saves = 0;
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
  EXPECT_EQ(progressLines().back(), "-- KELD successfully completed") << "the case file ran";

  // A deck writer that fails stops the run; an old run deck is not run.
  writeText(stem() + ".KDA", before);
  fs::remove(stem() + ".KDE");
  gbInputChanged = true;
  runSeams().writeRunDeck = [](const std::string&) { return DeckWriteResult::Failed; };
  boxes_->answer(platform::kIdNo);
  runAll(w);
  EXPECT_EQ(frmStatus().txtProgress->Text(), "Terminating execution");
  EXPECT_FALSE(fs::exists(stem() + ".KDE")) << "the engine was not called";
  EXPECT_TRUE(fs::exists(stem() + ".KDF")) << "a run that does not start keeps the last results";

  // The program's own writer on a run deck path it cannot write (a folder
  // there): its message, and nothing run.
  resetRunSeams();
  fs::remove(stem() + ".KDA");
  fs::create_directories(stem() + ".KDA/inside");
  gbInputChanged = true;
  boxes_->boxes.clear();
  boxes_->answer(platform::kIdNo);
  runAll(w);
  EXPECT_EQ(boxes_->boxes.size(), 2u) << ::testing::PrintToString(boxes_->texts());
  EXPECT_EQ(frmStatus().txtProgress->Text(), "Terminating execution");
  EXPECT_FALSE(fs::exists(stem() + ".KDE")) << "the engine was not called";
  EXPECT_TRUE(fs::is_directory(stem() + ".KDA/inside"));
}

}  // namespace
}  // namespace keld::app::mainform

namespace keld::app::mainform {
namespace {

// An engine of our own: it reports a status line, waits until the test
// releases it, then reports the rest.
class LatchedEngine final : public platform::Object, public engine::server::IEngineRun {
 public:
  std::atomic<int> calls{0};
  void releaseRun() {
    {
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
    m->WinMon("KD1", "-- processing user input data");
    {
      std::unique_lock<std::mutex> lock(mutex_);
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
  bool released_ = false;
};

// Works off the events until the condition holds (at most ten seconds).
bool waitUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool boxHolds(const std::string& text) {
  return frmStatus().Loaded() && frmStatus().txtProgress->Text().find(text) != std::string::npos;
}

TEST_F(RunInMainWindow, TheProgramStaysResponsiveWhileTheEngineRuns) {
  MainForm& w = open(caseFile());
  const EngineRef ref = platform::makeRef<LatchedEngine, engine::server::IEngineRun>();
  auto* engine = dynamic_cast<LatchedEngine*>(ref.get());
  w.engine() = ref;
  controls::TimerControl ticker;
  ticker.Interval(100);
  int ticks = 0;
  QObject::connect(&ticker, &controls::TimerControl::Timer, [&ticks] { ++ticks; });
  bool checked = false;
  QTimer::singleShot(0, &w, [&] {
    // Whatever fails here, the engine is released below.
    EXPECT_TRUE(waitUntil([] { return boxHolds("-- processing user input data"); }));
    const QImage first = frmStatus().grab().toImage();
    EXPECT_FALSE(boxHolds("-- performing initial calculations"));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(controls::Screen::MousePointer(), controls::vbHourglass);
    EXPECT_EQ(gsRunningFile, stem());
    // The controls' timers tick meanwhile.
    controls::TimerClock::advance(250);
    EXPECT_TRUE(waitUntil([&ticks] { return ticks > 0; }));
    // No second run starts.
    sb_RunCalculation(1);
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
    engine->releaseRun();
    EXPECT_TRUE(waitUntil([] { return boxHolds("-- performing initial calculations"); }));
    EXPECT_NE(frmStatus().grab().toImage(), first) << "the window repaints after a line";
    checked = true;
  });
  runAll(w);
  EXPECT_TRUE(checked);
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

namespace keld::app::mainform {
namespace {

// The example with the first case's tube rows set to 0, which the engine's
// input checks refuse.
std::string fatalDeck() {
  std::string deck = readText(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  const std::string from = "\n105          4         4 ", to = "\n105          0         4 ";
  const std::size_t at = deck.find(from);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) deck.replace(at, from.size(), to);
  return deck;
}

TEST_F(RunInMainWindow, AFatalCaseShowsTheLogRedAndReadsNoResults) {
  MainForm& w = open(caseFile(fatalDeck()));
  int resultReads = 0;
  mainFormSeams().sb_EnableResultsMenus = [&resultReads] { ++resultReads; };
  boxes_->boxes.clear();
  runAll(w);
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  const std::vector<std::string> lines = progressLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "-- KELD completed with a fatal error");
  EXPECT_TRUE(gbRunErrorsFlagged);
  runforms::ErrorLog& log = frmErrorLog();
  EXPECT_TRUE(log.Visible());
  EXPECT_EQ(log.BackColor(), 255u);
  EXPECT_EQ(log.Top(), frmStatus().Top() + 600);
  EXPECT_EQ(resultReads, 0);
  EXPECT_FALSE(fs::exists(gsTempFolder + "/SBANKO.KD"));
  EXPECT_TRUE(w.Enabled());
  EXPECT_EQ(gsRunningFile, "");
}

// A stream asks for the databank (record 301 item 19) in a case the
// engine's input checks refuse: a fatal run merges nothing, also when asked.
TEST_F(RunInMainWindow, AFatalRunMergesNoDatabankOutputEvenWhenAsked) {
  MainForm& w = open(caseFile(fatalDeck()));
  writeText(gsSUDBName, "301  001 FIRST\r\n301  002 SECOND\r\n");
  writeText(gsTempFolder + "/SBANKO.KD", " 301  001 PLANTED\r\n");
  datamodel::ItemDataType one;
  one.iIntVal(1);
  one.sStrVal("1");
  std::int16_t type = 0;
  sb_PutInputValue(301, 19, 0, 1, one, type);
  gbInputChanged = true;
  boxes_->boxes.clear();
  boxes_->answer(platform::kIdNo);
  runAll(w);
  EXPECT_EQ(boxes_->boxes.size(), 1u) << ::testing::PrintToString(boxes_->texts());
  EXPECT_EQ(progressLines().back(), "-- KELD completed with a fatal error");
  EXPECT_TRUE(gbRunErrorsFlagged);
  EXPECT_EQ(readText(gsSUDBName), "301  001 FIRST\r\n301  002 SECOND\r\n");
}

TEST_F(RunInMainWindow, WithoutARequestAPlantedDatabankOutputIsLeftAlone) {
  MainForm& w = open(caseFile());
  const std::string planted = gsTempFolder + "/SBANKO.KD";
  writeText(planted, " 301  001 PLANTED\r\n");
  fs::last_write_time(planted, start_ - std::chrono::hours(1));
  const auto stamp = fs::last_write_time(planted);
  runAll(w);
  EXPECT_EQ(readText(planted), " 301  001 PLANTED\r\n");
  EXPECT_EQ(fs::last_write_time(planted), stamp);
  EXPECT_EQ(readText(gsSUDBName).find("PLANTED"), std::string::npos);
}

}  // namespace
}  // namespace keld::app::mainform

namespace keld::app::mainform {
namespace {

TEST_F(RunInMainWindow, ACasePathTheEngineCannotTakeIsARunFailureWithItsReason) {
  // A folder whose path makes the deck's longer than the engine keeps.
  cases_ += "/" + std::string(120, 'a') + "/" + std::string(120, 'b');
  fs::create_directories(cases_);
  MainForm& w = open(caseFile());
  ASSERT_GT((stem() + ".KDI").size(), 255u);
  boxes_->boxes.clear();
  runAll(w);
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  const std::string& text = boxes_->boxes[0].text;
  EXPECT_EQ(text.rfind("Run failure\r\n\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("255"), std::string::npos) << text;
  EXPECT_TRUE(w.Enabled());
  EXPECT_EQ(gsRunningFile, "");
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbDefault);
}

TEST_F(RunInMainWindow, WithoutAnEngineTheStatusWindowSaysSo) {
  MainForm& w = open(caseFile());
  w.engine().reset();
  boxes_->boxes.clear();
  runAll(w);
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  EXPECT_EQ(frmStatus().txtProgress->Text(),
            "Cannot run calculations - check lib" + sEngineId + ".so is registered");
  EXPECT_EQ(sEngineId, "KELD1310");
  EXPECT_EQ(controls::Screen::MousePointer(), controls::vbDefault);
  EXPECT_TRUE(w.Enabled());
}

}  // namespace
}  // namespace keld::app::mainform
