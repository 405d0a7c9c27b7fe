/*
 * Checks how the input echo turns numbers, units and codes into text, against expectations written
 * out by hand. ECHCNV converts values in place by quantity code, mode and units system, while
 * echoUnitFactor gives the bare factors; ECHUNT, ECHREL, ECHNUM and LSTNBL cover labels, reals,
 * codes and text lengths. Table rows carry a text that becomes the failure trace, so a new case is
 * usually one more row. The units systems are 0 internal, 1 S.I., 2 British and 3 Metric.
 */
#include "engine/reports/echo_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

// Mode 1 converts an absolute value, mode 2 a difference. For code 3 in British units 373.15 gives
// (373.15 - 273.15) x 1.8 + 32 = 212 in mode 1, but 373.15 x 1.8 = 671.67 in mode 2.
struct ConversionCase {
  float value;
  int code;
  int mode;
  int units;
  float expected;
  const char* why;
};

// Expected values worked out by hand from the unit definitions (K - 273.15,
// 1 h = 3600 s, 1 lb = 0.45359237 kg, 1 F = 5/9 K).
const ConversionCase kConversions[] = {
    {373.15f, 3, 1, 0, 100.0f, "boiling point of water in internal units prints in degrees C"},
    {373.15f, 3, 1, 1, 100.0f, "S.I. prints degrees C"},
    {373.15f, 3, 1, 3, 100.0f, "Metric prints degrees C"},
    {373.15f, 3, 1, 2, 212.0f, "British prints degrees F with the offset 32"},
    {373.15f, 3, 2, 2, 671.67f, "a temperature difference takes the factor only: 373.15 x 1.8"},
    {373.15f, 3, 2, 1, 373.15f, "an S.I. difference is unchanged"},
    {0.0f, 3, 1, 2, 0.0f, "0 K is no temperature and stays 0"},
    {1.0f, 4, 1, 1, 3600.0f, "1 kg/s is 3600 kg/h"},
    {1.0f, 4, 1, 2, 7936.641f, "1 kg/s is 7936.641 lb/h"},
    {1.0e-20f, 4, 1, 2, 0.0f, "the unset marker becomes 0"},
    {1.0e-20f, 3, 1, 2, 0.0f, "the unset marker becomes 0 for a temperature too"},
    {1.8e-5f, 17, 1, 1, 0.018f, "a gas viscosity of 1.8E-5 Pa s is 0.018 cP, not 0"},
    {2.0e-6f, 17, 1, 1, 0.002f, "a value below 1E-5 is converted like any other"},
    {1.76e-4f, 8, 1, 2, 9.9937e-4f, "a fouling resistance in British units (0.1761103)"},
    {-5.0e-6f, 6, 1, 1, -5.0e-9f, "a small negative heat load is converted"},
    {42.0f, 0, 1, 2, 42.0f, "code 0 leaves the value alone"},
    {42.0f, -3, 1, 2, 42.0f, "a negative code leaves the value alone"},
    {42.0f, 45, 1, 2, 42.0f, "codes 40 to 50 have the factor 1"},
    {100000.0f, 12, 1, 1, 1.0f, "1 bar absolute"},
};

TEST(EchoConvert, ConvertsByQuantityAndUnitsSystem) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(c.why);
    std::array<float, 1> v{c.value};
    const std::array<int, 1> q{c.code};
    ECHCNV(v, q, c.mode, c.units);
    // The tolerance is 2E-5 of the expected value, about 0.004 for 212, plus 1E-12 so that rows
    // expecting 0 have a width at all. Exact zero for the unset marker is asserted in the next
    // test.
    EXPECT_NEAR(v[0], c.expected, std::fabs(c.expected) * 2.0e-5f + 1.0e-12f);
  }
}

TEST(EchoConvert, ConvertsAllFieldsOfALineUnderTraps) {
  platform::test::FpTraps traps;
  // Neighbouring fields have different codes, so a value converted by the code of another index
  // shows up.
  std::array<float, 6> v{1.0e-20f, 373.15f, 1.0f, 0.0f, -1.0f, 3.0e38f};
  const std::array<int, 6> q{1, 3, 4, 3, 13, 1};
  ECHCNV(v, q, 1, 2);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_NEAR(v[1], 212.0f, 0.01f);
  EXPECT_NEAR(v[2], 7936.641f, 0.01f);
  EXPECT_EQ(v[3], 0.0f);
  EXPECT_NEAR(v[4], -1.0f / 6894.76f, 1e-9f);
  // 3E38 m is beyond the single-precision range in inches: held at the
  // largest real instead of overflowing under the traps.
  EXPECT_EQ(v[5], std::numeric_limits<float>::max());
  // In mode 2, 3E38 x 1.8 = 5.4E38 exceeds the largest float, about 3.4E38, so the result is held
  // at that limit with the sign of the input.
  std::array<float, 2> hot{3.0e38f, -3.0e38f};
  const std::array<int, 2> t{3, 3};
  ECHCNV(hot, t, 2, 2);
  EXPECT_EQ(hot[0], std::numeric_limits<float>::max());
  EXPECT_EQ(hot[1], -std::numeric_limits<float>::max());
  hot = {3.0e38f, 3.0e38f};
  ECHCNV(hot, t, 1, 2);
  EXPECT_EQ(hot[0], std::numeric_limits<float>::max());
}

