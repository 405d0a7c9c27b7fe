#include "engine/control/air_inlet.h"

#include <gtest/gtest.h>

namespace keld::engine {
namespace {

TEST(AirInlet, AtmosphericPressureAtAltitude) {
  EXPECT_FLOAT_EQ(atmosphericPressure(0.0f), 101326.2f);
  // U.S. Standard Atmosphere 1976: the fit keeps within 0.01 % up to 2000 m.
  struct Level {
    float z;
    float p;
  };
  for (const Level& l : {Level{500.0f, 95460.8f}, Level{1000.0f, 89874.6f},
                         Level{1500.0f, 84556.0f}, Level{2000.0f, 79495.2f}}) {
    SCOPED_TRACE(l.z);
    EXPECT_NEAR(atmosphericPressure(l.z), l.p, 1e-4f * l.p);
  }
  EXPECT_GT(atmosphericPressure(-500.0f), 101326.2f) << "below sea level the pressure rises";
}

TEST(AirInlet, HumidityRatioFromRelativeHumidity) {
  const float psat = 2000.0f;
  const float p = 100000.0f;
  float w = -1.0f;
  ASSERT_TRUE(humidityRatioFromRelative(50.0f, psat, p, w));
  EXPECT_NEAR(w, 0.622f * 1000.0f / 99000.0f, 1e-9f);
  ASSERT_TRUE(humidityRatioFromRelative(0.0f, psat, p, w));
  EXPECT_EQ(w, 0.0f);

  // Saturated air: 100 per cent gives the saturation humidity ratio, apart from
  // the slightly different molar-mass ratio of the checks (0.621547).
  float wsat = 0.0f;
  ASSERT_TRUE(humidityRatioFromRelative(100.0f, psat, p, w));
  ASSERT_TRUE(saturationHumidityRatio(psat, p, wsat));
  EXPECT_NEAR(w / wsat, 0.622f / 0.621547f, 1e-6f);
}

TEST(AirInlet, SaturatedAtTheTotalPressureHasNoHumidityRatio) {
  // 100 per cent humidity where the saturation pressure reaches the total
  // pressure: the vapour would be all of the air. No value is produced, rather
  // than a division by zero or a negative humidity ratio.
  float w = 0.5f;
  EXPECT_FALSE(humidityRatioFromRelative(100.0f, 100000.0f, 100000.0f, w));
  EXPECT_FALSE(humidityRatioFromRelative(80.0f, 150000.0f, 100000.0f, w));
  EXPECT_FALSE(saturationHumidityRatio(100000.0f, 100000.0f, w));
  EXPECT_FALSE(saturationHumidityRatio(120000.0f, 100000.0f, w));
  EXPECT_EQ(w, 0.5f) << "the humidity ratio is left as it was";
  EXPECT_TRUE(humidityRatioFromRelative(99.0f, 100000.0f, 100000.0f, w));
  EXPECT_GT(w, 0.0f);
}

}  // namespace
}  // namespace keld::engine
