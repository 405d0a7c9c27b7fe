// The three result layouts page by page: the run verdict and its columns, the
// page control of the main page, the texts chosen from the case, the decimals
// that follow the values, the X-side pressure-drop conversions, the nozzle
// rho v2, the fin-group rows and the brief output's labels from case to case.

#include "engine/reports/result_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/control/messages.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/result_arrays.h"
#include "engine/reports/tests/report_fixture.h"
#include "engine/reports/tests/result_pages_fixture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

using Lines = std::vector<std::string>;

class ResultPages : public test::ReportFixture {
 protected:
  static constexpr int kEighty = 17;
  static constexpr int kSummary = 19;

  void SetUp() override {
    ReportFixture::SetUp();
    for (int unit : {kLineprinterUnit, kEighty, kSummary})
      ASSERT_TRUE(platform::openUnitMemory(unit, "unit " + std::to_string(unit)));
    qdvice.MVDUSQ = kEighty;
    qdvice.MSUM1Q = kSummary;
    qdvice.MLNMXQ = 85;
    test::setUpGlycolCooler(false);
  }

  // The working set of a units pass, as the output phase prepares it.
  OutputWorkingSet pass(int KUNOP) {
    OutputWorkingSet ws;
    ws.clear();
    WRTINT(ws.texts, ws.counts);
    ws.KUNOP = KUNOP;
    WRTPRP(ws.units, KUNOP);
    WRTFIL(ws.counts.NTSPS, ws.units.DTGNV, ws.arrays);
    return ws;
  }
  static void clearOutputs() {
    for (int unit : {kLineprinterUnit, kEighty, kSummary}) {
      platform::closeUnit(unit);
      ASSERT_TRUE(platform::openUnitMemory(unit, "unit " + std::to_string(unit)));
    }
  }
  // The three layouts of one working set, each on its own output.
  struct Pages {
    Lines main, brief, final;
  };
  Pages printAll(OutputWorkingSet ws, int status = 2) {
    clearOutputs();
    WRTRES(ws, status);
    WRTFRP(ws, status);
    WRTBRF(ws, status);
    return {records(kLineprinterUnit), records(kSummary), records(kEighty)};
  }
  // The first line that holds `text`, or an empty text.
  static std::string lineWith(const Lines& lines, std::string_view text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return {};
  }
  static std::string columns(const std::string& line, int first, int last) {
    if (line.size() < static_cast<std::size_t>(first)) return {};
    return line.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(last - first + 1));
  }
};

TEST_F(ResultPages, VerdictColumnsAndWarningCounts) {
  qcntrl.NMSGCQ(1, 0) = 7;
  Pages p = printAll(pass(1));
  const std::string main = lineWith(p.main, "RUN SUCCESSFUL");
  const std::string brief = lineWith(p.brief, "RUN SUCCESSFUL");
  const std::string final = lineWith(p.final, "RUN SUCCESSFUL");
  // The message texts start at column 43, 6 and 6 (after 5 blanks and 10
  // asterisks): "XX" is characters 25-26, 23-24 and 31-32 of them.
  EXPECT_EQ(columns(main, 43 + 24, 43 + 25), " 7") << main;
  EXPECT_EQ(columns(brief, 6 + 22, 6 + 23), " 7") << brief;
  EXPECT_EQ(columns(final, 16 + 30, 16 + 31), " 7") << final;
  EXPECT_EQ(final, std::string(5, ' ') + std::string(10, '*') +
                       fixedText("        RUN SUCCESSFUL - WITH  7 WARNING(S)", 50) +
                       std::string(12, '*'));
  EXPECT_EQ(final.size(), 77u);
  EXPECT_EQ(main, "    " + std::string(34, '*') + "      RUN SUCCESSFUL - WITH  7 WARNING(S)   " +
                      "   " + std::string(34, '*'));

  qcntrl.NMSGCQ(1, 0) = 123;
  p = printAll(pass(1));
  for (const Lines* page : {&p.main, &p.brief, &p.final})
    EXPECT_NE(lineWith(*page, "RUN SUCCESSFUL - WITH ** WARNING(S)"), "");
}