// A factor is the size of one display unit in internal units, so values are divided by it: 1 kg/s
// over 0.45359237 / 3600 gives 7936.641 lb/h.
struct FactorCase {
  int code;
  int units;
  double exact;
  const char* source;
};

// Each British or Metric factor against the unit's definition (exact where
// the unit is defined exactly: inch 0.0254 m, pound 0.45359237 kg, calorie
// (IT) 4.1868 J, kilogram-force 9.80665 N, BTU (IT) 1055.05585 J).
const FactorCase kFactors[] = {
    {1, 2, 0.0254, "inch"},
    {2, 2, 0.3048 * 0.3048, "square foot"},
    {3, 2, 5.0 / 9.0, "degree F"},
    {4, 2, 0.45359237 / 3600.0, "pound per hour"},
    {6, 2, 1055.05585 / 3600.0, "BTU per hour"},
    {6, 3, 4186.8 / 3600.0, "kcal per hour"},
    {7, 2, 1055.05585 / 3600.0 / (0.3048 * 0.3048) * 1.8, "BTU/h ft2 F"},
    {8, 2, 3600.0 * 0.3048 * 0.3048 / 1.8 / 1055.05585, "h ft2 F/BTU"},
    {8, 3, 3600.0 / 4186.8, "h m2 C/kcal"},
    {10, 2, 0.3048, "foot per second"},
    {12, 2, 0.45359237 * 9.80665 / (0.0254 * 0.0254), "psi"},
    {12, 3, 98066.5, "kgf/cm2"},
    {14, 2, 0.0254 * 9806.65, "inch of water (conventional)"},
    {15, 2, 0.45359237 / (0.3048 * 0.3048 * 0.3048), "lb/ft3"},
    {16, 2, 4186.8, "BTU/lb F (IT)"},
    {18, 2, 1055.05585 / 3600.0 / 0.3048 * 1.8, "BTU/h ft F"},
    {20, 2, 1055.05585 / 0.45359237, "BTU/lb"},
    {21, 2, 1.0 / 0.3048, "per foot"},
    {22, 2, 0.3048 * 0.3048, "ft2/s"},
    {24, 2, 550.0 * 0.3048 * 0.45359237 * 9.80665, "brake horsepower"},
    {25, 2, 1.0 / 0.0254, "per inch"},
    {27, 3, 9.80665, "mm of water"},
    {28, 2, 0.3048, "foot"},
    {30, 2, 0.3048 * 0.3048 * 0.3048, "ft3/s"},
    {32, 2, 1.0 / (0.3048 * 0.3048), "per square foot"},
    {34, 2, 0.45359237, "pound"},
    {35, 2, 0.45359237 / (0.3048 * 0.3048), "lb/ft2"},
    {36, 2, 0.3048 * 0.3048 * 0.3048 / 0.45359237, "ft3/lb"},
    {38, 2, 0.3048 * 0.3048 * 0.3048, "cubic foot"},
};

TEST(EchoUnitTable, FactorsAgreeWithTheUnitDefinitions) {
  for (const FactorCase& c : kFactors) {
    SCOPED_TRACE(c.source);
    // The table keeps four to seven digits; 1E-4 relative covers its rounding
    // (the British factors left rounded are within a few parts in a million).
    EXPECT_NEAR(echoUnitFactor(c.code, c.units), c.exact, c.exact * 1.0e-4);
  }
  // System 0 has the factor 1 for codes 1 to 50; its absolute temperatures still become degrees C
  // in ECHCNV, through the offset alone.
  for (int q = 1; q <= 50; ++q)
    EXPECT_EQ(echoUnitFactor(q, 0), 1.0f) << q;
  for (int q = 40; q <= 50; ++q)
    EXPECT_EQ(echoUnitFactor(q, 2), 1.0f) << q;
}

