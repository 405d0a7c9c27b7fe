#include "engine/thermal/tube_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace tube_groups_test {

constexpr int kWarningsUnit = 61;
constexpr int kMonitorUnit = 62;

// Times message `number` was raised: a fatal message is printed at once, a
// warning is counted.
int occurrences(int number) {
  const MessageEntry* entry = messageEntry(number);
  if (entry != nullptr && entry->severity == 2) {
    return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
  }
  const std::string heading = "** FATAL ERROR " + std::to_string(number) + " **";
  int n = 0;
  for (const std::string& line : *platform::memoryRecords(kWarningsUnit)) {
    if (line.find(heading) != std::string::npos) ++n;
  }
  return n;
}

class TubeGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    platform::openUnitMemory(kWarningsUnit, "warnings");
    platform::openUnitMemory(kMonitorUnit, "monitor");
    defaults();
  }
  void TearDown() override {
    platform::closeUnit(kWarningsUnit);
    platform::closeUnit(kMonitorUnit);
    resetCommons();
  }

  // Fresh blocks for the next case of a table.
  static void fresh() {
    resetCommons();
    for (int unit : {kWarningsUnit, kMonitorUnit})
      platform::closeUnit(unit);
    platform::openUnitMemory(kWarningsUnit, "warnings");
    platform::openUnitMemory(kMonitorUnit, "monitor");
    defaults();
  }

  static void defaults() {
    qdvice.MWARNQ = kWarningsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    qcntrl.JUNOPQ = 1;
    qmontr.JMNTRQ.fill(2);
    // A unit of one bay with one bundle and one fan, 100 kg/s of X-side
    // flow, five tube steps, no inlet distribution.
    qgunit.NBNBYQ = 1;
    qgunit.NBYUNQ = 1;
    qgunit.NFABYQ = 1;
    qgunit.JBNUBQ = 1;
    upunit.GFARUU = 100.0f;
    qgtube.NTUSPQ = 5;
    qairdv.NBNDIQ = 1;
    qairdv.NBNDJQ = 1;
    qgbund.NRPBNQ = 1;
    qgbund.JTPBNQ = 1;
  }

  // A bundle of `rows` rows of `perRow` positions cut into blocks of
  // rowsPerPass rows by tubesPerRow positions (JFOTSQ 2, passes from 1 up).
  static void symmetrical(int rows, int perRow, int passes, int rowsPerPass, int tubesPerRow,
                          int tubes) {
    QGBUND& b = qgbund;
    b.NTURWQ = rows;
    b.NTURMQ = perRow;
    b.NTSPSQ = passes;
    b.NTURPQ = rowsPerPass;
    b.NTUTRQ = tubesPerRow;
    b.NTUBNQ = tubes;
    qgunit.JFOTSQ = passes == 1 ? 3 : 2;
  }

  // A non-symmetrical bundle described by (last-tube code, pass) pairs.
  static void listed(int rows, int perRow, int passes, int tubes,
                     std::initializer_list<std::pair<int, int>> entries) {
    QGBUND& b = qgbund;
    b.NTURWQ = rows;
    b.NTURMQ = perRow;
    b.NTSPSQ = passes;
    b.NTURPQ = 0;
    b.NTUBNQ = tubes;
    qgunit.JFOTSQ = 1;
    b.NTUPIQ.fill(0);
    int e = 0;
    for (const auto& [code, pass] : entries) {
      ++e;
      b.NTUPIQ(1, e) = code;
      b.NTUPIQ(2, e) = pass;
    }
  }

  static int run() {
    const platform::test::FpTraps traps;
    int status = 2;
    IRTGRP(status);
    return status;
  }

  // Passes of one row of plane 1 of the tube map.
  static std::vector<int> passRow(int r) {
    std::vector<int> v;
    for (int k = 1; k <= tubeGroups.NTURM; ++k)
      v.push_back(tubeGroups.tubeMap(k, r, 1));
    return v;
  }

  // What must hold of any grouping: every tube is in exactly one group of its
  // row and pass, the groups of a row cover its tubes, and the counts add up
  // to the tubes of the bundle (of one section for repeated sections).
  static void expectEveryTubeGroupedOnce(int tubesCounted) {
    const TubeGroups& t = tubeGroups;
    int total = 0;
    for (int r = 1; r <= t.NTURW; ++r) {
      int inRow = 0;
      for (int g = 1; g <= t.NTURM && t.group(g, r, 3) > 0; ++g) {
        inRow += t.group(g, r, 2);
        const int rep = t.group(g, r, 1);
        EXPECT_EQ(t.tubeMap(rep, r, 2), g) << "row " << r << " group " << g;
        EXPECT_EQ(t.tubeMap(rep, r, 1), t.group(g, r, 3)) << "row " << r << " group " << g;
      }
      int tubes = 0;
      for (int k = 1; k <= t.NTURM; ++k) {
        if (t.tubeMap(k, r, 1) == 0) continue;
        if (qgbund.JRPBNQ == 1 && k > t.NTURM / qgbund.NRPBNQ) continue;
        ++tubes;
        EXPECT_GT(t.tubeMap(k, r, 2), 0) << "row " << r << " position " << k;
      }
      EXPECT_EQ(inRow, tubes) << "row " << r;
      total += inRow;
    }
    int summed = 0;
    for (int g = 1; g <= t.NTUGM; ++g)
      summed += t.NTUGR(g);
    EXPECT_EQ(summed, total);
    EXPECT_EQ(total, tubesCounted);
  }
};

