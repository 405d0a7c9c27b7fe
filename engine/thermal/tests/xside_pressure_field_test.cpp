#include "engine/thermal/xside_pressure_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

using xside_test::relativelyNear;

bool contains(const std::vector<int>& v, int n) {
  for (int x : v)
    if (x == n) return true;
  return false;
}

float sumExcept5(const FArray<float, 13>& p) {
  float s = 0.0f;
  for (int k = 1; k <= 13; ++k)
    if (k != 5) s += p(k);
  return s;
}

constexpr float kRhoIn = 1.2f;
constexpr float kFanFlow = 200.0f;
constexpr float kPsari = 101325.0f;

// One bay of one 9 m x 3 m bundle with two 3 m fans, 1 m ground clearance,
// a two-row bundle of two groups per row and a uniform inlet.
class XsideField : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    qcntrl.JPHARQ = 1;
    qgbund.DDBNLQ = 9.0f;
    qgbund.DDBNWQ = 3.0f;
    qgbund.DDBNHQ = 0.3f;
    qgbund.NTURWQ = 2;
    qgbund.NTURMQ = 4;
    qgtube.NTUSPQ = 2;
    qgunit.NBNBYQ = 1;
    qgunit.NBYUNQ = 1;
    qgunit.NFABYQ = 2;
    qgunit.JTPFAQ = 1;
    qgunit.JSHFAQ = 1;
    qfanhw.DIFAEQ = 3.0f;
    qfanhw.DHUNCQ = 1.0f;
    qfanhw.PKFAGQ = 0.1f;
    qfanhw.PKFASQ = 0.2f;
    qfanhw.PKUNEQ = 0.3f;
    qfanhw.JTPFIQ = 2;
    qfanhw.DHBNEQ = 1.0f;
    qairdv.JIDARQ = 2;
    qairdv.NBNDIQ = 1;
    qairdv.NBNDJQ = 1;
    qairdv.NBNDLQ = 1;
    qairdv.NBNDHQ = 1;
    qairdv.NTUDSQ(1) = 4;
    qairdv.GXARI.fill(1.0f);
    TubeGroups& tg = tubeGroups;
    tg.NTURM = 4;
    tg.NTURW = 2;
    tg.NTUGM = 2;
    for (int r = 1; r <= 2; ++r) {
      tg.group(1, r, 2) = 3;  // three tubes and one tube
      tg.group(2, r, 2) = 1;
      tg.feed(1, r, 1) = 2;  // the air paths cross over between the rows
      tg.feed(2, r, 1) = 1;
      tg.feed(1, r, 2) = 1;
      tg.feed(2, r, 2) = 1;
    }
  }

  // A field after one march: row drops 100 (group 1) and 200 (group 2) Pa,
  // air leaving at 320 K (group 1) and 340 K (group 2).
  void march(keld::engine::XsideField& f, int& status) {
    f.size(status);
    ASSERT_EQ(status, 2);
    for (int r = 1; r <= 2; ++r) {
      f.PDARL(1, 1, r) = 100.0f;
      f.PDARL(1, 2, r) = 200.0f;
    }
    for (int k = 0; k <= 2; ++k)
      for (int s = 1; s <= 2; ++s) {
        f.TTARS(s, 1, k) = 320.0f;
        f.TTARS(s, 2, k) = 340.0f;
      }
    PXAINL(kRhoIn, kFanFlow, f.PDARX, status);
    f.PSARO = kPsari;
    f.PSAR7 = kPsari;
  }
};

// Inlet-side terms of a forced-draught unit against an independent
// evaluation of the published forms (double precision script): fan area
// ratio a = 0.5236, fan head 333.568 Pa at 1.2 kg/m3; h = D/n_s = 1 m with
// n_s = 3 raises 4501.
TEST_F(XsideField, ForcedInletSideMatchesAnIndependentEvaluation) {
  FArray<float, 13> p;
  int status = 2;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_TRUE(relativelyNear(qfanhw.ACRTPQ, 0.5235988f, 1e-5f));
  EXPECT_TRUE(relativelyNear(p(1), 543.47597f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(2), 33.356768f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(3), 100.070305f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(4), 66.713537f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(6), -75.565237f, 1e-4f));
  EXPECT_EQ(qfanhw.DHPNAQ, 0.4f * 3.0f);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(raised(), std::vector<int>{4501});
}

