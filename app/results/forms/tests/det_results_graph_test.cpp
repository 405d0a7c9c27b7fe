// The detailed results graph window in a frame of the test's own, with
// averages set here and a stand-in for the detailed results window it takes
// its place from: the lines it draws, zoom and return, the layout that
// waits for the user's first drag, its print and its pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/forms/det_results_graph_form.h"
#include "app/results/forms/result_windows.h"
#include "app/results/forms/summary_windows.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/string_resources.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::resultforms {
namespace {

using controls::Screen;

class DetailedGraphWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    gfResultsVersion = 13.1f;
    sb_BuildResultsTexts();
    gsProgramName = "KELD";
    gsCasePath = "/cases/aircooler.KDI";
    giResultsUnitSet = 1;
    giNumPasses = 4, giTubeRows = 3, giIntervalSteps = 5;
    gfTubeLength2 = 6.0f;
    gfPassAverages = {};
    gfRowAverages = {};
    // Temperatures rising along each pass, a little higher pass by pass;
    // the rows a little apart.
    for (std::size_t q = 1; q <= 11; ++q)
      for (std::size_t n = 0; n <= 5; ++n) {
        for (std::size_t p = 1; p <= 4; ++p)
          gfPassAverages[q][n][p] = static_cast<float>(40 + 10 * p + 2 * n + q);
        for (std::size_t r = 1; r <= 3; ++r)
          gfRowAverages[q][n][r] = static_cast<float>(45 + 5 * r + 3 * n + q);
      }
    gbDetGraphZoomed = false;
    const auto table = readStringResourceFile(KELD_SOURCE_DIR "/app/mainform/resources/strings.txt");
    setStringResourceReader([table](int id) { return table.at(id); });
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1000, 700);
    frame_->Load();
    frame_->Show();
    setResultFormsFrame(frame_.get());
    installSummaryAndGraphWindows(resultsWindowServices());
    // The detailed results window's stand-in: its place and size.
    detailed_ = new controls::Form;
    frame_->addChild(detailed_);
    detailed_->Load();
    detailed_->Move(300, 150, 10200, 7200);
    detGraphHost().detailedResults = [this]() -> controls::Form* { return detailed_; };
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(old_));
    resetSummaryAndGraph();
    resetResultsWindowServices();
    setResultFormsFrame(nullptr);
    frame_.reset();
    setStringResourceReader({});
    clearResultsStore();
    clearResultsTexts();
    resetProgramState();
    gbDetGraphZoomed = false;
  }
  // The detailed results window's opening of the graph for a quantity.
  frmDetResultsGraph& open(int quantity, int byRow = 0) {
    gvDetQuantity = static_cast<std::int16_t>(quantity);
    giAverageMode = static_cast<std::int16_t>(byRow);
    const auto& g = resultsWindowServices().frmDetResultsGraph;
    g.Unload();
    detailed_->Hide();
    g.Show();
    g.Sizing(true);
    QApplication::processEvents();
    return detResultsGraph();
  }
  // The points of set s as the chart holds them.
  static std::vector<std::pair<double, double>> points(controls::Graph& g, int set) {
    std::vector<std::pair<double, double>> out;
    g.ThisSet(set);
    for (int p = 1; p <= g.NumPoints(); ++p) {
      g.ThisPoint(p);
      out.emplace_back(g.XPosData(), g.GraphData());
    }
    return out;
  }
  std::unique_ptr<controls::MdiForm> frame_;
  controls::Form* detailed_ = nullptr;
  platform::Prompt old_;
  std::vector<std::string> boxes_;
};

