// The detail pages of the first units pass: golden pages of a two-pass
// bundle in SI and British units (checked by hand once: the wall
// temperatures are whole degrees C plus the offsets below, the drops whole
// pascals, the noise levels and heights as given), and the values the pages
// must show: temperature conversion and frost marks, a single pass, the
// X-side drop orders and decimals, the distribution grid and its limits, the
// 80-column output.
//
// After an intended change, rewrite the golden files with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='DetailPages.*'
//
// and review the diff before committing it.

#include "engine/reports/detail_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/tests/report_fixture.h"
#include "engine/reports/tests/step_pages_fixture.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

using test::Lines;

bool contains(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class DetailPages : public test::ReportFixture {
 protected:
  static constexpr int kEighty = 17;

  void SetUp() override {
    test::ReportFixture::SetUp();
    resetCalcBlocks();
    resetResultBlocks();
    resetStreamBlocks();
    resetThermalBlocks();
    ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
    ASSERT_TRUE(platform::openUnitMemory(kEighty, "eighty"));
    qdvice.MVDUSQ = kEighty;
    qdvice.MWOUTQ = 3;
    qcntrl.INOUTQ = 2;
    ws.clear();
    units(1);
    bundle();
  }

  void units(int system) {
    ws.KUNOP = system;
    WRTPRP(ws.units, system);
  }

  // Pass 1 holds group 1, pass 2 groups 2 and 3. Wall temperatures: mean
  // 303.15 + 10 n K, surface m highest 300.15 + 10 n + m, lowest 290.15 +
  // 10 n + m; pass drops 100 P (into), 1000 P (along), 10 P (out), 50 P
  // across; nozzles and headers 400, 300, 200, 100 Pa.
  void bundle() {
    TubeGroups& tg = tubeGroups;
    tg.NTUGT = 3;
    const int list[3][3] = {{1, 2, 1}, {2, 1, 1}, {2, 1, 2}};
    for (int n = 1; n <= 3; ++n)
      for (int k = 1; k <= 3; ++k) tg.listEntry(k, n) = list[n - 1][k - 1];
    tg.NTUST(1, 1) = 1;
    tg.NTUST(2, 1) = 1;
    tg.NTUST(1, 2) = 2;
    tg.NTUST(2, 2) = 2;
    ws.counts.NTSPS = 2;
    ws.counts.NTUGT = 3;
    wtttux.size(2, 2);
    for (int p = 1; p <= 2; ++p) {
      for (int g = 1; g <= 2; ++g) {
        const float n = static_cast<float>(p == 1 ? 1 : g + 1);
        wtttux.TTTUWW(p, g) = 303.15f + 10.0f * n;
        for (int m = 1; m <= 5; ++m) {
          wtttux.TTTUXW(p, g, m + 5) = 300.15f + 10.0f * n + static_cast<float>(m);
          wtttux.TTTUXW(p, g, m) = 290.15f + 10.0f * n + static_cast<float>(m);
        }
      }
    }
    for (int p = 1; p <= 2; ++p) {
      const float P = static_cast<float>(p);
      wpdtsx.passDrop(p, 1, 2) = 100.0f * P;
      wpdtsx.passDrop(p, 2, 2) = 1000.0f * P;
      wpdtsx.passDrop(p, 3, 2) = 10.0f * P;
      wpdtsx.PDTSCW(p) = 50.0f * P;
    }
    wpdtsx.PDTS1W = 400.0f;
    wpdtsx.PDTS2W = 300.0f;
    wpdtsx.PDTS3W = 200.0f;
    wpdtsx.PDTS4W = 100.0f;
    ws.counts.JTPFA = 1;
    for (int i = 1; i <= 13; ++i) ws.arrays.WDPRES(i) = 1.25f * static_cast<float>(i);
    const float fans[][2] = {{1, 2.5f},  {2, 1.2f},  {3, 2.74f}, {7, 200},  {8, 300},  {9, 250},
                             {12, 90},   {13, 95},   {14, 93},   {16, 93},  {17, 98},  {18, 96},
                             {21, 80},   {22, 85},   {23, 83},   {25, 70},  {26, 75},  {27, 73},
                             {28, 0.8f}};
    for (const auto& f : fans) ws.arrays.WDFANS(static_cast<int>(f[0])) = f[1];
    ws.texts.FPTEXT(13) = fixedText("FORCED", 45);
    ws.texts.LFPTXT(13) = 6;
    // A 3 x 2 grid: relative flows 1..6, temperatures 300 + i + 10 j K; a
    // bundle flow of 25 kg/s.
    qairdv.JIDARQ = 1;
    qairdv.NBNDIQ = 3;
    qairdv.NBNDJQ = 2;
    for (int j = 1; j <= 2; ++j) {
      for (int i = 1; i <= 3; ++i) {
        qairdv.GXARI.flat(gridIndex(3, i, j)) = static_cast<float>(i + 3 * (j - 1));
        qairdv.TTARI.flat(gridIndex(3, i, j)) = 300.0f + static_cast<float>(i + 10 * j);
      }
    }
    upunit.GFARBU = 25.0f;
  }

  void allPages() {
    platform::test::FpTraps traps;
    WRTTWT(ws);
    WRTPDP(ws);
    WRTPDX(ws);
    WRTNOI(ws);
    WRTDST(ws);
  }
  static Lines lineprinter() { return records(kLineprinterUnit); }

  OutputWorkingSet ws;
};

TEST_F(DetailPages, GoldenPagesInSiAndBritishUnits) {
  allPages();
  test::expectGoldenLines("detail_pages_si.KDL", lineprinter());
  SetUp();
  units(2);
  allPages();
  test::expectGoldenLines("detail_pages_british.KDL", lineprinter());
}

TEST_F(DetailPages, WallTemperaturesConvertAndMarkFrost) {
  struct Case {
    int system;
    const char* mean;
  };
  // 303.15 K: 86.0 in degrees F, 30.0 in degrees C (factor 1, no offset).
  for (const Case& c : {Case{2, "   86.0    MAX"}, Case{1, "   30.0    MAX"}}) {
    SCOPED_TRACE(c.mean);
    SetUp();
    units(c.system);
    wtttux.TTTUWW(1, 1) = 303.15f;
    wtttux.TTTUXW(1, 1, 9) = 273.15f;  // fin tip, highest: at freezing
    wtttux.TTTUXW(1, 1, 1) = 250.0f;   // tube-side fouling, lowest: never marked
    {
      platform::test::FpTraps traps;
      WRTTWT(ws);
    }
    const Lines t = lineprinter();
    const auto max = std::find_if(t.begin(), t.end(), [](const std::string& l) {
      return l.find("    MAX") != std::string::npos;
    });
    ASSERT_NE(max, t.end());
    EXPECT_NE(max->find(c.mean), std::string::npos) << *max;
    EXPECT_EQ(max->back(), '*') << "the highest line of an X-side surface at 273.15 K";
    EXPECT_EQ((max + 1)->back(), ' ') << "a tube-side surface below freezing marks nothing";
  }
}

TEST_F(DetailPages, SinglePassHasTheInletOnePassAndTheOutletRow) {
  ws.counts.NTSPS = 1;
  wpdtsx.passDrop(1, 1, 1) = 100.0f;
  wpdtsx.passDrop(1, 2, 1) = 2000.0f;
  wpdtsx.passDrop(1, 3, 1) = 30.0f;
  {
    platform::test::FpTraps traps;
    WRTPDP(ws);
  }
  const Lines t = lineprinter();
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[6], " " + std::string(9, ' ') + " 0.0040  0.0030");
  EXPECT_EQ(t[7], "  PASS  1" + std::string(20, ' ') + "0.0010  0.0200  0.0003")
      << "from column 28, no connection value";
  EXPECT_EQ(t[8], " " + std::string(62, ' ') + "  0.0020  0.0010");
}

