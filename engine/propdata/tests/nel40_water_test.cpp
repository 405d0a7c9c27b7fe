// Water through the databank's entry: pure water and water-rich requests take the
// steam-table values of the water block, in the databank's mass units and referred to
// its ideal-gas reference; mixtures use the water slot's steam values in the liquid
// rules; beyond the steam tables the databank's own water forms take over.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/water_steam.h"
#include "water_reference.h"

namespace keld::engine {
namespace nel40_water_test {

constexpr int kWater = 1, kMethane = 15;
// Steam-table enthalpy and entropy (zero for the liquid at the triple point) minus these
// give the databank's values (zero for the ideal gas at 298.15 K and 101325 Pa).
constexpr double kHOffset = 2547435.6409767354;  // J/kg
constexpr double kSOffset = 6959.944969610434;   // J/(kg K)

struct Reply {
  int phase = -9;
  std::array<std::string, 20> names;
  std::array<int, 20> polar{};
  NelConstants constants;
  NelValues liq, vap, liqT, liqP, vapT, vapP;
  NelStatuses liqS, vapS;
  int status = -9;
};

Reply ask(int option, float t, float p, std::vector<int> numbers = {kWater},
          std::vector<float> fractions = {1.0f}) {
  resetPropdataBlocks();
  Reply a;
  NELPRP(option, 1, t, p, static_cast<int>(numbers.size()), numbers, fractions, a.phase, a.names,
         a.polar, a.constants, a.liq, a.vap, a.liqT, a.liqP, a.vapT, a.vapP, a.liqS, a.vapS,
         a.status);
  return a;
}

// One state of data/reference/water/check-values.csv (kg units, T in K, p in Pa).
struct CheckState {
  double t, p, rho, h, s, cp, mu, lambda;
};

CheckState checkState(const std::string& id) {
  const testing::CsvTable table = testing::readWaterReference("check-values.csv");
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].at("id") != id) continue;
    return {table.number(i, "T_K"),       table.number(i, "p_MPa") * 1e6,
            table.number(i, "rho_kg_m3"), table.number(i, "h_J_kg"),
            table.number(i, "s_J_kgK"),   table.number(i, "cp_J_kgK"),
            table.number(i, "mu_Pa_s"),   table.number(i, "lambda_W_mK")};
  }
  ADD_FAILURE() << "no check state " << id;
  return {};
}

// Entries 1 to 6 of a record against a check state, and their status.
void expectState(const NelValues& v, const NelStatuses& s, const CheckState& c, int status) {
  EXPECT_NEAR(v(1), c.rho, 2e-6 * c.rho) << "density";
  EXPECT_NEAR(v(2), c.cp, 2e-5 * c.cp) << "heat capacity";
  EXPECT_NEAR(v(3), c.h - kHOffset, 2.0) << "enthalpy";
  EXPECT_NEAR(v(4), c.s - kSOffset, 0.01) << "entropy";
  EXPECT_NEAR(v(5), c.mu, 2e-5 * c.mu) << "viscosity";
  EXPECT_NEAR(v(6), c.lambda, 2e-5 * c.lambda) << "conductivity";
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(s(k), status) << "entry " << k;
}