// The verdict is the case's outcome on all three outputs, whatever the status
// word that reaches the pages.
TEST_F(ResultPages, VerdictIsTheCaseOutcomeOnEveryOutput) {
  qcntrl.JWARNQ = 1;
  Pages p = printAll(pass(1));
  EXPECT_NE(lineWith(p.main, " RESULTS SUSPECT - SEE WARNING MESSAGES "), "");
  EXPECT_NE(lineWith(p.brief, "|  RESULTS SUSPECT - SEE WARNING MESSAGES"), "");
  EXPECT_NE(lineWith(p.final, "********** RESULTS HIGHLY SUSPECT"), "");

  // An iteration stopped at its limit: suspect on the main page and in the
  // brief output, and the final page names why the results are not final.
  for (int number : {3503, 3506}) {
    MSGREC(0);
    MSGREC(number);
    p = printAll(pass(1));
    EXPECT_NE(lineWith(p.main, " RESULTS SUSPECT - SEE WARNING MESSAGES "), "");
    EXPECT_NE(lineWith(p.brief, "|  RESULTS SUSPECT - SEE WARNING MESSAGES"), "");
    EXPECT_NE(lineWith(p.final, "********** NOT FINAL RESULT. NO. OF ITERATIONS EXCEEDED     "),
              "");
  }
  MSGREC(0);
  MSGREC(3502);  // accuracy not improved: suspect, but not an iteration limit
  p = printAll(pass(1));
  EXPECT_NE(lineWith(p.final, "********** RESULTS HIGHLY SUSPECT"), "");
  MSGREC(0);

  // A fatal message printed in the case, or a fatal status word.
  for (int fatalMessages : {1, 0}) {
    qcntrl.JWARNQ = 2;
    qcntrl.NMSGCQ(2, 0) = fatalMessages;
    p = printAll(pass(1), fatalMessages > 0 ? 2 : 1);
    EXPECT_NE(lineWith(p.main, " -ERROR-" + std::string(112, '-')), "");
    EXPECT_NE(lineWith(p.final, "      -ERROR-" + std::string(56, '-')), "");
    EXPECT_NE(lineWith(p.brief, "|  -ERROR-----"), "");
    for (const Lines* page : {&p.main, &p.brief, &p.final})
      EXPECT_EQ(lineWith(*page, "RUN SUCCESSFUL"), "");
  }
}

TEST_F(ResultPages, MainPageHeadersByLinesPerPage) {
  struct Case {
    int perPage;
    std::vector<int> lines;
  };
  for (const Case& c : {Case{85, {60}}, Case{64, {60}}, Case{60, {40, 40}}, Case{41, {40, 40}},
                        Case{40, {60}}, Case{63, {60}}}) {
    qdvice.MLNMXQ = c.perPage;
    headers.clear();
    clearOutputs();
    int status = 2;
    const OutputWorkingSet ws = pass(1);
    WRTRES(ws, status);
    std::vector<int> lines;
    for (const Header& h : headers) {
      lines.push_back(h.lines);
      EXPECT_EQ(h.section, 1);
      EXPECT_EQ(h.newPage, 1);
    }
    EXPECT_EQ(lines, c.lines) << c.perPage << " lines per page";
    if (c.lines.size() == 2) {
      // The second header comes right before the tube details.
      const Lines page = records(kLineprinterUnit);
      EXPECT_NE(lineWith(page, "PRAN.NO.OUT"), "");
    }
  }
}

