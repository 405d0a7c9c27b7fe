/*
 * Checks PPUCNV, which converts a value of a numbered kind between numbered unit systems, and
 * PPUNTB, which lists one system's factors and labels. System 0 is the internal one; 4 and 5 are
 * the forms of 1 and 2 with absolute temperatures. Fixed values pin the factors, while round trips
 * and the detour through system 0 test that the systems agree with each other.
 */
#include "engine/propcalc/ppucnv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

TEST(UnitConversion, WorkedValues) {
  struct Case {
    int kind;
    int from;
    int to;
    float value;
    float want;
    const char* why;
  };
  // For 373.15 in internal units the British value is (373.15 - 255.372) / 0.555556 = 212, while a
  // difference (kind 2) uses the factor alone: 10 * 1.8 = 18.
  const Case cases[] = {
      {1, 1, 2, 100.0f, 212.0f, "boiling water in deg F"},
      {1, 1, 4, 100.0f, 373.15f, "the same in kelvin"},
      {1, 1, 0, 100.0f, 373.15f, "to internal units"},
      {1, 0, 2, 373.15f, 212.0f, "from internal units"},
      {1, 2, 3, 32.0f, 0.0f, "freezing point from British to metric"},
      {1, 5, 2, 491.67f, 32.0f, "British kelvin form holds Rankine"},
      {8, 1, 2, 1.0f, 14.5038f, "one bar in psia"},
      {8, 1, 0, 1.0f, 100000.0f, "one bar in N/m2"},
      {8, 1, 3, 1.0f, 1.01972f, "one bar in kgf/cm2"},
      {2, 1, 2, 10.0f, 18.0f, "a temperature difference"},
      {2, 4, 1, 10.0f, 10.0f, "a difference is the same in a system and its kelvin form"},
      {8, 1, 4, 3.0f, 3.0f, "only temperatures change between 1 and 4"},
      {9, 3, 1, 1.0f, 4.1868f, "one kCal/kg in kJ/kg"},
      {28, 2, 0, 1.0f, 249.089f, "inches of water from the second table"},
  };
  // The tolerance grows with the expected value, about 0.107 at 212, and the added 1 leaves 0.0005
  // where 0 is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The table's own factors (0.555556, 255.372) set the precision.
    EXPECT_NEAR(PPUCNV(c.kind, c.from, c.to, c.value), c.want, 5.0e-4f * (1 + std::fabs(c.want)));
  }
}

TEST(UnitConversion, ValuesLeftAlone) {
  for (int kind : {0, 30, -1})
    EXPECT_EQ(PPUCNV(kind, 1, 2, 5.0f), 5.0f) << kind;
  for (int kind = 1; kind <= kUnitKinds; ++kind) {
    // The comparison is exact because a scaled or shifted marker would no longer equal kUnset.
    EXPECT_EQ(PPUCNV(kind, 1, 2, kUnset), kUnset) << "an unset value, kind " << kind;
    EXPECT_EQ(PPUCNV(kind, 2, 2, 5.0f), 5.0f) << "equal systems, kind " << kind;
  }
  EXPECT_EQ(PPUCNV(1, 7, 1, 5.0f), 5.0f) << "a code outside the table";
  EXPECT_EQ(PPUCNV(1, 1, -1, 5.0f), 5.0f);
}

TEST(UnitConversion, RoundTripsThroughEverySystem) {
  // value -> other system -> back is the value, for every kind and pair of systems.
  for (int kind = 1; kind <= kUnitKinds; ++kind) {
    for (int from = 0; from <= 6; ++from) {
      for (int to = 0; to <= 6; ++to) {
        for (float v : {-40.0f, 0.37f, 125.0f, 8.0e4f}) {
          const float there = PPUCNV(kind, from, to, v);
          // A value above 1E15 counts as unset and is not converted back.
          if (std::fabs(there) > 1.0e15f) continue;
          const float back = PPUCNV(kind, to, from, there);
          // The added 300 allows for the temperature offset: 0.37 deg C passes through 273.52 K,
          // where float steps are coarser, so the result may be off by 0.006.
          EXPECT_NEAR(back, v, 2.0e-5f * (std::fabs(v) + 300.0f))
              << "kind " << kind << " " << from << " -> " << to;
        }
      }
    }
  }
}

TEST(UnitConversion, InternalUnitsAgreeWithTheSystems) {
  // Going through internal units gives the same as a direct conversion.
  for (int kind = 1; kind <= kUnitKinds; ++kind) {
    for (int from = 1; from <= 6; ++from) {
      for (int to = 1; to <= 6; ++to) {
        const float direct = PPUCNV(kind, from, to, 50.0f);
        const float via = PPUCNV(kind, 0, to, PPUCNV(kind, from, 0, 50.0f));
        if (kind == 2) continue;  // a difference has no internal offset to go through
        EXPECT_NEAR(direct, via, 1.0e-4f * (std::fabs(direct) + 1))
            << kind << " " << from << " " << to;
      }
    }
  }
}

TEST(UnitsTable, FactorsAndLabelsOfASystem) {
  std::array<float, 25> f{};
  std::array<std::string, 25> labels;
  std::array<int, 25> lengths{};
  // A second argument of 0 pads the labels on the left, 1 on the right; lengths counts the text
  // without padding, 5 for "deg K". Kind 8 sits at index 7, while index 1 holds the temperature
  // offset and has a blank label.
  PPUNTB(5, 0, f, labels, lengths);
  EXPECT_FLOAT_EQ(f[0], 0.555556f);
  EXPECT_EQ(f[1], 0.0f) << "no offset with kelvin";
  EXPECT_EQ(labels[0], "     deg K");
  EXPECT_EQ(lengths[0], 5);
  EXPECT_EQ(labels[1], std::string(10, ' '));
  EXPECT_FLOAT_EQ(f[7], 6894.76f);
  EXPECT_EQ(labels[7], "      psia");
  EXPECT_EQ(lengths[7], 4);
  EXPECT_EQ(labels[17], "Btu/h ft2F");
  EXPECT_EQ(lengths[17], 10);

  // Each call overwrites the same three arrays, so checks must stay between their own call and the
  // next.
  PPUNTB(1, 1, f, labels, lengths);
  EXPECT_FLOAT_EQ(f[1], 273.15f);
  EXPECT_EQ(labels[0], "deg C     ");
  EXPECT_EQ(labels[2], "kg/m3     ");
  EXPECT_EQ(labels[23], "m2/s      ");
  EXPECT_EQ(lengths[23], 4);
  for (const std::string& l : labels)
    EXPECT_EQ(l.size(), 10u);

  PPUNTB(3, 0, f, labels, lengths);
  EXPECT_EQ(labels[0], "     deg C");
  EXPECT_EQ(labels[7], "   kgf/cm2");
}

}  // namespace
}  // namespace keld::engine
