#include "engine/thermal/outer_iterations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

constexpr float kCpTube = 2000.0f;  // tube-side stream: h = cp T
constexpr float kCpAir = 1000.0f;

// A counter-current exchanger of fixed conductance in place of the marching
// scheme: it sets the outlet enthalpy from the flows, the heat-transfer factor
// and the tube-side fouling resistance, the bundle drop from the X-side flow,
// and the buoyancy term of a unit without fans. Each run is recorded with the
// final-pass flags it saw.
struct ModelScheme {
  float UA0 = 8000.0f;       // clean conductance, W/K
  float dropAt10 = 150.0f;   // bundle drop at 10 kg/s, Pa (grows as G^1.75)
  float buoyancy = 2.6f;     // draught of the unit, Pa (0: no buoyancy computed)
  struct Run {
    float value;  // the iterated quantity as the run saw it
    int JFINLQ;
    int JCNVGQ;
  };
  std::vector<Run> runs;
  int option = 0;

  void operator()(int& status) {
    const float values[] = {0, 0, upunit.GFARUU, utsinl.GFTSIU, upunit.GFARUU,
                            qtfoul.HRTFIQ, upunit.GFARUU, upunit.GFARUU, whunit.HTFACW};
    runs.push_back({values[option], qcntrl.JFINLQ, qcntrl.JCNVGQ});
    const double ct = static_cast<double>(utsinl.GFTSIU) * kCpTube;
    const double ca = static_cast<double>(upunit.GFARUU) * kCpAir;
    const double ua = UA0 * whunit.HTFACW / (1.0 + UA0 * qtfoul.HRTFIQ * 0.1);
    const double cmin = std::min(ct, ca);
    const double cr = cmin / std::max(ct, ca);
    const double ntu = ua / cmin;
    const double eps = std::fabs(1.0 - cr) < 1e-9
                           ? ntu / (1.0 + ntu)
                           : (1.0 - std::exp(-ntu * (1.0 - cr))) /
                                 (1.0 - cr * std::exp(-ntu * (1.0 - cr)));
    const double q = eps * cmin * (utsinl.TTTSIU - uarinl.TTARIU);
    utsout.SHTSOU = static_cast<float>(utsinl.SHTSIU - q / utsinl.GFTSIU);
    wpdarx.PDARXW = FArray<float, 13>{};
    wpdarx.PDARXW(9) = dropAt10 * std::pow(upunit.GFARUU / 10.0f, 1.75f);
    wpdarx.PDARXW(13) = -buoyancy;
    wpdarx.PDARXW(5) = 1000.0f;  // the fan element, left out of option 2's sum
    status = 2;
  }
};

