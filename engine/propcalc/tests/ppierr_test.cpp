#include "engine/propcalc/ppierr.h"

#include <gtest/gtest.h>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

// A liquid of constant specific heat: its integrated curve is a straight
// line in temperature against enthalpy.
void straightLiquid(GenerationCase& g) {
  startGeneration(g, {
                         "301 S    4 STRAIGHT",
                         "302 1 * 0 1",
                         "303 2 * 250 250 400",
                         "304 1",
                         "311 300 350 400",
                         "312 900 880 860",
                         "313 2.0 2.0 2.0",
                         "314 1.0 0.7 0.5",
                         "315 0.13 0.125 0.12",
                     });
  checkPropertyData(g, 1);
  generateLevels(g, 1, 300.0f, 400.0f);
  ASSERT_EQ(g.counts(1), 0);
}

TEST(InterpolationError, IsZeroOnAStraightCurve) {
  GenerationCase g;
  straightLiquid(g);
  ASSERT_EQ(pplevd.IBUBDW(3, 1), 7);
  for (int K = 1; K <= kPpCurvePoints; ++K) {
    EXPECT_NEAR(ppterr.ERRT(K, 1), 0.0f, 1.0e-4f) << K;
    EXPECT_EQ(ppterr.ERRX(K, 1), 0.0f) << K;
  }
}

TEST(InterpolationError, MeasuresTheBendsOfACondensingCurve) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  // The liquid (points 1-3) and the vapour (7-9) are straight; the two-phase
  // part bends between each of its points.
  for (int K : {2, 3, 8, 9})
    EXPECT_NEAR(ppterr.ERRT(K, 1), 0.0f, 1.0e-4f) << K;
  for (int K = 4; K <= 7; ++K) {
    EXPECT_GT(ppterr.ERRT(K, 1), 0.05f) << K;
    EXPECT_GT(ppterr.ERRX(K, 1), 0.0f) << K;
  }
  EXPECT_GT(ppterr.ERRT(1, 1), 0.05f);
  EXPECT_LT(ppterr.ERRT(1, 1), 0.4f) << "a mean of the interval figures";
  for (int K = pplevd.IBUBDW(3, 1) + 1; K <= kPpCurvePoints; ++K)
    EXPECT_EQ(ppterr.ERRT(K, 1), 0.0f) << "no interval ends at point " << K;

  // Outside the working range: no overall figure, the intervals still kept.
  const float interval = ppterr.ERRT(3, 1);
  PPIERR(1, 1000.0f, 1100.0f);
  EXPECT_EQ(ppterr.ERRT(1, 1), 0.0f);
  EXPECT_EQ(ppterr.ERRX(1, 1), 0.0f);
  EXPECT_EQ(ppterr.ERRT(3, 1), interval);
}

TEST(InterpolationError, CurveOfOnePointHasNoFigures) {
  GenerationCase g;
  straightLiquid(g);
  pplevd.IBUBDW(3, 1) = 1;
  PPIERR(1, 300.0f, 400.0f);
  for (int K = 1; K <= kPpCurvePoints; ++K)
    EXPECT_EQ(ppterr.ERRT(K, 1), 0.0f);
}

}  // namespace
}  // namespace keld::engine
