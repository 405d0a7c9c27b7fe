// The performance summary window in a frame of the test's own: its column
// widths, its minimum size and the layout that follows the user's drag, the
// bar, the unit list, Copy and Print, and its pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/results/forms/sum_perf_form.h"
#include "app/results/menu/summary_contents.h"
#include "app/results/menu/tests/summary_store.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::resultforms {
namespace {

using controls::Screen;

// Fixture that gives each test a filled summary store and a shown frame of 1000 by 700 pixels, in
// which open() puts the form. Prompts raised meanwhile are collected in boxes_ and answered with
// their default button, so no test waits for a user and a test can check that nothing was asked.
class SummaryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::setSummaryStore();
    gsProgramName = "KELD";
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1000, 700);
    frame_->Load();
    frame_->Show();
    // The handler captures this fixture, so TearDown has to put the old prompt back before the
    // fixture goes.
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(old_));
    // The form goes with its subwindow while the frame still stands. A test that deletes the
    // subwindow itself must set form_ to null, or it would be deleted a second time here.
    if (form_) {
      form_->Unload(controls::vbFormCode);
      delete form_->subWindow();
    }
    frame_.reset();
    clearResultsStore();
    clearResultsTexts();
    resetProgramState();
  }
  // Overwrites form_ without freeing an earlier form, so a test that opens several must unload and
  // delete each one first. The events are processed so that the pending show and resize work is
  // done before anything is measured.
  SumPerfForm& open() {
    form_ = new SumPerfForm;
    frame_->addChild(form_);
    form_->Show();
    QApplication::processEvents();
    return *form_;
  }
  // Width in twips of n nines, measured here from the font and not asked of the form, so that the
  // expected column widths are independent of it.
  int nines(int n) const {
    return Screen::toTwipsX(QFontMetrics(boldDesignFont()).horizontalAdvance(QString(n, '9')));
  }
  static QFont boldDesignFont() {
    QFont f = QApplication::font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
  }
  std::unique_ptr<controls::MdiForm> frame_;
  SumPerfForm* form_ = nullptr;
  platform::Prompt old_;
  std::vector<std::string> boxes_;
};

