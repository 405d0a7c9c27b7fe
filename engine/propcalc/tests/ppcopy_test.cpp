/*
 * Checks what PPCOPY answers, mode by mode, and how streamTableStatus rates the tables of a
 * stream. A test first builds a fixture stream, may then overwrite fields of the shared blocks
 * pplevd and ppcmpd, and queries the result through copy(). The queries take no data argument, so
 * the builder has to run before them and changed fields stay in force for later queries in the
 * same test.
 */
#include "engine/propcalc/ppcopy.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

struct Answer {
  std::array<int, 15> i;
  std::array<float, 15> r;
};

// The -99 fill makes entries PPCOPY leaves alone recognisable. The first two reals are also
// inputs: mode 5 reads its temperature range from them, so they carry r1 and r2 instead of the
// marker.
Answer copy(int mode, int n, int stream = 0, float r1 = 0.0f, float r2 = 0.0f) {
  Answer a;
  a.i.fill(-99);
  a.r.fill(-99.0f);
  a.r[0] = r1;
  a.r[1] = r2;
  PPCOPY(mode, n, stream, a.i, a.r);
  return a;
}

TEST(StreamSummary, TablesOfAStream) {
  buildTwoLevelMixture();
  EXPECT_EQ(copy(1, 2).i[0], 1) << "surface tension of stream 1";
  EXPECT_EQ(copy(1, 2).i[1], 0);
  EXPECT_EQ(copy(4, 2).i[0], 2);
  EXPECT_EQ(copy(4, 2).i[1], -1) << "a stream without data";
  EXPECT_EQ(copy(8, 2).i[0], 1);
  EXPECT_EQ(copy(8, 2).i[1], 0);
  EXPECT_EQ(copy(4, 1).i[1], -99) << "only streams 1..n are answered";

  const Answer range = copy(6, 0, 1);
  EXPECT_FLOAT_EQ(range.r[0], 200.0f);
  EXPECT_FLOAT_EQ(range.r[1], 450.0f);
  const Answer levels = copy(7, 0, 1);
  EXPECT_FLOAT_EQ(levels.r[0], kMixP1);
  EXPECT_FLOAT_EQ(levels.r[1], kMixP2);
  EXPECT_EQ(levels.i[0], 2);
  EXPECT_EQ(levels.i[1], 2);
  for (int mode : {6, 7}) {
    // Starting from 5 shows that the zeros are written by PPCOPY and are not left over from the
    // defaults of copy().
    const Answer none = copy(mode, 0, 2, 5.0f, 5.0f);
    EXPECT_EQ(none.r[0], 0.0f) << mode;
    EXPECT_EQ(none.r[1], 0.0f) << mode;
  }
  EXPECT_EQ(copy(7, 0, 2).i[0], 0);
  EXPECT_EQ(copy(11, 2).i[0], -99) << "an unknown mode does nothing";
}

TEST(StreamSummary, CurvePointCountsAgainstATemperatureRange) {
  buildTwoLevelMixture();
  struct Case {
    float r1, r2;
    int dataSource;
    int want;
    const char* why;
  };
  // The curve has 9 points, with bubble point 300 K and dew point 360 K. Each of these two outside
  // the range takes one off: 310 to 350 misses both and gives 7. With 300.005 the widened lower
  // end is 299.995, so only the dew point is missed and 8 remain.
  const Case cases[] = {
      {400.0f, 300.0f, 1, 9,
       "range 299.99 to 400.01 holds both ends; input tables reverse the sign"},
      {310.0f, 350.0f, 1, 7, "the bubble point below and the dew point above the range"},
      {310.0f, 350.0f, 3, -7, "calculated tables keep the sign"},
      {300.005f, 350.0f, 3, -8, "within 0.01 K the bubble point is not below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    pplevd.KDSRC(1) = c.dataSource;
    EXPECT_EQ(copy(5, 1, 0, c.r1, c.r2).i[0], c.want);
  }
  // Source 3 alone gave -7 for this range above, so the positive 7 comes from the T-H-X code.
  pplevd.KDSRC(1) = 3;
  pplevd.KTHXCD(1) = 3;
  EXPECT_EQ(copy(5, 1, 0, 310.0f, 350.0f).i[0], 7) << "a T-H-X code above 2 reverses it";
  EXPECT_EQ(copy(5, 2, 0, 310.0f, 350.0f).i[1], 0) << "a stream without data";
}

TEST(StreamSummary, ComponentShares) {
  buildTwoLevelMixture();
  const float w1 = ppstrd.WFEED(1, 1);
  const float z1 = ppstrd.ZFEED(1, 1);
  const float w2 = ppstrd.WFEED(2, 1);
  struct Case {
    int mode;
    int vpSource;
    float molwt;
    int source;
    int code;
    float want;
    const char* why;
  };
  // Positive modes expect the mass share, negative ones the mole share. The last row's molar mass
  // of 30 shows that a databank component is matched by code 13 whatever its mass.
  const Case cases[] = {
      {2, 1, 44.1f, 1, 0, w1, "an incondensable gas, by mass"},
      {-2, 1, 44.1f, 1, 0, z1, "an incondensable gas, by moles"},
      {2, 2, 44.1f, 1, 0, 0.0f, "a condensable component"},
      {3, 2, 18.15f, 1, 0, w1, "18.15 counts as water"},
      {3, 2, 18.25f, 1, 0, 0.0f, "18.25 does not"},
      {9, 2, 44.1f, 1, 0, w1, "a component from input by its molar mass"},
      {9, 2, 44.1f, 3, 12, 0.0f, "a databank component only by its code"},
      {-9, 2, 30.0f, 3, 13, z1, "carbon dioxide of the databank, by moles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // All four fields are set for every case, so nothing carries over from the row before.
    ppcmpd.KVPSRC(1) = c.vpSource;
    ppcmpd.MOLWT(1) = c.molwt;
    ppcmpd.KCMSRC(1) = c.source;
    ppcmpd.KCCODE(1) = c.code;
    EXPECT_FLOAT_EQ(copy(c.mode, 2).r[0], c.want);
    EXPECT_EQ(copy(c.mode, 2).r[1], 0.0f) << "no component range";
  }
  // Component 1 still has source 3 and code 13 from the last case; mode 3 counts it by molar mass
  // regardless.
  ppcmpd.MOLWT(1) = 18.1f;
  ppcmpd.MOLWT(2) = 17.9f;
  EXPECT_FLOAT_EQ(copy(3, 1).r[0], w1 + w2) << "the shares of all counted components add up";
}

TEST(StreamSummary, TableStatusForTheInputPhase) {
  buildTwoLevelMixture();
  EXPECT_EQ(streamTableStatus(1), kTwoPhaseTables);
  EXPECT_EQ(streamTableStatus(2), kNoVapourTable) << "no data";
  EXPECT_EQ(streamTableStatus(16), kNoVapourTable) << "beyond the store";
  // Each builder replaces stream 1, so the same query gets a new answer.
  buildLiquidWater();
  EXPECT_EQ(streamTableStatus(1), kNoVapourTable);
  buildSteam();
  EXPECT_EQ(streamTableStatus(1), kVapourTableOnly);
}

}  // namespace
}  // namespace keld::engine
