/*
 * Checks the unit table from both ends: chosen labels and factors are compared with literals, then
 * values are converted out of and back into internal units. The table lookups take the unit set
 * first and the kind second, while the conversions take the value before both. Temperature, kind
 * 3, gets its own cases because it shifts as well as scales.
 */
#include "engine/control/unit_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace keld::engine {
namespace {

TEST(UnitSets, LabelsAndFactorsOfTellingKinds) {
  struct Case {
    int set;
    int kind;
    const char* label;
    // Internal units per shown unit, so 0.001 makes an internal 1 show as 1000.
    float factor;
    const char* why;
  };
  const Case cases[] = {
      {1, 1, "(MM)", 0.001f, "first kind"},
      {2, 3, "(F)", static_cast<float>(5.0 / 9.0), "temperature in the British set: 5/9 exactly"},
      {1, 4, "(KG/H)", static_cast<float>(1.0 / 3600.0), "the kilogram per hour exactly"},
      {2, 4, "(LB/H)", static_cast<float>(0.45359237 / 3600.0), "the pound per hour exactly"},
      {2, 30, "(FT3/S)", static_cast<float>(0.3048 * 0.3048 * 0.3048), "the cubic foot exactly"},
      {2, 38, "(FT3)", static_cast<float>(0.3048 * 0.3048 * 0.3048), "a volume likewise"},
      {2, 39, "(LB/FT S2)", static_cast<float>(0.45359237 / 0.3048), "the momentum flux exactly"},
      {3, 6, "(KCAL/H)", 1.163f, "metric heat load"},
      {2, 8, "(H FT2 F/BTU)", 0.17611f, "the longest British label"},
      {3, 12, "(KGF/CM2 ABS)", 98066.5f, "metric absolute pressure"},
      {2, 21, "(1/FT", 3.28084f, "the British 1/FT label has no closing parenthesis"},
      {3, 27, "(MM H2O)", 9.80665f, "kind 27 differs from kind 26 only in the metric set"},
      {2, 37, "(MPSI)", 6894760000.0f, "large factors are kept"},
      {3, 39, "(KG/M S2)", 1.0f, "last kind of the table"},
      {1, 40, "", 1.0f, "kinds 40 to 49 have factor 1 and no label"},
      {3, 49, "", 1.0f, "last of the blank kinds"},
      {0, 13, "", 1.0f, "set 0 is internal units"},
      {1, 0, "", 1.0f, "kind 0 means no conversion"},
      {1, 50, "", 1.0f, "outside the table"},
      {4, 13, "", 1.0f, "sets other than 1 to 3 count as internal units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(std::string(unitLabel(c.set, c.kind)), c.label);
    // Compared without a tolerance: a table factor rounded to fewer digits than the expected
    // expression fails here.
    EXPECT_EQ(unitFactor(c.set, c.kind), c.factor);
  }
}

TEST(UnitSets, EveryLabelFitsItsFourteenCharacterField) {
  for (int set = 1; set <= 3; ++set) {
    for (int kind = 1; kind <= kUnitKindCount; ++kind) {
      const std::string_view label = unitLabel(set, kind);
      EXPECT_LE(label.size(), 14u) << "set " << set << " kind " << kind;
      // Kinds 40 to 49 have empty labels, and front() on an empty view is undefined.
      if (kind <= 39) {
        EXPECT_EQ(label.front(), '(') << "set " << set << " kind " << kind;
      }
    }
  }
}

TEST(UnitSets, TemperaturesShiftToTheScaleZero) {
  // (300 - 273.15) / (5/9) = 48.33, plus 32 gives 80.33.
  EXPECT_NEAR(toUnitSet(300.0f, 2, 3), 80.33f, 0.005f);
  EXPECT_NEAR(toUnitSet(273.15f, 2, 3), 32.0f, 1e-4f);
  EXPECT_NEAR(toUnitSet(373.15f, 1, 3), 100.0f, 1e-4f);
  EXPECT_NEAR(toUnitSet(373.15f, 3, 3), 100.0f, 1e-4f);
  // The rule holds for set 0 as well: no factor, but degrees C.
  EXPECT_NEAR(toUnitSet(300.0f, 0, 3), 26.85f, 1e-4f);
  EXPECT_NEAR(fromUnitSet(212.0f, 2, 3), 373.15f, 0.01f);
}

TEST(UnitSets, ShownValuesComeBackToInternalUnits) {
  for (int set = 0; set <= 3; ++set) {
    for (int kind = 0; kind <= kUnitKindCount; ++kind) {
      // At 1.2345 K, subtracting and re-adding 273.15 would lose more low digits than the relative
      // tolerance allows, about 2.5e-6; at 345.6 K it allows about 7e-4.
      const float internal = kind == 3 ? 345.6f : 1.2345f;
      const float back = fromUnitSet(toUnitSet(internal, set, kind), set, kind);
      EXPECT_NEAR(back, internal, std::fabs(internal) * 2e-6f) << "set " << set << " kind " << kind;
    }
  }
}

}  // namespace
}  // namespace keld::engine
