// Databank component state points, the steam-mixture K-values of databank
// parts and the state completion of a stream.

#include "engine/propcalc/ppdbpt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppkval.h"
#include "property_evaluation_fixtures.h"

namespace keld::engine {
namespace ppdbpt_test {

constexpr int kWater = 1, kMethane = 15;

PropertyPoint state(float p, float t, float h = kUnset, float x = kUnset) {
  PropertyPoint r;
  r(21) = p;
  r(22) = t;
  r(23) = h;
  r(24) = x;
  return r;
}

class DatabankPoint : public ::testing::Test {
 protected:
  void SetUp() override { resetCommons(); }
  // Saturation temperature of water at p, as the record reports it.
  float saturation(float p) {
    PropertyPoint r = state(p, 300.0f);
    int st = 0;
    PPDBPT(kWater, 1, 1, 0, 0, r, st);
    return r(19);
  }
};

TEST_F(DatabankPoint, SubcooledWaterAtOneBar) {
  const float ts = saturation(1.0e5f);
  EXPECT_NEAR(ts, 372.76f, 0.2f);  // steam tables: 372.76 K at 1 bar
  PropertyPoint r = state(1.0e5f, ts - 10.0f);
  int st = -1;
  PPDBPT(kWater, 2, 1, 0, 0, r, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r(24), 0.0f);
  EXPECT_EQ(r(19), ts);
  EXPECT_EQ(r(18), ts);
  EXPECT_GT(r(6), 0.0f);
  EXPECT_EQ(r(16), r(6));
  // The slope dTs/dlnP of water at 1 bar from Clausius-Clapeyron, R Ts^2 / (M L):
  // about 8314 x 372.8^2 / (18.015 x 2.257E6) = 28.4 K.
  EXPECT_NEAR(r(6), 28.4f, 1.0f);
  EXPECT_GT(r(8), 2.2e6f);
  EXPECT_LT(r(8), 2.3e6f);
  EXPECT_EQ(r(26), r(8));
  EXPECT_NEAR(r(9), 18.015f, 0.01f);
  EXPECT_GT(r(1), 950.0f);  // liquid density
  EXPECT_LT(r(11), 1.0f);   // vapour density
  EXPECT_EQ(r(20), 50.0f);
  EXPECT_EQ(r(35), r(23));  // the liquid enthalpy is the state's
  EXPECT_EQ(r(37), r(9));
  EXPECT_NEAR(r(25), 1.0f / r(2), 1.0e-9f);  // dT/dh of the liquid
}

TEST_F(DatabankPoint, AtTheSaturationTemperature) {
  const float ts = saturation(1.0e5f);
  struct Case {
    int mode;
    float x;
    const char* why;
  };
  for (const Case& c : {Case{1, 0.0f, "mode 1: the saturated liquid"},
                        Case{-1, 1.0f, "mode -1: the saturated vapour"}}) {
    SCOPED_TRACE(c.why);
    PropertyPoint r = state(1.0e5f, ts);
    int st = 0;
    PPDBPT(kWater, 1, c.mode, 0, 0, r, st);
    EXPECT_EQ(r(24), c.x);
    EXPECT_EQ(r(22), ts);
    EXPECT_EQ(r(25), 0.0f);
    EXPECT_EQ(r(20), 30.0f);
  }
  // Mode 3: the vapour fraction given, at the saturation temperature.
  PropertyPoint liquid = state(1.0e5f, ts), vapour = state(1.0e5f, ts),
                half = state(1.0e5f, kUnset);
  int st = 0;
  PPDBPT(kWater, 1, 1, 0, 0, liquid, st);
  PPDBPT(kWater, 1, -1, 0, 0, vapour, st);
  half(24) = 0.5f;
  PPDBPT(kWater, 1, 3, 0, 0, half, st);
  EXPECT_EQ(half(22), ts);
  EXPECT_NEAR(half(23), 0.5f * (liquid(23) + vapour(23)), 1.0f);
}

TEST_F(DatabankPoint, EnthalpyGivenFindsTheTemperature) {
  for (float t : {330.0f, 420.0f}) {
    SCOPED_TRACE(t);
    PropertyPoint r = state(1.0e5f, t);
    int st = 0;
    PPDBPT(kWater, 1, 1, 0, 0, r, st);
    PropertyPoint back = state(1.0e5f, kUnset, r(23));
    PPDBPT(kWater, 1, 2, 0, 0, back, st);
    EXPECT_NEAR(back(22), t, 0.05f);
    EXPECT_EQ(back(24), r(24));
  }
}

TEST_F(DatabankPoint, AboveTheCriticalPressure) {
  PropertyPoint r = state(2.5e7f, kUnset);
  int st = 0;
  PPDBPT(kWater, 1, 1, 0, 0, r, st);
  EXPECT_EQ(r(22), 400.0f);
  EXPECT_EQ(r(24), 1.0f);
  EXPECT_EQ(r(8), 0.0f);
  EXPECT_EQ(r(6), 0.0f);
  EXPECT_EQ(r(16), 0.0f);
}

TEST_F(DatabankPoint, PartNumberSignAndRefusedRequests) {
  // The steam-mixture K-values pass a databank part by its negative number.
  PropertyPoint a = state(1.0e5f, 350.0f), b = state(1.0e5f, 350.0f);
  int sa = 0, sb = 0;
  PPDBPT(kWater, 1, 1, 0, 0, a, sa);
  PPDBPT(-kWater, 1, 1, 0, 0, b, sb);
  EXPECT_EQ(a, b);
  EXPECT_EQ(sa, sb);
  // A component the databank does not hold: its refusal is the status.
  PropertyPoint c = state(1.0e5f, 350.0f);
  int sc = 0;
  PPDBPT(41, 1, 1, 0, 0, c, sc);
  EXPECT_GE(sc, 200);
}

TEST_F(DatabankPoint, SteamMixtureKValuesOfDatabankParts) {
  PPSTRD& d = ppstrd;
  d.MIXCUR = 3;
  d.MIXPRT(1, 3) = -kWater;
  d.MIXPRT(2, 3) = -kMethane;
  d.MIXPHS(1, 3) = 2;
  d.MIXPHS(2, 3) = 1;
  const float ts = saturation(1.0e5f);
  std::array<float, 20> x{}, y{}, k{};
  RootCheck iroot;
  int st = -5;
  // At the part's dew temperature its K-value is exactly 1; a vapour-only
  // part gets 1E10 without an evaluation.
  PPKVAL(1, 2, -1, ts, 1.0e5f, x, y, k, iroot, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(k[0], 1.0f);
  EXPECT_EQ(k[1], kKStreamPartVapour);
  EXPECT_EQ(iroot(1), 1);
  EXPECT_EQ(iroot(2), 2);
  // Along the dew line: at 0.5 bar's saturation temperature K = 0.5 at 1 bar,
  // within the Clausius-Clapeyron line's error over that step.
  PPKVAL(1, 2, -1, saturation(0.5e5f), 1.0e5f, x, y, k, iroot, st);
  EXPECT_NEAR(k[0], 0.5f, 0.02f);
}

TEST(StreamState, NotEnoughGiven) {
  resetCommons();
  StreamState given, result;
  given.fill(kUnset);
  result.fill(-1.0f);
  int st = 0;
  PPSTCM(1, 0, given, result, st);
  EXPECT_EQ(st, kStateNotGiven);
  given(1) = 1.0e5f;
  PPSTCM(1, 0, given, result, st);
  EXPECT_EQ(st, kStateNotGiven);
  EXPECT_EQ(result(1), -1.0f);
}

}  // namespace ppdbpt_test
}  // namespace keld::engine

namespace keld::engine {
namespace ppdbpt_test {

// The hydrocarbon mixture of the evaluation fixtures: stream 1, bubble 300 K
// and dew 360 K at 5 bar.
class StreamParts : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    fixtures::buildTwoLevelMixture();
  }
  static StreamState quad(float p, float t, float h = kUnset, float x = kUnset) {
    StreamState s;
    s(1) = p;
    s(2) = t;
    s(3) = h;
    s(4) = x;
    return s;
  }
};

TEST_F(StreamParts, StateCompletionFromOneGivenQuantity) {
  using fixtures::kMixP1;
  StreamState fromT, fromH, r;
  int st = -1;
  PPSTCM(1, 0, quad(kMixP1, 330.0f), fromT, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(fromT(2), 330.0f);
  EXPECT_GT(fromT(4), 0.0f);
  EXPECT_LT(fromT(4), 1.0f);
  // The enthalpy of that state gives its temperature and vapour fraction back.
  PPSTCM(1, 0, quad(kMixP1, kUnset, fromT(3)), fromH, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(fromH(2), 330.0f, 0.02f);
  EXPECT_NEAR(fromH(4), fromT(4), 1.0e-3f);
  // Fraction and temperature given and consistent: the temperature stands.
  PPSTCM(1, 0, quad(kMixP1, 330.0f, kUnset, fromT(4)), r, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r(2), 330.0f);
  // Inconsistent: the fraction's state stands, and the temperature is flagged.
  PPSTCM(1, 0, quad(kMixP1, 340.0f, kUnset, fromT(4)), r, st);
  EXPECT_EQ(st, 1);
  EXPECT_NEAR(r(2), 330.0f, 0.05f);
  EXPECT_EQ(r(4), fromT(4));
}

TEST_F(StreamParts, AdiabaticMixingOfTwoParts) {
  using fixtures::kMixP1;
  PPSTRD& d = ppstrd;
  d.MIXPRT(1, 1) = 1;
  d.MIXPRT(2, 1) = 1;
  d.MIXFRC(1) = 0.5f;
  // A state mixed with itself is that state.
  StreamState a = quad(kMixP1, 330.0f), b = quad(kMixP1, 330.0f), m;
  PPMXAD(1, a, b, m);
  EXPECT_EQ(d.MIXCUR, 1);
  EXPECT_EQ(m(1), kMixP1);
  EXPECT_NEAR(m(2), 330.0f, 0.05f);
  EXPECT_NEAR(m(3), a(3), 1.0e-3f * std::fabs(a(3)) + 1.0f);
  // Saturated liquid and saturated vapour in equal parts: the mean enthalpy,
  // inside the two-phase range. A part with no temperature takes its vapour
  // fraction.
  StreamState liquid = quad(kMixP1, kUnset, kUnset, 0.0f);
  StreamState vapour = quad(kMixP1, kUnset, kUnset, 1.0f);
  PPMXAD(1, liquid, vapour, m);
  EXPECT_NEAR(liquid(2), fixtures::kMixBubble1, 0.05f);
  EXPECT_NEAR(vapour(2), fixtures::kMixDew1, 0.05f);
  EXPECT_NEAR(m(3), 0.5f * (liquid(3) + vapour(3)), 1.0e-3f);
  EXPECT_GT(m(2), fixtures::kMixBubble1);
  EXPECT_LT(m(2), fixtures::kMixDew1);
  // A databank part (water) is completed by the databank point.
  d.MIXPRT(2, 1) = -kWater;
  StreamState water = quad(1.0e5f, 350.0f);
  a = quad(kMixP1, 330.0f);
  PPMXAD(1, a, water, m);
  EXPECT_EQ(water(4), 0.0f);
  EXPECT_TRUE(VALSET(water(3)));
}

TEST_F(StreamParts, SteamMixtureKValueOfAStreamPart) {
  PPSTRD& d = ppstrd;
  d.MIXCUR = 2;
  d.MIXPRT(1, 2) = 1;
  d.MIXPHS(1, 2) = 2;
  d.MIXPRT(2, 2) = -kWater;
  d.MIXPHS(2, 2) = 2;
  std::array<float, 20> x{}, y{}, k{};
  RootCheck iroot;
  int st = -1;
  const float p = fixtures::kMixP1;
  PPKVAL(1, 2, -1, fixtures::kMixDew1, p, x, y, k, iroot, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(k[0], 1.0f, 1.0e-4f);
  // Colder than the dew point the stream part is less volatile.
  PPKVAL(1, 2, -1, fixtures::kMixDew1 - 20.0f, p, x, y, k, iroot, st);
  EXPECT_LT(k[0], 1.0f);
  EXPECT_GT(k[0], 0.0f);
}

}  // namespace ppdbpt_test
}  // namespace keld::engine
