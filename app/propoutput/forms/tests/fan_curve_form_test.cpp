// The fan curve window opened from the detailed results window's button in
// a frame of the test's own: its graphs, layout, print and picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/forms/fan_curve_form.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/results/forms/result_windows.h"
#include "app/results/menu/results_menu.h"
#include "app/results/results_store.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::propoutput {
namespace {

// Gives each test a filled fan curve, a main frame to hold the windows, and a message prompt that
// records the texts in `boxes` instead of waiting for an answer.
class FanCurveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    clearResultsStore();
    giFanCurveMode = 1;
    // With flow = 2 * (p - 1), column 10 runs from 0 to 22, column 11 falls from 150 to 62, column
    // 12 from 20 to 9, and column 14, the system resistance, rises as the flow squared to 484. The
    // resistance therefore crosses the falling curve within the range.
    for (int p = 1; p <= 12; ++p) {
      const float flow = 2.0f * float(p - 1);
      gfFanCurve[p][10] = flow;
      gfFanCurve[p][11] = 150.0f - 8.0f * float(p - 1);
      gfFanCurve[p][12] = 20.0f - float(p - 1);
      gfFanCurve[p][14] = flow * flow;
    }
    // These values come back in the tests: 100 is one of the limits for leaving out resistance
    // points, and 5 is the height of the operating point in the first graph.
    gfFanOperatingPoint[1] = 10.0f;
    gfFanOperatingPoint[2] = 100.0f;
    gfFanOperatingPoint[9] = 5.0f;
    gsCaseStem = "/cases/demo";
    // The former prompt is kept, because the prompt is shared by the whole process and TearDown
    // has to put it back.
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int) {
      boxes.push_back(text);
      return platform::kIdOk;
    });
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 900);
    frame_->Load();
    frame_->Show();
    // Both window families need the frame before the first window opens: the detailed results
    // window through this call, the fan curve window through the next.
    resultforms::setResultFormsFrame(frame_.get());
    installPropertyWindows(frame_.get());
  }
  // The windows live inside the frame, so they go first and the frame after them. The results
  // store is cleared last of the shared data so that the next test starts empty.
  void TearDown() override {
    resetPropertyWindows();
    resultforms::resetResultForms();
    resultforms::setResultFormsFrame(nullptr);
    resetResultsWindowServices();
    frame_.reset();
    clearResultsStore();
    gsCaseStem.clear();
    platform::setPrompt(old_);
  }
  // Several rounds, because handling one event can post another, such as a layout after a show or
  // a resize.
  static void settle() {
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
  }
  // Takes the same route as the detailed window's button, through the results window services, so
  // it also checks that installPropertyWindows has connected them.
  frmFanCurve& open() {
    resultsWindowServices().frmFanCurve();
    settle();
    return fanCurveWindow();
  }
  // The graph is read through a cursor: ThisSet and ThisPoint choose the value, and GraphData
  // returns the one chosen. The cursor stays where it was left.
  static double value(controls::Graph* g, int set, int point) {
    g->ThisSet(set);
    g->ThisPoint(point);
    return g->GraphData();
  }
  static bool leftOut(controls::Graph* g, int set, int point) {
    g->ThisSet(set);
    g->ThisPoint(point);
    return g->Property(32) == 1;
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt old_;
  std::vector<std::string> boxes;
};

// No detailed window is open to supply a unit set, so labels and factors are those of set 1.
TEST_F(FanCurveWindow, ButtonOpensBothGraphsInSiWithoutTheDetailedWindow) {
  frmFanCurve& w = open();
  ASSERT_TRUE(w.Loaded());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Label1->Caption(), "File: /cases/demo");

  EXPECT_EQ(w.Graph1->NumSets(), 3);
  EXPECT_EQ(w.Graph2->NumSets(), 4);
  EXPECT_EQ(w.Graph1->PropertyText(8), "Volume Flow," + gsResultUnitLabels[30][1]);
  EXPECT_EQ(w.Graph2->PropertyText(57), "St.Pressure," + gsResultUnitLabels[21][1]);
  EXPECT_EQ(w.Graph1->PropertyText(169, 1), "Actual fan performance");
  EXPECT_EQ(w.Graph1->PropertyText(169, 2), "Fan operating point");
  EXPECT_EQ(w.Graph1->PropertyText(169, 3), "");
  EXPECT_EQ(w.Graph2->PropertyText(169, 2), "System resistance");
  EXPECT_EQ(w.Graph2->PropertyText(169, 3), "Fan operating point");
  EXPECT_EQ(w.Graph1->Property(21), controls::gphDraw);
  EXPECT_EQ(w.Graph2->Property(99), 80);
  EXPECT_EQ(w.Graph1->Property(99), 0);
  EXPECT_EQ(w.Graph1->Property(52), 1);

  const double f28 = gfResultUnitFactors[28][1], f21 = gfResultUnitFactors[21][1];
  // The height of the operating point is the 5 from SetUp times the power factor. Set 2 carries it
  // with 0.001 added, set 3 without.
  EXPECT_NEAR(value(w.Graph1, 2, 1), 5.0 * f28 + 0.001, 1e-6);
  EXPECT_NEAR(value(w.Graph1, 3, 2), 5.0 * f28, 1e-6);
  w.Graph1->ThisSet(3);
  w.Graph1->ThisPoint(2);
  EXPECT_NEAR(w.Graph1->XPosData(), 9.090909, 1e-5);
  // Resistances 0, 4, ..., 144 at point 7: from point 9 both the one two
  // points earlier (above 100) and its own (above 150) are too high.
  for (int p = 1; p <= 12; ++p)
    EXPECT_EQ(leftOut(w.Graph2, 2, p), p >= 9) << p;
  // Point 8 has 14 * 14 = 196, above 150, but point 6 has exactly 100, which is not above 100.
  // Only one of the two conditions holds, so the point is still drawn.
  EXPECT_NEAR(value(w.Graph2, 2, 8), 196.0 * f21, 1e-4);
  EXPECT_TRUE(boxes.empty());
}

