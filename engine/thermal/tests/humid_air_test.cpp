#include "engine/thermal/humid_air.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/air_inlet.h"
#include "engine/control/messages.h"
#include "engine/control/prpsel.h"
#include "engine/control/seams.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/thermal_seams.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace humid_air_test {

float water(int code, float t) {
  float value = 0.0f;
  WATPRP(value, t, code);
  return value;
}

float dry(int code, float p, float t) {
  float value = -1.0f;
  DRYPRP(p, t, value, code);
  return value;
}

float saturationTemperature(float p) {
  float t = -99.0f;
  WATPRP(p, t, 12);
  return t;
}

const MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

class HumidAir : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetStreamTableServices();
    engineSeams().MonitorPrintLine = [this](std::string_view line) { monitor_.emplace_back(line); };
  }
  void TearDown() override {
    resetSeams();
    resetStreamTableServices();
  }
  std::vector<std::string> monitor_;
};

// ---------------------------------------------------------------- liquid water

TEST(Water, SaturationPressureFitAgainstTheSteamTables) {
  // NBS/NRC Steam Tables (1984), saturation pressure by temperature
  // (data/reference/water/nbs-nrc-1984-table-values.csv). The exponential fit
  // keeps within 0.6 % from the triple point to 250 deg C.
  struct Point {
    float t;
    float p;
  };
  const Point points[] = {{0.01f, 611.73f},    {5.0f, 872.6f},      {50.0f, 12344.0f},
                          {100.0f, 101320.0f}, {150.0f, 475720.0f}, {200.0f, 1553700.0f},
                          {250.0f, 3973700.0f}};
  for (const Point& pt : points) {
    SCOPED_TRACE(pt.t);
    EXPECT_NEAR(water(8, pt.t), pt.p, 0.006f * pt.p);
  }
}

TEST(Water, SaturationTemperatureAgainstTheSteamTables) {
  // NBS/NRC Steam Tables (1984), saturation temperature by pressure (bar), same
  // file: the inverse of the pressure fit keeps within 0.2 K up to 10 bar,
  // the range of the vapour pressures of humid air, and within 6 K up to
  // 200 bar (the fit's 0.6 % grows towards the critical point). The file's value at 2 bar (120.443 deg C) is a doubtful
  // transcription and is not tested.
  struct Point {
    float bar;
    float t;
    float tolerance;
  };
  const Point points[] = {{0.0061173f, 0.01f, 0.2f}, {0.012f, 9.655f, 0.2f},
                          {0.025f, 21.08f, 0.2f},    {0.25f, 64.98f, 0.2f},
                          {1.0f, 99.632f, 0.2f},     {10.0f, 179.916f, 0.2f},
                          {50.0f, 263.977f, 0.5f},   {100.0f, 311.031f, 2.0f},
                          {200.0f, 365.8f, 6.0f}};
  for (const Point& pt : points) {
    SCOPED_TRACE(pt.bar);
    EXPECT_NEAR(saturationTemperature(pt.bar * 1e5f), pt.t, pt.tolerance);
  }
}

// Below the pole of the saturation pressure fit (-228.6 deg C, which an unset
// temperature of 1E-20 K lies beyond) there is no water vapour: 0, not an
// overflow or a division by zero.
TEST(Water, SaturationPressureBeyondThePoleOfTheFitIsZero) {
  for (const float t : {-195.0f, -228.6f, -250.0f, -273.15f, -1.0e30f}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(water(8, t), 0.0f) << "no pressure below the smallest normal float";
    EXPECT_EQ(water(9, t), 0.0f) << "nor a saturated vapour density";
  }
  const float cold = water(8, -150.0f);
  EXPECT_GT(cold, 1.0e-12f) << "the fit falls towards 0 above its pole";
  EXPECT_LT(cold, 1.0e-10f);
}

// The saturation pressure and the saturation temperature are one line:
// code 12 of code 8 gives the temperature back from -40 to 60 deg C (winter
// inlets to hot days) and up to 250 deg C, and any pressure above 0 gives a
// finite temperature that rises with it, down to the fit's pole.
TEST(Water, SaturationTemperatureInvertsTheSaturationPressure) {
  for (float t = -40.0f; t <= 250.0f; t += 0.5f) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(saturationTemperature(water(8, t)), t, 0.01f);
  }
  float previous = -1000.0f;
  for (double p = 1.0e-45; p < 3.0e7; p *= 1.7) {
    SCOPED_TRACE(p);
    const float t = saturationTemperature(static_cast<float>(p));
    ASSERT_TRUE(std::isfinite(t));
    EXPECT_GT(t, -228.6f);
    EXPECT_GE(t, previous);
    previous = t;
  }
}