// Induced draught: the ground clearance of 1 m lies below the limit height
// 0.583 Lp / sqrt(3) = 1.515 m but above 0.583 Lp / 3, so no 4501.
TEST_F(XsideField, InducedInletSideMatchesAnIndependentEvaluation) {
  qgunit.JTPFAQ = 2;
  FArray<float, 13> p;
  int status = 2;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_TRUE(relativelyNear(p(1), 161.05852f, 1e-4f));
  EXPECT_EQ(p(2), 0.0f);
  EXPECT_TRUE(raised().empty());
}

// The outlet side, acceleration, buoyancy and the balance after a march, for
// both fan arrangements; the plenum penalty against the script: K_T = 3.1438,
// recommended depth 11.758 m, penalty factor 1.7214 (at the outlet density
// that the march gives, so only its presence and sign are checked here).
TEST_F(XsideField, BalanceClosesInBothFanArrangements) {
  for (int arrangement : {1, 2}) {
    SCOPED_TRACE(arrangement);
    qgunit.JTPFAQ = arrangement;
    qfanhw.DHPNAQ = 0.0f;
    MSGREC(0);
    keld::engine::XsideField f;
    int status = 2;
    march(f, status);
    PXACAL(kRhoIn, kFanFlow, kPsari, f, status);
    EXPECT_NEAR(f.PDARX(5) + sumExcept5(f.PDARX), kPsari - f.PSARO, 0.05f);
    EXPECT_EQ(f.PDARX(8), 0.0f);
    // Both paths cross both groups: every path drops 300 Pa.
    EXPECT_FLOAT_EQ(f.PDARX(9), 300.0f);
    EXPECT_FLOAT_EQ(f.PSARL(1, 1), f.PSAR7 - 300.0f);
    // Tube-weighted mean of the last row: (3 x 320 + 1 x 340) / 4.
    EXPECT_FLOAT_EQ(f.TTARO, 325.0f);
    EXPECT_LT(f.PDARX(5), 0.0f);   // the fans raise the pressure
    EXPECT_LT(f.PDARX(13), 0.0f);  // warm air rises
    EXPECT_GT(f.PDARX(12), 0.0f);  // and accelerates
    // The forced plenum needs 11.8 m (a shallow plenum is penalised); the
    // induced one only 0.15 m, less than its default depth of 1.2 m.
    EXPECT_EQ(f.PDARX(7) > 0.0f, arrangement == 1);
    EXPECT_EQ(qfanhw.DHPNMQ > qfanhw.DHPNAQ, arrangement == 1);
    EXPECT_EQ(contains(raised(), 4502), arrangement == 1);
  }
}

// The plenum penalty of the forced arrangement at fixed densities against the
// script: PDARX(9) = 300 Pa, rho_o = 1.1 kg/m3.
TEST_F(XsideField, PlenumPenaltyMatchesAnIndependentEvaluation) {
  FArray<float, 13> p;
  int status = 2;
  qfanhw.DHPNAQ = 1.2f;
  PXAINL(kRhoIn, kFanFlow, p, status);
  p(9) = 300.0f;
  PXAOUT(kRhoIn, 1.15f, 1.1f, kFanFlow, p, status);
  EXPECT_TRUE(relativelyNear(qfanhw.DHPNMQ, 11.758383f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(11), -29.928919f, 1e-4f));
  EXPECT_TRUE(relativelyNear(p(7), 140.32358f, 1e-3f));
  PXBUOY(kRhoIn, 1.15f, 1.1f, kFanFlow, p, status);
  EXPECT_TRUE(relativelyNear(p(12), 16.627177f, 1e-4f));
  // -9.81 ((0.3 + 1) 1.2 - 0.3 x 1.15 - 1 x 1.1) Pa
  EXPECT_TRUE(relativelyNear(p(13), -1.12815f, 1e-3f));
  // A plenum as deep as recommended adds nothing; the penalty resets.
  qfanhw.DHPNAQ = qfanhw.DHPNMQ;
  PXAOUT(kRhoIn, 1.15f, 1.1f, kFanFlow, p, status);
  EXPECT_EQ(p(7), 0.0f);
  // Equal densities give a buoyancy of at most 1E-5 Pa, stored as 0.
  PXBUOY(kRhoIn, kRhoIn, kRhoIn, kFanFlow, p, status);
  EXPECT_EQ(p(13), 0.0f);
}

