// The detailed results window over fixture stores, in a frame of the test's
// own: what a user sees on its three pages, its units list, buttons, copy
// and print, and its pictures.

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/forms/result_windows.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/menu/results_menu.h"
#include "app/results/menu/results_views.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::resultforms {
namespace {

namespace fs = std::filesystem;

class KeldOut : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    resetCaseNames();
    clearResultsStore();
    clearFlowMapTables();
    sb_InitUnitTables();
    sb_BuildResultsTexts();
    resetResultsWindowServices();
    gsProgramName = "KELD";
    gsCaseStem = "/cases/condenser", gsCaseName = "condenser";
    giResultsUnitSet = 1;
    giNumPasses = 2;
    gfTSInNozzlePD = 2000, gfTSOutNozzlePD = 1500, gfTSInHeaderPD = 800, gfTSOutHeaderPD = 700;
    gfTSPassPD[2][1] = 20000, gfTSPassPD[2][2] = 10000;
    for (int k = 1; k <= 13; ++k) gfXSidePDParts[k] = 10.0f * k;
    gfXSidePDParts[5] = -120;
    giInletNozzleCount = 1, giOutletNozzleCount = 1;
    gfInletNozzle[3] = 0.1524f, gfOutletNozzle[3] = 0.1016f;
    gfLiqDensityIn[1] = 800, gfLiqDensityOut[1] = 800, gfInNozzleVelocity[1] = 2;
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1000, 700);
    frame_->Load();
    frame_->Show();
    setResultFormsFrame(frame_.get());
    installResultWindows(resultsWindowServices());
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(old_));
    resetResultForms();
    setResultFormsFrame(nullptr);
    resetResultsWindowServices();
    frame_.reset();
    controls::Forms::clear();
    giTableOption = 0, gbCopyTable = false;
    resetProgramState();
  }
  frmKELDOut& open() {
    frmKELDOut& w = keldOut();
    w.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  std::string outputDir() const { return KELD_TEST_OUTPUT_DIR; }

  std::unique_ptr<controls::MdiForm> frame_;
  std::vector<std::string> boxes_, log_;
  platform::Prompt old_;
};