TEST_F(DetailedGraphWindow, OneLinePerPassEvenPassesBack) {
  frmDetResultsGraph& w = open(2);
  controls::Graph& g = *w.gphDetResults;
  EXPECT_EQ(w.Caption(), "KELD Results - Detailed Results");
  EXPECT_EQ(g.GraphTitle(), "File: aircooler.KDI");
  EXPECT_EQ(g.LeftTitle(), "T/S Temp., " + gsResultUnitLabels[2][1]);
  EXPECT_EQ(g.BottomTitle(), "Tube length, " + gsResultUnitLabels[6][1]);
  EXPECT_EQ(g.NumSets(), 4);
  EXPECT_EQ(g.NumPoints(), 6);
  EXPECT_TRUE(g.LegendShown());
  const auto pass1 = points(g, 1), pass2 = points(g, 2);
  EXPECT_EQ(pass1.front(), (std::pair<double, double>{0, 53}));
  EXPECT_DOUBLE_EQ(pass1.back().first, 6000) << "millimetres";
  EXPECT_DOUBLE_EQ(pass2.front().first, 6000) << "the second pass from the far end";
  EXPECT_DOUBLE_EQ(pass2.back().first, 0);
  g.ThisPoint(1);
  EXPECT_EQ(g.LegendText(), "Pass  1");
  EXPECT_EQ(g.PropertyText(62), "Pass  1");
  EXPECT_EQ(g.Property(115), 1) << "the X axis spans the data";
  EXPECT_EQ(g.Property(122), 0) << "the Y axis starts at zero until zoomed";
  EXPECT_EQ(w.cmdZoomGraph->Caption(), "&Zoom");
  EXPECT_EQ(w.Width(), detailed_->Width()) << "in the detailed results window's place";
  EXPECT_EQ(w.Top(), detailed_->Top());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DetailedGraphWindow, PerRowAndAnIncrementCountItCannotDraw) {
  frmDetResultsGraph& w = open(7, 1);
  controls::Graph& g = *w.gphDetResults;
  EXPECT_EQ(g.NumSets(), 3);
  EXPECT_EQ(g.NumPoints(), 5);
  const auto row2 = points(g, 2);
  EXPECT_DOUBLE_EQ(row2.front().first, 600) << "the middle of the first increment";
  EXPECT_DOUBLE_EQ(row2.back().first, 5400) << "rows are never drawn back";
  g.ThisPoint(3);
  EXPECT_EQ(g.LegendText(), "Row  3");
  giIntervalSteps = 0;
  frmDetResultsGraph& empty = open(2);
  controls::Graph& e = *empty.gphDetResults;
  EXPECT_EQ(e.LeftTitle(), "T/S Temp., " + gsResultUnitLabels[2][1]);
  for (int s = 1; s <= e.NumSets(); ++s)
    for (const auto& [x, y] : points(e, s)) {
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
      EXPECT_EQ(y, 0) << "no point given";
    }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(DetailedGraphWindow, ZoomReturnAndAnotherQuantity) {
  frmDetResultsGraph& w = open(2);
  w.cmdZoomGraph->click();
  EXPECT_TRUE(gbDetGraphZoomed);
  QApplication::processEvents();
  frmDetResultsGraph& zoomed = detResultsGraph();
  EXPECT_TRUE(zoomed.Loaded());
  EXPECT_EQ(zoomed.cmdZoomGraph->Caption(), "Un&zoom");
  EXPECT_EQ(zoomed.gphDetResults->Property(122), 1);
  // Return: the detailed results window takes the graph's place and size.
  zoomed.Move(450, 300, 11000, 7800);
  zoomed.cmdReturnGraph->click();
  EXPECT_TRUE(detailed_->Visible());
  EXPECT_EQ(detailed_->Width(), zoomed.Width());
  EXPECT_EQ(detailed_->Height(), zoomed.Height());
  EXPECT_EQ(detailed_->Left(), zoomed.Left());
  EXPECT_EQ(detailed_->Top(), zoomed.Top());
  frmDetResultsGraph& next = open(5);
  EXPECT_EQ(next.cmdZoomGraph->Caption(), "Un&zoom") << "the zoom lasts";
  EXPECT_EQ(next.gphDetResults->LeftTitle().rfind("Metal Temp.", 0), 0u);
  next.cmdZoomGraph->click();
  QApplication::processEvents();
  EXPECT_FALSE(gbDetGraphZoomed);
  EXPECT_EQ(detResultsGraph().cmdZoomGraph->Caption(), "&Zoom");
}

TEST_F(DetailedGraphWindow, ButtonsWaitForTheFirstDrag) {
  frmDetResultsGraph& w = open(2);
  QMdiSubWindow* sub = w.subWindow();
  ASSERT_NE(sub, nullptr);
  const int zoomLeft = w.cmdZoomGraph->Left();
  sub->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(w.cmdZoomGraph->Left(), zoomLeft) << "a maximise right after opening moves nothing";
  sub->showNormal();
  QApplication::processEvents();
  const QPoint title(sub->width() / 3, w.geometry().top() / 2);
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_FALSE(w.Sizing());
  sub->showMaximized();
  QApplication::processEvents();
  const int W = Screen::toTwipsX(w.width()), H = Screen::toTwipsY(w.height());
  EXPECT_EQ(w.cmdZoomGraph->Left(), W - w.cmdZoomGraph->Width() - 300);
  EXPECT_EQ(w.cmdZoomGraph->Top(), H - w.cmdZoomGraph->Height() - 100);
  EXPECT_EQ(w.cmdReturnGraph->Left(), w.cmdZoomGraph->Left() - w.cmdReturnGraph->Width() - 300);
  EXPECT_EQ(frmKELDOut::widthOf(w.gphDetResults), W);
  EXPECT_NEAR(frmKELDOut::heightOf(w.gphDetResults), w.cmdReturnGraph->Top() - 100, 15)
      << "to the pixel";
  EXPECT_NE(w.cmdZoomGraph->Left(), zoomLeft);
}

TEST_F(DetailedGraphWindow, PrintShowsReturnNotZoom) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm";
  frmDetResultsGraph& w = open(2);
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/det_graph_print.pdf";
  std::filesystem::remove(path);
  controls::Printer::current().OutputFile(path);
  EXPECT_TRUE(w.CanPrint() && w.CanCopy());
  w.DoPrint();
  controls::Printer::current().OutputFile("");
  EXPECT_TRUE(w.cmdZoomGraph->Visible()) << "shown again after the print";
  const std::string page = std::string(KELD_TEST_OUTPUT_DIR) + "/det_graph_print_page";
  QProcess render;
  render.start("pdftoppm", {"-png", "-r", "40", "-singlefile", QString::fromStdString(path),
                            QString::fromStdString(page)});
  ASSERT_TRUE(render.waitForFinished(20000));
  const QImage picture(QString::fromStdString(page + ".png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(testing::matchesControlImage(picture, "det_graph_print", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST_F(DetailedGraphWindow, Pictures) {
  EXPECT_TRUE(testing::matchesControlImage(&open(2), "det_graph_per_pass", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(testing::matchesControlImage(&open(6, 1), "det_graph_per_row", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  open(2).cmdZoomGraph->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&detResultsGraph(), "det_graph_zoomed", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::resultforms
