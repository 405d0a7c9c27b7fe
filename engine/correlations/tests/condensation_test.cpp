// Condensation: falling films, the shear-controlled film, the condensate
// film inside and outside tubes and the effective condensation coefficient
// with the vapour's and the condensate's sensible heat.

#include <array>
#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/twophase_state.h"
#include "engine/correlations/ccndin.h"
#include "engine/correlations/ccndot.h"
#include "engine/correlations/ccondn.h"
#include "engine/correlations/cffilm.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace condensation_test {

using correlation_test::CorrelationTest;
using correlation_test::mixtureRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::steamRecord;

constexpr double kPi = 3.14159;

// Film length scale (mu^2 / (rho^2 g))^(1/3).
double filmLength(const PropertyPoint& r, double g) {
  return std::cbrt(double{r(3)} * r(3) / (double{r(1)} * r(1) * g));
}

// The film Reynolds number CFFILM forms, in its own float arithmetic.
float filmReynolds(float W, float D, const PropertyPoint& r) {
  return 4.0f * (W / (3.14159f * D)) / r(3);
}

using FallingFilm = CorrelationTest;

TEST_F(FallingFilm, NoFilmHasNoResistance) {
  float h = 0.0f;
  CFFILM(0.0f, 0.025f, steamRecord(), kLocalCondensingFilm, h);
  EXPECT_EQ(h, 1.0e6f);
  CFFILM(0.9e-6f, 0.025f, steamRecord(), kFallingFilm, h);
  EXPECT_EQ(h, 1.0e6f);
}

TEST_F(FallingFilm, LocalFilmFollowsItsRegimes) {
  // Water near 100 C with its surface tension: Ka = g mu^4 / (rho sigma^3),
  // wavy-laminar from 4.98 Ka^-0.2 to 230800 Ka^0.11 Pr^-1.625.
  const PropertyPoint r = steamRecord();
  const double mu = r(3), Pr = double{r(2)} * r(3) / r(4);
  const double Ka = 9.807 * std::pow(mu, 4) / (r(1) * std::pow(double{r(5)}, 3));
  const double ReW = std::fmax(4.98 * std::pow(Ka, -0.2), 40.0);
  const double ReT2 = std::fmax(230800.0 * std::pow(Ka, 0.11) * std::pow(Pr, -1.625), 50.0);
  const double scale = r(4) / filmLength(r, 9.807);
  const float D = 0.025f;
  // Re exactly 30 is still the laminar form 1.1 Re^(-1/3).
  float W30 = static_cast<float>(30.0 * mu * kPi * D / 4.0);
  while (filmReynolds(W30, D, r) > 30.0f)
    W30 = std::nextafter(W30, 0.0f);
  struct Case {
    float Re;
    double hStar;
    const char* why;
  };
  const Case cases[] = {
      {filmReynolds(W30, D, r), 1.1 * std::pow(30.0, -1.0 / 3.0), "Re = 30: laminar form"},
      {0.5f * static_cast<float>(ReW), 0.756 * std::pow(0.5 * ReW, -0.22), "wavy-laminar"},
      {static_cast<float>(2.0 * ReW), 0.756 * std::pow(ReW, -0.22), "held at its value at Re_w"},
      {static_cast<float>(2.0 * ReT2), 0.0038 * std::pow(2.0 * ReT2, 0.4) * std::pow(Pr, 0.65),
       "turbulent above Re_t2"},
  };
  ASSERT_LT(ReW * 2.0, ReT2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const float W =
        c.Re == filmReynolds(W30, D, r) ? W30 : static_cast<float>(c.Re * mu * kPi * D / 4.0);
    float h = 0.0f;
    CFFILM(W, D, r, kLocalCondensingFilm, h);
    EXPECT_TRUE(relativelyNear(h, c.hStar * scale, 2e-4));
  }
}