// Mode 0 changes the operating point's legend in both graphs. The units have to be chosen in the
// detailed window before the fan curve window opens; list index 1 is the second entry, unit set 2.
TEST_F(FanCurveWindow, OperatingPointOfTheExchangerAndTheDetailedWindowsUnits) {
  giFanCurveMode = 0;
  resultforms::frmKELDOut& out = resultforms::keldOut();
  out.Show();
  settle();
  ASSERT_TRUE(out.cmbUnits);
  out.cmbUnits->ListIndex(1);
  settle();
  frmFanCurve& w = open();
  EXPECT_EQ(w.Graph1->PropertyText(169, 2), "Exchanger operating point");
  EXPECT_EQ(w.Graph2->PropertyText(169, 3), "Exchanger operating point");
  EXPECT_EQ(w.Graph1->PropertyText(57), "Power," + gsResultUnitLabels[28][2]);
  EXPECT_NEAR(value(w.Graph1, 3, 1), 5.0 * gfResultUnitFactors[28][2], 1e-4);
}

// Positions are compared within 30 twips, two pixels at 15 twips each, since widgets sit on whole
// pixels.
TEST_F(FanCurveWindow, ResizeGivesTheFirstGraphMoreRoomUnlessTheMainWindowIsMinimized) {
  frmFanCurve& w = open();
  const auto height = [](QWidget* g) { return resultforms::frmKELDOut::heightOf(g); };
  const auto top = [](QWidget* g) { return resultforms::frmKELDOut::topOf(g); };
  // The first resize after load: 0.4 of the frame for Graph1, Graph2 the
  // rest less 200 twips.
  const int frameHeight = w.Frame1->Height();
  EXPECT_NEAR(height(w.Graph1), 0.4 * frameHeight, 30);
  EXPECT_NEAR(top(w.Graph2) + height(w.Graph2), w.Frame1->Top() + frameHeight - 200, 30);
  EXPECT_EQ(w.cmdPrint->Top(), w.Frame1->Top() + frameHeight + 50);
  EXPECT_EQ(w.cmdPrint->Left() + w.cmdPrint->Width(), w.Frame1->Left() + w.Frame1->Width());

  frame_->WindowState(controls::vbMinimized);
  w.Form_Resize();
  // The block runs only where the frame really reports itself minimized. There the window's frame
  // follows the new width while its height stays as it was.
  if (frame_->WindowState() == controls::vbMinimized) {
    w.Width(w.Width() + 1500);
    settle();
    EXPECT_EQ(w.Frame1->Height(), frameHeight);
    EXPECT_LT(w.Frame1->Width(), w.Width() - 1000);
  }
  frame_->WindowState(controls::vbNormal);
  w.Width(12000);
  w.Height(8000);
  settle();
  // The frame keeps 300 twips of the width and 900 of the height free: a window 8000 high has a
  // frame of 7100, and the first graph gets about 2840 of it.
  EXPECT_EQ(w.Frame1->Width(), w.Width() - 300);
  EXPECT_EQ(w.Frame1->Height(), w.Height() - 900);
  EXPECT_NEAR(height(w.Graph1), 0.4 * w.Frame1->Height(), 30);
  EXPECT_EQ(w.Label1->Caption(), "File: /cases/demo");
}

// The print is the window's picture on one page.
TEST_F(FanCurveWindow, PrintToPdf) {
  frmFanCurve& w = open();
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/fan_curve_print.pdf";
  // Removes the file of an earlier run, so that the check below can only find the one printed now.
  std::filesystem::remove(path);
  controls::Printer& printer = controls::Printer::current();
  printer.OutputFile(path);
  w.cmdPrint->click();
  // The printer object is shared, so the output file is taken off again before anything else
  // prints.
  printer.OutputFile("");
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

// Compares the whole window with the stored picture "fan_curve"; the data from SetUp and the
// window's default size both show in it.
TEST_F(FanCurveWindow, Picture) {
  frmFanCurve& w = open();
  EXPECT_TRUE(testing::matchesControlImage(&w, "fan_curve", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::propoutput
