// Requests of the forty-component databank: checks and status codes, set-up of
// the evaluation state, and the result records of the property driver.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/nel40_bank.h"

namespace keld::engine {
namespace nel40_request_test {

constexpr int kWater = 1, kAir = 2, kHydrogen = 3, kChlorine = 7, kMethane = 15, kEthane = 16,
              kPropane = 17, kBenzene = 31, kToluene = 32;

struct Request {
  int option = 3;
  int method = 1;
  float t = 300.0f;
  float p = 101325.0f;
  std::vector<int> numbers{kMethane};
  std::vector<float> fractions{1.0f};
};

struct Reply {
  int phase = -9;
  std::array<std::string, 20> names;
  std::array<int, 20> polar{};
  NelConstants constants;
  NelValues liq, vap, liqT, liqP, vapT, vapP;
  NelStatuses liqS, vapS;
  int status = -9;
};

Reply ask(const Request& r) {
  resetPropdataBlocks();
  Reply a;
  NELPRP(r.option, r.method, r.t, r.p, static_cast<int>(r.numbers.size()), r.numbers, r.fractions,
         a.phase, a.names, a.polar, a.constants, a.liq, a.vap, a.liqT, a.liqP, a.vapT, a.vapP,
         a.liqS, a.vapS, a.status);
  return a;
}

bool unset(const NelValues& v, const NelStatuses& s, int k) {
  return v(k) == kNelUnset && s(k) == -1;
}

TEST(NelRequest, Identification) {
  float version = 0;
  std::string letter, id, banner;
  NPKGID(version, letter, id, banner);
  EXPECT_FLOAT_EQ(version, 1.44f);
  EXPECT_EQ(letter, " ");
  EXPECT_EQ(id, "NEL40 ");
  EXPECT_EQ(banner.size(), 60u);
  EXPECT_EQ(banner.substr(0, 32), "NEL40 PHYSICAL PROPERTY DATABASE");
}

TEST(NelRequest, ChecksGiveTheirStatusCodes) {
  struct Case {
    int option, method;
    float t, p;
    std::vector<int> numbers;
    std::vector<float> fractions;
    int status;
    const char* why;
  };
  const Case cases[] = {
      {0, 1, 300, 1e5f, {kMethane}, {1}, 301, "option below 1"},
      {8, 1, 300, 1e5f, {kMethane}, {1}, 301, "option above 7"},
      {5, 1, 300, 1e5f, {kMethane, kEthane}, {0.5f, 0.5f}, 302, "mixture with option 5"},
      {3, 1, 300, 1e5f, {}, {}, 303, "no component"},
      {3, 1, 300, 1e5f, std::vector<int>(21, kMethane), std::vector<float>(21, 1.0f / 21), 303,
       "21 components"},
      {3, 1, 300, 1e5f, {41}, {1}, 304, "component number 41"},
      {3, 1, 300, 1e5f, {kMethane, 0}, {0.5f, 0.5f}, 304, "component number 0"},
      {3, 1, -1, 1e5f, {kMethane}, {1}, 201, "temperature below 0"},
      {3, 1, 1600, 1e5f, {kMethane}, {1}, 202, "temperature above 1500 K"},
      {3, 1, 300, -1, {kMethane}, {1}, 211, "pressure below 0"},
      {3, 1, 300, 2e8f, {kMethane}, {1}, 212, "pressure above 1E8 Pa"},
      {6, 1, 80, 1e5f, {kMethane}, {1}, 221, "option 6 below the melting point"},
      {3, 0, 300, 1e5f, {kMethane}, {1}, 299, "properties need method 1"},
      {1, 0, 300, 1e5f, {kMethane}, {1}, 0, "method 0 is accepted for constants"},
      {3, 3, 300, 1e5f, {kMethane, kEthane}, {0.5f, 0.5f}, 2, "model selector rejects method 3"},
      {3, 1, 300, 1e5f, {kMethane, kEthane}, {0.5f, 0.5002f}, 305, "fractions summing to 1.0002"},
      {3, 1, 1600, 1e5f, {kMethane, kEthane}, {0.5f, 0.5f}, 202, "mixture above 1500 K"},
      {3, 1, 300, -1, {kMethane, kEthane}, {0.5f, 0.5f}, 211, "mixture pressure below 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply a = ask({c.option, c.method, c.t, c.p, c.numbers, c.fractions});
    EXPECT_EQ(a.status, c.status);
    if (c.status != 0) {
      EXPECT_TRUE(unset(a.vap, a.vapS, 1) && unset(a.liq, a.liqS, 1))
          << "no property on a failed request";
    }
  }
}

TEST(NelRequest, ConstantsOnlyForAMixture) {
  const Reply a = ask({1, 1, 300, 1e5f, {kMethane, kEthane, kPropane}, {0.5f, 0.3f, 0.2f}});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.names[0], "METHANE             ");
  EXPECT_EQ(a.names[2], "PROPANE             ");
  EXPECT_NEAR(a.constants(1), 0.5 * 16.04 + 0.3 * 30.06904 + 0.2 * 44.09562, 1e-3);
  EXPECT_GT(a.constants(2), 190.0f);
  EXPECT_LT(a.constants(2), 369.89f);
  EXPECT_EQ(a.constants(6), kNelUnset);
  EXPECT_EQ(a.constants(8), kNelUnset);
  for (int k = 1; k <= 11; ++k)
    EXPECT_TRUE(unset(a.vap, a.vapS, k) && unset(a.liq, a.liqS, k));
  EXPECT_EQ(nelWorkingSet.slot(4).rec.name, "");  // slots past the request stay empty
}

TEST(NelRequest, ConstantsOfOneComponent) {
  const Reply a = ask({1, 1, 300, 1e5f, {kBenzene}, {1}});
  EXPECT_EQ(a.status, 0);
  const float expected[7] = {78.11f, 562.16f, 4.898e6f, 302.0f, 0.212f, 278.68f, 353.24f};
  for (int k = 1; k <= 7; ++k)
    EXPECT_FLOAT_EQ(a.constants(k), expected[k - 1]);
  EXPECT_GT(a.constants(8), 0.0f);
  EXPECT_EQ(a.polar[0], 0);
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(1).w, 1.0f);
}

TEST(NelRequest, MoleFractionsAreCheckedNotRescaled) {
  ask({3, 1, 300, 1e5f, {kMethane, kEthane}, {0.5f, 0.50005f}});
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(2).x, 0.50005f);
  const Reply a = ask({3, 1, 300, 1e5f, {kMethane, kEthane, kPropane}, {0.5f, 0.5f, 5e-7f}});
  EXPECT_LE(a.status, 0);
  EXPECT_FALSE(nelWorkingSet.slot(3).present);
  EXPECT_EQ(nelWorkingSet.slot(3).x, 0.0f);
  EXPECT_EQ(nelWorkingSet.phaseCase, 4);
}