TEST_F(FallingFilm, WithoutSurfaceTensionUsesThePrandtlTransitions) {
  // sigma unknown: Re_w = 2460 Pr^-0.65; with a liquid of Pr 8.2 the
  // onset of turbulence 5100 Pr^-1.05 lies below it for Pr above 6.2, so there is no wavy
  // hold: above Re_t the turbulent form applies directly.
  PropertyPoint r = correlation_test::propertyRecord(correlation_test::kWater, {}, 300.0f);
  r(3) = 1.2e-3f;  // a more viscous liquid, Pr 8.2
  const double Pr = double{r(2)} * r(3) / r(4);
  const double ReT = 5100.0 * std::pow(Pr, -1.05);
  ASSERT_LT(ReT, 2460.0 * std::pow(Pr, -0.65));
  const double Re = 1.5 * ReT;
  const float D = 0.02f;
  float h = 0.0f;
  CFFILM(static_cast<float>(Re * r(3) * kPi * D / 4.0), D, r, kLocalCondensingFilm, h);
  EXPECT_TRUE(relativelyNear(
      h, 0.0038 * std::pow(Re, 0.4) * std::pow(Pr, 0.65) * r(4) / filmLength(r, 9.807), 2e-4));
}

TEST_F(FallingFilm, FallingFilmSwitchesAtR400) {
  // Water at 300 K: 615 Pr^-0.646 is about 197, so below R = 400 the wavy
  // form 0.0614 (k/A) R^0.5333 Pr^0.344 applies, from 400 the transition
  // form 0.00105 (k/B) R^1.2 Pr^0.344, from 800 0.00621 (k/B) R^0.9333.
  const PropertyPoint r = correlation_test::propertyRecord(correlation_test::kWater, {}, 300.0f);
  const double Pr = double{r(2)} * r(3) / r(4);
  const double delta = filmLength(r, 9.807), k = r(4);
  const float D = 0.02f;
  auto hAt = [&](double R) {
    float h = 0.0f;
    CFFILM(static_cast<float>(4.0 * R * r(3) * kPi * D / 4.0), D, r, kFallingFilm, h);
    return double{h};
  };
  auto A = [&](double R) { return 0.91 * delta * std::cbrt(4.0 * R); };
  auto B = [&](double R) { return 0.2077 * delta * std::pow(4.0 * R, 0.5333); };
  const double Prf = std::pow(Pr, 0.344);
  EXPECT_TRUE(relativelyNear(hAt(100.0), 1.88 * k / A(100.0), 2e-4)) << "laminar below 197";
  EXPECT_TRUE(
      relativelyNear(hAt(399.0), 0.0614 * k / A(399.0) * std::pow(399.0, 0.5333) * Prf, 2e-4));
  EXPECT_TRUE(
      relativelyNear(hAt(400.5), 0.00105 * k / B(400.5) * std::pow(400.5, 1.2) * Prf, 2e-4));
  EXPECT_TRUE(
      relativelyNear(hAt(900.0), 0.00621 * k / B(900.0) * std::pow(900.0, 0.9333) * Prf, 2e-4));
}

using ShearFilm = CorrelationTest;

TEST_F(ShearFilm, ThicknessAndTemperatureProfiles) {
  const float Pr = 2.0f, cp = 4000.0f, rho = 900.0f, tau = 5.0f;
  const double u = std::sqrt(double{rho} * tau) * cp;
  float h = 0.0f;
  // Re = 50: d+ = 0.7071 sqrt(50) = 5.0, and at d+ = 5 T+ = 5 Pr.
  CFILMH(50.0f, Pr, cp, rho, tau, h);
  EXPECT_TRUE(relativelyNear(h, u / (5.0 * Pr), 1e-4));
  // Buffer layer and turbulent core.
  CFILMH(400.0f, Pr, cp, rho, tau, h);
  const double d1 = 0.6323 * std::pow(400.0, 0.5286);
  EXPECT_TRUE(relativelyNear(h, u / (5.0 * (Pr + std::log(1.0 + Pr * (0.2 * d1 - 1.0)))), 1e-5));
  CFILMH(5000.0f, Pr, cp, rho, tau, h);
  const double d2 = 0.0504 * std::pow(5000.0, 0.875);
  EXPECT_TRUE(relativelyNear(
      h, u / (5.0 * (Pr + std::log(1.0 + 5.0 * Pr) + 0.5 * std::log(d2 / 30.0))), 1e-5));
  // The thickness forms meet (within their rounding) at Re 50 and 1483.
  float below = 0.0f, above = 0.0f;
  CFILMH(1482.9f, Pr, cp, rho, tau, below);
  CFILMH(1483.1f, Pr, cp, rho, tau, above);
  EXPECT_TRUE(relativelyNear(above, below, 5e-3));
  // No shear, no film: no coefficient and no trap.
  CFILMH(0.0f, Pr, cp, rho, tau, h);
  EXPECT_EQ(h, 0.0f);
  CFILMH(100.0f, Pr, cp, rho, 0.0f, h);
  EXPECT_EQ(h, 0.0f);
}

