#include "engine/thermal/pass_connections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/tests/message_capture.h"
#include "engine/thermal/tube_groups.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace pass_connections_test {

constexpr int kErrorsUnit = 23;
constexpr int kMonitorUnit = 14;

using test::fatalMessages;
using test::warningCount;

// A bundle of `positions` tube positions per row and rows given as strings,
// one character per position: the pass number ('1'..'9') or '.' for no tube.
// Row 1 first. Builds the tube map (row 0 empty), a group list of one group
// per tube in pass, row, position order, and the pass group counts.
struct Bundle {
  int positions = 0;
  int rows = 0;
  std::vector<int> map;
  std::vector<int> list;
  std::vector<int> passGroups = std::vector<int>(2 * NTSPSA, 0);
  int groups = 0;

  explicit Bundle(const std::vector<std::string>& layout)
      : positions(static_cast<int>(layout.at(0).size())), rows(static_cast<int>(layout.size())) {
    map.assign(static_cast<std::size_t>(positions * (rows + 1)), 0);
    int tubes = 0;
    int passes = 0;
    for (int j = 1; j <= rows; ++j) {
      for (int i = 1; i <= positions; ++i) {
        const char c = layout[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
        const int p = c == '.' ? 0 : c - '0';
        map[static_cast<std::size_t>((i - 1) + positions * j)] = p;
        tubes += p > 0 ? 1 : 0;
        passes = std::max(passes, p);
      }
    }
    for (int p = 1; p <= passes; ++p) {
      passGroups[static_cast<std::size_t>(2 * (p - 1) + 1)] = groups + 1;
      for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= positions; ++i) {
          if (map[static_cast<std::size_t>((i - 1) + positions * j)] != p) continue;
          list.insert(list.end(), {p, j, i, 0, 0});
          ++groups;
          ++passGroups[static_cast<std::size_t>(2 * (p - 1))];
        }
      }
    }
    qgbund.NTURMQ = positions;
    qgbund.NTURWQ = rows;
    qgbund.NTUBNQ = tubes;
    qgbund.NTSPSQ = passes;
  }

  TubeGroupView view() const {
    TubeGroupView v;
    v.passMap = map;
    v.mapPositions = positions;
    v.mapRows = rows;
    v.groupList = list;
    v.passGroups = passGroups;
    v.NTUGT = groups;
    return v;
  }
};

class PassConnections : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetGeometryBlocks();
    resetThermalBlocks();
    resetCalcBlocks();
    resetStreamBlocks();
    platform::closeAllUnits();
    qdvice.MWARNQ = kErrorsUnit;
    platform::openUnitMemory(kErrorsUnit, "NORVER");
    qmontr.JMNTRQ.fill(2);
    qcntrl.JUNOPQ = 1;
    QGTUBE& t = qgtube;
    t.XDTUPQ = 0.1f;
    t.YDTUPQ = 0.05f;
    t.DDTUPQ = 0.1f;
    t.ANLYTQ = 30.0f;
    t.JLYTUQ = 1;
    t.DITUIQ.fill(0.02f);
    t.NFNTPQ = 1;
    QGUNIT& u = qgunit;
    u.DDHDIQ = 0.1f;
    u.DDHDOQ = 0.2f;
    u.JTPHDQ = 1;
    u.JBNUBQ = 1;
    u.JFOTSQ = 1;
    qgbund.JTPBNQ = 1;
    qgbund.JLYBNQ = 1;
  }
  void TearDown() override { platform::closeAllUnits(); }

  platform::test::FpTraps traps;
};

