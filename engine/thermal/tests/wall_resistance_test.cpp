#include "engine/thermal/wall_resistance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/thermal/tests/tube_side_test_support.h"

namespace keld::engine {
namespace wall_resistance_test {

using tube_side_test::counted;
using tube_side_test::printed;
using tube_side_test::recordOf;
using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

constexpr double kPi = 3.14159;

// Resistances of one QWALLR call.
struct Resistances {
  float tube = -1.0f;   // HRTFS
  float xside = -1.0f;  // HRXFS
  float total = -1.0f;  // HRWFS
  int status = 2;
};

// A finned circular tube of fin type 1 (do 25.4 mm, di 21.2 mm, fin root
// 27.4 mm) with user conductivities: 45 W/m K tube, 200 W/m K fins.
class WallResistance : public TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    qgtube.DITUEQ(1) = 0.0254f;
    qgtube.DITUIQ(1) = 0.0212f;
    qgtube.DIFNRQ(1) = 0.0274f;
    qgtube.JTPFNQ(1) = 1;
    qgtube.CNEXMQ(1) = 45.0f;
    qgtube.CNEXMQ(2) = 200.0f;
    qtfoul.JTFSWQ = 1;
    qtfoul.HRTFIQ = 0.0003f;
    qxfoul.HRAFCQ = kUnset;
    qxfoul.CNAFMQ = kUnset;
  }

  Resistances call(int row = 3, float Tw = 350.0f) {
    Resistances r;
    QWALLR(1000.0f, 5.0f, 900.0f, Tw, 360.0f, 0.0f, 0.5f, 1, 0, 1, row, 1, 1, 4, qxfoul.HRAFBQ,
           r.tube, r.xside, r.total, foulingParameter, r.status);
    return r;
  }

  float foulingParameter = 0.0f;
};

TEST_F(WallResistance, CircularTubeAddsWallCollarAndFoulingInSeries) {
  qxfoul.HRAFCQ = 0.0002f;
  const Resistances r = call();
  // By hand: conduction through a thin cylindrical shell referred to the
  // outside, delta / k * (pi do) / (mean perimeter).
  const double dO = 0.0254, dI = 0.0212, dR = 0.0274;
  const double wall = (dO - dI) / 2.0 / 45.0 * dO / ((dO + dI) / 2.0);
  const double collar = (dR - dO) / 2.0 / 200.0 * dO / ((dR + dO) / 2.0);
  const double tube = 0.0003 * dO / dI;
  EXPECT_TRUE(relativelyNear(r.tube, tube, 1.0e-6));
  EXPECT_EQ(r.xside, 0.0002f);
  EXPECT_TRUE(relativelyNear(r.total, wall + collar + tube + 0.0002, 1.0e-5));
  EXPECT_EQ(qxfoul.HRAFBQ(3), 0.0002f);
  EXPECT_EQ(r.status, 2);
}

