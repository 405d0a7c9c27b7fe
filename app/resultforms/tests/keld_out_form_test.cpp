// The detailed results window over fixture stores, in a frame of the test's
// own: what a user sees on its three pages, its units list, buttons, copy
// and print, and its pictures.

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>

#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/resultforms/result_windows.h"
#include "app/resultsmenu/detailed_results.h"
#include "app/resultsmenu/results_menu.h"
#include "app/resultsmenu/results_views.h"
#include "app/services/case_names.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::resultforms {
namespace {

namespace fs = std::filesystem;

// Each test sets the global result stores first and opens the window afterwards, because the
// window takes its pages, units and tables from them. The frame, the message recorder and the
// window services are set up before the window and taken down after it.
class KeldOut : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stores are globals that outlive a test, so they are reset before the values below are
    // written.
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
    // The drops are distinct, so a chart point can be traced to its source. The two passes
    // together give 20000 + 10000 = 30000.
    gfTSInNozzlePD = 2000, gfTSOutNozzlePD = 1500, gfTSInHeaderPD = 800, gfTSOutHeaderPD = 700;
    gfTSPassPD[2][1] = 20000, gfTSPassPD[2][2] = 10000;
    // Part k is 10 times k, so a chart point names its part. Part 5 is then made negative to check
    // that the chart keeps the sign.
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
    // Message boxes are recorded and answered with their default button, so no test waits for a
    // user. The previous prompt is kept for TearDown.
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is taken out first. The windows then go before the
    // frame that holds them, and the frame pointer is cleared before the frame is destroyed.
    platform::setPrompt(std::move(old_));
    resetResultForms();
    setResultFormsFrame(nullptr);
    resetResultsWindowServices();
    frame_.reset();
    controls::Forms::clear();
    giTableOption = 0, gbCopyTable = false;
    resetProgramState();
  }
  // Waiting until the window is exposed matters because the tests read visibility and geometry,
  // which mean little before the window is on screen. Calling this again after resetResultForms
  // gives a window built from the current globals.
  frmKELDOut& open() {
    frmKELDOut& w = keldOut();
    w.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  std::string outputDir() const { return KELD_TEST_OUTPUT_DIR; }

  std::unique_ptr<controls::MdiForm> frame_;
  // The log is a member and not a local of its test, since callbacks that write to it stay
  // installed until TearDown and can still run while the windows are being closed.
  std::vector<std::string> boxes_, log_;
  platform::Prompt old_;
};

TEST_F(KeldOut, OpensOnTheNozzleTableOfALiquidStream) {
  // The value 1 gives a window without the flow map page; the tests that need that page set 2.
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
  // Column 3, row 0 is the diameter heading, which ends in mm when the window is in SI.
  EXPECT_NE(w.spdTable->GetText(3, 0).find(gsResultUnitLabels[6][2]), std::string::npos);
}

// One button switches between table and chart, and its caption names the view it leads to. Table
// and chart are never both visible here.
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
  // Over the chart the title ends with a blank that the table's title lacks, and the comparison is
  // exact.
  EXPECT_EQ(w.windowTitle().toStdString(), "KELD Results - Tubeside Pressure Drop ");
  controls::Graph& g = *w.gphChart[0];
  g.ThisSet(1), g.ThisPoint(5);
  // The graph returns the value at its current set and point, so both are chosen before the read.
  // The expected 0.3 is the sum of the two passes, 30000, times 1e-5.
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
  // Mode 2 shows the fan curve button on this table but leaves it disabled.
  EXPECT_FALSE(w.cmdFanCurve->isEnabled());
  w.cmdChart->click();
  controls::Graph& g = *w.gphChart[1];
  g.ThisPoint(5);
  EXPECT_LT(g.GraphData(), 0);
  g.ThisPoint(1);
  EXPECT_NEAR(g.GraphData(), 10, 1e-4);
  w.cmbUnits->ListIndex(1);
  // The point is chosen again so that the check does not depend on where the redraw left the
  // graph's current point.
  g.ThisPoint(1);
  // An inch of water is 249.089 Pa, so the first part of 10 Pa becomes about 0.0401.
  EXPECT_NEAR(g.GraphData(), 10 / 249.089, 1e-5);
  w.cmdChart->click();
  EXPECT_TRUE(w.cmdFanCurve->isVisible());
}

TEST_F(KeldOut, CopyPutsThePageZeroTableOnTheClipboard) {
  frmKELDOut& w = open();
  // Page index 1 is the detailed results page, where copy, print and select all are unavailable.
  // Going back to page 0 makes the copy possible again.
  w.tabOutput->Tab(2 - 1);
  EXPECT_FALSE(w.CanCopy());
  EXPECT_FALSE(w.CanPrint());
  EXPECT_FALSE(w.CanSelectAll());
  w.tabOutput->Tab(0);
  ASSERT_TRUE(w.CanCopy());
  w.DoCopy();
  const std::string text = QApplication::clipboard()->text().toStdString();
  // On the clipboard the heading has two blanks in place of the line break. A real break would
  // split the heading row when the text is pasted into a spreadsheet.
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
  // SetUp leaves the interval data empty, so all eleven options are off and the note is shown.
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
  // Data index 3 belongs to option 2, one lower. Index 4 stays empty, which is why option 3
  // remains disabled below.
  gfIntervalData[3][1][1] = 40;
  gfResultsVersion = 13.1f;
  w.rbAveResults[1]->click();
  EXPECT_EQ(giAverageMode, 1);
  // Leaving the page and coming back runs its entry handling again, which enables the options that
  // have data and sets the averaging back to the first choice.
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
  // No graph window callback is installed in this test, so the choice is stored and a message
  // takes the place of the graph.
  EXPECT_EQ(boxes_.back(), "The frmDetResultsGraph window is not in this build.");
}