// --------------------------------------------------------------- one pass

TEST_F(TubeGroupsTest, OnePassWithoutDistributionMakesOneGroupPerRow) {
  symmetrical(3, 8, 1, 3, 8, 24);
  ASSERT_EQ(run(), 2);
  const TubeGroups& t = tubeGroups;
  EXPECT_EQ(qgbund.JLYBNQ, 1);
  EXPECT_EQ(qairdv.JIDARQ, 2);
  EXPECT_EQ(qairdv.GXARI(1), 1.0f);
  EXPECT_EQ(t.NTUGT, 3);
  EXPECT_EQ(t.NTUGM, 1);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(t.group(1, r, 1), 4) << "the lower middle of eight";
    EXPECT_EQ(t.group(1, r, 2), 8);
    EXPECT_EQ(t.group(2, r, 3), 0);
  }
  EXPECT_EQ(t.NTUGR(1), 24);
  // JPDCLQ marks only the middle of the five steps.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(qgtube.JPDCLQ(k), k == 3 ? 1 : 0) << k;
  // Flows per bundle and per fan without a distribution.
  EXPECT_EQ(upunit.GFARBU, 100.0f);
  EXPECT_EQ(upunit.GFARFU, 100.0f);
  // Sorted list: pass 1, rows 1..3; one run of three.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(t.listEntry(1, n), 1);
    EXPECT_EQ(t.listEntry(2, n), n);
  }
  EXPECT_EQ(t.NTUST(1, 1), 3);
  EXPECT_EQ(t.NTUST(2, 1), 1);
  EXPECT_EQ(t.NTUGS, 3);
  expectEveryTubeGroupedOnce(24);
}

// ------------------------------------------------------- forming the groups

// IRTSGP on a single row whose passes are given: the groups and their
// representative tubes.
TEST_F(TubeGroupsTest, GroupsOfARowAndTheirMiddleTubes) {
  struct Case {
    std::vector<int> passes;
    std::vector<std::pair<int, int>> groups;  // (representative, tubes)
    const char* why;
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 2, 2, 3, 3}, {{2, 4}, {5, 2}, {7, 2}}, "two tubes at 5-6 are represented by 5"},
      {{1, 1, 1, 1, 2, 2, 2, 3}, {{2, 4}, {6, 3}, {8, 1}}, "three tubes at 5-7 by 6"},
      {{1, 2, 3, 4, 5, 6},
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
       "every position of another pass is its own group"},
      {{2, 2, 2, 2, 2}, {{3, 5}}, "one pass over the row is one group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TubeGroups& t = tubeGroups;
    t = TubeGroups{};
    t.NTURM = static_cast<int>(c.passes.size());
    t.NTURW = 1;
    for (int k = 1; k <= t.NTURM; ++k) {
      t.tubeMap(k, 0, 2) = 1;
      t.tubeMap(k, 1, 1) = c.passes[static_cast<std::size_t>(k - 1)];
    }
    int failed = -1;
    IRTSGP(1, t.NTURM, 1, t, 1, 2, 2, 2, 2, 1, 1, kMonitorUnit, failed);
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(t.NTUGM, static_cast<int>(c.groups.size()));
    EXPECT_EQ(t.NTUGT, t.NTUGM);
    for (int g = 1; g <= t.NTUGM; ++g) {
      EXPECT_EQ(t.group(g, 1, 1), c.groups[static_cast<std::size_t>(g - 1)].first) << g;
      EXPECT_EQ(t.group(g, 1, 2), c.groups[static_cast<std::size_t>(g - 1)].second) << g;
    }
  }
}