TEST(Water, SaturatedStatesAgainstTheSteamTables) {
  // IAPS-84 saturated liquid and vapour at 300 K and 373.15 K
  // (data/reference/water/check-values.csv, rows T01-T04). The fits agree to
  // within 1 % here.
  struct State {
    float kelvin;
    float psat, rhoL, cpL, muL, kL, rhoV, latent, cpV, muV, kV;
  };
  const State states[] = {
      {300.0f, 3535.734f, 996.5235f, 4183.389f, 0.0008542275f, 0.6102484f, 0.02557752f,
       2549629.36f - 112492.34f, 1888.658f, 9.918942e-06f, 0.01867188f},
      {373.15f, 101321.997f, 958.3926f, 4217.071f, 0.00028183189f, 0.6791135f, 0.5975017f,
       2675725.52f - 419063.53f, 2044.031f, 1.226838e-05f, 0.02509315f},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.kelvin);
    const float t = s.kelvin - 273.15f;
    const struct {
      int code;
      float expected;
    } rows[] = {{8, s.psat}, {1, s.rhoL},    {2, s.cpL}, {3, s.muL}, {4, s.kL},
                {9, s.rhoV}, {10, s.latent}, {5, s.cpV}, {6, s.muV}, {7, s.kV}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.code);
      EXPECT_NEAR(water(r.code, t), r.expected, 0.01f * r.expected);
    }
  }
}

TEST(Water, FitsAtTheirAnchorPoints) {
  EXPECT_EQ(water(3, 20.0f), 0.001002f) << "viscosity at 20 deg C";
  EXPECT_EQ(water(1, 5.0f), 1000.0f) << "density maximum at 5 deg C";
  EXPECT_NEAR(saturationTemperature(water(8, 0.0f)), 0.0f, 1.0e-4f);
  EXPECT_EQ(saturationTemperature(0.0f), 0.0f) << "no logarithm of a pressure of 0";
  EXPECT_EQ(saturationTemperature(-100.0f), 0.0f);
  EXPECT_EQ(water(0, 30.0f), water(1, 30.0f)) << "an unknown code is the liquid density";
  EXPECT_EQ(water(13, 30.0f), water(1, 30.0f));
  // Code 9 forms the vapour density from the saturation pressure of code 8.
  const float ps = water(8, 60.0f);
  EXPECT_FLOAT_EQ(water(9, 60.0f),
                  ps / (461.4f * (1.0f - 6.8542e-6f * std::pow(ps, 0.6682f)) * (60.0f + 273.16f)));
  // IAPWS release on the surface tension of ordinary water (1994): 58.91 mN/m at 100 deg C.
  EXPECT_NEAR(water(11, 100.0f), 0.05891f, 0.0005f);
}

// -------------------------------------------------------------------- dry air

TEST(DryAir, DatumAndDensityAtNormalConditions) {
  EXPECT_NEAR(dry(4, 101325.0f, 273.15f), 0.0f, 2.0f) << "enthalpy datum, within 0.002 K";
  EXPECT_NEAR(dry(5, 101325.0f, 273.15f), 1.293f, 0.0005f);
  EXPECT_EQ(dry(6, 101325.0f, 300.0f), -1.0f) << "an unknown code leaves the value";
}

TEST(DryAir, SpecificHeatIsTheSlopeOfTheEnthalpy) {
  for (float t : {250.0f, 300.0f, 450.0f, 700.0f, 890.0f, 1000.0f, 1500.0f}) {
    SCOPED_TRACE(t);
    const float p = 200000.0f;
    const double slope = (static_cast<double>(dry(4, p, t + 0.5f)) - dry(4, p, t - 0.5f)) / 1.0;
    EXPECT_NEAR(slope, dry(1, p, t), 2e-4 * dry(1, p, t));
  }
  // The two branches meet to within 1 % at 900 K; 900 K takes the polynomial.
  const float below = dry(1, 101325.0f, 900.0f);
  const float above = dry(1, 101325.0f, 900.001f);
  EXPECT_NEAR(above, below, 0.01f * below);
  EXPECT_NE(above, below);
  EXPECT_NEAR(dry(4, 101325.0f, 900.001f), dry(4, 101325.0f, 900.0f),
              0.01f * dry(4, 101325.0f, 900.0f));
}

