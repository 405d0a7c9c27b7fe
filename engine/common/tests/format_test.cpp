/*
 * Checks the formatter that turns a layout text and a list of values into output lines. Most tests
 * are tables of layout, values and expected lines run through expectLines(); others compare the
 * result with reference conversions built on the C library, or one path through the formatter with
 * another. formatInternal() gives the first line with values that do not fit reshaped, and
 * formatInternalOrAsterisks() gives the strict form. keepRealTexts() switches the kept texts off
 * and on for later calls, so tests that turn it off turn it on again before they go on.
 */
#include "engine/common/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace keld::engine {
namespace {

using Lines = std::vector<std::string>;

// One row of a test table; the reason is shown with the layout when the row fails, since the rows
// share one assertion.
struct LayoutCase {
  const char* layout;
  FmtValues values;
  Lines lines;
  const char* why;
};

// Each layout is parsed afresh and its complete output compared, so a surplus line or a trailing
// blank fails as much as a wrong digit.
void expectLines(const std::vector<LayoutCase>& cases) {
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " | layout: " + c.layout);
    EXPECT_EQ(formatLines(Layout(c.layout), c.values), c.lines);
  }
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST(Format, NumberFieldsRoundAndFitAsDefined) {
  expectLines({
      {"F5.2", {0.5f}, {" 0.50"}, "zero before the point when there is room"},
      {"F3.2", {0.5f}, {".50"}, "zero dropped when there is no room"},
      {"F5.2", {-0.5f}, {"-0.50"}, "negative with room for the zero"},
      {"F4.2", {-0.5f}, {"-.50"}, "negative in a tight F field drops the zero"},
      {"F6.2", {999.994}, {"999.99"}, "fills the field exactly"},
      {"F4.0", {2.0f}, {"  2."}, "F with no decimals keeps the point"},
      {"F7.3", {-0.0001}, {"  0.000"}, "a negative that rounds to zero has no sign"},
      {"F7.3", {-0.0}, {"  0.000"}, "negative zero"},
      {"E11.4", {1234.56f}, {" 0.1235E+04"}, "plain E: 0.dddd mantissa"},
      {"E11.4", {1.0e-20f}, {" 0.1000E-19"}, "the unset marker"},
      {"E11.4", {0.0f}, {" 0.0000E+00"}, "zero"},
      {"E11.4", {-0.0f}, {" 0.0000E+00"}, "negative zero"},
      {"E11.4", {-1234.56f}, {"-0.1235E+04"}, "negative fills E11.4 exactly"},
      {"E10.4", {-1234.56f}, {"-.1235E+04"}, "negative in a tight E field drops the zero"},
      {"E9.4", {1234.56f}, {".1235E+04"}, "positive in a tight E field drops the zero"},
      {"E11.4", {0.99996}, {" 0.1000E+01"}, "rounding carries into the exponent"},
      {"E11.4", {1.0e150}, {" 0.1000+151"}, "three-digit exponent drops the letter E"},
      {"E11.4", {-2.5e-150}, {"-0.2500-149"}, "negative three-digit exponent"},
      {"E11.4", {9.99996e99}, {" 0.1000+101"}, "exponent of the rounded value"},
      {"E11.4", {9.999e98}, {" 0.9999E+99"}, "largest two-digit exponent"},
      {"1P,E11.4", {1234.56f}, {" 1.2346E+03"}, "1P: one digit before the point"},
      {"1PE11.4", {1234.56f}, {" 1.2346E+03"}, "comma after kP may be left out"},
      {"1PE11.4", {1.0e100}, {" 1.0000+100"}, "1P with a three-digit exponent"},
      {"1PE11.4", {0.0f}, {" 0.0000E+00"}, "zero under 1P"},
      {"2PE12.4", {1234.56f}, {"  12.346E+02"}, "kP within 1..d+1: d-k+1 digits after the point"},
      {"5PE12.4", {1234.56f}, {"  12346.E-01"}, "k = d+1: every digit before the point"},
      {"-1PE11.4", {1234.56f}, {" 0.0123E+05"}, "negative k: |k| zeros and d+k digits"},
      {"G12.6", {1234.5f}, {" 1234.50" + blanks(4)}, "G as F(w-4).(d-N) and four blanks"},
      {"G12.6", {1.0e-20f}, {"0.100000E-19"}, "G of the unset marker takes the E form"},
      {"G12.6", {2.0e20f}, {"0.200000E+21"}, "G of the end marker takes the E form"},
      {"G12.6", {0.0f}, {" 0.00000" + blanks(4)}, "zero in G is F(w-4).(d-1)"},
      {"G12.6", {0.5f}, {"0.500000" + blanks(4)}, "N = 0 is still the F form"},
      {"G12.6", {0.05f}, {"0.500000E-01"}, "N = -1 takes the E form"},
      {"G12.6", {99999.97}, {" 100000." + blanks(4)}, "rounded to d digits N becomes d"},
      {"G12.6", {999999.7}, {"0.100000E+07"}, "rounded to d digits N exceeds d"},
      {"G12.6", {-1234.5f}, {"-1234.50" + blanks(4)}, "negative G"},
      {"1P,G12.6", {1234.5f}, {" 1234.50" + blanks(4)}, "the F form of G ignores the scale"},
      {"1P,G13.6", {2.0e20f}, {" 2.000000E+20"}, "the E form of G keeps the scale"},
  });
}