TEST(NelRequest, NearlyPureWaterIsPureWater) {
  ask({3, 1, 500, 1e5f, {kMethane, kWater}, {0.0005f, 0.9995f}});
  EXPECT_TRUE(waterBlock.singleComponent);
  EXPECT_FALSE(nelWorkingSet.slot(1).present);
  EXPECT_TRUE(nelWorkingSet.slot(2).present);
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(2).x, 1.0f);
}

TEST(NelRequest, SetUpMovesTheStateToItsLimits) {
  // Liquid at 0.995 Tc: evaluated at 0.99 Tc on the saturation line.
  Reply a = ask({2, 1, 0.995f * 190.53f, 1e5f, {kMethane}, {1}});
  EXPECT_EQ(a.status, 102);
  EXPECT_NEAR(a.liqT(1), 0.99f * 190.53f, 1e-3);
  EXPECT_EQ(a.liqS(1), 2);
  EXPECT_FLOAT_EQ(a.liq(10), a.liqP(1));
  // Every component, also where 0.99 Tc over Tc rounds a step above 0.99 (chlorine).
  for (int n = 1; n <= 40; ++n) {
    const float tc = kNelBank[static_cast<std::size_t>(n - 1)].TC;
    a = ask({2, 1, 0.995f * tc, 1e5f, {n}, {1}});
    EXPECT_EQ(a.status, 102) << n;
    EXPECT_EQ(a.liqS(10), 0) << n;
    EXPECT_FLOAT_EQ(a.liqT(1), 0.99f * tc) << n;
    if (n != kWater) {  // water with steam-table values keeps its pressure
      EXPECT_EQ(a.liqP(1), a.liq(10)) << n;
    }
  }
  // Saturation at 1 Pa: the lower limit 90.67 - 20 K and its vapour pressure.
  a = ask({5, 1, 300, 1.0f, {kMethane}, {1}});
  EXPECT_EQ(a.status, 101);
  EXPECT_NEAR(a.vap(11), 70.67, 1e-3);
  EXPECT_EQ(a.vapS(1), 1);
  EXPECT_EQ(nelWorkingSet.phaseCase, 3);
  // Saturation at 101325 Pa: the normal boiling point.
  a = ask({5, 1, 300, 101325.0f, {kMethane}, {1}});
  EXPECT_NEAR(a.vap(11), 111.63, 0.01);
  EXPECT_NEAR(a.liq(1), 422.7, 0.1);
}

