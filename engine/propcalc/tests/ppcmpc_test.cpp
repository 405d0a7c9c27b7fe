#include "engine/propcalc/ppcmpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppcprp.h"
#include "engine/propcalc/ppvapr.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace ppcmpc_test {

using namespace fixtures;

float vapourPressure(int c, float t) {
  float p = 0.0f;
  PPVAPR(c, kVapourPressure, t, p);
  return p;
}

float enthalpy(int c, float t, float p, int mode) {
  float u = 0.0f, h = 0.0f;
  PPCPRP(c, t, p, mode, 0, 0, 0, 0, 0, 1, u, u, u, u, u, h);
  return h;
}

// One component set of stream 1 in units system 4 (K, bar, kJ/kg), with
// the constants of line 403 and its saturated-liquid and ideal-gas tables.
std::vector<std::string> component(const std::string& constants, const std::string& t,
                                   const std::string& p, const std::string& latent,
                                   const std::string& cp = "", const std::string& vapour = "") {
  std::vector<std::string> lines = {"401 C    4 COMPONENT", "402 1 1 2 1", "403 " + constants,
                                    "411 " + t};
  const int n = static_cast<int>(std::count(t.begin(), t.end(), ' ')) + 1;
  auto repeat = [n](const char* v) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += std::string(i == 0 ? "" : " ") + v;
    return s;
  };
  lines.push_back("412 " + repeat("600"));
  lines.push_back("413 " + (cp.empty() ? repeat("2.0") : cp));
  lines.push_back("414 " + repeat("0.3"));
  lines.push_back("415 " + repeat("0.12"));
  if (!p.empty()) lines.push_back("421 " + p);
  lines.push_back("422 " + latent);
  if (!vapour.empty()) lines.push_back("423 " + vapour);
  for (const char* l :
       {"431 250 300 350", "433 1.5 1.7 1.9", "434 0.007 0.008 0.009", "435 0.013 0.018 0.023"})
    lines.emplace_back(l);
  return lines;
}

class ComponentCompletion : public ::testing::Test {
 protected:
  void load(const std::vector<std::string>& lines, int source = 1) {
    startGeneration(g, {}, lines);
    checkPropertyData(g, 1);
    ASSERT_EQ(g.counts(1), 0);
    ASSERT_EQ(g.counts(3), 0);
    ppcmpd.KCMSRC(1) = source;
  }
  void complete() {
    adjusted.fill(0);
    PPCMPC(g.ioctrl, 1, ppcmpd.KCMSRC, adjusted, g.counts);
  }
  size_t count(const std::string& start) const {
    return recordsStartingWith(kGenPadUnit, start).size();
  }
  float T(int j) const { return ppcmpd.CMPTAB(j, 1, 1); }
  float P(int j) const { return ppcmpd.CMPTAB(j, 7, 1); }
  float L(int j) const { return ppcmpd.CMPTAB(j, 8, 1); }
  float Hv(int j) const { return ppcmpd.CMPTAB(j, 9, 1); }

  GenerationCase g;
  FArray<int, 20> adjusted;
};

// A databank component keeps its vapour pressures and latent heats; only
// its temperatures are spread 0.1 K apart, later points moving with them.
TEST_F(ComponentCompletion, DatabankComponentOnlyHasItsTemperaturesSpread) {
  load(component("50 500 40", "300 300.05 320", "1 30 40", "300 290 280"), 3);
  complete();
  EXPECT_EQ(g.counts(1), 0);
  EXPECT_FLOAT_EQ(T(2), 300.1f);
  EXPECT_FLOAT_EQ(T(3), 320.05f);
  EXPECT_FLOAT_EQ(P(2), 30.0e5f) << "a steep curve is left as it is";
  EXPECT_FLOAT_EQ(L(1), 300.0e3f);
  EXPECT_EQ(count(" ** WARNING P56 ** SET 1 OF COMPONENT DATA:"), 1u);
  EXPECT_EQ(adjusted(1), 1);
}

// The slope -B of ln P against 1/T between two points is held within 100 and
// 10000 K for input data.
TEST_F(ComponentCompletion, ImplausibleVapourPressureGradientIsLimited) {
  struct SlopeCase {
    const char* t;
    const char* p;
    float limit;
    const char* why;
  };
  const SlopeCase cases[] = {
      {"250 260", "1 6.5", 10000.0f, "a slope of 12170 K"},
      {"250 300", "1 1.05", 100.0f, "a slope of 73 K"},
  };
  for (const SlopeCase& c : cases) {
    SCOPED_TRACE(c.why);
    load(component("50 500 40", c.t, c.p, "300 290"));
    complete();
    const float t2 = T(2);
    EXPECT_NEAR(std::log(P(2)), std::log(1.0e5f) + (1.0f / 250.0f - 1.0f / t2) * c.limit, 1.0e-4f);
    EXPECT_EQ(count(" ** WARNING P56 ** SET 1 OF COMPONENT DATA:"), 1u);
    EXPECT_EQ(g.counts(1), 0);
  }
}

