// The results spreadsheet window opened by the stream commands in a frame of
// the test's own: what it shows, its layout and limits, its buttons, copy,
// print and pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/propoutput/forms/vran_spread_form.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/stream_commands.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/results/results_store.h"
#include "app/util/number_text.h"
#include "keld_test_paths.h"

namespace keld::app::propoutput {
namespace {

using controls::Screen;

// Fixture that gives each test its own MDI frame and installs it as the place where the stream
// commands open their windows. The open windows are reached through globals such as
// gfrmStreamPropSpread, so nothing may be left in them when the frame goes.
class SpreadWindow : public test::PropertyRead {
 protected:
  // The base set-up comes first, then the unit labels that captions and cells are built from. The
  // frame is loaded and shown before it is installed, because child widgets report isVisible() as
  // false under a hidden parent.
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    gsProgramName = "KELD";
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1200, 800);
    frame_->Load();
    frame_->Show();
    installPropertyWindows(frame_.get());
  }
  void TearDown() override {
    // The window globals are cleared while the frame still exists; after frame_.reset() they could
    // point at destroyed windows.
    resetPropertyWindows();
    frame_.reset();
    PropertyRead::TearDown();
  }
  // Streams of one pressure level each: two liquid and one vapour point, one
  // two-phase point; stream 1 with components 1 and 2.
  void streams(int n) {
    std::string sections = test::conp(n, n);
    for (int s = 1; s <= n; ++s) {
      // Each stream has a single pressure of its own, 5.0e5 * s Pa, so stream 1 is captioned "5.0
      // bar" and stream 2 "10.0 bar", and there is never a next pressure to step to.
      test::Prop p{.stream = double(s), .set = double(s), .pressure = 5.0e5 * s};
      p.liquid = {{300, 900, 4000, 0.001, 0.6, 0.02}, {310, 890, 4100, 0.0009, 0.6, 0.02}};
      p.vapour = {{400, 2, 2000, 1e-5, 0.02, 18}};
      p.twoPhase = {{330, 1e5, 0, 2e5, 1e-20, 1e-20}};
      sections += test::prop(p);
      // Stream 1 alone gets a composition, which is enough for the composition window to open on.
      if (s == 1) sections += test::frac(1, 1, 1, 2, std::vector<test::Component>(2));
    }
    readProperties(sections + test::cnam());
    // A failed ASSERT leaves this function but not the test that called it.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
  }
  static fVranSpread& windowOf(ResultsSpreadWindow* view) {
    fVranSpread* w = spreadWindowOf(view);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // The smallest size the user can give the window (its frame held there).
  static QSize minimumTrackSize(fVranSpread& w) {
    // 10 by 10 pixels is below each mode's limit, so the size read back after the events have run
    // is the limit itself.
    QMdiSubWindow* sub = w.subWindow();
    sub->resize(10, 10);
    QApplication::processEvents();
    return sub->size();
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

TEST_F(SpreadWindow, PropertyTableFromTheCommand) {
  streams(3);
  sb_ShowStreamPropOutput();
  fVranSpread& w = windowOf(gfrmStreamPropSpread);
  // Showing and resizing finish in posted events, so they are run before visibility and positions
  // are read.
  QApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Caption(), "Stream  1 At 5.0 bar");
  EXPECT_EQ(w.ssVranSpread->GetText(1, 1), "Liquid Temperature");
  // Cells are addressed as (column, row): names stand in column 1, units in column 2 and values
  // from column 3. The first liquid point, 300 K, shows as 26.85 in the SI set.
  EXPECT_EQ(w.ssVranSpread->GetText(3, 1), formatNumberPattern(300 - 273.15, "####0.00"));
  EXPECT_EQ(w.ssVranSpread->MaxRows(), 12);
  EXPECT_EQ(w.ssVranSpread->RowsFrozen(), 1);
  EXPECT_EQ(w.bNextStream->Caption(), "&Next Stream");
  EXPECT_EQ(w.bPrevPressure->Caption(), "Pre&vious Pressure");
  for (QWidget* shown : std::initializer_list<QWidget*>{w.bClose, w.bPlot, w.bNextStream,
                                                        w.bPrevStream, w.bNextPressure,
                                                        w.bPrevPressure})
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  // These controls exist in each mode but start hidden. The unit list is among them on opening and
  // appears after the first step to another stream.
  for (QWidget* hidden : std::initializer_list<QWidget*>{w.bCancel, w.bMorePoints,
                                                         w.bFewerPoints, w.bRedistributors,
                                                         w.ComboUnits, w.tbTitle})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  // Stream 1 of 3 has a next stream but no previous one, and its one pressure leaves nothing to
  // step to.
  EXPECT_FALSE(w.bPrevStream->isEnabled());
  EXPECT_TRUE(w.bNextStream->isEnabled());
  EXPECT_FALSE(w.bNextPressure->isEnabled());

  // The layout: two rows above the bottom edge, 10 twips apart.
  const int W = Screen::toTwipsX(w.width()), H = Screen::toTwipsY(w.height());
  EXPECT_EQ(w.bClose->Left(), W - w.bClose->Width() - 100);
  EXPECT_EQ(w.bClose->Top(), H - w.bClose->Height() - 100);
  EXPECT_EQ(w.bPlot->Left(), w.bClose->Left() - w.bPlot->Width() - 100);
  EXPECT_EQ(w.bPrevPressure->Left(), w.bPlot->Left() - w.bPrevPressure->Width() - 100);
  // The two pressure buttons form a column: Previous on the level of Close, Next straight above
  // it.
  EXPECT_EQ(w.bNextPressure->Left(), w.bPrevPressure->Left());
  EXPECT_EQ(w.bNextPressure->Top(), w.bClose->Top() - w.bNextPressure->Height() - 10);
  EXPECT_EQ(w.bNextStream->Top(), w.bNextPressure->Top());
  EXPECT_EQ(w.bPrevStream->Left(), w.bPrevPressure->Left() - w.bPrevStream->Width() - 100);
  EXPECT_TRUE(boxes.empty());

  // Twice: one window.
  sb_ShowStreamPropOutput();
  QApplication::processEvents();
  // processEvents() does not deliver deferred deletions, so a window that the second command
  // unloaded would still be counted without this call.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int open = 0;
  for (QMdiSubWindow* sub : frame_->area()->subWindowList())
    if (qobject_cast<fVranSpread*>(sub->widget())) ++open;
  EXPECT_EQ(open, 1);
}

TEST_F(SpreadWindow, ButtonsStepAndTheUnitListAppears) {
  streams(3);
  sb_ShowStreamPropOutput();
  fVranSpread& w = windowOf(gfrmStreamPropSpread);
  w.bNextStream->click();
  EXPECT_EQ(w.Caption(), "Stream  2 At 10.0 bar");
  EXPECT_TRUE(w.ComboUnits->isVisible());
  EXPECT_EQ(w.ComboUnits->ListIndex(), 0);
  EXPECT_TRUE(w.bPrevStream->isEnabled());
  // Setting the index from code raises the list's Click as a user's choice does. Index 1 is
  // British, the second unit set, so the unit column now shows label [8][2].
  w.ComboUnits->ListIndex(1);
  EXPECT_EQ(w.Caption().substr(0, 9), "Stream  2");
  EXPECT_EQ(w.ssVranSpread->GetText(2, 2), gsResultUnitLabels[8][2]);
  w.bNextStream->click();
  // Two steps from stream 1 reach stream 3, the last, where Next Stream has to go grey.
  EXPECT_FALSE(w.bNextStream->isEnabled());
  // Plot opens the plot of the window's stream.
  w.bPlot->click();
  EXPECT_NE(gfrmPlotWindow, nullptr);
  EXPECT_TRUE(boxes.empty());

  // Close: the window goes after its click and the variable lets go.
  w.bClose->click();
  // The click merely queues the unload. processEvents() runs it, which clears the global and posts
  // the deletion; the next line carries the deletion out.
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gfrmStreamPropSpread, nullptr);
  for (QMdiSubWindow* sub : frame_->area()->subWindowList())
    EXPECT_EQ(qobject_cast<fVranSpread*>(sub->widget()), nullptr);
}

TEST_F(SpreadWindow, NothingMovesDuringADragAndNarrowWindowsShowLess) {
  streams(1);
  sb_ShowStreamPropOutput();
  fVranSpread& w = windowOf(gfrmStreamPropSpread);
  QMdiSubWindow* sub = w.subWindow();
  ASSERT_NE(sub, nullptr);
  // The drag messages are handed to the form directly, as no mouse drags the frame here. Between
  // enter and exit the form ignores resizes, so bClose keeps its old top although the window has
  // grown by 90 pixels.
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int closeTop = w.bClose->Top();
  sub->resize(sub->width() + 60, sub->height() + 90);
  QApplication::processEvents();
  EXPECT_EQ(w.bClose->Top(), closeTop);
  // Leaving the drag lays the form out once for its final size, which puts bClose back 100 twips
  // above the bottom edge.
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  EXPECT_EQ(w.bClose->Top(), Screen::toTwipsY(w.height()) - w.bClose->Height() - 100);

  const int cols = w.ssVranSpread->VisibleCols(), rows = w.ssVranSpread->VisibleRows();
  w.resize(200, 180);
  QApplication::processEvents();
  EXPECT_LT(w.ssVranSpread->VisibleCols(), cols);
  EXPECT_LT(w.ssVranSpread->VisibleRows(), rows);
  // Nothing fits in 20 pixels, yet one column and one row remain: the shrinking loops stop at 1.
  w.resize(20, 20);
  QApplication::processEvents();
  EXPECT_EQ(w.ssVranSpread->VisibleCols(), 1);
  EXPECT_EQ(w.ssVranSpread->VisibleRows(), 1);
}

TEST_F(SpreadWindow, MinimumSizesByMode) {
  streams(1);
  sb_ShowStreamTHXOutput();
  sb_ShowStreamCompOutput();
  // The limits are twips divided by 15 per pixel and rounded: 8190 gives 546, 5360 gives 357 and
  // the common height of 3500 gives 233.
  EXPECT_EQ(minimumTrackSize(windowOf(gfrmTHXSpread)), QSize(546, 233));
  EXPECT_EQ(minimumTrackSize(windowOf(gfrmCompSpread)), QSize(357, 233));
  // A form takes its mode from these globals when it loads, so they are set before the new form is
  // made. The profile width of 6775 twips comes to 451.67 and rounds to 452 pixels.
  gbSpreadShowsComposition = false;
  gbSpreadShowsProfile = true;
  auto* profile = new fVranSpread;
  frame_->addChild(profile);
  profile->Show();
  EXPECT_EQ(minimumTrackSize(*profile), QSize(452, 233));
  // The form is made with new and never deleted here: unloading it posts its own deletion, which
  // the next line delivers.
  profile->Unload();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The flag is global and would put a form loaded by a later test into profile mode.
  gbSpreadShowsProfile = false;
}

TEST_F(SpreadWindow, CopyGivesTheTableAsText) {
  streams(1);
  sb_ShowStreamTHXOutput();
  fVranSpread& w = windowOf(gfrmTHXSpread);
  EXPECT_TRUE(w.CanCopy() && w.CanPrint());
  EXPECT_FALSE(w.CanSelectAll());
  w.DoCopy();
  const std::string si = gsResultUnitLabels[12][1];
  // Cells are parted by tabs and rows end in CR LF, the last one too. The single data row is the
  // two-phase point: 330 K shows as 56.85, and the enthalpies 1e5 and 2e5 show as 100.00 and
  // 200.00.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "Temperature (" + gsResultUnitLabels[2][1] + ")\tSpec Enth (" + si +
                ")\tQuality\tEff Lat Heat (" + si + ")\r\n" +
                formatNumberPattern(330 - 273.15, "####0.00") + "\t100.00\t0.000\t200.00\r\n");
}

