// The detailed results window's computations over fixture stores: display
// rounding, tables, pressure-drop charts, flow-pattern maps and the
// distribution of the operating points.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/menu/results_views.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

// A chart that keeps what it is given, as the control would: per point and
// set, and the order of the calls.
class RecordingChart : public DispatchChart {
 public:
  struct Cell {
    double x = 0, y = 0;
    std::string label;
  };
  // The value is stored before the current set and point are read, so data lands in the cell
  // chosen by the latest ThisSet and ThisPoint. The drawing code must therefore set those two
  // before it sends GraphData or XPosData.
  void SetNumber(int id, double v) override {
    numbers[id] = v;
    const int s = static_cast<int>(numbers[gph::ThisSet]);
    const int p = static_cast<int>(numbers[gph::ThisPoint]);
    if (id == gph::GraphData) at(s, p).y = v;
    if (id == gph::XPosData) at(s, p).x = v;
    // Styles and colours are filed under ThisPoint, not ThisSet. In the flow map test the keys 1
    // to 5 are set numbers that were passed as points.
    if (id == gph::SetStyle) styles[p] = static_cast<int>(v);
    if (id == gph::ColorData) colours[p] = static_cast<int>(v);
    // The numbers map keeps just the last value of a property, so draw modes also go into a list
    // that preserves their order.
    if (id == gph::DrawMode) drawModes.push_back(static_cast<int>(v));
  }
  void SetText(int id, const std::string& t) override {
    texts[id] = t;
    // Labels are filed under set 1 whatever ThisSet holds, so tests read them from at(1, point).
    if (id == gph::LabelText) at(1, static_cast<int>(numbers[gph::ThisPoint])).label = t;
  }
  // A property that was never set reads as 0, and the lookup adds no entry.
  double Number(int id) const override {
    auto it = numbers.find(id);
    return it == numbers.end() ? 0 : it->second;
  }
  std::map<int, double> numbers;
  std::map<int, std::string> texts;
  std::map<std::pair<int, int>, Cell> cells;
  // Access creates the cell. A point that was never drawn reads as x = y = 0 with an empty label,
  // so a check for 0 alone does not prove that it was drawn.
  Cell& at(int s, int p) { return cells[std::make_pair(s, p)]; }
  std::map<int, int> styles, colours;
  std::vector<int> drawModes;
};

// A grid that keeps the cells' texts and settings.
class RecordingGrid : public ResultsGrid {
 public:
  struct Cell {
    std::string text;
    // The -1 values mean "never set", which keeps an untouched cell apart from one that was given
    // alignment 0 or no decimals.
    int type = 0, align = -1, places = -1;
  };
  void Visible(bool) override {}
  void ScrollBarExtMode(bool) override {}
  void AutoSize(bool) override {}
  void MaxCols(int n) override { maxCols = n; }
  int MaxCols() const override { return maxCols; }
  void MaxRows(int n) override { maxRows = n; }
  int MaxRows() const override { return maxRows; }
  // Col and Row select the cell that Text, CellType and the other cell setters write to, so they
  // have to come first.
  void Col(int c) override { col = c; }
  void Row(int r) override { row = r; }
  // The end of a block is dropped: a setting made for a range of cells is recorded at its first
  // cell only.
  void Col2(int) override {}
  void Row2(int) override {}
  void ColWidth(int c, double w) override { widths[c] = w; }
  void RowHeight(int r, double h) override { heights[r] = h; }
  void TypeTextWordWrap(bool) override {}
  void CellType(int t) override { at(col, row).type = t; }
  void TypeHAlign(int a) override { at(col, row).align = a; }
  void TypeFloatDecimalPlaces(int p) override { at(col, row).places = p; }
  void Text(const std::string& t) override { at(col, row).text = t; }
  void Action(int a) override { actions.push_back(a); }
  void Fit() override { ++fits; }
  // Looks up without creating, so an untouched cell and one written with "" both read as empty.
  std::string text(int c, int r) const {
    auto it = cells.find(std::make_pair(c, r));
    return it == cells.end() ? std::string() : it->second.text;
  }
  // Throws when the cell is empty or holds no number, which fails the test instead of passing as
  // 0.
  double number(int c, int r) const { return std::stod(text(c, r)); }
  int maxCols = 0, maxRows = 0, col = 0, row = 0, fits = 0;
  std::map<std::pair<int, int>, Cell> cells;
  Cell& at(int c, int r) { return cells[std::make_pair(c, r)]; }
  std::map<int, double> widths, heights;
  std::vector<int> actions;
};

