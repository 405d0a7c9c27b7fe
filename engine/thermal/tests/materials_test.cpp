/*
 * Checks MATPRP, the material property lookup, in four ways: carbon steel values along the
 * temperature curves, how material codes resolve, when a user's own value takes over from the
 * table, and agreement with CSV reference data. Calls go through one small wrapper, property,
 * which turns the output arguments into a return value and an optional diagnostic. Expected values
 * are written in the units of the reference data and converted to SI by the constants here. User
 * values and the tube material are set directly in the shared block qgtube, which MATPRP reads.
 */
#include "engine/thermal/materials.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/geometry_blocks.h"
#include "engine/thermal/tests/tube_side_test_support.h"
#include "keld_test_paths.h"

namespace keld::engine {
namespace {

using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

using Materials = TubeSideTest;

constexpr float kBtu = 1.73073f;           // W/(m K) per Btu/(h ft F)
constexpr double kMpsi = 1.0e6 * 6894.76;  // Pa per million psi
constexpr double kKsi = 6894.76 * 1000.0;  // Pa per ksi
// Degrees Fahrenheit to kelvin, rounded to float only at the end: 70 F gives 38.8889 + 255.3722 =
// 294.261 K.
float kelvin(double F) { return static_cast<float>(F * 0.5555555 + 255.3722); }

// q selects the property: 0 resolved code, 1 density, 2 conductivity, 3 modulus, 4 allowable
// stress. component picks which user value applies. Both outputs start at -1, so a call that left
// one unset would not pass for a real result.
float property(int code, int component, int q, float T, int* diagnostic = nullptr) {
  float result = -1.0f;
  int d = -1;
  MATPRP(code, component, q, T, result, d);
  if (diagnostic) *diagnostic = d;
  return result;
}

TEST_F(Materials, CarbonSteelGivesTheEngineValues) {
  struct Case {
    const char* why;
    int q;
    double F;
    double expected;
  };
  // The 1300 F row fixes linear interpolation: (20.2 + 15.6) / 2 = 17.9.
  const Case cases[] = {
      {"conductivity at 70 F: 30.0 Btu/h ft F = 51.92 W/m K", 2, 70.0, 30.0 * kBtu},
      {"conductivity at 1100 F", 2, 1100.0, 20.2 * kBtu},
      {"conductivity at 1500 F", 2, 1500.0, 15.6 * kBtu},
      {"halfway between 1100 and 1500 F", 2, 1300.0, 17.9 * kBtu},
      {"below the curve: the 70 F value", 2, -100.0, 30.0 * kBtu},
      {"above the curve: the 1500 F value", 2, 2500.0, 15.6 * kBtu},
      {"modulus at 70 F: 29.2 million psi", 3, 70.0, 29.2 * kMpsi},
      {"modulus above 1200 F: the 1200 F value", 3, 1500.0, 15.4 * kMpsi},
      {"density", 1, 70.0, 7850.0},
      {"allowable stress 12.5 ksi", 4, 70.0, 12.5 * kKsi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The tolerance is relative because the values run from about 27 W/m K to 2.0e11 Pa.
    EXPECT_TRUE(relativelyNear(property(2, 1, c.q, kelvin(c.F)), c.expected, 2.0e-6));
  }
  // Uses a literal SI value, so an error in kBtu, which the rows above share, would show here.
  EXPECT_NEAR(property(2, 1, 2, kelvin(70.0)), 51.92, 0.005);
  // A temperature below 0.1 K counts as 0 K, below the curve.
  EXPECT_TRUE(relativelyNear(property(2, 1, 2, 0.0f), 30.0 * kBtu, 2.0e-6));
}

TEST_F(Materials, CodesResolveToTheirMaterial) {
  qgtube.JEXMTQ(1) = 6;  // the tubes are aluminium 3003
  struct Case {
    const char* why;
    int code;
    double density;
    int diagnostic;
  };
  // The diagnostic is 1 only for codes outside the table (-8, 0, 51). An empty entry inside it
  // also falls back to material 2 but reports 0.
  const Case cases[] = {
      {"material 6 from the table", 6, 2740.0, 0},
      {"-1 is the tube's material", -1, 2740.0, 0},
      {"-8 becomes material 2", -8, 7850.0, 1},
      {"0 becomes material 2", 0, 7850.0, 1},
      {"29 is empty: material 2", 29, 7850.0, 0},
      {"30 is empty: material 2", 30, 7850.0, 0},
      {"48 and above are empty: material 2", 48, 7850.0, 0},
      {"above 50: material 2", 51, 7850.0, 1},
      {"the user's material without a user value: material 2", 1, 7850.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    int diagnostic = -1;
    EXPECT_EQ(property(c.code, 2, 1, 300.0f, &diagnostic), static_cast<float>(c.density));
    EXPECT_EQ(diagnostic, c.diagnostic);
  }
  EXPECT_EQ(property(-1, 2, 0, 300.0f), 6.0f) << "property 0 returns the resolved code";
  int diagnostic = 0;
  // Property 5 is not served: the result is 0 and the diagnostic 2.
  EXPECT_EQ(property(2, 1, 5, 300.0f, &diagnostic), 0.0f);
  EXPECT_EQ(diagnostic, 2);
}

TEST_F(Materials, UserValuesAboveOneTenthAreNeverReplaced) {
  qgtube.CNEXMQ(2) = 200.0f;
  qgtube.GDEXMQ(2) = 2700.0f;
  // The user value belongs to the component, so it wins whatever the material code, and it comes
  // back unconverted.
  EXPECT_EQ(property(2, 2, 2, 500.0f), 200.0f);
  EXPECT_EQ(property(45, 2, 1, 500.0f), 2700.0f);
  // Exactly 0.1 is not a user value.
  qgtube.CNEXMQ(3) = 0.1f;
  EXPECT_TRUE(relativelyNear(property(2, 3, 2, kelvin(70.0)), 30.0 * kBtu, 2.0e-6));
  // The user's material: its values, 12.5 ksi, and the carbon-steel modulus.
  qgtube.CNEXMQ(4) = 0.05f;
  EXPECT_TRUE(relativelyNear(property(1, 4, 2, kelvin(70.0)), 30.0 * kBtu, 2.0e-6))
      << "below 0.1 the user's material is carbon steel";
  // Component 2 still has its user conductivity and density here; neither affects stress or
  // modulus.
  EXPECT_TRUE(relativelyNear(property(1, 2, 4, 300.0f), 12.5 * kKsi, 1.0e-6));
  EXPECT_TRUE(relativelyNear(property(1, 2, 3, kelvin(70.0)), 29.2 * kMpsi, 1.0e-6));
}

// Every cell of the reference data, read from the files the table was taken
// from, against MATPRP at the curve's temperature points.
std::vector<std::vector<std::string>> readCsv(const std::string& name) {
  // The first line is a header and is dropped. A file that can't be opened gives no rows.
  std::ifstream in(std::string(KELD_TEST_DIR) + "/reference/materials/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char ch : line) {
      if (ch == '"') {
        // Quotes are removed and only protect commas: a,"b,c", gives the cells a, then b,c, then
        // an empty one.
        quoted = !quoted;
      } else if (ch == ',' && !quoted) {
        cells.push_back(cell);
        cell.clear();
      } else {
        cell += ch;
      }
    }
    // The last cell has no comma after it, so it is added here.
    cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(Materials, TableMatchesTheReferenceData) {
  const auto materials = readCsv("materials.csv");
  const auto conductivity = readCsv("conductivity-curves.csv");
  const auto modulus = readCsv("modulus-curves.csv");
  ASSERT_EQ(materials.size(), 50u);
  // The final 0 is a placeholder: the thirteenth point is the curve's own end, 1500 F for
  // conductivity and 1200 F for modulus.
  const double kPoints[13] = {70, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 0};
  int checked = 0;
  for (const auto& m : materials) {
    const int code = std::stoi(m[0]);
    // Code 1 takes its values from the user, and a row without a density has nothing to compare.
    if (code == 1 || m[2].empty()) continue;
    SCOPED_TRACE(m[1]);
    // Component 6 is given no user values in this test, so the table itself answers.
    EXPECT_EQ(property(code, 6, 1, 300.0f), std::stof(m[2]));
    const float stress = m[5].empty() ? 12.5f : std::stof(m[5]);
    EXPECT_TRUE(relativelyNear(property(code, 6, 4, 300.0f), stress * kKsi, 1.0e-6));
    const auto check = [&](const std::vector<std::vector<std::string>>& curves,
                           const std::string& n, int q, double last, double factor) {
      if (n.empty()) return;
      const int curve = std::stoi(n);
      if (curve > 36) return;
      // Curves are numbered from 1 and found by position, so the CSV rows must stay in curve order
      // without gaps.
      const auto& row = curves[static_cast<std::size_t>(curve - 1)];
      double previous = 0.0;
      for (int i = 0; i < 13; ++i) {
        const double F = i == 12 ? last : kPoints[i];
        const std::string& cell = row[static_cast<std::size_t>(i + 1)];
        // A blank cell repeats the last value before it, even across several blanks.
        const double value = cell.empty() ? previous : std::stod(cell);
        EXPECT_TRUE(relativelyNear(property(code, 6, q, kelvin(F)), value * factor, 2.0e-5))
            << "curve " << curve << " at " << F << " F";
        previous = value;
        ++checked;
      }
    };
    check(conductivity, m[3], 2, 1500.0, kBtu);
    check(modulus, m[4], 3, 1200.0, kMpsi);
  }
  // Guards against a loop that skips nearly everything and still passes: at 13 points a curve,
  // more than 900 needs at least 70 curve checks.
  EXPECT_GT(checked, 900);
  // The curves that the reference data leave empty: the nearest published
  // curves, and the engine's constant curves.
  EXPECT_TRUE(relativelyNear(property(44, 6, 2, 400.0f), 12.0 * kBtu, 1.0e-6));
  EXPECT_TRUE(relativelyNear(property(43, 6, 2, 400.0f), 71.0 * kBtu, 1.0e-6));
  // 200 F is itself a curve point, so no interpolation enters these values.
  EXPECT_TRUE(relativelyNear(property(40, 6, 2, kelvin(200.0)), 7.1 * kBtu, 1.0e-6));
  EXPECT_TRUE(relativelyNear(property(40, 6, 3, kelvin(200.0)), 27.4 * kMpsi, 1.0e-6));
  EXPECT_TRUE(relativelyNear(property(46, 6, 3, kelvin(200.0)), 28.4 * kMpsi, 1.0e-6));
}

}  // namespace
}  // namespace keld::engine