// ------------------------------------------------------------------- humid air

TEST(HumidAirRatio, RelativeHumidityAtRoomConditions) {
  // 20 deg C, 50 % and 100 kPa: psychrometric tables give 0.00736 kg/kg.
  float w = 0.0f;
  ASSERT_TRUE(humidityRatioFromRelative(50.0f, water(8, 20.0f), 100000.0f, w));
  EXPECT_NEAR(w, 0.00736f, 0.0001f);
}

TEST_F(HumidAir, HumidityRatioAndRelativeHumidityAgree) {
  // From a relative humidity to a humidity ratio and back through the vapour
  // pressure, as the input transfer turns a relative humidity into a
  // humidity ratio (over water at every temperature, by the saturation
  // pressure); the dew point then lies where the saturation pressure equals
  // that vapour pressure, and saturated air is at its dry bulb: every dry
  // bulb of a winter or summer inlet, -40 to 60 deg C, at 0.8, 1.0 and
  // 1.2 bar.
  for (const float p : {80000.0f, 100000.0f, 120000.0f}) {
    for (float tc = -40.0f; tc <= 60.0f; tc += 2.5f) {
      for (float percent : {10.0f, 50.0f, 90.0f, 100.0f}) {
        SCOPED_TRACE(::testing::Message() << tc << " deg C, " << percent << " %, " << p << " Pa");
        const float psat = water(8, tc);
        float w = 0.0f;
        ASSERT_TRUE(humidityRatioFromRelative(percent, psat, p, w));
        EXPECT_NEAR(w / (w + 0.622f) * p / psat * 100.0f, percent, 1e-4f * percent);

        float h = 0.0f;
        float t = tc + 273.15f;
        float hdew = 0.0f;
        float tdew = 0.0f;
        int status = 0;
        XXTHG(w, p, h, t, hdew, tdew, 2, 1, status);
        ASSERT_EQ(status, 2);
        EXPECT_NEAR(tdew - 273.15f, saturationTemperature(percent / 100.0f * psat), 0.001f);
        EXPECT_NEAR(water(8, tdew - 273.15f), percent / 100.0f * psat,
                    1e-4f * percent * psat / 100.0f);
        if (percent == 100.0f) {
          EXPECT_NEAR(tdew, t, 0.01f) << "saturated air is at its dew point";
          EXPECT_NEAR(hdew, h, 0.002f * std::fabs(h) + 200.0f);
        }
      }
    }
  }
}

TEST_F(HumidAir, EnthalpyIsConsistentWithTheSpecificHeat) {
  // The slope of the enthalpy of humid air at fixed humidity equals the
  // specific heat of the property set (dry air and vapour by mass fraction).
  const float p = 100000.0f;
  for (float w : {0.0f, 0.005f, 0.02f, 0.1f}) {
    for (float t : {285.0f, 300.0f, 350.0f, 500.0f}) {
      SCOPED_TRACE(::testing::Message() << "W " << w << ", " << t << " K");
      auto enthalpy = [&](float temp) {
        float h = 0.0f;
        float hdew = 0.0f;
        float tdew = 0.0f;
        int status = 0;
        XXTHG(w, p, h, temp, hdew, tdew, 2, 1, status);
        EXPECT_EQ(status, 2);
        return static_cast<double>(h);
      };
      const double slope = (enthalpy(t + 0.5f) - enthalpy(t - 0.5f)) / 1.0;
      float rho, rhoL, cp, cpL, mu, muL, k, kL;
      int status = 2;
      AIRPRP(w, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, status);
      // The two dew points differ slightly (molar-mass ratio 0.622 against
      // 0.621547), and with them the vapour specific heat.
      EXPECT_NEAR(slope, cp, 1e-3 * cp);
    }
  }
}