TEST(DHeaderSection, AreaAndRadiusOfTheArc) {
  platform::test::FpTraps traps;
  resetCommons();
  struct Case {
    float width, depth, radius, area;
    int message;
    const char* why;
  };
  const Case kCases[] = {
      {0.3f, 0.1f, 0.1625f, 0.021679f, 0, "R = (0.01 + 0.0225) / 0.2; segment R^2 acos - ..."},
      {0.2f, 0.1f, 0.1f, 1.570795f * 0.01f, 0, "half the width equals the depth: a semicircle"},
      {0.1f, 0.1f, 0.1f, 1.570795f * 0.01f, 3025, "deeper than a semicircle: radius = depth"},
      {0.3f, 0.0f, 0.15f, 0.0f, 0, "no depth: no section and nothing divided by it"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    int status = 2;
    float area = -1.0f;
    float radius = -1.0f;
    IPDHDA(c.width, c.depth, area, radius, 2, 2, 0, status);
    EXPECT_NEAR(radius, c.radius, 1e-6f);
    EXPECT_NEAR(area, c.area, 2e-6f);
    EXPECT_EQ(status, 2) << "both messages are warnings";
    if (c.message != 0) {
      EXPECT_EQ(warningCount(c.message), 1);
    }
  }
}

// Areas and equivalent diameters of parts of a D-section, checked against a
// numerical integration of the depth under the arc and of the arc length
// (trapezoids over 200000 intervals): depth z(x) = sqrt(R^2 - (x - w/2)^2) -
// (R - d), perimeter z(x1) + z(x2) + (x2 - x1) + arc. The routine's outer
// areas carry R^2 + 1E-5 under their roots (a guard of the method), which
// leaves them up to 0.15 % above the integral of a part; a whole section and
// a semicircle come out exact.
TEST(DHeaderSection, PartBetweenTwoCutsMatchesTheIntegral) {
  platform::test::FpTraps traps;
  resetCommons();
  struct Case {
    float width, depth, x1, x2, area, diameter;
    const char* why;
  };
  const Case kCases[] = {
      {0.3f, 0.1f, 0.0f, 0.3f, 0.0216789f, 0.1271113f, "the whole section"},
      {0.3f, 0.1f, 0.0f, 0.1f, 0.0059695f, 0.0718371f, "both cuts left of the centre"},
      {0.3f, 0.1f, 0.1f, 0.25f, 0.0137763f, 0.1181890f, "the centre between the cuts"},
      {0.3f, 0.1f, 0.2f, 0.3f, 0.0059695f, 0.0718371f, "both cuts right of the centre"},
      {0.2f, 0.1f, 0.0f, 0.2f, 0.0157080f, 0.1222031f, "a semicircle: the arc meets the sheet"},
      {0.2f, 0.1f, 0.05f, 0.1f, 0.0047831f, 0.0662101f, "a cut on the centre line"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    int status = 2;
    float area = 0.0f;
    float radius = 0.0f;
    IPDHDA(c.width, c.depth, area, radius, 2, 2, 0, status);
    float part = 0.0f;
    float diameter = 0.0f;
    const float cuts[2] = {c.x1, c.x2};
    IPDHED(area, 1.0f, c.width, 0.5f, cuts, radius, c.depth, part, diameter, 1, 2, 2, 0, status);
    EXPECT_NEAR(part, c.area, 1.5e-3f * c.area);
    EXPECT_NEAR(diameter, c.diameter, 1.5e-3f * c.diameter);
    EXPECT_EQ(status, 2);
  }
}

TEST_F(PassConnections, OnePassHasNoTurnAndKeepsTheUsersConnectionList) {
  Bundle b({"1111111111", "1111111111"});
  qgunit.NTUPCQ(1) = 7;
  qgunit.NTUPCQ(2) = 9;
  qgunit.NTUPCG.fill(-1);
  qgunit.JTPPCQ.fill(-1);
  qmontr.JMNTRQ(13) = 1;
  qdvice.MONTRQ = kMonitorUnit;
  platform::openUnitMemory(kMonitorUnit, "MONITOR");
  int status = 2;
  IPASSC(b.view(), status);
  ASSERT_EQ(status, 2);
  const QGUNIT& u = qgunit;
  EXPECT_FLOAT_EQ(u.DDHDLQ, 10 * 0.05f);
  EXPECT_FLOAT_EQ(u.DDHDWQ, 2 * 0.1f);
  EXPECT_EQ(u.NTUPSQ(1), 20);
  EXPECT_FLOAT_EQ(u.DDPSHQ(1), 0.5f);
  EXPECT_FLOAT_EQ(u.DDPSVQ(1), 0.2f);
  // A box header 0.1 m deep over rows spanning 0.2 m.
  EXPECT_FLOAT_EQ(u.ACHDPQ(0), 0.02f);
  EXPECT_NEAR(u.DIHDIQ, 4 * 0.02f / 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(u.ACHDPQ(1), 0.2f * 0.2f) << "the outlet header, 0.2 m deep";
  EXPECT_NEAR(u.DIHDOQ, 4 * 0.04f / 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(u.DDHDXQ, 0.2f);
  EXPECT_EQ(u.JTPPCQ(1), -1) << "one pass has no turn";
  for (int g = 1; g <= 20; ++g)
    EXPECT_EQ(u.NTUPCG(g), 0);
  EXPECT_EQ(u.NTUPCG(21), -1) << "only the groups of the case are cleared";
  EXPECT_EQ(u.NTUPCQ(1), 7);
  EXPECT_EQ(u.NTUPCQ(2), 9);
  const std::string monitor = test::unitText(kMonitorUnit);
  EXPECT_NE(monitor.find("SUBROUTINE IPASSC - MONITOR LEVEL   1  2"), std::string::npos);
  EXPECT_EQ(monitor.find("IPUTUB"), std::string::npos) << "no U-bend, no IPUTUB";
}

TEST_F(PassConnections, PassExtentAcrossTheRowsRoundsToWholeRows) {
  // 33 tubes at 10 per row span 3 rows (33 + 5 = 38, 38 / 10 = 3); 36 span 4.
  Bundle b({"1111111111", "1111111111", "1111111111", "11122222.2", "2222222222", "2222222222",
            "2222222222"});
  int status = 2;
  IPASSC(b.view(), status);
  ASSERT_EQ(status, 2);
  const QGUNIT& u = qgunit;
  EXPECT_EQ(u.NTUPSQ(1), 33);
  EXPECT_EQ(u.NTUPSQ(2), 36);
  EXPECT_FLOAT_EQ(u.DDPSVQ(1), 0.3f);
  EXPECT_FLOAT_EQ(u.DDPSVQ(2), 0.4f);
  EXPECT_FLOAT_EQ(u.DDPSHQ(1), 0.5f);
  EXPECT_FLOAT_EQ(u.DDPSHQ(2), 0.5f);
  EXPECT_EQ(u.JTPPCQ(1), 2);
  // Two passes: the outlet is on the inlet header (0.1 m deep) along 0.4 m.
  EXPECT_FLOAT_EQ(u.ACHDPQ(2), 0.1f * 0.4f);
  EXPECT_FLOAT_EQ(u.DDHDXQ, 0.1f);
}

// The turn from pass 1 to pass 2 through a box header 0.2 m deep, summed
// over the faces between tubes of the two passes, counted by hand on the map
// of the test above: in row 4 one face within the row (positions 3 and 4);
// across the rows row 3 over the 6 tubes of pass 2 in row 4 and row 4
// positions 1-3 over row 5, 9 faces; a staggered layout adds the offset
// neighbours: 6 + 3 more on the side of i + 1, 6 + 2 with the even rows
// offset to i - 1, 5 + 3 with the odd rows offset to i - 1.
TEST_F(PassConnections, HeaderTurnSumsTheFacesBetweenThePasses) {
  struct Case {
    int layout, bundleType, inRow, across;
    const char* why;
  };
  const Case kCases[] = {
      {1, 1, 1, 9, "in line: four neighbours"},
      {2, 2, 1, 17, "staggered, odd rows offset to i - 1 (type 2): row 3 reaches 5 of row 4"},
      {2, 4, 1, 18, "staggered, type 4 with transformation 0: offsets on the side of i + 1"},
      {2, 3, 1, 17, "staggered, even rows offset to i - 1 (type 3)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    Bundle b({"1111111111", "1111111111", "1111111111", "11122222.2", "2222222222", "2222222222",
              "2222222222"});
    qgtube.JLYTUQ = c.layout;
    qgbund.JTPBNQ = c.bundleType;
    int status = 2;
    IPASSC(b.view(), status);
    ASSERT_EQ(status, 2);
    const bool inLine = c.layout == 1;
    const float cx = inLine ? 0.1f : std::cos(0.01745f * 30.0f) * 0.1f;
    const float cy = inLine ? 0.05f : std::sin(0.01745f * 30.0f) * 0.1f;
    EXPECT_NEAR(qgunit.ACHDPQ(1), (c.inRow * cx + c.across * cy) * 0.2f, 1e-6f);
  }
}

TEST_F(PassConnections, DHeaderSectionsTakeTheSectionOfTheirOwnHeader) {
  // Three rows of 10 positions: pass 1 in rows 1 and 2 (15 tubes, 2 rows
  // across), pass 2 in rows 2 and 3 (15 tubes). Header 0.3 m wide; the inlet
  // header 0.1 m deep holds inlet and outlet, the other 0.08 m the turn.
  Bundle b({"1111111111", "1111122222", "2222222222"});
  qgunit.JTPHDQ = 2;
  qgunit.DDHDOQ = 0.08f;
  int status = 2;
  IPASSC(b.view(), status);
  ASSERT_EQ(status, 2);
  const QGUNIT& u = qgunit;
  // Integrals of the depth under the arc of R = 0.1625 m (see the test of
  // IPDHED): cuts 0..0.2 m for the inlet, 0.1..0.3 m for the outlet.
  EXPECT_NEAR(u.ACHDPQ(0), 0.0157094f, 1.5e-3f * 0.0157094f);
  EXPECT_NEAR(u.DIHDIQ, 0.1176638f, 1.5e-3f * 0.1176638f);
  EXPECT_FLOAT_EQ(u.ACHDPQ(2), u.ACHDPQ(0))
      << "the outlet lies in the inlet header and takes its 0.1 m section";
  EXPECT_FLOAT_EQ(u.DIHDOQ, u.DIHDIQ);
  // The turn in the other header (0.08 m deep, R = 0.180625 m): one face
  // within row 2, the strip of the middle row (cuts 0.1 and 0.2 m, its
  // integral 0.0077666 m2), and ten faces across the rows of 0.05 m times the
  // local depth at 0.05 m from the centre, sqrt(R^2 - 0.05^2) - (R - d) =
  // 0.0729417 m: 0.0442374 m2.
  EXPECT_NEAR(u.ACHDPQ(1), 0.0442374f, 1.5e-3f * 0.0442374f);
}

TEST_F(PassConnections, ManifoldTakesItsDepthAsDiameter) {
  Bundle b({"1111111111", "1111111111"});
  qgunit.JTPHDQ = 5;
  int status = 2;
  IPASSC(b.view(), status);
  ASSERT_EQ(status, 2);
  EXPECT_FLOAT_EQ(qgunit.ACHDPQ(0), 0.7853975f * 0.01f);
  EXPECT_FLOAT_EQ(qgunit.DIHDIQ, 0.1f);
  EXPECT_FLOAT_EQ(qgunit.ACHDPQ(1), 0.7853975f * 0.04f);
  EXPECT_FLOAT_EQ(qgunit.DIHDOQ, 0.2f);
}

TEST_F(PassConnections, UnequalUbendPassesTurnThroughTheHeader) {
  // Passes of 20 and 22 tubes with U-bends in every pass.
  Bundle b({"1111111", "1111111", "1111112", "2222222", "2222222", "2222222"});
  qgunit.JBNUBQ = 3;
  int status = 2;
  IPASSC(b.view(), status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(warningCount(3051), 1);
  EXPECT_EQ(qgunit.JBNUBQ, 1);
  EXPECT_EQ(qgunit.JTPPCQ(1), 2);
  EXPECT_GT(qgunit.ACHDPQ(1), 0.0f);
}

TEST_F(PassConnections, UbendTurnsFeedEachGroupFromThePreviousPass) {
  // Two passes of one row of 3 groups each (uniform layout, 1 row per pass),
  // and of two rows of 2 groups: an in-line bundle reverses the row order of
  // the even pass. Map of the second: groups 5..8 sit at 7, 8, 5, 6.
  struct Case {
    std::vector<std::string> layout;
    int rowsPerPass, tubesPerRow;
    std::vector<int> feed;
    const char* why;
  };
  const std::vector<Case> kCases = {
      {{"222", "111"}, 1, 3, {0, 0, 0, 1, 2, 3}, "one row per pass: the same position"},
      {{"22", "22", "11", "11"}, 2, 2, {0, 0, 0, 0, 3, 4, 1, 2}, "two rows: rows reversed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    Bundle b(c.layout);
    qgunit.JBNUBQ = 3;
    qgbund.NTURPQ = c.rowsPerPass;
    qgbund.NTUTRQ = c.tubesPerRow;
    qgunit.NTUPCQ(1) = 42;
    int status = 2;
    IPASSC(b.view(), status);
    ASSERT_EQ(status, 2);
    EXPECT_EQ(qgunit.JTPPCQ(1), 1);
    for (std::size_t g = 0; g < c.feed.size(); ++g) {
      EXPECT_EQ(qgunit.NTUPCG(static_cast<int>(g) + 1), c.feed[g]) << "group " << g + 1;
    }
    EXPECT_EQ(qgunit.NTUPCQ(1), 42) << "the user's list is not overwritten";
    // The U-bend turn carries the tube-side flow area of the pass.
    const float tubes = static_cast<float>(c.rowsPerPass * c.tubesPerRow);
    EXPECT_NEAR(qgunit.ACHDPQ(1), tubes * 0.7853975f * 0.02f * 0.02f, 1e-9f);
  }
}

// The U-bend turn carries the flow area of the tubes of pass 1 in the rows
// that pass 1 occupies: after pass 2 across the bundle for counter-current
// flow (row 2, fin type 2 of 0.03 m bore), before it for co-current flow
// (row 1, fin type 1 of 0.02 m).
TEST_F(PassConnections, UbendTurnAreaTakesTheBoreOfThePasssRows) {
  struct Case {
    int arrangement;
    float bore;
    const char* why;
  };
  const Case kCases[] = {
      {1, 0.03f, "counter-current: pass 1 in the last rows"},
      {2, 0.02f, "co-current: pass 1 in the first rows"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    Bundle b({"222", "111"});
    qgunit.JBNUBQ = 3;
    qgunit.JFOTSQ = c.arrangement;
    qgbund.NTURPQ = 1;
    qgbund.NTUTRQ = 3;
    qgtube.NFNTPQ = 2;
    qgtube.NFNLRQ(1) = 1;
    qgtube.NFNLRQ(2) = 2;
    qgtube.DITUIQ(2) = 0.03f;
    int status = 2;
    IPASSC(b.view(), status);
    ASSERT_EQ(status, 2);
    EXPECT_NEAR(qgunit.ACHDPQ(1), 3 * 0.7853975f * c.bore * c.bore, 1e-9f);
  }
}

// Per-pass layout with U-bends in every pass and the user's connection list:
// one chain per tube of pass 1 (groups 1-3 in row 2), one tube per pass.
TEST_F(PassConnections, UsersChainsFeedTheGroupsOfALaterPass) {
  struct Case {
    std::vector<int> list;
    std::vector<int> feed;  // empty: refused with 3038
    const char* why;
  };
  const std::vector<Case> kCases = {
      {{1, 6, 2, 5, 3, 4}, {0, 0, 0, 3, 2, 1}, "each tube of pass 2 fed by its chain"},
      {{1, 6, 2, 5, 3, 5}, {}, "tube 5 fed twice, tube 4 never"},
      {{1, 6, 2, 5, 3, 7}, {}, "a tube beyond the bundle"},
      {{1, 2, 3, 4, 5, 6}, {}, "a chain member in the wrong pass"},
      {{1, 6, 2, 5}, {}, "the list ends before the last chain"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    Bundle b({"222", "111"});
    qgunit.JBNUBQ = 3;
    qgbund.JLYBNQ = 2;
    qgunit.NRWPNQ(1) = qgunit.NRWPNQ(2) = 1;
    qgunit.NTRPNQ(1) = qgunit.NTRPNQ(2) = 3;
    qcntrl.JUCONQ = 1;
    for (std::size_t k = 0; k < c.list.size(); ++k) {
      qgunit.NTUPCQ(static_cast<int>(k) + 1) = c.list[k];
    }
    int status = 2;
    IPASSC(b.view(), status);
    if (c.feed.empty()) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{3038});
      continue;
    }
    ASSERT_EQ(status, 2);
    for (std::size_t g = 0; g < c.feed.size(); ++g) {
      EXPECT_EQ(qgunit.NTUPCG(static_cast<int>(g) + 1), c.feed[g]) << "group " << g + 1;
    }
    EXPECT_EQ(qgunit.NTUPCQ(2), 6) << "the user's list stays as read";
  }
}

TEST_F(PassConnections, GroupWithoutAPlaceInTheUbendMapIsFatal) {
  // Pass 2 holds 3 groups over 2 rows: one group per row has a place, the
  // third none.
  Bundle b({"2222", "1122", "1111"});
  TubeGroupView v = b.view();
  std::vector<int> passGroups = b.passGroups;
  passGroups[0] = 4;
  passGroups[1] = 1;
  passGroups[2] = 3;
  passGroups[3] = 5;
  v.passGroups = passGroups;
  std::vector<int> list;
  for (int g = 1; g <= 7; ++g)
    list.insert(list.end(), {g <= 4 ? 1 : 2, 1, 1, 0, 0});
  v.groupList = list;
  v.NTUGT = 7;
  std::vector<int> feed(7, -1);
  const int jtppc[] = {1};
  IPUTUBArgs a;
  a.JTPPC = jtppc;
  a.NTSPS = 2;
  a.NTUGT = 7;
  a.NTURP = 2;
  a.NTUPC = feed;
  a.JBNUB = 3;
  a.JLYBN = 1;
  a.JTPBN = 2;
  int status = 2;
  IPUTUB(a, v, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{3038});
}

TEST_F(PassConnections, InconsistentPassMapsAreFatal) {
  struct Case {
    std::vector<std::string> layout;
    int passes, tubes, message;
    const char* why;
  };
  const std::vector<Case> kCases = {
      {{"1111", "3333"}, 3, 8, 3017, "pass 2 has no tube"},
      {{"1111", "2222"}, 2, 9, 3018, "the passes hold 8 of the 9 tubes"},
      {{"1111", "2222"}, 51, 8, 3017, "more passes than the pass arrays hold"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    Bundle b(c.layout);
    qgbund.NTSPSQ = c.passes;
    qgbund.NTUBNQ = c.tubes;
    int status = 2;
    IPASSC(b.view(), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{c.message});
  }
}

// The seam reads the engine-wide storage of the tube groups through the
// accessors of its owner: the same bundle gives the same results.
TEST_F(PassConnections, SeamReadsTheEngineWideTubeGroups) {
  Bundle b({"1111111111", "1111111111", "1111111111", "11122222.2", "2222222222", "2222222222",
            "2222222222"});
  qgunit.JBNUBQ = 3;
  qgbund.NTSPSQ = 2;
  TubeGroups& g = tubeGroups;
  g.NTURM = b.positions;
  g.NTURW = b.rows;
  for (int j = 0; j <= b.rows; ++j) {
    for (int i = 1; i <= b.positions; ++i) {
      g.tubeMap(i, j, 1) = b.view().pass(i, j);
      g.tubeMap(i, j, 2) = 99;
    }
  }
  for (int n = 1; n <= b.groups; ++n) {
    for (int item = 1; item <= 5; ++item)
      g.listEntry(item, n) = b.view().listEntry(item, n);
  }
  for (int p = 1; p <= 2; ++p) {
    g.NTUST(1, p) = b.view().passEntry(1, p);
    g.NTUST(2, p) = b.view().passEntry(2, p);
  }
  g.NTUGT = b.groups;
  int status = 2;
  IPASSC(status);
  const QGUNIT seam = qgunit;
  SetUp();
  qgunit.JBNUBQ = 3;
  Bundle again({"1111111111", "1111111111", "1111111111", "11122222.2", "2222222222", "2222222222",
                "2222222222"});
  int direct = 2;
  IPASSC(again.view(), direct);
  EXPECT_EQ(status, direct);
  EXPECT_EQ(seam.NTUPSQ, qgunit.NTUPSQ);
  EXPECT_EQ(seam.ACHDPQ, qgunit.ACHDPQ);
  EXPECT_EQ(seam.JTPPCQ, qgunit.JTPPCQ);
  EXPECT_EQ(warningCount(3051), 1) << "33 and 36 tubes cannot be joined by U-bends";
}

// From the tube groups to the U-bends: four rows of six tubes, two passes of
// two rows, U-bends in every pass, one group per row. The U-bends nest: the
// rows next to each other turn first. Pass 1 up from row 1 (co-current): row 2
// turns into row 3, row 1 into row 4, so group 3 (row 3) is fed by group 2
// (row 2) and group 4 (row 4) by group 1 (row 1). Pass 1 in the last rows
// (counter-current): group 3 (row 1) is fed by group 2 (row 4), group 4
// (row 2) by group 1 (row 3).
TEST_F(PassConnections, GroupsOfTheGroupingFeedTheUbendsRowByRow) {
  for (const int arrangement : {2, 1}) {
    SCOPED_TRACE(arrangement == 2 ? "co-current" : "counter-current");
    SetUp();
    QGBUND& b = qgbund;
    b.NTURWQ = 4;
    b.NTURMQ = 6;
    b.NTSPSQ = 2;
    b.NTURPQ = 2;
    b.NTUTRQ = 6;
    b.NTUBNQ = 24;
    b.NRPBNQ = 1;
    qgunit.JFOTSQ = arrangement;
    qgunit.JBNUBQ = 3;
    qgunit.NBNBYQ = 1;
    qgunit.NBYUNQ = 1;
    qgunit.NFABYQ = 1;
    upunit.GFARUU = 100.0f;
    qgtube.NTUSPQ = 5;
    qairdv.NBNDIQ = 1;
    qairdv.NBNDJQ = 1;
    int status = 2;
    IRTGRP(status);
    ASSERT_EQ(status, 2);
    ASSERT_EQ(tubeGroups.NTUGT, 4);
    // The rows of groups 1 to 4 in the sorted list.
    const std::vector<int> rows =
        arrangement == 2 ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{3, 4, 1, 2};
    for (int g = 1; g <= 4; ++g)
      EXPECT_EQ(tubeGroups.listEntry(2, g), rows[g - 1]) << g;
    IPASSC(status);
    ASSERT_EQ(status, 2);
    const QGUNIT& u = qgunit;
    EXPECT_EQ(u.NTUPSQ(1), 12);
    EXPECT_EQ(u.NTUPSQ(2), 12);
    EXPECT_EQ(u.JTPPCQ(1), 1);
    EXPECT_EQ(u.NTUPCG(1), 0);
    EXPECT_EQ(u.NTUPCG(2), 0);
    EXPECT_EQ(u.NTUPCG(3), 2);
    EXPECT_EQ(u.NTUPCG(4), 1);
    EXPECT_NEAR(u.ACHDPQ(1), 12 * 0.7853975f * 0.02f * 0.02f, 1e-9f);
    // The inlet and outlet headers over two rows of 0.1 m, 0.1 m deep.
    EXPECT_FLOAT_EQ(u.ACHDPQ(0), 0.02f);
    EXPECT_FLOAT_EQ(u.ACHDPQ(2), 0.02f);
  }
}

TEST_F(PassConnections, BundleBeyondTheTubeMapIsRefused) {
  Bundle b({"1111", "1111"});
  qgbund.NTURMQ = 5;
  int status = 2;
  IPASSC(b.view(), status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{3002});
}

}  // namespace pass_connections_test
}  // namespace keld::engine
