// The databank's property forms: the worked values of its own rows, the
// identities every record must satisfy, and the fitted rows against their
// reference tables.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/common/propdata_blocks.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/nel40_bank.h"
#include "keld_test_paths.h"
#include "nel40_test_support.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace nel40_forms_test {

using test::loadAlone;

constexpr int kWater = 1, kAir = 2, kHydrogen = 3, kHelium = 4, kArgon = 8, kMethane = 15;

float psat(float t) {
  float p = 0, d = 0;
  NLPSAT(1, 1, t, t / nelWorkingSet.slot(1).rec.TC, p, d);
  return p;
}
float tr(float t) { return t / nelWorkingSet.slot(1).rec.TC; }

// Worked values of the databank's own rows (water without steam-table values).
TEST(NelForms, OwnRowsGiveTheirWorkedValues) {
  loadAlone(kWater);
  const float mw = nelWorkingSet.slot(1).rec.M;
  EXPECT_NEAR(NLDLIQ(1, tr(300), 300) * mw, 996.2, 0.05);
  EXPECT_NEAR(NLDLIQ(1, tr(373.15f), 373.15f) * mw, 958.5, 0.05);
  EXPECT_NEAR(NLSTEN(1, tr(300)), 0.0717, 5e-5);
  EXPECT_NEAR(NLKLIQ(1, tr(300)), 0.6112, 5e-5);
  EXPECT_NEAR(NLKGAS(1, 400, tr(400)), 0.02614, 5e-6);
  EXPECT_NEAR(psat(373.15f), 101345, 2);
  EXPECT_FLOAT_EQ(NLVLIQ(1, 647.3f), 3.906e-5f);
  loadAlone(kMethane);
  const float mm = nelWorkingSet.slot(1).rec.M;
  EXPECT_NEAR(NLDLIQ(1, tr(111.63f), 111.63f) * mm, 422.7, 0.05);
  EXPECT_NEAR(NLKLIQ(1, tr(111.63f)), 0.1818, 5e-5);
  EXPECT_NEAR(psat(111.63f), 101325, 2);
  float dh = 0, ds = 0;
  NLHVAP(1, 111.63f, tr(111.63f), dh, ds);
  EXPECT_NEAR(dh, 8.177e6, 1e3);
  EXPECT_FLOAT_EQ(ds, dh / 111.63f);
  loadAlone(kAir);
  const float ma = nelWorkingSet.slot(1).rec.M;
  EXPECT_NEAR(NLDLIQ(1, tr(80), 80) * ma, 872.5, 0.05);
  EXPECT_NEAR(psat(81.75f), 101325, 2);
  EXPECT_NEAR(NLKGAS(1, 300, tr(300)), 0.02613, 5e-6);
}

TEST(NelForms, SpecialHeatCapacityForms) {
  for (int n : {kHelium, kArgon}) {
    loadAlone(n);
    EXPECT_NEAR(NLCPIG(1, 10.0f + 100.0f * n), 20786.025, 0.01);
  }
  loadAlone(kHydrogen);
  EXPECT_NEAR(NLCPIG(1, 40), 20786.0, 0.01);
  EXPECT_NEAR(NLCPIG(1, 84), 21703.67, 0.01);
  const auto& c = nelWorkingSet.slot(1).rec.T2;
  const float y = 85.0f / (85.0f + c[0]);
  EXPECT_FLOAT_EQ(NLCPIG(1, 85),
                  8314.41f *
                      (c[1] + (c[2] - c[1]) * y * y *
                                  (1 + (y - 1) * (c[3] + y * (c[4] + y * (c[5] + y * c[6]))))));
  // Hydrogen's gas conductivity: the polynomial below 300 K, the T6 row from there.
  const float k299 = NLKGAS(1, 299, tr(299));
  EXPECT_NEAR(k299,
              0.001 *
                  (-2.609 + 1.03355 * 299 - 0.00658629 * 299 * 299 + 4.95071e-5 * std::pow(299, 3) -
                   1.66046e-7 * std::pow(299, 4) + 1.97815e-10 * std::pow(299, 5)),
              1e-6);
  const auto& l = nelWorkingSet.slot(1).rec.T6;
  const float r300 = tr(300);
  EXPECT_FLOAT_EQ(NLKGAS(1, 300, r300),
                  std::sqrt(r300) /
                      (l[0] + l[1] / r300 + l[2] / (r300 * r300) + l[3] / (r300 * r300 * r300)));
  loadAlone(kHelium);
  EXPECT_FLOAT_EQ(NLKGAS(1, 300, tr(300)), 31179.0f * NLVGAS(1, 300, tr(300)) / 4.0f);
}