// A change of the feeding group in the row before starts a new group, and
// the sorted list names the feeding group of each.
TEST_F(TubeGroupsTest, FeedingGroupsSplitTheNextRow) {
  // Two passes side by side in each of two rows (blocks of 2 rows x 3).
  symmetrical(2, 6, 2, 2, 3, 12);
  qairdv.NBNDJQ = 2;
  qairdv.GXARDQ(1, 1) = 12.0f;  // elements (1, 1) and (1, 2): flux 1
  qairdv.GXARDQ(2, 1) = 1.0f;
  qairdv.TTARDQ(1, 1) = 12.0f;
  qairdv.TTARDQ(2, 1) = 300.0f;
  ASSERT_EQ(run(), 2);
  const TubeGroups& t = tubeGroups;
  EXPECT_EQ(t.NTUGT, 4);
  EXPECT_EQ(uarinl.TTARAU, 300.0f);
  // Row 1 is fed by inlet groups 1 and 2, row 2 by the groups of row 1.
  EXPECT_EQ(t.feed(1, 1, 1), 1);
  EXPECT_EQ(t.feed(2, 1, 1), 2);
  EXPECT_EQ(t.feed(1, 2, 1), 1);
  EXPECT_EQ(t.feed(2, 2, 1), 2);
  // Sorted: pass 1 rows 1 and 2, then pass 2 rows 1 and 2.
  const int expected[4][3] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 2}, {2, 2, 2}};
  for (int n = 1; n <= 4; ++n) {
    for (int item = 1; item <= 3; ++item) {
      EXPECT_EQ(t.listEntry(item, n), expected[n - 1][item - 1]) << n << " " << item;
    }
  }
  EXPECT_EQ(t.NTUST(1, 2), 2);
  EXPECT_EQ(t.NTUST(2, 2), 3);
  expectEveryTubeGroupedOnce(12);
}

// -------------------------------------------- orientations of types 4 and 5