TEST_F(DetailPages, XsideDropsByDraughtAndUnits) {
  struct Case {
    int JTPFA, system;
    const char* title;
    const char* values;
    const char* why;
  };
  const Case kCases[] = {
      // WDPRES(i) = 1.25 i in the output units; 1.25 prints 1.2 (halfway to even).
      {1, 1, "  X-SIDE PRESSURE DROPS - (PA)         FORCED DRAUGHT EXCHANGER  ",
       "        1.2        2.5        3.8        5.0        6.2        7.5          8.8",
       "forced: fans first"},
      {2, 2, "  X-SIDE PRESSURE DROPS - (INS H2O)    INDUCED DRAUGHT EXCHANGER  ",
       "      1.250     12.500     10.000     11.250      7.500      8.750",
       "induced: louvres, coil, bundle first, three decimals"},
      {3, 3, "  X-SIDE PRESSURE DROPS - (MM H2O)     NO FANS CASE",
       "       10.0       11.2       12.5", "no fans: coil, bundle, louvres only"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    units(c.system);
    ws.counts.JTPFA = c.JTPFA;
    {
      platform::test::FpTraps traps;
      WRTPDX(ws);
    }
    const Lines t = lineprinter();
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[1], c.title);
    EXPECT_TRUE(contains(t, c.values));
    EXPECT_EQ(t.size(), c.JTPFA == 3 ? 7u : 10u);
  }
}

