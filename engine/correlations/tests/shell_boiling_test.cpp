// Shell-side boiling entry: the wall-temperature and heat-flux iterations
// over the geometry branches, the flow-pattern blend, the horizontal shell
// with its liquid level, and the bundle's critical heat flux.

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cplchf.h"
#include "engine/correlations/csfmap.h"
#include "engine/correlations/ctsboi.h"
#include "engine/correlations/ctschf.h"
#include "engine/correlations/cxblen.h"
#include "engine/correlations/cxboil.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::mixtureRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::steamRecord;

using ShellBoiling = CorrelationTest;

// One CXBLEN call: steam boiling on a bundle of 25 mm tubes at 31.25 mm
// triangular pitch.
struct ShellCall {
  int cls = 1, method = 102, mode = kSingleEvaluation, map = kBundleMapHorizontal;
  int arrangement = 0, branch = 0;
  float G = 50.0f, T = 373.15f, P = 1.01325e5f, x = 0.2f;
  float Tw = 383.15f, q = 3.0e4f, To = 0.0f, Uo = 0.0f;
  float kf = 200.0f, hV0 = 100.0f, hL0 = 1200.0f, e = 0.8f, c = 0.0f, n = 0.0f;
  float D = 0.025f, field7 = 0.05f, bundleG = 50.0f, Dh = 0.02f, pitch = 0.03125f;
  int layout = 1;
  float Ds = 0.5f, area = 0.01f, L = 3.0f;
  int N = 100;
  float h1 = 0.2f, h2 = 0.2f, shellDh = 0.05f;
  FArray<float, 6> results;
  float qc = -1.0f;
  int tubesInLiquid = -1, computed = -1;
  FArray<int, 10> flags;
  void run(const PropertyPoint& r) {
    CXBLEN(cls, method, mode, map, arrangement, branch, G, T, P, x, 0.0f, 0.0f, r, Tw, q, To, Uo,
           kf, hV0, hL0, e, c, n, D, field7, bundleG, Dh, pitch, layout, Ds, area, L, N, h1, h2,
           shellDh, results, qc, tubesInLiquid, computed, flags);
  }
};

// The bundle coefficient of CXBOIL at the call's state.
FArray<float, 6> bundle(const PropertyPoint& r, const ShellCall& s) {
  FArray<float, 6> res;
  int status = 0, flag = 0;
  CXBOIL(s.method, s.G, s.T, s.P, s.x, r, s.Tw, s.q, s.kf, s.hV0, s.hL0, s.e, s.D, s.layout, s.c,
         s.n, res, status, flag);
  return res;
}

TEST_F(ShellBoiling, SingleEvaluationStartsFromTheFlux) {
  const PropertyPoint r = steamRecord();
  ShellCall s;
  s.Tw = 0.0f;
  s.run(r);
  EXPECT_FLOAT_EQ(s.Tw, s.q / 1000.0f + s.T) << "Tw = q/1000 + T";
  EXPECT_EQ(s.q, 3.0e4f) << "one pass, nothing moved";
  EXPECT_EQ(s.results(1), bundle(r, s)(1));
  EXPECT_EQ(s.computed, 1);
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(s.flags(i), 0);
}

TEST_F(ShellBoiling, WallTemperatureAndHeatFluxIterations) {
  const PropertyPoint r = steamRecord();
  // Mode 1: the wall temperature settles at q / h + T (within 0.1 K).
  ShellCall wall;
  wall.mode = kIterateWallTemperature;
  wall.run(r);
  EXPECT_EQ(wall.flags(1), 0);
  EXPECT_NEAR(wall.Tw - wall.T, wall.q / wall.results(1), 0.2);
  // Mode 2 with a nucleate method: one pass, q = (Tw - T) h.
  ShellCall flux;
  flux.mode = kIterateHeatFlux;
  flux.run(r);
  EXPECT_EQ(flux.Tw, 383.15f);
  EXPECT_FLOAT_EQ(flux.q, 10.0f * flux.results(1));
  // Mode 3: both, from the other side at 400 K through 2000 W/m2 K.
  ShellCall both;
  both.mode = kIterateBoth;
  both.To = 400.0f;
  both.Uo = 2000.0f;
  both.run(r);
  EXPECT_EQ(both.flags(1), 0);
  EXPECT_NEAR(both.q, (both.To - both.Tw) * both.Uo, 0.01f * both.q);
}

TEST_F(ShellBoiling, UnsettledIterationIsReported) {
  // A steep power law (exponent n'/(1 - n') = 4) makes the damped wall
  // update overshoot: 11 passes end with flag 1 and message 16.
  startRecording();
  ShellCall s;
  s.method = 111;
  s.c = 1.0f;
  s.n = 0.8f;
  s.G = 0.0f;
  s.mode = kIterateWallTemperature;
  s.run(steamRecord());
  EXPECT_EQ(s.flags(1), 1);
  EXPECT_EQ(cpkmsb.count(16), 1);
  EXPECT_TRUE(std::isfinite(s.results(1)));
  EXPECT_TRUE(std::isfinite(s.Tw));
}

TEST_F(ShellBoiling, ClassesThreeAndFourComputeOnlyTheCriticalHeatFlux) {
  const PropertyPoint r = steamRecord();
  for (int cls : {3, 4}) {
    SCOPED_TRACE(cls);
    ShellCall s;
    s.cls = cls;
    for (int i = 1; i <= 6; ++i)
      s.results(i) = static_cast<float>(i);
    s.run(r);
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(s.results(i), static_cast<float>(i));
    EXPECT_EQ(s.computed, 0);
    EXPECT_GT(s.qc, 0.0f);
  }
}