// Type 4 (even rows one tube short), four positions, two rows; row 1 holds
// passes 1 1 2 2, row 2 as given. Gap at the end: row 2 positions 1..3;
// gap at the start: row 2 shifted to positions 2..4.
TEST_F(TubeGroupsTest, TheOrientationWithFewerGroupsStands) {
  struct Case {
    std::initializer_list<std::pair<int, int>> row2;
    int groups;
    int orientation;
    const char* why;
  };
  const Case cases[] = {
      {{{201, 1}, {203, 2}}, 4, 2, "the gap at the first position gives 4 groups against 5"},
      {{{203, 1}}, 4, 2, "equal counts keep the gap at the first position"},
      {{{202, 1}, {203, 2}}, 4, 1, "5 groups against 4: the first orientation is formed again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    std::vector<std::pair<int, int>> entries{{102, 1}, {104, 2}};
    entries.insert(entries.end(), c.row2.begin(), c.row2.end());
    QGBUND& b = qgbund;
    listed(2, 4, 2, 7, {});
    for (std::size_t e = 0; e < entries.size(); ++e) {
      b.NTUPIQ(1, static_cast<int>(e + 1)) = entries[e].first;
      b.NTUPIQ(2, static_cast<int>(e + 1)) = entries[e].second;
    }
    b.JTPBNQ = 4;
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(b.JTPBTQ, c.orientation);
    EXPECT_EQ(tubeGroups.NTUGT, c.groups);
    // The gap of row 2 lies where the orientation puts it.
    EXPECT_EQ(tubeGroups.tubeMap(c.orientation == 1 ? 4 : 1, 2, 1), 0);
    expectEveryTubeGroupedOnce(7);
  }
}

TEST_F(TubeGroupsTest, APartnerTubeOfAnotherPassInBothOrientationsStopsWith3016) {
  // Row 1: 1 2 2 3 (partner 3 after a 2; position 1 differs from 2).
  listed(2, 4, 3, 7, {{101, 1}, {103, 2}, {104, 3}, {203, 3}});
  qgbund.JTPBNQ = 4;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(occurrences(3016), 1);
  EXPECT_EQ(tubeGroups.NTUGT, 10000);
}

// Type 5 (odd rows one short), symmetrical: position NTURM of odd rows is
// empty and in no group, and every other tube is grouped once.
TEST_F(TubeGroupsTest, ShortRowsOfAType5BundleLeaveTheirLastPositionOut) {
  symmetrical(4, 6, 1, 4, 6, 22);
  qgbund.JTPBNQ = 5;
  ASSERT_EQ(run(), 2);
  for (int r = 1; r <= 4; ++r) {
    if (qgbund.JTPBTQ == 1) {
      EXPECT_EQ(tubeGroups.tubeMap(6, r, 1), r % 2 == 1 ? 0 : 1) << r;
    } else {
      EXPECT_EQ(tubeGroups.tubeMap(1, r, 1), r % 2 == 1 ? 0 : 1) << r;
    }
    EXPECT_EQ(tubeGroups.tubeMap(qgbund.JTPBTQ == 1 ? 6 : 1, r, 2) == 0, r % 2 == 1) << r;
  }
  expectEveryTubeGroupedOnce(22);
}

// --------------------------------------------------------- repeated sections

TEST_F(TubeGroupsTest, RepeatedSections) {
  // Single pass over two sections of four: the count covers both sections
  // once (no 3008), and the groups stand for one section.
  symmetrical(2, 8, 1, 2, 8, 16);
  qgbund.NRPBNQ = 2;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(occurrences(3008), 0);
  expectEveryTubeGroupedOnce(8);

  // Two passes per section, non-symmetrical, copied into both sections.
  fresh();
  listed(1, 6, 2, 6, {{101, 1}, {103, 2}});
  qgbund.NRPBNQ = 2;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(passRow(1), (std::vector<int>{1, 2, 2, 1, 2, 2}));

  // A staggered bundle of type 4 or 5 is refused with sections; so are more
  // sections than positions.
  for (const auto& [type, sections] : {std::pair{4, 2}, std::pair{5, 2}, std::pair{1, 9}}) {
    fresh();
    symmetrical(2, 8, 1, 2, 8, 15);
    qgbund.JTPBNQ = type;
    qgbund.NRPBNQ = sections;
    EXPECT_EQ(run(), 1) << type << " " << sections;
    EXPECT_EQ(occurrences(3073), 1) << type << " " << sections;
  }
}

// --------------------------------------------------- non-symmetrical lists

TEST_F(TubeGroupsTest, NonSymmetricalListsThatCannotBeMapped) {
  struct Case {
    std::initializer_list<std::pair<int, int>> entries;
    int message;
    const char* why;
  };
  const Case cases[] = {
      {{{104, 1}, {203, 2}}, 3007, "the last code leaves position 4 of row 2 unfilled"},
      {{{104, 1}, {205, 2}}, 3005, "position 5 is outside the row"},
      {{{104, 1}, {300 + 4, 2}}, 3006, "row 3 is outside the bundle"},
      {{{104, 1}, {204, 3}}, 3006, "pass 3 is outside the passes"},
      {{{104, 0}, {204, 2}}, 3006, "pass 0"},
      {{{-104, 1}}, 3007, "a negative code ends the list at once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    listed(2, 4, 2, 8, c.entries);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(occurrences(c.message), 1);
  }
}

TEST_F(TubeGroupsTest, PerPassRowStatisticsOfANonSymmetricalBundle) {
  // Row 1: 1 1 1 2, row 2: 2 2 3 3, row 3: 3 3 3 3.
  listed(3, 4, 3, 12, {{103, 1}, {202, 2}, {304, 3}});
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(qgbund.JLYBNQ, 2);
  const int rows[] = {1, 2, 2};
  const int most[] = {3, 2, 4};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(qgunit.NRWPNQ(p), rows[p - 1]) << p;
    EXPECT_EQ(qgunit.NTRPNQ(p), most[p - 1]) << p;
  }
  expectEveryTubeGroupedOnce(12);
}

// ----------------------------------------------------- inlet distribution

TEST_F(TubeGroupsTest, DistributionColumnsAcrossTheRow) {
  struct Case {
    int positions, columns;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {22, 4, {6, 5, 5, 6}},
      {29, 6, {5, 4, 5, 5, 5, 5}},
      {12, 3, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions);
    fresh();
    symmetrical(1, c.positions, 1, 1, c.positions, c.positions);
    qairdv.NBNDJQ = c.columns;
    qairdv.GXARDQ(1, 1) = static_cast<float>(10 + c.columns);
    qairdv.GXARDQ(2, 1) = 1.0f;
    qairdv.TTARDQ(1, 1) = static_cast<float>(10 + c.columns);
    qairdv.TTARDQ(2, 1) = 310.0f;
    ASSERT_EQ(run(), 2);
    int k = 0;
    for (int j = 1; j <= c.columns; ++j) {
      EXPECT_EQ(qairdv.NTUDSQ(j), c.expected[static_cast<std::size_t>(j - 1)]) << j;
      for (int n = 0; n < c.expected[static_cast<std::size_t>(j - 1)]; ++n) {
        ++k;
        EXPECT_EQ(tubeGroups.tubeMap(k, 0, 1), j) << k;
        EXPECT_EQ(tubeGroups.tubeMap(k, 0, 2), j) << k;
      }
    }
    EXPECT_EQ(k, c.positions);
    // One group per column in the single row.
    EXPECT_EQ(tubeGroups.NTUGT, c.columns);
    EXPECT_FLOAT_EQ(uarinl.TTARAU, 310.0f);
  }
}

// The lists onto the grid: each entry covers the elements after the one
// before, in the order i outer, j inner; the mean temperature is weighted by
// the flux.
TEST_F(TubeGroupsTest, ListsOntoTheElementGrid) {
  symmetrical(1, 12, 1, 1, 12, 12);
  QAIRDV& d = qairdv;
  d.NBNDIQ = 2;
  d.NBNDJQ = 3;
  // Flux: (1,1)..(1,2) 0.5, (1,3)..(2,2) 1.2, (2,3) 1.4: mean 1.
  const float flux[3][2] = {{12.0f, 0.5f}, {22.0f, 1.2f}, {23.0f, 1.4f}};
  // Temperature: 300 up to (1,3), 320 after.
  const float temp[2][2] = {{13.0f, 300.0f}, {23.0f, 320.0f}};
  for (int e = 1; e <= 3; ++e) {
    d.GXARDQ(1, e) = flux[e - 1][0];
    d.GXARDQ(2, e) = flux[e - 1][1];
  }
  for (int e = 1; e <= 2; ++e) {
    d.TTARDQ(1, e) = temp[e - 1][0];
    d.TTARDQ(2, e) = temp[e - 1][1];
  }
  qgunit.NFABYQ = 2;
  ASSERT_EQ(run(), 2);
  const float gx[2][3] = {{0.5f, 0.5f, 1.2f}, {1.2f, 1.2f, 1.4f}};
  const float tt[2][3] = {{300, 300, 300}, {320, 320, 320}};
  double weighted = 0.0;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(d.GXARI.flat(gridIndex(2, i, j)), gx[i - 1][j - 1]) << i << j;
      EXPECT_EQ(d.TTARI.flat(gridIndex(2, i, j)), tt[i - 1][j - 1]) << i << j;
      weighted += double(gx[i - 1][j - 1]) * tt[i - 1][j - 1];
    }
  }
  EXPECT_NEAR(uarinl.TTARAU, weighted / 6.0, 1e-3);
  // Two fans, one element along the bundle each: fan 1 carries 2.2/6 of the
  // flow, fan 2 3.8/6; the second is the larger.
  EXPECT_NEAR(upunit.GFARFU, 100.0 * 3.8 / 6.0, 1e-3);
  EXPECT_EQ(qgtube.JPDCLQ(4), 2);
  EXPECT_EQ(qairdv.NBNDLQ, 2);
  EXPECT_EQ(qairdv.NBNDHQ, 2);
  EXPECT_NEAR(upunit.GFARBU, 100.0, 1e-3);
}

