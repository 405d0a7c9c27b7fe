// The status window and the error log on their own, in a frame of the test's
// own: what they show, how the error log reads its file and lays itself out,
// and their pictures.
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/run/forms/run_windows.h"
#include "app/run/run_services.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::runforms {
namespace {

namespace fs = std::filesystem;

struct Box {
  std::string text;
  int flags;
};

// Owns the MDI frame the two windows are opened in; the forms code gets only a raw pointer to it,
// so it must outlive their use of it. Global program state, case names and the window services are
// shared by the whole process, which is why both ends of each test reset them.
class RunWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    resetShellState();
    resetCaseNames();
    gsProgramName = "KELD";
    gsProgPrefix = "KD";
    sb_SetFileExtensions();
    gsViewerFontName = "DejaVu Sans Mono";
    gsViewerFontSize = "9";
    folder_ = platform::tempFolder() + "/run_windows";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The error log's file is this stem with .KDE added; it lies in the folder emptied above, so
    // no test sees a file left by an earlier one.
    gsCaseStem = folder_ + "/c";
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(900, 600);
    frame_->Load();
    frame_->Show();
    setRunFormsFrame(frame_.get());
    installRunWindows(runWindowServices());
    // Records each box and answers it with its default button, so no test waits for a user. The
    // function captures this, and TearDown has to put the former prompt back before the fixture
    // goes.
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back({text, flags});
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(old_));
    // Runs while the frame still exists; the pointer handed to the forms is then cleared before
    // frame_ is destroyed, so that they don't keep the address of a dead frame.
    resetRunForms();
    setRunFormsFrame(nullptr);
    resetRunWindowServices();
    frame_.reset();
    controls::Forms::clear();
    resetCaseNames();
    resetShellState();
    resetProgramState();
  }
  void writeErrors(const std::string& text) {
    std::ofstream(gsCaseStem + ".KDE", std::ios::binary) << text;
  }
  std::string errorsFile() const { return gsCaseStem + ".KDE"; }
  // The inner size of the error log, twips.
  static int innerWidth() { return controls::Screen::toTwipsX(frmErrorLog().width()); }
  static int innerHeight() { return controls::Screen::toTwipsY(frmErrorLog().height()); }

  std::string folder_;
  std::unique_ptr<controls::MdiForm> frame_;
  std::vector<Box> boxes_;
  platform::Prompt old_;
};

constexpr const char* kFixture =
    " ** WARNING W564  THE FAN OPERATING POINT LIES OUTSIDE THE CURVE\r\n"
    " ** WARNING W201  TUBE-SIDE VELOCITY BELOW 0.5 M/S\r\n"
    "    END OF ERRORS AND WARNINGS\r\n";