class ResultsViews : public ::testing::Test {
 protected:
  // The unit tables and texts are built after the state and the store are cleared, so each test
  // starts with empty results but working factors and labels.
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    clearFlowMapTables();
    sb_InitUnitTables();
    sb_BuildResultsTexts();
    old = platform::setPrompt([this](const std::string& t, const std::string&, int) {
      boxes.push_back(t);
      return platform::kIdOk;
    });
  }
  void TearDown() override {
    // The prompt set in SetUp captures this object, so the old one must be back before the object
    // is destroyed. The table option and the copy flag are cleared so that one test's copy does
    // not carry over to the next.
    platform::setPrompt(old);
    giTableOption = 0, gbCopyTable = false;
  }
  platform::Prompt old;
  std::vector<std::string> boxes;
};

// Small values keep three significant digits, 0.0000123456 becoming 0.0000123, and 1e-11 drops to
// 0. Large values pass unchanged: 123456789 has no exact float, and its nearest one is 123456792.
// Negative values round like positive ones.
TEST_F(ResultsViews, DisplayRounding) {
  const struct {
    float in, out;
  } cases[] = {
      {0.0000123456f, 0.0000123f}, {0.000000012345f, 0.0000000123f}, {1e-11f, 0.0f},
      {98765432.0f, 98765432.0f},  {0.5f, 0.5f},                     {1234567.0f, 1234567.0f},
      {-0.0000123456f, -0.0000123f}, {-98765432.0f, -98765432.0f},  {123456789.0f, 123456792.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(sb_sFormatRealValue(c.in), c.out) << c.in;
  // The user's decimal comma changes nothing.
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the next setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string keep = saved ? saved : "C";
  // Where the German locale is not installed, setlocale returns null and changes nothing, and this
  // part is skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
    for (const auto& c : cases) EXPECT_FLOAT_EQ(sb_sFormatRealValue(c.in), c.out) << c.in;
    EXPECT_EQ(gridNumberText(0.5f), "0.5");
  }
  std::setlocale(LC_NUMERIC, keep.c_str());
}

TEST_F(ResultsViews, NozzleDensityByQuality) {
  float d = -1;
  ASSERT_TRUE(nozzleDensity(0, 800, 20, d));
  EXPECT_FLOAT_EQ(d, 800);
  ASSERT_TRUE(nozzleDensity(1, 800, 20, d));
  EXPECT_FLOAT_EQ(d, 20);
  ASSERT_TRUE(nozzleDensity(0.5f, 800, 20, d));
  // With quality 0.5 the specific volumes are averaged: 1 / (0.5/800 + 0.5/20) is about 39.02, the
  // same as 2 x 800 x 20 / 820.
  EXPECT_NEAR(d, 2 * 800 * 20 / 820.0, 1e-3);
  // A two-phase density with a vapour density of 0 would need a division by zero, so the function
  // returns false instead.
  EXPECT_FALSE(nozzleDensity(0.5f, 800, 0, d));
}

TEST_F(ResultsViews, NozzleTable) {
  giInletNozzleCount = 2, giOutletNozzleCount = 1;
  gfInletNozzle[3] = 0.1524f, gfOutletNozzle[3] = 0.1016f;
  gfTSInNozzlePD = 2000, gfTSOutNozzlePD = 1500;
  gfInNozzleVelocity[1] = 2, gfOutNozzleVelocity[1] = 3;
  // Quality 0.5 with a vapour density of 0 is the case in which nozzleDensity returns false; the
  // outlet below has quality 0 and needs its liquid density alone.
  gfInletQuality[1] = 0.5f, gfLiqDensityIn[1] = 800, gfVapDensityIn[1] = 0;  // no density
  gfInNozzleRhoV2[1] = 77;
  gfOutletQuality[1] = 0, gfLiqDensityOut[1] = 500;
  giTableOption = 0;
  RecordingGrid g;
  sb_BuildSpreadSheet(g, 1);
  EXPECT_EQ(g.maxCols, 6);
  EXPECT_EQ(g.maxRows, 2);
  EXPECT_EQ(g.text(3, 0), "Diameter\r\nmm");
  EXPECT_EQ(g.text(0, 1), "Inlet");
  EXPECT_EQ(g.text(2, 2), "Plain");
  EXPECT_DOUBLE_EQ(g.number(1, 1), 2);
  EXPECT_FLOAT_EQ(g.number(3, 1), sb_sFormatRealValue(0.1524f * 1000));
  // 2000 Pa times 1e-5 is 0.02 bar, shown with four decimals.
  EXPECT_FLOAT_EQ(g.number(4, 1), sb_sFormatRealValue(2000 * 1e-5f));
  EXPECT_EQ(g.at(4, 1).places, 4);
  // No two-phase density: the cell stays empty and the stored flux too.
  EXPECT_EQ(g.text(6, 1), "");
  // 77 was stored before the call and must survive it: without a density the inlet value is not
  // recomputed. The outlet value is computed and stored by the table itself, 500 x 3 x 3 = 4500.
  EXPECT_FLOAT_EQ(gfInNozzleRhoV2[1], 77);
  EXPECT_FLOAT_EQ(gfOutNozzleRhoV2[1], 500 * 9);
  EXPECT_FLOAT_EQ(g.number(6, 2), 4500);
  EXPECT_EQ(g.fits, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ResultsViews, TubeSideTableOfOnePass) {
  giNumPasses = 1;
  // The first index is the part of the pressure drop and the second is the pass. Part 2 of pass 1
  // is expected in row 4, column 2, as 20000 Pa = 0.2 bar.
  gfTSPassPD[2][1] = 20000;
  giTableOption = 1;
  RecordingGrid g;
  sb_BuildSpreadSheet(g, 1);
  EXPECT_EQ(g.maxCols, 2);  // three columns with the header column
  EXPECT_EQ(g.text(0, 0), "Tubeside Pressure Drops, bar");
  EXPECT_EQ(g.text(1, 0), " ");
  EXPECT_EQ(g.text(2, 0), "Pass  1");
  EXPECT_EQ(g.text(0, 4), "Along Tubes");
  EXPECT_FLOAT_EQ(g.number(2, 4), 0.2f);
  EXPECT_EQ(g.text(1, 4), "");
  EXPECT_EQ(g.at(2, 1).type, 5);
}

TEST_F(ResultsViews, XSideTableDecimalsAndCopy) {
  // The same stored 249.089 Pa comes out as 1.0 with three decimals in unit set 2, and in Pa with
  // one decimal in unit set 1.
  gfXSidePDParts[1] = 249.089f;
  giTableOption = 2;
  RecordingGrid g;
  sb_BuildSpreadSheet(g, 2);
  EXPECT_EQ(g.maxCols, 10);
  EXPECT_EQ(g.at(0, 1).places, 3);
  EXPECT_NEAR(g.number(0, 1), 1.0, 1e-6);
  sb_BuildSpreadSheet(g, 1);
  EXPECT_EQ(g.at(0, 1).places, 1);
  EXPECT_EQ(g.text(0, 0), "Ground Clearance\r\nPa");
  gbCopyTable = true;
  sb_BuildSpreadSheet(g, 1);
  // When copying, the line break in a heading becomes two blanks, so the heading stays on one line
  // in the copied text.
  EXPECT_EQ(g.text(0, 0), "Ground Clearance  Pa");
  // The list holds exactly these three actions, in this order, so the two earlier builds of the
  // table, made without the copy flag, sent none.
  EXPECT_EQ(g.actions, (std::vector<int>{2, 22, 14}));
  EXPECT_EQ(boxes, std::vector<std::string>{"Table copied to clipboard."});
}

TEST_F(ResultsViews, TubeSideChart) {
  gsCaseName = "case";
  giNumPasses = 1;
  gfTSPassPD[1][1] = 1000, gfTSPassPD[2][1] = 20000, gfTSPassPD[3][1] = 500, gfTSPassPD[4][1] = 300;
  gfTSInNozzlePD = 2000, gfTSOutNozzlePD = 1500, gfTSInHeaderPD = 800, gfTSOutHeaderPD = 700;
  RecordingChart c;
  EXPECT_EQ(sb_Chart_TS_PD(c, 1), "KELD Results - Tubeside Pressure Drop ");
  // In bar, the points are the total, inlet nozzle, inlet header, the four pass parts, outlet
  // header and outlet nozzle. The total is their sum: 0.02 + 0.008 + 0.01 + 0.2 + 0.005 + 0.003 +
  // 0.007 + 0.015 = 0.268.
  const float expected[] = {0.268f, 0.02f, 0.008f, 0.01f, 0.2f, 0.005f, 0.003f, 0.007f, 0.015f};
  for (int j = 1; j <= 9; ++j) EXPECT_NEAR(c.at(1, j).y, expected[j - 1], 1e-6) << j;
  EXPECT_EQ(c.texts[gph::LeftTitle], "Pressure drop,bar");
  EXPECT_EQ(c.texts[gph::GraphTitle], "Tubeside Pressure Drop - File: case");
  EXPECT_EQ(c.at(1, 1).label, " 1  Total Pressure Drop");
  EXPECT_EQ(c.colours[7], 0);
  EXPECT_EQ(c.colours[6], 6);
  EXPECT_EQ(c.drawModes.back(), 2);

  giNumPasses = 2;
  // The second pass adds 10000 Pa to the same part. Point 5 goes from 0.2 to 0.3 and the total
  // from 0.268 to 0.368, so each part is summed over giNumPasses passes.
  gfTSPassPD[2][2] = 10000;
  sb_Chart_TS_PD(c, 1);
  EXPECT_NEAR(c.at(1, 5).y, 0.3, 1e-6);
  EXPECT_NEAR(c.at(1, 1).y, 0.368, 1e-6);
}

TEST_F(ResultsViews, XSideChartHasTheFanBelowTheAxis) {
  gfXSidePDParts[5] = 249.089f;
  gfXSidePDParts[12] = 3, gfXSidePDParts[13] = 4;
  RecordingChart c;
  EXPECT_EQ(sb_Chart_XS_PD(c, 2), "KELD Results - X-side Pressure Drop ");
  // The fan is a rise among drops, so its size is drawn as a negative value.
  EXPECT_NEAR(c.at(1, 5).y, -1.0, 1e-6);
  EXPECT_EQ(c.texts[gph::LeftTitle], "Pressure drop, " + gsResultUnitLabels[21][2]);
  EXPECT_EQ(c.at(1, 5).label, " 5 Fan (rise)");
  EXPECT_EQ(c.at(1, 12).label, " 12 Acceleration");
  EXPECT_EQ(c.at(1, 13).label, " 13 Buoyancy");
  // The engine writes the rise as a negative drop: still below the axis.
  gfXSidePDParts[5] = -249.089f;
  sb_Chart_XS_PD(c, 2);
  EXPECT_NEAR(c.at(1, 5).y, -1.0, 1e-6);
  // No unit set: factors 0, labels empty.
  sb_Chart_XS_PD(c, 0);
  EXPECT_EQ(c.texts[gph::LeftTitle], "Pressure drop, ");
  // Part 12 still holds 3 in the store; the 0 comes from the factor.
  EXPECT_EQ(c.at(1, 12).y, 0);
}

TEST_F(ResultsViews, BoundaryCurveEndPoints) {
  const struct {
    int map, curve, k;
    float x, y;
  } cases[] = {
      {1, 1, 0, 0.001f, 1.1737f},   {1, 1, 40, 39.81f, 0.00084f}, {1, 2, 0, 1.6f, 0.1995f},
      {1, 2, 40, 1.6f, 10.0f},      {2, 1, 0, 1.585f, 1.1265f},   {2, 1, 40, 10000.0f, 0.10505f},
      {3, 1, 0, 0.01f, 1.2527f},    {3, 1, 40, 50.12f, 1.0175f},  {3, 1, 19, 0.5721f, 5.996f},
      {4, 1, 0, 0.2008f, 0.0f},     {4, 1, 40, 7.866f, 10.0f},    {4, 2, 0, 0.4f, 0.0f},
      {4, 2, 40, 10.0f, 9.6f},      {5, 2, 0, 17.8f, 1.0f},       {5, 2, 40, 100.005f, 10.0f},
      {5, 12, 40, 100010.0f, 100.0f},
  };
  for (const auto& c : cases) {
    const MapPoint p = flowMapCurvePoint(c.map, c.curve, c.k);
    // The tolerance is relative, with a small absolute part for expected zeros: an x of 10000 may
    // be off by about 5, a y of 0 by just 1e-6.
    EXPECT_NEAR(p.x, c.x, std::fabs(c.x) * 5e-4 + 1e-6) << c.map << "/" << c.curve << "/" << c.k;
    EXPECT_NEAR(p.y, c.y, std::fabs(c.y) * 5e-4 + 1e-6) << c.map << "/" << c.curve << "/" << c.k;
  }
  float highest = 0;
  int at = -1;
  // The strict comparison keeps the first of equal maxima. The peak is expected inside the curve,
  // at point 19, and not at either end.
  for (int k = 0; k <= 40; ++k)
    if (flowMapCurvePoint(3, 1, k).y > highest) highest = flowMapCurvePoint(3, 1, k).y, at = k;
  EXPECT_EQ(at, 19);
}

TEST_F(ResultsViews, FlowMapSetsAndStyles) {
  // Map numbers outside 1 to 5 fall back to map 5.
  for (std::int16_t m : {0, 6, -1}) EXPECT_EQ(flowMapOf(m), 5);
  // The number of boundary curves of maps 1 to 5. With no intervals in the store these are the
  // only sets, each with 41 points, k = 0 to 40.
  const int curves[] = {2, 1, 1, 2, 12};
  for (int m = 1; m <= 5; ++m) {
    RecordingChart c;
    sb_Draw_Flow_Maps(static_cast<std::int16_t>(m), c);
    EXPECT_EQ(c.Number(gph::NumSets), curves[m - 1]);
    EXPECT_EQ(c.Number(gph::NumPoints), 41);
    EXPECT_EQ(c.texts[gph::GraphTitle], "");
    EXPECT_EQ(c.drawModes, (std::vector<int>{1, 2}));
  }
  // Three blocks add three sets after the two curves of map 1, making 5. Curves have style 2 and
  // colour 0; a block's set has style 0 and its block number as colour.
  giIntervalCount = 3;
  gfMapFrX[2][1] = 0.5f, gfMapFrY[2][1] = 0.25f;
  RecordingChart c;
  sb_Draw_Flow_Maps(1, c);
  EXPECT_EQ(c.Number(gph::NumSets), 5);
  EXPECT_EQ(c.styles, (std::map<int, int>{{1, 2}, {2, 2}, {3, 0}, {4, 0}, {5, 0}}));
  EXPECT_EQ(c.colours, (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}}));
  EXPECT_FLOAT_EQ(c.at(3, 2).x, 0.5f);  // series 1 is block 1's column
  EXPECT_FLOAT_EQ(c.at(3, 2).y, 0.25f);

  // Every block a series, past the fiftieth.
  giIntervalCount = 500;
  gfMapUpX[3][500] = 20, gfMapUpY[3][500] = 30;
  RecordingChart up;
  sb_Draw_Flow_Maps(5, up);
  // 12 curves plus 500 blocks give 512 sets. Block 500 is therefore set 512, and its third point
  // comes from gfMapUpX[3][500].
  EXPECT_EQ(up.Number(gph::NumSets), 512);
  EXPECT_EQ(up.colours[512], 500);
  EXPECT_FLOAT_EQ(up.at(512, 3).x, 20);
}