using InTubeCondensate = CorrelationTest;

// Steam condensing in a 20 mm tube at 0.01 kg/s, 5 K across the film.
struct InTubeCall {
  float Ts = 373.15f, Tw = 368.15f, W = 0.01f, q = 0.0f, x = 0.5f;
  float dpdz = -200.0f, D = 0.02f, angle = 0.0f;
  FArray<float, 6> results;
  int flag = -7;
  void run(const PropertyPoint& r) {
    CCNDIN(Ts, Tw, W, q, x, r, dpdz, D, angle, 0.0f, 0, results, flag);
  }
};

TEST_F(InTubeCondensate, PureVapourInAHorizontalTubeIsAllGravityFilm) {
  const PropertyPoint r = steamRecord();
  InTubeCall c;
  c.x = 1.0f;
  c.dpdz = -10.0f;
  c.run(r);
  EXPECT_EQ(c.flag, 0);
  EXPECT_EQ(c.results(2), c.results(3)) << "epsilon 1: the gravity film alone";
  // Nusselt film over the full perimeter, C = 0.728; the shear group stays
  // below 416.7, so F = 1.
  const double t = kPi;
  const double C = 0.9036 - t * t * (0.0153 + 2.57e-5 * std::pow(t, 4));
  EXPECT_NEAR(C, 0.728, 5e-4);
  const double drho = double{r(1)} - r(11);
  const double hS = C * std::pow(r(1) * drho * 9.81 * r(8) * std::pow(double{r(4)}, 3) /
                                     (r(3) * c.D * (c.Ts - c.Tw)),
                                 0.25);
  EXPECT_TRUE(relativelyNear(c.results(2), hS, 1e-5));
}

TEST_F(InTubeCondensate, RegimeByAngle) {
  const PropertyPoint r = steamRecord();
  InTubeCall horizontal, vertical, inclined;
  horizontal.angle = 4.9f;
  vertical.angle = 85.0f;
  inclined.angle = 45.0f;
  horizontal.run(r);
  vertical.run(r);
  inclined.run(r);
  EXPECT_EQ(horizontal.flag, 1);
  EXPECT_EQ(inclined.flag, 1);
  EXPECT_EQ(vertical.flag, 0);
  EXPECT_GT(horizontal.results(4), 0.0f);
  // Vertical: falling film and shear film as sqrt(hF^2 + hA^2), the falling
  // film of the liquid flow (1 - x) W.
  float hF = 0.0f;
  CFFILM(0.5f * vertical.W, vertical.D, r, kLocalCondensingFilm, hF);
  EXPECT_FLOAT_EQ(vertical.results(3), hF);
  EXPECT_TRUE(relativelyNear(vertical.results(2),
                             std::hypot(double{vertical.results(3)}, vertical.results(4)), 1e-6));
  // 45 degrees: the horizontal and the vertical values weighted 0.5 each.
  EXPECT_FLOAT_EQ(inclined.results(3), horizontal.results(2));
  EXPECT_FLOAT_EQ(inclined.results(4), vertical.results(2));
  EXPECT_TRUE(relativelyNear(inclined.results(2),
                             0.5 * (double{horizontal.results(2)} + vertical.results(2)), 1e-6));
}

TEST_F(InTubeCondensate, NoTemperatureDifferenceGivesTheUnboundedGravityFilm) {
  InTubeCall c;
  c.Tw = c.Ts;
  c.run(steamRecord());
  EXPECT_EQ(c.results(3), 1.0e20f);
}

TEST_F(InTubeCondensate, StrongSuctionKeepsTheUncorrectedShear) {
  // A suction parameter m uV / tau0 of 85 or more counts message 19 and
  // leaves the wall shear as it was.
  startRecording();
  const PropertyPoint r = steamRecord();
  InTubeCall plain, sucked;
  plain.x = sucked.x = 0.9f;
  plain.dpdz = sucked.dpdz = -1.0f;
  sucked.q = 5.0e6f;
  plain.run(r);
  sucked.run(r);
  EXPECT_EQ(cpkmsb.count(19), 1);
  EXPECT_FLOAT_EQ(sucked.results(2), plain.results(2));
}