TEST_F(KeldOut, GraphWindowReplacesTheResultsWindow) {
  std::vector<std::string>& log = log_;
  // These callbacks stand in for the graph window and record the order in which it is used.
  resultsWindowServices().frmDetResultsGraph.Show = [&] { log.push_back("show"); };
  resultsWindowServices().frmDetResultsGraph.Unload = [&] { log.push_back("unload"); };
  resultsWindowServices().frmDetResultsGraph.Sizing = [&](bool on) {
    log.push_back(on ? "sizing" : "not sizing");
  };
  giIntervalCount = 1, giIntervalSteps = 1, giTubeRows = 1;
  giIntervalValue3[1] = 1, giIntervalValue4[1] = 1, giIntervalValue6[1] = 1;
  // Index 5 holds the data for option 4, by the same shift of one as in the page test.
  gfIntervalData[5][1][1] = 1;
  frmKELDOut& w = open();
  w.tabOutput->Tab(1);
  w.rbDetResults[4]->click();
  // An earlier graph window is unloaded before the new one is shown, and sizing is switched on
  // last.
  EXPECT_EQ(log, (std::vector<std::string>{"unload", "show", "sizing"}));
  // The results window is hidden at this point, not unloaded, so it can still be unloaded below.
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
  // One interval with one step gives a single point on the maps.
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
    // Labels 0 to 4 belong to the first chart, 5 to 7 to the second and 8 and 9 to the third.
    const int map = k <= 4 ? 0 : (k <= 7 ? 1 : 2);
    // Label and chart have different parents, so both rectangles are mapped to window coordinates
    // before they are compared.
    const QRect chart(w.Graph1[map]->mapTo(&w, QPoint(0, 0)), w.Graph1[map]->size());
    const QRect label(f->mapTo(&w, QPoint(0, 0)), f->size());
    EXPECT_TRUE(chart.contains(label)) << k;
  }
  w.tabOutput->Tab(0);
  for (controls::Frame* f : w.Frame1) EXPECT_FALSE(f->isVisible());
}

// The sign of the inclination gives the direction of the first pass, and a second pass runs the
// opposite way. So 10 with one pass shows the up map, -10 the down map, and 10 with two passes
// shows both.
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
    // Dropping the window makes the next open() build a new one from the next case's values; w
    // must not be used after this.
    resetResultForms();
  }
}

TEST_F(KeldOut, PrintsThePictureOfTheWindow) {
  frmKELDOut& w = open();
  const std::string pdf = outputDir() + "/keld_out.pdf";
  fs::create_directories(outputDir());
  // A file left by an earlier run would satisfy the checks below even if nothing was printed.
  fs::remove(pdf);
  // This sends the output to a file, and DoPrint then does the printing without a printer.
  w.printToFile(pdf);
  w.DoPrint();
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 1000u);
}

TEST_F(KeldOut, MinimumSizeAndOneLayoutAtTheEndOfADrag) {
  frmKELDOut& w = open();
  // 10000 x 5340 twips at 15 twips per pixel.
  ASSERT_TRUE(w.subWindow());
  // 10000 / 15 = 666.7, rounded to 667, and 5340 / 15 = 356.
  EXPECT_EQ(w.subWindow()->minimumSize(), QSize(667, 356));
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int before = w.tabOutput->Width();
  w.subWindow()->resize(900, 500);
  // Between the enter and exit messages a resize leaves the controls alone; the layout is done
  // once, when the drag ends.
  EXPECT_EQ(w.tabOutput->Width(), before);
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  EXPECT_EQ(w.tabOutput->Width(), w.Width() - 110);
}

TEST_F(KeldOut, Pictures) {
  giStreamInfo5[1] = 2;
  frmKELDOut& w = open();
  // A fixed size above the minimum keeps the pictures the same from run to run. Pending events are
  // handled before each comparison so that layout and painting are finished.
  w.subWindow()->resize(700, 420);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_nozzles", KELD_TEST_DIR, outputDir()));
  w.optTableOption[1]->click();
  w.cmdChart->click();
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_tube_side_chart", KELD_TEST_DIR,
                                           outputDir()));
  w.tabOutput->Tab(1);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_detailed_results", KELD_TEST_DIR,
                                           outputDir()));
  // The flow map page can be reached because the stream value was set to 2 before the window
  // opened.
  w.tabOutput->Tab(2);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&w, "keld_out_horizontal_maps", KELD_TEST_DIR,
                                           outputDir()));
}

}  // namespace
}  // namespace keld::app::resultforms