// A fan area above the plenum face gives no root for the recommended depth:
// 3078 and no penalty instead of a NaN.
TEST_F(XsideField, FanLargerThanPlenumFaceGivesAMessage) {
  FArray<float, 13> p;
  int status = 2;
  PXAINL(kRhoIn, kFanFlow, p, status);
  qfanhw.ACRTPQ = 1.3f;
  p(9) = 300.0f;
  p(7) = 9.0f;
  PXAOUT(kRhoIn, 1.15f, 1.1f, kFanFlow, p, status);
  EXPECT_EQ(p(7), 0.0f);
  EXPECT_EQ(qfanhw.DHPNMQ, 0.0f);
  EXPECT_TRUE(contains(raised(), 3078));
  EXPECT_EQ(status, 2);
}

// Without fans: terms 1-7 and 11-13 stay 0, the outlet pressure follows from
// the rows and louvres, and the louvres take the bundle's own mass flux.
TEST_F(XsideField, UnitWithoutFans) {
  qgunit.JTPFAQ = 3;
  qfanhw.JTPLVQ = 5;
  qfanhw.PKLVIQ = 2.0f;
  upunit.GFARBU = 270.0f;  // 10 kg/(m2 s) over the 27 m2 face
  keld::engine::XsideField f;
  int status = 2;
  march(f, status);
  PXACAL(kRhoIn, 0.0f, kPsari, f, status);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13})
    EXPECT_EQ(f.PDARX(k), 0.0f) << k;
  EXPECT_GT(f.PDARX(10), 0.0f);
  // 2 heads of 10 kg/(m2 s) at the outlet density, below 100/(2 x 1.2) x 2.
  EXPECT_LT(f.PDARX(10), 2.0f * 100.0f / (2.0f * 1.05f));
  EXPECT_GT(f.PDARX(10), 2.0f * 100.0f / (2.0f * 1.2f));
  EXPECT_EQ(f.PSAR7, kPsari);
  EXPECT_FLOAT_EQ(f.PSARO, kPsari - f.PDARX(9) - f.PDARX(10));
}

TEST_F(XsideField, LouvreCoefficientAtZeroAngleByType) {
  qgunit.JTPFAQ = 2;
  const float kTypeTerm[4] = {0.25f, 0.35f, 0.41f, 0.05f};
  FArray<float, 13> base;
  int status = 2;
  PXAINL(kRhoIn, kFanFlow, base, status);
  const float a = qfanhw.ACRTPQ;
  const float hbi = a * a * std::pow(kFanFlow / qfanhw.ACFAFQ, 2.0f) / (2.0f * kRhoIn);
  for (int type = 1; type <= 4; ++type) {
    qfanhw.JTPLVQ = type;
    FArray<float, 13> p;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_TRUE(relativelyNear(p(10) / hbi, kTypeTerm[type - 1], 1e-4f)) << type;
  }
}

// A louvre angle of 90 degrees or more stops the case before any term.
TEST_F(XsideField, LouvreAngleOfNinetyStops) {
  for (float angle : {90.0f, 120.0f}) {
    qfanhw.JTPLVQ = 1;
    qfanhw.ANLVOQ = angle;
    FArray<float, 13> p;
    int status = 2;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(p(1), 0.0f);
  }
  EXPECT_EQ(fatals(), (std::vector<int>{5505, 5505}));
}

