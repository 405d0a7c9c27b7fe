/*
 * Checks PPSTYP, which gives a stream substitute temperature-enthalpy curves that suit a pair of
 * inlet and outlet states. ISUBST tells which curves serve the stream: its own number for its own
 * curves, another number for a substitute, negative when that substitute is switched off. A
 * substitute is a further stream with its own levels, so the tests compare its level tables with
 * those of stream 1. Each test builds its store afresh, and PPTVAL serves to look up temperatures
 * on the finished curves.
 */
#include "engine/propcalc/ppstyp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace ppstyp_test {

using namespace fixtures;

// Pressure, temperature, enthalpy and vapour fraction in that order. Callers put 0 where a value
// is not given; PPSTYP completes the state, which is why tests read the enthalpy afterwards.
SubstituteState state(float p, float t, float h, float x) {
  SubstituteState s;
  s(1) = p;
  s(2) = t;
  s(3) = h;
  s(4) = x;
  return s;
}

// Temperature at enthalpy h on the curves that serve `stream` at p.
float temperatureAt(int stream, float p, float h) {
  float t = 0.0f, x = 0.0f, slope = 0.0f;
  int status = 0;
  PPTVAL(stream, 1, kThxEnthalpyGiven, p, t, h, x, slope, status);
  return t;
}

struct Result {
  SubstituteState in, out;
  float ratio = 0.0f, dt = 0.0f;
  // Set to a value that no test expects, so a status that was never written shows up.
  int status = -99;
};

// Sets up stream 1 on copies of the two states, so the changes PPSTYP makes are seen only in the
// result. States given by vapour fraction need kThxFractionGiven in place of the default mode.
Result stype(int itype, SubstituteState in, SubstituteState out, float param = 1.0f,
             int modin = kThxLiquidEnd, int modout = kThxLiquidEnd) {
  Result r{in, out};
  PPSTYP(1, itype, modin, modout, param, r.in, r.out, r.ratio, r.dt, r.status);
  return r;
}

void expectMonotonicCurve(int level) {
  const int n = pplevd.IBUBDW(3, level);
  ASSERT_GE(n, 2);
  for (int j = 2; j <= n; ++j) {
    SCOPED_TRACE(j);
    // Temperature and enthalpy must rise strictly, or a lookup by either would have no single
    // answer. The vapour fraction may stand still, as it does where only one phase is present.
    EXPECT_GT(pptabs.THXTAB(j, 1, level), pptabs.THXTAB(j - 1, 1, level));
    EXPECT_GT(pptabs.THXTAB(j, 2, level), pptabs.THXTAB(j - 1, 2, level));
    EXPECT_GE(pptabs.THXTAB(j, 3, level), pptabs.THXTAB(j - 1, 3, level));
    EXPECT_GE(pptabs.THXTAB(j, 3, level), 0.0f);
    EXPECT_LE(pptabs.THXTAB(j, 3, level), 1.0f);
  }
}