TEST_F(ResultsViews, OperatingPointsGoToTheMapTheirCodesSelect) {
  giNumPasses = 2, giIntervalSteps = 3, giIntervalCount = 3;
  // Fills step r of block b: entries 18 and 19 hold the point, 20 the map code and 21 the regime
  // code. Note that the step index comes before the block index.
  const auto step = [](int b, int r, float x, float y, float map, float regime) {
    gfIntervalData[18][r][b] = x, gfIntervalData[19][r][b] = y;
    gfIntervalData[20][r][b] = map, gfIntervalData[21][r][b] = regime;
  };
  // The pass of each block. Block 1 is in pass 1 and block 2 in pass 2, which sends its first step
  // to map 4; pass 0 leaves block 3 out altogether.
  giIntervalValue4[1] = 1, giIntervalValue4[2] = 2, giIntervalValue4[3] = 0;
  // Codes are stored as floats and may fall just short of a whole number. 2.9999 still counts as
  // 3, while 2.9998 counts as 2 and selects another map.
  step(1, 1, 0.5f, 0.5f, 1, 2.9999f);  // regime 3: map 1
  step(1, 2, 0.5f, 0.5f, 1, 2.9998f);  // regime 2: map 3, outside its window
  step(1, 3, 0.0005f, 0.5f, 1, 3);     // map 1, outside
  step(2, 1, 2, 3, 2, 0);              // down-flow: map 4
  step(2, 2, 1, 1, 1, 6);              // regime 6: nowhere
  step(2, 3, 0, 0, 0, 0);              // map code 0: map 5, outside
  step(3, 1, 20, 30, 3, 0);            // pass 0: ignored
  distributeFlowMapPoints();
  EXPECT_FLOAT_EQ(gfMapFrX[1][1], 0.5f);
  // A point outside its map's window is not stored, so its place keeps the 0 it had after
  // clearing.
  EXPECT_FLOAT_EQ(gfMapKX[2][1], 0);
  EXPECT_FLOAT_EQ(gfMapKY[2][1], 0);
  EXPECT_FLOAT_EQ(gfMapFrX[3][1], 0);
  EXPECT_FLOAT_EQ(gfMapDownX[1][2], 2);
  EXPECT_FLOAT_EQ(gfMapDownY[1][2], 3);
  // Regime 6 has no map, so the step must be absent from all five tables and not only from one.
  for (int m = 1; m <= 5; ++m) EXPECT_FLOAT_EQ(flowMapX(m)[2][2], 0) << m;
  EXPECT_FLOAT_EQ(gfMapUpX[1][3], 0);
  EXPECT_EQ(flowMapOfStep(0, 0), 5);
  EXPECT_EQ(flowMapOfStep(4, 0), 4);
  EXPECT_EQ(flowMapOfStep(1, 0), 0);
  // A code that is no whole number of any size names no regime.
  EXPECT_EQ(flowCode(2e20f), -1);
  EXPECT_EQ(flowCode(-2e20f), -1);
  // Converting NaN or a float beyond the integer's range is undefined in C++, so such codes have
  // to be caught before the conversion.
  EXPECT_EQ(flowCode(std::nanf("")), -1);
  EXPECT_EQ(flowMapOfStep(1, 2e20f), 0);
  // An unusable map code acts like map code 0 and gives map 5, whereas an unusable regime under
  // map code 1 gives 0, which is no map.
  EXPECT_EQ(flowMapOfStep(2e20f, 3), 5);
}

TEST_F(ResultsViews, OrientationByInclinationAndPasses) {
  // Both signs of 5 give orientation 1, and both signs of 10 give 2. The maps value then depends
  // on sign and passes: one pass gives 2 for +10 and 1 for -10, while two or more give 3.
  const struct {
    float a;
    std::int16_t n, orientation, maps;
  } cases[] = {{5, 1, 1, 9}, {-5, 2, 1, 9}, {10, 1, 2, 2}, {10, 2, 2, 3},
               {-10, 1, 2, 1}, {-10, 3, 2, 3}};
  for (const auto& c : cases) {
    // The 9 is a marker: the rows with orientation 1 expect it back, since no maps value is chosen
    // there.
    std::int16_t o = 0, m = 9;
    flowOrientation(c.a, c.n, o, m);
    EXPECT_EQ(o, c.orientation) << c.a;
    EXPECT_EQ(m, c.maps) << c.a << " " << c.n;
  }
}

}  // namespace
}  // namespace keld::app