TEST_F(HumidAir, TemperatureFromEnthalpyReturnsTheTemperature) {
  struct Case {
    int phase;
    float w;
    float t;
    const char* why;
  };
  const Case cases[] = {
      {1, 0.0f, 293.15f, "dry air"},
      {1, 0.0f, 1200.0f, "dry air above the polynomial range"},
      {2, 0.0073f, 293.15f, "humid air at room conditions"},
      {2, 0.0f, 293.15f, "humid air without moisture"},
      {2, 0.05f, 340.0f, "warm humid air"},
      {2, 0.001f, 263.15f, "cold humid air: the enthalpy is below zero"},
      {2, 0.0f, 273.15f, "humid air at the datum: the enthalpy is nearly zero"},
  };
  const float p = 101325.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    float h = 0.0f;
    float t = c.t;
    float hdew = 0.0f;
    float tdew = 0.0f;
    int status = 0;
    XXTHG(c.w, p, h, t, hdew, tdew, c.phase, 1, status);
    ASSERT_EQ(status, 2);
    t = 0.0f;
    XXTHG(c.w, p, h, t, hdew, tdew, c.phase, 2, status);
    EXPECT_EQ(status, 2);
    EXPECT_NEAR(t, c.t, 0.01f);
    EXPECT_EQ(recordOf(6006).occurrences, 0) << "the search met its tolerance";
    if (c.phase == 1) {
      EXPECT_EQ(hdew, 0.0f);
      EXPECT_EQ(tdew, 0.0f);
    }
  }
}

TEST_F(HumidAir, TemperatureSearchFindsTheRootOfTheFixedBisection) {
  // The temperature from the enthalpy is the one whose enthalpy is the given
  // one, to the search's tolerance, wherever the caller's estimate lies. The
  // reference is the fixed search: halving 50 K to 2001 K (dry air: 100 K
  // about 284 + 0.000902 H) on the enthalpy of mode 1, twenty-one times at
  // most, to 2E-5 H but at least 1 J/kg (dry air: 10 J/kg). A Newton step
  // short enough is taken without a further trial; the targets either side
  // of 900 K, where the enthalpy switches its formula, and the high
  // pressure, whose term bends the enthalpy most at low temperatures, test
  // that such a step still meets the tolerance.
  for (const float p : {101325.0f, 3.0e6f}) {
    const auto enthalpy = [&](int phase, float w, float t) {
      float h = 0.0f;
      float hdew = 0.0f;
      float tdew = 0.0f;
      int status = 0;
      XXTHG(w, p, h, t, hdew, tdew, phase, 1, status);
      EXPECT_EQ(status, 2);
      return h;
    };
    const auto bisection = [&](int phase, float w, float h) {
      const bool dryAir = phase == 1;
      const float tolerance = dryAir ? 10.0f : std::max(2.0e-5f * h, 1.0f);
      const float t0 = 284.0f + 0.000902f * h;
      float lo = dryAir ? t0 - 50.0f : 50.0f;
      float hi = dryAir ? t0 + 50.0f : 2001.0f;
      float t = 0.0f;
      for (int count = 1; count <= 21; ++count) {
        t = 0.5f * (lo + hi);
        const float hc = enthalpy(phase, w, t);
        if (std::fabs(hc - h) <= tolerance) break;
        (hc > h ? hi : lo) = t;
      }
      return std::pair{t, tolerance};
    };
    struct Air {
      int phase;
      float w;
      const char* what;
    };
    const Air airs[] = {{1, 0.0f, "dry air"},
                        {2, 0.0f, "humid air without moisture"},
                        {2, 0.008f, "humid air"},
                        {2, 0.2f, "humid air saturated near 70 deg C"},
                        {2, 2.0f, "nearly steam"}};
    for (const Air& air : airs) {
      for (float target :
           {220.0f, 263.15f, 273.15f, 300.0f, 345.5f, 450.0f, 700.0f, 899.0f, 901.0f}) {
        const float h = enthalpy(air.phase, air.w, target);
        const auto [reference, tolerance] = bisection(air.phase, air.w, h);
        for (float estimate :
             {target + 0.3f, target - 4.0f, target + 150.0f, 60.0f, 1900.0f, 0.0f, 5000.0f}) {
          SCOPED_TRACE(::testing::Message() << air.what << ", " << target << " K from " << estimate
                                            << " K at " << p << " Pa");
          resetCommons();
          float t = estimate;
          float h2 = h;
          float hdew = 0.0f;
          float tdew = 0.0f;
          int status = 0;
          XXTHG(air.w, p, h2, t, hdew, tdew, air.phase, 2, status);
          ASSERT_EQ(status, 2);
          EXPECT_EQ(recordOf(6006).occurrences, 0);
          EXPECT_EQ(h2, h) << "the target stays as it is";
          EXPECT_LE(std::fabs(enthalpy(air.phase, air.w, t) - h), tolerance);
          // Both within the tolerance of the target enthalpy; the specific heat
          // of these airs is above 900 J/kg K.
          EXPECT_NEAR(t, reference, 2.0f * tolerance / 900.0f + 1e-4f * target);
        }
      }
    }
  }
}