// The flow's terms of the last call are kept for the next pass, which
// changes only the temperatures, the flux and the gradient: a call differing
// in any input the terms read gives what it gives alone, and a pass with new
// temperatures on the kept terms what it gives afresh.
TEST_F(InTubeCondensate, KeptFlowTermsFollowEachInput) {
  const PropertyPoint base = steamRecord();
  const auto results = [](const InTubeCall& call, const PropertyPoint& r) {
    InTubeCall c = call;
    c.run(r);
    return std::array<float, 4>{c.results(2), c.results(3), c.results(4),
                                static_cast<float>(c.flag)};
  };
  const auto flush = [&] {
    InTubeCall other;
    other.W = 0.123f;
    results(other, base);
  };
  struct Variant {
    const char* why;
    InTubeCall call;
    int slot;  // a record slot scaled by 1.1, or 0
  };
  const auto with = [](auto change) {
    InTubeCall c;
    change(c);
    return c;
  };
  const Variant variants[] = {
      {"flow", with([](InTubeCall& c) { c.W = 0.02f; }), 0},
      {"quality", with([](InTubeCall& c) { c.x = 0.3f; }), 0},
      {"diameter", with([](InTubeCall& c) { c.D = 0.025f; }), 0},
      {"inclined", with([](InTubeCall& c) { c.angle = 45.0f; }), 0},
      {"liquid density", InTubeCall{}, 1},
      {"liquid specific heat", InTubeCall{}, 2},
      {"liquid viscosity", InTubeCall{}, 3},
      {"liquid conductivity", InTubeCall{}, 4},
      {"vapour density", InTubeCall{}, 11},
      {"vapour viscosity", InTubeCall{}, 13},
      {"next pass", with([](InTubeCall& c) {
         c.Tw -= 2.0f;
         c.q = 2.0e4f;
         c.dpdz = -300.0f;
       }),
       0},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.why);
    PropertyPoint r = base;
    if (v.slot != 0) r(v.slot) *= 1.1f;
    flush();
    const auto before = results(InTubeCall{}, base);
    const auto after = results(v.call, r);
    flush();
    EXPECT_EQ(after, results(v.call, r));
    EXPECT_NE(after, before);
  }
}

using OutsideCondensate = CorrelationTest;

// CCNDOT for a horizontal bundle of N tubes of length L.
FArray<float, 6> outside(const PropertyPoint& r, float x, float W, int N, int JVSTSQ, float hLo,
                         int orientation = kCondensateHorizontal, float condensate = 0.0f,
                         int layout = 3) {
  FArray<float, 6> results;
  FArray<float, 2> kf;
  kf(1) = 380.0f;
  kf(2) = 200.0f;
  CCNDOT(0, condensate, x, W, r, orientation, 1, JVSTSQ, N, 1.0f, kf, 0.0f, 0.0f, 0.019f, layout,
         hLo, 0.0f, results);
  return results;
}

TEST_F(OutsideCondensate, PlainTubesAtRe15TakeTheTurbulentSideForm) {
  // mu = 2^-12 Pa s makes Re = 2 W / (N L mu) = 15 exact in float.
  PropertyPoint r = steamRecord();
  r(3) = 0.000244140625f;
  const float W = 7.5f * r(3);
  const FArray<float, 6> res = outside(r, 0.0f, W, 1, 0, 0.0f);
  const double Pr = double{r(2)} * r(3) / r(4);
  const double hStar =
      std::fmax(0.663 * std::pow(15.0, -0.22), 0.01925 * std::pow(15.0, 0.24) * std::pow(Pr, 0.66));
  const double scale = r(4) / filmLength(r, 9.807);
  EXPECT_TRUE(relativelyNear(res(2), hStar * scale, 1e-5));
  EXPECT_FALSE(relativelyNear(res(2), 0.9 * std::pow(15.0, -1.0 / 3.0) * scale, 1e-3));
  // Below 15 the laminar form; a staggered bundle halves the condensate.
  const FArray<float, 6> lam = outside(r, 0.0f, 0.5f * W, 1, 0, 0.0f);
  EXPECT_TRUE(relativelyNear(lam(2), 0.9 * std::pow(7.5, -1.0 / 3.0) * scale, 1e-5));
  const FArray<float, 6> twoTubes =
      outside(r, 0.0f, 2.0f * W, 2, 0, 0.0f, kCondensateHorizontal, 0.0f, 1);
  EXPECT_TRUE(relativelyNear(twoTubes(2), 0.9 * std::pow(7.5, -1.0 / 3.0) * scale, 1e-5));
}

