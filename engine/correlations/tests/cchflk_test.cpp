/*
 * Checks the critical heat flux lookup CCHFLK against its table of 21 qualities, 14 mass fluxes
 * and 15 pressures. The tests first compare stored rows, read directly and through the lookup at
 * the grid points, and then check the sign, the zero column and the largest value of the table.
 * The last test moves off the grid, where the value is interpolated, extrapolated in pressure and
 * mass flux, held at the ends of the quality axis and never allowed below zero.
 */
#include "engine/correlations/cchflk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/correlations/cchflk_table.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using CriticalHeatFlux = CorrelationTest;

// Starts from -1, which no table entry can equal, so a lookup that writes nothing fails the
// comparison.
float chf(float p, float g, float x) {
  float value = -1.0f;
  CCHFLK(p, g, x, value);
  return value;
}

// Takes indices from 1, with quality running fastest, then mass flux, then pressure; 294 is 21 *
// 14. The last entry (21, 14, 15) gives 20 + 273 + 4116 = 4409.
float entry(int quality, int massFlux, int pressure) {
  return kChfTable[static_cast<std::size_t>((quality - 1) + 21 * (massFlux - 1) +
                                            294 * (pressure - 1))];
}

// The three rows the package's own table carries, kW/m2, quality -0.5 to 1.0.
struct PackageRow {
  // Both indices count from 1, as entry() expects; the axis arrays need one less.
  int pressure;
  int massFlux;
  float kw[21];
};
constexpr PackageRow kPackageRows[] = {
    {1, 1, {3930, 3930, 3930, 3930, 3930, 3430, 2045, 1200, 1000, 980, 800,
            790,  780,  710,  486,  470,  454,  339,  225,  89,   0}},
    {13, 8, {6924, 6200, 5908, 4873, 4400, 4300, 4254, 4052, 3713, 3376, 3121,
             2827, 2393, 1844, 1061, 810,  595,  395,  350,  310,  0}},
    {15, 1, {1211, 1204, 1202, 1198, 1107, 1087, 1066, 1045, 907, 791, 692,
             607,  533,  467,  357,  269,  200,  150,  100,  50,  0}},
};

TEST_F(CriticalHeatFlux, PackageRowsStandWhereThePackagePutsThem) {
  for (const PackageRow& row : kPackageRows) {
    for (int q = 1; q <= 21; ++q) {
      SCOPED_TRACE(::testing::Message() << row.pressure << " " << row.massFlux << " " << q);
      // The rows are in kW/m2 and the table in W/m2. Equality is exact because a lookup at a grid
      // point must return the stored value without rounding.
      EXPECT_EQ(entry(q, row.massFlux, row.pressure), row.kw[q - 1] * 1000.0f);
      EXPECT_EQ(chf(kChfPressures[static_cast<std::size_t>(row.pressure - 1)],
                    kChfMassFluxes[static_cast<std::size_t>(row.massFlux - 1)],
                    kChfQualities[static_cast<std::size_t>(q - 1)]),
                row.kw[q - 1] * 1000.0f);
    }
  }
  // Written with plain axis values, so it also pins the first point of each axis.
  EXPECT_EQ(chf(1.0e5f, 0.0f, -0.5f), 3.93e6f);
}

TEST_F(CriticalHeatFlux, TableIsNonNegativeAndZeroAtQualityOne) {
  EXPECT_EQ(kChfTable.size(), 4410u);
  for (float v : kChfTable) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 0.0f);
  }
  for (int p = 1; p <= 15; ++p)
    for (int g = 1; g <= 14; ++g)
      EXPECT_EQ(entry(21, g, p), 0.0f) << p << " " << g;
  // The re-gridded 2006 values reach above the package's own largest value
  // (1.7447E7): at low pressure, high mass flux and high subcooling.
  EXPECT_EQ(*std::max_element(kChfTable.begin(), kChfTable.end()), 4.3448e7f);
  EXPECT_EQ(entry(1, 14, 1), 4.3448e7f);
  // The count guards the rest of the high region, which the check of the maximum alone would not
  // notice changing.
  EXPECT_EQ(
      std::count_if(kChfTable.begin(), kChfTable.end(), [](float v) { return v > 1.7447e7f; }),
      162);
}

TEST_F(CriticalHeatFlux, LooksUpHoldsAndExtrapolates) {
  struct Case {
    float p, g, x;
    float expected;
    const char* why;
  };
  // Expected values from an independent trilinear interpolation of the
  // reference table file (a short script over its 210 lines).
  const Case cases[] = {
      {3.3e6f, 1234.0f, 0.27f, 4879953.36f, "inside all three axes"},
      {1.2e5f, 25.0f, -0.45f, 6595550.0f, "next to a package row"},
      {1.8e7f, 6000.0f, 0.65f, 385880.0f, "high pressure and mass flux"},
      {8.0e5f, 420.0f, -0.12f, 5073016.0f, "subcooled"},
      {1.0e6f, 8000.0f, 0.2f, 3237800.0f, "mass flux extrapolated from 5000 to 7500"},
      {5.0e6f, 3000.0f, 1.0f, 0.0f, "quality 1.0"},
      {5.0e6f, 3000.0f, 1.2f, 0.0f, "quality above the axis is held at 1.0"},
      {3.0e7f, 0.0f, 0.0f, 0.0f, "a falling pressure extrapolation stops at zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A relative tolerance has no scale at zero, and the limit must give exactly zero.
    if (c.expected == 0.0f)
      EXPECT_EQ(chf(c.p, c.g, c.x), 0.0f);
    else
      EXPECT_TRUE(correlation_test::relativelyNear(chf(c.p, c.g, c.x), c.expected, 2e-6));
  }
  EXPECT_EQ(chf(2.0e6f, 750.0f, -0.9f), chf(2.0e6f, 750.0f, -0.5f)) << "held below -0.5";
  const float at8000 = chf(1.0e6f, 8000.0f, 0.2f);
  const float at7500 = chf(1.0e6f, 7500.0f, 0.2f);
  const float at5000 = chf(1.0e6f, 5000.0f, 0.2f);
  // Beyond the last mass flux the slope of the last interval carries on: (8000 - 7500) / (7500 -
  // 5000) = 0.2.
  EXPECT_TRUE(correlation_test::relativelyNear(at8000, at7500 + (at7500 - at5000) * 0.2f, 1e-6));
}

}  // namespace
}  // namespace keld::engine
