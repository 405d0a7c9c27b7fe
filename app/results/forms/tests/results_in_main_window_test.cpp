// The results menu and the detailed results window in the main window, over
// the results of the example case run by the build's engine: the start-up
// offscreen, a copy of the example opened from the command line and run by
// "Calculate &All".

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QScatterSeries>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/mainform/menu_bar.h"
#include "app/results/forms/result_windows.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/menu/results_menu.h"
#include "app/results/menu/results_views.h"
#include "app/results/results_store.h"
#include "app/run/forms/run_windows.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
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
  static std::string exampleText() {
    std::ifstream in(KELD_SOURCE_DIR "/examples/aircooler.KDI", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The example's second case, the LPG condenser, as a case of its own, with
  // the detailed tables asked for (record 010 item 3).
  static std::string condenserText() {
    const std::string all = exampleText();
    const std::size_t second = all.find("START", all.find("START") + 1);
    std::string text = all.substr(second);
    const std::string plain = "010          1         1         0        60         0";
    const std::size_t at = text.find(plain);
    if (at != std::string::npos)
      text.replace(at, plain.size(), "010          1         1         1        60         0");
    return text;
  }
  MainForm& runExample(std::int32_t outputAfterCalc = 0, std::int16_t mode = 1,
                       const std::string& text = exampleText()) {
    const std::string path = cases_ + "/aircooler.KDI";
    std::ofstream(path, std::ios::binary) << text;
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

// The condenser: a two-phase tube-side stream, so the flow maps; detailed
// tables, so the detailed results.
TEST_F(ResultsInMainWindow, TheCondenserShowsItsFlowMapsAndDetailedResults) {
  MainForm& w = runExample(0, 1, condenserText());
  ASSERT_TRUE(gbResultsAvailable);
  ASSERT_GT(giIntervalCount, 0) << "the run wrote its detailed tables";
  w.op_Results_Click(2);
  resultforms::frmKELDOut& out = resultforms::keldOut();
  ASSERT_TRUE(out.Loaded());
  ASSERT_TRUE(out.tabOutput->TabVisible(2)) << "a two-phase stream";
  out.tabOutput->Tab(2);
  ASSERT_EQ(out.m_iFlowOrientation, 1);
  for (controls::Graph* g : out.Graph1) EXPECT_TRUE(g->isVisible());

  // Every point drawn is a step of the store whose codes select that map and
  // that lies in its window, and every such step is drawn.
  for (int map = 1; map <= 3; ++map) {
    SCOPED_TRACE(map);
    const MapWindow win = flowMapWindow(map);
    std::multiset<std::pair<float, float>> expected, drawn;
    for (int b = 1; b <= giIntervalCount; ++b) {
      if (giIntervalValue4[b] < 1 || giIntervalValue4[b] > giNumPasses) continue;
      for (int r = 1; r <= giIntervalSteps; ++r) {
        if (flowMapOfStep(gfIntervalData[20][r][b], gfIntervalData[21][r][b]) != map) continue;
        const float x = gfIntervalData[18][r][b], y = gfIntervalData[19][r][b];
        if (x >= win.xMin && x <= win.xMax && y >= win.yMin && y <= win.yMax)
          expected.insert({x, y});
      }
    }
    for (QAbstractSeries* series : out.Graph1[map - 1]->chart()->series())
      if (auto* symbols = qobject_cast<QScatterSeries*>(series))
        for (const QPointF& p : symbols->points())
          drawn.insert({static_cast<float>(p.x()), static_cast<float>(p.y())});
    EXPECT_EQ(drawn, expected);
  }
  std::size_t any = 0;
  for (controls::Graph* g : out.Graph1)
    for (QAbstractSeries* series : g->chart()->series())
      if (auto* symbols = qobject_cast<QScatterSeries*>(series)) any += symbols->count();
  EXPECT_GT(any, 0u) << "the condensing steps stand on the maps";

  // The detailed results: the quantities with data are offered, and the pass
  // averages of quantity 3 are the blocks' weighted averages.
  out.tabOutput->Tab(1);
  for (int k = 0; k <= 10; ++k)
    EXPECT_EQ(out.rbDetResults[k]->isEnabled(), out.m_iQuantityHasData[k] != 0) << k;
  EXPECT_TRUE(out.rbDetResults[2]->isEnabled());
  for (int p = 1; p <= giNumPasses; ++p)
    for (int s = 1; s <= giIntervalSteps; ++s) {
      double sum = 0, weight = 0;
      for (int b = 1; b <= giIntervalCount; ++b) {
        if (giIntervalValue4[b] != p) continue;
        if (giIntervalValue6[b] < 1 || giIntervalValue6[b] > giTubeRows) continue;
        sum += static_cast<double>(giIntervalValue3[b]) * gfIntervalData[3][s][b];
        weight += giIntervalValue3[b];
      }
      if (weight > 0) {
        EXPECT_NEAR(gfPassAverages[3][s][p], sum / weight, 1e-3) << p << "/" << s;
      }
    }
}

}  // namespace
}  // namespace keld::app::mainform