TEST_F(RunWindows, TheStatusWindowAsItLoads) {
  Status& s = frmStatus();
  s.Show();
  EXPECT_EQ(s.Caption(), "KELD");
  EXPECT_EQ(s.Left(), 0);
  EXPECT_EQ(s.Top(), 0);
  EXPECT_EQ(s.Width(), 7545);
  EXPECT_EQ(s.Height(), 3255);
  EXPECT_EQ(s.Label2->Caption(), "Status:");
  EXPECT_EQ(s.lab_Progress->Caption(), "Writing Input File...");
  EXPECT_EQ(s.Label3->Caption(), "File:");
  EXPECT_EQ(s.Tag, "");
  EXPECT_EQ(s.txtProgress->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The box as the run writes it: whole texts and appended lines.
  RunWindowServices& r = runWindowServices();
  r.setStatusText("");
  for (const char* line : {"-- processing user input data", "-- performing initial calculations",
                           "-- performing main calculations"}) {
    // Reads the whole text back and adds a line break before the new line, as the monitor does.
    // The box starts empty, so the final text begins with a break.
    const std::string text = r.statusText() + "\r\n" + line;
    r.setStatusText(text);
    r.setStatusSelStart(static_cast<int>(text.size()));
    EXPECT_EQ(s.txtProgress->textCursor().position(), s.txtProgress->toPlainText().size());
  }
  r.setProgressCaption("Preparing...");
  r.setStepCaption("Run Engine");
  r.setFileCaption(folder_ + "/c.KDA");
  EXPECT_EQ(r.statusText(), "\r\n-- processing user input data\r\n-- performing initial "
                            "calculations\r\n-- performing main calculations");
  // A fixed path replaces the one in the temporary folder, which can differ between machines and
  // would change the picture.
  r.setFileCaption("/cases/aircooler.KDA");
  EXPECT_TRUE(keld::app::testing::matchesControlImage(&s, "status_three_lines", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
  // Closing the window discards its text.
  s.Unload(controls::vbFormControlMenu);
  EXPECT_EQ(r.statusText(), "");
}

TEST_F(RunWindows, TheErrorLogShowsTheErrorsFileReadWhenItLoads) {
  writeErrors(kFixture);
  ErrorLog& log = frmErrorLog();
  log.Show();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(log.Caption(), "Error / Message Log");
  EXPECT_EQ(log.title_label->Caption(), "Errors and Warnings Running KELD");
  EXPECT_TRUE(log.BigMemo1->Visible());
  EXPECT_FALSE(log.Text1->Visible());
  EXPECT_EQ(log.BigMemo1->toPlainText().toStdString(),
            " ** WARNING W564  THE FAN OPERATING POINT LIES OUTSIDE THE CURVE\n"
            " ** WARNING W201  TUBE-SIDE VELOCITY BELOW 0.5 M/S\n"
            "    END OF ERRORS AND WARNINGS\n");
  EXPECT_EQ(log.BigMemo1->FontName(), "DejaVu Sans Mono");
  EXPECT_EQ(log.BigMemo1->FontSize(), 9.0);
  // Laid out below the title.
  EXPECT_EQ(log.Text1->Left(), 50);
  EXPECT_EQ(log.Text1->Top(), log.title_label->Top() + log.title_label->Height() + 50);
  EXPECT_EQ(log.Text1->Width(), innerWidth() - 100);
  EXPECT_EQ(log.Text1->Height(), innerHeight() - (log.Text1->Top() + 50));
  // The text box and the memo take the same rectangle, so whichever of the two is visible fills
  // the area, and the tests can measure the layout on Text1 even while it is hidden.
  EXPECT_EQ(log.BigMemo1->geometry(), log.Text1->geometry());
  EXPECT_EQ(log.title_label->Left(), 50);
  EXPECT_TRUE(keld::app::testing::matchesControlImage(&log, "error_log_white", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
  runWindowServices().errorLogBackColor(255);
  EXPECT_EQ(log.BackColor(), 255u);
  EXPECT_TRUE(keld::app::testing::matchesControlImage(&log, "error_log_red", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));

  // Shown again while loaded: the text read at load; closed and opened
  // again: read afresh.
  writeErrors("a later run\r\n");
  log.Show();
  EXPECT_NE(log.BigMemo1->toPlainText().toStdString().find("W564"), std::string::npos);
  log.Unload(controls::vbFormControlMenu);
  log.Show();
  EXPECT_EQ(log.BigMemo1->toPlainText().toStdString(), "a later run\n");
  EXPECT_NE(log.BackColor(), 255u) << "the colour lasts until the window unloads";
}

TEST_F(RunWindows, AnErrorsFileOfManyLinesIsShownInTheMemoAndItsEndReachedByTheKeys) {
  // 100 000 lines (8 MB): more lines than a text box takes at once.
  {
    std::ofstream out(errorsFile(), std::ios::binary);
    for (int n = 1; n <= 100000; ++n)
      out << " ** WARNING W564  ELEMENT " << n << ": THE FAN OPERATING POINT LIES OUTSIDE THE CURVE\r\n";
    out << "    END OF ERRORS AND WARNINGS\r\n";
  }
  ErrorLog& log = frmErrorLog();
  log.Show();
  QApplication::processEvents();
  EXPECT_TRUE(boxes_.empty());
  ASSERT_TRUE(log.BigMemo1->Visible());
  EXPECT_FALSE(log.Text1->Visible());
  const QStringList first = log.BigMemo1->visibleLines();
  ASSERT_GT(first.size(), 5);
  EXPECT_EQ(first.front().toStdString(),
            " ** WARNING W564  ELEMENT 1: THE FAN OPERATING POINT LIES OUTSIDE THE CURVE");
  log.BigMemo1->setFocus();
  QTest::keyClick(log.BigMemo1, Qt::Key_End, Qt::ControlModifier);
  const QStringList last = log.BigMemo1->visibleLines();
  ASSERT_GE(last.size(), 2);
  EXPECT_EQ(last.back(), "") << "after the last line break";
  EXPECT_EQ(last[last.size() - 2].toStdString(), "    END OF ERRORS AND WARNINGS");
  // Selected with the keys and copied: Up goes a row of a wrapped line (the
  // lines wrap before "CURVE" at the window's width), Home to its start.
  QTest::keyClick(log.BigMemo1, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(log.BigMemo1, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(log.BigMemo1, Qt::Key_Home, Qt::ShiftModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(log.BigMemo1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "CURVE\n    END OF ERRORS AND WARNINGS\n");
  QTest::keyClick(log.BigMemo1, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(log.BigMemo1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            " ** WARNING W564  ELEMENT 100000: THE FAN OPERATING POINT LIES OUTSIDE THE CURVE\n"
            "    END OF ERRORS AND WARNINGS\n");
  EXPECT_TRUE(keld::app::testing::matchesControlImage(&log, "error_log_end", KELD_TEST_DIR,
                                                      KELD_TEST_OUTPUT_DIR));
}

TEST_F(RunWindows, AViewerFontSizeThatIsNoNumberKeepsTheMemosSize) {
  writeErrors(kFixture);
  gsViewerFontSize = "large";
  const double standard = controls::BigMemo().FontSize();
  frmErrorLog().Show();
  EXPECT_EQ(frmErrorLog().BigMemo1->FontSize(), standard);
}

TEST_F(RunWindows, AnErrorsFileTheMemoRefusesFallsBackToTheTextBox) {
  struct Row {
    const char* what;
    std::function<void(const std::string&)> make;
    std::function<void(const std::string& shown)> check;
  };
  // The memo's limit lowered to 300 KB for the test (64 MiB in the program):
  // the fallback is the same, on a file of 400 KB.
  static constexpr std::int64_t kLimit = 300 * 1024;
  controls::BigMemo::setMaxFileBytes(kLimit);
  struct Restore {
    // Runs on each way out of the test, including an ASSERT that returns early from the loop; the
    // limit is static and would otherwise stay lowered for later tests.
    ~Restore() { controls::BigMemo::setMaxFileBytes(0); }
  } restore;
  const std::string big(100, 'x');
  const Row rows[] = {
      {"missing", [](const std::string&) {}, [](const std::string& shown) {
         EXPECT_EQ(shown, "");
       }},
      {"binary",
       [](const std::string& path) {
         // The length is given because the text holds a NUL: 11 + 2 + 4 + 1 + 5 = 23 bytes. A
         // plain C string would end after "half", at 17, and those 17 are what the box is expected
         // to show.
         std::ofstream(path, std::ios::binary) << std::string("text before\r\nhalf\0after", 23);
       },
       [](const std::string& shown) { EXPECT_EQ(shown, "text before\r\nhalf"); }},
      {"larger than the memo's limit",
       [&big](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         const std::string line = big + "\r\n";
         // 409600 / 102 gives 4015 lines of 102 bytes, 409530 bytes in all, which is over the
         // limit of 307200.
         for (std::int64_t n = 0; n < 400 * 1024 / 102; ++n)
           out << line;
       },
       [](const std::string& shown) {
         EXPECT_LE(static_cast<std::int64_t>(shown.size()), kLimit);
         // The shown text may stop up to 199 bytes short of the limit, which leaves room for a cut
         // at a line end, as a line takes 102.
         EXPECT_GT(static_cast<std::int64_t>(shown.size()), kLimit - 200);
       }},
      {"long lines, CR LF across the pieces it is read in, and lone CRs",
       [&big](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         // 65535 bytes and a CR: the read's piece (64 KiB) ends between the CR and its LF.
         out << std::string(65535, 'a') << "\r\n" << "b\rc\r\n" << std::string(70000, 'd');
         for (int n = 0; n < 3000; ++n)
           out << "\r\n" << big;
         out << "\r\n";
       },
       [&big](const std::string& shown) {
         // The lone CR between b and c is expected as CR LF, and the pair split between two pieces
         // as one break, not two.
         std::string expected = std::string(65535, 'a') + "\r\nb\r\nc\r\n" + std::string(70000, 'd');
         for (int n = 0; n < 3000; ++n)
           expected += "\r\n" + big;
         expected += "\r\n";
         // 65535 + 8 + 70000 + 3000 × 102 + 2 makes 441545 characters against a limit of 307200,
         // so the text is sure to be cut and the comparison below is one of a prefix.
         ASSERT_GT(expected.size(), static_cast<std::size_t>(kLimit));
         // The limit counts the file's bytes: its lone CR shows as a line
         // break, one byte more.
         EXPECT_LE(static_cast<std::int64_t>(shown.size()), kLimit + 1);
         EXPECT_GT(static_cast<std::int64_t>(shown.size()), kLimit - 200);
         EXPECT_EQ(shown, expected.substr(0, shown.size()));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove(errorsFile());
    row.make(errorsFile());
    boxes_.clear();
    ErrorLog& log = frmErrorLog();
    log.Show();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Error opening error log (" + errorsFile() + ")");
    EXPECT_TRUE(log.Text1->Visible());
    EXPECT_FALSE(log.BigMemo1->Visible());
    row.check(log.Text1->Text());
    EXPECT_EQ(log.Text1->Width(), innerWidth() - 100) << "laid out as usual";
    // The file is read when the window loads, so it has to be unloaded for the next row to read
    // its own file.
    log.Unload(controls::vbFormCode);
  }
}

TEST_F(RunWindows, TheErrorLogKeepsItsTextAreaWhenTooSmallAndLaysOutOnRestore) {
  writeErrors(kFixture);
  ErrorLog& log = frmErrorLog();
  log.Show();
  const int height = log.Text1->Height();
  ASSERT_GT(height, 0);
  // Too small for the title and the margins: the height stays.
  log.Move(0, 0, 2000, 700);
  EXPECT_LE(innerHeight() - (log.title_label->Top() + log.title_label->Height() + 100), 0);
  EXPECT_EQ(log.Text1->Height(), height);
  EXPECT_EQ(log.Text1->Width(), innerWidth() - 100);
  // Minimised: no layout; restored: laid out again.
  log.WindowState(controls::vbMinimized);
  // A width no layout would produce: if it is still 10 after the resize handler, nothing was laid
  // out.
  log.Text1->Width(10);
  log.Form_Resize();
  EXPECT_EQ(log.Text1->Width(), 10);
  log.WindowState(controls::vbNormal);
  controls::DoEvents();
  EXPECT_EQ(log.Text1->Width(), innerWidth() - 100);
  // While the user drags the frame nothing is laid out; the release of the
  // mouse lays out in one step.
  QMdiSubWindow* sub = log.subWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  // A third along the frame and halfway down the strip above the form's contents, which is the
  // title bar, so the press reaches the sub-window and not the form.
  const QPoint title(sub->width() / 3, log.geometry().top() / 2);
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  // Set by the press and cleared by the release; while it is set the resizes below leave the text
  // box alone.
  EXPECT_TRUE(log.m_bSizing);
  for (int step = 1; step <= 5; ++step)
    sub->resize(sub->width() + 40, sub->height() + 30);
  controls::DoEvents();
  EXPECT_EQ(log.Text1->Height(), height);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_FALSE(log.m_bSizing);
  // Five steps of 40 by 30 pixels have made the window 200 by 150 larger, so there is room for the
  // text again and the height is worked out afresh from the inner height.
  EXPECT_EQ(log.Text1->Height(),
            innerHeight() - (log.title_label->Top() + log.title_label->Height() + 100));
  EXPECT_EQ(log.Text1->Width(), innerWidth() - 100);
}

}  // namespace
}  // namespace keld::app::runforms