TEST_F(DetailPages, DistributionGridShares) {
  {
    platform::test::FpTraps traps;
    WRTDST(ws);
  }
  Lines t = lineprinter();
  // Rows from 3 down; flows of 25 kg/s x 1/21 .. 6/21 in kg/h, three decimals below 1000.
  auto row = [&](const std::string& start) {
    const auto it = std::find_if(t.begin(), t.end(),
                                 [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    return it == t.end() ? std::string() : *it;
  };
  const std::string r3 = row("      3");
  EXPECT_EQ(r3.substr(0, 22), "      3  14.29 28.57  ");

  struct Grid {
    int i, j;
    float flow;
    const char* share;
    const char* why;
  };
  const Grid kGrids[] = {
      {1, 1, 0.25f, "      1 100.00", "one element: the whole flow"},
      {1, 1, 0.0f, "      1   0.00", "flows summing to zero"},
  };
  for (const Grid& g : kGrids) {
    SCOPED_TRACE(g.why);
    SetUp();
    qairdv.NBNDIQ = g.i;
    qairdv.NBNDJQ = g.j;
    qairdv.GXARI.flat(0) = g.flow;
    upunit.GFARBU = 0.25f;
    {
      platform::test::FpTraps traps;
      WRTDST(ws);
    }
    t = lineprinter();
    EXPECT_TRUE(contains(t, g.share));
    EXPECT_TRUE(contains(t, std::string("      1") + std::string(40, ' ') + "        1"))
        << "the column numbers, I6 then I9 after 40 blanks";
    // The bundle's whole flow in the pass's units (the kg/h factor of the
    // unit table has five digits).
    if (g.flow > 0.0f) {
      EXPECT_TRUE(contains(t, formatInternal(Layout("I2, 1X, F9.3"),
                                             {1, 0.25 * static_cast<double>(ws.units.DTGNV(4))})));
    }
  }

  SetUp();
  qairdv.JIDARQ = 2;
  WRTDST(ws);
  EXPECT_TRUE(lineprinter().empty());

  SetUp();
  qairdv.NBNDJQ = 8;  // wider than the layouts: six columns shown
  qairdv.NBNDIQ = 9;
  {
    platform::test::FpTraps traps;
    WRTDST(ws);
  }
  EXPECT_TRUE(contains(lineprinter(), "  INLET HEADER END"));
}

TEST_F(DetailPages, EightyColumnOutputOnlyHasNoPageHeaders) {
  qdvice.MWOUTQ = 1;
  allPages();
  EXPECT_TRUE(lineprinter().empty());
  EXPECT_TRUE(headers.empty());
  const Lines t = records(kEighty);
  EXPECT_TRUE(contains(t, " TUBE WALL TEMPERATURES"));
  EXPECT_TRUE(contains(t, "  X-SIDE INLET DISTRIBUTION"));
  EXPECT_TRUE(contains(t, "  X-SIDE INSTALLATION AND FAN NOISE DETAILS"));
}

// The engine's first speed estimate, of the lower power coefficient, is the
// higher one: the LOW and HIGH columns hold the two estimates in the order
// of their values, each row on its own, and ACTUAL stays where it is.
TEST_F(DetailPages, NoisePageLowIsNeverAboveHigh) {
  const float estimates[][3] = {{7, 400, 250}, {12, 99, 92}, {16, 102, 95}, {21, 88, 81},
                                {25, 78, 71}};
  for (const auto& e : estimates) {
    ws.arrays.WDFANS(static_cast<int>(e[0])) = e[1];
    ws.arrays.WDFANS(static_cast<int>(e[0]) + 1) = e[2];
  }
  {
    platform::test::FpTraps traps;
    WRTNOI(ws);
  }
  const Lines t = lineprinter();
  auto row = [&t](const char* label) {
    for (const std::string& l : t)
      if (l.find(label) != std::string::npos) return l.substr(std::min<std::size_t>(58, l.size()));
    return std::string();
  };
  EXPECT_EQ(row("FAN ROTATIONAL SPEED"), "   250.   400.   250.");
  EXPECT_EQ(row("- PER FAN"), "    92.    99.    93.");
  EXPECT_EQ(row("- PER UNIT"), "    95.   102.    96.");
  EXPECT_EQ(row("1M FROM FAN"), "    81.    88.    83.");
  EXPECT_EQ(row("0.3M FROM BUNDLE"), "    71.    78.    73.");
  EXPECT_FALSE(contains(t, "(-: NOT CALCULATED)"));

  // Actual sound levels that nothing calculated are not given, not 0 dBA.
  for (int i : {14, 18, 23, 27})
    ws.arrays.WDFANS(i) = 0.0f;
  {
    platform::test::FpTraps traps;
    WRTNOI(ws);
  }
  const Lines again = lineprinter();  // both pages: the second one's rows are the last
  auto rowOf = [&again](const char* label) {
    for (auto l = again.rbegin(); l != again.rend(); ++l)
      if (l->find(label) != std::string::npos) return l->substr(std::min<std::size_t>(58, l->size()));
    return std::string();
  };
  EXPECT_EQ(rowOf("FAN ROTATIONAL SPEED"), "   250.   400.   250.");
  EXPECT_EQ(rowOf("- PER FAN"), "    92.    99.      -");
  EXPECT_EQ(rowOf("0.3M FROM BUNDLE"), "    71.    78.      -");
  EXPECT_TRUE(contains(again, "(-: NOT CALCULATED)"));
}

}  // namespace
}  // namespace keld::engine