TEST_F(KeldOut, OpensOnTheNozzleTableOfALiquidStream) {
  giStreamInfo5[1] = 1;
  frmKELDOut& w = open();
  EXPECT_EQ(w.Tag, "2");
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Nozzle details");
  EXPECT_EQ(w.tabOutput->Tab(), 0);
  EXPECT_FALSE(w.cmdChart->isVisible());
  EXPECT_FALSE(w.tabOutput->TabVisible(2));
  for (controls::Frame* f : w.Frame1) EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(w.cmbUnits->Text(), "SI");
  EXPECT_EQ(w.spdTable->MaxCols(), 6);
  EXPECT_EQ(w.Label1->Caption(), "File: /cases/condenser");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(KeldOut, BritishResultsOpenInBritishUnits) {
  giResultsUnitSet = 2;
  frmKELDOut& w = open();
  EXPECT_EQ(w.cmbUnits->Text(), "British");
  w.Label1->setFocus();
  EXPECT_NE(w.spdTable->GetText(3, 0).find(gsResultUnitLabels[6][2]), std::string::npos);
}

TEST_F(KeldOut, TubeSideTableAndItsChart) {
  frmKELDOut& w = open();
  w.optTableOption[1]->click();
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Tubeside Pressure Drop");
  EXPECT_EQ(w.spdTable->MaxCols(), 3);
  ASSERT_TRUE(w.cmdChart->isVisible());
  EXPECT_FALSE(w.cmdFanCurve->isVisible());
  w.cmdChart->click();
  EXPECT_EQ(w.cmdChart->Caption(), "&Table");
  EXPECT_TRUE(w.gphChart[0]->isVisible());
  EXPECT_FALSE(w.spdTable->isVisible());
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Tubeside Pressure Drop ");
  controls::Graph& g = *w.gphChart[0];
  g.ThisSet(1), g.ThisPoint(5);
  EXPECT_NEAR(g.GraphData(), 0.3, 1e-6);
  w.cmdChart->click();
  EXPECT_EQ(w.cmdChart->Caption(), "Cha&rt");
  EXPECT_TRUE(w.spdTable->isVisible());
  EXPECT_FALSE(w.gphChart[0]->isVisible());
}

TEST_F(KeldOut, XSideChartRedrawsOnAUnitsChangeAndTheFanButtonFollowsTheOption) {
  giFanCurveMode = 2;
  frmKELDOut& w = open();
  w.optTableOption[2]->click();
  EXPECT_TRUE(w.cmdFanCurve->isVisible());
  EXPECT_FALSE(w.cmdFanCurve->isEnabled());
  w.cmdChart->click();
  controls::Graph& g = *w.gphChart[1];
  g.ThisPoint(5);
  EXPECT_LT(g.GraphData(), 0);
  g.ThisPoint(1);
  EXPECT_NEAR(g.GraphData(), 10, 1e-4);
  w.cmbUnits->ListIndex(1);
  g.ThisPoint(1);
  EXPECT_NEAR(g.GraphData(), 10 / 249.089, 1e-5);
  w.cmdChart->click();
  EXPECT_TRUE(w.cmdFanCurve->isVisible());
}

TEST_F(KeldOut, CopyPutsThePageZeroTableOnTheClipboard) {
  frmKELDOut& w = open();
  w.tabOutput->Tab(2 - 1);
  EXPECT_FALSE(w.CanCopy());
  EXPECT_FALSE(w.CanPrint());
  EXPECT_FALSE(w.CanSelectAll());
  w.tabOutput->Tab(0);
  ASSERT_TRUE(w.CanCopy());
  w.DoCopy();
  const std::string text = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(text.find("Diameter  mm"), std::string::npos) << text;
  EXPECT_NE(text.find("Inlet\t"), std::string::npos) << text;
  EXPECT_EQ(boxes_, std::vector<std::string>{"Table copied to clipboard."});
  // On screen again: headings broken over two lines.
  EXPECT_EQ(w.spdTable->GetText(3, 0), "Diameter\r\nmm");
}

TEST_F(KeldOut, DetailedResultsPage) {
  frmKELDOut& w = open();
  w.tabOutput->Tab(1);
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Detailed Results");
  for (int k = 0; k <= 10; ++k) EXPECT_FALSE(w.rbDetResults[k]->isEnabled()) << k;
  EXPECT_TRUE(w.lblLabelNote->isVisible());
  EXPECT_EQ(w.lblOptDetResults[3]->Caption(), gsDetQuantityNames[3]);
  // The page's numbers: the frames and the second column.
  EXPECT_EQ(w.fraOptDetResults->Left(), 3100);
  EXPECT_EQ(w.fraOptDetResults->Width(), 5700);
  EXPECT_EQ(w.fraOptDetResults->Height(), 3390);
  EXPECT_EQ(w.fraAveResults->Width(), 2400);
  EXPECT_EQ(w.fraAveResults->Height(), 1440);
  EXPECT_EQ(w.rbDetResults[8]->Top(), 2200);
  EXPECT_EQ(w.rbDetResults[8]->Left(), 3150);
  EXPECT_EQ(w.lblLabelNote->Left(), 300);

  // With data the options come on again; Row Average goes back to Pass.
  giIntervalCount = 1, giIntervalSteps = 2, giTubeRows = 1;
  giIntervalValue3[1] = 1, giIntervalValue4[1] = 1, giIntervalValue6[1] = 1;
  gfIntervalData[3][1][1] = 40;
  gfResultsVersion = 13.1f;
  w.rbAveResults[1]->click();
  EXPECT_EQ(giAverageMode, 1);
  w.tabOutput->Tab(0);
  w.tabOutput->Tab(1);
  EXPECT_TRUE(w.rbAveResults[0]->Value());
  EXPECT_EQ(giAverageMode, 0);
  EXPECT_TRUE(w.rbDetResults[2]->isEnabled());
  EXPECT_FALSE(w.rbDetResults[3]->isEnabled());
  // Without the graph window the results window stays.
  w.rbDetResults[2]->click();
  EXPECT_EQ(gvDetQuantity, 2);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(boxes_.back(), "The frmDetResultsGraph window is not in this build.");
}

TEST_F(KeldOut, GraphWindowReplacesTheResultsWindow) {
  std::vector<std::string>& log = log_;
  resultsWindowServices().frmDetResultsGraph.Show = [&] { log.push_back("show"); };
  resultsWindowServices().frmDetResultsGraph.Unload = [&] { log.push_back("unload"); };
  resultsWindowServices().frmDetResultsGraph.Sizing = [&](bool on) {
    log.push_back(on ? "sizing" : "not sizing");
  };
  giIntervalCount = 1, giIntervalSteps = 1, giTubeRows = 1;
  giIntervalValue3[1] = 1, giIntervalValue4[1] = 1, giIntervalValue6[1] = 1;
  gfIntervalData[5][1][1] = 1;
  frmKELDOut& w = open();
  w.tabOutput->Tab(1);
  w.rbDetResults[4]->click();
  EXPECT_EQ(log, (std::vector<std::string>{"unload", "show", "sizing"}));
  EXPECT_FALSE(w.isVisible());
  // Its unload takes the graph window with it.
  log.clear();
  w.Unload(controls::vbFormCode);
  EXPECT_EQ(log, std::vector<std::string>{"unload"});
}

TEST_F(KeldOut, HorizontalFlowMaps) {
  giStreamInfo5[1] = 2;
  gfTubeInclination = 0;
  giIntervalCount = 1, giIntervalSteps = 1;
  giIntervalValue4[1] = 1;
  gfIntervalData[18][1][1] = 1, gfIntervalData[19][1][1] = 0.5f;
  gfIntervalData[20][1][1] = 1, gfIntervalData[21][1][1] = 3;
  frmKELDOut& w = open();
  ASSERT_TRUE(w.tabOutput->TabVisible(2));
  w.tabOutput->Tab(2);
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Flow Maps");
  for (controls::Graph* g : w.Graph1) EXPECT_TRUE(g->isVisible());
  EXPECT_FALSE(w.Graph2->isVisible());
  EXPECT_EQ(w.Label3->Caption(), "Horizontal Flow");
  EXPECT_FLOAT_EQ(gfMapFrX[1][1], 1);

  // Each regime label lies inside its chart.
  for (int k = 0; k <= 9; ++k) {
    controls::Frame* f = w.Frame1[k];
    ASSERT_TRUE(f->isVisible()) << k;
    const int map = k <= 4 ? 0 : (k <= 7 ? 1 : 2);
    const QRect chart(w.Graph1[map]->mapTo(&w, QPoint(0, 0)), w.Graph1[map]->size());
    const QRect label(f->mapTo(&w, QPoint(0, 0)), f->size());
    EXPECT_TRUE(chart.contains(label)) << k;
  }
  w.tabOutput->Tab(0);
  for (controls::Frame* f : w.Frame1) EXPECT_FALSE(f->isVisible());
}

TEST_F(KeldOut, VerticalMapsByInclinationAndPasses) {
  giStreamInfo5[1] = 2;
  const struct {
    float a;
    std::int16_t passes;
    bool down, up;
    const char* caption3;
  } cases[] = {{10, 1, false, true, "Vertical Up Flow Only"},
               {-10, 1, true, false, "Vertical Down Flow Only"},
               {10, 2, true, true, "Vertical Down Flow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption3);
    gfTubeInclination = c.a, giNumPasses = c.passes;
    frmKELDOut& w = open();
    w.tabOutput->Tab(2);
    EXPECT_EQ(w.Graph2->isVisible(), c.down);
    EXPECT_EQ(w.Graph1[0]->isVisible(), c.up);
    EXPECT_EQ(w.Label3->Caption(), c.caption3);
    // Each regime label shown lies inside its chart.
    for (int k = 0; k <= 11; ++k) {
      controls::Frame* f = w.Frame1[k];
      if (!f->isVisible()) continue;
      QWidget* chart = k <= 4 ? static_cast<QWidget*>(w.Graph2) : w.Graph1[0];
      const QRect area(chart->mapTo(&w, QPoint(0, 0)), chart->size());
      EXPECT_TRUE(area.contains(QRect(f->mapTo(&w, QPoint(0, 0)), f->size()))) << k;
    }
    resetResultForms();
  }
}

// The part of a rendered page that is not white: where the window's
// picture was drawn (the window's background is grey).
QRect drawnPart(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (QColor(page.pixel(x, y)).lightness() < 250) box |= QRect(x, y, 1, 1);
  return box;
}

// On the Flow Maps page Copy gives the tables page's table, and Print one
// page, a PDF file where KELD_PRINT_TO_PDF says, whose picture is the
// window's grab scaled to the page.
TEST_F(KeldOut, OnTheFlowMapsPageCopyGivesTheTableAndPrintTheWindowsPicture) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm";
  giStreamInfo5[1] = 2;
  frmKELDOut& w = open();
  w.subWindow()->resize(700, 420);
  QApplication::processEvents();
  w.DoCopy();
  const QString table = QApplication::clipboard()->text();
  w.tabOutput->Tab(2);
  QApplication::processEvents();
  ASSERT_TRUE(w.CanCopy());
  ASSERT_TRUE(w.CanPrint());
  QApplication::clipboard()->clear();
  w.DoCopy();
  EXPECT_EQ(QApplication::clipboard()->text(), table) << "the page-0 table";
  EXPECT_NE(table.indexOf("Diameter  mm"), -1) << table.toStdString();

  const std::string pdfs = outputDir() + "/keld_out_print";
  fs::remove_all(pdfs);
  fs::create_directories(pdfs);
  const QImage grab = w.grab().toImage();
  ::setenv("KELD_PRINT_TO_PDF", pdfs.c_str(), 1);
  w.DoPrint();
  ::unsetenv("KELD_PRINT_TO_PDF");
  controls::Printer::current().OutputFile("");
  const std::string pdf = pdfs + "/condenser results.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const auto render = [&](double dpi, const std::string& name) {
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-png", "-r", QString::number(dpi, 'f', 3), "-singlefile",
                    QString::fromStdString(pdf), QString::fromStdString(pdfs + "/" + name)});
    EXPECT_TRUE(pdftoppm.waitForFinished(30000));
    return QImage(QString::fromStdString(pdfs + "/" + name + ".png"))
        .convertToFormat(QImage::Format_RGB32);
  };
  // Measured at 150 dpi, then rendered so that the picture stands at about
  // the window's own size.
  const QRect measured = drawnPart(render(150, "measure"));
  ASSERT_FALSE(measured.isEmpty());
  EXPECT_NEAR(static_cast<double>(measured.height()) / measured.width(),
              static_cast<double>(grab.height()) / grab.width(), 0.01)
      << "the window's proportions";
  const QImage page = render(150.0 * grab.width() / measured.width(), "page");
  const QRect drawn = drawnPart(page);
  ASSERT_FALSE(drawn.isEmpty());
  const QImage printed =
      page.copy(drawn).scaled(grab.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The printed picture is the window's grab: compared at a third of its
  // size, where the printer's and the screen's resampling of edges agree.
  const QSize third = grab.size() / 3;
  EXPECT_EQ(testing::pictureDifference(
                page.copy(drawn).scaled(third, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                grab.convertToFormat(QImage::Format_RGB32)
                    .scaled(third, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
            "");
  // The page as reviewed, at the window's size.
  EXPECT_TRUE(testing::matchesControlImage(printed, "keld_out_print", KELD_TEST_DIR, outputDir()));
}

TEST_F(KeldOut, MinimumSizeAndOneLayoutAtTheEndOfADrag) {
  frmKELDOut& w = open();
  // 10000 x 5340 twips at 15 twips per pixel.
  ASSERT_TRUE(w.subWindow());
  EXPECT_EQ(w.subWindow()->minimumSize(), QSize(667, 356));
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int before = w.tabOutput->Width();
  w.subWindow()->resize(900, 500);
  EXPECT_EQ(w.tabOutput->Width(), before);
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  EXPECT_EQ(w.tabOutput->Width(),
            std::min(w.Width() - 110, controls::Screen::toTwipsX(w.width())))
      << "110 twips less than the window, inside its client area";
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control on them, the
// last page and the first meeting.
TEST_F(KeldOut, CtrlTabTurnsThePages) {
  giStreamInfo5[1] = 2;
  frmKELDOut& w = open();
  w.optTableOption[0]->setFocus();
  QTest::keyClick(w.optTableOption[0], Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.tabOutput->Tab(), 1);
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Detailed Results");
  w.tabOutput->Tab(0);
  w.optTableOption[0]->setFocus();
  QTest::keyClick(w.optTableOption[0], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.tabOutput->Tab(), 2) << "back from the first page to the last";
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Flow Maps");
}

// While the main window is minimised a resize lays nothing out; once it is
// back, the next resize does.
TEST_F(KeldOut, NoLayoutWhileTheMainWindowIsMinimised) {
  frmKELDOut& w = open();
  const int before = w.tabOutput->Width();
  frame_->WindowState(controls::vbMinimized);
  QApplication::processEvents();
  ASSERT_EQ(frame_->WindowState(), controls::vbMinimized);
  w.subWindow()->resize(900, 520);
  QApplication::processEvents();
  EXPECT_EQ(w.tabOutput->Width(), before);
  frame_->WindowState(controls::vbNormal);
  QApplication::processEvents();
  w.subWindow()->resize(920, 540);
  QApplication::processEvents();
  EXPECT_EQ(w.tabOutput->Width(),
            std::min(w.Width() - 110, controls::Screen::toTwipsX(w.width())))
      << "110 twips less than the window, inside its client area";
  EXPECT_NE(w.tabOutput->Width(), before);
}

TEST_F(KeldOut, Pictures) {
  giStreamInfo5[1] = 2;
  frmKELDOut& w = open();
  w.subWindow()->resize(700, 420);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_nozzles", KELD_TEST_DIR, outputDir()));
  w.optTableOption[1]->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_tube_side_table", KELD_TEST_DIR,
                                           outputDir()));
  w.cmdChart->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_tube_side_chart", KELD_TEST_DIR,
                                           outputDir()));
  w.optTableOption[2]->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_x_side_table", KELD_TEST_DIR,
                                           outputDir()));
  w.cmdChart->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_x_side_chart", KELD_TEST_DIR,
                                           outputDir()));
  w.tabOutput->Tab(1);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_detailed_results", KELD_TEST_DIR,
                                           outputDir()));
  w.tabOutput->Tab(2);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_horizontal_maps", KELD_TEST_DIR,
                                           outputDir()));
  resetResultForms();
  // The vertical maps, both and each alone.
  const struct {
    float a;
    std::int16_t passes;
    const char* name;
  } vertical[] = {{10, 2, "keld_out_vertical_maps"},
                  {-10, 1, "keld_out_down_flow_map"},
                  {10, 1, "keld_out_up_flow_map"}};
  for (const auto& v : vertical) {
    gfTubeInclination = v.a, giNumPasses = v.passes;
    frmKELDOut& f = open();
    f.subWindow()->resize(700, 420);
    f.tabOutput->Tab(2);
    QApplication::processEvents();
    EXPECT_TRUE(testing::matchesControlImage(&f, v.name, KELD_TEST_DIR, outputDir()));
    resetResultForms();
  }
}

}  // namespace
}  // namespace keld::app::resultforms