TEST(NelForms, VaporisationVanishesAtTheCriticalPoint) {
  loadAlone(kMethane);
  float dh = -1, ds = -1;
  for (float trc : {0.9999995f, 1.0f, 1.2f}) {
    NLHVAP(1, 190.53f * trc, trc, dh, ds);
    EXPECT_EQ(dh, 0.0f);
    EXPECT_EQ(ds, 0.0f);
  }
}

TEST(NelForms, SaturationTemperatureStartsAndConverges) {
  loadAlone(kMethane);
  float t = 0;
  int st = -1;
  NLTSAT(1, 101325.0f, 101325.0f / 4.595e6f, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 111.63, 0.01);
  NLTSAT(1, 6.0e6f, 6.0e6f / 4.595e6f, t, st);  // above pc: no convergence on the curve
  EXPECT_EQ(st, 218);
  EXPECT_EQ(t, kNelUnset);
  loadAlone(kWater);
  NLTSAT(1, 101325.0f, 101325.0f / 2.212e7f, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t, 373.15, 0.05);
}

// Identities of every record at three temperatures of its range.
TEST(NelForms, IdentitiesHoldForEveryComponent) {
  for (int n = 1; n <= 40; ++n) {
    loadAlone(n);
    const NelRecord& r = nelWorkingSet.slot(1).rec;
    SCOPED_TRACE(std::string(r.name));
    float h0 = 0, s0 = 0;
    NLIDGS(1, 298.15f, h0, s0);
    const float hScale = std::max(std::fabs(r.H0), 8314.41f * 298.15f * r.T2[2]);
    EXPECT_NEAR(h0, 0.0, 3e-6 * hScale + 1.0);
    EXPECT_NEAR(s0, 0.0, 3e-6 * std::fabs(r.S1) + 1e-2);
    const float tLow = r.TM < 80 ? 0.75f * r.TM : r.TM - 20;
    const float gas[3] = {std::max(300.0f, tLow + 5), 600.0f, 1200.0f};
    for (float t : gas) {
      const float dt = 0.02f * t;  // wide enough to stay clear of single-precision noise
      float ha = 0, sa = 0, hb = 0, sb = 0;
      NLIDGS(1, t - dt, ha, sa);
      NLIDGS(1, t + dt, hb, sb);
      const float cp = NLCPIG(1, t);
      EXPECT_NEAR((hb - ha) / (2 * dt), cp, 1e-3 * cp) << "dH/dT at " << t;
      EXPECT_NEAR(t * (sb - sa) / (2 * dt), cp, 1e-3 * cp) << "T dS/dT at " << t;
    }
    const float liq[3] = {r.TM + 0.1f * (0.99f * r.TC - r.TM), 0.5f * (r.TM + 0.99f * r.TC),
                          r.TM + 0.9f * (0.99f * r.TC - r.TM)};
    for (float t : liq) {
      const float p = psat(t);
      float ts = 0;
      int st = -1;
      NLTSAT(1, p, p / r.PC, ts, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(ts, t, 1e-4 * t) << "saturation temperature at " << p << " Pa";
    }
  }
}

// Each record's forms against its reference table, within the tolerance of
// the reviewed table nel40_fit_tolerances.csv (one row per component and
// property: the fit's largest deviation over the range the form is used in,
// rounded up, with the reason for every tolerance above 2 %). The liquid
// columns run to the reference's 0.99 Tc; the grid stores its temperatures to
// six digits, so reduced temperatures are compared within 1E-5.
TEST(NelForms, FittedRowsAgreeWithTheReferenceTables) {
  std::map<std::pair<int, std::string>, double> allowed;
  for (const auto& row : test::readCsv(std::string(KELD_TEST_DIR) + "/nel40_fit_tolerances.csv")) {
    if (row[0] == "n") continue;
    ASSERT_GE(row.size(), 5u) << row[0] << " " << row[2];
    const double tol = std::stod(row[3]);
    EXPECT_TRUE(tol <= 2.0 || !row[4].empty()) << row[0] << " " << row[2] << ": no reason given";
    allowed[{std::stoi(row[0]), row[2]}] = tol;
  }
  std::map<int, double> tcReference;
  for (const auto& row :
       test::readCsv(std::string(KELD_SOURCE_DIR) + "/data/reference/components/constants.csv")) {
    if (row[0] != "n") tcReference[std::stoi(row[0])] = std::stod(row[7]);
  }
  // Every component and table the tool fitted or kept: ten tables each, nine for water
  // (whose enthalpy of vaporisation comes from the saturation-line equations).
  ASSERT_EQ(allowed.size(), 399u);
  std::map<std::pair<int, std::string>, int> checked;
  for (int n = 1; n <= 40; ++n) {
    loadAlone(n);
    const NelRecord& r = nelWorkingSet.slot(1).rec;
    SCOPED_TRACE(std::string(r.name));
    const auto table = test::referenceTable(n);
    const bool hydrogen = r.id == 1;
    const float tsat = n == 37 ? 125.0f : 0.0f;  // the range the tool fits refrigerant 13 over
    // A surface-tension set that vanishes before the databank's critical
    // point loses its near-critical tail, as in the fit.
    double sigmaMax = 0;
    bool sigmaVanishes = false;
    for (const auto& p : table.at("sigma")) {
      sigmaMax = std::max(sigmaMax, p.v);
      if (p.v <= 0) sigmaVanishes = true;
    }
    struct Column {
      const char* name;
      bool liquid;
      double lowest;
    };
    const Column columns[] = {{"psat_Pa", true, 0},
                              {"rho_liq_sat", true, 0},
                              {"cp_ig", false, hydrogen ? 85.0 : 0},
                              {"cp_liq_sat", true, 0},
                              {"mu_gas_lowp", false, 0},
                              {"mu_liq_sat", true, 0},
                              {"k_gas_lowp", false, hydrogen ? 300.0 : 0},
                              {"k_liq_sat", true, 0},
                              {"hvap", true, 0},
                              {"sigma", true, 0}};
    int topPoints = 0;
    for (const Column& col : columns) {
      const auto it = allowed.find({n, col.name});
      if (it == allowed.end()) continue;
      const double limit = it->second;
      for (const auto& p : table.at(col.name)) {
        const float t = static_cast<float>(p.t);
        if (t < col.lowest) continue;
        const double trReference = p.t / tcReference.at(n);
        if (col.liquid && (trReference > 0.99 + 1e-5 || p.t < tsat)) continue;
        const std::string c = col.name;
        if (c == "sigma" && sigmaVanishes && p.v < 0.005 * sigmaMax) continue;
        if (col.liquid && trReference > 0.99 - 1e-5) ++topPoints;
        const float trr = t / r.TC;
        double v = 0;
        if (c == "psat_Pa")
          v = psat(t);
        else if (c == "rho_liq_sat")
          v = NLDLIQ(1, trr, t) * r.M;
        else if (c == "cp_ig")
          v = NLCPIG(1, t);
        else if (c == "cp_liq_sat")
          v = NLCPLQ(1, trr);
        else if (c == "mu_gas_lowp")
          v = NLVGAS(1, t, trr);
        else if (c == "mu_liq_sat")
          v = NLVLIQ(1, t);
        else if (c == "k_gas_lowp")
          v = NLKGAS(1, t, trr);
        else if (c == "k_liq_sat")
          v = NLKLIQ(1, trr);
        else if (c == "hvap") {
          float dh = 0, ds = 0;
          NLHVAP(1, t, trr, dh, ds);
          v = dh;
        } else if (c == "sigma")
          v = NLSTEN(1, trr);
        EXPECT_LE(std::fabs(100.0 * (v - p.v) / p.v), limit) << c << " at " << t << " K";
        ++checked[it->first];
      }
    }
    EXPECT_GT(topPoints, 0) << "the liquid columns' points at 0.99 Tc";
  }
  for (const auto& [key, limit] : allowed)
    EXPECT_GT(checked[key], 0) << key.first << " " << key.second << ": no reference point checked";
}

// The low-pressure gas viscosity of every component over the range the
// ideal-gas tables reach (up to 1473 K), with the engine's traps on: the
// exponential terms of the collision integral vanish at high reduced
// temperatures (hydrogen, helium) without a denormal operand, and the
// viscosity rises with temperature across the point where they are dropped.
TEST(NelForms, GasViscosityUpToTheHighestTableTemperature) {
  const platform::test::FpTraps traps;
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    loadAlone(n);
    const NelRecord& r = nelWorkingSet.slot(1).rec;
    float last = 0.0f;
    for (float t = 300.0f; t <= 1473.0f; t += 25.0f) {
      const float mu = NLVGAS(1, t, tr(t));
      ASSERT_TRUE(std::isfinite(mu)) << t << " K";
      EXPECT_GT(mu, last) << t << " K";
      last = mu;
    }
    if (r.id == 33 || r.T4[0] > 0.0f) continue;
    // Around the reduced temperature at which the last term is dropped.
    const float ts = 87.0f / 2.43787f;
    const float below = NLVGAS(1, 0.999f * ts * r.T4[1], tr(0.999f * ts * r.T4[1]));
    const float above = NLVGAS(1, 1.001f * ts * r.T4[1], tr(1.001f * ts * r.T4[1]));
    EXPECT_GT(above, below);
    EXPECT_NEAR(above / below, 1.0f, 2.5e-3f) << "0.2 % in temperature";
  }
}

}  // namespace nel40_forms_test
}  // namespace keld::engine
