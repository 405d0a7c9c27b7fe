// Identities on pressure levels completed by the table generation from
// property lines: what must hold on every completed level whatever the data.

#include <gtest/gtest.h>

#include <functional>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

// One kind of input to the table generation: start loads its property lines into the case, and why
// is the text that SCOPED_TRACE adds to a failing check.
struct CompletedCase {
  const char* why;
  std::function<void(GenerationCase&)> start;
};

const CompletedCase kCases[] = {
    {"a two-level mixture from its curves alone",
     [](GenerationCase& g) { startTwoLevelMixture(g, false); }},
    {"a two-level mixture with its phase data",
     [](GenerationCase& g) { startTwoLevelMixture(g, true); }},
    {"a liquid whose curve is integrated from its table",
     [](GenerationCase& g) { startLiquidOil(g); }},
    {"a two-component stream calculated at 5 and 20 bar",
     [](GenerationCase& g) {
       // Each 303 line gives a pressure, 5 then 20, and the range 250 to 420 that complete() also
       // passes to generateLevels.
       startTwoComponentStream(g, {"301 S    4 TWO COMPONENTS AT 5 BAR", "302 1 2 2 3",
                                   "303 5 * * 250 420", "301 S    4 TWO COMPONENTS AT 20 BAR",
                                   "302 1 2 2 3", "303 20 * * 250 420"});
     }},
};

// Takes stream 1 from input lines to finished levels: load, check, then generate. The error count
// counts(1) is tested after the check and again after the generation, so a failure shows which
// stage reported it.
void complete(const CompletedCase& c, GenerationCase& g) {
  c.start(g);
  checkPropertyData(g, 1);
  ASSERT_EQ(g.counts(1), 0);
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
}

TEST(CompletedLevel, EnthalpyRisesWithTemperatureAlongTheCurve) {
  for (const CompletedCase& c : kCases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    complete(c, g);
    for (int L = ppstrd.LEVRNG(1, 1); L <= ppstrd.LEVRNG(2, 1); ++L) {
      // IBUBDW(3, L) is the index of the curve's last point. A curve of one point would pass the
      // loop below without a single comparison, so at least two are required.
      const int n = pplevd.IBUBDW(3, L);
      ASSERT_GE(n, 2);
      for (int k = 2; k <= n; ++k) {
        EXPECT_GT(pptabs.THXTAB(k, 2, L), pptabs.THXTAB(k - 1, 2, L)) << "level " << L << " " << k;
        EXPECT_GT(pptabs.THXTAB(k, 1, L), pptabs.THXTAB(k - 1, 1, L)) << "level " << L << " " << k;
      }
    }
  }
}

TEST(CompletedLevel, VapourFractionRunsFromZeroAtTheBubbleToOneAtTheDewPoint) {
  for (const CompletedCase& c : kCases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    complete(c, g);
    for (int L = ppstrd.LEVRNG(1, 1); L <= ppstrd.LEVRNG(2, 1); ++L) {
      const int n = pplevd.IBUBDW(3, L);
      const int ib = pplevd.IBUBDW(1, L);
      const int id = pplevd.IBUBDW(2, L);
      auto X = [&](int k) { return pptabs.THXTAB(k, 3, L); };
      // A level with KPHASE 2 has a two-phase part; otherwise X is constant, 1 for KPHASE 1 and 0
      // for the rest. The bubble index must then be 0, which keepTwoPhaseLevel() reads as no
      // two-phase part.
      if (pplevd.KPHASE(L) != 2) {
        EXPECT_EQ(ib, 0);
        for (int k = 1; k <= n; ++k)
          EXPECT_EQ(X(k), pplevd.KPHASE(L) == 1 ? 1.0f : 0.0f);
        continue;
      }
      ASSERT_GE(ib, 1);
      ASSERT_GT(id, ib);
      for (int k = 1; k <= ib; ++k)
        EXPECT_EQ(X(k), 0.0f) << k;
      for (int k = id; k <= n; ++k)
        EXPECT_EQ(X(k), 1.0f) << k;
      // Together with the exact 0 and 1 checked above, this proves a strict rise over the whole
      // two-phase part. With ib = 3 and id = 6 it asks for X(4) > 0, X(5) > X(4) and X(5) < 1 =
      // X(6).
      for (int k = ib + 1; k < id; ++k) {
        EXPECT_GT(X(k), X(k - 1)) << k;
        EXPECT_LT(X(k), 1.0f) << k;
      }
      // The evaluation finds the same saturation points on the level.
      float t = 0.0f, h = 0.0f, x = 0.0f, slope = 0.0f;
      int status = 0;
      // At the level's own pressure ln(p / P level) is 0, so the saturation temperature needs no
      // shift and must match the table's.
      PPTHXE(1, 0, kThxBubblePoint, pplevd.PLEVEL(L), t, h, x, slope, status);
      EXPECT_NEAR(t, pptabs.THXTAB(ib, 1, L), 0.01f);
      PPTHXE(1, 0, kThxDewPoint, pplevd.PLEVEL(L), t, h, x, slope, status);
      EXPECT_NEAR(t, pptabs.THXTAB(id, 1, L), 0.01f);
    }
  }
}

