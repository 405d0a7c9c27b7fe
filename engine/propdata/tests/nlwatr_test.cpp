/*
 * Checks NLWATR, which fills the shared waterBlock with molar water properties, against
 * steam-table values given per kilogram. The fixture's run passes copies of temperature and
 * pressure by reference and returns what the call left in them, while the property cells are read
 * from the global block afterwards. Since that block outlives a call, it is reset before each test
 * and between calls wherever a stale value could satisfy a check. Reference values reach the
 * block's scale by subtracting an enthalpy or entropy offset and multiplying by the molar mass.
 * Two tests call IAPS84 directly to get their expected numbers.
 */
#include "engine/propdata/water_steam.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/water_blocks.h"

namespace keld::engine {
namespace {

// Molar mass in kg/kmol: densities are divided by it, while heat capacities, enthalpies and
// entropies are multiplied by it.
constexpr double kM = 18.0152;
constexpr double kR = 8314.41;  // J/(kmol K)
// Subtracted per kilogram before the molar conversion. For the liquid at 300 K, (112582.32 -
// 2547435.64) * 18.0152 gives about -43.86e6 J/kmol. The offsets cancel in the vaporisation
// differences.
constexpr double kHOffset = 2547435.6409767354;
constexpr double kSOffset = 6959.944969610434;

// Steam-table values of the reference check points (kg units): saturation at 300 K
// (T01, T02), at 373.15 K (T03, T04) and at 101325 Pa (P01, P02), and the liquid at
// 300 K and 101325 Pa (L02).
struct Phase {
  double rho, h, s, cp, mu, lambda;
};
constexpr Phase kLiquid300{996.5674285, 112582.32, 392.8061, 4183.11527, 0.00085420991, 0.61029252};
constexpr Phase kSatLiquid300{996.5235388, 112492.34,    392.8333,
                              4183.38931,  0.0008542275, 0.61024839};
constexpr Phase kSatVapour300{0.02557752156, 2549629.36,    8516.6234,
                              1888.65787,    9.9189421e-06, 0.018671878};
constexpr double kPsat300 = 3535.734304;
constexpr Phase kSatLiquid37315{958.3925788, 419063.53,     1306.8866,
                                4217.07086,  0.00028183189, 0.67911346};
constexpr Phase kSatVapour37315{0.5975017075, 2675725.52,   7354.4867,
                                2044.03116,   1.226838e-05, 0.025093148};
constexpr double kPsat37315 = 101321.9967;
constexpr Phase kSatLiquid1atm{958.3919831, 419067.04,     1306.8960,
                               4217.072,    0.00028182943, 0.67911372};
constexpr Phase kSatVapour1atm{0.597518273, 2675726.84,    7354.4768,
                               2044.03409,  1.2268409e-05, 0.025093241};
constexpr double kTsat1atm = 373.150831;

class NLWATRTest : public ::testing::Test {
 protected:
  void SetUp() override { resetCommons(); }

  struct Call {
    // The 99 is neither 0 nor -1, the two results the tests expect, so a call that leaves status
    // untouched fails the check.
    float t, p, tEval = 0.0f, pEval = 0.0f;
    int phase = 0, status = 99;
  };
  // The arguments are copied into the result because options 4 and 5 overwrite one of them: option
  // 4 returns the saturation pressure in p, option 5 the saturation temperature in t.
  static Call run(int option, float t, float p) {
    Call c{t, p};
    NLWATR(option, c.t, c.p, c.tEval, c.pEval, c.phase, c.status);
    return c;
  }