TEST_F(TubeGroupsTest, DistributionListsThatCannotBeUsed) {
  struct Case {
    float code;
    int along, across, message;
    const char* why;
  };
  const Case cases[] = {
      {31.0f, 2, 2, 3011, "element 3 along a grid of 2"},
      {23.0f, 2, 2, 3012, "element 3 across a grid of 2"},
      {1.0e9f, 2, 2, 3011, "a code far beyond any grid is refused, not converted"},
      {22.0f, 0, 2, 3010, "no elements along the bundle"},
      {22.0f, 2, 7, 3010, "more than six across"},
      {22.0f, 13, 6, 3010, "more than 72 elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    symmetrical(1, 12, 1, 1, 12, 12);
    qairdv.NBNDIQ = c.along;
    qairdv.NBNDJQ = c.across;
    qairdv.GXARDQ(1, 1) = c.code;
    qairdv.GXARDQ(2, 1) = 1.0f;
    qairdv.TTARDQ(1, 1) = c.code;
    qairdv.TTARDQ(2, 1) = 300.0f;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(occurrences(c.message), 1);
  }

  // A list kind other than flux or temperature.
  fresh();
  DistributionGrid grid;
  int status = 2;
  IRTSID(qairdv.GXARDQ, 0, grid, 2, 2, 3, kMonitorUnit, 1, 2, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(occurrences(3009), 1);
}

TEST_F(TubeGroupsTest, AZeroFluxBecomesTheSmallestFlux) {
  DistributionList list;
  list(1, 1) = 12.0f;
  list(2, 1) = 0.0f;
  list(1, 2) = 22.0f;
  list(2, 2) = 1.0f;
  DistributionGrid grid;
  int status = 2;
  IRTSID(list, 2, grid, 2, 2, 1, kMonitorUnit, 2, 2, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(occurrences(3070), 2) << "once per element written";
  EXPECT_EQ(grid.flat(gridIndex(2, 1, 1)), 1.0e-4f);
  EXPECT_EQ(grid.flat(gridIndex(2, 1, 2)), 1.0e-4f);
  EXPECT_EQ(grid.flat(gridIndex(2, 2, 1)), 1.0f);
  EXPECT_EQ(grid.flat(gridIndex(2, 2, 2)), 1.0f);
}

// ---------------------------------------------------------------- fan flows

TEST_F(TubeGroupsTest, FanFlowsAndTheStepsOfTheLargestFan) {
  struct Case {
    int along, fans, steps;
    std::vector<float> flux;  // per element along (one across)
    float total;
    int status, low, high;
    std::vector<int> marks;  // JPDCL(1..steps)
    const char* why;
  };
  const Case cases[] = {
      {3, 3, 6, {1, 1, 1}, 100.0f, 2, 1, 1, {1, 0, 0, 0, 0, 0}, "equal fans: the first one"},
      {4,
       2,
       8,
       {1.05f, 1, 1, 0.95f},
       100.0f,
       2,
       1,
       2,
       {1, 0, 2, 0, 0, 0, 0, 0},
       "the first fan by a hair"},
      {4,
       1,
       2,
       {1, 1, 1, 1},
       100.0f,
       2,
       1,
       4,
       {3, 4},
       "two steps for four elements: no step 0, the later element stands"},
      {3, 1, 3, {1.0009f, 1, 1}, 100.0f, 2, 1, 3, {1, 2, 3}, "0.03 % above the total passes"},
      {3, 1, 3, {1.004f, 1, 1}, 100.0f, 1, 1, 3, {0, 0, 0}, "0.13 % above the total: 3014"},
      {3, 2, 3, {1, 1, 1}, 100.0f, 1, 1, 1, {0, 0, 0}, "three elements for two fans: 3013"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    DistributionGrid gx;
    for (int i = 1; i <= c.along; ++i)
      gx.flat(gridIndex(c.along, i, 1)) = c.flux[static_cast<std::size_t>(i - 1)];
    float bundle = -1.0f;
    float fan = -1.0f;
    StepLevels marks;
    marks.fill(9);
    int high = 0;
    int low = 0;
    int status = 2;
    const platform::test::FpTraps traps;
    IRTSCL(c.total, gx, 1, c.along, 1, 1, c.fans, c.steps, bundle, fan, marks, high, low, 1, 2, 2,
           kMonitorUnit, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    for (int k = 1; k <= c.steps; ++k)
      EXPECT_EQ(marks(k), c.marks[static_cast<std::size_t>(k - 1)]) << k;
    if (c.status == 2) {
      // The fan's flow by hand: its elements' share of the bundle flow.
      const int perFan = c.along / c.fans;
      double own = 0.0;
      for (int i = low; i <= high; ++i)
        own += c.flux[static_cast<std::size_t>(i - 1)];
      EXPECT_NEAR(fan, c.total * own / c.along, 1e-3);
      EXPECT_EQ(high - low + 1, perFan);
    }
  }
}

TEST_F(TubeGroupsTest, OneElementAlongTheBundleIsSharedByTheFans) {
  DistributionGrid gx;
  gx.flat(gridIndex(1, 1, 1)) = 0.8f;
  gx.flat(gridIndex(1, 1, 2)) = 1.2f;
  float bundle = 0.0f;
  float fan = 0.0f;
  StepLevels marks;
  int high = 0;
  int low = 0;
  int status = 2;
  const platform::test::FpTraps traps;
  // Two bundles per bay, two bays, three fans per bay; 120 kg/s in all.
  IRTSCL(120.0f, gx, 2, 1, 2, 2, 3, 4, bundle, fan, marks, high, low, 1, 2, 2, kMonitorUnit,
         status);
  EXPECT_EQ(status, 2);
  EXPECT_NEAR(bundle, 30.0f, 1e-4f);
  EXPECT_NEAR(fan, 2.0f * 30.0f / 3.0f, 1e-4f) << "two bundles' share of one of three fans";
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(marks(2), 1);
}

TEST_F(TubeGroupsTest, CountsTheFanFlowsDivideByMustBeGiven) {
  symmetrical(1, 8, 1, 1, 8, 8);
  qgunit.NBYUNQ = 0;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(occurrences(3075), 1);
}

// ------------------------------------------------------ statistics, storage

TEST_F(TubeGroupsTest, PassesNotFoundAndTooManyGroupsPerPass) {
  // Two row blocks of one pass each but three passes declared: 3015.
  symmetrical(2, 4, 3, 1, 4, 8);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(occurrences(3015), 1);

  // 50 passes allow 51 groups per pass: 52 groups in pass 2 are too many,
  // and the message names that pass.
  fresh();
  TubeGroups& t = tubeGroups;
  t.NTUGT = 53;
  t.listEntry(1, 1) = 1;
  for (int n = 2; n <= 53; ++n)
    t.listEntry(1, n) = 2;
  int status = 2;
  IRTST(50, t, 2, 2, kMonitorUnit, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(occurrences(3035), 1);
  const MessageRecord& record =
      messageRecords.records[static_cast<std::size_t>(messageIndex(3035))];
  EXPECT_EQ(record.intValues(1), 52);
  EXPECT_EQ(record.intValues(2), 2);
  EXPECT_EQ(record.intValues(3), 51);
  EXPECT_EQ(t.NTUGS, 52);
  EXPECT_EQ(t.NTUST(1, 2), 52);
  EXPECT_EQ(t.NTUST(2, 2), 2);
}

TEST_F(TubeGroupsTest, ABundleBeyondTheGroupStorageStopsWith3002) {
  symmetrical(100, 67, 1, 100, 67, 6700);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(occurrences(3002), 1);
}

// ------------------------------------------------------- random bundles

// Bundles drawn at random, sound and unsound, through the whole set-up with
// the traps on: each ends with status 2 and a grouping that holds every tube
// once, or with status 1 and a fatal message printed; never an index beyond
// its array (the accessors check every index in this build).
TEST_F(TubeGroupsTest, RandomBundlesEndWithAGroupingOrANumberedMessage) {
  std::mt19937 random(18);
  const auto draw = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  int grouped = 0;
  for (int n = 0; n < 1500; ++n) {
    SCOPED_TRACE(n);
    fresh();
    QGBUND& b = qgbund;
    b.NTURWQ = draw(1, 8);
    b.NTURMQ = draw(2, 14);
    b.NTSPSQ = draw(1, 4);
    b.JTPBNQ = draw(1, 5);
    b.NRPBNQ = draw(1, 10) < 9 ? 1 : draw(2, 3);
    b.NTURPQ = draw(-1, 3);
    b.NTUTRQ = draw(1, 4) == 1 ? draw(0, b.NTURMQ) : b.NTURMQ;
    qgunit.JFOTSQ = draw(1, 3);
    qgunit.JBNUBQ = draw(1, 3);
    qgunit.NFABYQ = draw(0, 3);
    qgunit.NBNBYQ = draw(1, 10) == 1 ? 0 : draw(1, 2);
    qgunit.NBYUNQ = draw(1, 10) == 1 ? 0 : draw(1, 2);
    qgtube.NTUSPQ = draw(1, 10) == 1 ? draw(-1, 22) : draw(1, 20);
    // Half of the symmetrical bundles get blocks that tile the sections,
    // one pass per block.
    const int perSection = b.NRPBNQ > 1 ? b.NTURMQ / b.NRPBNQ : b.NTURMQ;
    if (b.NTURPQ > 0 && perSection >= 1 && draw(1, 2) == 1) {
      do {
        b.NTURPQ = draw(1, b.NTURWQ);
      } while (b.NTURWQ % b.NTURPQ != 0);
      do {
        b.NTUTRQ = draw(1, perSection);
      } while (perSection % b.NTUTRQ != 0);
      b.NTSPSQ = (b.NTURWQ / b.NTURPQ) * (perSection / b.NTUTRQ);
      qgunit.JFOTSQ = b.NTSPSQ == 1 ? 3 : draw(1, 2);
      if (qgunit.JFOTSQ == 3) b.NTUTRQ = b.NTURMQ;
    }
    // Non-symmetrical list: runs ending at increasing positions, now and
    // then a code or pass outside the bundle.
    int m = 0;
    for (int e = 1; e <= 6 && m < b.NTURWQ * b.NTURMQ; ++e) {
      m = std::min(m + draw(1, b.NTURMQ + 2), b.NTURWQ * b.NTURMQ);
      const int row = (m - 1) / b.NTURMQ + 1;
      const int position = (m - 1) % b.NTURMQ + 1;
      b.NTUPIQ(1, e) = draw(1, 20) == 1 ? draw(-5, 2000) : row * 100 + position;
      b.NTUPIQ(2, e) = draw(1, 20) == 1 ? draw(-1, 6) : draw(1, b.NTSPSQ);
    }
    // Tubes: mostly the count the layout gives, sometimes another.
    int full = 0;
    for (int r = 1; r <= b.NTURWQ; ++r) {
      full += ((b.JTPBNQ == 4 && r % 2 == 0) || (b.JTPBNQ == 5 && r % 2 == 1)) ? b.NTURMQ - 1
                                                                               : b.NTURMQ;
    }
    b.NTUBNQ = draw(1, 3) == 1 ? draw(0, full + 2) : full;
    QAIRDV& d = qairdv;
    d.NBNDIQ = draw(1, 3) == 1 ? draw(0, 4) : 1;
    d.NBNDJQ = draw(1, 3) == 1 ? draw(0, 7) : 1;
    const int elements = std::max(d.NBNDIQ, 1) * std::max(d.NBNDJQ, 1);
    for (int e = 1; e <= draw(0, 3); ++e) {
      const float code = static_cast<float>(draw(1, 5) * 10 + draw(1, 7));
      d.GXARDQ(1, e) = code;
      d.GXARDQ(2, e) = static_cast<float>(draw(0, 20)) / 10.0f;
      d.TTARDQ(1, e) = code;
      d.TTARDQ(2, e) = 280.0f + static_cast<float>(draw(0, 40));
    }
    upunit.GFARUU = static_cast<float>(draw(0, 2)) * 50.0f * static_cast<float>(elements);

    const int status = run();
    ASSERT_TRUE(status == 1 || status == 2);
    if (status == 1) {
      std::string all;
      for (const std::string& line : *platform::memoryRecords(kWarningsUnit))
        all += line;
      EXPECT_NE(all.find("** FATAL ERROR "), std::string::npos);

      continue;
    }
    ++grouped;
    int tubes = 0;
    for (int r = 1; r <= b.NTURWQ; ++r) {
      for (int k = 1; k <= perSection; ++k)
        tubes += tubeGroups.tubeMap(k, r, 1) != 0 ? 1 : 0;
    }
    expectEveryTubeGroupedOnce(tubes);
    for (int k = 1; k <= std::max(qgtube.NTUSPQ, 0); ++k) {
      EXPECT_GE(qgtube.JPDCLQ(k), 0);
      EXPECT_LE(qgtube.JPDCLQ(k), std::max(d.NBNDIQ, 1));
    }
  }
  EXPECT_GT(grouped, 100) << "the draw must reach the grouping often";
}

// -------------------------------------------------------------- monitor

TEST_F(TubeGroupsTest, MonitorBlocksNameEachRoutine) {
  listed(2, 4, 2, 7, {{102, 1}, {104, 2}, {201, 1}, {203, 2}});
  qgbund.JTPBNQ = 4;
  qmontr.JMNTRQ(2) = 1;
  qmontr.JMNTRQ(6) = 1;
  ASSERT_EQ(run(), 2);
  std::string all;
  for (const std::string& line : *platform::memoryRecords(kMonitorUnit))
    all += line + "\n";
  for (const char* name :
       {"IRTSB ", "IRTSBN", "IRTSI ", "IRTSCL", "IRTSGP", "IRTSS ", "IRTST ", "IRTSTR"}) {
    EXPECT_NE(all.find(std::string(" SUBROUTINE ") + name + " - MONITOR LEVEL   1  1"),
              std::string::npos)
        << name;
  }
  EXPECT_NE(all.find("INPUT/OUTPUT DATA"), std::string::npos);
  EXPECT_EQ(all.find("ARRAY NOT PRINTED"), std::string::npos);
}

}  // namespace tube_groups_test
}  // namespace keld::engine
