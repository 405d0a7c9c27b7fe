// The performance summary's texts from a results store set here: one full
// page in SI, the tube-type lists, the number patterns that depend on the
// value, the captions that depend on the run, the other unit sets, the
// resistance bar, and the copied and printed text.

#include <gtest/gtest.h>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/menu/summary_contents.h"
#include "app/results/menu/tests/summary_store.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"

namespace keld::app {
namespace {

// setSummaryStore fills the global results store with one complete case. A test changes a few
// globals and then builds the page, so each expected text can be traced to the values it set.
// TearDown clears the store, the texts and the program state for the tests that follow.
class SummaryContentsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::setSummaryStore(); }
  void TearDown() override {
    clearResultsStore();
    clearResultsTexts();
    resetProgramState();
  }
  // Builds the whole page anew on each call, so it shows the globals as they are at that moment.
  static std::string cell(std::int16_t units, int r, int c) {
    return summaryContents(units).cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
};

TEST_F(SummaryContentsTest, TheWholePageInSI) {
  const SummaryContents s = summaryContents(1);
  EXPECT_EQ(s.caption, "/cases/demo - RUN SUCCESSFUL WITH 3 WARNING(S)");
  using R = std::array<std::string, 7>;
  // Column 0 is the caption; columns 1, 3 and 5 hold values, and 2, 4 and 6 the unit after each.
  // Most units begin with a blank because they are joined straight to the number. In the last row
  // the totals are sums: 2 errors are 1 + 1 and 3 warnings are 1 + 2, the same 3 as in the window
  // caption.
  const std::array<R, 25> expected = {{
      {"Velra KELD 2004 - Standard Simulation", "", "", "", "", "", ""},
      {"Geometric details", "", "", "", "", "", ""},
      {"  Fans / Bundles / Bays", "2", "", "3", "", "1", ""},
      {"  Draught / Bare HT area/bundle / Area ratio", "Forced", "", "100.0", " m\u00b2", "5.0", ""},
      {"  Tube length / Tube OD / Tube ID", "9144", " mm", "25.4", " mm", "22.1", " mm"},
      {"  Rows / Tubes / Passes", "6", "", "120", "", "4", ""},
      {"  Trans.pitch / Long.pitch / Layout angle     ", "63.5", " mm", "55.0", " mm", "30.0", " deg"},
      {"  Fin frequecy / Tip diam. / Mean thickness", "394", " /m", "57.2", " mm", "0.40", " mm"},
      {"Process details", "X-SIDE", "", "TUBESIDE", "", "WALL", ""},
      {"  Total mass flowrates", "180000", " kg/h", "36000", " kg/h", "", ""},
      {"  Pressure (In / Out)", "1.000/0.999", " bar(abs)", "5.00 / 4.80", " bar(abs)", "", ""},
      {"  Temperature (In / Out)", "30.0 / 45.0", " \u00b0C", "95.0/101.2", " \u00b0C", "", ""},
      {"  Humidity/Quality (In / Out)", "0.010/0.012", " ", "0.00 / 1.00", " ", "", ""},
      {"Results", "", "", "", "", "", ""},
      {"  Total pressure drop", "123.0", " Pa", "0.200", " bar", "", ""},
      {"  Maximum Velocity", "3.5", " m/s", "1.2", " m/s", "", ""},
      {"  Coefficients   ", "50", " W/m\u00b2 K", "2000", " W/m\u00b2 K", "", ""},
      {"  Resistances(ref:tubeOD) : fouling / wall", ".0001000", " m\u00b2 K/W", ".0002000",
       " m\u00b2 K/W", ".0000500", " m\u00b2 K/W"},
      {"Performance   ", "", "", "", "", "", ""},
      {"  Overall coefficient: clean / dirty   ", "40", " W/m\u00b2 K", "38", " W/m\u00b2 K", "", ""},
      {"  Heat duty / eff wtd mtd / Heat balance ", "1500", " kW", "25.5", " \u00b0C", "1.0", " %"},
      {"  Duty ratio, PD ratio, Max.power/fan", "1.05", " (act/req)", "0.40", " (calc/allow)",
       "15.0", " kW"},
      {"  Weights: Bundle / Unit(dry) / Unit(full)           ", "5000", " kg", "16000", " kg",
       "18000", " kg"},
      {"Run Status", "ERRORS", "", "WARNINGS", "", "", ""},
      {"  Total (Input / Calculation)", "2  (1 / 1)", "", "3  (1 / 2)", "", "", ""},
  }};
  // Comparing row by row lets a failure name its row instead of printing the whole page.
  for (std::size_t r = 0; r < expected.size(); ++r)
    EXPECT_EQ(s.cells[r], expected[r]) << "row " << r;
}

TEST_F(SummaryContentsTest, ThreeTubeTypesInBritishUnits) {
  // The count decides how many entries of the four-place arrays are listed, so the trailing zeros
  // never appear.
  giTubeTypeCount = 3;
  giFinTypeRows = {2, 2, 2, 0};
  gfFinDiameter = {0.0254f, 0.0508f, 0.0762f, 0.0f};
  gfFinThickness = {0.000254f, 0.000508f, 0.000762f, 0.0f};
  const SummaryContents s = summaryContents(2);
  EXPECT_EQ(s.cells[4][0], "  Tube length / OD(1-3) / ID(1-3)");
  EXPECT_EQ(s.cells[4][3], "1.000/1.00/1.00");
  EXPECT_EQ(s.cells[5][1], "6 (2/2/2)");
  EXPECT_EQ(s.cells[7][0], "  Fin freq.(1-3) / OD(1-3) / Mean thk.(1-3)");
  EXPECT_EQ(s.cells[7][1], "10/10/10") << "fins per inch";
  // In a list the first value has three decimals and the later ones two: 0.0254, 0.0508 and 0.0762
  // m are 1, 2 and 3 inches and give "1.000/2.00/3.00".
  EXPECT_EQ(s.cells[7][3], "1.000/2.00/3.00");
  EXPECT_EQ(s.cells[7][5], "0.010/0.02/0.03");
  EXPECT_EQ(s.cells[20][2], " 10\u00b3 Btu/hr");
  // Temperatures and temperature differences need separate conversions. 95.0 x 1.8 + 32 = 203.0
  // for a temperature, but 25.5 x 1.8 = 45.9 for the mean difference, without the offset.
  EXPECT_EQ(s.cells[11][3], "203.0/214.2") << "degrees F";
  EXPECT_EQ(s.cells[20][3], "45.9") << "a difference of 25.5 K in F";
}

TEST_F(SummaryContentsTest, ValuesThatChooseTheirPattern) {
  struct Case {
    const char* what;
    std::function<void()> set;
    int row, col;
    std::string text;
  };
  // Larger pressures lose decimals to fit: on the X side 1 bar shows three, 25 bar two and 150 bar
  // one. The outlet is the inlet less the drop, so 25.0 bar on the tube side with a drop of 0.2
  // gives 24.8. Rows with a zero divisor or a code outside the names expect "0.00" or an empty
  // cell. For induced draught the larger fan power counts, 2.0e4 W showing as 20.0 kW.
  const Case cases[] = {
      {"fin pitch 0.001 m", [] { gfFinFrequency[0] = 1000.0f; }, 7, 1, "0.0"},
      {"no fins on a later type",
       [] { giTubeTypeCount = 2, gfFinFrequency[1] = 0.0f; }, 7, 1, ""},
      {"X side from 100", [] { gfInletPressure[2] = 1.5e7f; }, 10, 1, "150.0/150.0"},
      {"X side from 10", [] { gfInletPressure[2] = 2.5e6f; }, 10, 1, "25.00/25.00"},
      {"tube side from 100", [] { gfInletPressure[1] = 1.23e7f; }, 10, 3, "123. / 123."},
      {"tube side from 10", [] { gfInletPressure[1] = 2.5e6f; }, 10, 3, "25.0 / 24.8"},
      {"temperatures below 100", [] { gfInletTemp[1] = 318.15f, gfOutletTemp[1] = 333.15f; }, 11,
       3, "45.0 / 60.0"},
      {"no allowed drop", [] { gfAllowedPressureDrop[1] = 0.0f; }, 21, 3, "0.00"},
      {"forced draught 0", [] { giDraughtType = 0; }, 21, 5, "0.0"},
      {"no fans", [] { giDraughtType = 3; }, 21, 5, "0.0"},
      {"induced, the winter power larger", [] { giDraughtType = 2, gfFanPowerWinter = 2.0e4f; }, 21,
       5, "20.0"},
      {"checking option", [] { giCalcOption = 8; }, 21, 0, "  Area ratio, PD ratio, Max.power/fan"},
      {"checking option's ratio", [] { giCalcOption = 8; }, 21, 1, "0.95"},
      {"X-side quality", [] { giRec250Letter = 2, gfInletQuality[2] = 1.0f; }, 12, 1,
       "1.00 / 0.00"},
      {"X-side quality caption", [] { giRec250Letter = 2; }, 12, 0, "  Quality (In / Out)"},
      {"version 6.32", [] { gfResultsVersion = 6.32f; }, 0, 0,
       "Velra KELD 2004 - Standard Simulation"},
      {"version 6.29", [] { gfResultsVersion = 6.29f; }, 0, 0, " - Standard Simulation"},
      {"no tube type", [] { giTubeTypeCount = 0; }, 4, 0, "  Tube length / Tube OD / Tube ID"},
      {"no tube type, one value", [] { giTubeTypeCount = 0; }, 5, 1, "6"},
      {"no heat duty", [] { gfHeatLoad[1] = 0.0f; }, 20, 5, ""},
      {"no bays", [] { giBayCount = 0; }, 3, 5, ""},
      {"a draught code beyond the names", [] { giDraughtType = 5; }, 3, 1, ""},
  };
  for (const Case& c : cases) {
    // Refills the store before each row, so that a row sees its own change and not those before
    // it. A new row should change only values that setSummaryStore sets again.
    SetUp();
    c.set();
    EXPECT_EQ(cell(1, c.row, c.col), c.text) << c.what;
  }
}

TEST_F(SummaryContentsTest, TheRunStatusInTheCaption) {
  giRunStatus = 1;
  EXPECT_EQ(summaryContents(1).caption, "/cases/demo - RESULTS SUSPECT - SEE WARNING MESSAGES");
  // Statuses 0 and 4 have no text of their own, and the caption then ends after the dash.
  giRunStatus = 0;
  EXPECT_EQ(summaryContents(1).caption, "/cases/demo - ");
  giRunStatus = 4;
  EXPECT_EQ(summaryContents(1).caption, "/cases/demo - ");
  // Unit sets run from 1 to 3; the numbers on either side throw instead of reading past the
  // tables.
  EXPECT_THROW(summaryContents(0), std::out_of_range);
  EXPECT_THROW(summaryContents(4), std::out_of_range);
}

TEST_F(SummaryContentsTest, OtherUnitSetsChangeValuesAndLabelsOnly) {
  const SummaryContents si = summaryContents(1);
  for (std::int16_t u : {2, 3}) {
    const SummaryContents other = summaryContents(u);
    EXPECT_EQ(other.caption, si.caption);
    // The row captions name no units, so column 0 must be the same in each set. The last two rows
    // hold headings and counts, which have nothing to convert.
    for (std::size_t r = 0; r < 25; ++r)
      EXPECT_EQ(other.cells[r][0], si.cells[r][0]) << u << " row " << r;
    EXPECT_EQ(other.cells[23], si.cells[23]);
    EXPECT_EQ(other.cells[24], si.cells[24]);
    EXPECT_NE(other.cells[10][2], si.cells[10][2]) << u;
    EXPECT_NE(other.cells[20][1], si.cells[20][1]) << u;
  }
  // The SI page shows this flow as 180000 kg/h; divided by 0.45359 kg per pound that is 396832.
  EXPECT_EQ(cell(2, 9, 1), "396832") << "50 kg/s in lb/h";
  EXPECT_EQ(cell(2, 9, 2), " lb/h");
  EXPECT_EQ(cell(3, 10, 2), "kgf/cm\u00b2(abs)") << "the metric pressure label has no blank";
  EXPECT_EQ(cell(3, 20, 2), " kCal/hr");
}

TEST(SummaryBar, BandsOfTheResistances) {
  // R = 1e-4 + 2e-4 + 5e-5 + 1/2000 + 1/50 = 0.02085; 2085 twips give 1e5 twips per unit.
  const ResistanceBands b = resistanceBands(960, 2085, 50, 2000, 1e-4, 2e-4, 5e-5);
  ASSERT_TRUE(b.shown);
  // The first band is the X-side film, 1/50 x 1e5 = 2000 twips, so fouling starts that far from
  // the left edge.
  EXPECT_NEAR(b.foulingLeft, 960 + 2000, 1e-6);
  // The fouling band spans both foulings and the wall, (1e-4 + 2e-4 + 5e-5) x 1e5 = 35. The wall
  // band lies inside it, 10 twips in, after the first fouling, and is 5 wide. The tube-side film
  // takes the remaining 50 of the 2085.
  EXPECT_NEAR(b.foulingWidth, 35, 1e-6);
  EXPECT_NEAR(b.wallLeft, 960 + 2000 + 10, 1e-6);
  EXPECT_NEAR(b.wallWidth, 5, 1e-6);
  // A coefficient of 0 has no finite resistance, so with either one at 0 no bar is shown.
  EXPECT_FALSE(resistanceBands(960, 2085, 50, 0, 1e-4, 2e-4, 5e-5).shown);
  EXPECT_FALSE(resistanceBands(960, 2085, 0, 2000, 1e-4, 2e-4, 5e-5).shown);
  EXPECT_FALSE(resistanceBands(960, 2085, 50, 2000, -1, -1, -1).shown) << "a total not above 0";
}

TEST(SummaryText, CopyAndPrintKeepEveryRowAndLastCell) {
  // Odd columns hold the row number, the last column "u" and the row number, and the others are
  // empty. A lost cell or a shifted tab would therefore show in the text.
  SummaryCells cells;
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < 7; ++c)
      cells[r][c] = c == 6 ? "u" + std::to_string(r) : c % 2 ? std::to_string(r) : "";
  const std::string copy = summaryCopyText(cells);
  EXPECT_EQ(copy.substr(0, 16), "\t0\t\t0\t\t0\tu0\r\n\t1\t");
  EXPECT_NE(copy.find("\t24\t\t24\t\t24\tu24\r\n"), std::string::npos);
  EXPECT_EQ(std::count(copy.begin(), copy.end(), '\n'), 25);
  // Tabs stand between the seven cells and not after the last, which makes six to a row.
  EXPECT_EQ(std::count(copy.begin(), copy.end(), '\t'), 25 * 6);

  // A bare CR also ends a line, and the last line is kept although nothing ends it. Each printed
  // cell carries its column index, from which its position on the page can be found.
  const std::vector<PrintLine> lines = summaryPrintLines("a\tb\rc\td\te");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (PrintLine{{0, "a"}, {1, "b"}}));
  EXPECT_EQ(lines[1], (PrintLine{{0, "c"}, {1, "d"}, {2, "e"}})) << "the last cell is printed";
  // The count would be higher if CR and LF each ended a line, or if the ending after the last row
  // opened an empty one.
  EXPECT_EQ(summaryPrintLines(copy).size(), 25u) << "CR LF ends one line";
  EXPECT_EQ(summaryPrintLines(copy)[24].back(), (std::pair<int, std::string>{6, "u24"}));
  EXPECT_EQ(summaryPrintLayout(1).positions[1], 55);
  EXPECT_EQ(summaryPrintLayout(3).fontSize, 10);
}

}  // namespace
}  // namespace keld::app
