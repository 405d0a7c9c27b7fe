// The front header map: golden maps of a small U-bend bundle in both forms
// with its X-side group table and U-bend connections (checked by hand once:
// two rows of six tubes, pass 1 above pass 2, two groups of three tubes in
// each row), the blocks of a row of 40 positions, the cell digits and marks,
// the U-bend lines of long and uneven sequences, and the gates.
//
// After an intended change, rewrite the golden files with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='FrontHeader.*'
//
// and review the diff before committing it.

#include "engine/reports/front_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/reports/tests/report_fixture.h"
#include "engine/reports/tests/step_pages_fixture.h"
#include "engine/thermal/unit_heat_loads.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace front_header_test {

using test::Lines;

bool contains(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class FrontHeader : public test::ReportFixture {
 protected:
  void SetUp() override {
    test::ReportFixture::SetUp();
    resetCalcBlocks();
    resetGeometryBlocks();
    resetResultBlocks();
    resetThermalBlocks();
    xsideElementLoads = XsideElementLoads{};
    ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
    qdvice.MWOUTQ = 3;
    qcntrl.INOUTQ = 2;
    qcntrl.JUNOPQ = 1;
    qcntrl.JPHARQ = 2;
    qcntrl.inputPath = "/cases/unit.KDI";
    qgbund.JTPBNQ = 2;
    qgbund.NRPBNQ = 1;
    qgtube.NFNLRQ(1) = 2;
  }

  // Rows of `positions` tubes; the pass of row r is passes[r - 1]; groups of
  // three tubes, the middle one representative.
  void bundle(int positions, const std::vector<int>& passes) {
    TubeGroups& tg = tubeGroups;
    tg.NTURM = positions;
    tg.NTURW = static_cast<int>(passes.size());
    tg.NTUGM = (positions + 2) / 3;
    tg.NTUGT = 0;
    for (int r = 1; r <= tg.NTURW; ++r) {
      for (int p = 1; p <= positions; ++p) {
        tg.tubeMap(p, r, 1) = passes[static_cast<std::size_t>(r - 1)];
        tg.tubeMap(p, r, 2) = (p + 2) / 3;
      }
      for (int g = 1; g <= tg.NTUGM; ++g) {
        tg.group(g, r, 1) = std::min(3 * g - 1, positions);
        tg.group(g, r, 2) = 3;
        tg.group(g, r, 3) = passes[static_cast<std::size_t>(r - 1)];
      }
    }
    // The group list by pass, then row.
    for (int pass = 1; pass <= 50; ++pass) {
      for (int r = 1; r <= tg.NTURW; ++r) {
        if (passes[static_cast<std::size_t>(r - 1)] != pass) continue;
        for (int g = 1; g <= tg.NTUGM; ++g) {
          ++tg.NTUGT;
          tg.listEntry(1, tg.NTUGT) = pass;
          tg.listEntry(2, tg.NTUGT) = r;
          tg.listEntry(3, tg.NTUGT) = g;
        }
      }
    }
    for (int g = 1; g <= tg.NTUGM; ++g) tg.NTUGR(g) = 3 * tg.NTURW;
    qgbund.NTURMQ = positions;
    qgbund.NTURWQ = tg.NTURW;
    qgbund.NTUBNQ = positions * tg.NTURW;
    qgbund.NTSPSQ = *std::max_element(passes.begin(), passes.end());
  }

  static Lines lineprinter() { return records(kLineprinterUnit); }
};

TEST_F(FrontHeader, GoldenMapsOfAUBendBundle) {
  bundle(6, {2, 1});
  qgbund.JLYBNQ = 2;
  qgunit.JBNUBQ = 3;
  qcntrl.JUCONQ = 2;
  qgunit.NTUPCQ(3) = 1;
  qgunit.NTUPCQ(4) = 2;
  // Two steps; the air leaves 320 + s + 5 g K at 0.012 + 0.001 g, and each
  // element takes 1000 g W of sensible, 200 W of latent heat.
  qgtube.NTUSPQ = 2;
  xsideLeaving.NTUSP = 2;
  xsideElementLoads.NTUSP = 2;
  uarinl.TTARIU = 303.15f;
  uarinl.GHARIU = 0.012f;
  for (int g = 1; g <= 2; ++g) {
    for (int s = 1; s <= 2; ++s) {
      xsideLeaving.ghar(s, g) = 0.012f + 0.001f * static_cast<float>(g);
      xsideLeaving.ttar(s, g) = 320.0f + static_cast<float>(s + 5 * g);
      xsideElementLoads.sensible(s, g) = 1000.0f * static_cast<float>(g);
      xsideElementLoads.latent(s, g) = 200.0f;
      xsideElementLoads.total(s, g) = 1000.0f * static_cast<float>(g) + 200.0f;
    }
  }
  {
    platform::test::FpTraps traps;
    WRTSAH(1);
    WRTSAH(2);
  }
  test::expectGoldenLines("front_header_ubend.KDL", lineprinter());
}

TEST_F(FrontHeader, RowOfFortyPositionsPrintsBlocksOfThirtyFiveAndFive) {
  bundle(40, {1});
  {
    platform::test::FpTraps traps;
    WRTSAH(1);
  }
  const Lines t = lineprinter();
  EXPECT_TRUE(contains(t, "NOTE:- EACH ROW IS SHOWN IN GROUPS OF 35 TUBES"));
  std::vector<std::string> rows;
  for (const std::string& l : t)
    if (l.rfind("   1/1", 0) == 0) rows.push_back(l);
  ASSERT_EQ(rows.size(), 2u);
  // C = 3n + 14 for n positions; the line starts after the carriage control.
  EXPECT_EQ(rows[0][8], '/') << "the first block opens in column 8";
  EXPECT_EQ(rows[0][3 * 35 + 14], ' ');
  EXPECT_EQ(rows[1][8], ' ');
  EXPECT_EQ(rows[1][3 * 5 + 14], '/') << "the last block closes in its last column";
  EXPECT_EQ(headers[0].lines, 8);
  test::expectGoldenLines("front_header_40.KDL", t);
}

TEST_F(FrontHeader, CellDigitsAndMarks) {
  struct Case {
    int pass, selector;
    const char* cell;
    const char* why;
  };
  const Case kCases[] = {
      {3, 1, " *3", "a representative tube of pass 3: blank, mark, 3"},
      {12, 1, "*12", "one of pass 12: the mark, 1 and 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    bundle(3, {c.pass});
    tubeGroups.NTUGT = 12;  // a number above the groups hides its units digit
    {
      platform::test::FpTraps traps;
      WRTSAH(c.selector);
    }
    const Lines t = lineprinter();
    const auto row = std::find_if(t.begin(), t.end(),
                                  [](const std::string& l) { return l.rfind("   1/1", 0) == 0; });
    ASSERT_NE(row, t.end());
    // Type-2 bundle, odd row: offset 1; cell 2 has its middle at 3 x 2 + 8.
    EXPECT_EQ(row->substr(1 + 3 * 2 + 8 - 2, 3), c.cell) << *row;
  }
}

TEST_F(FrontHeader, FormTwoShowsGroupsAndOneBeyondThemForATubeOfNoGroup) {
  bundle(33, {1});  // 11 groups
  tubeGroups.tubeMap(4, 1, 2) = 40;  // a tube whose group is in no line of the list
  qdvice.MONTRQ = kMonitorUnit;
  {
    platform::test::FpTraps traps;
    WRTSAH(2);
  }
  EXPECT_TRUE(lineprinter().empty()) << "not a U-bend bundle: the monitor output";
  const Lines t = monitor();
  const auto row = std::find_if(t.begin(), t.end(),
                                [](const std::string& l) { return l.rfind("   1/1", 0) == 0; });
  ASSERT_NE(row, t.end());
  EXPECT_EQ(row->substr(1 + 3 * 3 + 8 - 2, 3), "  1") << "positions 1 to 3 are group 1";
  EXPECT_EQ(row->substr(1 + 3 * 4 + 8 - 2, 3), "  0") << "12 of 11 groups: a lone 0";
  EXPECT_EQ(row->substr(1 + 3 * 33 + 8 - 2, 3), " 11") << *row;
}

TEST_F(FrontHeader, UBendLinesOfLongAndUnevenSequences) {
  const std::vector<std::vector<int>> uneven = {{1, 3, 5}, {2, 4}};
  const std::vector<std::string> lines = uBendLines(uneven, 3, 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 26), "001-003-005  002-004      ")
      << "no stale element after a shorter sequence";

  std::vector<int> thirty(30);
  for (int k = 0; k < 30; ++k) thirty[static_cast<std::size_t>(k)] = k + 1;
  const std::vector<std::string> wide = uBendLines({thirty, thirty}, 30, 1);
  ASSERT_EQ(wide.size(), 2u) << "30 groups need 121 columns: one sequence a line";
  EXPECT_EQ(wide[0].size(), 121u);
  EXPECT_EQ(wide[0].substr(116, 3), "030");
}

TEST_F(FrontHeader, ZeroDutyAndTheUnopenedLineprinter) {
  bundle(6, {1, 1});
  qgtube.NTUSPQ = 2;
  {
    platform::test::FpTraps traps;
    WRTSAH(1);  // the marching has stored nothing yet: no duty at all
  }
  const Lines t = lineprinter();
  const auto share = std::find_if(t.begin(), t.end(), [](const std::string& l) {
    return l.rfind("  % OF TOTAL DUTY", 0) == 0;
  });
  ASSERT_NE(share, t.end());
  EXPECT_EQ(share->substr(24), "        0.0        0.0");

  SetUp();
  bundle(6, {1});
  qcntrl.INOUTQ = 1;
  WRTSAH(1);
  EXPECT_TRUE(lineprinter().empty());
  EXPECT_TRUE(headers.empty());
}

}  // namespace front_header_test
}  // namespace keld::engine
