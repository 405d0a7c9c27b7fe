// The results menu and the detailed results window in the main window, over
// the results of the example case run by the build's engine: the start-up
// offscreen, a copy of the example opened from the command line and run by
// "Calculate &All".

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/mainform/menu_bar.h"
#include "app/results/results_store.h"
#include "app/resultforms/result_windows.h"
#include "app/resultsmenu/results_menu.h"
#include "app/resultsmenu/results_views.h"
#include "app/runforms/run_windows.h"
#include "app/services/case_names.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/paths.h"

namespace keld::app::mainform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTwoCases = "Multiple Control Sections Found. Please Check .KDF File.";

class ResultsInMainWindow : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    testing::MainWindowTest::SetUp();
    cases_ = platform::tempFolder() + "/cases";
    fs::remove_all(cases_);
    fs::create_directories(cases_);
  }
  void TearDown() override {
    resultforms::resetResultForms();
    runforms::resetRunForms();
    testing::MainWindowTest::TearDown();
  }
  // The example in calculation mode 1 unless told otherwise.
  MainForm& runExample(std::int32_t outputAfterCalc = 0, std::int16_t mode = 1) {
    std::ifstream in(KELD_SOURCE_DIR "/examples/aircooler.KDI", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string path = cases_ + "/aircooler.KDI";
    std::ofstream(path, std::ios::binary) << text.str();
    MainForm& w = load(path);
    w.Show();
    giCalcMode = mode;
    glOutputAfterCalc = outputAfterCalc;
    boxes_->boxes.clear();
    w.menus().item("RunCalcAll", 0).action->trigger();
    return w;
  }
  std::string cases_;
};

TEST_F(ResultsInMainWindow, TheExampleOpensItsGraphicalResults) {
  MainForm& w = runExample();
  ASSERT_TRUE(gbResultsAvailable);
  // The reader's word on a file of two cases, once.
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{kTwoCases});
  w.OP_Click();
  EXPECT_EQ(boxes_->texts().size(), 1u);

  // Calculation mode 1: of the sub-menu only the graphical and full results.
  ASSERT_EQ(giCalcMode, 1);
  for (int i : {0, 4, 5, 7, 8}) EXPECT_FALSE(w.MenuEnabled("op_Results", i)) << i;
  EXPECT_TRUE(w.MenuEnabled("op_Results", 1));
  EXPECT_TRUE(w.MenuEnabled("op_Results", 2));
  EXPECT_TRUE(w.MenuEnabled("op_lp", -1));
  EXPECT_TRUE(w.MenuEnabled("op_tt", -1));
  // The results' own word on the error log (the Output frame then enables it
  // for its file): results read, no errors flagged.
  sb_EnableResultsMenus();
  EXPECT_FALSE(w.MenuEnabled("op_errors", -1));
  // Mode 2: the summary, the sheets and the servers too.
  giCalcMode = 2;
  w.OP_Click();
  for (int i : {0, 1, 2, 4, 5, 7, 8}) EXPECT_TRUE(w.MenuEnabled("op_Results", i)) << i;
  giCalcMode = 1;

  w.op_Results_Click(2);
  resultforms::frmKELDOut& out = resultforms::keldOut();
  ASSERT_TRUE(out.Loaded());
  EXPECT_TRUE(out.isVisible());
  EXPECT_EQ(out.windowTitle().toStdString(), "KELD Results - Nozzle details");
  EXPECT_EQ(out.tabOutput->Tab(), 0);
  EXPECT_FALSE(out.cmdChart->isVisible());
  EXPECT_FALSE(out.tabOutput->TabVisible(2)) << "a liquid stream: no flow maps";
  for (controls::Frame* f : out.Frame1) EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(out.cmbUnits->Text(), "SI");
  // The nozzle table: the store's values times the factors, rounded.
  const float diameter = sb_sFormatRealValue(gfInletNozzle[3] * gfResultUnitFactors[6][1]);
  EXPECT_FLOAT_EQ(std::stof(out.spdTable->GetText(3, 1)), diameter);
  const float drop = sb_sFormatRealValue(gfTSInNozzlePD * gfResultUnitFactors[3][1]);
  EXPECT_NEAR(std::stod(out.spdTable->GetText(4, 1)), drop, 5e-5);

  out.optTableOption[1]->click();
  EXPECT_EQ(out.spdTable->MaxCols(), giNumPasses + 1);
  out.cmdChart->click();
  controls::Graph& ts = *out.gphChart[0];
  float total = 0;
  for (int j = 2; j <= 9; ++j) {
    ts.ThisSet(1), ts.ThisPoint(j);
    total += static_cast<float>(ts.GraphData());
  }
  ts.ThisPoint(1);
  EXPECT_NEAR(ts.GraphData(), total, 1e-6);
  ts.ThisPoint(2);
  EXPECT_NEAR(ts.GraphData(), gfTSInNozzlePD * gfResultUnitFactors[3][1], 1e-7);
  out.cmdChart->click();

  out.optTableOption[2]->click();
  EXPECT_EQ(out.spdTable->MaxCols() + 1, 11) << "eleven columns with the header column";
  out.cmdChart->click();
  controls::Graph& xs = *out.gphChart[1];
  EXPECT_EQ(xs.NumPoints(), 13);
  xs.ThisPoint(5);
  EXPECT_LE(xs.GraphData(), 0) << "the fan below the axis";
  out.cmdChart->click();

  // British units rebuild the table.
  out.cmbUnits->ListIndex(1);
  EXPECT_NE(out.spdTable->GetText(1, 0).find(gsResultUnitLabels[21][2]), std::string::npos);

  // The detailed results page: no detailed tables in this run.
  out.tabOutput->Tab(1);
  for (int k = 0; k <= 10; ++k) EXPECT_FALSE(out.rbDetResults[k]->isEnabled()) << k;
  EXPECT_TRUE(out.lblLabelNote->isVisible());

  // Copy: the page-0 table on the clipboard, two blanks between name and unit.
  out.tabOutput->Tab(0);
  boxes_->boxes.clear();
  out.DoCopy();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("Fan Guard  "), std::string::npos) << copied;
}

// With the preference to show the graphical results after a run in mode 1,
// the run opens the window, and the next run closes it first.
TEST_F(ResultsInMainWindow, TheRunOpensTheWindowTheNextRunClosesIt) {
  MainForm& w = runExample(1);
  ASSERT_TRUE(resultforms::keldOutExists());
  resultforms::frmKELDOut& out = resultforms::keldOut();
  EXPECT_TRUE(out.Loaded());
  EXPECT_EQ(out.Tag, "2");
  // A second run unloads it first (its controls go with that load), and the
  // good run opens it again.
  QPointer<controls::TabControl> first = out.tabOutput;
  ASSERT_TRUE(first);
  w.menus().item("RunCalcAll", 0).action->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(resultforms::keldOut().Loaded());
  EXPECT_TRUE(resultforms::keldOut().isVisible());
}

}  // namespace
}  // namespace keld::app::mainform