TEST(NelRequest, OptionSixChoosesThePhase) {
  Reply a = ask({6, 1, 250, 5e6f, {kMethane}, {1}});
  EXPECT_EQ(a.phase, 1) << "above Tc always vapour";
  EXPECT_EQ(nelWorkingSet.phaseCase, 1);
  a = ask({6, 1, 150, 5e6f, {kMethane}, {1}});
  EXPECT_EQ(a.phase, 2);
  EXPECT_EQ(nelWorkingSet.phaseCase, 2);
  EXPECT_FLOAT_EQ(a.liqP(1), nelWorkingSet.pSat) << "liquid at its vapour pressure";
  a = ask({6, 1, 150, 1e5f, {kMethane}, {1}});
  EXPECT_EQ(a.phase, 1);
}

TEST(NelRequest, IdealGasAtReference) {
  const Reply a = ask({7, 1, 300, 5e6f, {kMethane}, {1}});
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(nelWorkingSet.idealRef);
  EXPECT_FALSE(nelWorkingSet.rhoValid) << "no corresponding-states step";
  EXPECT_FLOAT_EQ(a.vapP(1), 101325.0f);
  EXPECT_NEAR(a.vap(1), 101325.0 / (8314.41 * 300) * 16.04, 1e-5);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(a.vapS(k), 0);
  EXPECT_NEAR(a.vap(2) * 16.04f, NLCPIG(1, 300), 0.01);
  const Reply h = ask({7, 1, 298.15f, 1e5f, {kAir}, {1}});
  EXPECT_NEAR(h.vap(3), 0.0, 0.5);
  EXPECT_NEAR(h.vap(4), 0.0, 0.01);
}

TEST(NelRequest, PureVapourRecords) {
  const Reply a = ask({3, 1, 300, 101325, {kMethane}, {1}});
  EXPECT_EQ(a.status, 0);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(a.vapS(k), 0) << k;
    EXPECT_FLOAT_EQ(a.vapT(k), 300.0f);
  }
  EXPECT_EQ(a.vapS(7), -1);
  for (int k = 1; k <= 11; ++k)
    EXPECT_TRUE(unset(a.liq, a.liqS, k)) << k;
  // Methane at 300 K, 1 atm: 0.6527 kg/m3 (ideal gas 0.6517, Z about 0.998).
  EXPECT_NEAR(a.vap(1), 0.652, 0.002);
  EXPECT_NEAR(a.vap(5), 1.12e-5, 0.03e-5);
  EXPECT_NEAR(a.vap(6), 0.0343, 0.001);
  EXPECT_TRUE(unset(a.vap, a.vapS, 10)) << "no saturation pair above 0.99 Tc";
}