TEST_F(WallResistance, XsideFoulingByRow) {
  struct Case {
    const char* why;
    float direct;
    float conductivity;
    float expected;
  };
  const Case cases[] = {
      {"given directly", 0.0004f, 0.5f, 0.0004f},
      {"unset direct value: layer over its conductivity", kUnset, 0.5f, 0.001f / 0.5f},
      {"nothing given", kUnset, kUnset, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qxfoul.HRAFCQ = c.direct;
    qxfoul.CNAFMQ = c.conductivity;
    qxfoul.DDAFRQ(5) = 0.001f;
    qxfoul.HRAFBQ(5) = -1.0f;
    const Resistances r = call(5);
    EXPECT_TRUE(relativelyNear(r.xside, c.expected, 1.0e-6));
    EXPECT_EQ(qxfoul.HRAFBQ(5), r.xside);
  }
}

TEST_F(WallResistance, ConductivitiesAreLookedUpOnceAndNeverForBareTubes) {
  qgtube.CNEXMQ(1) = 0.0f;
  qgtube.CNEXMQ(2) = 0.0f;
  qgtube.JEXMTQ(1) = 2;  // carbon steel: 30.0 Btu/h ft F at 70 F
  qgtube.JEXMTQ(2) = 6;  // aluminium fins
  qgtube.JTPFNQ(1) = 8;  // bare tubes
  const float at70F = 70.0f * 0.5555555f + 255.3722f;
  call(3, at70F);
  EXPECT_TRUE(relativelyNear(qgtube.CNEXMQ(1), 30.0 * 1.73073, 1.0e-6));
  EXPECT_EQ(qgtube.CNEXMQ(2), 0.0f) << "a bare tube has no fin conductivity";
  // The value found stays, whatever the next wall temperature.
  const float first = qgtube.CNEXMQ(1);
  call(3, 900.0f);
  EXPECT_EQ(qgtube.CNEXMQ(1), first);
  // With fins the fin conductivity is found as well.
  qgtube.JTPFNQ(1) = 1;
  call(3, at70F);
  EXPECT_GT(qgtube.CNEXMQ(2), 150.0f);
}

// An ellipse and a flat oval with equal axes are circles: their wall and
// collar must equal those of the circular tube with the same collar (the
// full fin root thickness, dr = do + 2 DDFNRQ).
TEST_F(WallResistance, NonCircularTubesOfEqualAxesMatchTheCircle) {
  qxfoul.HRAFCQ = 0.0002f;
  const Resistances circle = call();
  for (int shape : {1, 2}) {
    SCOPED_TRACE(shape == 1 ? "ellipse" : "flat oval");
    qgtube.JSHTUQ = shape;
    qgtube.DMTUEQ(1) = qgtube.DNTUEQ(1) = 0.0254f;
    qgtube.DMTUIQ(1) = qgtube.DNTUIQ(1) = 0.0212f;
    qgtube.DDFNRQ(1) = 0.001f;
    const Resistances r = call();
    EXPECT_TRUE(relativelyNear(r.total, circle.total, 2.0e-5));
    EXPECT_TRUE(relativelyNear(r.tube, circle.tube, 2.0e-5));
  }
}

TEST_F(WallResistance, EllipticalTubeByRamanujanPerimeters) {
  qgtube.JSHTUQ = 1;
  qgtube.DMTUEQ(1) = 0.036f;
  qgtube.DNTUEQ(1) = 0.014f;
  qgtube.DMTUIQ(1) = 0.033f;
  qgtube.DNTUIQ(1) = 0.011f;
  qgtube.DDFNRQ(1) = 0.0004f;
  qtfoul.HRTFIQ = 0.0f;
  const auto P = [](double W, double H) {
    const double a = W / 2.0, b = H / 2.0, h = (a - b) * (a - b) / ((a + b) * (a + b));
    return kPi * (a + b) * (3.0 - std::sqrt(4.0 - h));
  };
  const double Po = P(0.036, 0.014), Pi = P(0.033, 0.011);
  const double Pc = (Po + P(0.0368, 0.0148)) / 2.0;
  const double wall = 0.0015 / 45.0 * Po / ((Po + Pi) / 2.0);
  const double collar = 0.0004 / 200.0 * Po / Pc;
  const Resistances r = call();
  EXPECT_TRUE(relativelyNear(r.total, wall + collar, 1.0e-5));
}

TEST_F(WallResistance, GeometryWithoutSizeStopsWith3540) {
  qgtube.DITUIQ(1) = 0.0f;
  const Resistances r = call();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(printed(3540));
  EXPECT_EQ(recordOf(3540).intValues(1), 1);
}

using TubeFouling = TubeSideTest;

// The three-point fouling table of an option.
void foulingTable(int option, float z1, float z2, float z3, float r1, float r2, float r3) {
  qtfoul.JTFSWQ = option;
  qtfoul.ZZTFPQ(1) = z1;
  qtfoul.ZZTFPQ(2) = z2;
  qtfoul.ZZTFPQ(3) = z3;
  qtfoul.HRTFVQ(1) = r1;
  qtfoul.HRTFVQ(2) = r2;
  qtfoul.HRTFVQ(3) = r3;
}

float foulingAt(int KTSPS, int KTUSPI, int KTUSPO, int KTUSP, float& parameter, int phase = 0,
                float G = 1000.0f, int* status = nullptr) {
  float R = -1.0f;
  int s = 2;
  QTSFLR(G, 4.0f, 800.0f, 330.0f, 0.25f, 0.5f, KTSPS, KTUSP, KTUSPI, KTUSPO, R, phase, parameter,
         s);
  if (status) *status = s;
  return R;
}

TEST_F(TubeFouling, DistanceFromThePassInletInEitherDirection) {
  // A table linear in the parameter (1E-4 per m) shows the distance.
  foulingTable(7, 0.0f, 10.0f, 20.0f, 0.0f, 0.001f, 0.002f);
  struct Case {
    const char* why;
    int pass, first, last, step;
    double distance;  // m, steps of 0.5 m, four steps a pass
  };
  const Case cases[] = {
      {"first step of an odd pass", 1, 1, 4, 1, 0.25},
      {"last step of an odd pass", 1, 1, 4, 4, 1.75},
      {"even pass starts at step 4", 2, 4, 1, 4, 2.25},
      {"even pass ends at step 1", 2, 4, 1, 1, 3.75},
      {"third pass", 3, 1, 4, 2, 4.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    float parameter = 0.0f;
    EXPECT_TRUE(relativelyNear(foulingAt(c.pass, c.first, c.last, c.step, parameter),
                               c.distance * 1e-4, 1.0e-5));
    EXPECT_TRUE(relativelyNear(parameter, c.distance, 1.0e-6));
  }
  EXPECT_EQ(counted(4001), 0);
}

TEST_F(TubeFouling, VelocityByPhaseAndTheTableFlags) {
  foulingTable(4, 0.0f, 1.0f, 1000.0f, 0.0f, 0.001f, 0.001f);
  float parameter = 7.0f;
  foulingAt(1, 1, 4, 1, parameter, 0);
  EXPECT_TRUE(relativelyNear(parameter, 1000.0 / 800.0, 1.0e-6)) << "liquid density";
  foulingAt(1, 1, 4, 1, parameter, 1);
  EXPECT_TRUE(relativelyNear(parameter, 1000.0 / 4.0, 1.0e-6)) << "vapour density";
  parameter = 7.0f;
  foulingAt(1, 1, 4, 1, parameter, 2);
  EXPECT_EQ(parameter, 7.0f) << "two-phase flow keeps the previous element's parameter";
  // Beyond the table: extrapolated with warning 4001.
  int status = 0;
  foulingAt(1, 1, 4, 1, parameter, 0, 900000.0f, &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(counted(4001), 1);
  // A fouling layer without conductivity.
  qtfoul.JTFSWQ = 2;
  qtfoul.DDTFIQ = 0.0005f;
  qtfoul.CNTFMQ = 0.0f;
  foulingAt(1, 1, 4, 1, parameter, 0, 1000.0f, &status);
  EXPECT_EQ(status, 1);
  // An option the table does not know is fatal.
  qtfoul.JTFSWQ = 9;
  foulingAt(1, 1, 4, 1, parameter, 0, 1000.0f, &status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4005));
}

}  // namespace wall_resistance_test
}  // namespace keld::engine