TEST_F(ResultPages, SummaryTextsFromTheCase) {
  qgunit.JSHFAQ = 3;
  OutputWorkingSet ws = pass(1);
  Pages p = printAll(ws);
  EXPECT_NE(lineWith(p.main, " BAY(S)/UNIT      A-FRAME"), "");
  EXPECT_NE(lineWith(p.final, " BAY(S)/UNIT   A-FRAME"), "");
  EXPECT_NE(lineWith(p.main, "NO U-BENDS"), "") << "U-bend text NONE";
  setField(ws.texts.FPTEXT(22), "EVERY PASS");
  ws.texts.LFPTXT(22) = 10;
  p = printAll(ws);
  EXPECT_NE(lineWith(p.final, "U-BENDS IN EVERY PASS"), "");
  EXPECT_NE(lineWith(p.main, "TUBES + (FINS + UBENDS)"), "");

  // Metric latent heat label as stored, cut to its field.
  p = printAll(pass(3));
  EXPECT_NE(lineWith(p.main, " 20 LATENT HEAT   (KCAL/KG   "), "");

  // No fans: the flow line is per bundle.
  qgunit.NFABYQ = 0;
  p = printAll(pass(1));
  EXPECT_NE(lineWith(p.main, " 40 VOL/BUNDLE(ACT/STD)"), "");
  EXPECT_NE(lineWith(p.final, "     VOL/BUNDLE(ACT/STD) "), "");

  // An input path longer than 108 characters shows its first 108.
  const std::string path = "/" + std::string(120, 'p');
  setField(qcntrl.inputPath, path);
  p = printAll(pass(1));
  EXPECT_EQ(lineWith(p.final, " INPUT FILE: "), "  INPUT FILE: " + path.substr(0, 108));
  EXPECT_EQ(lineWith(p.brief, " INPUT FILE: "), " INPUT FILE: " + path.substr(0, 108));

  // The closing rule of the final page reaches column 81.
  EXPECT_EQ(p.final.back(), std::string(5, ' ') + std::string(76, '-'));
}

TEST_F(ResultPages, HeatLoadDecimalsFollowTheTubeSideTotal) {
  for (float total : {999.9f, 1000.0f, -1000.0f}) {
    OutputWorkingSet ws = pass(1);
    ws.arrays.WDHEAT(7) = total;
    ws.arrays.WDHEAT(8) = total;
    ws.arrays.WDHEAT(18) = total;
    const Pages p = printAll(ws);
    const bool decimals = total == 999.9f;
    const std::string main = lineWith(p.main, " TOTAL CALCULATED ");
    const std::string final = lineWith(p.final, "TOTAL CALCULATED ");
    const std::string brief = lineWith(p.brief, "Heat Load");
    const std::string shown = decimals ? "999.900" : total > 0 ? "1000." : "-1000.";
    EXPECT_NE(main.find(shown), std::string::npos) << main;
    EXPECT_NE(final.find(shown), std::string::npos) << final;
    EXPECT_NE(brief.find(shown), std::string::npos) << brief;
    EXPECT_EQ(columns(lineWith(p.main, " 15 LIQUID PHASE REGION"), 97, 120).find(".000") !=
                  std::string::npos,
              decimals);
  }
}

// The X-side static drop: kPa on the main page, bar, psi or kgf/cm2 in the
// brief output, and the same static drop in kPa, inches or millimetres of
// water under the final page's "DP CALC." label (not the difference of the
// inlet and outlet pressures, here 125 Pa, which a unit with fans has near 0).
TEST_F(ResultPages, XsidePressureDropInEveryUnitsSystem) {
  wpdarx.PDARXW(5) = -250.0f;
  uarinl.PSARIU = 101325.0f + 125.0f;
  Pages p = printAll(pass(1));
  EXPECT_EQ(columns(lineWith(p.main, "  8 TOTAL LIQUID"), 111, 120), "     0.250");
  EXPECT_EQ(columns(lineWith(p.brief, "Pressure Loss"), 65, 73), "   0.0025");
  const std::string dp = lineWith(p.final, "DP CALC.(BAR,    KPA)   ");
  EXPECT_EQ(columns(dp, 59, 68), "    0.2500") << dp;

  // British: 250 Pa is 1.0037 inches of water, 0.03626 psi.
  p = printAll(pass(2));
  EXPECT_EQ(columns(lineWith(p.main, "  8 TOTAL LIQUID"), 111, 120), "     1.004");
  EXPECT_EQ(columns(lineWith(p.brief, "Pressure Loss"), 65, 73), "   0.0363");
  EXPECT_EQ(columns(lineWith(p.final, "DP CALC.(PSI,    IN WG) "), 59, 68), "    1.0037");

  // Metric: 25.49 mm of water, 0.00255 kgf/cm2.
  p = printAll(pass(3));
  EXPECT_EQ(columns(lineWith(p.main, "  8 TOTAL LIQUID"), 111, 120), "    25.493");
  EXPECT_EQ(columns(lineWith(p.brief, "Pressure Loss"), 65, 73), "   0.0025");
  EXPECT_EQ(columns(lineWith(p.final, "DP CALC.(KGF/CM2,MM H2O)"), 59, 68), "   25.4929");
}