TEST(NelRequest, MixtureRecords) {
  Reply a = ask({3, 1, 300, 2e6f, {kMethane, kEthane}, {0.9f, 0.1f}});
  EXPECT_EQ(a.status, 0);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(a.vapS(k), 0) << k;
  for (int k = 7; k <= 11; ++k)
    EXPECT_TRUE(unset(a.vap, a.vapS, k) && unset(a.liq, a.liqS, k)) << k;
  a = ask({2, 1, 150, 1e5f, {kEthane, kPropane}, {0.5f, 0.5f}});
  EXPECT_EQ(a.status, 103);
  for (int k = 1; k <= 7; ++k)
    EXPECT_EQ(a.liqS(k), 3) << k;
  EXPECT_TRUE(unset(a.liq, a.liqS, 8));
  // Additive molar volumes of the two liquids.
  const float v = 0.5f / NLDLIQ(1, nelWorkingSet.slot(1).trLiq, 150) +
                  0.5f / NLDLIQ(2, nelWorkingSet.slot(2).trLiq, 150);
  EXPECT_NEAR(a.liq(1), a.constants(1) / v, 1e-3 * a.liq(1));
  // A component above 0.99 Tc takes its liquid values at 0.99 Tc.
  a = ask({2, 1, 200, 1e6f, {kMethane, kPropane}, {0.2f, 0.8f}});
  EXPECT_EQ(a.status, 108);
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(1).trLiq, 0.99f);
  EXPECT_EQ(a.liqS(1), 8);
}

TEST(NelRequest, LiquidMixtureRules) {
  resetPropdataBlocks();
  const int numbers[3] = {kEthane, kPropane, kBenzene};
  NLLOAD(3, numbers);
  for (int i = 1; i <= 3; ++i) {
    nelWorkingSet.slot(i).present = true;
    nelWorkingSet.slot(i).x = 1.0f / 3;
    nelWorkingSet.slot(i).w = 1.0f / 3;
    nelWorkingSet.slot(i).trLiq = 0.6f;
  }
  // Three liquids of one conductivity mix to that conductivity.
  for (int i = 2; i <= 3; ++i)
    nelWorkingSet.slot(i).rec.T7 = nelWorkingSet.slot(1).rec.T7;
  EXPECT_NEAR(NLKLMX(3), NLKLIQ(1, 0.6f), 1e-6);
  // Surface tension: mole-fraction average, each at its own reduced temperature.
  EXPECT_NEAR(NLSTMX(3), (NLSTEN(1, 0.6f) + NLSTEN(2, 0.6f) + NLSTEN(3, 0.6f)) / 3, 1e-7);
  // Equal structure codes give no interaction.
  EXPECT_EQ(NLVGIJ(1, 2, 300, 0.5f, 0.5f), 0.0f);
  nelWorkingSet.slot(1).rec.structure = 1;
  nelWorkingSet.slot(2).rec.structure = 2;
  nelWorkingSet.slot(1).rec.GN = 0.2f;
  nelWorkingSet.slot(2).rec.GN = 0.5f;
  // Alkanes: composition factor 1.343 - 0.685 x_r, no temperature correction.
  const float dn = 1.0f, w = 0.3161f * dn * dn / 5.0f - 0.1188f * dn;
  EXPECT_NEAR(NLVGIJ(1, 2, 300, 0.4f, 0.6f), (0.5f - 0.2f + w) * (1.343f - 0.685f * 0.6f), 1e-6);
}

TEST(NelRequest, WaterTermOfTheLiquidViscosity) {
  resetPropdataBlocks();
  const int numbers[2] = {kWater, kBenzene};
  NLLOAD(2, numbers);
  nelWorkingSet.waterSlot = 1;
  for (int i = 1; i <= 2; ++i) {
    nelWorkingSet.slot(i).present = true;
    nelWorkingSet.slot(i).x = 0.5f;
  }
  for (float t : {300.0f, 398.15f}) {
    const float plain = std::exp(0.5f * std::log(NLVLIQ(1, t)) + 0.5f * std::log(NLVLIQ(2, t)));
    const float term = 0.5f * std::sqrt(0.5f) * std::sqrt(0.5f) * (3.125f - 0.025f * (t - 273.15f));
    EXPECT_NEAR(NLVLMX(2, t), plain * std::exp(term), 1e-6 * plain) << t;
  }
}