TEST_F(OutsideCondensate, LowFinsFloodedAtBond05KeepThePlainTube) {
  const PropertyPoint r = steamRecord();
  const FArray<float, 6> plain = outside(r, 0.5f, 0.05f, 10, 0, 0.0f);
  cxgeom.finType10 = 1;
  cxgeom.finTipDiameter = 0.019f;
  cxgeom.finRootDiameter = 0.016f;
  cxgeom.bareArea = 0.02f;
  cxgeom.finArea = 0.10f;
  cxgeom.finHeight = 0.0015f;
  cxgeom.finThickness = 0.0003f;
  // Bo = sigma / (rhoL g Dt s) just above 0.5.
  cxgeom.finSpacing = 0.999f * r(5) / (0.5f * r(1) * 9.807f * cxgeom.finTipDiameter);
  const FArray<float, 6> flooded = outside(r, 0.5f, 0.05f, 10, 0, 0.0f);
  EXPECT_EQ(flooded(2), plain(2));
  EXPECT_EQ(flooded(6), 0.0f) << "no low-fin iteration yet";
  // Wider fin spacing drains the fins: the finned-surface coefficient,
  // referred to pi Do, with the efficiency of CXSF02 kept in word 6.
  cxgeom.finSpacing *= 4.0f;
  const FArray<float, 6> drained = outside(r, 0.5f, 0.05f, 10, 0, 0.0f);
  EXPECT_GT(drained(2), plain(2));
  EXPECT_GT(drained(6), 0.0f);
  EXPECT_LT(drained(6), 1.0f);
  EXPECT_EQ(twoPhaseState.lowFinEfficiency, drained(6));
  // The kept word survives a plain-tube call and goes with the commons.
  cxgeom.finType10 = 0;
  EXPECT_EQ(outside(r, 0.5f, 0.05f, 10, 0, 0.0f)(6), drained(6));
  resetCommons();
  EXPECT_EQ(twoPhaseState.lowFinEfficiency, 0.0f);
}

TEST_F(OutsideCondensate, ShearOfPureVapourUsesQuality099) {
  const PropertyPoint r = steamRecord();
  const float hLo = 800.0f;
  const FArray<float, 6> res = outside(r, 1.0f, 0.05f, 10, 1, hLo);
  const double Xtt = std::sqrt(double{r(11)} / r(1)) * std::pow(0.01 / 0.99, 0.9) *
                     std::pow(double{r(3)} / r(13), 0.1);
  EXPECT_TRUE(relativelyNear(res(4), 1.26 * std::pow(Xtt, -0.78) * hLo, 1e-5));
  EXPECT_TRUE(relativelyNear(res(2), std::hypot(double{res(3)}, res(4)), 1e-6));
  // Vertical bundle: the larger of the falling film and the shear value;
  // no condensate gives the 1E6 film alone.
  const FArray<float, 6> vertical =
      outside(r, 1.0f, 0.05f, 10, 1, hLo, kCondensateVertical, 0.001f);
  float hF = 0.0f;
  CFFILM(0.001f, 0.019f, r, kLocalCondensingFilm, hF);
  EXPECT_EQ(vertical(3), hF);
  EXPECT_EQ(vertical(2), std::fmax(hF, vertical(4)));
  const FArray<float, 6> dry = outside(r, 1.0f, 0.05f, 10, 1, hLo, kCondensateVertical, 0.0f);
  EXPECT_EQ(dry(2), 1.0e6f);
  EXPECT_EQ(dry(4), 0.0f) << "nothing else written";
}

using CondensationCoefficient = CorrelationTest;