TEST_F(SummaryWindow, ColumnWidthsFollowTheTubeTypes) {
  for (int types : {1, 2, 3, 4}) {
    SCOPED_TRACE(types);
    // Set before open(), since the form is built afresh for each count and its widths are checked
    // against that count.
    giTubeTypeCount = static_cast<std::int16_t>(types);
    SumPerfForm& f = open();
    // The nines give each column its least width; a column is wider where
    // its widest value in any of the three unit sets needs it, so that no
    // value is cut.
    auto fitted = [&](int c, long least) {
      EXPECT_GE(f.Grid1->ColWidth(c), least) << c;
      // Index 0 comes last so that the list is back on its first entry after each column; the
      // checks below on the cell text and the list index rely on it.
      for (int set : {1, 2, 0}) {
        f.units_ddlist->ListIndex(set);
        EXPECT_GE(f.Grid1->ColWidth(c), f.Grid1->TextWidth(c)) << c << " in unit set " << set + 1;
      }
    };
    // The name column has room for 28 nines plus 5 percent, rounded to whole twips.
    fitted(0, std::lround(nines(28) * 1.05));
    // One or two tube types need nine nines in a value column, three need 11 and four need 15. The
    // columns between them stay at nine whatever the count.
    const int values = types == 3 ? 11 : types == 4 ? 15 : 9;
    for (int c : {1, 3, 5}) {
      fitted(c, nines(values));
      EXPECT_EQ(f.Grid1->ColAlignment(c), controls::grdAlignRight);
    }
    for (int c : {2, 4, 6})
      fitted(c, nines(9));
    EXPECT_EQ(f.Grid1->Rows(), 25);
    EXPECT_EQ(f.Grid1->Left(), 100);
    EXPECT_EQ(f.Caption(), "/cases/demo - RUN SUCCESSFUL WITH 3 WARNING(S)");
    EXPECT_EQ(f.Grid1->TextAt(20, 1), "1500");
    EXPECT_EQ(f.units_ddlist->ListIndex(), 0);
    f.Unload(controls::vbFormCode);
    delete f.subWindow();
    // Tells TearDown that the last round's form is already gone.
    form_ = nullptr;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SummaryWindow, MinimumSizeAndTheLayoutAfterADrag) {
  SumPerfForm& f = open();
  QMdiSubWindow* sub = f.subWindow();
  ASSERT_NE(sub, nullptr);
  const QSize loaded = sub->size();
  // The minimum width is kept in twips, but a window has whole pixels of 15 twips. A minimum of
  // 10007 twips, for example, rounds to 667 pixels, which is 10005 twips.
  EXPECT_EQ(Screen::toTwipsX(loaded.width()), std::lround(f.m_fMinWidth / 15.0f) * 15);
  sub->resize(loaded.width() - 100, loaded.height() - 100);
  QApplication::processEvents();
  EXPECT_EQ(sub->size(), loaded) << "no smaller than after loading";

  // Taken before the window grows, to show afterwards that the grid does not stretch with it.
  const int gridWidth = f.Grid1->Width(), gridHeight = f.Grid1->Height();
  sub->resize(loaded.width() + 200, loaded.height() + 100);
  QApplication::processEvents();
  // The expected positions are worked out from the form's own client size, not the subwindow's,
  // which includes the title bar and borders.
  const int W = Screen::toTwipsX(f.width()), H = Screen::toTwipsY(f.height());
  EXPECT_EQ(f.Command3->Top(), H - f.Command3->Height() - 68);
  EXPECT_EQ(f.units_ddlist->Left(), W - f.units_ddlist->Width() - 240);
  EXPECT_EQ(f.Frame1->Width(), W - f.Frame1->Left() - 117);
  EXPECT_EQ(f.Frame1->Top(), H - f.Frame1->Height() - 510);
  // The bar's outline fills the space up to the label on its right, so its width follows from
  // where the label lands.
  EXPECT_EQ(f.Shape1->Width(), f.Label2->Left() - f.Shape1->Left());
  EXPECT_EQ(f.GreyShape->Width(), W);
  EXPECT_EQ(f.GreyShape->Top(), H - f.GreyShape->Height());
  EXPECT_EQ(f.Grid1->Width(), gridWidth) << "the grid keeps its size";
  EXPECT_EQ(f.Grid1->Height(), gridHeight);

  // While the user drags the frame nothing moves; the end lays out once.
  const QPoint title(sub->width() / 3, f.geometry().top() / 2);
  // The point lies halfway down the strip above the form, which is the title bar. The press there
  // suspends the layout, and the resize below then stands in for the drag.
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  EXPECT_FALSE(f.m_bLayoutEnabled);
  const int closeTop = f.Command3->Top();
  sub->resize(sub->width() + 150, sub->height() + 90);
  QApplication::processEvents();
  EXPECT_EQ(f.Command3->Top(), closeTop);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_TRUE(f.m_bLayoutEnabled);
  EXPECT_EQ(f.Command3->Top(), Screen::toTwipsY(f.height()) - f.Command3->Height() - 68);
}

TEST_F(SummaryWindow, TheBarInEveryUnitSet) {
  SumPerfForm& f = open();
  const controls::Shape* fouling = f.Shape2;
  const controls::Shape* wall = f.Shape3;
  // The expected bands are computed from the outline's position after loading; the window is not
  // resized in this test, so they hold for all three unit sets.
  const ResistanceBands b = resistanceBands(f.Shape1->Left(), f.Shape1->Width());
  ASSERT_TRUE(b.shown);
  // Left and width of both bands in each unit set. The bands show shares of the resistance, so
  // changing units must not move them.
  std::vector<std::array<int, 4>> seen;
  for (int index : {0, 1, 2}) {
    f.units_ddlist->ListIndex(index);
    EXPECT_EQ(f.m_iUnitSet, index + 1);
    seen.push_back({fouling->Left(), fouling->Width(), wall->Left(), wall->Width()});
    EXPECT_TRUE(fouling->Visible() && wall->Visible());
    EXPECT_EQ(f.Grid1->TextAt(9, 2), index == 1 ? " lb/h" : " kg/h") << index;
    EXPECT_EQ(f.Grid1->TextAt(9, 0), "  Total mass flowrates");
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);
  EXPECT_EQ(seen[0][0], std::lround(b.foulingLeft));
  EXPECT_EQ(seen[0][1], std::lround(b.foulingWidth));
  // The store is changed behind the form's back, so the summary has to be filled again before the
  // bands can react.
  gfFilmCoeff[1] = 0.0f;
  f.sb_FillSummary();
  EXPECT_FALSE(fouling->Visible()) << "no bands without a tube-side film";
  EXPECT_FALSE(f.Shape4->Visible() || f.Shape5->Visible());
}

TEST_F(SummaryWindow, CopyPutsEveryRowOnTheClipboard) {
  SumPerfForm& f = open();
  EXPECT_TRUE(f.CanCopy() && f.CanPrint());
  EXPECT_FALSE(f.CanSelectAll());
  f.DoCopy();
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  // The form opens on list index 0, which is unit set 1, hence the contents of set 1.
  EXPECT_EQ(text, summaryCopyText(summaryContents(1).cells));
  // Seven cells are parted by six tabs. Empty cells keep their tabs, so the columns stay aligned
  // when pasted.
  EXPECT_NE(text.find("  Total (Input / Calculation)\t2  (1 / 1)\t\t3  (1 / 2)\t\t\t\r\n"),
            std::string::npos);
  EXPECT_EQ(f.Grid1->SelEndRow(), 0) << "the selection ends with the copy";
}

// The words of a PDF file with their tops in points, as pdftotext -bbox
// gives them, and its text by -layout with the ligatures read back as
// letters and runs of blanks as one.
struct PdfWords {
  std::vector<std::pair<std::string, double>> words;  // (word, yMin)
  std::string text;
};
// Runs pdftotext twice, since the layout text gives whole rows and the bbox output gives
// positions. If the tool yields nothing, the word list stays empty, which the caller checks before
// using its first word.
PdfWords readPdf(const std::string& path) {
  PdfWords out;
  QProcess layout;
  layout.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  layout.waitForFinished(20000);
  QString text = QString::fromUtf8(layout.readAllStandardOutput());
  // A font may join letters into one glyph, and a word such as "coefficient" would then not match
  // the cell text.
  text.replace(QChar(0xFB00), "ff").replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
  text.replace(QChar(0xFB03), "ffi").replace(QChar(0xFB04), "ffl");
  // Only blanks are joined; the line ends stay, because the rows are told apart by them.
  text.replace(QRegularExpression(" +"), " ");
  out.text = text.toStdString();
  QProcess bbox;
  bbox.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
  bbox.waitForFinished(20000);
  const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
  // Group 1 is the top and group 2 the word. The raw string needs its own delimiter because the
  // pattern itself contains a bracket followed by a quote.
  const QRegularExpression word(R"re(<word [^>]*yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    out.words.emplace_back(m.captured(2).toStdString(), m.captured(1).toDouble());
  }
  return out;
}

TEST_F(SummaryWindow, PrintHoldsEveryRowAndItsLastCell) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  SumPerfForm& f = open();
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/summary_print.pdf";
  const std::string plain = std::string(KELD_TEST_OUTPUT_DIR) + "/summary_print_top.pdf";
  // Files left by an earlier run must not stand in for output that this run failed to write.
  std::filesystem::remove(path);
  std::filesystem::remove(plain);
  controls::Printer& printer = controls::Printer::current();
  printer.OutputFile(path);
  f.DoPrint();
  // The same font's first line at the top of a page, to measure the gap.
  printer.OutputFile(plain);
  printer.FontName("Arial");
  printer.FontSize(10);
  printer.Print("Top");
  // Height in dots over dots per inch, times 72, gives points, the unit of yMin. At 600 dots per
  // inch a height of 100 dots would be 12 points.
  const double line = printer.TextHeight() * 72.0 / printer.Resolution();
  printer.EndDoc();
  printer.OutputFile("");
  const PdfWords printed = readPdf(path), top = readPdf(plain);
  ASSERT_FALSE(printed.words.empty());
  ASSERT_FALSE(top.words.empty());
  EXPECT_EQ(printed.words.front().first, "Velra");
  EXPECT_NEAR(printed.words.front().second - top.words.front().second, 3 * line, 1.0)
      << "three empty lines first";
  // A cell that reaches past the next column's position runs into the next
  // cell on paper (the pressures into their units): rows are compared
  // without blanks.
  auto blankless = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  // The leading line end lets the first row be searched like the others, between two line ends. A
  // row with its last cell cut off then fails to match.
  const std::string text = "\n" + blankless(printed.text);
  for (const auto& row : summaryContents(1).cells) {
    std::string expected;
    for (const std::string& cell : row)
      expected += blankless(cell);
    EXPECT_NE(text.find("\n" + expected + "\n"), std::string::npos)
        << "the row with its last cell: " << expected << "\n" << printed.text;
  }
  EXPECT_TRUE(boxes_.empty());
  // The page as poppler renders it.
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return;
  // With -singlefile the tool adds only ".png" to this name and no page number, and it renders
  // just the first page.
  const std::string page = std::string(KELD_TEST_OUTPUT_DIR) + "/summary_print_page";
  QProcess render;
  render.start("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(path),
                            QString::fromStdString(page)});
  ASSERT_TRUE(render.waitForFinished(20000));
  const QImage picture(QString::fromStdString(page + ".png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(testing::matchesControlImage(picture, "sum_perf_form_print", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST_F(SummaryWindow, Pictures) {
  SumPerfForm& f = open();
  EXPECT_TRUE(testing::matchesControlImage(&f, "sum_perf_form_si", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  // Same form, so the second picture also shows that changing the unit set redraws the contents.
  f.units_ddlist->ListIndex(1);
  EXPECT_TRUE(testing::matchesControlImage(&f, "sum_perf_form_british", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::resultforms