TEST(NelWater, PureWaterTakesTheSteamTablesAtItsState) {
  struct Case {
    const char* id;
    int option;
    bool liquid;
  };
  const Case cases[] = {
      {"L02", 2, true},  {"L05", 2, true},  {"L07", 2, true},  {"L03", 6, true},  {"V02", 3, false},
      {"V03", 3, false}, {"V05", 3, false}, {"V04", 6, false}, {"S03", 3, false}, {"S05", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CheckState w = checkState(c.id);
    const Reply a = ask(c.option, static_cast<float>(w.t), static_cast<float>(w.p));
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(waterBlock.steamValid && waterBlock.singleComponent);
    const NelValues& v = c.liquid ? a.liq : a.vap;
    const NelStatuses& s = c.liquid ? a.liqS : a.vapS;
    expectState(v, s, w, 0);
    EXPECT_FLOAT_EQ(c.liquid ? a.liqT(1) : a.vapT(1), static_cast<float>(w.t));
    if (c.option == 6) {
      EXPECT_EQ(a.phase, c.liquid ? 2 : 1);
    }
    if (!c.liquid || c.option == 6) continue;
    EXPECT_FLOAT_EQ(a.liqP(1), static_cast<float>(w.p)) << "the liquid stays at its own pressure";
  }
  // Enthalpy and entropy differences between states are the steam tables' own.
  const CheckState l = checkState("L02"), v = checkState("V02");
  const Reply liquid = ask(2, 300.0f, 101325.0f);
  const Reply vapour = ask(3, 400.0f, 101325.0f);
  EXPECT_NEAR(vapour.vap(3) - liquid.liq(3), v.h - l.h, 2.0);
  EXPECT_NEAR(vapour.vap(4) - liquid.liq(4), v.s - l.s, 0.01);
}

TEST(NelWater, SaturationOfPureWater) {
  // At 101325 Pa: 373.1508 K on the formulation's own temperature scale.
  const CheckState l = checkState("P01"), v = checkState("P02");
  Reply a = ask(5, 300.0f, 101325.0f);
  EXPECT_EQ(a.status, 0);
  EXPECT_NEAR(a.vap(11), 373.1508, 1e-3);
  EXPECT_EQ(a.liq(11), a.vap(11));
  EXPECT_FLOAT_EQ(a.vap(10), 101325.0f);
  EXPECT_FLOAT_EQ(a.vapT(1), a.vap(11));
  expectState(a.liq, a.liqS, l, 0);
  expectState(a.vap, a.vapS, v, 0);
  EXPECT_NEAR(a.vap(8), v.h - l.h, 2.0) << "latent heat, J/kg";
  EXPECT_NEAR(a.vap(9), v.s - l.s, 0.01);
  EXPECT_EQ(a.liq(8), a.vap(8));

  // At 373.15 K: the steam tables' saturation pressure.
  const CheckState lt = checkState("T03"), vt = checkState("T04");
  a = ask(4, 373.15f, 5e5f);
  EXPECT_EQ(a.status, 0);
  EXPECT_NEAR(a.vap(10), lt.p, 0.05);
  EXPECT_EQ(a.vapP(1), a.vap(10));
  expectState(a.liq, a.liqS, lt, 0);
  expectState(a.vap, a.vapS, vt, 0);
  EXPECT_NEAR(a.liq(8), vt.h - lt.h, 2.0);

  // A liquid at T carries the saturation pair and latent heat at T.
  const CheckState l3 = checkState("T01"), v3 = checkState("T02");
  a = ask(2, 300.0f, 101325.0f);
  EXPECT_NEAR(a.liq(10), l3.p, 5e-3);
  EXPECT_FLOAT_EQ(a.liq(11), 300.0f);
  EXPECT_NEAR(a.liq(8), v3.h - l3.h, 2.0);
}

// Where the steam tables have no state (here below 1 Pa) water takes the databank's own
// forms: the saturation pressure of its row, the latent heat of the saturation-line
// equations.
TEST(NelWater, WithoutSteamValuesTheDatabanksOwnForms) {
  const Reply a = ask(2, 300.0f, 0.5f);
  EXPECT_FALSE(waterBlock.steamValid);
  EXPECT_TRUE(waterBlock.singleComponent);
  double hvap = 0;
  int flag = -1;
  WSATLN(300.0, hvap, flag);
  EXPECT_NEAR(a.liq(8), hvap, 1e-5 * hvap);
  const CheckState l = checkState("T01"), v = checkState("T02");
  EXPECT_NEAR(a.liq(8), v.h - l.h, 2e-4 * (v.h - l.h)) << "the two water formulations agree";
  EXPECT_NEAR(a.liq(1), 996.2, 0.05) << "the row's liquid density";
  EXPECT_NEAR(a.liq(10), 3536.8, 2.0) << "the row's vapour pressure";
  EXPECT_NEAR(a.liq(6), 0.6112, 5e-5);
}

// The ideal gas at 101325 Pa takes no steam-table values: the row's ideal-gas forms, zero
// at 298.15 K.
TEST(NelWater, IdealGasAtReference) {
  const Reply a = ask(7, 298.15f, 5e6f);
  EXPECT_EQ(a.status, 0);
  EXPECT_FALSE(waterBlock.steamValid || waterBlock.singleComponent);
  EXPECT_NEAR(a.vap(1), 101325.0 * 18.0152 / (8314.41 * 298.15), 1e-6 * a.vap(1));
  EXPECT_NEAR(a.vap(2), NLCPIG(1, 298.15f) / 18.0152, 1e-6 * a.vap(2));
  EXPECT_NEAR(a.vap(3), 0.0, 0.1);
  EXPECT_NEAR(a.vap(4), 0.0, 1e-3);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(a.vapS(k), 0) << k;
}

// The constants record carries the row's vapour pressure at Tm, not the steam tables'
// saturation pressure at the request's temperature.
TEST(NelWater, ConstantsAreTheRecordsWhateverTheState) {
  const float pm = ask(1, 300.0f, 101325.0f).constants(8);
  EXPECT_NEAR(pm, 611.4, 0.5);
  for (int option : {2, 3, 4, 5, 6}) {
    const Reply a = ask(option, 300.0f, 101325.0f);
    EXPECT_TRUE(waterBlock.steamValid);
    EXPECT_EQ(a.constants(8), pm) << "option " << option;
  }
}

TEST(NelWater, NearlyPureWaterInAMixtureIsPureWater) {
  const CheckState l = checkState("L02"), v = checkState("V02");
  Reply a = ask(2, 300.0f, 101325.0f, {kMethane, kWater}, {0.0005f, 0.9995f});
  EXPECT_EQ(a.status, 0) << "no 103: a single-component water request";
  EXPECT_EQ(nelWorkingSet.phaseCase, 5);
  EXPECT_FLOAT_EQ(a.constants(1), 18.0152f);
  expectState(a.liq, a.liqS, l, 0);
  EXPECT_NEAR(a.liq(7), 0.0717, 5e-5) << "the water slot's surface tension";
  a = ask(3, 400.0f, 101325.0f, {kMethane, kWater}, {0.0005f, 0.9995f});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(nelWorkingSet.phaseCase, 4);
  expectState(a.vap, a.vapS, v, 0);
  // At 0.998 water it is a mixture again.
  a = ask(3, 400.0f, 101325.0f, {kMethane, kWater}, {0.002f, 0.998f});
  EXPECT_FALSE(waterBlock.singleComponent);
  EXPECT_GT(std::fabs(a.vap(3) - (v.h - kHOffset)), 100.0);
}

TEST(NelWater, WaterAndMethane) {
  // Vapour: the mixture rules (corresponding states on pseudo-critical constants), a
  // little below the ideal-gas mixture at 1 atm (Z 0.998, enthalpy 0.8 % lower).
  Reply a = ask(3, 400.0f, 101325.0f, {kWater, kMethane}, {0.5f, 0.5f});
  EXPECT_EQ(a.status, 0);
  const float m = 0.5f * 18.0152f + 0.5f * 16.04f;
  EXPECT_FLOAT_EQ(a.constants(1), m);
  EXPECT_NEAR(a.vap(1), 101325.0 * m / (8314.41 * 400.0), 5e-3 * a.vap(1));
  float hw = 0, sw = 0, hm = 0, sm = 0;
  NLIDGS(1, 400.0f, hw, sw);
  NLIDGS(2, 400.0f, hm, sm);
  EXPECT_NEAR(a.vap(3), 0.5 * (hw + hm) / m, 1e-2 * std::fabs(a.vap(3)));
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(a.vapS(k), 0) << k;

  // Liquid: the water slot's steam-table values enter the mixture rules (methane, above
  // 0.99 of its Tc, at 0.99 Tc with the above-limit flag).
  const CheckState l = checkState("L02");
  a = ask(2, 300.0f, 101325.0f, {kWater, kMethane}, {0.9f, 0.1f});
  EXPECT_EQ(a.status, 108);
  EXPECT_EQ(a.liqS(1), 8);
  const NelSlot& methane = nelWorkingSet.slot(2);
  const double rhoWater = l.rho / 18.0152;
  const double rhoMethane = NLDLIQ(2, methane.trLiq, methane.trLiq * methane.rec.TC);
  EXPECT_NEAR(a.liq(1), a.constants(1) / (0.9 / rhoWater + 0.1 / rhoMethane), 1e-5 * a.liq(1));
  EXPECT_NEAR(NLVLIQ(1, 300.0f), l.mu, 2e-5 * l.mu);
  EXPECT_NEAR(NLKLIQ(1, 300.0f / 647.3f), l.lambda, 2e-5 * l.lambda);
}

// Option 6 takes the phase the steam tables found: above 646.15 K they hold only the
// vapour, also above the saturation pressure of the databank's own limit.
TEST(NelWater, PhaseFoundByTheSteamTables) {
  SteamRecord r;
  int phase = 0, status = 0;
  double t = 646.5 + 1e-5;
  IAPS84(t, 22.0e6 + 1e-5, 2, r, phase, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(phase, 1);
  const Reply a = ask(6, 646.5f, 22.0e6f);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.phase, 1);
  EXPECT_NEAR(a.vap(1), r(3), 1e-5 * r(3));
  EXPECT_NEAR(a.vap(2), r(7), 1e-5 * r(7));
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(a.vapS(k), 0) << k;
  for (int k = 1; k <= 11; ++k)
    EXPECT_EQ(a.liqS(k), -1) << k;
}

// Saturation asked above the steam tables' limit 21.799 MPa: the state is the one at the
// limit, with the above-limit flag, and the saturation pressure is the limit's.
TEST(NelWater, SaturationAboveTheSteamTablesRange) {
  const Reply a = ask(5, 300.0f, 25.0e6f);
  EXPECT_EQ(a.status, 102);
  EXPECT_FLOAT_EQ(a.vap(10), 21.799e6f);
  EXPECT_FLOAT_EQ(a.liqP(1), 21.799e6f);
  EXPECT_EQ(a.vapS(1), 2);
}

// Above 1273.5 K the steam tables have no state and the vapour takes the databank's own
// water forms; they join the steam values within 0.2 %.
TEST(NelWater, VapourBeyondTheSteamTablesJoinsThem) {
  for (float p : {1.0e4f, 101325.0f, 1.0e6f}) {
    SCOPED_TRACE(p);
    const Reply steam = ask(3, 1273.4f, p);
    ASSERT_TRUE(waterBlock.steamValid);
    const Reply own = ask(3, 1273.6f, p);
    ASSERT_FALSE(waterBlock.steamValid);
    EXPECT_EQ(own.status, 0);
    for (int k = 1; k <= 6; ++k)
      EXPECT_NEAR(own.vap(k), steam.vap(k), 2e-3 * std::fabs(steam.vap(k))) << "entry " << k;
  }
}

}  // namespace nel40_water_test
}  // namespace keld::engine