TEST_F(ShellBoiling, BundleCriticalHeatFlux) {
  // Pool-boiling value of the bundle (kind 3: no bundle factor) times the
  // ratio of the channel values at the quality and at 0 for the equivalent
  // diameter of the triangular layout, p - pi D^2 / (3.464 p).
  const PropertyPoint r = steamRecord();
  ShellCall s;
  s.run(r);
  FArray<int, 2> flags;
  float qp = 0.0f, q1 = 0.0f, q0 = 0.0f;
  CPLCHF(3, s.D, s.pitch, 1, s.area, r, 0.0f, 100.0f, qp, flags);
  const float De = s.pitch - 3.14159f * s.D * s.D / (3.464f * s.pitch);
  CTSCHF(s.L, De, 1.0f, s.G, r, 0.0f, q1);
  PropertyPoint liquid = r;
  liquid(24) = 0.0f;
  CTSCHF(s.L, De, 1.0f, s.G, liquid, 0.0f, q0);
  EXPECT_TRUE(relativelyNear(s.qc, std::fmin(q1 / q0, 1.0f) * qp, 1e-5));
  // Class 8: the channel value of the bundle's hydraulic diameter, upward.
  ShellCall axial = s;
  axial.cls = 8;
  axial.branch = 2;
  axial.run(r);
  float qChannel = 0.0f;
  CTSCHF(s.L, s.Dh, 1.0f, s.G, r, 0.0f, qChannel);
  EXPECT_FLOAT_EQ(axial.qc, qChannel);
  // A record quality of 0.05 with cpL dT/dh = 10 divides by
  // F = max(1 - 0.95 x 10, 0.01) = 0.01.
  PropertyPoint steep = r;
  steep(24) = 0.05f;
  PropertyPoint flat = steep;
  steep(25) = 10.0f / r(2);
  ShellCall a = s, b = s;
  a.cls = b.cls = 3;
  a.run(steep);
  b.run(flat);
  EXPECT_TRUE(relativelyNear(a.qc, 100.0 * b.qc, 1e-5));
}

TEST_F(ShellBoiling, FlowPatternBlend) {
  // Class 5 on the horizontal map: intermittent flow (pattern 5) blends the
  // boiling coefficient with the two-phase mixture coefficient by
  // (G / Gb)^6; class 6 keeps the bundle coefficient.
  const PropertyPoint r = mixtureRecord(310.0f, 0.5f);
  ShellCall s;
  s.cls = 5;
  s.T = 310.0f;
  s.Tw = 318.0f;
  s.x = 0.5f;
  s.bundleG = 20.0f;
  s.run(r);
  float Gb = 0.0f;
  int pattern = 0, status = 0;
  FArray<int, 6> mapFlags;
  CSFMAP(s.bundleG, s.x, r, s.field7, Gb, kBundleMapHorizontal, pattern, mapFlags, status);
  ASSERT_EQ(pattern, 5);
  const float h = bundle(r, s)(1);
  EXPECT_NE(s.results(1), h);
  ShellCall plain = s;
  plain.cls = 6;
  plain.run(r);
  EXPECT_EQ(plain.results(1), h);
  // With a bundle mass flux at the boundary the blend weight is 1.
  ShellCall atBoundary = s;
  atBoundary.bundleG = Gb;
  atBoundary.run(r);
  float Gb2 = 0.0f;
  CSFMAP(Gb, s.x, r, s.field7, Gb2, kBundleMapHorizontal, pattern, mapFlags, status);
  if (pattern == 5) {
    EXPECT_FLOAT_EQ(atBoundary.results(1), h);
  }
}

TEST_F(ShellBoiling, HorizontalShellLiquidLevel) {
  // Class 7 with branch code 3: 100 tubes in a 0.5 m shell, half liquid by
  // volume; the tubes below the level boil (pool boiling at G = 0, or the
  // single-phase liquid if larger), those above see the vapour.
  startRecording();
  const PropertyPoint r = steamRecord();
  ShellCall s;
  s.cls = 7;
  s.branch = 3;
  s.arrangement = 1;
  s.x = 0.02f;
  s.h1 = 0.24f;
  s.h2 = 0.24f;
  s.run(r);
  EXPECT_GT(s.tubesInLiquid, 0);
  EXPECT_LT(s.tubesInLiquid, 100);
  EXPECT_EQ(s.flags(7), 0);
  EXPECT_GT(s.results(1), 0.0f);
  EXPECT_EQ(s.computed, 1);
  // A bottom segment larger than the liquid: message 8, flag 7, no tube in
  // the liquid.
  ShellCall dry = s;
  dry.x = 0.9f;
  dry.h2 = 0.0f;
  dry.run(r);
  EXPECT_EQ(dry.flags(7), 1);
  EXPECT_EQ(cpkmsb.count(8), 1);
  EXPECT_EQ(dry.tubesInLiquid, 0);
  // Branch code 2 treats the shell as a channel: CTSBOI in mode 2 for a
  // single evaluation, method 10 for 101.
  ShellCall channel = s;
  channel.branch = 2;
  channel.method = 101;
  channel.run(r);
  FArray<float, 6> res;
  int status = 0;
  float q = s.q, Tw = s.Tw;
  CTSBOI(2, 10, s.G, s.shellDh, 1.0f, q, Tw, 0.0f, s.hL0 * std::pow(1.0f - s.x, s.e),
         s.hV0 * std::pow(s.x, s.e), 0.0f, r, 0.0f, 0.0f, res, status);
  EXPECT_EQ(channel.results(1), res(1));
  EXPECT_EQ(channel.tubesInLiquid, 100);
}

}  // namespace
}  // namespace keld::engine