TEST_F(XsideField, FanInletLossByType) {
  struct Case {
    int type;
    float forced, induced;
  };
  const Case cases[] = {{1, 0, 0}, {6, 0, 0}, {2, 0.3f, 0.2f}, {0, 0.5f, 0.3f}, {9, 0.5f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    qfanhw.JTPFIQ = c.type;
    qgunit.JTPFAQ = 1;
    FArray<float, 13> p;
    int status = 2;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_NEAR(p(3), c.forced * 333.56768f, 0.02f);
    qgunit.JTPFAQ = 2;
    FArray<float, 13> q;
    PXAINL(kRhoIn, kFanFlow, q, status);
    q(9) = 100.0f;
    PXAOUT(kRhoIn, kRhoIn, kRhoIn, kFanFlow, q, status);
    EXPECT_NEAR(q(3), c.induced * 333.56768f, 0.02f);
  }
}

// Fan sizing: a given diameter equal to the bay width is resized; a sized one
// that does not fit the bay takes 90 % of it; one longer than the plenum
// length per fan takes 99 % of that.
TEST_F(XsideField, FanSizing) {
  FArray<float, 13> p;
  int status = 2;
  qfanhw.DIFAEQ = 3.1524f;  // the bay width
  PXAINL(kRhoIn, kFanFlow, p, status);
  const float sized = 2.0f * std::sqrt(0.4f * 9.0f * 3.0f / (2.0f * 3.14159f));
  EXPECT_FLOAT_EQ(qfanhw.DIFAEQ, sized);
  EXPECT_EQ(raised(), (std::vector<int>{4519}));

  qgunit.NFABYQ = 1;  // one fan: 40 % of 27 m2 needs 3.7 m, above the bay
  qfanhw.DIFAEQ = 0.0f;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_FLOAT_EQ(qfanhw.DIFAEQ, 0.9f * 3.1524f);
  EXPECT_TRUE(contains(raised(), 4520));

  qgunit.NFABYQ = 4;  // plenum length 2.25 m per fan
  qfanhw.DIFAEQ = 3.0f;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_FLOAT_EQ(qfanhw.DIFAEQ, 0.99f * 2.25f);
  EXPECT_TRUE(contains(raised(), 4521));
}

// Sides from which a fan draws air, seen through the limit height of the
// forced ground-clearance coefficient: K_G is 0 at h = 1.2 D / sqrt(n_s)
// and positive just below; 4501 at that height only for n_s = 0.5.
TEST_F(XsideField, SidesAndGroundClearanceLimit) {
  struct Case {
    int bays, fans;
    float ns;
  };
  const Case cases[] = {{1, 1, 4}, {1, 2, 3}, {2, 1, 3}, {1, 3, 2},   {3, 1, 2},
                        {2, 2, 2}, {2, 3, 1}, {3, 2, 1}, {3, 3, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ns);
    resetCommons();
    SetUp();
    qgbund.DDBNLQ = 30.0f;  // long enough for three fans of 3 m
    qgunit.NBYUNQ = c.bays;
    qgunit.NFABYQ = c.fans;
    qfanhw.DHUNCQ = 1.2f * 3.0f / std::sqrt(c.ns);
    FArray<float, 13> p;
    int status = 2;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_NEAR(p(1), 0.0f, 1e-3f);
    EXPECT_EQ(contains(raised(), 4501), c.ns == 0.5f);
    qfanhw.DHUNCQ *= 0.9f;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_GT(p(1), 0.0f);
  }
}

TEST_F(XsideField, GivenSidesWithinToleranceRaiseNothing) {
  FArray<float, 13> p;
  int status = 2;
  qfanhw.DHUNCQ = 5.0f;
  qfanhw.SDFANQ = 3.000005f;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_TRUE(raised().empty());
  qfanhw.SDFANQ = 2.0f;
  PXAINL(kRhoIn, kFanFlow, p, status);
  EXPECT_EQ(raised(), std::vector<int>{4526});
}

// The working set holds every fan section the grid allows (72 elements along
// the bundle over 17 groups is more than a fixed 1200 entries); a section
// outside the grid is refused with 3535.
TEST_F(XsideField, WorkingSetIsSizedFromTheCase) {
  TubeGroups& tg = tubeGroups;
  tg.NTURM = 20;
  tg.NTURW = 1;
  tg.NTUGM = 17;
  qgbund.NTURWQ = 1;
  for (int g = 1; g <= 17; ++g) {
    tg.group(g, 1, 2) = 1;
    tg.feed(g, 1, 2) = 1;
  }
  qairdv.JIDARQ = 1;
  qairdv.NBNDIQ = 72;
  qairdv.NBNDHQ = 72;
  keld::engine::XsideField f;
  int status = 2;
  f.size(status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(f.psarl().size(), 72u * 17u);
  f.PSARL(72, 17) = 1.0f;

  qairdv.NBNDHQ = 73;
  f.size(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(f.psarl().empty());
  EXPECT_EQ(fatals(), std::vector<int>{3535});
}

// With one tube row every air path is that row alone, and the steam-coil
// term is the flux-weighted mean of the row-0 drops.
TEST_F(XsideField, OneRowWithSteamCoilAndDistributedInlet) {
  TubeGroups& tg = tubeGroups;
  tg.NTURW = 1;
  qgbund.NTURWQ = 1;
  qfanhw.JSCIDQ = 1;
  qairdv.JIDARQ = 1;
  qairdv.NBNDIQ = 2;
  qairdv.NBNDHQ = 2;
  qairdv.GXARI.flat(0) = 0.5f;
  qairdv.GXARI.flat(1) = 1.5f;
  tg.group(1, 1, 2) = 3;
  tg.group(2, 1, 2) = 1;
  tg.feed(1, 1, 2) = 1;
  tg.feed(2, 1, 2) = 1;
  keld::engine::XsideField f;
  int status = 2;
  f.size(status);
  for (int g = 1; g <= 2; ++g) {
    f.PDARL(1, g, 0) = 10.0f;  // element 1 at half the mean flux
    f.PDARL(2, g, 0) = 30.0f;
    f.PDARL(1, g, 1) = 50.0f * g;
    f.PDARL(2, g, 1) = 70.0f * g;
    for (int s = 1; s <= 2; ++s)
      f.TTARS(s, g, 1) = 300.0f;
  }
  PXAINL(kRhoIn, kFanFlow, f.PDARX, status);
  f.PSARO = f.PSAR7 = kPsari;
  PXACAL(kRhoIn, kFanFlow, kPsari, f, status);
  EXPECT_FLOAT_EQ(f.PDARX(8), (0.5f * 10.0f + 1.5f * 30.0f) / 2.0f);
  for (int g = 1; g <= 2; ++g)
    for (int b = 1; b <= 2; ++b)
      EXPECT_FLOAT_EQ(f.PSARL(b, g), f.PSAR7 - f.PDARX(8) - f.PDARL(b, g, 1));
  EXPECT_FLOAT_EQ(f.TTARO, 300.0f);
}

// The inlet factor of a tube step: with NBNDI = NTUSP step i reads element
// i; with 2 elements and 4 steps steps 1 and 2 read element 1; with 4
// elements and 2 steps each step middle sits on an element edge and mixes
// the two elements.
TEST_F(XsideField, InletFactorOfATubeStep) {
  qairdv.JIDARQ = 1;
  struct Case {
    int elements, steps, s;
    float expected;
  };
  // GXARI(i, 1) = i.
  const Case cases[] = {{3, 3, 1, 1}, {3, 3, 2, 2}, {3, 3, 3, 3},    {2, 4, 1, 1},
                        {2, 4, 2, 1}, {2, 4, 3, 2}, {4, 2, 1, 1.5f}, {4, 2, 2, 3.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements * 100 + c.steps * 10 + c.s);
    qairdv.NBNDIQ = c.elements;
    qgtube.NTUSPQ = c.steps;
    for (int i = 1; i <= c.elements; ++i)
      qairdv.GXARI.flat(i - 1) = static_cast<float>(i);
    EXPECT_FLOAT_EQ(inletFluxFactor(c.s, 0.0f, 1), c.expected);
  }
  qairdv.JIDARQ = 2;
  EXPECT_EQ(inletFluxFactor(1, 0.0f, 1), 1.0f);
}

// The plenum length per fan by the bundle angle, seen through the area ratio
// a = fan area / (L_p W_p): 90 degrees exactly keeps the full length, 60 and
// 120 degrees take half of it, an A-frame twice the cosine over half the width.
TEST_F(XsideField, PlenumLengthByBundleAngle) {
  qgbund.DDBNLQ = 18.0f;  // 9 m per fan
  struct Case {
    float angle;
    int shape;
    float Lp, Wp;
  };
  const Case cases[] = {
      {0, 1, 9, 3}, {90, 1, 9, 3}, {60, 1, 4.5f, 3}, {120, 1, 4.5f, 3}, {60, 3, 9, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    qgunit.ANARFQ = c.angle;
    qgunit.JSHFAQ = c.shape;
    qfanhw.DIFAEQ = 1.0f;
    FArray<float, 13> p;
    int status = 2;
    PXAINL(kRhoIn, kFanFlow, p, status);
    EXPECT_TRUE(relativelyNear(qfanhw.ACRTPQ, 0.7853975f / (c.Lp * c.Wp), 1e-4f));
  }
}

// The traces of every level write the arrays of the field without reading
// outside them.
TEST_F(XsideField, TracesWriteTheField) {
  qmontr.JMNTRQ.fill(1);
  keld::engine::XsideField f;
  int status = 2;
  march(f, status);
  PXACAL(kRhoIn, kFanFlow, kPsari, f, status);
  const std::vector<std::string>* lines = platform::memoryRecords(xside_test::kMonitorUnit);
  ASSERT_NE(lines, nullptr);
  bool input = false, output = false;
  for (const std::string& l : *lines) {
    input = input || l.find("S/R PXACAL INPUT TRACE") != std::string::npos;
    output = output || l.find("S/R PXACAL MONITOR OUTPUT") != std::string::npos;
    EXPECT_EQ(l.find("NOT PRINTED"), std::string::npos) << l;
  }
  EXPECT_TRUE(input && output);
}

}  // namespace
}  // namespace keld::engine