// One CCONDN call with the in-tube or outside film method.
struct Condense {
  float T = 373.15f, x = 0.5f, Ts = 373.15f, Tw = 363.15f, Tc = 300.0f, q = 0.0f;
  int method = kCondenseInsideHorizontal, JWDTSQ = 0;
  float W = 0.01f, hV = 150.0f, hLo = 600.0f, hL1 = 700.0f, Uprime = 1500.0f, hF = 900.0f;
  float angle = 0.0f, dpdz = -200.0f;
  float split = -1.0f;
  FArray<float, 6> results;
  int flag = -7, status = -7;
  void run(const PropertyPoint& r) {
    FArray<int, 3> options;
    FArray<float, 2> kf;
    CCONDN(T, x, Ts, Tw, Tc, q, method, JWDTSQ, 1, 0, options, 0.5f, 0.0f, W, 1, 0, 10, 2.0f, kf,
           0.0f, 0.0f, 0.0254f, 0.02f, 3, angle, dpdz, hV, hLo, hL1, Uprime, hF, split, r, results,
           flag, status);
  }
};

TEST_F(CondensationCoefficient, PureComponentIsTheFilmAlone) {
  Condense c;
  c.run(steamRecord());
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.split, 0.0f);
  EXPECT_EQ(c.flag, 1) << "the stratified analysis of the horizontal tube";
  EXPECT_FLOAT_EQ(c.results(1), c.results(2)) << "no gas-phase resistance, no sensible-heat split";
  EXPECT_EQ(c.Ts, 373.15f) << "no curve slope: the interface stays";
}

TEST_F(CondensationCoefficient, SuperheatedVapour) {
  // Dew point 373.15 K, vapour at 400 K, the other stream at 300 K. With
  // U' / hV = 10 the wall would reach the dew point at 373.15 + 73.15 x 10.
  const PropertyPoint r = steamRecord();
  Condense dry;
  dry.T = 400.0f;
  dry.x = 1.0f;
  dry.Uprime = 1.0f;  // the wall stays near the vapour: dry
  dry.run(r);
  EXPECT_EQ(dry.results(1), dry.hV);
  EXPECT_EQ(dry.results(2), 1.0e20f) << "no film method called";
  EXPECT_TRUE(relativelyNear(dry.results(5), dry.hV, 1e-6));

  Condense wet = dry;
  wet.Uprime = 1500.0f;
  wet.run(r);
  EXPECT_EQ(wet.results(1), wet.hV) << "JWDTSQ 0: the vapour coefficient";
  Condense at098 = wet;
  at098.T = 373.15f;
  at098.x = 0.98f;
  at098.run(r);
  EXPECT_EQ(wet.results(2), at098.results(2)) << "film results filled at quality 0.98";

  // JWDTSQ 1: the wet share F = (T - Tdew) hV / ((Tdew - Tc) U') condenses.
  Condense share = wet;
  share.JWDTSQ = 1;
  share.run(r);
  const double F = (400.0 - 373.15) * share.hV / ((373.15 - 300.0) * share.Uprime);
  const double hc = share.results(2);
  EXPECT_TRUE(relativelyNear(share.results(1), 1.0 / ((1.0 - F) / hc + F / share.hV), 1e-5));
  EXPECT_TRUE(relativelyNear(share.results(5), 1.0 / (1.0 / share.results(1) - 1.0 / hc), 1e-4));
}