// At a point inside the two-phase part the slopes are the means of the two
// neighbouring secants of the table; at the bubble and dew points the end
// secant carried on (twice the secant less the next point's slope).
TEST(CompletedLevel, CurveSlopesAgreeWithFiniteDifferencesOfTheTable) {
  for (const CompletedCase& c : kCases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    complete(c, g);
    for (int L = ppstrd.LEVRNG(1, 1); L <= ppstrd.LEVRNG(2, 1); ++L) {
      const int ib = pplevd.IBUBDW(1, L);
      const int id = pplevd.IBUBDW(2, L);
      auto T = [&](int k) { return pptabs.THXTAB(k, 1, L); };
      auto H = [&](int k) { return pptabs.THXTAB(k, 2, L); };
      auto X = [&](int k) { return pptabs.THXTAB(k, 3, L); };
      // Slopes are taken per unit of enthalpy, not of temperature, so the divisor is nonzero only
      // while enthalpy rises from point to point, which the first test checks.
      auto secantT = [&](int k) { return (T(k + 1) - T(k)) / (H(k + 1) - H(k)); };
      auto secantX = [&](int k) { return (X(k + 1) - X(k)) / (H(k + 1) - H(k)); };
      if (pplevd.KPHASE(L) != 2) {
        for (int k = 1; k <= pplevd.IBUBDW(3, L); ++k)
          EXPECT_EQ(pptabs.THXSLP(k, 1, L), 0.0f);
        continue;
      }
      for (int k = ib + 1; k < id; ++k) {
        SCOPED_TRACE(k);
        // Secants of 0.0004 before the point and 0.0006 after it give a slope of 0.0005.
        const float dT = (secantT(k - 1) + secantT(k)) / 2.0f;
        const float dX = (secantX(k - 1) + secantX(k)) / 2.0f;
        EXPECT_NEAR(pptabs.THXSLP(k, 1, L), dT, 1.0e-5f * dT);
        EXPECT_NEAR(pptabs.THXSLP(k, 2, L), dX, 1.0e-5f * dX);
      }
      // Continuing those numbers, a first secant of 0.0004 and a next slope of 0.0005 give 2 *
      // 0.0004 - 0.0005 = 0.0003 at the bubble point. If id is ib + 1 there is no inner point, and
      // both end checks ask that the two slopes add up to twice the single secant.
      EXPECT_NEAR(pptabs.THXSLP(ib, 1, L), 2.0f * secantT(ib) - pptabs.THXSLP(ib + 1, 1, L),
                  1.0e-5f * secantT(ib));
      EXPECT_NEAR(pptabs.THXSLP(id, 1, L), 2.0f * secantT(id - 1) - pptabs.THXSLP(id - 1, 1, L),
                  1.0e-5f * secantT(id - 1));
      // The latent heat leaves out the sensible heat: below the enthalpy
      // step per unit of vapour fraction.
      for (int k = ib; k < id; ++k)
        EXPECT_LT(pptabs.HLATPT(k, L), (H(k + 1) - H(k)) / (X(k + 1) - X(k)) * 1.0001f) << k;
    }
  }
}

// The phase enthalpies weighted by the vapour mass fraction give the curve's
// enthalpy, and the split sits on the curve's temperatures and indices.
TEST(CompletedLevel, PhaseSplitReproducesTheCurve) {
  for (const CompletedCase& c : kCases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    complete(c, g);
    for (int L = ppstrd.LEVRNG(1, 1); L <= ppstrd.LEVRNG(2, 1); ++L) {
      if (pplevd.KPHASE(L) != 2) continue;
      const int ib = pplevd.IBUBDW(1, L);
      const int id = pplevd.IBUBDW(2, L);
      // The phase split keeps its own copies of the indices, point count, pressure and
      // temperatures. They are compared exactly, since a split offset by one point would pair its
      // enthalpies with the wrong vapour fraction.
      EXPECT_EQ(ppeqtb.IBUBPT(L), ib);
      EXPECT_EQ(ppeqtb.IDEWPT(L), id);
      EXPECT_EQ(ppeqtb.NPHPT(L), pplevd.IBUBDW(3, L));
      EXPECT_EQ(ppeqtb.PPHPT(L), pplevd.PLEVEL(L));
      for (int k = ib; k <= id; ++k) {
        SCOPED_TRACE(k);
        const float x = pptabs.THXTAB(k, 3, L);
        EXPECT_EQ(ppeqtb.TPHPT(k, L), pptabs.THXTAB(k, 1, L));
        // With x = 0.25, a liquid enthalpy of 100000 and a vapour enthalpy of 500000 the mixture
        // has 75000 + 125000 = 200000. At ib, where x is 0, this tests the liquid enthalpy alone,
        // and at id, where x is 1, the vapour's.
        const float mixed = (1.0f - x) * ppeqtb.HLIQPT(k, L) + x * ppeqtb.HVAPPT(k, L);
        EXPECT_NEAR(mixed, pptabs.THXTAB(k, 2, L), 1.0f);
        EXPECT_GE(ppeqtb.HVAPPT(k, L), ppeqtb.HLIQPT(k, L));
        EXPECT_GT(ppeqtb.WMLPT(k, L), 1.9f);
        EXPECT_GT(ppeqtb.WMVPT(k, L), 1.9f);
      }
      EXPECT_EQ(ppeqtb.VFPT(id, L), 1.0f);
      EXPECT_GT(ppdiff.DIFEQ(ib, L), 0.0f);
    }
  }
}

}  // namespace
}  // namespace keld::engine
