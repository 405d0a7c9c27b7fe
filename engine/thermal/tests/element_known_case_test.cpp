// Elements computed with the real tube-side element, wall, fouling and
// correlation routines.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/element.h"
#include "engine/thermal/tests/element_test_support.h"

namespace keld::engine {
namespace {

using element_test::fatalCount;

class KnownElement : public element_test::ElementCase {
 protected:
  void SetUp() override {
    ElementCase::SetUp();
    qtfoul.JTFSWQ = 1;  // a fixed tube-side fouling resistance, 0 unless given
  }
};

// A plain tube with a fixed X-side coefficient (user data, form 4: 60 W/m2 K
// on the bare outside surface) and a fixed tube-side coefficient (3000 W/m2 K
// on the inside surface), X-side fouling 2E-4 and tube-side fouling 1.5E-4
// m2 K/W (inside) and a steel wall of 50 W/m K: by hand, every resistance
// referred to the outside surface,
//   1/U = 1/60 + do/(3000 di) + 2E-4 + (do - di) do/(k (do + di)) + 1.5E-4 do/di,
// the wall with the mean of the inner and outer perimeters; the heat flux is
// U (TTTSL - TTARL) and falls through each film and fouling layer in turn.
TEST_F(KnownElement, FixedCoefficientsFoulingAndTheWallInSeries) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  in.PSTSL = fixtures::kWaterP;
  in.SHTSL = 112582.32f;  // 300 K
  qgtube.JTPFNQ(1) = 8;
  qgtube.ARRTBQ(1) = 1.0f;
  qgtube.ARRTFQ(1) = 0.0f;
  qpbund.JHIXSQ(1) = 4;
  qpbund.HTARFQ(3) = 60.0f;
  qtheat.JHITSQ = 1;
  qtheat.HTTSFQ(1) = 3000.0f;
  qtheat.MENP1Q = 1;
  qtheat.MENP2Q = 1;
  qxfoul.HRAFCQ = 2.0e-4f;
  qtfoul.JTFSWQ = 1;
  qtfoul.HRTFIQ = 1.5e-4f;
  ASSERT_EQ(run(), 2);
  ASSERT_EQ(fatalCount(), 0);

  const double dO = 0.0254, dI = 0.0212, k = 50.0;
  const double wall = (dO - dI) * dO / (k * (dO + dI));
  const double hTube = 3000.0 * dI / dO;
  const double U = 1.0 / (1.0 / 60.0 + 1.0 / hTube + 2.0e-4 + wall + 1.5e-4 * dO / dI);
  const double q = U * (out.TTTSL - 280.0);
  EXPECT_NEAR(out.HUARB, U, 1e-5 * U);
  EXPECT_NEAR(DATUSP(1, 6), U, 1e-5 * U);
  EXPECT_NEAR(DATUSP(1, 5), 60.0, 1e-5 * 60.0);
  EXPECT_NEAR(DATUSP(1, 4), hTube, 1e-5 * hTube);
  EXPECT_NEAR(DATUSP(1, 2), 1.5e-4 * dO / dI, 1e-9);
  EXPECT_NEAR(DATUSP(1, 3), 2.0e-4, 1e-9);
  EXPECT_NEAR(out.TTTSL, 300.0, 0.01);
  // The heat flux through each layer, within the resolution of the
  // single-precision temperatures (1E-4 K).
  EXPECT_NEAR(out.TTTSL - out.TTTSF, q / hTube, 1e-4);
  EXPECT_NEAR(out.TTTSF - out.TTTSW, q * 1.5e-4 * dO / dI, 1e-4);
  EXPECT_NEAR(out.TTTSW - out.TTARW, q * wall, 1e-4);
  EXPECT_NEAR(out.TTARW - 280.0, q * (1.0 / 60.0 + 2.0e-4), 1e-4);
  EXPECT_EQ(out.TTFNT, out.TTARW) << "a plain tube";
}

// With the correlations on, the overall coefficient of every element lies
// below both film coefficients (all referred to the bare outside surface):
// hot water cooled by air in finned tubes, and steam condensing in them.
TEST_F(KnownElement, TheOverallCoefficientLiesBelowBothFilms) {
  struct Fixture {
    void (*build)();
    int JPHTSQ;
    float flow;  // kg/s per tube
    float pressure;
    float enthalpies[4];
    const char* why;
  };
  const Fixture fixtures[] = {
      {fixtures::buildLiquidWater,
       1,
       0.3f,
       fixtures::kWaterP,
       {400.0e3f, 300.0e3f, 200.0e3f, 112.6e3f},
       "cooling water"},
      {fixtures::buildPureWater,
       2,
       0.01f,
       fixtures::kWaterP,
       {2600.0e3f, 2000.0e3f, 1400.0e3f, 800.0e3f},
       "condensing steam"},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.why);
    f.build();
    qcntrl.JPHTSQ = f.JPHTSQ;
    in.PSTSL = f.pressure;
    in.GFTSR = f.flow;
    resetElementState();
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE(step);
      in.KTUSP = step;
      in.SHTSL = f.enthalpies[step - 1];
      ASSERT_EQ(run(), 2);
      const float U = DATUSP(step, 6), hTube = DATUSP(step, 4), hX = DATUSP(step, 5);
      EXPECT_GT(U, 0.0f);
      EXPECT_LT(U, hTube);
      EXPECT_LT(U, hX);
      EXPECT_GT(out.TTFNT, in.TTARL);
      EXPECT_LT(out.TTFNT, out.TTARW);
    }
  }
}

}  // namespace
}  // namespace keld::engine