TEST_F(CondensationCoefficient, MixtureAddsTheGasPhaseAndCondensateSensibleHeat) {
  // The mixture at 315 K, quality 0.5: Z = x cpV dT/dh, the interface
  // restarted at (Tdew + Tw) / 2 = 322.5 K, the mass-flux correction
  // phi = a / (e^a - 1) with a = ln(1 + (Tref - Ts)(x slot15 + cpV)/(dh/dx Z)).
  const PropertyPoint r = mixtureRecord(315.0f, 0.5f);
  Condense c;
  c.T = 315.0f;
  c.Ts = 315.0f;
  c.Tw = 315.0f;
  c.run(r);
  EXPECT_FLOAT_EQ(c.Ts, 0.5f * (330.0f + 315.0f));
  const double slope = r(25), Z = 0.5 * r(12) * slope;
  const double Tref = 315.0;
  double phi = 1.0;
  const double y = 1.0 + (Tref - c.Ts) * (0.5 * r(15) + r(12)) / (r(26) * Z);
  if (y > 1.0) phi = std::log(y) / (y - 1.0);
  EXPECT_DOUBLE_EQ(phi, 1.0) << "Ts above T: no correction";
  const double Rg = Z / (phi * c.hV);
  const double hc = c.results(2);
  const double G = 1.0 - 0.5 * r(2) * slope;
  EXPECT_TRUE(relativelyNear(c.results(1), 1.0 / (G / hc + Rg + (1.0 - G) / c.hF), 1e-5));
  EXPECT_TRUE(relativelyNear(c.results(5), 1.0 / Rg, 1e-5));
  const double U1 = 1.0 / (1.0 / c.Uprime + Rg + 1.0 / hc);
  const double U2 = 1.0 / (1.0 / c.Uprime + 1.0 / c.hF);
  EXPECT_TRUE(relativelyNear(c.split, 1.0 / (G * U2 / ((1.0 - G) * U1) + 1.0), 1e-5));

  // Method 2 (inclined tube): no split, the condensate's sensible heat at the
  // smaller of hF and hc.
  Condense m2 = c;
  m2.method = kCondenseInsideInclined;
  m2.angle = 30.0f;
  m2.Ts = 315.0f;
  m2.run(r);
  EXPECT_EQ(m2.split, 0.0f);
  const double hc2 = m2.results(2);
  EXPECT_TRUE(relativelyNear(m2.results(1),
                             1.0 / (G / hc2 + Rg + (1.0 - G) / std::fmin(m2.hF, hc2)), 1e-5));

  // With the interface below the bulk the correction is applied.
  Condense cooled = c;
  cooled.Ts = 310.0f;
  cooled.Tw = 300.0f;
  cooled.run(r);
  const double y2 = 1.0 + (315.0 - 310.0) * (0.5 * r(15) + r(12)) / (r(26) * Z);
  const double a2 = std::log(y2);
  const double phi2 = std::fmax(a2 / (std::exp(a2) - 1.0), 0.1);
  EXPECT_LT(phi2, 1.0);
  EXPECT_TRUE(relativelyNear(cooled.results(5), phi2 * cooled.hV / Z, 1e-4));
}

TEST_F(CondensationCoefficient, NearlyAllLiquidHasNoSensibleHeatSplit) {
  const PropertyPoint r = mixtureRecord(301.0f, 1.0e-6f);
  Condense c;
  c.T = 301.0f;
  c.x = 1.0e-6f;
  c.Ts = 300.5f;
  c.Tw = 295.0f;
  c.run(r);
  const double Z = 1.0e-6 * r(12) * r(25);
  const double y = 1.0 + (301.0 - 300.5) * (1.0e-6 * r(15) + r(12)) / (r(26) * Z);
  const double a = std::log(y);
  const double phi = std::fmax(a / (std::exp(a) - 1.0), 0.1);
  EXPECT_TRUE(relativelyNear(c.results(1), 1.0 / (1.0 / c.results(2) + Z / (phi * c.hV)), 1e-4));
  EXPECT_EQ(c.split, 0.0f);
}

TEST_F(CondensationCoefficient, UnderflowingCorrectionCountsMessage19) {
  startRecording();
  PropertyPoint r = mixtureRecord(315.0f, 0.5f);
  r(26) = 1.0e-32f;  // a vanishing dh/dx makes the correction exponent exceed 85
  Condense c;
  c.T = 315.0f;
  c.Ts = 305.0f;
  c.Tw = 300.0f;
  c.run(r);
  EXPECT_EQ(cpkmsb.count(19), 1);
  const double Z = 0.5 * r(12) * r(25);
  EXPECT_TRUE(relativelyNear(c.results(5), 0.1 * c.hV / Z, 1e-5));
}

TEST_F(CondensationCoefficient, OutsideMethodUsesTheOutsideFilm) {
  const PropertyPoint r = steamRecord();
  Condense c;
  c.method = kCondenseOutside;
  c.run(r);
  FArray<float, 6> film;
  FArray<float, 2> kf;
  CCNDOT(0, 0.0f, 0.5f, c.W, r, 1, 1, 0, 10, 2.0f, kf, 0.0f, 0.0f, 0.0254f, 3, c.hLo, c.hL1, film);
  EXPECT_EQ(c.results(2), film(2));
  EXPECT_EQ(c.flag, 0);
}

}  // namespace condensation_test
}  // namespace keld::engine