// The dense-gas increment vanishes with the density: at 1 Pa every component's
// vapour viscosity is its dilute-gas value, the one the ideal gas at reference
// (option 7) gives without any increment. Hydrogen's and ammonia's own forms
// once kept a constant offset there (+13.7 % for ammonia at 220 K).
TEST(NelRequest, VapourViscosityTendsToTheDiluteGasValue) {
  for (int n = 1; n <= 40; ++n) {
    const Reply k = ask({1, 1, 300, 1e5f, {n}, {1}});
    const float tc = k.constants(2), tb = k.constants(7);
    SCOPED_TRACE(k.names[0]);
    for (float t : {1.05f * tb, 0.5f * (tb + tc), std::min(1.5f * tc, 1400.0f)}) {
      const Reply low = ask({3, 1, t, 1.0f, {n}, {1}});
      const Reply dilute = ask({7, 1, t, 1.0f, {n}, {1}});
      ASSERT_EQ(low.status, 0) << t << " K";
      ASSERT_EQ(dilute.status, 0) << t << " K";
      ASSERT_EQ(low.vapS(5), 0) << t << " K";
      EXPECT_NEAR(low.vap(5), dilute.vap(5), 1e-4 * dilute.vap(5)) << t << " K";
    }
  }
  const Reply ammonia = ask({3, 1, 220, 1.0f, {9}, {1}});
  const Reply dilute = ask({7, 1, 220, 1.0f, {9}, {1}});
  EXPECT_NEAR(ammonia.vap(5), dilute.vap(5), 1e-4 * dilute.vap(5)) << "ammonia at 220 K";
}

TEST(NelRequest, DenseGasLimits) {
  ask({3, 1, 200, 4e6f, {kMethane}, {1}});
  nelWorkingSet.rhoR = 3.0f;
  float muV = 0, muL = 0, kV = 0, kL = 0;
  int s1 = 0, s2 = 0;
  NLVISC(1, 200, 200 / 190.53f, muV, muL, s1, s2);
  EXPECT_EQ(s1, 4);
  EXPECT_FLOAT_EQ(muV, NLVGAS(1, 200, 200 / 190.53f) + NLVDNS(1, 200, 2.6f));
  NLCOND(1, 200, 200 / 190.53f, kV, kL, s1, s2);
  EXPECT_EQ(s1, 4);
  EXPECT_FLOAT_EQ(kV, NLKGAS(1, 200, 200 / 190.53f) + NLKDEN(1, 200, 2.8f));
  nelWorkingSet.rhoValid = false;
  NLVISC(1, 200, 200 / 190.53f, muV, muL, s1, s2);
  EXPECT_EQ(s1, 5);
  EXPECT_EQ(muV, kNelUnset);
}

// Both saturated phases of one component: the liquid heat capacity is the component's own
// at its reduced temperature (there is no liquid reduced temperature of a mixture).
TEST(NelRequest, BothSaturatedPhasesOfOneComponent) {
  const Reply a = ask({4, 1, 150, 0, {kMethane}, {1}});
  EXPECT_EQ(a.status, 0);
  EXPECT_NEAR(a.liq(2), NLCPLQ(1, 150 / 190.53f) / 16.04f, 1e-3 * a.liq(2));
  for (int k = 1; k <= 11; ++k)
    EXPECT_EQ(a.liqS(k), 0) << k;
  for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11})
    EXPECT_EQ(a.vapS(k), 0) << k;
}

// An entry whose routine computed nothing stays unset with status -1: the vaporisation
// values of a vapour (formed only with a liquid), and the liquid heat capacity at the
// critical temperature, where its form diverges.
TEST(NelRequest, EntriesNotComputedStayUnset) {
  for (int option : {3, 7}) {
    const Reply a = ask({option, 1, 150, 1e5f, {kMethane}, {1}});
    EXPECT_EQ(a.status, 0);
    for (int k : {8, 9})
      EXPECT_TRUE(unset(a.vap, a.vapS, k) && a.vapT(k) == kNelUnset) << k;
    EXPECT_EQ(a.vapS(10), 0) << "the saturation pair at 150 K";
  }
  const Reply c = ask({6, 1, 190.53f, 5e6f, {kMethane}, {1}});
  EXPECT_EQ(c.phase, 2);
  EXPECT_EQ(c.status, 103);
  EXPECT_TRUE(unset(c.liq, c.liqS, 2));
  for (int k : {1, 3, 5, 6, 7})
    EXPECT_EQ(c.liqS(k), 3) << k;
}