TEST_F(ComponentCompletion, VapourPressureRisingByLessThanATenthOfAPercentIsAnError) {
  load(component("50 500 40", "250 300", "1 1.0005", "300 290"));
  complete();
  EXPECT_EQ(g.counts(1), 1);
  EXPECT_EQ(count(" *** ERROR P12 *** SET 1 OF COMPONENT DATA:"), 1u);
  EXPECT_EQ(adjusted(1), 1);
  EXPECT_EQ(VALSET(ppcmpd.CIGTAB(1, 2, 1)), 0) << "the rest of the component is not completed";
}

TEST_F(ComponentCompletion, MissingVapourPressuresComeFromTheCorrelation) {
  std::vector<std::string> lines = component("50 500 40", "250 300 350", "", "300 290 280");
  lines.push_back("405 -7 1.5 -3 -2");  // a correlation is there
  load(lines);
  complete();
  for (int j = 1; j <= 3; ++j)
    EXPECT_FLOAT_EQ(P(j), vapourPressure(1, T(j))) << j;
  EXPECT_GT(P(3), P(2));
  EXPECT_EQ(g.counts(1), 0);
  EXPECT_FLOAT_EQ(ppcmpd.TVPLOW(1), 200.0f) << "0.4 Tc below the table";
  EXPECT_FLOAT_EQ(ppcmpd.VPLNLO(1), std::log(vapourPressure(1, 200.0f)));
}

// Critical temperature from a one-point table with the critical pressure:
// Clausius-Clapeyron with the slope -L M / R; estimates outside 300..750 K
// are warned and held within 100..750 K.
TEST_F(ComponentCompletion, CriticalTemperatureFromTheLatentHeat) {
  struct CriticalCase {
    const char* t;
    const char* latent;
    float expected;
    bool warned;
    const char* why;
  };
  const CriticalCase cases[] = {
      {"250", "400", 0.0f, false, "a plausible estimate"},
      {"150", "368.05", 200.0f, true, "200 K is warned and kept"},
      {"80", "310.76", 100.0f, true, "95 K becomes 100 K"},
      {"500", "690.1", 750.0f, true, "900 K becomes 750 K"},
  };
  for (const CriticalCase& c : cases) {
    SCOPED_TRACE(c.why);
    load(component("50 * 40", c.t, "1", c.latent));
    complete();
    const float tn = std::stof(c.t);
    const float b = -std::stof(c.latent) * 1000.0f * 50.0f / 8314.3f;
    const float tc = 1.0f / (1.0f / tn + std::log(40.0f) / b);
    EXPECT_NEAR(ppcmpd.TCRIT(1), c.warned ? c.expected : tc, 0.01f * tn);
    EXPECT_EQ(count(" ** WARNING P12 ** SET 1 OF COMPONENT DATA: CALCULATED CRITICAL TEMPERATURE"),
              c.warned ? 1u : 0u);
    EXPECT_FLOAT_EQ(ppcmpd.VCRIT(1), 0.293f * 8314.3f * ppcmpd.TCRIT(1) / ppcmpd.PCRIT(1));
    const float omega = std::log10(40.0e5f / vapourPressure(1, 0.7f * ppcmpd.TCRIT(1))) - 1.0f;
    EXPECT_FLOAT_EQ(ppcmpd.OMEGA(1), std::clamp(omega, 0.0f, 0.4f));
  }
}

TEST_F(ComponentCompletion, CriticalDensityBecomesTheCriticalVolume) {
  load(component("50 500 40 250", "250 300", "1 3", "300 290"));
  complete();
  EXPECT_FLOAT_EQ(ppcmpd.VCRIT(1), 50.0f / 250.0f);
}

// Ideal-gas enthalpies integrated from the heat capacities and put on the
// datum 0 at 298.15 K; the saturated-vapour enthalpies then those of the
// vapour at the table's states.
TEST_F(ComponentCompletion, EnthalpiesOnOneDatum) {
  load(component("50 500 40", "250 300 350", "1 3 8", "300 290 280"));
  complete();
  EXPECT_NEAR(enthalpy(1, 298.15f, 0.0f, kCompIdealGas), 0.0f, 0.5f);
  auto H = [](int j) { return ppcmpd.CIGTAB(j, 2, 1); };
  EXPECT_NEAR(H(2) - H(1), 50.0f * (1500.0f + 1700.0f) / 2.0f, 0.05f);
  EXPECT_NEAR(H(3) - H(2), 50.0f * (1700.0f + 1900.0f) / 2.0f, 0.05f);
  for (int j = 1; j <= 3; ++j)
    EXPECT_FLOAT_EQ(Hv(j), enthalpy(1, T(j), P(j), kCompVapour)) << j;
}

TEST_F(ComponentCompletion, GivenVapourEnthalpiesAreShiftedOntoTheDatum) {
  load(component("50 500 40", "250 300", "1 3", "300 290", "", "10 110"));
  complete();
  EXPECT_FLOAT_EQ(Hv(1), enthalpy(1, T(1), P(1), kCompVapour));
  EXPECT_NEAR(Hv(2) - Hv(1), 100.0e3f, 0.05f);
}