TEST_F(HumidAir, DryAirSearchOutsideItsBracketWarns) {
  // The dry-air search looks 50 K either side of 284 + 0.000902 H: at 100 bar a
  // target at 150 K lies outside, and the search ends at the bracket's upper end.
  const float p = 1.0e7f;
  const float target = 150.0f;
  float h = dry(4, p, target);
  const float upperEnd = 284.0f + 0.000902f * h + 50.0f;
  ASSERT_LT(upperEnd, target);
  float t = 0.0f;
  float hdew = 0.0f;
  float tdew = 0.0f;
  int status = 0;
  XXTHG(0.0f, p, h, t, hdew, tdew, 1, 3, status);
  EXPECT_EQ(status, 2) << "6006 is a warning";
  EXPECT_EQ(recordOf(6006).occurrences, 1);
  EXPECT_NEAR(t, upperEnd, 0.001f);
}

TEST_F(HumidAir, ColdDewPointUsesTheFixedVapourHeat) {
  // Dew point below 0 deg C: the vapour is superheated with 1864 J/kg K.
  const float p = 100000.0f;
  const float w = 0.001f;
  auto enthalpy = [&](float temp, float& tdew) {
    float h = 0.0f;
    float hdew = 0.0f;
    int status = 0;
    XXTHG(w, p, h, temp, hdew, tdew, 2, 1, status);
    return static_cast<double>(h);
  };
  float tdew = 0.0f;
  const double slope = enthalpy(300.5f, tdew) - enthalpy(299.5f, tdew);
  ASSERT_LT(tdew, 273.15f);
  EXPECT_NEAR(slope, (dry(1, p, 300.0f) + w * 1864.0f) / (1.0f + w), 0.1);
}

// However little vapour the air holds, its dew point is finite and below the
// air, its enthalpy tends to that of dry air, and its property set is that of
// dry air, with the engine's traps on (a vapour share whose products with the
// vapour properties underflow would stop the run at a denormal operand).
TEST_F(HumidAir, ATinyHumidityHasAColdDewPointAndDryAirProperties) {
  const platform::test::FpTraps traps;
  const float p = 101325.0f;
  const float t = 303.15f;
  const float dryH = dry(4, p, t);
  for (const float w : {1.0e-35f, 1.0e-20f, 1.0e-12f, 1.0e-8f, 1.0e-6f, 1.0e-5f}) {
    SCOPED_TRACE(w);
    float h = 0.0f;
    float hdew = 0.0f;
    float tdew = 0.0f;
    float temp = t;
    int status = 0;
    XXTHG(w, p, h, temp, hdew, tdew, 2, 1, status);
    EXPECT_EQ(status, 2);
    EXPECT_GE(tdew, 50.0f);
    EXPECT_LT(tdew, 273.15f);
    EXPECT_NEAR(h, dryH, 3.0e6f * w + 1.0f);
    float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f,
          kL = 0.0f;
    AIRPRP(w, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, status);
    EXPECT_NEAR(cp, dry(1, p, t), 2.0f * dry(1, p, t) * w + 0.01f);
    EXPECT_NEAR(mu, dry(2, p, t), 1.0e-3f * dry(2, p, t));
  }
}

// Humid air takes the ideal-gas density of its mixture, whatever the
// temperature up to the top of its range: the dry air's own density, which
// overflows an exponential above about 1830 K, is not formed for it.
TEST_F(HumidAir, HotHumidAirTakesTheMixtureDensityUnderTheTraps) {
  const platform::test::FpTraps traps;
  const float p = 101325.0f;
  const float w = 0.01f;
  const auto density = [&](float t) {
    float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f,
          kL = 0.0f;
    int status = 2;
    AIRPRP(w, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, status);
    EXPECT_TRUE(std::isfinite(cp) && cp > 0.0f && std::isfinite(mu) && mu > 0.0f &&
                std::isfinite(k) && k > 0.0f)
        << t;
    return rho;
  };
  const float cool = density(1000.0f);
  for (const float t : {1850.0f, 1900.0f, 2000.0f}) {
    EXPECT_NEAR(density(t) * t, cool * 1000.0f, 1.0e-5f * cool * 1000.0f) << t;
  }
}

