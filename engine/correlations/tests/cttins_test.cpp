/*
 * Checks the in-tube coefficient for a twisted-tape insert that CTTINS returns, from laminar swirl
 * flow through the blend to turbulent flow. The tape is not an argument: the tests write its code,
 * pitch and thickness into the shared block qtinsr, so a tape must be set before the call it is
 * meant for. A small wrapper builds the property record, passes a starting h and returns what
 * CTTINS leaves in it. The results are then held against reference values, against each other at
 * equivalent lengths, and against closed-form limits. The last test covers a missing tape and
 * refused input, where h and the message count in cpkmsb tell the cases apart.
 */
#include "engine/correlations/cttins.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace cttins_test {

using correlation_test::CorrelationTest;
using correlation_test::kAir;
using correlation_test::kWater;
using correlation_test::PhaseProperties;
using correlation_test::propertyRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

class TwistedTapeHeatTransfer : public CorrelationTest {
 protected:
  // Each test starts with a tape of 0.1 m pitch and 1 mm thickness; a test that needs another one
  // calls tape() again before the calls it affects.
  void SetUp() override {
    CorrelationTest::SetUp();
    tape(0.1f, 0.001f);
  }
  static void tape(float pitch, float thickness) {
    // Code 2 is set with every tape, so tape() also brings the insert back after a test has put
    // the code to 0.
    qtinsr.insertCode = 2;
    qtinsr.tapeTwistPitch = pitch;
    qtinsr.tapeThickness = thickness;
  }
};

constexpr float kD = 0.02f;
// The bulk temperature behind all cases: a wall at 320 or 350 K heats the stream and one at 280 K
// cools it, which must agree with the sign of the heating code.
constexpr float kTb = 300.0f;
// A viscous oil, for a developing laminar flow.
constexpr PhaseProperties kOil{850.0f, 2000.0f, 0.02f, 0.13f, 7.0e-4f};

// The h argument is what CTTINS finds on entry. Its default of -1 is no possible result, so an h
// left untouched cannot pass for a computed value or for the 0 of a refusal.
float cttins(float G, float x1, float x2, int code, float Tw, float muW,
             const PhaseProperties& phase, float h = -1.0f) {
  // The same properties fill both phases of the record, so the result does not depend on which
  // phase is read.
  const PropertyPoint record = propertyRecord(phase, phase, kTb);
  CTTINS(G, kD, x1, x2, code, Tw, muW, record, h);
  return h;
}

// Mass flux of Reynolds number Re on the tube diameter.
float massFlux(float Re, const PhaseProperties& p) { return Re * p.viscosity / kD; }

struct TapeCase {
  const char* why;
  float Re;
  float x1, x2;
  // The sign gives the direction, positive for a heated stream and negative for a cooled one; 1
  // goes with water and 2 with air in the cases below.
  int code;
  float Tw, muW;
  PhaseProperties phase;
  double h;  // intube_reference.py
};

TEST_F(TwistedTapeHeatTransfer, CoefficientsByRegimeAndHeatingCode) {
  const TapeCase cases[] = {
      {"laminar swirl flow, water heated", 500.0f, 1.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater,
       727.7460},
      {"Re 3500 is laminar", 3500.0f, 1.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater, 1753.043},
      {"blend between the laminar value at 3500 and the turbulent one at 1E4", 7000.0f, 1.0f, 1.0f,
       1, 320.0f, 6.5e-4f, kWater, 2531.337},
      {"Re 1E4 blends with weight 1 on the turbulent value", 1.0e4f, 1.0f, 1.0f, 1, 320.0f, 6.5e-4f,
       kWater, 3198.058},
      {"turbulent, water heated: (mu / muW)^0.18", 3.0e4f, 1.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater,
       7701.642},
      {"turbulent, water cooled: (mu / muW)^0.3", 3.0e4f, 0.0f, 2.0f, -1, 280.0f, 1.1e-3f, kWater,
       6792.352},
      {"laminar, water cooled", 500.0f, 0.0f, 2.0f, -1, 280.0f, 1.1e-3f, kWater, 676.0824},
      {"turbulent, air heated: (T / Tw)^0.45", 3.0e4f, 0.0f, 2.0f, 2, 350.0f, 2.0e-5f, kAir,
       127.0879},
      {"turbulent, air cooled: (T / Tw)^0.15", 3.0e4f, 0.0f, 2.0f, -2, 280.0f, 2.0e-5f, kAir,
       137.6337},
  };
  for (const TapeCase& c : cases) {
    SCOPED_TRACE(c.why);
    const float h = cttins(massFlux(c.Re, c.phase), c.x1, c.x2, c.code, c.Tw, c.muW, c.phase);
    EXPECT_TRUE(relativelyNear(h, c.h, 1.0e-4));
  }
}

