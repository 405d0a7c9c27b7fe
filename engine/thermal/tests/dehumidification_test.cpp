#include "engine/thermal/dehumidification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/xside_bank.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/tests/dehumidification_cases.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace dehumidification_test {

using xside_test::finnedElement;
using xside_test::plainElement;
using xside_test::relativelyNear;
using Messages = std::vector<int>;

// The values line of every "S/R QXDHUM ITERATION TRACE" block: QFARSN,
// FQFARS, FTTARO, GXALL, FGXARV, FORAPO.
std::vector<std::vector<double>> iterationLines(const std::vector<std::string>& lines) {
  std::vector<std::vector<double>> passes;
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i] != " S/R QXDHUM ITERATION TRACE") continue;
    std::istringstream values(lines[i + 2]);
    std::vector<double> v(6);
    for (double& x : v)
      values >> x;
    passes.push_back(v);
  }
  return passes;
}

// The balances of the last pass of the outer iteration, from its trace:
// |QFARSN/FQFARS - 1| and |GXALL/FGXARV - 1|, and the number of passes.
struct Balances {
  double sensible = 1.0;
  double moisture = 1.0;
  std::size_t passes = 0;
};
Balances lastBalances(const std::vector<std::string>& lines) {
  const std::vector<std::vector<double>> passes = iterationLines(lines);
  Balances b;
  b.passes = passes.size();
  if (passes.empty()) return b;
  const std::vector<double>& last = passes.back();
  b.sensible = std::fabs(last[0] / last[1] - 1.0);
  b.moisture = std::fabs(last[3] / last[4] - 1.0);
  return b;
}

// Saturation pressure of water over liquid (Pa) at t (deg C), Buck's
// equation (J. Appl. Meteorol. 20, 1981), independent of the engine's fit.
double buckSaturation(double t) {
  return 611.21 * std::exp((18.678 - t / 234.5) * (t / (257.14 + t)));
}

class Dehumidification : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    qcntrl.JSWXSQ = 1;
  }
  // QXDHUM with the caller's X-side and overall coefficients 111 and 99 and
  // a dry coefficient of -1, so that untouched outputs show.
  DehumidificationResult run(const DehumidificationInput& in, int& status) {
    DehumidificationResult out;
    out.HTARBV = 111.0f;
    out.HUARB = 99.0f;
    out.HTAGB = -1.0f;
    QXDHUM(in, out, state_, status);
    return out;
  }
  DehumidificationState state_;
};