// The region heat loads of the brief output keep their sign in an eight
// column field: a line with a negative load drops one decimal, a line of
// positive loads keeps two. A load within the rounding of its side's total
// (the -0.6 W against 1093 kW) is no load.
TEST_F(ResultPages, BriefRegionLoadsFitWithTheirSign) {
  struct Case {
    float tube[3], xside[3];
    const char* tubeText;
    const char* xsideText;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 1309310.0f}, {-1308900.0f, 0.0f, 0.0f}, "0.00E+00/0.00E+00/1.31E+03",
       "-1.3E+03/ 0.0E+00/ 0.0E+00"},
      {{63400.0f, 1030000.0f, 0.0f}, {-1093000.0f, -14.8f, -0.6f}, "6.34E+01/1.03E+03/0.00E+00",
       "-1.1E+03/-1.5E-02/ 0.0E+00"},
      {{-5000.0f, 0.0f, 0.0f}, {5000.0f, 0.0f, 0.0f}, "-5.0E+00/ 0.0E+00/ 0.0E+00",
       "5.00E+00/0.00E+00/0.00E+00"},
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 3; ++i) {
      whunit.QDTSTW(i) = c.tube[i - 1];
      whunit.QDXSTW(i) = c.xside[i - 1];
    }
    whunit.QDTOTW(1) = c.tube[0] + c.tube[1] + c.tube[2];
    whunit.QDTOTW(2) = c.xside[0] + c.xside[1] + c.xside[2];
    const Pages p = printAll(pass(1));
    const std::string ts = lineWith(p.brief, "TS Vap/2-Ph/Liq");
    const std::string xs = lineWith(p.brief, "XS Gas/2-Ph/Liq");
    EXPECT_EQ(columns(ts, 52, 77), c.tubeText) << ts;
    EXPECT_EQ(columns(xs, 52, 77), c.xsideText) << xs;
    EXPECT_EQ(xs.find('*'), std::string::npos) << xs;
  }
}

TEST_F(ResultPages, AreaRatioForOptionsFiveAndEight) {
  for (int option : {0, 5, 8}) {
    qcntrl.JOPTNQ = option;
    OutputWorkingSet ws = pass(1);
    ws.arrays.WDHEAT(23) = 1.23f;
    const Pages p = printAll(ws);
    const bool area = option != 0;
    EXPECT_EQ(lineWith(p.main, " AREA RATIO (ACTUAL/REQUIRED)       1.23") != "", area);
    EXPECT_EQ(lineWith(p.final, "TOTAL INPUT/AREA RATIO") != "", area);
    EXPECT_EQ(lineWith(p.final, "TOTAL INPUT/DUTY RATIO") != "", !area);
    EXPECT_EQ(lineWith(p.brief, "EMTD/Area Ratio          25.3/  1.23") != "", area);
    EXPECT_EQ(lineWith(p.main, " REQUIRED DUTY/DUTY RATIO") != "", option == 8);
  }
}

TEST_F(ResultPages, ReynoldsNumbersRoundHalfUp) {
  OutputWorkingSet ws = pass(1);
  ws.arrays.WDPROP(33) = 12345.5f;
  ws.arrays.WDPROP(39) = 3e10f;  // beyond an integer: asterisks, no trap
  platform::test::FpTraps traps;
  const Pages p = printAll(ws);
  const std::string line = lineWith(p.main, "RE(DIA) IN ");
  EXPECT_EQ(columns(line, 103, 110), "   12346") << line;
  EXPECT_EQ(columns(line, 112, 119), "********") << line;
}