TEST_F(TwistedTapeHeatTransfer, GraetzLengthOfTheElement) {
  // A pitch ten times that of the fixture weakens the swirl, so that the length of the element
  // shows in the result.
  tape(1.0f, 0.001f);
  const float G = 100.0f;  // Re 100 of the oil: the Graetz term dominates
  const float atOne = cttins(G, 1.0f, 1.0f, 1, 320.0f, 0.012f, kOil);
  EXPECT_TRUE(relativelyNear(atOne, 97.80580, 1.0e-4));
  // An element starting at 0 has L = x2, since (x2 / x2^(2/3))^3 = x2. Any other position can
  // therefore be checked by a second call from 0 to its equivalent length.
  EXPECT_FLOAT_EQ(atOne, cttins(G, 0.0f, 3.375f, 1, 320.0f, 0.012f, kOil))
      << "x1 = x2 = 1 gives L = (1.5 x^(1/3))^3 = 3.375";
  EXPECT_TRUE(relativelyNear(cttins(G, 0.0f, 2.0f, 1, 320.0f, 0.012f, kOil), 119.9896, 1.0e-4));
  // An element from x1 to x2 takes ((x2 - x1) / (x2^(2/3) - x1^(2/3)))^3.
  const double L = std::pow((3.0 - 1.0) / (std::pow(3.0, 2.0 / 3.0) - 1.0), 3.0);
  // From 1 to 3 m this is (2 / 1.0801)^3, about 6.35 m.
  EXPECT_FLOAT_EQ(cttins(G, 1.0f, 3.0f, 1, 320.0f, 0.012f, kOil),
                  cttins(G, 0.0f, static_cast<float>(L), 1, 320.0f, 0.012f, kOil));
  EXPECT_FLOAT_EQ(cttins(G, 0.0f, 0.0f, 1, 320.0f, 0.012f, kOil),
                  cttins(G, 0.0f, 0.001f, 1, 320.0f, 0.012f, kOil))
      << "L at least 0.001";
}

// The blend meets the laminar value at Re 3500 and the turbulent one at 1E4.
TEST_F(TwistedTapeHeatTransfer, ContinuousAtTheRegimeLimits) {
  for (float Re : {3500.0f, 1.0e4f}) {
    SCOPED_TRACE(Re);
    const float below = cttins(massFlux(Re, kWater), 1.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater);
    // A step of one part in 100000 in Re moves a continuous curve far less than the tolerance of
    // 1.0e-4, so a larger difference means a jump between the forms.
    const float above =
        cttins(massFlux(Re * 1.00001f, kWater), 1.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater);
    EXPECT_TRUE(relativelyNear(above, below, 1.0e-4));
  }
}

// Published limits of the forms: a loose, thin tape in turbulent flow is
// Dittus-Boelter's 0.023 Re^0.8 Pr^0.4 on the half-tube factor ((pi + 2) /
// pi)^0.2; fully developed laminar flow without swirl or free convection is
// Manglik and Bergles' 4.612 (mu / muW)^0.14.
TEST_F(TwistedTapeHeatTransfer, PublishedLimits) {
  // With a pitch of 1000 m on a 0.02 m tube the ratio is 5.0e4, so the swirl factor 1 + 0.769 /
  // 5.0e4 is almost 1. Zero thickness leaves the tape blocking no flow area.
  tape(1000.0f, 0.0f);
  const double pi = 3.14159;
  const double Pr = kWater.specificHeat * kWater.viscosity / kWater.conductivity;
  for (float Re : {2.0e4f, 1.0e5f}) {
    // The wall is at the bulk temperature and has the bulk viscosity, which makes the property
    // correction 1.
    const float h = cttins(massFlux(Re, kWater), 0.0f, 2.0f, 1, 300.0f, kWater.viscosity, kWater);
    const double db = 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4);
    EXPECT_TRUE(relativelyNear(h * kD / kWater.conductivity,
                               db * std::pow((pi + 2.0) / pi, 0.2) * (1.0 + 0.769 / 5.0e4), 1.0e-5))
        << Re;
  }
  PhaseProperties still = kWater;
  // Without expansion there is no free convection, and the length of 1.0e6 m below removes the
  // entrance effect.
  still.expansion = 0.0f;
  const float h = cttins(massFlux(500.0f, still), 0.0f, 1.0e6f, 1, 320.0f, 6.5e-4f, still);
  EXPECT_TRUE(relativelyNear(h * kD / still.conductivity,
                             4.612 * std::pow(kWater.viscosity / 6.5e-4, 0.14), 1.0e-4));
}

TEST_F(TwistedTapeHeatTransfer, WithoutTapeOrWithInputItCannotTake) {
  qtinsr.insertCode = 0;
  EXPECT_EQ(cttins(500.0f, 0.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater, 1234.0f), 1234.0f)
      << "no tape in the row: h as given";
  tape(0.1f, 0.001f);
  struct Refused {
    const char* why;
    int code;
    float muW;
    PhaseProperties phase;
  };
  PhaseProperties noConductivity = kWater;
  noConductivity.conductivity = 0.0f;
  const Refused cases[] = {
      {"heating code 0", 0, 6.5e-4f, kWater},
      {"heating code 3", 3, 6.5e-4f, kWater},
      {"no wall viscosity", 1, 0.0f, kWater},
      {"no conductivity", 1, 6.5e-4f, noConductivity},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.why);
    // The count is started anew for each case, so one message is expected every time.
    startRecording();
    // The start value 1234 shows that a refusal overwrites h with 0, unlike the missing tape
    // above, which leaves it alone.
    EXPECT_EQ(cttins(3.0e4f * 8.5e-4f / kD, 0.0f, 1.0f, c.code, 320.0f, c.muW, c.phase, 1234.0f),
              0.0f);
    EXPECT_EQ(cpkmsb.count(13), 1) << "incorrect input to the in-tube single-phase method";
  }
  startRecording();
  // 4 x 0.016 / 0.02 = 3.2, just above pi; the normal tape gives 0.2.
  tape(0.1f, 0.016f);
  EXPECT_EQ(cttins(500.0f, 0.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater), 0.0f)
      << "4 thickness / d above pi";
  // The valid tape is put back so that the negative flux is the only reason for the refusal.
  tape(0.1f, 0.001f);
  EXPECT_EQ(cttins(-500.0f, 0.0f, 1.0f, 1, 320.0f, 6.5e-4f, kWater), 0.0f) << "negative G";
  EXPECT_EQ(cpkmsb.count(13), 2);
}

}  // namespace cttins_test
}  // namespace keld::engine