class OuterIterations : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    resetStreamBlocks();
    resetGeometryBlocks();
    resetCalcBlocks();
    resetFoulingBlocks();
    resetResultBlocks();
    resetThermalBlocks();
    resetCalcSeams();
    model = ModelScheme{};
    counterCurrentRuns = 0;
    calcSeams().MFITAA = [this](int& status) { model(status); };
    calcSeams().MCITAA = [this](int& status) {
      ++counterCurrentRuns;
      model(status);
    };
    streamTableServices().PPTVAL = [](int, int, int mode, float, float& t, float& h, float&,
                                      float&, int& flag) {
      if (mode == 2) {
        t = h / kCpTube;
      } else {
        h = kCpTube * t;
      }
      flag = 0;
    };
    qgunit.NBYUNQ = 1;
    qgunit.NBNBYQ = 1;
    qgunit.NFABYQ = 2;
    qgunit.JFOTSQ = 2;
    qgbund.NTURMQ = 10;
    qgbund.NTURWQ = 6;
    qgbund.ACBNFQ = 0.01f;  // 1 m2 of face over the 10 x 10 units
    qgbund.NRPBNQ = 1;
    qgbund.DDBNLQ = 2.0f;
    qgbund.DDBNWQ = 0.5f;
    qgtube.NTUSPQ = 10;
    qgtube.XDTUPQ = 0.05f;
    qfanhw.DHBNEQ = 1.0f;
    qairdv.JIDARQ = 2;
    qcntrl.JPHARQ = 1;
    qcntrl.JPHTSQ = 1;
    qcntrl.IITOLQ = 30;
    qcntrl.JCNVGQ = 1;
    uarinl.TTARIU = 300.0f;
    uarinl.PSARIU = 101325.0f;
    utsinl.TTTSIU = 360.0f;
    utsinl.PSTSIU = 5e5f;
    utsinl.SHTSIU = kCpTube * 360.0f;
    utsinl.GFTSIU = 2.0f;
    utsout.TTTSOU = 330.0f;
    utsout.PSTSOU = 4.5e5f;
    utsout.SHTSOU = kCpTube * 330.0f;
    upunit.GFARUU = 10.0f;
    qtheat.QDTSIQ = 2.0f * kCpTube * 30.0f;
  }
  void TearDown() override {
    resetCalcSeams();
    resetStreamTableServices();
    XsideTest::TearDown();
  }
  // Runs the driver of `option` from the status word 2.
  void run(int option, int& status) {
    status = 2;
    model.option = option;
    void (*const drivers[])(int&) = {nullptr, nullptr, MAOPT2, MAOPT3, MAOPT4,
                                     MAOPT5,  MAOPT6,  MAOPT7, MAOPT8};
    drivers[option](status);
  }
  static float airDensity(float t) {
    float rho = 0, rl = 0, cp = 0, cpl = 0, mu = 0, mul = 0, k = 0, kl = 0;
    int s = 2;
    AIRPRP(0.0f, 101325.0f, t, rho, rl, cp, cpl, mu, mul, k, kl, 1, s);
    return rho;
  }

  ModelScheme model;
  int counterCurrentRuns = 0;
};

// Each option meets its own target within its own criterion, and the
// reported results come from a final run with full convergence.
TEST_F(OuterIterations, EachOptionMeetsItsTarget) {
  struct Row {
    int option;
    const char* target;
  };
  const Row rows[] = {{2, "X-side pressure changes without the fan sum to 0"},
                      {3, "outlet enthalpy within 0.001 of the duty (6 rows)"},
                      {4, "outlet enthalpy within 0.001 of the duty"},
                      {5, "outlet enthalpy within 0.001 of the duty"},
                      {7, "log10 bundle drop within 1E-4 of log10 300 Pa"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.target);
    TearDown();
    SetUp();
    const float target = utsout.SHTSOU;
    int status = 2;
    run(r.option, status);
    ASSERT_EQ(status, 2);
    EXPECT_EQ(raised(), std::vector<int>{});
    ASSERT_GE(model.runs.size(), 2u);
    EXPECT_EQ(model.runs.back().JFINLQ, 1);
    EXPECT_EQ(model.runs.back().JCNVGQ, 1);
    EXPECT_EQ(model.runs.front().JCNVGQ, 2);
    EXPECT_EQ(qcntrl.JCNVGQ, 1);
    const FArray<float, 13>& p = wpdarx.PDARXW;
    switch (r.option) {
    case 2: {
      float sum = 0.0f;
      for (int k = 1; k <= 13; ++k)
        if (k != 5) sum += p(k);
      EXPECT_LE(std::fabs(sum / p(13)), 0.01f) << sum;
      EXPECT_FLOAT_EQ(upunit.GFARFU, upunit.GFARUU / 2.0f);
      break;
    }
    case 3:
    case 4:
    case 5:
      EXPECT_LE(std::fabs((utsout.SHTSOU - target) / (utsinl.SHTSIU - target)), 0.001f);
      if (r.option == 5) {
        EXPECT_GT(qtfoul.HRTFIQ, 0.0f);
      }
      break;
    case 7:
      EXPECT_FLOAT_EQ(qpbund.PDXSRQ, 300.0f);
      EXPECT_LE(std::fabs(1.0 - std::log10(p(9)) / std::log10(300.0)), 0.0001) << p(9);
      EXPECT_FLOAT_EQ(upunit.GFARFU, upunit.GFARUU / 2.0f);
      break;
    }
    if (r.option != 3 && r.option != 5) {
      EXPECT_FLOAT_EQ(upunit.GFARBU, upunit.GFARUU);
    }
  }
}