// A real its field cannot hold as the field asks: by the strict rule
// asterisks; printed, a form of the same width that fits (an F field with
// fewer decimals first, then the exponent form 1PEw.d with the most digits
// that fit), asterisks only where no such form fits.
TEST(Format, ValuesThatDoNotFitTakeAFormThatFits) {
  struct Case {
    const char* layout;
    FmtValue value;
    const char* shown;
    const char* why;
  };
  // Each expected text is exactly as wide as its field. 12345.678 needs nine columns with three
  // decimals, so F8.3 drops one and shows 12345.68. -1234.56 needs ten columns as -.1235E+04, so
  // E9.4 changes to one digit before the point and two after, -1.23E+03. F5.2 of 1.0E30 stays
  // asterisks because even 1.E+30 takes six columns.
  const Case cases[] = {
      {"F3.2", -0.5f, "-.5", "no room for the sign: one decimal fewer"},
      {"F5.2", 999.99f, "1000.", "one digit too many: no decimals"},
      {"F6.2", 999.996, "1000.0", "rounding up adds a digit: one decimal fewer"},
      {"F8.3", 12345.678, "12345.68", "one decimal fewer keeps the most digits"},
      {"F6.0", 1.0e8f, "1.E+08", "a recommended minimum of a message: the exponent form"},
      {"F10.2", 1.0e30, "1.0000E+30", "as many digits as the width leaves"},
      {"F8.1", -1.5e12f, "-1.5E+12", "a negative takes a column of the digits"},
      {"1PF8.2", 123456.0f, "1234560.", "the scale factor is kept in the F form"},
      {"F5.2", 1.0e30, "*****", "five columns hold no exponent form"},
      {"F1.0", 0.2f, "*", "a lone zero is never dropped, so F1.0 cannot hold it"},
      {"E9.4", -1234.56f, "-1.23E+03", "an E field without room for the sign"},
      {"6PE12.4", 1234.56f, "1.234560E+03", "k above d+1"},
      {"-4PE11.4", 1234.56f, "1.23456E+03", "k at -d leaves no significant digit"},
      {"G11.6", -1234.5f, "-1.2345E+03", "G whose F form does not fit"},
      {"G8.3", -1.0e30, "-1.0E+30", "G whose exponent form is too narrow for d"},
      {"F8.2", std::numeric_limits<double>::quiet_NaN(), "********", "not a number"},
      {"F8.2", std::numeric_limits<double>::infinity(), "********", "an infinity"},
      {"F8.2", "TEXT", "********", "a text in a number field is a fault of the code"},
      {"I3", 12345, "***", "an integer field keeps its rule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " | layout: " + c.layout);
    const Layout layout(c.layout);
    EXPECT_EQ(formatInternal(layout, {c.value}), c.shown);
    // The same value under the strict rule must fill the field with asterisks, which also proves
    // that the case really overflows its layout.
    const std::string strict = formatInternalOrAsterisks(layout, {c.value});
    EXPECT_EQ(strict, std::string(strict.size(), '*')) << "the strict rule";
    EXPECT_EQ(strict.size(), std::string(c.shown).size());
    // With the kept texts off the formatter must work the value out again, and both ways have to
    // agree. The checks in between do not end the test on failure, so the setting is restored in
    // every case.
    keepRealTexts(false);
    EXPECT_EQ(formatInternal(layout, {c.value}), c.shown) << "by the general path";
    keepRealTexts(true);
  }
}

// A tie exists only when the stored binary value lies exactly halfway. 0.125 does and goes to the
// even 0.12, while 0.15 is stored slightly low as a double and slightly high as a float, giving
// 0.1 and 0.2. Scaling has to shift decimal digits: 1234.5 under -2P is exactly 12.345 and rounds
// to 12.34, which a binary division by 100 could disturb.
TEST(Format, RoundsTheExactBinaryValueHalfwayToEven) {
  expectLines({
      {"F5.2", {0.125f}, {" 0.12"}, "exact tie goes to the even digit (down)"},
      {"F5.2", {0.375f}, {" 0.38"}, "exact tie goes to the even digit (up)"},
      {"2F4.0", {2.5f, 3.5f}, {"  2.  4."}, "ties at the units"},
      {"F4.1", {0.15}, {" 0.1"}, "double 0.15 lies just below the tie"},
      {"F4.1", {0.15f}, {" 0.2"}, "float 0.15 lies just above the tie"},
      {"2E9.2", {0.125f, 0.375f}, {" 0.12E+00 0.38E+00"}, "ties in E"},
      {"2G7.1", {1.5f, 2.5f}, {" 2." + blanks(4) + " 2." + blanks(4)}, "ties in G"},
      {"E11.4", {0.12345}, {" 0.1235E+00"}, "double 0.12345 lies just above the tie"},
      {"1P,F8.2", {1.234f}, {"   12.34"}, "F with 1P scales by ten"},
      {"-2P,F8.2", {1234.5f}, {"   12.34"}, "scaled by shifting digits: an exact tie"},
      {"-3P,2F8.1", {1250.0f, 1350.0f}, {"     1.2     1.4"}, "rounding place left of the point"},
      {"-3P,F8.1", {1249.9999f}, {"     1.2"}, "just below a tie left of the point"},
      {"-6P,F8.1", {40000.0f}, {"     0.0"}, "far below the rounding unit"},
      {"-5P,F8.1", {95000.0f}, {"     1.0"}, "rounding carries into a new digit"},
  });
}

// The digits of F, E and G fields against the C library's conversions, which
// round the exact binary value half to even, with the layout rules restated
// plainly: values at and beside every decade boundary of single precision,
// at the extremes of single precision, halfway values and doubles with more
// digits than the shortest-digit path may round.
std::string referenceFixed(double x, int w, int d) {
  // The longest text needed here is the largest float with 39 digits before the point and at most
  // 20 after it, well within the buffer.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", d, std::fabs(x));
  std::string text = buffer;
  // The minus sign is kept only if a nonzero digit survives the rounding, so -0.0001 with three
  // decimals becomes 0.000.
  const bool negative = std::signbit(x) && text.find_first_of("123456789") != std::string::npos;
  // The zero before the point goes only when the text, with its sign, is too wide: 0.5 in F3.2
  // becomes .50. Without decimals the zero is the only digit and stays.
  if (text.rfind("0.", 0) == 0 && d > 0 && text.size() + (negative ? 1 : 0) > std::size_t(w))
    text.erase(0, 1);
  // The C conversion with no decimals writes no point, but an F field shows one; it is added
  // before the width is tested because it takes a column.
  if (d == 0) text += ".";
  if (negative) text.insert(0, "-");
  if (text.size() > std::size_t(w)) return std::string(std::size_t(w), '*');
  return std::string(std::size_t(w) - text.size(), ' ') + text;
}

std::string referenceExponent(double x, int w, int d) {
  const double a = std::fabs(x);
  // Zero skips the conversion below and keeps d zeros with exponent 0, so E11.4 shows 0.0000E+00.
  std::string digits(std::size_t(d), '0');
  int exponent = 0;
  if (a != 0.0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*e", d - 1, a);
    const std::string text = buffer;
    // The C library writes one digit before the point. Joining it to the digits after the point
    // gives the mantissa, and with d = 1 there is no point to skip.
    digits = text.substr(0, 1) + (d > 1 ? text.substr(2, std::size_t(d - 1)) : "");
    // Moving the point in front of the first digit raises the exponent by one: 1234.56 with d = 4
    // converts to 1.235e+03 and becomes .1235E+04. Taking the exponent from the rounded text also
    // covers carries such as 0.99996 to 0.1000E+01.
    exponent = std::atoi(text.c_str() + text.find('e') + 1) + 1;
  }
  char tail[16];
  // The exponent part takes four columns either way: a letter, sign and two digits up to 99, or a
  // sign and three digits beyond.
  if (std::abs(exponent) <= 99) {
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  } else {
    std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  std::string text = "." + digits + tail;
  if (std::signbit(x) && a != 0.0) text.insert(0, "-");
  // The zero before the point is optional and goes in after any minus sign, only while a column is
  // free.
  if (text.size() < std::size_t(w)) text.insert(text[0] == '-' ? 1 : 0, "0");
  if (text.size() > std::size_t(w)) return std::string(std::size_t(w), '*');
  return std::string(std::size_t(w) - text.size(), ' ') + text;
}

std::string referenceGeneral(double x, int w, int d) {
  const double a = std::fabs(x);
  // Zero has no decimal exponent, so it takes the fixed form with d - 1 decimals.
  int decimals = d - 1;
  if (a != 0.0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*e", d - 1, a);
    // The exponent is read after rounding to d digits, because rounding can change the form:
    // 99999.97 with d = 6 becomes 100000, so n = 6 and no decimals remain, while 999999.7 gives n
    // = 7 and the exponent form.
    const int n = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    if (n < 0 || n > d) return referenceExponent(x, w, d);
    decimals = d - n;
  }
  // The fixed form uses w - 4 columns and leaves four blanks where the exponent would stand. If it
  // does not fit, the whole width becomes asterisks, not just the narrower part.
  const std::string fixed = referenceFixed(x, w - 4, decimals);
  return fixed[0] == '*' ? std::string(std::size_t(w), '*') : fixed + "    ";
}

TEST(Format, NumberFieldsAgreeWithExactConversionsNearEveryDecade) {
  std::vector<double> values{0.0,
                             -0.0,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             0.125,
                             0.375,
                             2.5,
                             -2.5,
                             1234.5625,
                             999999.5,
                             9999995.0,
                             2.675,
                             0.1,
                             1.0e23,
                             9.999999999999999e22,
                             123456789012345678.0,
                             0.30000000000000004};
  // The exponents span single precision from its smallest subnormal to its largest decade. Each
  // decade is tried with its two neighbouring floats and with multiples just under a carry, where
  // a digit count or exponent is most easily off by one.
  for (int e = -45; e <= 38; ++e) {
    const float decade = static_cast<float>(std::pow(10.0, e));
    for (const float f : {decade, std::nextafter(decade, 0.0f), std::nextafter(decade, std::numeric_limits<float>::infinity()),
                          0.5f * decade, 0.95f * decade, 9.999995f * decade, 9.9999995f * decade,
                          1.234565f * decade, -7.0f / 3.0f * decade}) {
      // Multiples of the top decade can overflow to infinity, which the reference conversions do
      // not handle.
      if (std::isfinite(f)) values.push_back(f);
    }
  }
  // Floats spread over the whole range, from a fixed generator.
  std::uint32_t seed = 12345u;
  for (int i = 0; i < 1500; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on each run and a failure
    // can be repeated.
    seed = seed * 1664525u + 1013904223u;
    float f = 0.0f;
    // The mask clears the sign and the lowest exponent bit. The exponent can then never be all
    // ones, so no infinity or NaN arises; the sign is put back from the seed when the value is
    // stored.
    const std::uint32_t bits = seed & 0x7f7fffffu;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back((seed & 0x80000000u) != 0 ? -f : f);
  }
  struct Field {
    char letter;
    int w;
    int d;
  };
  const Field fields[] = {{'G', 12, 6}, {'G', 10, 3}, {'G', 13, 1}, {'G', 24, 16},
                          {'F', 10, 3}, {'F', 12, 5}, {'F', 8, 0}, {'F', 40, 20},
                          {'F', 30, 2}, {'E', 12, 5}, {'E', 11, 4}, {'E', 26, 18},
                          {'E', 9, 1}};
  for (const Field& f : fields) {
    const std::string text = std::string(1, f.letter) + std::to_string(f.w) + "." +
                             std::to_string(f.d);
    const Layout layout(text);
    for (const double x : values) {
      SCOPED_TRACE(::testing::Message() << text << " of " << std::setprecision(17) << x);
      const std::string expected = f.letter == 'F'   ? referenceFixed(x, f.w, f.d)
                                   : f.letter == 'E' ? referenceExponent(x, f.w, f.d)
                                                     : referenceGeneral(x, f.w, f.d);
      EXPECT_EQ(formatInternalOrAsterisks(layout, {x}), expected);
      // Only a double that a float holds exactly is also passed as a float. For others the
      // conversion would change the number, and the expected text would no longer apply.
      if (static_cast<double>(static_cast<float>(x)) == x) {
        EXPECT_EQ(formatInternalOrAsterisks(layout, {static_cast<float>(x)}), expected)
            << "as a float";
      }
      // Printed, a value that does not fit takes a form of the field's
      // width that reads back to it within the digits it shows.
      const std::string shown = formatInternal(layout, {x});
      // Asterisks in the reference mean that the value does not fit. Otherwise the printed form
      // must be the reference text itself, and the looser check below is skipped.
      if (expected.find('*') == std::string::npos) {
        EXPECT_EQ(shown, expected);
        continue;
      }
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(f.w));
      ASSERT_EQ(shown.find('*'), std::string::npos) << shown;
      std::string readable = shown;
      // A three-digit exponent is written without its letter, which strtod cannot read: 1.0000+100
      // has to become 1.0000E+100. A sign at the very start belongs to the number and is left
      // alone.
      const std::size_t sign = readable.find_last_of("+-");
      if (sign != std::string::npos && sign > 0 && readable[sign - 1] != 'E')
        readable.insert(sign, "E");  // a three-digit exponent without its letter
      const double back = std::strtod(readable.c_str(), nullptr);
      const std::size_t e = readable.find('E');
      const std::size_t point = readable.find('.');
      // The digits after the point set the tolerance. With a leading part of at least 1, half a
      // unit of the last place is at most 0.5 x 10^-after of the value; 0.51 leaves a little room
      // for the arithmetic, and 1e-300 keeps the tolerance above zero.
      const int after = static_cast<int>(e == std::string::npos ? readable.size() : e) -
                        static_cast<int>(point) - 1;
      EXPECT_NEAR(back, x, std::fabs(x) * 0.51 * std::pow(10.0, -after) + 1e-300) << shown;
    }
  }
}

// The formatter's shortcuts (the kept texts of reals, the direct G and A
// paths) give, byte for byte, the text of the general path: every F, E and G
// field of the engine's layouts, with the scale factors they take, over a
// table of values with the G12.6 edge cases (the switches between its fixed
// and exponent forms, the rounding carries, the unset and record-end
// markers), each written twice so that the second line comes from the kept
// texts; and A fields of every fit.
TEST(Format, ShortcutsGiveTheTextsOfTheGeneralPath) {
  const char* const fields[] = {
      "E10.2", "E10.3", "E10.4", "E11.4", "E12.4", "E12.5", "E13.4", "E20.0", "E20.1", "E20.2",
      "E20.3", "E20.4", "E20.5", "E20.6", "E24.4", "E8.2",  "E9.2",  "E9.3",  "E9.4",  "F1.0",
      "F10.0", "F10.1", "F10.2", "F10.3", "F10.4", "F10.5", "F10.6", "F10.7", "F10.8", "F11.0",
      "F11.1", "F11.2", "F11.3", "F11.5", "F12.2", "F12.3", "F12.4", "F13.3", "F14.1", "F14.2",
      "F14.3", "F15.1", "F15.2", "F15.3", "F3.2",  "F4.0",  "F4.1",  "F4.2",  "F5.0",  "F5.1",
      "F5.2",  "F5.3",  "F6.0",  "F6.1",  "F6.2",  "F6.3",  "F6.5",  "F7.0",  "F7.1",  "F7.2",
      "F7.3",  "F7.4",  "F8.0",  "F8.1",  "F8.2",  "F8.3",  "F8.4",  "F8.5",  "F8.6",  "F9.0",
      "F9.1",  "F9.2",  "F9.3",  "F9.4",  "F9.5",  "F9.6",  "G11.6", "G12.6", "G13.6", "G7.1",
      "E12.3", "E13.5", "G12.3", "I1",    "I2",    "I3",    "I4",    "I5",    "I6",    "I7",
      "I8",    "I9",    "I10",   "I11",   "I12",   "I13",   "I24",   "I2.2",  "I3.0",  "I3.3",
      "I4.3"};
  const char* const scales[] = {"", "1P", "0P", "-3P", "5P", "6P"};
  // Integers and a text stand among the reals, so each field also meets values of a kind it must
  // convert or fill with asterisks. The extreme integers test the sign and digit count of the
  // widest values.
  std::vector<FmtValue> values{
      0.0f, -0.0f, 1.0e-20f, 2.0e20f, 0.1f, 0.09999999f, 0.099999994f, 0.0999999553f, 0.09999995f,
      999999.5f, 999999.4f, 999999.6f, 1.0e6f, 99999.95f, 9.999995f, 9.9999995f, 0.5f, 1.0f, -1.0f,
      123456.7f, -123456.7f, 1.5e-5f, 3.0e38f, -3.0e38f, std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(), 273.15f, 101325.0f, 0.125, 0.375, 2.675, 1.0e23, 0,
      7, -42, 1000000, -1, 99, -99, 123456789012LL, std::numeric_limits<long long>::min(),
      std::numeric_limits<long long>::max(),
      // G12.6 about its change of form: below 0.1 and
      // from 10^6 on it takes the E form.
      0.099999995, 0.0999999949, 0.09999999500000001, 999999.5, 999999.4999999, 99999.995,
      -0.099999995, 1.0e-40, "x"};
  std::uint32_t seed = 93u;
  for (int i = 0; i < 60; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The mantissa lies between 0 and 9.99999 and the exponent between -8 and 7, so the values
    // fall on both sides of the range in which G12.6 uses its fixed form. The lowest seed bit
    // picks the sign.
    const float mantissa = static_cast<float>(seed % 1000000u) / 1.0e5f;
    const int exponent = static_cast<int>(seed >> 24) % 16 - 8;
    values.emplace_back(((seed & 1u) != 0 ? -mantissa : mantissa) *
                        static_cast<float>(std::pow(10.0, exponent)));
  }
  for (const char* scale : scales) {
    for (const char* field : fields) {
      // A scale and a field join to something like 6(1X, 1PE10.2). The group takes six values a
      // line and restarts until the table is used up.
      const std::string text = std::string("6(1X, ") + scale + field + ")";
      const Layout layout(text);
      SCOPED_TRACE(text);
      // The reference text is formed first with the kept texts off. The same layout then runs
      // twice with them on, so the second run can be served from what the first one kept.
      keepRealTexts(false);
      const Lines anew = formatLines(layout, values);
      keepRealTexts(true);
      EXPECT_EQ(formatLines(layout, values), anew);
      EXPECT_EQ(formatLines(layout, values), anew) << "from the kept texts";
    }
  }
  // Whole lines of the engine's kind: literals, nX, Tn, A, I and reals, with
  // a restart, and a line that values of the wrong kind fill with asterisks.
  const char* const lines[] = {
      R"(1X, I2, " TOTAL FLUID FLOWING", T25, A, T35, F10.0, 11X, F10.0, T70, 1X, I2)",
      R"(1X, "*", T18, "CALCULATION OPTION: ", A30, T80, "*")",
      R"(4X, 34("*"), T43, A, T86, 34("*"))",
      R"(1X, I3, 2X, 1P, 3E11.4, 0P, F8.2, T60, G12.6, 3X, I5.3)",
      R"(2X, "|", T5, A, T20, A, T36, A, T49, 4F7.1, T78, "|")",
      R"(" ", 6(1X, G12.6))",
  };
  const FmtValues mixed{
      7,        "LIQUID", 1234.5f, -0.0f,       3,       "MODE", 1.0e-20f,
      2.0e20f,  0.5f,     -12.25,  99999.5,     42,      "",     "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      101325.0, 273.15f,  -7.0f,   0.099999995, 1000000, -5};
  // The kinds are ordered to clash with the fields that receive them, and the lines of asterisks
  // must also be the same by both paths.
  const FmtValues wrongKinds{"text", 1.5f, 3, 7, 2.0f, "", "A", 4};
  for (const char* layout : lines) {
    SCOPED_TRACE(layout);
    for (const FmtValues* values : {&mixed, &wrongKinds}) {
      keepRealTexts(false);
      const Lines anew = formatLines(Layout(layout), *values);
      keepRealTexts(true);
      EXPECT_EQ(formatLines(Layout(layout), *values), anew);
    }
  }
  // The lengths 0, 1, 10, 26 and 75 fall below, at and above the A widths in the list, so padding,
  // exact fit and cutting are all compared.
  const FmtValues texts{"", "A", "ABCDEFGHIJ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::string(75, 'x')};
  for (const char* layout : {"5X, A", "A", "A1", "A10, A3", "T20, A5, T2, A8", "2X, A30"}) {
    SCOPED_TRACE(layout);
    keepRealTexts(false);
    const Lines anew = formatLines(Layout(layout), texts);
    keepRealTexts(true);
    EXPECT_EQ(formatLines(Layout(layout), texts), anew);
  }
  // A value kept in one field is formed anew in another of the same width.
  keepRealTexts(true);
  // The value, width and decimals are the same in the next four checks; only the letter or scale
  // differs. A kept text looked up without these would return the fixed form 0.500 where 0.500E+00
  // or 5.000E-01 is due.
  EXPECT_EQ(formatInternal(Layout("F12.3"), {0.5f}), "       0.500");
  EXPECT_EQ(formatInternal(Layout("E12.3"), {0.5f}), "   0.500E+00");
  EXPECT_EQ(formatInternal(Layout("1PE12.3"), {0.5f}), "   5.000E-01");
  EXPECT_EQ(formatInternal(Layout("G12.3"), {0.5f}), "   0.500    ");
}

TEST(Format, IntegerTextAndMismatchedFields) {
  expectLines({
      {"I5", {123456}, {"*****"}, "too wide"},
      {"I11", {-7}, {blanks(9) + "-7"}, "negative integer"},
      {"I2", {-10}, {"**"}, "no room for the minus sign"},
      {"I2.2", {5}, {"05"}, "Iw.m pads with leading zeros"},
      {"I4.3", {-5}, {"-005"}, "Iw.m negative"},
      {"I3.3", {-5}, {"***"}, "Iw.m without room for the sign"},
      {"I3.0", {0}, {"   "}, "zero in Iw.0 is blank"},
      {"I3.0", {4}, {"  4"}, "non-zero in Iw.0"},
      {"I3", {0}, {"  0"}, "zero in Iw"},
      {"A5", {"AB"}, {"   AB"}, "short text right-aligned"},
      {"A3", {"ABCDE"}, {"ABC"}, "long text cut to its leftmost characters"},
      {"A,\"|\"", {"AB  "}, {"AB  |"}, "A writes the text in its full length"},
      {"2A3", {"X", "YZ"}, {"  X YZ"}, "repeated A"},
      {"I5", {1.5f}, {"*****"}, "real in an I field"},
      {"I5", {"12"}, {"*****"}, "text in an I field"},
      {"F6.2", {"X"}, {"******"}, "text in an F field"},
      {"E11.4", {"X"}, {"***********"}, "text in an E field"},
      {"A4", {7}, {"****"}, "number in an A field"},
      {"A,\"|\"", {7.0f}, {"*|"}, "number in an A field without a width"},
      {"F6.1", {7}, {"   7.0"}, "integer in an F field prints as a real"},
      {"E11.4", {12}, {" 0.1200E+02"}, "integer in an E field"},
      {"G12.6", {3}, {" 3.00000" + blanks(4)}, "integer in a G field"},
  });
}

// Tn and nX only move the position; blanks appear when something is written further right. In T5,
// I2 the field covers columns 5 and 6, so 7 follows five blanks. In "ABC", T2, 1X, "-" the 1X
// steps over the B without erasing it, and the dash replaces the C. When no value is left, output
// stops at the next field, after the literals before it.
TEST(Format, PositionsLiteralsAndLines) {
  expectLines({
      {"1X, 79(\"*\")", {}, {" " + std::string(79, '*')}, "80 characters"},
      {"1X, \"*\", T80, \"*\"", {}, {" *" + blanks(77) + "*"}, "Tn moves to column n"},
      {"\"ABCDEF\", T3, \"xy\"", {}, {"ABxyEF"}, "Tn moves left and overwrites"},
      {"\"ABC\", T2, 1X, \"-\"", {}, {"AB-"}, "nX from a column set by Tn"},
      {"1X, \"A\", 5X", {}, {" A"}, "ending nX adds no trailing blanks"},
      {"\"A\", T20", {}, {"A"}, "ending Tn adds no trailing blanks"},
      {"T5, I2", {7}, {blanks(5) + "7"}, "passed-over columns become blanks"},
      {"'it''s', \"say \"\"hi\"\"\"", {}, {"it'ssay \"hi\""}, "doubled quotes"},
      {"I2, 3('a''b'), 2(2(\"-\"), \"+\")", {1}, {" 1a'ba'ba'b--+--+"}, "repeated literals"},
      {"\"1PAGE\"", {}, {"1PAGE"}, "carriage control is the text written"},
      {"\"A\", /, \"B\"", {}, {"A", "B"}, "/ between literals"},
      {"\"A\"//\"B\"", {}, {"A", "", "B"}, "// leaves one empty line"},
      {"\"A\"3/\"B\"", {}, {"A", "", "", "B"}, "n/ ends n lines"},
      {"/1X,\"A\",/", {}, {"", " A", ""}, "leading and trailing /"},
      {"1X, \"A\", I5, \"B\"", {}, {" A"}, "no values: literals up to the first field"},
      {"1X, A40", {}, {""}, "no values and no literal: one empty line"},
      {"1X, I3, \" end\", I3, \" tail\"", {1}, {"   1 end"}, "values run out at a field"},
      {"1X, I3, \" end\"", {1}, {"   1 end"}, "values run out at the layout's end"},
      {"  1 x , 2 i 3 ", {1, 2}, {"   1  2"}, "blanks ignored, lower case accepted"},
      {"(1X, I2)", {1, 2}, {"  1", "  2"}, "outer parentheses"},
  });
}

TEST(Format, RestartsAtTheLastOutermostGroup) {
  std::vector<FmtValue> twenty;
  for (int i = 1; i <= 20; ++i) twenty.emplace_back(i);
  const Lines twentyLines = formatLines(Layout("1X, 6I11"), twenty);
  // Six fields a line split twenty values into 6, 6, 6 and 2. A full line has 1 + 6 x 11 = 67
  // characters, and the last one ends at its second value.
  ASSERT_EQ(twentyLines.size(), 4u);
  EXPECT_EQ(twentyLines[0].size(), 67u);
  EXPECT_EQ(twentyLines[2], " " + blanks(9) + "13" + blanks(9) + "14" + blanks(9) + "15" +
                                blanks(9) + "16" + blanks(9) + "17" + blanks(9) + "18");
  EXPECT_EQ(twentyLines[3], " " + blanks(9) + "19" + blanks(9) + "20");

  // 24 has two digits before the point, so G12.6 shows it as F8.4 and four blanks. The blank in
  // front comes from the 1X, giving 13 columns a value and 78 for six.
  const std::string g24 = " " + std::string(" 24.0000") + blanks(4);
  const std::string unset = " 0.100000E-19";
  // When values remain at the end of the layout, a new line starts at the last outermost group,
  // with its repeat count. With "<", I2, 2(":", I1), ">" the first line takes 1, 2 and 3, the
  // second repeats only the group and the closing literal for 4 and 5, and the third writes 6 and
  // one more colon before it finds no value. A restarted part without a value field ends the
  // statement, as it could never use the values up.
  expectLines({
      {"/, 1X, \"COMMON /QAIRDV/\", /, 1X, \"     JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ\", "
       "\"     NBNDLQ\", /, 1X, 4I11",
       {1, 2, 3, 4, 5},
       {"", " COMMON /QAIRDV/", "      JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ     NBNDLQ",
        "           1          2          3          4", "", " COMMON /QAIRDV/",
        "      JIDARQ     NBNDHQ     NBNDIQ     NBNDJQ     NBNDLQ", "           5"},
       "no group: the whole layout again for the fifth value"},
      {"1X, 1P, 7E11.4",
       {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f},
       {"  1.0000E+00 2.0000E+00 3.0000E+00 4.0000E+00 5.0000E+00 6.0000E+00 7.0000E+00"},
       "seven reals on one line, each with one digit before the point"},
      {"1P, (1X, E11.4)",
       {1.0f, 2.0f},
       {"  1.0000E+00", "  2.0000E+00"},
       "the scale factor stays over a restart"},
      {"6(1X, G12.6)",
       {24.0f, 1.0e-20f, 1.0e-20f, 1.0e-20f, 1.0e-20f, 2.0e20f, 1.0e-20f},
       {g24 + unset + unset + unset + unset + " 0.200000E+21", unset},
       "a record line of 78 characters; the group restarts with its count"},
      {"\"x\", 2(I1), \"y\", 3(I2)",
       {1, 2, 3, 4, 5, 6, 7},
       {"x12y 3 4 5", " 6 7"},
       "the last group, not the first one"},
      {"\"<\", I2, 2(\":\", I1), \">\"",
       {1, 2, 3, 4, 5, 6},
       {"< 1:2:3>", ":4:5>", ":6:"},
       "literals up to the next field are written when the values run out"},
      {"\"[\", 2(I1, 2(\".\", I1)), \"]\"",
       {1, 2, 3, 4, 5, 6, 7},
       {"[1.2.34.5.6]", "7."},
       "a nested group restarts at its outermost group"},
      {"1X, I2, /", {1, 2}, {"  1", "", "  2", ""}, "a final / gives an empty line each time"},
      {"\"A\"", {1, 2}, {"A"}, "a layout without value fields ignores the values"},
      {"I2, (\"x\")", {1, 2}, {" 1x"}, "a restart part without value fields ends the statement"},
      {"2(\"-\"), I2", {1, 2}, {"-- 1", "-- 2"}, "a repeated literal as the part restarted"},
      {"I1, 2(\"-\")", {1, 2}, {"1--"}, "a repeated literal alone is no part to restart"},
  });
}

// Only the first line is returned, even when the layout has a line break or the values left over
// would start another line. With no value and no literal the result is an empty text.
TEST(Format, InternalWriteGivesTheFirstLine) {
  const Layout layout("I3, /, I3");
  EXPECT_EQ(formatInternal(layout, {1, 2}), "  1");
  EXPECT_EQ(formatInternal(Layout("1X, 2I3"), {1, 2, 3, 4}), "   1  2");
  EXPECT_EQ(formatInternal(Layout("1X, A40"), {}), "");
  const Layout copy = layout;  // a copy formats as its original does
  EXPECT_EQ(formatLines(copy, {1, 2}), (Lines{"  1", "  2"}));
  FmtValues values;
  // add() can be chained, and addAll() appends the vector's elements one by one, so the two
  // integers fill two separate I2 fields.
  values.add("N=").addAll(std::vector<int>{4, 5});
  EXPECT_EQ(formatLines(Layout("A, 2I2"), values), (Lines{"N= 4 5"}));
}

// One vector serves statement after statement: each gets exactly its own
// lines, whether it has more, fewer or shorter lines than the one before,
// and the strings beyond them are not touched.
TEST(Format, LinesWrittenIntoAKeptVectorAreEachStatementsOwn) {
  std::vector<FmtValue> twenty;
  for (int i = 1; i <= 20; ++i) twenty.emplace_back(i);
  struct Statement {
    const char* layout;
    std::vector<FmtValue> values;
  };
  // Statements of 4, 1, 3, 1, 1, 4 and 1 lines follow each other, so the vector is reused while
  // the output both shrinks and grows.
  const std::vector<Statement> statements = {
      {"1X, 6I11", twenty},
      {"1X, \"A\"", {}},
      {"\"A\"//\"B\"", {}},
      {"1X, A40", {}},
      {"6(1X, G12.6)", {24.0f, 1.0e-20f, 2.0e20f}},
      {"1X, 6I11", twenty},
      {"1X, 79(\"*\")", {}},
  };
  Lines kept;
  for (const Statement& s : statements) {
    SCOPED_TRACE(s.layout);
    const Layout layout(s.layout);
    const Lines expected = formatLines(layout, s.values);
    const Lines before = kept;
    // The return value is the number of lines this statement wrote. The vector may be longer, so a
    // caller must use the count and not the vector's size.
    const std::size_t n = formatLinesInto(layout, s.values, kept);
    ASSERT_EQ(n, expected.size());
    ASSERT_GE(kept.size(), n);
    EXPECT_EQ(Lines(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n)), expected);
    // Strings past the count must still hold what the earlier statements left, which the copy
    // taken before the call makes visible.
    for (std::size_t i = n; i < before.size(); ++i)
      EXPECT_EQ(kept[i], before[i]) << "line " << i;
  }
}

// The parser runs in constant expressions: a layout of the code is parsed
// when it is compiled.
static_assert(format_detail::kItems<"1X, I5, 3(\"-\")"> == 3);
// Literal characters are kept in one joined text: the doubled quote is reduced to one and the
// repeated 'ab' is written out twice.
static_assert(format_detail::kCompiled<"'it''s', 2('ab')">.view().chars == "it'sabab");
// I2 is item 0, so the restart position 1 is the start of the outer group; the group nested inside
// it is not chosen.
static_assert(format_detail::kCompiled<"I2, 2(I1, 2(\"x\")), \"e\"">.view().restart == 1);

TEST(Format, LayoutsParsedWhenCompiledWriteAsParsedAtRunTime) {
  const std::vector<FmtValue> values{1, 2, 3, 4.5f, -0.25, "AB", 7, 8, 9, 1.0e-20f, 10, 11};
  const auto same = [&](const Layout& compiled) {
    SCOPED_TRACE(compiled.text());
    // The layout's own text is parsed again at run time, which gives the result that the compiled
    // layout has to match for the same values.
    const Layout parsed(compiled.text());
    EXPECT_EQ(formatLines(compiled, values), formatLines(parsed, values));
    EXPECT_EQ(formatInternal(compiled, values), formatInternal(parsed, values));
    // Copies and moves of either kind write the same.
    Layout copy = compiled;
    EXPECT_EQ(formatLines(copy, values), formatLines(parsed, values));
    Layout moved = std::move(copy);
    EXPECT_EQ(formatLines(moved, values), formatLines(parsed, values));
    Layout parsedCopy = parsed;
    // A layout parsed at run time is assigned over one that was compiled and has just been moved
    // from. The target must take the new content whatever state the move left it in.
    copy = parsedCopy;
    EXPECT_EQ(formatLines(copy, values), formatLines(parsed, values));
    moved = std::move(parsedCopy);
    EXPECT_EQ(formatLines(moved, values), formatLines(parsed, values));
  };
  same(layoutOf<"">());
  same(layoutOf<"1X, 3I4, 1PE12.4, 0P, F8.3, A, T30, \"|\"">());
  same(layoutOf<R"(" ", 6(1X, G12.6))">());
  same(layoutOf<R"(  1 x , 2 i 3 , 'it''s', 3("-"), 2(2("ab"), "+"), /, 2X, A5)">());
  same(layoutOf<R"("[", 2(I1, 2(".", I1)), "]")">());
  same(layoutOf<R"(I2, ("x"))">());
  same(layoutOf<R"(4X, 34("*"), T43, A, T86, 34("*"))">());
  // One layout for one text, wherever it is asked for.
  EXPECT_EQ(&layoutOf<"1X, I5">(), &layoutOf<"1X, I5">());
}

TEST(Format, RejectsMalformedLayouts) {
  // The list covers missing widths and decimals, unclosed or surplus parentheses and quotes,
  // missing or doubled commas, zero counts and widths, and a negative count without P. I3.4 asks
  // for more digits than its width has, and a literal can be repeated only inside parentheses, so
  // 2"x" is refused.
  const char* const bad[] = {
      "I",   "F5",  "E11", "G12.0", "F5.",    "\"abc", "2(I5", "I5)",         "I5 I5", "I5,,I5",
      ",I5", "I5,", "0X",  "T0",    "T",      "2T5",   "Q5",   "2\"x\"",      "I3.4",  "()",
      "P",   "-5X", "0I5", "0(I5)", "1X, A0", "1000X", "1P 2", "\"a\" \"b\"", "A5.2",
  };
  for (const char* layout : bad) {
    SCOPED_TRACE(layout);
    EXPECT_THROW(Layout{layout}, std::invalid_argument);
  }
  // The message must quote the whole layout and name the fault, so that a bad layout can be found
  // among many. The FAIL line catches a constructor that returns without throwing.
  try {
    Layout("1X, I5 I5");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("1X, I5 I5"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("missing comma"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace keld::engine