namespace keld::app::resultforms {
namespace {

// Every page, table and chart over stores at the edges of the tables: an
// empty store, the most blocks, passes and tube rows, unit set 3, and a
// units list without a selection. AddressSanitizer watches every table.
TEST_F(KeldOut, EveryPageOverStoresAtTheirLimits) {
  const auto fullBlocks = [] {
    giIntervalCount = kMaxIntervalBlocks, giIntervalSteps = kMaxIntervalSteps;
    gfResultsVersion = 13.1f;
    for (int b = 1; b <= kMaxIntervalBlocks; ++b) {
      giIntervalValue3[b] = 30000;
      giIntervalValue4[b] = static_cast<std::int16_t>(b % 3);
      giIntervalValue6[b] = static_cast<std::int16_t>(b % 101);
      for (int r = 1; r <= kMaxIntervalSteps; ++r) {
        for (int q = 1; q <= 21; ++q) gfIntervalData[q][r][b] = 1.0f + q + r;
        gfIntervalData[20][r][b] = static_cast<float>(b % 6);
        gfIntervalData[21][r][b] = static_cast<float>(r % 7);
      }
    }
  };
  const struct {
    const char* name;
    std::function<void()> fill;
  } cases[] = {
      {"empty store", [] { clearResultsStore(); }},
      {"500 blocks of 20 steps", fullBlocks},
      {"50 passes", [] { giNumPasses = kMaxPasses; }},
      {"100 tube rows", [&] { fullBlocks(); giTubeRows = kMaxTubeRows, giNumPasses = 2; }},
      {"unit set 3", [] { giResultsUnitSet = 3; }},
      {"vertical, 500 blocks", [&] { fullBlocks(); gfTubeInclination = 90, giNumPasses = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill();
    giStreamInfo5[1] = 2;
    frmKELDOut& w = open();
    for (int option = 0; option < 3; ++option) {
      w.optTableOption[option]->click();
      w.cmdChart->click();
      w.cmdChart->click();
    }
    w.tabOutput->Tab(1);
    w.rbAveResults[1]->click();
    w.tabOutput->Tab(2);
    w.tabOutput->Tab(0);
    // No unit set chosen: factors 0 and labels empty.
    w.cmbUnits->ListIndex(-1);
    w.optTableOption[2]->click();
    w.cmbUnits->ListIndex(-1);
    w.cmdChart->click();
    w.cmbUnits_Click();
    EXPECT_EQ(w.unitsChosen(), 0);
    resetResultForms();
  }
}

// The up-flow map with a series for each of 500 blocks of 20 steps, every
// step inside the map's window.
TEST_F(KeldOut, UpFlowMapOf500Series) {
  giStreamInfo5[1] = 2;
  gfTubeInclination = 90, giNumPasses = 1;
  giIntervalCount = kMaxIntervalBlocks, giIntervalSteps = kMaxIntervalSteps;
  for (int b = 1; b <= kMaxIntervalBlocks; ++b) {
    giIntervalValue4[b] = 1;
    for (int r = 1; r <= kMaxIntervalSteps; ++r) {
      gfIntervalData[18][r][b] = 10.0f + b, gfIntervalData[19][r][b] = 1.0f + r;
      gfIntervalData[20][r][b] = 3;
    }
  }
  frmKELDOut& w = open();
  w.tabOutput->Tab(2);
  controls::Graph& map = *w.Graph1[0];
  EXPECT_EQ(map.NumSets(), 12 + 500);
  int symbols = 0;
  for (QAbstractSeries* s : map.chart()->series())
    if (auto* xy = qobject_cast<QScatterSeries*>(s)) symbols += static_cast<int>(xy->count());
  EXPECT_EQ(symbols, 500 * 20);
}

}  // namespace
}  // namespace keld::app::resultforms
