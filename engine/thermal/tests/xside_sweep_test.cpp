// Seeded sweeps of the dehumidification and the row pressure drop over
// geometry, states and user data from ordinary to extreme, under the
// engine's floating-point traps: every call ends with a status of 1 or 2 and,
// on 2, finite results. (Such a sweep found the denormal exp(-B mL) of the
// wet fin and the blockage term of the bundle correlation.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/correlations/tests/xside_bank.h"
#include "engine/thermal/dehumidification.h"
#include "engine/thermal/tests/xside_test_support.h"
#include "engine/thermal/xside_row_pressure.h"

namespace keld::engine {
namespace {

// The wet-element check in the first sweep scales with this count: 1500 / 20 asks for more than 75
// wet results.
constexpr int kCalls = 1500;

// GoogleTest builds a new fixture for each test, so both sweeps start from the same seed whatever
// order they run in. Adding, removing or reordering a draw changes every case after it.
class Sweep : public xside_test::XsideTest {
 protected:
  // Log-uniform and uniform draws.
  float logUniform(float lo, float hi) {
    // Drawing the logarithm evenly gives each decade equal weight: from 0.001 to 1, about a third
    // of the draws fall below 0.01. Both bounds must be positive.
    std::uniform_real_distribution<float> d(std::log(lo), std::log(hi));
    return std::exp(d(rng_));
  }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  // Gives 0 to n - 1, so pick(8) indexes the eight-element fin type tables. n must be positive.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  // Blocks back to their start values with the warnings unit kept.
  static void clean() {
    resetCommons();
    qdvice.MWARNQ = xside_test::kWarningsUnit;
  }