// A vapour at zero pressure, or a mixture vapour at 0 K, has no finite corresponding-
// states solution: the model fails (105) and no vapour entry is set.
TEST(NelRequest, VapourAtZeroPressureOrTemperature) {
  const Request cases[] = {{3, 1, 300, 0, {kMethane}, {1}},
                           {6, 1, 150, 0, {kMethane}, {1}},
                           {3, 1, 300, 0, {kMethane, kEthane}, {0.5f, 0.5f}},
                           {3, 1, 0, 1e5f, {kMethane, kEthane}, {0.5f, 0.5f}}};
  for (const Request& r : cases) {
    const Reply a = ask(r);
    EXPECT_EQ(a.status, 105) << r.option << " " << r.t << " " << r.p;
    for (int k = 1; k <= 11; ++k)
      EXPECT_TRUE(unset(a.vap, a.vapS, k)) << k;
  }
}

// A mixture vapour far below its components' range takes their gas forms where they have
// no finite value (toluene's viscosity form at 50 K): that entry is unset with status 5.
TEST(NelRequest, FormWithoutAFiniteValue) {
  const Reply a = ask({3, 1, 50, 1e5f, {kToluene, kWater}, {0.5f, 0.5f}});
  EXPECT_EQ(a.status, 104);
  EXPECT_EQ(a.vap(5), kNelUnset);
  EXPECT_EQ(a.vapS(5), 5);
  EXPECT_EQ(a.vapS(1), 0);
}

// Lists shorter than the component count are refused like a count out of range.
TEST(NelRequest, ListsShorterThanTheCount) {
  resetPropdataBlocks();
  const std::vector<int> numbers{kMethane, kEthane};
  const std::vector<float> fractions{0.5f, 0.5f};
  std::array<std::string, 2> names;
  std::array<int, 2> polar{};
  Reply a;
  NELPRP(1, 1, 300, 1e5f, 3, numbers, fractions, a.phase, names, polar, a.constants, a.liq, a.vap,
         a.liqT, a.liqP, a.vapT, a.vapP, a.liqS, a.vapS, a.status);
  EXPECT_EQ(a.status, 303);
  EXPECT_EQ(names[0], "");
}

// Over every component, option and a grid of states, and over mixtures: each entry is a
// finite value with its state and the general flag, the unset marker with status -1, or
// the code of the routine that could not compute it; the request status is a code of
// the databank.
// Above its critical pressure a component is one dense phase at every
// temperature: the vapour request below the critical temperature gives every
// property with no refusal (request status 0), the density falls and the
// enthalpy rises steadily through Tc, and the heat capacity is the slope of
// the enthalpy. CO2 at 90 bar is the transcritical gas cooler's state (a
// refusal at 30 C before, the density stepped to 3 950 kg/m3).
TEST(NelRequest, AboveTheCriticalPressureEveryTemperatureIsOneDensePhase) {
  constexpr int kCarbonDioxide = 13, kNitrogen = 5;
  struct Case {
    int n;
    float p;
  };
  const Case cases[] = {{kCarbonDioxide, 9.0e6f},
                        {kCarbonDioxide, 2.0e7f},
                        {kMethane, 6.0e6f},
                        {kPropane, 5.0e6f},
                        {kNitrogen, 1.0e7f}};
  for (const Case& c : cases) {
    const NelRecord& r = kNelBank[static_cast<std::size_t>(c.n - 1)];
    ASSERT_GT(c.p, r.PC);
    float rhoLast = 1e30f, hLast = -1e30f;
    for (float t = 0.8f * r.TC; t < 1.3f * r.TC; t += 0.005f * r.TC) {
      SCOPED_TRACE(testing::Message() << r.name << " at " << t << " K and " << c.p << " Pa");
      const Reply a = ask({3, 1, t, c.p, {c.n}, {1}});
      ASSERT_EQ(a.status, 0);
      for (int k = 1; k <= 6; ++k)
        ASSERT_EQ(a.vapS(k), 0) << "entry " << k;
      EXPECT_LT(a.vap(1), rhoLast);
      EXPECT_GT(a.vap(3), hLast);
      rhoLast = a.vap(1);
      hLast = a.vap(3);
      const float dt = 0.2f;
      const double slope = (ask({3, 1, t + dt, c.p, {c.n}, {1}}).vap(3) -
                            ask({3, 1, t - dt, c.p, {c.n}, {1}}).vap(3)) /
                           (2.0 * dt);
      EXPECT_NEAR(a.vap(2), slope, 0.02 * slope);
    }
  }
  // The dense CO2 at 90 bar is denser than the saturated liquid at the same
  // temperature, whose pressure is lower (Span and Wagner's equation of state,
  // shared/reference/components/13-carbon-dioxide.csv, rows 280.8 to 301.1 K).
  const struct {
    float t, rhoSat;
  } saturated[] = {{280.808f, 877.982f},
                   {287.568f, 826.186f},
                   {294.327f, 760.39f},
                   {297.707f, 717.096f},
                   {301.087f, 656.729f}};
  for (const auto& s : saturated)
    EXPECT_GT(ask({3, 1, s.t, 9.0e6f, {kCarbonDioxide}, {1}}).vap(1), s.rhoSat) << s.t << " K";
}