// Latent heats that contradict the liquid heat capacities are revised: the
// liquid enthalpies Hv - L then rise by the heat-capacity trapezoids, and
// the mean latent heat stays.
TEST_F(ComponentCompletion, InconsistentLatentHeatsAreRevised) {
  load(component("50 500 40", "250 300 350", "1 3 8", "400 300 100"));
  complete();
  EXPECT_EQ(count(" ** WARNING P13 ** SET 1 OF COMPONENT DATA:"), 1u);
  EXPECT_EQ(adjusted(1), 1);
  for (int j = 2; j <= 3; ++j) {
    const float rise = (Hv(j) - L(j)) - (Hv(j - 1) - L(j - 1));
    EXPECT_NEAR(rise, 2000.0f * (T(j) - T(j - 1)), 0.5f) << j;
  }
  EXPECT_NEAR((L(1) + L(2) + L(3)) / 3.0f, 800.0e3f / 3.0f, 1.0f);
}

TEST_F(ComponentCompletion, ConsistentLatentHeatsAreKept) {
  // The vapour enthalpy rises by 100 kJ/kg a step, and so does the liquid's
  // with 2 kJ/kg K over 50 K: constant latent heats agree.
  load(component("50 500 40", "250 300 350", "1 3 8", "300 300 300", "", "10 110 210"));
  complete();
  EXPECT_EQ(count(" ** WARNING P13 **"), 0u);
  EXPECT_FLOAT_EQ(L(2), 300.0e3f);
}

TEST_F(ComponentCompletion, ComponentsWithoutVapourPressureOrCondensation) {
  load(component("50 500 40", "250 300 350", "1 3 8", "300 290 280"));
  ppcmpd.KVPSRC(1) = 0;
  complete();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(P(j), 0.1f);
    EXPECT_EQ(L(j), 0.0f);
  }
  EXPECT_EQ(Hv(1), 0.0f);
  EXPECT_FLOAT_EQ(Hv(3), 2000.0f * 100.0f) << "the liquid enthalpy from the heat capacity";

  load(component("4 * *", "250 300", "1 3", "300 290"));
  ppcmpd.KVPSRC(1) = 1;
  complete();
  EXPECT_FLOAT_EQ(ppcmpd.TCRIT(1), 5.19f);
  EXPECT_FLOAT_EQ(ppcmpd.PCRIT(1), 227000.0f);
  EXPECT_EQ(ppcmpd.OMEGA(1), 0.0f);
  EXPECT_FLOAT_EQ(ppcmpd.VCRIT(1), 0.293f * 8314.3f * 5.19f / 227000.0f);
  EXPECT_EQ(T(1), 250.0f);
}

// The lower end of the correlation's range is that of a component with a
// correlation only, and 0.4 Tc when the component has no table (vapour
// only); a component without a correlation keeps its lower temperature.
TEST_F(ComponentCompletion, LowerEndOfTheCorrelationWithoutATable) {
  const platform::test::FpTraps traps;
  load({"401 C    4 VAPOUR ONLY", "402 1 1 1 1", "403 50 500 40", "405 -7 1.5 -3 -3",
        "431 250 300 350", "433 1.5 1.7 1.9", "434 0.007 0.008 0.009", "435 0.013 0.018 0.023"});
  ASSERT_EQ(ppcmpd.NCTPTS(1), 0);
  // As a component with a vapour-pressure curve, which a vapour-only set is
  // not (it is non-condensable).
  ppcmpd.KVPSRC(1) = 2;
  complete();
  EXPECT_EQ(g.counts(1), 0);
  EXPECT_FLOAT_EQ(ppcmpd.TVPLOW(1), 200.0f);
  // Wagner form at T = 200 K, Tc = 500 K, pc = 40 bar.
  const double tau = 1.0 - 200.0 / 500.0;
  const double lnp = std::log(40.0e5) + 500.0 / 200.0 *
                                            (-7.0 * tau + 1.5 * std::pow(tau, 1.5) -
                                             3.0 * std::pow(tau, 3) - 3.0 * std::pow(tau, 6));
  EXPECT_NEAR(ppcmpd.VPLNLO(1), lnp, 1.0e-4);

  // The same component without its correlation: the lower temperature it
  // had is kept.
  load({"401 C    4 VAPOUR ONLY", "402 1 1 1 1", "403 50 500 40", "431 250 300 350",
        "433 1.5 1.7 1.9", "434 0.007 0.008 0.009", "435 0.013 0.018 0.023"});
  ppcmpd.KVPSRC(1) = 2;
  ppcmpd.TVPLOW(1) = 150.0f;
  ppcmpd.VPLNLO(1) = 2.0f;
  complete();
  EXPECT_FLOAT_EQ(ppcmpd.VPLNLO(1), 2.0f);
}

}  // namespace ppcmpc_test
}  // namespace keld::engine