TEST(SubstituteCurves, SwitchingOffAndOnAgain) {
  buildTwoLevelMixture();
  // Set by hand, without any curves behind it: switching only turns the sign, so the substitute's
  // number survives while it is off.
  ppstrd.ISUBST(1) = 2;
  Result r = stype(kSubstituteOff, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
  EXPECT_EQ(ppstrd.ISUBST(1), -2);
  r = stype(kSubstituteOn, r.in, r.out);
  EXPECT_EQ(ppstrd.ISUBST(1), 2);
  EXPECT_EQ(r.status, kStypDone);
}

TEST(SubstituteCurves, StreamsWithoutATwoPhaseRangeUseTheirOwnCurves) {
  // A vapour-only stream: only the reference states are stored.
  buildSteam();
  Result r = stype(2, state(kWaterP, 400, 0, 0), state(kWaterP, 380, 0, 0));
  EXPECT_EQ(ppstrd.ISUBST(1), 1);
  EXPECT_EQ(ppstrd.ISUBFL(1), 2);
  // The indices are quantity, stream and state, with 1 for the inlet and 2 for the outlet.
  EXPECT_FLOAT_EQ(ppstrd.MIXREF(2, 1, 1), 400.0f);
  EXPECT_FLOAT_EQ(ppstrd.MIXREF(2, 1, 2), 380.0f);
  EXPECT_GT(ppstrd.MIXREF(3, 1, 2), 2.6e6f) << "the outlet completed on the stream's curve";
  EXPECT_EQ(ppstrd.LEVRNG(1, 2), 0) << "no substitute";

  // Bubble and dew 0.05 K apart: a single-temperature condensation.
  buildPureWater();
  r = stype(2, state(kWaterP, 380, 0, 0), state(kWaterP, 373.12f, 0, 0.5f), 1.0f, 1,
            kThxFractionGiven);
  // Type 2 was asked for, but the stored type becomes the single-temperature one because the range
  // is too narrow, and the shift stays 0.
  EXPECT_EQ(ppstrd.ISUBFL(1), kSingleTemperature);
  EXPECT_EQ(ppstrd.ISUBST(1), 1);
  EXPECT_EQ(ppstrd.LEVRNG(1, 2), 0);
  EXPECT_FLOAT_EQ(r.dt, 0.0f);
}

TEST(SubstituteCurves, ShiftedCurvesPassThroughTheOutletTemperature) {
  buildTwoLevelMixture();
  const Result r = stype(2, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
  EXPECT_EQ(r.status, kStypDone);
  ASSERT_EQ(ppstrd.ISUBST(1), 2);
  EXPECT_EQ(ppstrd.ISORIG(2), 1);
  EXPECT_EQ(ppstrd.LEVRNG(1, 2), 3);
  EXPECT_EQ(ppstrd.LEVRNG(2, 2), 4);
  EXPECT_EQ(pplevd.LEVSTR(3), 2);
  EXPECT_EQ(pplevd.LEVSTR(4), 2);
  EXPECT_GT(r.dt, 0.0f) << "half the outlet's vapour condensed, at a lower temperature";
  EXPECT_NEAR(r.out(2), 320.0f, 1e-3f) << "moved back up by the shift";

  // The own curves take levels 1 and 2, so the substitute's are 3 and 4. Only the temperatures
  // differ, by the same shift at each point; enthalpies, point counts and phase tables are copies.
  for (int lev : {1, 2}) {
    const int sub = lev + 2;
    SCOPED_TRACE(sub);
    EXPECT_EQ(pplevd.IBUBDW(3, sub), pplevd.IBUBDW(3, lev));
    EXPECT_FLOAT_EQ(pplevd.PLEVEL(sub), pplevd.PLEVEL(lev));
    for (int k = 1; k <= pplevd.IBUBDW(3, lev); ++k) {
      EXPECT_FLOAT_EQ(pptabs.THXTAB(k, 1, sub), pptabs.THXTAB(k, 1, lev) + r.dt);
      EXPECT_FLOAT_EQ(pptabs.THXTAB(k, 2, sub), pptabs.THXTAB(k, 2, lev));
    }
    EXPECT_EQ(pplevd.NLQPTS(sub), pplevd.NLQPTS(lev));
    EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 2, sub), pptabs.LIQTAB(3, 2, lev));
    EXPECT_FLOAT_EQ(pptabs.VAPTAB(2, 4, sub), pptabs.VAPTAB(2, 4, lev));
    expectMonotonicCurve(sub);
  }
  // The stream is now served by the substitute, which passes through the
  // outlet state; its own curves are still there.
  EXPECT_NEAR(temperatureAt(1, kMixP1, r.out(3)), r.out(2), 0.05f);
  // A negative stream number looks past the substitute to the stream's own curves. At the same
  // enthalpy these lie lower by exactly the shift.
  EXPECT_NEAR(temperatureAt(-1, kMixP1, r.out(3)), r.out(2) - r.dt, 0.05f);
  EXPECT_FLOAT_EQ(ppstrd.MIXREF(3, 2, 2), r.out(3));
  EXPECT_FLOAT_EQ(ppstrd.MIXPAR(1), 2.0f);

  // A second set-up reuses the substitute.
  stype(2, state(kMixP1, 350, 0, 0), state(kMixP1, 330, 0, 0));
  // Stream 2 serves again with the new outlet, and no third stream is taken.
  EXPECT_EQ(ppstrd.ISUBST(1), 2);
  EXPECT_EQ(ppstrd.LEVRNG(1, 3), 0);
}

TEST(SubstituteCurves, AnAllVapourOutletIsMovedIntoTheTwoPhaseRange) {
  buildTwoLevelMixture();
  const Result r = stype(2, state(kMixP1, 310, 0, 0), state(kMixP1, 0, 0, 1.0f), 0.5f,
                         kThxLiquidEnd, kThxFractionGiven);
  // With a ratio of 1 the next check could not tell whether the ratio was used at all.
  EXPECT_NE(r.ratio, 1.0f);
  // The outlet's fraction of 1 is first held at 0.999 and then scaled. With a parameter and ratio
  // of 1 the same expression would give 0.4995, about half the vapour.
  EXPECT_NEAR(r.out(4), 0.999f * r.ratio / (r.ratio + 0.5f), 1e-5f);
}