TEST(NelRequest, EveryEntryIsAValueOrMarkedUnset) {
  const std::set<int> requestCodes{0,   2,   101, 102, 103, 104, 105, 107,
                                   108, 109, 201, 202, 211, 212, 218, 221};
  const std::set<int> flags{0, 1, 2, 3, 7, 8, 9};
  auto check = [&](const Request& r) {
    const Reply a = ask(r);
    SCOPED_TRACE(testing::Message() << "option " << r.option << " T " << r.t << " p " << r.p
                                    << " first " << r.numbers[0] << " of " << r.numbers.size());
    EXPECT_TRUE(requestCodes.count(a.status)) << a.status;
    for (int phase = 0; phase < 2; ++phase) {
      const NelValues& v = phase == 0 ? a.vap : a.liq;
      const NelValues& vt = phase == 0 ? a.vapT : a.liqT;
      const NelValues& vp = phase == 0 ? a.vapP : a.liqP;
      const NelStatuses& s = phase == 0 ? a.vapS : a.liqS;
      for (int k = 1; k <= 11; ++k) {
        ASSERT_TRUE(std::isfinite(v(k))) << "entry " << k;
        if (s(k) == -1) {
          EXPECT_TRUE(v(k) == kNelUnset && vt(k) == kNelUnset && vp(k) == kNelUnset)
              << "entry " << k;
        } else if (flags.count(s(k))) {
          EXPECT_TRUE(v(k) != kNelUnset && vt(k) != kNelUnset && vp(k) != kNelUnset)
              << "entry " << k;
        } else {
          EXPECT_TRUE(s(k) == 4 || s(k) == 5) << "entry " << k << " status " << s(k);
        }
      }
    }
  };
  const float pressures[] = {0, 100, 101325, 3e6f, 5e7f};
  for (int n = 1; n <= 40; ++n) {
    const NelRecord& r = kNelBank[static_cast<std::size_t>(n - 1)];
    const float temperatures[] = {0,    0.5f * r.TM, r.TM, r.TB, 0.7f * r.TC, 0.995f * r.TC,
                                  r.TC, 1.5f * r.TC, 1200};
    for (int option = 2; option <= 7; ++option)
      for (float t : temperatures)
        for (float p : pressures)
          check({option, 1, t, p, {n}, {1}});
  }
  for (int n = 1; n <= 40; n += 3)
    for (int m : {kWater, kHydrogen, kChlorine, kMethane, kToluene})
      for (int option : {2, 3})
        for (float t : {10.0f, 200.0f, 400.0f, 900.0f})
          for (float p : pressures)
            check({option, 1, t, p, {n, m, kPropane}, {0.45f, 0.45f, 0.1f}});
}

}  // namespace nel40_request_test
}  // namespace keld::engine