// The words of a PDF file with their left edges in points, and its text.
struct PdfText {
  std::vector<std::pair<std::string, double>> words;  // (word, xMin)
  std::string text;
};
// Runs pdftotext twice, once for text in reading layout and once for word boxes. If the tool fails
// or takes longer than 20 seconds the result is short or empty, which the caller catches by
// asserting that there are words.
PdfText readPdf(const std::string& path) {
  PdfText out;
  QProcess layout;
  layout.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  layout.waitForFinished(20000);
  QString text = QString::fromUtf8(layout.readAllStandardOutput());
  // The layout mode pads with blanks to keep columns, so runs are cut to one blank; captions have
  // to be squeezed the same way before they are searched for.
  text.replace(QRegularExpression(" +"), " ");
  out.text = text.toStdString();
  QProcess bbox;
  bbox.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
  bbox.waitForFinished(20000);
  const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
  // The pattern itself contains a bracket followed by a quote, which would end a plain raw string,
  // hence the "re" delimiter. Group 1 is the left edge and group 2 the word.
  const QRegularExpression word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    out.words.emplace_back(m.captured(2).toStdString(), m.captured(1).toDouble());
  }
  return out;
}

TEST_F(SpreadWindow, PrintedHeaderFooterAndMargins) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  streams(1);
  // Set 3 is Metric. It is chosen before the window opens, because the caption takes its pressure
  // label from the current set.
  giResultsUnitSet = 3;
  gsCaseFile = "/cases/north/cooler.KDI";
  // The slash checks that it survives the header's own "/" codes, and the trailing blanks check
  // that the title is trimmed.
  gsTitleLines[1] = "Cooler A/B revamp   ";
  sb_ShowStreamPropOutput();
  fVranSpread& w = windowOf(gfrmStreamPropSpread);
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  controls::Printer& printer = controls::Printer::current();
  // Landscape whatever an earlier test left, for the page's picture.
  const int orientation = printer.Orientation();
  printer.Orientation(2);
  auto print = [&](const char* name) {
    const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/" + name;
    // An older file of this name is removed first, so a print that writes nothing cannot pass on
    // last run's output.
    std::filesystem::remove(path);
    printer.OutputFile(path);
    w.DoPrint();
    printer.OutputFile("");
    return readPdf(path);
  };
  const std::string caption = w.Caption();
  // The caption has two blanks after "Stream", while the PDF text has its runs squeezed to one.
  const std::string printedCaption =
      QString::fromStdString(caption).replace(QRegularExpression(" +"), " ").toStdString();
  EXPECT_NE(caption.find(gsResultUnitLabels[3][3]), std::string::npos);
  PdfText p = print("spread_print.pdf");
  EXPECT_NE(p.text.find("Cooler A/B revamp"), std::string::npos) << p.text;
  EXPECT_EQ(p.text.find("A//B"), std::string::npos);
  EXPECT_NE(p.text.find(printedCaption), std::string::npos) << "the Metric label whole\n" << p.text;
  EXPECT_NE(p.text.find("File: cooler.KDI"), std::string::npos);
  EXPECT_NE(p.text.find("Liquid Temperature"), std::string::npos);
  // This line belongs to the header only when caption and title are the same, which is tested
  // further down.
  EXPECT_EQ(p.text.find("Results Summary"), std::string::npos);
  ASSERT_FALSE(p.words.empty());
  EXPECT_EQ(p.words.front().first, "Cooler");
  double left = 1e9;
  for (const auto& word : p.words)
    left = std::min(left, word.second);
  // The margin of 1440 twips is one inch, or 72 points, and the leftmost word on the page must
  // start there.
  EXPECT_NEAR(left, 72.0, 1.5) << "one inch on the left";

  // A caption equal to the title line: "Results Summary" under it.
  gsTitleLines[1] = caption;
  p = print("spread_print_summary.pdf");
  const std::size_t title = p.text.find(printedCaption),
                    summary = p.text.find("Results Summary");
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(summary, std::string::npos);
  EXPECT_LT(title, summary);
  EXPECT_TRUE(boxes.empty());

  // The printer object is shared by the whole program, so the orientation found at the start is
  // put back.
  printer.Orientation(orientation);
  // The first printed page as a picture (72 dots an inch), against its
  // control image: the header lines, the table's columns and the footer in
  // their places.
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return;
  const std::string pdf = std::string(KELD_TEST_OUTPUT_DIR) + "/spread_print.pdf";
  const std::string png = std::string(KELD_TEST_OUTPUT_DIR) + "/spread_print_page";
  std::filesystem::remove(png + ".png");
  // With -singlefile the tool adds just ".png" to the name, without a page number. At 72 dots an
  // inch one pixel is one point.
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "72", "-png", "-singlefile", "-f", "1", "-l", "1",
                                           QString::fromStdString(pdf), QString::fromStdString(png)}),
            0);
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(testing::matchesControlImage(page, "spread_printed_page", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST_F(SpreadWindow, Pictures) {
  streams(2);
  sb_ShowStreamPropOutput();
  sb_ShowStreamTHXOutput();
  sb_ShowStreamCompOutput();
  // All three windows are open in one frame; their pending layout is finished before each is
  // drawn.
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&windowOf(gfrmStreamPropSpread), "spread_properties",
                                           KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(testing::matchesControlImage(&windowOf(gfrmTHXSpread), "spread_heat_release",
                                           KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(testing::matchesControlImage(&windowOf(gfrmCompSpread), "spread_composition",
                                           KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::propoutput