TEST(SubstituteCurves, TheStreamsOwnCurvesAreNeverShifted) {
  buildTwoLevelMixture();
  const float t5 = pptabs.THXTAB(5, 1, 1);
  stype(kSingleTemperature, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
  // ISUBST is now 1, the stream itself. The next call must not take that for a substitute to
  // reuse, or it would shift the stream's own tables; point 5 is checked for this.
  EXPECT_EQ(ppstrd.ISUBST(1), 1);
  const Result r = stype(2, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
  EXPECT_EQ(ppstrd.ISUBST(1), 2) << "a substitute of its own";
  EXPECT_FLOAT_EQ(pptabs.THXTAB(5, 1, 1), t5);
  EXPECT_GT(r.dt, 0.0f);
}

TEST(SubstituteCurves, NoRoomInTheStore) {
  struct Case {
    int stream, level;  // a stream number and a level taken beforehand
    int status;
    const char* why;
  };
  const Case cases[] = {
      {0, 25, kStypNoLevel, "the last level is in use"},
      {9, 24, kStypLevelsCut, "only one level left for two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    buildTwoLevelMixture();
    // Levels are taken above the highest one in use, not from gaps. With level 24 taken only 25
    // remains, although 3 to 23 are free.
    pplevd.LEVSTR(c.level) = c.stream == 0 ? 1 : c.stream;
    const Result r = stype(2, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
    EXPECT_EQ(r.status, c.status);
  }
  // These read the store left by the last row of the table, so that row has to stay last.
  EXPECT_EQ(ppstrd.LEVRNG(1, 2), 25);
  EXPECT_EQ(ppstrd.LEVRNG(2, 2), 25);

  buildTwoLevelMixture();
  // A stream number with an entry in ISORIG counts as taken, so none is left for a substitute.
  for (int s = 2; s <= kPpStreams; ++s)
    ppstrd.ISORIG(s) = 1;
  const Result r = stype(2, state(kMixP1, 350, 0, 0), state(kMixP1, 320, 0, 0));
  EXPECT_EQ(r.status, kStypNoStream);
  EXPECT_EQ(ppstrd.ISUBST(1), 0);
  EXPECT_FLOAT_EQ(ppstrd.MIXREF(2, 1, 1), 350.0f) << "the reference states are stored";
}

TEST(SubstituteCurves, RebuiltFromThePhaseSplit) {
  buildTwoLevelMixture();
  const Result r = stype(kRebuiltFromSplit, state(kMixP1, 350, 0, 0), state(kMixP1, 330, 0, 0));
  ASSERT_EQ(r.status, kStypDone);
  // The new bubble point lies the shift above the own one, and the inlet and
  // outlet states are on the new curves.
  EXPECT_NEAR(pptabs.THXTAB(1, 1, 3), kMixBubble1 + r.dt, 0.05f);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 3, 3), 0.0f);
  // IBUBDW holds the bubble point's index, the dew point's index and the number of points, in that
  // order.
  EXPECT_EQ(pplevd.IBUBDW(1, 3), 1);
  EXPECT_NEAR(temperatureAt(2, kMixP1, r.out(3)), r.out(2), 0.05f);
  EXPECT_NEAR(temperatureAt(2, kMixP1, r.in(3)), r.in(2), 0.05f);
  for (int sub : {3, 4}) {
    SCOPED_TRACE(sub);
    expectMonotonicCurve(sub);
    // A rebuilt curve has its own set of points, not a copy of the old one, so its length has to
    // be checked against the limit.
    EXPECT_LE(pplevd.IBUBDW(3, sub), kPpCurvePoints);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(pplevd.IBUBDW(2, sub), 3, sub), 1.0f);
  }
}

TEST(SubstituteCurves, ACondensableWithANonCondensableRemainder) {
  buildTwoLevelMixture();
  const Result r = stype(11, state(kMixP1, 380, 0, 0), state(kMixP2, 0, 0, 0.5f), 1.0f,
                         kThxLiquidEnd, kThxFractionGiven);
  EXPECT_EQ(r.status, kStypDone);
  ASSERT_EQ(ppstrd.LEVRNG(1, 2), 3);
  EXPECT_EQ(ppstrd.LEVRNG(2, 2), 3) << "one level";
  // Inlet and outlet pressures differ here, and the single level lies midway between them.
  EXPECT_FLOAT_EQ(pplevd.PLEVEL(3), 0.5f * (kMixP1 + kMixP2));
  EXPECT_EQ(pplevd.IPMODE(3), 1);
  EXPECT_EQ(pplevd.IBUBDW(3, 3), 12);
  EXPECT_EQ(pplevd.IBUBDW(1, 3), 1);
  // MIXPAR(1) less 1 is the share that can condense. The curve therefore starts at a vapour
  // fraction of 1 - xl and not at 0: a share of 0.6 would start it at 0.4.
  const float xl = ppstrd.MIXPAR(1) - 1.0f;
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 3, 3), 1.0f - xl);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(12, 3, 3), 1.0f);
  EXPECT_EQ(pplevd.NLQPTS(3), pplevd.NLQPTS(1)) << "the property tables of the first level";
}

}  // namespace ppstyp_test
}  // namespace keld::engine