// The tolerance of options 3 and 4 tightens with the rows; a case that the
// estimate already meets is still run, and with JCNVGQ other than 1 no final
// run is made.
TEST_F(OuterIterations, ToleranceByRowsAndAtLeastOneRun) {
  struct Case {
    int rows;
    float tolerance;
  };
  for (const Case c : {Case{10, 0.001f}, Case{11, 0.0005f}, Case{21, 0.0001f}}) {
    TearDown();
    SetUp();
    qgbund.NTURWQ = c.rows;
    const float target = utsout.SHTSOU;
    int status = 2;
    run(3, status);
    ASSERT_EQ(status, 2);
    const float err = std::fabs((utsout.SHTSOU - target) / (utsinl.SHTSIU - target));
    EXPECT_LE(err, c.tolerance) << c.rows;
  }
  // The zero-flow state meets the target: TTARIU is the outlet temperature.
  TearDown();
  SetUp();
  qcntrl.JCNVGQ = 0;
  qairdv.JIDARQ = 1;  // a distribution: the compatibility check is left out
  utsout.SHTSOU = kCpTube * uarinl.TTARIU;
  int status = 2;
  run(3, status);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(model.runs.size(), 1u);
  EXPECT_EQ(model.runs[0].JFINLQ, 0);
}

TEST_F(OuterIterations, FirstEstimatesOfTheTubeFlowAndTheFaceVelocity) {
  EXPECT_FLOAT_EQ(magftsFactor(0.85f), 1.0f - 0.85f * (0.183f * 0.85f + 0.428f));
  EXPECT_NEAR(magftsFactor(0.85f), 0.50398f, 1e-5f);
  EXPECT_NEAR(magftsFactor(0.86f), 0.49570f, 1e-5f);
  // Option 3 with no tube flow: FT = |Q / (Hi - Ho)|, Q = dT A 1900 F.
  qairdv.JIDARQ = 1;
  utsinl.GFTSIU = 0.0f;
  int status = 2;
  float FT = 0.0f;
  MAGFTS(2.0f, 0.5f, 1, 1, 5e5f, 4.5e5f, 300.0f, 360.0f, 330.0f, 0.0f, 0.0f, FT, qmontr.JMNTRQ, 1,
         xside_test::kMonitorUnit, status);
  ASSERT_EQ(status, 2);
  const float R = 0.5f;
  EXPECT_NEAR(FT, 60.0f * 1.0f * 1900.0f * magftsFactor(R) / (kCpTube * 30.0f), 1e-4f);
  // Option 6 without a face velocity uses 3.0 m/s, in one run.
  qairdv.JIDARQ = 2;
  utsinl.GFTSIU = 2.0f;
  qcntrl.JCNVGQ = 1;
  run(6, status);
  ASSERT_EQ(status, 2);
  EXPECT_FLOAT_EQ(qpbund.VUXSRQ, 3.0f);
  EXPECT_NEAR(upunit.GFARUU, airDensity(300.0f) * 3.0f * 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(upunit.GFARFU, upunit.GFARUU / 2.0f);
  ASSERT_EQ(model.runs.size(), 1u);
  EXPECT_EQ(model.runs[0].JFINLQ, 0);
  EXPECT_EQ(qcntrl.JCNVGQ, 1);
  // The counter-current scheme for JFOTSQ below 2.
  qgunit.JFOTSQ = 1;
  run(6, status);
  EXPECT_EQ(counterCurrentRuns, 1);
}

// Option input errors stop a driver before any run.
TEST_F(OuterIterations, OptionInputErrorsStopBeforeAnyRun) {
  struct Case {
    int option;
    void (*setUp)();
    int message;
  };
  const Case cases[] = {
      {2, [] { uarinl.TTARIU = 0.0f; }, 3527},
      {5, [] { qtheat.QDTSIQ = 0.0f; }, 3534},
      {4, [] { qairdv.JIDARQ = 1; }, 3533},
      {3, [] { qairdv.JIDARQ = 1; utsinl.GFTSIU = 0.0f; }, 3526},
      {7, [] { utsinl.GFTSIU = 0.0f; }, 3532},
      {8, [] { upunit.GFARUU = 0.0f; }, 3528},
      {3, [] { utsinl.TTTSIU = 100.0f; }, 3529},
      {4, [] { utsout.TTTSOU = 100.0f; }, 3530},
      {3, [] { uarinl.TTARIU = 340.0f; }, 3531},
      // Equal enthalpies without a distribution: 3531 whatever the temperatures.
      {4, [] { utsout.SHTSOU = utsinl.SHTSIU; uarinl.TTARIU = 200.0f; }, 3531},
      // With a distribution the duty is tested on its own.
      {5, [] { qairdv.JIDARQ = 1; utsout.SHTSOU = utsinl.SHTSIU; }, 5508},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TearDown();
    SetUp();
    c.setUp();
    int status = 2;
    run(c.option, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatals(), std::vector<int>{c.message});
    EXPECT_TRUE(model.runs.empty());
  }
}

TEST_F(OuterIterations, NaturalConvection) {
  // Not converged before a run even when the zero-flow draught is 0 (no
  // height between the rows and the exchanger exit).
  qgtube.XDTUPQ = 0.0f;
  qfanhw.DHBNEQ = 0.0f;
  qcntrl.IITOLQ = 3;
  int status = 2;
  run(2, status);
  EXPECT_EQ(status, 2);
  EXPECT_GE(model.runs.size(), 1u);
  // No buoyancy computed: 3510 after the first run.
  TearDown();
  SetUp();
  model.buoyancy = 0.0f;
  status = 2;
  run(2, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3510});
  EXPECT_EQ(model.runs.size(), 1u);
}