  std::mt19937 rng_{7};
};

TEST_F(Sweep, DehumidificationEndsCleanly) {
  // Declared outside the loop, so whatever state one call leaves goes into the next call with
  // unrelated inputs. A failure at call i may therefore depend on the calls before it.
  DehumidificationState carried;
  const int finTypes[] = {1, 3, 7, 8, 9, 11, 12, 15};
  int wet = 0;
  for (int i = 0; i < kCalls; ++i) {
    clean();
    correlation_test::setAnnularFinBank();
    DehumidificationInput in;
    in.JTPFN = finTypes[pick(8)];
    in.DITUE = logUniform(0.005f, 0.1f);
    in.DIFNT = in.DITUE * uniform(1.0f, 3.0f);
    in.ZDFNT = logUniform(1e-5f, 0.003f);
    in.ARFN1 = logUniform(0.01f, 5.0f);
    // Adding a positive amount keeps AROV1 above ARFN1, and ARRTFB then follows from AROV1 and
    // DITUE: 1.0 / (3.14159 x 0.0254) is about 12.5.
    in.AROV1 = in.ARFN1 + logUniform(0.01f, 0.3f);
    in.ARRTFB = in.AROV1 / (3.14159f * in.DITUE);
    in.ACBNS = logUniform(0.001f, 1.0f);
    in.ARTUS = logUniform(0.001f, 1.0f);
    in.CNFNM = logUniform(0.01f, 400.0f);
    in.GXARS = logUniform(1e-6f, 100.0f);
    in.HUSTSB = logUniform(1.0f, 1e5f);
    in.HTARXF = logUniform(0.1f, 10.0f);
    in.HTARUD = logUniform(1.0f, 1000.0f);
    in.PSARL = logUniform(1000.0f, 1e7f);
    in.YDTUP = logUniform(0.01f, 0.2f);
    in.ZDTUS = logUniform(0.01f, 5.0f);
    in.NTURM = 1 + pick(60);
    in.NTURW = 1 + pick(10);
    in.GHARL = logUniform(1e-4f, 5.0f);
    in.TTTSL = uniform(200.0f, 600.0f);
    // TTARL stays above TTTSL even for the smallest step: 0.001 is well over the float spacing of
    // about 6E-5 near 600.
    in.TTARL = in.TTTSL + logUniform(0.001f, 200.0f);
    in.JHIXS = pick(6);
    in.JITMX = 1;
    in.ILAYT = 1 + pick(4);
    in.KTURW = 1 + pick(4);
    DehumidificationResult out;
    out.HTARBV = 50.0f;
    out.HUARB = 40.0f;
    int status = 0;
    QXDHUM(in, out, carried, status);
    ASSERT_TRUE(status == 1 || status == 2) << i;
    if (status == 2) {
      ASSERT_TRUE(std::isfinite(out.GXALL) && std::isfinite(out.HTARBV) &&
                  std::isfinite(out.HUARB) && std::isfinite(out.QFARSN))
          << i;
      // out is new for each call, so a positive HTALB cannot be left over from an earlier wet
      // element.
      if (out.HTALB > 0.0f) ++wet;
    }
  }
  EXPECT_GT(wet, kCalls / 20) << "the sweep reaches the wet element";
}

TEST_F(Sweep, RowPressureDropEndsCleanly) {
  const int finTypes[] = {1, 4, 7, 8, 9, 10, 11, 13};
  for (int i = 0; i < kCalls; ++i) {
    clean();
    qcntrl.JPHARQ = 1 + pick(2);
    qcntrl.JSWXSQ = 1 + pick(2);
    qcntrl.JOPTNQ = pick(5);
    qgtube.XDTUPQ = logUniform(0.01f, 0.2f);
    qgtube.YDTUPQ = logUniform(0.01f, 0.2f);
    qgtube.DDTUPQ = logUniform(0.01f, 0.2f);
    // Gives 0 to 6, which reaches past layouts 1 to 5 on both sides.
    qgtube.JLYTUQ = pick(7);
    qgtube.NTUSPQ = 1 + pick(20);
    qgtube.ZDTUEQ = logUniform(0.5f, 20.0f);
    qgtube.JSHTUQ = pick(3);
    qgbund.NTURWQ = 1 + pick(10);
    qgbund.NTURMQ = 1 + pick(60);
    qgbund.JTPBNQ = 1 + pick(5);
    qgbund.ACBNFQ = logUniform(0.01f, 1.0f);
    qfanhw.JSCIDQ = pick(2);
    for (int k = 0; k <= 4; ++k) {
      qgtube.ACBNSQ(k) = logUniform(0.001f, 1.0f);
      qgbund.DIBNHQ(k) = logUniform(0.001f, 0.1f);
      // Each end is k, 2k or 3k, capped at 10. The draws are independent, so ends can run out of
      // order (3 for zone 1, 2 for zone 2) and need not match NTURWQ.
      qgtube.NFNLRQ(k) = k == 0 ? 0 : std::min(10, k * (1 + pick(3)));
    }
    for (int k = 1; k <= 4; ++k) {
      qgtube.DITUEQ(k) = logUniform(0.005f, 0.05f);
      qgtube.DIFNRQ(k) = qgtube.DITUEQ(k) * uniform(0.8f, 1.0f);
      qgtube.DIFNTQ(k) = qgtube.DITUEQ(k) * uniform(1.0f, 3.0f);
      qgtube.RDFNHQ(k) = logUniform(0.0001f, 0.03f);
      qgtube.ZDFNSQ(k) = logUniform(0.0001f, 0.01f);
      qgtube.ZDFNTQ(k) = logUniform(0.00001f, 0.003f);
      qgtube.ZDFNFQ(k) = logUniform(10.0f, 1000.0f);
      qgtube.JTPFNQ(k) = finTypes[pick(8)];
      // About one zone in five gets user data of kind 1 to 3; 0 leaves the row to the
      // correlations. The second draw happens only in the first case.
      qpbund.JPIXSQ(k) = pick(5) == 0 ? 1 + pick(3) : 0;
      qpbund.JMIXSQ(k) = 1 + pick(2);
      qpbund.JFIXSQ(k) = 1 + pick(3);
      qpbund.GXAR1Q(k) = logUniform(0.01f, 10.0f);
      // The factor of at least 1 keeps the second point from falling below the first.
      qpbund.GXAR2Q(k) = qpbund.GXAR1Q(k) * logUniform(1.0f, 100.0f);
      qpbund.FPXS1Q(k) = logUniform(10.0f, 1e4f);
      qpbund.FPXS2Q(k) = qpbund.FPXS1Q(k) * logUniform(1.0f, 100.0f);
      qpbund.PPXSCQ(k) = logUniform(0.01f, 100.0f);
      qpbund.PPXSEQ(k) = uniform(-3.0f, 3.0f);
      qpbund.PPXS1Q(k) = logUniform(0.001f, 10.0f);
      qpbund.PPXS2Q(k) = logUniform(0.001f, 10.0f);
      qpbund.PDAR1Q(k) = logUniform(0.1f, 100.0f);
      qpbund.PDAR2Q(k) = logUniform(0.1f, 1000.0f);
    }
    if (pick(3) == 0) {
      qxfoul.DDAF1Q = 1e-4f;
      // Fouled dimensions are indexed by row, unlike the clean ones, which are indexed by fin
      // zone.
      for (int r = 0; r <= 10; ++r) {
        qxfoul.ACAFSQ(r) = logUniform(0.001f, 1.0f);
        qxfoul.DIAFHQ(r) = logUniform(0.001f, 0.1f);
        qxfoul.DIAFEQ(r) = logUniform(0.005f, 0.05f);
        qxfoul.DIAFRQ(r) = logUniform(0.005f, 0.05f);
        qxfoul.DIAFTQ(r) = logUniform(0.005f, 0.1f);
        if (r == 0) continue;
        qxfoul.RDAFHQ(r) = logUniform(0.0001f, 0.03f);
        qxfoul.ZDAFSQ(r) = logUniform(0.0001f, 0.01f);
        qxfoul.ZDAFTQ(r) = logUniform(0.00001f, 0.003f);
      }
    }
    float dp = 0.0f;
    int status = 0;
    // The row is drawn from 0 to 10 independently of NTURWQ, so it can be the steam coil row 0 or
    // lie beyond the bundle. The compiler chooses the order of the draws inside this argument
    // list, so replay a failing i with the same build.
    PXTUBE(logUniform(1e-8f, 10.0f), logUniform(1e-4f, 2.0f), logUniform(1e4f, 1e6f),
           uniform(220.0f, 700.0f), dp, 1, 1, pick(11), status);
    ASSERT_TRUE(status == 1 || status == 2) << i;
    if (status == 2) {
      ASSERT_TRUE(std::isfinite(dp)) << i;
    }
  }
}

}  // namespace
}  // namespace keld::engine