TEST_F(ResultPages, NozzleRhoV2) {
  EXPECT_NEAR(nozzleRhoV2(0.5f, 10.0f, 800.0f, 8.0f), 1584.16, 0.005);
  EXPECT_DOUBLE_EQ(nozzleRhoV2(0.0f, 10.0f, 800.0f, 8.0f), 80000.0);
  EXPECT_DOUBLE_EQ(nozzleRhoV2(1.0f, 10.0f, 800.0f, 0.0f), 0.0);
  EXPECT_DOUBLE_EQ(nozzleRhoV2(1.2f, 10.0f, 800.0f, 8.0f), 800.0);
  // A two-phase nozzle without one of its densities shows 0, under the traps.
  platform::test::FpTraps traps;
  EXPECT_EQ(nozzleRhoV2(0.5f, 10.0f, 0.0f, 8.0f), 0.0);
  EXPECT_EQ(nozzleRhoV2(0.5f, 10.0f, 800.0f, 0.0f), 0.0);

  OutputWorkingSet ws = pass(1);
  ResultArray& s = ws.arrays.WDSTRM;
  ResultArray& prop = ws.arrays.WDPROP;
  s(21) = 0.5f;
  s(19) = 10.0f;
  prop(1) = 800.0f;
  prop(11) = 8.0f;
  s(22) = 0.5f;
  prop(12) = 0.0f;
  const Pages p = printAll(ws);
  EXPECT_EQ(columns(lineWith(p.main, " RHO V2 (KG/M S2)"), 102, 119), "   1584.2      0.0");
  EXPECT_EQ(columns(lineWith(p.final, " RHO V2 (KG/M S2)"), 61, 78), "  1584.16     0.00");
}

TEST_F(ResultPages, FinGroupRows) {
  CaseCounts counts;
  const int limits[][4] = {{2, 4, 4, 6}, {8, 0, 0, 0}, {3, 2, 5, 5}};
  const std::array<int, 4> rows[] = {{2, 2, 0, 2}, {8, 0, 0, 0}, {3, 0, 3, 0}};
  for (std::size_t c = 0; c < 3; ++c) {
    for (int k = 1; k <= 4; ++k)
      counts.NFNLR(k) = limits[c][k - 1];
    EXPECT_EQ(finGroupRows(counts), rows[c]) << c;
  }
  qgtube.NFNLRQ(1) = 2;
  qgtube.NFNLRQ(2) = 4;
  qgtube.NFNLRQ(3) = 4;
  qgtube.NFNLRQ(4) = 6;
  qgbund.NTURWQ = 6;
  const Pages p = printAll(pass(1));
  EXPECT_NE(lineWith(p.final, "FIRST( 2)    SECOND( 2)     THIRD( 0)    FOURTH( 2)"), "");
  EXPECT_NE(lineWith(p.main, "FIRST( 2)     SECOND( 2)      THIRD( 0)     FOURTH( 2)"), "");
  EXPECT_NE(lineWith(p.brief, "  6( 2/ 2/ 0/ 2)"), "");
}

// The brief output chooses its labels anew for each case, and zeroes the
// region heat loads too small to show in the pass's arrays.
TEST_F(ResultPages, BriefOutputFromCaseToCase) {
  qgtube.JSHTUQ = 1;
  Pages p = printAll(pass(1));
  EXPECT_NE(lineWith(p.brief, "| Maj.Axis"), "");
  EXPECT_NE(lineWith(p.brief, "| Min.Axis"), "");
  EXPECT_EQ(lineWith(p.brief, "Tube OD"), "");
  qgtube.JSHTUQ = 0;
  p = printAll(pass(1));
  for (const char* label : {"| Tube OD ", "| Tube ID ", "| Fin OD "})
    EXPECT_NE(lineWith(p.brief, label), "") << label;
  EXPECT_EQ(lineWith(p.brief, "Axis"), "");

  OutputWorkingSet ws = pass(1);
  ws.arrays.WDHEAT(2) = 3.0e-6f;
  ws.arrays.WDHEAT(5) = -3.0e-6f;
  int status = 2;
  clearOutputs();
  WRTBRF(ws, status);
  EXPECT_EQ(ws.arrays.WDHEAT(2), 0.0f);
  EXPECT_EQ(ws.arrays.WDHEAT(5), 0.0f);
  EXPECT_NE(ws.arrays.WDHEAT(3), 0.0f);
  EXPECT_NE(lineWith(records(kSummary), "TS Vap/2-Ph/Liq 0.00E+00/0.00E+00/1.31E+03|"), "");
}

}  // namespace
}  // namespace keld::engine