TEST_F(OuterIterations, FoulingOption) {
  // The first trial runs with the resistance the secant pairs it with.
  int status = 2;
  run(5, status);
  ASSERT_EQ(status, 2);
  ASSERT_GE(model.runs.size(), 3u);
  EXPECT_EQ(model.runs[0].value, 0.0f);
  EXPECT_FLOAT_EQ(model.runs[1].value, 0.0001f);
  // A clean exchanger short of the load: 3522, the clean results, HRTFIQ 0.
  TearDown();
  SetUp();
  model.UA0 = 1000.0f;
  qtfoul.HRTFIQ = 0.0003f;
  run(5, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(recordOf(3522).occurrences, 1);
  EXPECT_EQ(model.runs.size(), 1u);
  EXPECT_EQ(qtfoul.HRTFIQ, 0.0f);
  EXPECT_FLOAT_EQ(qtfoul.HRTFKQ, 0.0003f);
}

TEST_F(OuterIterations, CheckingOption) {
  // A load met exactly on the first run: factor 1, that run and the final one.
  {
    ModelScheme probe = model;
    int s = 2;
    probe(s);
    qtheat.QDTSIQ = std::fabs((utsinl.SHTSIU - utsout.SHTSOU) * utsinl.GFTSIU);
    utsout.SHTSOU = kCpTube * 330.0f;
  }
  int status = 2;
  run(8, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(whunit.HTFACW, 1.0f);
  EXPECT_EQ(model.runs.size(), 2u);
  EXPECT_EQ(model.runs.back().JFINLQ, 1);
  EXPECT_FLOAT_EQ(whunit.HTFRCW, 1.0f);

  // Oversized: down by 0.1, then 0.01, then 0.001, ending one step past the
  // crossing.
  TearDown();
  SetUp();
  run(8, status);
  ASSERT_EQ(status, 2);
  std::vector<float> factors;
  for (const auto& r : model.runs)
    factors.push_back(r.value);
  EXPECT_FLOAT_EQ(factors[1], 0.9f);
  bool hundredths = false;
  bool thousandths = false;
  for (std::size_t i = 1; i + 1 < factors.size(); ++i) {
    const float d = std::fabs(factors[i + 1] - factors[i]);
    if (std::fabs(d - 0.01f) < 1e-4f) hundredths = true;
    if (std::fabs(d - 0.001f) < 1e-5f) thousandths = true;
  }
  EXPECT_TRUE(hundredths);
  EXPECT_TRUE(thousandths);
  const float found = whunit.HTFACW;
  EXPECT_FLOAT_EQ(whunit.HTFRCW, 1.0f / found);
  // The load at the factor is just below the required one, at the factor
  // 0.001 higher it is above.
  auto loadAt = [&](float f) {
    ModelScheme probe = model;
    whunit.HTFACW = f;
    int s = 2;
    probe(s);
    return std::fabs((utsinl.SHTSIU - utsout.SHTSOU) * utsinl.GFTSIU);
  };
  EXPECT_LT(loadAt(found), qtheat.QDTSIQ);
  EXPECT_GE(loadAt(found + 0.001f), qtheat.QDTSIQ);

  // Undersized beyond 50 %: the factor stops at 2.0 with 3519.
  TearDown();
  SetUp();
  model.UA0 = 500.0f;
  run(8, status);
  EXPECT_EQ(status, 2);
  EXPECT_FLOAT_EQ(whunit.HTFACW, 2.0f);
  EXPECT_EQ(recordOf(3519).occurrences, 1);
  EXPECT_FLOAT_EQ(whunit.HTFRCW, 0.5f);
}

// The guards: a secant that cannot form a step, a zero bundle drop, the
// iteration limits.
TEST_F(OuterIterations, GuardsAndLimits) {
  // Option 7 at a bundle drop of exactly 1E-4 Pa would form 0/0 with fL = -4.
  model.dropAt10 = 1e-4f;
  qpbund.PDXSRQ = 300.0f;
  int status = 2;
  run(7, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(recordOf(4031).occurrences, 1);
  // A zero drop leaves the loop before its logarithm.
  TearDown();
  SetUp();
  model.dropAt10 = 0.0f;
  run(7, status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(fatals().empty());
  // A target of 1 Pa (log 0) is tested absolutely.
  TearDown();
  SetUp();
  qpbund.PDXSRQ = 1.0f;
  run(7, status);
  EXPECT_EQ(status, 2);
  EXPECT_NEAR(wpdarx.PDARXW(9), 1.0f, 1e-3f);
  // The limits: 3504, 3505 (options 4 and 7), 3506.
  struct Limit {
    int option;
    int message;
  };
  for (const Limit l : {Limit{3, 3504}, Limit{4, 3505}, Limit{7, 3505}, Limit{2, 3506},
                        Limit{5, 3521}}) {
    TearDown();
    SetUp();
    qcntrl.IITOLQ = 1;
    run(l.option, status);
    EXPECT_EQ(status, 2) << l.option;
    EXPECT_EQ(recordOf(l.message).occurrences, 1) << l.option;
    EXPECT_EQ(model.runs.back().JFINLQ, 0) << l.option;
    EXPECT_EQ(qcntrl.JCNVGQ, 2) << l.option;
  }
  // Bracketed points with one result: a bisection step.
  BracketingSecant b;
  b.bracketed = true;
  b.xL = 0.0;
  b.fL = 1.0;
  b.xU = 4.0;
  b.fU = 3.0;
  b.x = 2.0;
  b.f = 1.0;
  b.target = 1.0;
  double x = 0.0;
  ASSERT_TRUE(b.next(x));
  EXPECT_DOUBLE_EQ(x, 3.0);
  EXPECT_DOUBLE_EQ(b.xL, 2.0);
  // Unbracketed points with one result: no step.
  BracketingSecant u;
  u.fL = -4.0;
  u.f = -4.0;
  u.x = 1.0;
  EXPECT_FALSE(u.next(x));
}

}  // namespace
}  // namespace keld::engine
