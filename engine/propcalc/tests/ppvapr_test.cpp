#include "engine/propcalc/ppvapr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "platform/tests/fp_traps.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace ppvapr_test {

// A component table of three points of ln p linear in 1/T: ln p = 22 - 2500 / T.
void setTable(int i, int n) {
  PPCMPD& c = ppcmpd;
  const float ts[3] = {250.0f, 300.0f, 350.0f};
  c.NCTPTS(i) = n;
  for (int k = 1; k <= n; ++k) {
    c.CMPTAB(k, 1, i) = ts[k - 1];
    c.CMPTAB(k, 7, i) = std::exp(22.0f - 2500.0f / ts[k - 1]);
  }
  c.TCRIT(i) = 450.0f;
  c.PCRIT(i) = std::exp(22.0f - 2500.0f / 450.0f);
}

float vapourPressure(int i, float t) {
  float p = -1.0f;
  PPVAPR(i, kVapourPressure, t, p);
  return p;
}

float saturationTemperature(int i, int mode, float p) {
  float t = -1.0f;
  PPVAPR(i, mode, t, p);
  return t;
}

class VapourPressure : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
  }
};

TEST_F(VapourPressure, SourceDecidesWhatEachModeReads) {
  struct Case {
    int kvpsrc;
    bool correlation;
    int mode;
    float in;
    float expected;
    const char* why;
  };
  const float tableP300 = std::exp(22.0f - 2500.0f / 300.0f);
  const Case cases[] = {
      {1, true, kVapourPressure, 300.0f, 1.0f, "non-condensable: neutral pressure"},
      {1, true, kSatTemp, 1.0e5f, 1.0f, "non-condensable: neutral temperature"},
      {1, true, kSatTempFromTable, 1.0e5f, 1.0f, "non-condensable even with mode -1"},
      {0, true, kSatTempFromTable, tableP300, 300.0f, "tabulated only: mode -1 reads the table"},
      {0, true, kSatTemp, tableP300, 1.0f, "tabulated only: mode 1 gives the neutral value"},
      {0, true, kVapourPressure, 300.0f, 1.0f, "tabulated only: mode 2 gives the neutral value"},
      {2, false, kVapourPressure, 300.0f, tableP300, "no correlation: the table in mode 2"},
      {2, false, kSatTemp, tableP300, 300.0f, "no correlation: the table in mode 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    setTable(1, 3);
    ppcmpd.KVPSRC(1) = c.kvpsrc;
    ppcmpd.VPCOFA(1) = c.correlation ? -5.0f : kUnset;
    const float out = c.mode == kVapourPressure ? vapourPressure(1, c.in)
                                                : saturationTemperature(1, c.mode, c.in);
    EXPECT_NEAR(out, c.expected, 1.0e-4f * c.expected);
  }
}

TEST_F(VapourPressure, CorrelationAndItsInverseAgree) {
  for (int i = 1; i <= 5; ++i) {
    const vletest::Component& a = vletest::kAlkanes[static_cast<std::size_t>(i - 1)];
    for (double tr : {0.35, 0.5, 0.7, 0.9, 0.99}) {
      SCOPED_TRACE(a.name);
      const float t = static_cast<float>(tr * a.tc);
      const float p = vapourPressure(i, t);
      EXPECT_NEAR(std::log(p), vletest::wilsonLnP(a, t), 2.0e-5 * std::fabs(std::log(p)));
      // The false position stops within 0.001 in ln p of the correlation.
      const float ts = saturationTemperature(i, kSatTemp, p);
      EXPECT_NEAR(vletest::wilsonLnP(a, ts), std::log(p), 0.0011);
    }
  }
  // At Tc the Wagner form gives pc exactly; at TVPLOW still the correlation.
  EXPECT_FLOAT_EQ(vapourPressure(1, ppcmpd.TCRIT(1)), ppcmpd.PCRIT(1));
  EXPECT_NEAR(std::log(vapourPressure(1, ppcmpd.TVPLOW(1))), ppcmpd.VPLNLO(1), 1.0e-4);
}

TEST_F(VapourPressure, OutsideTheCorrelationTheLineThroughItsEnds) {
  // Wagner coefficients that are not linear in 1/T, so that the line differs.
  PPCMPD& c = ppcmpd;
  c.VPCOFB(2) = 1.5f;
  float tlo = c.TVPLOW(2), plo = 0.0f;
  PPVAPR(2, kVapourPressure, tlo, plo);
  c.VPLNLO(2) = std::log(plo);
  const double tc = c.TCRIT(2), lc = std::log(c.PCRIT(2)), t0 = tlo, l0 = c.VPLNLO(2);
  const double b = t0 * tc * (lc - l0) / (tc - t0), a = lc + b / tc;
  // Above pc: the line gives T directly.
  const float p = 1.5f * c.PCRIT(2);
  EXPECT_NEAR(saturationTemperature(2, kSatTemp, p), b / (a - std::log(p)), 1.0e-3);
  // Below TVPLOW in mode 2, and never below exp(-6).
  EXPECT_NEAR(std::log(vapourPressure(2, 0.8f * tlo)), a - b / (0.8 * t0), 1.0e-4);
  EXPECT_FLOAT_EQ(vapourPressure(2, 5.0f), std::exp(-6.0f));
}

TEST_F(VapourPressure, TableInterpolationAndItsLimits) {
  ppcmpd.KVPSRC(1) = 2;
  ppcmpd.VPCOFA(1) = kUnset;
  setTable(1, 3);
  // Between points, beyond the last point (towards the critical point) and
  // below the first: all on the line ln p = 22 - 2500 / T.
  for (float t : {275.0f, 400.0f, 200.0f}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(std::log(vapourPressure(1, t)), 22.0f - 2500.0f / t, 1.0e-4);
    EXPECT_NEAR(saturationTemperature(1, kSatTemp, std::exp(22.0f - 2500.0f / t)), t, 0.01f);
  }
  // One point: the interval runs from it to the critical point on both sides,
  // and ln p beyond 20 is compressed to 20 + ln(L / 20).
  setTable(1, 1);
  ppcmpd.CMPTAB(1, 7, 1) = std::exp(24.0f);
  ppcmpd.PCRIT(1) = std::exp(26.0f);
  for (float t : {400.0f, 200.0f}) {
    SCOPED_TRACE(t);
    const float raw = 26.0f - 2.0f * 250.0f * (450.0f - t) / (t * 200.0f);
    EXPECT_NEAR(std::log(vapourPressure(1, t)), 20.0f + std::log(raw / 20.0f), 1.0e-4);
  }
}

// A table that cannot close the interval a value needs (no points, a point
// without a positive temperature or pressure, no critical point beyond the
// last point) gives the neutral value; an interval of zero width gives the
// value of its point; a pressure beyond the reach of the table's line never
// boils. Nothing of it traps.
TEST_F(VapourPressure, TableThatCannotCloseItsIntervalGivesTheNeutralValue) {
  const platform::test::FpTraps traps;
  const float p300 = std::exp(22.0f - 2500.0f / 300.0f);
  const float p350 = std::exp(22.0f - 2500.0f / 350.0f);
  struct Case {
    int n;             // table points of setTable
    void (*change)();  // what is taken from the table
    int mode;
    float in;
    float expected;
    const char* why;
  };
  const Case cases[] = {
      {0, [] {}, kVapourPressure, 300.0f, 1.0f, "no table points"},
      {0, [] {}, kSatTemp, 1.0e5f, 1.0f, "no table points, mode 1"},
      {0, [] { ppcmpd.TCRIT(1) = kUnset; }, kVapourPressure, kUnset, 1.0f,
       "no table points and an unset temperature"},
      {3, [] { ppcmpd.CMPTAB(2, 7, 1) = 0.0f; }, kVapourPressure, 275.0f, 1.0f,
       "a point of the interval with no pressure"},
      {3, [] { ppcmpd.CMPTAB(2, 7, 1) = kUnset; }, kSatTemp, 1.0e5f, 1.0f,
       "a point of the interval with an unset pressure"},
      {3, [] { ppcmpd.CMPTAB(1, 1, 1) = -5.0f; }, kVapourPressure, 200.0f, 1.0f,
       "a point of the interval with a negative temperature"},
      {1, [] { ppcmpd.PCRIT(1) = kUnset; }, kVapourPressure, 280.0f, 1.0f,
       "one point and no critical pressure"},
      {3, [] { ppcmpd.TCRIT(1) = kUnset; }, kSatTemp, 2.0e9f, 1.0f,
       "beyond the last point without a critical temperature"},
      {3, [] {}, kVapourPressure, -10.0f, 1.0f, "a negative temperature"},
      {3, [] {}, kSatTemp, 0.0f, 1.0f, "no pressure"},
      {3, [] { ppcmpd.TCRIT(1) = 350.0f; }, kVapourPressure, 360.0f, p350,
       "the critical point at the last point's temperature"},
      {3, [] { ppcmpd.CMPTAB(2, 7, 1) = ppcmpd.CMPTAB(1, 7, 1); }, kSatTemp, 1.0e5f, 250.0f,
       "two points at one pressure"},
      {3, [] {}, kSatTemp, 1.0e14f, 1.0e6f, "beyond where the line reaches 1/T = 0"},
      {3, [] {}, kSatTemp, p300, 300.0f, "a usable table still interpolates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    ppcmpd.KVPSRC(1) = 2;
    ppcmpd.VPCOFA(1) = kUnset;
    setTable(1, c.n);
    c.change();
    const float out = c.mode == kVapourPressure ? vapourPressure(1, c.in)
                                                : saturationTemperature(1, c.mode, c.in);
    EXPECT_NEAR(out, c.expected, 1.0e-4f * c.expected);
  }
}

TEST_F(VapourPressure, AntoineDenominatorHeldAtHalfTheTemperature) {
  PPCMPD& c = ppcmpd;
  c.VPCOFA(1) = 20.0f;
  c.VPCOFB(1) = 2000.0f;
  c.VPCOFC(1) = -60.0f;
  c.VPCOFD(1) = 2.0e15f;
  c.TVPLOW(1) = 100.0f;
  EXPECT_NEAR(std::log(vapourPressure(1, 110.0f)), 20.0f - 2000.0f / 55.0f, 1.0e-4);
  EXPECT_NEAR(std::log(vapourPressure(1, 150.0f)), 20.0f - 2000.0f / 90.0f, 1.0e-4);
}

}  // namespace ppvapr_test
}  // namespace keld::engine