  // The liquid / vapour cells against steam-table values scaled by f.
  static void expectLiquid(const Phase& ph, double f = 1.0) {
    // f is 1 for a state taken directly. For a phase that does not exist at the requested state it
    // is T / Tsat, for instance 500 / 373.150831 = 1.33994. The density is then 958.392 * 1.33994
    // / 18.0152 = 71.28 kmol/m3. Enthalpy and entropy are scaled before the offset is subtracted;
    // the other order gives a different number.
    const WaterBlock& w = waterBlock;
    EXPECT_NEAR(w.liquidDensity, f * ph.rho / kM, 2.0e-6 * w.liquidDensity);
    EXPECT_NEAR(w.liquidHeatCapacity, f * ph.cp * kM, 2.0e-5 * w.liquidHeatCapacity);
    // An absolute tolerance, because the offset can bring the value near zero, where a relative
    // one would vanish. 20 J/kmol is about 1.1 J/kg.
    EXPECT_NEAR(w.liquidEnthalpy, (f * ph.h - kHOffset) * kM, 20.0);
    EXPECT_NEAR(w.liquidEntropy, (f * ph.s - kSOffset) * kM, 0.02);
    EXPECT_NEAR(w.liquidViscosity, ph.mu / f, 2.0e-5 * w.liquidViscosity);
    EXPECT_NEAR(w.liquidConductivity, ph.lambda / f, 2.0e-5 * w.liquidConductivity);
  }
  static void expectVapour(const Phase& ph, double f = 1.0) {
    // Density, heat capacity and viscosity scale the opposite way from the liquid: the first two
    // are divided by f and viscosity is multiplied by it. Conductivity is divided by f in both
    // phases. With f = 300 / 373.150831 = 0.80396 the density 0.597518 kg/m3 becomes 0.04126
    // kmol/m3.
    const WaterBlock& w = waterBlock;
    EXPECT_NEAR(w.vapourDensity, ph.rho / (kM * f), 2.0e-6 * w.vapourDensity);
    EXPECT_NEAR(w.vapourHeatCapacity, ph.cp * kM / f, 2.0e-5 * w.vapourHeatCapacity);
    EXPECT_NEAR(w.vapourEnthalpy, (f * ph.h - kHOffset) * kM, 20.0);
    EXPECT_NEAR(w.vapourEntropy, (f * ph.s - kSOffset) * kM, 0.02);
    EXPECT_NEAR(w.vapourViscosity, ph.mu * f, 2.0e-5 * w.vapourViscosity);
    EXPECT_NEAR(w.vapourConductivity, ph.lambda / f, 2.0e-5 * w.vapourConductivity);
  }
  static void expectVaporisation(const Phase& l, const Phase& v) {
    // No offsets are needed, as they cancel between the phases. At 300 K, (2549629.36 - 112492.34)
    // * 18.0152 is about 43.91e6 J/kmol.
    const WaterBlock& w = waterBlock;
    EXPECT_NEAR(w.latentHeat, (v.h - l.h) * kM, 20.0);
    EXPECT_NEAR(w.vaporisationEntropy, (v.s - l.s) * kM, 0.02);
  }
  static void expectVapourUnset() {
    // Three cells stand for the whole vapour side. The comparison is exact because an untouched
    // cell still holds the marker itself.
    EXPECT_EQ(waterBlock.vapourDensity, kWaterBlockUnset);
    EXPECT_EQ(waterBlock.vapourEnthalpy, kWaterBlockUnset);
    EXPECT_EQ(waterBlock.vapourViscosity, kWaterBlockUnset);
  }
  static void expectLiquidUnset() {
    EXPECT_EQ(waterBlock.liquidDensity, kWaterBlockUnset);
    EXPECT_EQ(waterBlock.liquidEnthalpy, kWaterBlockUnset);
    EXPECT_EQ(waterBlock.liquidViscosity, kWaterBlockUnset);
  }
};

TEST_F(NLWATRTest, LiquidAtTAndP) {
  const Call c = run(2, 300.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  EXPECT_TRUE(waterBlock.steamValid);
  EXPECT_EQ(c.tEval, 300.0f);
  EXPECT_EQ(c.pEval, 101325.0f);
  // About 996.5 / 18.0152 = 55.3 kmol/m3, and near -44.0e6 J/kmol: the liquid lies the
  // enthalpy of vaporisation below the ideal gas.
  EXPECT_NEAR(waterBlock.liquidDensity, 55.32, 0.01);
  EXPECT_NEAR(waterBlock.liquidEnthalpy, -43.9e6, 0.1e6);
  expectLiquid(kLiquid300);
  expectVapourUnset();
  // The saturation pair and the vaporisation values at 300 K.
  EXPECT_NEAR(waterBlock.saturationTemperature, 300.0f, 1.0e-4);
  // The steam tables are called at T + 1e-5 K: 0.002 Pa above the pressure at 300 K.
  EXPECT_NEAR(waterBlock.saturationPressure, kPsat300, 5.0e-3);
  expectVaporisation(kSatLiquid300, kSatVapour300);
}

// The databank's reference: the ideal gas at 298.15 K and 101325 Pa has H = 0 and S = 0.
// At 1 Pa the vapour is ideal within 7 J/kmol and 0.01 J/(kmol K); the steam tables are
// called at p + 1e-5 Pa.
TEST_F(NLWATRTest, EnthalpyAndEntropyShareTheIdealGasReference) {
  const Call c = run(3, 298.15f, 1.0f);
  ASSERT_EQ(c.status, 0);
  EXPECT_NEAR(waterBlock.vapourEnthalpy, 0.0, 10.0);
  // The entropy of an ideal gas rises by R ln(p0 / p) below the reference pressure, here about
  // 95833 J/(kmol K). The 1e-5 Pa shift counts: leaving it out would change the term by R * 1e-5 =
  // 0.083, more than the tolerance of 0.02.
  EXPECT_NEAR(waterBlock.vapourEntropy - kR * std::log(101325.0 / (1.0 + 1.0e-5)), 0.0, 0.02);
}

TEST_F(NLWATRTest, VapourAsked_LiquidFound_TakesTheScaledSaturatedVapourAtP) {
  // At 300 K and 101325 Pa water is liquid, so the vapour values come from saturation at that
  // pressure and are scaled by 300 / 373.150831.
  const Call c = run(3, 300.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  expectVapour(kSatVapour1atm, 300.0 / kTsat1atm);
  expectLiquidUnset();
}

TEST_F(NLWATRTest, LiquidAsked_VapourFound_TakesTheScaledSaturatedLiquidAtP) {
  const Call c = run(2, 500.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  expectLiquid(kSatLiquid1atm, 500.0 / kTsat1atm);
  expectVapourUnset();
}

TEST_F(NLWATRTest, SaturationAtT) {
  // The 5.0e5 Pa passed in is not a condition of the state: p comes back as the saturation
  // pressure at 373.15 K.
  const Call c = run(4, 373.15f, 5.0e5f);
  EXPECT_EQ(c.status, 0);
  EXPECT_NEAR(c.p, kPsat37315, 0.02);
  EXPECT_EQ(c.pEval, c.p);
  EXPECT_EQ(c.tEval, 373.15f);
  EXPECT_EQ(waterBlock.saturationTemperature, 373.15f);
  EXPECT_EQ(waterBlock.saturationPressure, c.p);
  expectLiquid(kSatLiquid37315);
  expectVapour(kSatVapour37315);
  expectVaporisation(kSatLiquid37315, kSatVapour37315);
}

TEST_F(NLWATRTest, SaturationAtP) {
  const Call c = run(5, 300.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  // 373.15 K on the formulation's scale (373.12 K is the ITS-90 value).
  EXPECT_NEAR(c.t, 373.15, 1.0e-3);
  EXPECT_EQ(c.tEval, c.t);
  EXPECT_EQ(c.p, 101325.0f);
  EXPECT_EQ(waterBlock.saturationTemperature, c.t);
  EXPECT_EQ(waterBlock.saturationPressure, 101325.0f);
  expectLiquid(kSatLiquid1atm);
  expectVapour(kSatVapour1atm);
  expectVaporisation(kSatLiquid1atm, kSatVapour1atm);
}

TEST_F(NLWATRTest, PhaseFound) {
  Call c = run(6, 300.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  // Option 6 reports the phase it finds, 2 for liquid and 1 for vapour, and fills that side of the
  // block alone.
  EXPECT_EQ(c.phase, 2);
  expectLiquid(kLiquid300);
  expectVapourUnset();

  // The first call left values in the liquid cells. Without this reset the check for an unset
  // liquid side would depend on the second call clearing them.
  resetCommons();
  c = run(6, 400.0f, 101325.0f);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.phase, 1);
  EXPECT_NEAR(waterBlock.vapourDensity, 0.5549848944 / kM, 1.0e-6);
  expectLiquidUnset();
}

TEST_F(NLWATRTest, TemperaturesAreKeptInTheFormulationsRange) {
  SteamRecord r;
  int phase = 0;
  int status = 0;
  double t = 253.15;
  // The expected density comes straight from the steam tables at the lower limit, 253.15 K. NLWATR
  // asked for 200 K must return the same state and report the raised temperature in tEval.
  IAPS84(t, 101325.0, 2, r, phase, status);
  const Call cold = run(2, 200.0f, 101325.0f);
  EXPECT_EQ(cold.status, 0);
  EXPECT_EQ(cold.tEval, 253.15f);
  EXPECT_NEAR(waterBlock.liquidDensity, r(3) / kM, 1.0e-5);
  EXPECT_NEAR(waterBlock.saturationTemperature, 253.15, 1.0e-4);

  resetCommons();
  const Call coldSat = run(4, 200.0f, 0.0f);
  EXPECT_EQ(coldSat.status, 0);
  EXPECT_EQ(coldSat.tEval, 253.15f);
  EXPECT_NEAR(waterBlock.saturationPressure, 125.44, 0.01);

  resetCommons();
  const Call hotSat = run(4, 700.0f, 0.0f);
  EXPECT_EQ(hotSat.status, 0);
  EXPECT_EQ(hotSat.tEval, 646.14f);
  EXPECT_GT(waterBlock.latentHeat, 0.0f);
  EXPECT_NEAR(hotSat.p, 21.797e6, 0.002e6);
}

// The saturation pair is the one the steam tables hold the state at: their upper limit
// 21.799 MPa, not the 25 MPa asked for.
TEST_F(NLWATRTest, ClampedSaturationIsAccepted) {
  const Call c = run(5, 300.0f, 25.0e6f);
  EXPECT_EQ(c.status, 0);
  EXPECT_TRUE(waterBlock.steamValid);
  EXPECT_NEAR(c.t, 646.1505, 1.0e-3);
  // p keeps the value the caller gave, while the block holds the limited pressure, so the two
  // differ after a successful call.
  EXPECT_EQ(c.p, 25.0e6f);
  EXPECT_FLOAT_EQ(waterBlock.saturationPressure, 21.799e6f);
}

TEST_F(NLWATRTest, SaturationSlopeIsThatOfTheSaturationLine) {
  // The slope is read into a local before the steam tables are called, then compared with a
  // central difference over 0.2 K around the same 373.15 K.
  run(4, 373.15f, 0.0f);
  const double slope = waterBlock.saturationSlope;
  SteamRecord r;
  int phase = 0;
  int status = 0;
  double tHi = 373.25;
  double tLo = 373.05;
  IAPS84(tHi, 0.0, 3, r, phase, status);
  // The second IAPS84 call reuses r, so the upper pressure has to be saved first.
  const double pHi = r(2);
  IAPS84(tLo, 0.0, 3, r, phase, status);
  EXPECT_NEAR(slope, (pHi - r(2)) / 0.2, 1.0e-4 * slope);
}

struct FailureCase {
  int option;
  float t;
  float p;
  const char* why;
};

TEST_F(NLWATRTest, FailuresClearBothWaterFlags) {
  const FailureCase cases[] = {
      {1, 300.0f, 101325.0f, "option 1 takes no steam-table values"},
      {7, 300.0f, 101325.0f, "nor does option 7"},
      {3, 300.0f, 0.5f, "below 1 Pa the steam tables have no state"},
      {2, 500.0f, 50.0f, "a liquid at 50 Pa is below the saturation range"},
      {5, 300.0f, 100.0f, "saturation below 126.6 Pa"},
      {2, 1300.0f, 101325.0f, "above 1273.5 K"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    // Raised by hand so that finding it false afterwards shows that the failing call cleared it.
    // It must follow resetCommons, which clears the flag too.
    waterBlock.singleComponent = true;
    const Call r = run(c.option, c.t, c.p);
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(waterBlock.steamValid);
    EXPECT_FALSE(waterBlock.singleComponent);
  }
}

TEST_F(NLWATRTest, ResetReturnsTheClearedBlock) {
  // Fills the saturation cells first, so that the unset markers found below must come from the
  // reset.
  run(4, 373.15f, 0.0f);
  waterBlock.singleComponent = true;
  resetCommons();
  EXPECT_FALSE(waterBlock.steamValid);
  EXPECT_FALSE(waterBlock.singleComponent);
  EXPECT_EQ(waterBlock.liquidDensity, kWaterBlockUnset);
  EXPECT_EQ(waterBlock.latentHeat, kWaterBlockUnset);
  EXPECT_EQ(waterBlock.saturationSlope, kWaterBlockUnset);
}

}  // namespace
}  // namespace keld::engine