TEST_F(HumidAir, ChecksOfTheConversion) {
  messagePosition = MessagePosition{7, 2, 3, 11};
  struct Case {
    int phase;
    int mode;
    float w;
    float t;
    int option;
    int message;
    const char* why;
  };
  const Case cases[] = {
      {0, 1, 0.0f, 300.0f, 0, 4016, "phase 0"},
      {4, 1, 0.0f, 300.0f, 0, 4016, "phase 4"},
      {-2, 1, 0.0f, 300.0f, 0, 4016, "phase -2"},
      {1, 0, 0.0f, 300.0f, 0, 4014, "mode 0"},
      {1, 6, 0.0f, 300.0f, 0, 4014, "mode 6"},
      {2, 1, -0.0001f, 300.0f, 0, 4015, "humidity ratio below the range"},
      {2, 1, 9.5f, 300.0f, 0, 4015, "humidity ratio above the range"},
      {1, 1, 0.0f, 49.9f, 0, 4013, "below 50 K"},
      {1, 1, 0.0f, 1301.5f, 0, 4013, "dry air above 1301 K"},
      {2, 1, 0.0f, 2001.5f, 0, 4013, "humid air above 2001 K"},
      {1, 1, 0.0f, 49.9f, 10, 4023, "below 50 K in the design option"},
      {1, 1, 0.0f, 50.0f, 0, 0, "50 K itself"},
      {1, 1, 0.0f, 1301.0f, 0, 0, "1301 K itself for dry air"},
      {2, 1, 0.0f, 2001.0f, 0, 0, "2001 K itself for humid air"},
      {2, 1, -0.00001f, 300.0f, 0, 0, "the lowest humidity ratio"},
      {2, 1, 9.0f, 300.0f, 0, 0, "the highest humidity ratio"},
      {1, 2, 0.0f, 0.0f, 0, 0, "the temperature is not checked when it is the result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qcntrl.JOPTNQ = c.option;
    float h = 300000.0f;
    float t = c.t;
    float hdew = 0.0f;
    float tdew = 0.0f;
    int status = 0;
    XXTHG(c.w, 100000.0f, h, t, hdew, tdew, c.phase, c.mode, status);
    EXPECT_EQ(status, c.message == 0 ? 2 : 1);
  }
}

TEST_F(HumidAir, ConversionMessagesQuoteTheValuesAndThePosition) {
  messagePosition = MessagePosition{7, 2, 3, 11};
  qcntrl.JUNOPQ = 2;
  float h = 0.0f;
  float t = 40.0f;
  float hdew = 0.0f;
  float tdew = 0.0f;
  int status = 0;
  XXTHG(0.0f, 100000.0f, h, t, hdew, tdew, 1, 1, status);
  const MessageRecord& temp = recordOf(4013);
  EXPECT_EQ(temp.realValues(1), 40.0f);
  EXPECT_EQ(temp.realValues(2), 50.0f);
  EXPECT_EQ(temp.realValues(3), 1301.0f);
  EXPECT_EQ(temp.unitKinds(1), 3);
  EXPECT_EQ(temp.unitKinds(3), 3);
  EXPECT_EQ(temp.intValues(1), 7);
  EXPECT_EQ(temp.intValues(2), 2);
  EXPECT_EQ(temp.intValues(3), 3);
  EXPECT_EQ(temp.unitSet, 2);

  qcntrl.JOPTNQ = 10;
  XXTHG(0.0f, 100000.0f, h, t, hdew, tdew, 2, 1, status);
  EXPECT_EQ(recordOf(4023).intValues(1), 11) << "the tube step";
  EXPECT_EQ(recordOf(4023).realValues(3), 2001.0f);

  XXTHG(12.0f, 100000.0f, h, t, hdew, tdew, 2, 1, status);
  EXPECT_EQ(recordOf(4015).realValues(1), 12.0f);
  EXPECT_EQ(recordOf(4015).realValues(2), -0.00001f);
  EXPECT_EQ(recordOf(4015).realValues(3), 9.0f);

  XXTHG(0.0f, 100000.0f, h, t, hdew, tdew, 5, 1, status);
  EXPECT_EQ(recordOf(4016).intValues(1), 5);
  EXPECT_EQ(recordOf(4016).intValues(2), 7);
}

TEST_F(HumidAir, TabulatedStreamGoesToThePropertyTables) {
  struct Call {
    int stream, zero, mode;
    float p, t, h, x;
  };
  std::vector<Call> calls;
  int flag = 0;
  streamTableServices().PPTVAL = [&](int stream, int zero, int mode, float p, float& t, float& h,
                                     float& x, float&, int& f) {
    calls.push_back({stream, zero, mode, p, t, h, x});
    t = 333.0f;
    f = flag;
  };
  float h = 50000.0f;
  float t = 0.0f;
  float hdew = 1.0f;
  float tdew = 1.0f;
  int status = 0;
  XXTHG(0.0f, 120000.0f, h, t, hdew, tdew, 3, 2, status);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].stream, 2);
  EXPECT_EQ(calls[0].zero, 0);
  EXPECT_EQ(calls[0].mode, 2);
  EXPECT_EQ(calls[0].p, 120000.0f);
  EXPECT_EQ(calls[0].h, 50000.0f);
  EXPECT_EQ(calls[0].x, 1.0f);
  EXPECT_EQ(t, 333.0f);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(hdew, 0.0f);

  flag = 1;
  XXTHG(0.0f, 120000.0f, h, t, hdew, tdew, -1, 2, status);
  EXPECT_EQ(status, 2) << "a table failure outside mode 5 is not fatal";
  XXTHG(0.0f, 120000.0f, h, t, hdew, tdew, -1, 5, status);
  EXPECT_EQ(status, 1) << "in mode 5 it is";
  EXPECT_EQ(monitor_.size(), 0u);
}