TEST(EchoUnitLabels, GivesLabelsPaddedToTheCallersWidth) {
  const std::array<int, 5> codes{21, 2, 0, 45, 12};
  std::array<int, 5> lengths{};
  std::array<std::string, 5> labels;
  // The size of each string on entry sets the width of its label. The question marks expose a
  // character that ECHUNT does not overwrite.
  for (std::string& l : labels)
    l.assign(12, '?');
  ECHUNT(codes, 2, lengths, labels);
  EXPECT_EQ(labels[0], "(1/FT       ");
  EXPECT_EQ(lengths[0], 5);
  EXPECT_EQ(labels[1], "(FT2)       ");
  EXPECT_EQ(lengths[1], 5);
  EXPECT_EQ(labels[2], std::string(12, ' '));
  EXPECT_EQ(lengths[2], 1);
  EXPECT_EQ(labels[3], std::string(12, ' '));
  EXPECT_EQ(lengths[3], 1);
  EXPECT_EQ(labels[4], "(PSIA)      ");
  EXPECT_EQ(lengths[4], 6);

  // The strings still hold British labels, so this call also shows that a blank label erases the
  // old text. Its length is 1, not 0, which matches LSTNBL for blank text.
  ECHUNT(codes, 0, lengths, labels);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i], std::string(12, ' ')) << i;
    EXPECT_EQ(lengths[i], 1) << i;
  }
  // A 13-character label in the echo's 12 characters: the length is what the
  // text holds, so a caller copying that many characters stays inside it.
  const std::array<int, 2> long13{7, 12};
  std::array<std::string, 2> narrow{std::string(12, ' '), std::string(12, ' ')};
  std::array<int, 2> narrowLengths{};
  ECHUNT(long13, 2, narrowLengths, narrow);
  EXPECT_EQ(narrow[0], "(BTU/H FT2 F");
  EXPECT_EQ(narrowLengths[0], 12);
  EXPECT_EQ(narrow[1], "(PSIA)      ");
  EXPECT_EQ(narrowLengths[1], 6);
  // An empty string sets no width: the label comes back whole with one trailing blank, which the
  // length leaves out.
  std::array<std::string, 1> wide{std::string()};
  std::array<int, 1> len{};
  const std::array<int, 1> metric{7};
  ECHUNT(metric, 3, len, wide);
  EXPECT_EQ(wide[0], "(KCAL/H M2 C) ");
  EXPECT_EQ(len[0], 13);
}

TEST(EchoReal, WritesTenCharactersByFormatIndex) {
  std::string t;
  ECHREL(t, 3, 12.345f);
  EXPECT_EQ(t, "      12.3");
  ECHREL(t, 1, 12.345f);
  EXPECT_EQ(t, "0.1235E+02");
  ECHREL(t, 4, 212.0f);
  EXPECT_EQ(t, "    212.00");
  // Two digits, the point and eight decimals would need 11 characters, one more than the field
  // holds.
  ECHREL(t, 10, 12.345f);
  EXPECT_EQ(t, "12.3450003") << "F10.8 has no room: one decimal fewer, the single's digits";
  ECHREL(t, 11, 12.345f);
  EXPECT_EQ(t, "0.1235E+02");
}

// The outputs share out a fixed width: optionLength + gap + length + head is 51 in each row, for
// example 7 + 6 + 3 + 35. The gap is 13 - optionLength but at least 1, so a 13-character option
// takes the extra column from head: 51 - 13 - 1 - 4 = 33.
struct CodeCase {
  int mode;
  int n;
  int optionLength;
  const char* text;
  int length;
  int gap;
  int head;
  const char* why;
};

const CodeCase kCodes[] = {
    {1, 3, 7, "(3)   ", 3, 6, 35, "an option code in parentheses; INDUCED leaves 35 of the item"},
    {1, 0, 7, "-     ", 1, 6, 37, "code 0 is a dash"},
    {2, -4, 5, "-     ", 1, 8, 37, "a negative count is a dash"},
    {2, 85, 2, "85    ", 2, 11, 36, "a count without parentheses"},
    {1, 42, 13, "(42)  ", 4, 1, 33, "a 13-character option text keeps a gap of 1"},
    {1, 123, 5, "(123) ", 5, 8, 33, "three digits keep their closing parenthesis"},
    {1, 1234, 5, "(1234)", 6, 8, 32, "four digits keep it too"},
    {2, 1234, 5, "1234  ", 4, 8, 34, "a four-digit count"},
    {2, 12345, 5, "****  ", 4, 8, 34, "a count beyond I4 prints asterisks"},
};

TEST(EchoCodeText, GivesTextLengthAndSpacing) {
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(c.why);
    std::string text;
    int length = 0, gap = 0, head = 0;
    ECHNUM(text, c.mode, c.n, length, gap, head, c.optionLength);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(gap, c.gap);
    EXPECT_EQ(head, c.head);
  }
}

// Positions count from 1, and the search stays within both the limit and the text: in "ABC DEF"
// with limit 4 the fourth character is blank, which gives 3. The result never drops to 0 here, so
// a 1 can mean blank text as well as a single character.
TEST(LastNonBlank, FindsThePositionOrOne) {
  EXPECT_EQ(LSTNBL("   INLINE   ", 12), 9);
  EXPECT_EQ(LSTNBL("ABC DEF", 4), 3);
  EXPECT_EQ(LSTNBL("      ", 6), 1);
  EXPECT_EQ(LSTNBL("AB", 45), 2);
  EXPECT_EQ(LSTNBL("AB", 0), 1);
  EXPECT_EQ(LSTNBL("", 10), 1);
}

}  // namespace
}  // namespace keld::engine