TEST_F(Dehumidification, NoCondensationWhenTheAirIsNotWarmerOrTooDry) {
  const DehumidificationInput base = plainElement();
  struct Case {
    float tubeSide;
    float humidity;
    bool coefficientWork;
    const char* why;
  };
  const float dryLimit = 400.0f / 101325.0f;
  const Case cases[] = {
      {base.TTARL - 0.01f, 0.016f, false, "tube side 0.01 K below the air"},
      {base.TTARL + 5.0f, 0.016f, false, "tube side warmer than the air"},
      {base.TTARL - 0.02f, 0.016f, true, "0.02 K apart: the coefficients are found (and dry)"},
      {283.15f, std::nextafter(dryLimit, 0.0f), false, "humidity ratio just below 400/101325"},
      {283.15f, dryLimit, true, "at 400/101325 the air may condense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DehumidificationInput in = base;
    in.TTTSL = c.tubeSide;
    in.GHARL = c.humidity;
    int status = 0;
    const DehumidificationResult out = run(in, status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.GXALL, 0.0f);
    EXPECT_EQ(out.HTALB, 0.0f);
    EXPECT_EQ(out.QFARLT, 0.0f);
    EXPECT_EQ(out.HTARBV, 111.0f) << "the dry X-side coefficient stays";
    EXPECT_EQ(out.HUARB, 99.0f);
    EXPECT_EQ(out.HTAGB > 0.0f, c.coefficientWork);
  }
  EXPECT_EQ(raised(), Messages{});
}

// The dry surface temperature Ts = TTARL - QFARSN/HTAGB, in the routine's own
// arithmetic, exactly at the dew point: dry. One step colder the element
// takes the wet path; there the film resistance lifts the film surface just
// above the dew point, so nothing condenses, the latent flux is returned as
// 1E-4 and the iteration ends on the sensible balance alone.
TEST_F(Dehumidification, SurfaceAtTheDewPointIsDryJustBelowItIsWet) {
  DehumidificationInput in = plainElement();
  int status = 0;
  float tube = 294.4f;
  DehumidificationResult at;
  for (int step = 0; step < 20000; ++step, tube = std::nextafter(tube, 0.0f)) {
    in.TTTSL = tube;
    at = run(in, status);
    if (in.TTARL - at.QFARSN / at.HTAGB == at.TTARD) break;
  }
  ASSERT_EQ(in.TTARL - at.QFARSN / at.HTAGB, at.TTARD) << "a tube-side temperature found";
  EXPECT_EQ(at.HTALB, 0.0f) << "dry";
  EXPECT_EQ(at.HTARBV, 111.0f);

  qmontr.JMNTRQ(21) = 1;
  in.TTTSL = std::nextafter(tube, 0.0f);
  const DehumidificationResult below = run(in, status);
  EXPECT_EQ(status, 2);
  EXPECT_GT(below.HTALB, 0.0f) << "the wet path with its film";
  EXPECT_NE(below.HTARBV, 111.0f) << "the wet coefficients replace the dry ones";
  EXPECT_GT(below.TTAL, below.TTARD);
  EXPECT_EQ(below.GXALL, 0.0f);
  EXPECT_EQ(below.QFARLT, 1e-4f);
  const Balances balances = lastBalances(monitorLines());
  EXPECT_GT(balances.passes, 0u);
  EXPECT_LT(balances.passes, 20u) << "converged";
  EXPECT_LT(balances.sensible, 0.01) << "sensible balance met";
  EXPECT_GT(balances.moisture, 0.01) << "moisture balance not";
  EXPECT_EQ(raised(), Messages{});
}

// Air at 30 C with W = 0.016 over a coil surface cooled by water at 10 C.
TEST_F(Dehumidification, WetElementFollowsTheLewisAnalogyAndItsBalances) {
  qmontr.JMNTRQ(9) = 1;
  qmontr.JMNTRQ(10) = 1;
  const DehumidificationInput in = plainElement();
  int status = 0;
  const DehumidificationResult out = run(in, status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(raised(), Messages{});

  // Dew point of pv = W/(W + 0.621547) p = 2542.9 Pa: 21.35 C by linear
  // interpolation in the NBS/NRC steam tables (21 C 2.4878 kPa, 22 C 2.6448).
  // The dew point is the inverse of the saturation pressure fit, 0.4 % above
  // the tables here: 21.29 C, 0.06 K low.
  EXPECT_NEAR(out.TTARD, 294.50, 0.1);
  // The diffusion coefficient of water vapour in air against Marrero and
  // Mason's fit 1.87E-10 T^2.072 / p(atm) (m2/s).
  const double T = in.TTARL;
  EXPECT_TRUE(relativelyNear(0.0001188683 * std::pow(T, 1.75) / in.PSARL,
                             1.87e-10 * std::pow(T, 2.072) / (in.PSARL / 101325.0), 0.02));

  // Mass transfer by the Chilton-Colburn analogy with Stefan's log form:
  // g = (M_v p / R T) (h / rho cp) (alpha / D)^(-2/3) ln((1 - ys)/(1 - y)),
  // h the dry coefficient, ys saturated at the film surface.
  float rho = 0, rhoL = 0, cp = 0, cpL = 0, mu = 0, muL = 0, k = 0, kL = 0;
  int airStatus = 2;
  AIRPRP(in.GHARL, in.PSARL, in.TTARL, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, airStatus);
  const double D = 1.87e-10 * std::pow(T, 2.072) / (in.PSARL / 101325.0);
  const double alpha = k / (rho * cp);
  const double ys = buckSaturation(out.TTAL - 273.15) / in.PSARL;
  const double y = in.GHARL / (in.GHARL + 0.621547);
  const double flux = 18.0 * in.PSARL / (8314.3 * T) * out.HTARU / (rho * cp) *
                      std::pow(alpha / D, -2.0 / 3.0) * std::log((1.0 - ys) / (1.0 - y));
  EXPECT_TRUE(relativelyNear(out.GXALL, flux, 0.02));

  // Heat balance of the film surface: what leaves through the film and the
  // tube side equals the sensible (with the vapour's sensible heat, phi < 0.1)
  // plus the latent heat arriving.
  const double total = out.QFARSN + out.QFARLT;
  const double throughFilm = (out.TTAL - in.TTTSL) / (1.0 / out.HTALB + 1.0 / in.HUSTSB);
  EXPECT_TRUE(relativelyNear(total, throughFilm, 0.002));
  float tc = out.TTAL - 273.16f;
  float cpv = 0.0f;
  WATPRP(cpv, tc, 5);
  const double phi = cpv * out.GXALL / out.HTARU;
  EXPECT_TRUE(
      relativelyNear(out.QFARSN, out.HTARU * (in.TTARL - out.TTAL) * (1.0 + phi / 2.0), 0.002));
  EXPECT_TRUE(relativelyNear(out.HUARB, total / (in.TTARL - in.TTTSL), 1e-5));
  EXPECT_TRUE(relativelyNear(out.HTARBV, 1.0 / (1.0 / out.HUARB - 1.0 / in.HUSTSB), 1e-4));

  // Plausibility: a film surface between the coolant and the dew point, a
  // water film coefficient of some thousands, and a sensible heat ratio near
  // one half, as a psychrometric chart gives for such a surface.
  EXPECT_GT(out.TTAL, in.TTTSL);
  EXPECT_LT(out.TTAL, out.TTARD);
  EXPECT_GT(out.HTALB, 3000.0f);
  EXPECT_LT(out.HTALB, 30000.0f);
  EXPECT_GT(out.QFARSN / total, 0.4);
  EXPECT_LT(out.QFARSN / total, 0.6);

  const std::vector<std::string> lines = monitorLines();
  const auto has = [&lines](const char* heading) {
    return std::find(lines.begin(), lines.end(), std::string(" ") + heading) != lines.end();
  };
  EXPECT_TRUE(has("S/R QXCOLH MONITOR INPUT"));
  EXPECT_TRUE(has("S/R QXCOLH MONITOR OUTPUT"));
  EXPECT_TRUE(has("S/R QXDHUM MONITOR OUTPUT"));
}

// Air at 85 C carrying more moisture than saturation: the condensation heats
// the film surface above the air, the sensible flux is negative and small
// against the latent one, and the iteration ends on the moisture balance.
TEST_F(Dehumidification, NegligibleSensibleFluxConvergesOnTheMoistureBalance) {
  qmontr.JMNTRQ(21) = 1;
  DehumidificationInput in = plainElement();
  in.TTARL = 358.15f;
  in.GHARL = 0.9f;
  in.TTTSL = 357.15f;
  int status = 0;
  const DehumidificationResult out = run(in, status);
  EXPECT_EQ(status, 2);
  EXPECT_LT(out.QFARSN / out.QFARLT, 0.025);
  const Balances balances = lastBalances(monitorLines());
  EXPECT_GT(balances.passes, 0u);
  EXPECT_LT(balances.passes, 20u) << "converged";
  EXPECT_LT(balances.moisture, 0.01) << "moisture balance met";
  EXPECT_GT(balances.sensible, 0.01) << "sensible balance not";
  EXPECT_EQ(raised(), Messages{});
}

// A negligible air flow with the user's coefficient: the balance fluxes take
// their floors, 1 W/m2 and 1E-5 kg/m2 s, and the ratios stay defined.
TEST_F(Dehumidification, ConvergenceRatiosStayDefinedAtNegligibleFlow) {
  qmontr.JMNTRQ(21) = 1;
  DehumidificationInput in = plainElement();
  in.GXARS = 1e-9f;
  in.JHIXS = 4;
  in.HTARUD = 60.0f;
  int status = 0;
  const DehumidificationResult out = run(in, status);
  EXPECT_EQ(status, 2);
  const auto passes = iterationLines(monitorLines());
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes[0][1], 1.0) << "FQFARS";
  EXPECT_NEAR(passes[0][4], 1e-5, 1e-10) << "FGXARV";
  EXPECT_GT(out.GXALL, 0.0f);
}

TEST_F(Dehumidification, FilmSurfaceBelowFreezingIsRecordedAndTheElementIsDry) {
  DehumidificationInput in = plainElement();
  in.TTARL = 280.0f;
  in.GHARL = 0.005f;
  in.TTTSL = 255.0f;
  int status = 0;
  const DehumidificationResult out = run(in, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fatals(), Messages{}) << "recorded, not printed";
  EXPECT_EQ(raised(), Messages{4021});
  EXPECT_FLOAT_EQ(recordOf(4021).realValues(1), (280.0f + 255.0f) / 2.0f);
  EXPECT_EQ(recordOf(4021).unitKinds(1), 3);
  EXPECT_EQ(out.GXALL, 0.0f);
  EXPECT_EQ(out.HTALB, 0.0f);
  EXPECT_EQ(out.QFARLT, 0.0f);
  EXPECT_EQ(out.HTARBV, 111.0f);
  EXPECT_EQ(out.HUARB, 99.0f);
  EXPECT_TRUE(relativelyNear(out.QFARSN, 25.0 / (1.0 / out.HTAGB + 1.0 / in.HUSTSB), 1e-5))
      << "the sensible flux of the dry element";
}

TEST_F(Dehumidification, UserDataAdjustTheDryCoefficient) {
  DehumidificationInput in = plainElement();
  in.GHARL = 0.004f;  // dew point near 0 C: every case stays dry
  int status = 0;
  const float correlation = run(in, status).HTAGB;
  ASSERT_GT(correlation, 10.0f);
  struct Case {
    int form;
    float expected;
    const char* why;
  };
  const Case cases[] = {
      {1, correlation, "form 1: the correlation"},
      {3, 75.0f, "form 3: the user's coefficient"},
      {4, 75.0f, "form 4: the user's coefficient"},
      {5, 2.0f * correlation, "form 5: the multiplier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    in.JHIXS = c.form;
    in.HTARXF = 2.0f;
    in.HTARUD = 75.0f;
    const DehumidificationResult out = run(in, status);
    EXPECT_FLOAT_EQ(out.HTAGB, c.expected);
    EXPECT_FLOAT_EQ(out.HTARU, c.expected) << "plain tubes";
  }
}

// High fins of the correlation package's test bank: the fin calls use the
// correlation's fin height and thickness and put the record's back; the fin
// heights carry over to a stud element.
TEST_F(Dehumidification, FinnedElementAndStudsAfterIt) {
  correlation_test::setAnnularFinBank();
  const CXGEOM before = cxgeom;
  DehumidificationInput in = finnedElement();
  int status = 0;
  const DehumidificationResult fin = run(in, status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(cxgeom.finHeight, before.finHeight);
  EXPECT_EQ(cxgeom.finThickness, before.finThickness);
  const float r1 = 0.0127f;
  const float r2 = 0.028575f;
  EXPECT_FLOAT_EQ(state_.finHeight, r2 - r1);
  EXPECT_FLOAT_EQ(state_.correctedFinHeight, (r2 - r1) * (1.0f + 0.35f * std::log(r2 / r1)));
  EXPECT_GT(fin.GXALL, 0.0f);
  // On the bare-tube area the finned surface's coefficient is many times a
  // plain tube's; per unit of actual surface it is an ordinary gas one.
  EXPECT_GT(fin.HTAGB, 300.0f);
  EXPECT_GT(fin.HTARU, 20.0f);
  EXPECT_LT(fin.HTARU, 150.0f);

  in.JTPFN = 12;
  const DehumidificationResult studAfterFin = run(in, status);
  EXPECT_EQ(state_.finHeight, r2 - r1) << "studs keep the carried values";
  state_.reset();
  const DehumidificationResult studAlone = run(in, status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(studAfterFin.HTALB, studAlone.HTALB) << "finned film correlation after high fins";
}

// Fins of ever poorer conductors: the wet fin parameter B mL sweeps through
// the band (about 87 to 103) in which exp(-B mL) is a denormal number, which
// the engine's traps refuse.
TEST_F(Dehumidification, PoorlyConductingFinsGiveAWetFinEfficiencyWithoutAFault) {
  correlation_test::setAnnularFinBank();
  DehumidificationInput in = finnedElement();
  for (float k = 0.002f; k < 0.2f; k *= 1.01f) {
    SCOPED_TRACE(k);
    in.CNFNM = k;
    int status = 0;
    const DehumidificationResult out = run(in, status);
    EXPECT_EQ(status, 2);
    EXPECT_GT(out.GXALL, 0.0f);
  }
}

TEST_F(Dehumidification, LowFinsStopTheCase) {
  DehumidificationInput in = plainElement();
  in.JTPFN = 10;
  int status = 0;
  run(in, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), Messages{4020});
}

TEST_F(Dehumidification, UnusableElementDataStopWithoutAFault) {
  struct Case {
    void (*set)(DehumidificationInput&);
    int status;
    Messages expected;
    const char* why;
  };
  const Case cases[] = {
      {[](DehumidificationInput& in) { in.PSARL = 0.0f; }, 1, {4034}, "no pressure"},
      {[](DehumidificationInput& in) { in.DITUE = 0.0f; }, 1, {4034}, "no tube diameter"},
      {[](DehumidificationInput& in) { in.HUSTSB = 0.0f; }, 1, {4034}, "no tube-side conductance"},
      {[](DehumidificationInput& in) { in.NTURW = 0; }, 1, {4034}, "no rows"},
      {[](DehumidificationInput& in) { in.ARTUS = 0.0f; }, 1, {4034}, "no element area"},
      {[](DehumidificationInput& in) {
         in.JTPFN = 1;
         in.AROV1 = 0.0f;
       },
       1,
       {4034},
       "finned without a surface"},
      {[](DehumidificationInput& in) { in.GXARS = 0.0f; }, 2, {}, "no air flow: dry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clearMessages();
    DehumidificationInput in = plainElement();
    c.set(in);
    int status = 0;
    const DehumidificationResult out = run(in, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(raised(), c.expected);
    if (c.status == 2) {
      EXPECT_EQ(out.GXALL, 0.0f);
    }
  }
}

}  // namespace dehumidification_test
}  // namespace keld::engine