// Through the property package itself: a stream without tables fails its
// evaluation, and the dew point of mode 5 with it.
TEST_F(HumidAir, WithoutPropertyTablesTheTabulatedStreamFailsPlainly) {
  float h = 0.0f;
  float t = 300.0f;
  float hdew = 0.0f;
  float tdew = 0.0f;
  int status = 0;
  XXTHG(0.0f, 100000.0f, h, t, hdew, tdew, 3, 5, status);
  EXPECT_EQ(status, 1);
}

// ------------------------------------------------------------ property set

TEST_F(HumidAir, PropertySetByPhase) {
  const float p = 100000.0f;
  const float t = 300.0f;
  float rho, rhoL, cp, cpL, mu, muL, k, kL;
  int status = 5;

  AIRPRP(0.01f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 1, status);
  EXPECT_EQ(rho, dry(5, p, t));
  EXPECT_EQ(cp, dry(1, p, t));
  EXPECT_EQ(mu, dry(2, p, t));
  EXPECT_EQ(k, dry(3, p, t));
  EXPECT_EQ(rhoL, 0.0f) << "dry air has no condensate";
  EXPECT_EQ(status, 5) << "the status is never changed";

  // Humid air without moisture: the dry-air values, with the ideal-gas density;
  // the condensate is water at the lowest dew point, 0.01 deg C.
  AIRPRP(0.0f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, status);
  EXPECT_FLOAT_EQ(rho, p * 28.96f / (8314.3f * t));
  EXPECT_FLOAT_EQ(cp, dry(1, p, t));
  EXPECT_FLOAT_EQ(mu, dry(2, p, t));
  EXPECT_FLOAT_EQ(k, dry(3, p, t));
  EXPECT_EQ(rhoL, water(1, 0.01f));
  EXPECT_EQ(cpL, water(2, 0.01f));
  EXPECT_EQ(muL, water(3, 0.01f));
  EXPECT_EQ(kL, water(4, 0.01f));

  // Moist air is lighter than dry air, and its condensate is water at its dew point.
  AIRPRP(0.02f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, status);
  EXPECT_LT(rho, p * 28.96f / (8314.3f * t));
  EXPECT_GT(cp, dry(1, p, t));
  const float tdew = saturationTemperature(0.02f / (0.02f + 0.621547f) * p);
  EXPECT_EQ(cpL, water(2, tdew));

  AIRPRP(0.01f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 4, status);
  for (float v : {rho, rhoL, cp, cpL, mu, muL, k, kL})
    EXPECT_EQ(v, 0.0f) << "phase 4";
  AIRPRP(0.01f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 0, status);
  EXPECT_EQ(cp, dry(1, p, t)) << "phase 0 is taken as dry air";
}