namespace keld::engine {
namespace {

// Humid air at 35 C with a humidity ratio of 0.018 over chilled water at
// 280 K: its dew point, by the vapour pressure 0.018/(0.018 + 0.621547)
// 101325 = 2852 Pa, lies at 296.4 K (steam tables: 2810 Pa at 23 C, 2985 Pa
// at 24 C), so the fins run wet: moisture condenses and the element passes
// more heat than the same air would dry. With a humidity ratio below
// 400/101325 the same element is dry.
TEST_F(KnownElement, HumidAirCondensesOnAChilledElement) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  in.PSTSL = fixtures::kWaterP;
  in.SHTSL = 28.81e3f;  // 280 K
  in.PSARL = 101325.0f;
  in.TTARL = 308.15f;
  in.GHARL = 0.018f;
  qcntrl.JPHARQ = 1;
  ASSERT_EQ(run(), 2);
  const float dryU = out.HUARB;
  qcntrl.JPHARQ = 2;
  ASSERT_EQ(run(), 2);
  EXPECT_NEAR(DATUSP(1, 13), 296.4f, 0.3f);
  EXPECT_GT(out.GXALL, 0.0f);
  EXPECT_GT(out.HUARB, dryU);
  EXPECT_LT(out.TTARW, DATUSP(1, 13)) << "the wall lies below the dew point";
  for (float dry : {0.0039f, 1.0e-5f}) {
    in.GHARL = dry;
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(out.GXALL, 0.0f) << dry;
    EXPECT_NEAR(out.HUARB, dryU, 0.01f * dryU) << dry;
  }
}

}  // namespace
}  // namespace keld::engine

namespace keld::engine {
namespace {

// An elliptical tube has no X-side correlation: without user X-side data the
// element stops with 4028 and stores nothing; with them it is computed.
TEST_F(KnownElement, ANonCircularTubeNeedsUserXsideData) {
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  in.PSTSL = fixtures::kWaterP;
  in.SHTSL = 112582.32f;
  qgtube.JSHTUQ = 1;
  qgtube.DMTUEQ(1) = 0.036f;
  qgtube.DNTUEQ(1) = 0.014f;
  qgtube.DMTUIQ(1) = 0.032f;
  qgtube.DNTUIQ(1) = 0.010f;
  qgtube.DDFNRQ(1) = 0.0004f;
  qgtube.DMFNDQ(1) = 0.066f;
  qgtube.DNFNDQ(1) = 0.044f;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalCount(), 1);
  EXPECT_TRUE(element_test::recordOf(4028).slotCount == 0);
  EXPECT_EQ(DATUSP(1, 6), 0.0f);
  qpbund.JHIXSQ(1) = 4;
  qpbund.HTARFQ(3) = 60.0f;
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(element_test::occurrences(4032), 1) << "the fin tip of the elliptical fin";
  EXPECT_GT(DATUSP(1, 6), 0.0f);
  EXPECT_LT(DATUSP(1, 6), 60.0f);
}

}  // namespace
}  // namespace keld::engine