// The moisture's dew point and water properties, and the last point's
// properties, are kept between calls. A point asked right after another that
// differs from it in one input (humidity ratio, pressure, temperature or
// phase) must give exactly what it gives after an unrelated point.
TEST_F(HumidAir, APointsValuesDoNotDependOnThePointAskedBefore) {
  struct Point {
    float w, p, t;
    int phase;
  };
  const std::vector<Point> points = {{0.010f, 101325.0f, 300.0f, 2}, {0.015f, 101325.0f, 300.0f, 2},
                                     {0.015f, 90000.0f, 300.0f, 2},  {0.015f, 90000.0f, 320.0f, 2},
                                     {0.015f, 90000.0f, 320.0f, 1},  {0.010f, 101325.0f, 300.0f, 1},
                                     {0.010f, 101325.0f, 300.0f, 2}};
  const Point unrelated{0.5f, 50000.0f, 600.0f, 2};
  struct Values {
    std::vector<float> air;       // AIRPRP's eight properties
    std::vector<float> enthalpy;  // XXTHG: h, hdew, tdew from t, then t from h + 1000 J/kg
  };
  const auto evaluate = [](const Point& q) {
    Values v;
    v.air.assign(8, 0.0f);
    int status = 2;
    AIRPRP(q.w, q.p, q.t, v.air[0], v.air[1], v.air[2], v.air[3], v.air[4], v.air[5], v.air[6],
           v.air[7], q.phase, status);
    float h = 0.0f, t = q.t, hdew = 0.0f, tdew = 0.0f;
    XXTHG(q.w, q.p, h, t, hdew, tdew, q.phase, 1, status);
    float h2 = h + 1000.0f, t2 = q.t;
    float hdew2 = 0.0f, tdew2 = 0.0f;
    XXTHG(q.w, q.p, h2, t2, hdew2, tdew2, q.phase, 2, status);
    v.enthalpy = {h, hdew, tdew, t2, hdew2, tdew2};
    return v;
  };
  std::vector<Values> alone;
  for (const Point& q : points) {
    evaluate(unrelated);
    alone.push_back(evaluate(q));
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    evaluate(points[i - 1]);
    const Values after = evaluate(points[i]);
    EXPECT_EQ(after.air, alone[i].air);
    EXPECT_EQ(after.enthalpy, alone[i].enthalpy);
    // Each point differs from the one before in what it gives, so a value
    // kept from that point would show.
    EXPECT_NE(alone[i].air, alone[i - 1].air);
    EXPECT_NE(alone[i].enthalpy, alone[i - 1].enthalpy);
  }
}

TEST_F(HumidAir, TabulatedStreamPropertiesComeFromItsTables) {
  int calls = 0;
  engineSeams().PPTINT = [&](int& stream, int& order, int& phase, float& t, float& p, int& f1,
                             int& f2, int& f3, int& f4, int& f5, float& r1, float& r2, float& r3,
                             float& r4, float&, int&) {
    ++calls;
    EXPECT_EQ(stream, 2);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(phase, 2);
    EXPECT_EQ(t, 310.0f);
    EXPECT_EQ(p, 150000.0f);
    EXPECT_EQ(f1 + f2 + f3 + f4 + f5, 5);
    r1 = 1.5f;
    r2 = 1100.0f;
    r3 = 2e-5f;
    r4 = 0.03f;
  };
  float rho, rhoL, cp, cpL, mu, muL, k, kL;
  int status = 2;
  AIRPRP(0.01f, 150000.0f, 310.0f, rho, rhoL, cp, cpL, mu, muL, k, kL, 3, status);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rho, 1.5f);
  EXPECT_EQ(cp, 1100.0f);
  EXPECT_EQ(mu, 2e-5f);
  EXPECT_EQ(k, 0.03f);
  EXPECT_EQ(rhoL + cpL + muL + kL, 0.0f);
}

TEST_F(HumidAir, PropertySelectorReachesTheHumidAirSet) {
  int stream = 2, order = 0, phase = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, status = 2;
  float t = 320.0f, p = 95000.0f, r1 = -1, r2 = -1, r3 = -1, r4 = -1, r5 = 0;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  EXPECT_EQ(r1, 0.0f) << "before installation the seam is not available";
  ASSERT_EQ(monitor_.size(), 1u);

  installThermalSeams();
  uarinl.GHARIU = 0.015f;
  qcntrl.JPHARQ = 2;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  float rho, rhoL, cp, cpL, mu, muL, k, kL;
  int s = 2;
  AIRPRP(0.015f, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, 2, s);
  EXPECT_EQ(r1, rho);
  EXPECT_EQ(r2, cp);
  EXPECT_EQ(r3, mu);
  EXPECT_EQ(r4, k);

  qcntrl.JPHARQ = 1;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  EXPECT_EQ(r1, dry(5, p, t)) << "the phase indicator of the case chooses dry air";
  EXPECT_EQ(monitor_.size(), 1u);
}

}  // namespace humid_air_test
}  // namespace keld::engine
