// Deck number fields: every field reads as the single nearest to its decimal
// value (numbers too small for a normal single as a subnormal or zero, never
// as a field that holds no number); numbers too large stay errors.

#include "platform/deck_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace keld::platform {
namespace {

struct TinyCase {
  const char* field;
  float value;  // the nearest single
  const char* why;
};

const TinyCase kTiny[] = {
    {"1E-310", 0.0f, "a double subnormal, below the singles: zero"},
    {"-1E-310", -0.0f, "its negative"},
    {"1.0E-40", 1e-40f, "a single subnormal"},
    {"1.5-39", 1.5e-39f, "a sign after the digits starts the exponent"},
    {"1E-38", 1e-38f, "just below the smallest normal single"},
    {"1.4E-45", 1.4e-45f, "the smallest subnormal single"},
    {"1E-46", 0.0f, "below half the smallest subnormal: zero"},
    {"2.5E-37", 2.5e-37f, "a normal single whose exponent and digits reach past 37"},
    {"12345678E-30", 1.2345678e-23f, "eight digits and a negative exponent"},
    {"1E-99999999", 0.0f, "an exponent of eight digits"},
    {"1E-12345678901234567", 0.0f, "an exponent longer than an integer holds"},
    {"0E-400", 0.0f, "zero"},
};

TEST(DeckNumberTiny, ATinyNumberIsReadAsTheNearestSingle) {
  for (const TinyCase& c : kTiny) {
    SCOPED_TRACE(std::string(c.why) + ": \"" + c.field + "\"");
    const DeckNumber n = deckFieldNumber(c.field);
    EXPECT_TRUE(n.given);
    EXPECT_EQ(n.error, 0);
    EXPECT_EQ(n.value, c.value);
    EXPECT_EQ(std::signbit(n.value), std::signbit(c.value));
    // The same in a wider scan (free format).
    const DeckNumber free = scanDeckNumber(std::string("110 ") + c.field + " 7", 5, 80);
    EXPECT_TRUE(free.given);
    EXPECT_EQ(free.value, c.value);
  }
}

TEST(DeckNumberTiny, NumbersBeyondTheSinglesRangeStayErrors) {
  for (const char* field : {"1E38", "1E+38", "1E34", "1E310", "1.5+39"}) {
    SCOPED_TRACE(field);
    const DeckNumber n = deckFieldNumber(field);
    EXPECT_FALSE(n.given);
    EXPECT_NE(n.error, 0);
  }
}

// The float nearest to the decimal number [-]digits x 10^power, as the
// library reads it from its text.
float nearestFloat(bool negative, const std::string& digits, int power) {
  const std::string text = digits + "e" + std::to_string(power);
  float v = 0.0f;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return negative ? -v : v;
}

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

struct Case {
  const char* field;
  float value;
};

TEST(DeckNumber, FieldsReadToTheNearestFloat) {
  const Case cases[] = {
      {"       1.5", 1.5f},
      {"1.5-3     ", 1.5e-3f},  // a sign after the digits starts the exponent
      {"    -1.5+3", -1500.0f},
      {"  2.5E-3  ", 2.5e-3f},
      {"  -.125   ", -0.125f},
      {"1234567890", 1234567890.0f},  // ten columns full
      {".123456789", 0.123456789f},
      {"-123456789", -123456789.0f},
      {"16777217  ", 16777216.0f},  // halfway between two floats: to the even one
      {"16777219  ", 16777220.0f},
      {"0.1       ", 0.1f},
      {"3.4E+30   ", 3.4e30f},
      {"1.17549E-3", 1.17549e-3f},
      {"     0.000", 0.0f},
      {"    -0    ", -0.0f},
      {"7,        ", 7.0f},
      {"7/        ", 7.0f},
      {"  8  9    ", 8.0f},  // a blank after the digits ends the number
  };
  for (const Case& c : cases) {
    const DeckNumber n = deckFieldNumber(c.field);
    EXPECT_TRUE(n.given) << c.field;
    EXPECT_EQ(bits(n.value), bits(c.value)) << c.field << " read " << n.value;
  }
  EXPECT_FALSE(deckFieldNumber("          ").given);
  EXPECT_FALSE(deckFieldNumber("   *****  ").given);
  EXPECT_EQ(deckFieldNumber("   1.5D3  ").error, 7);
  EXPECT_EQ(deckFieldNumber("   1.5e3  ").error, 7);
}

// A large table of generated fields of up to ten columns: signs, digits on
// both sides of the point, exponents by E and by a sign after the digits,
// leading blanks. Each reads, bit for bit, to the float nearest to the
// number it writes.
TEST(DeckNumber, GeneratedFieldsReadBitForBit) {
  std::mt19937 random(93);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  int compared = 0;
  for (int trial = 0; trial < 400000; ++trial) {
    const bool negative = pick(0, 2) == 0;
    const int before = pick(0, 9);
    const int after = pick(0, 9 - std::min(before, 8));
    if (before + after == 0) continue;
    std::string digits;
    for (int i = 0; i < before + after; ++i)
      digits.push_back(static_cast<char>('0' + pick(0, 9)));
    const int exponentKind = pick(0, 3);  // none, E, E with sign, sign alone
    const int exponent = exponentKind == 0 ? 0 : pick(0, 30);
    std::string text = negative ? "-" : "";
    text += digits.substr(0, static_cast<std::size_t>(before));
    if (after > 0 || pick(0, 1) == 0) text += ".";
    text += digits.substr(static_cast<std::size_t>(before));
    const bool down = pick(0, 1) == 0;
    const std::string e = std::to_string(exponent);
    if (exponentKind == 1) text += "E" + e;
    if (exponentKind == 2) text += std::string("E") + (down ? "-" : "+") + e;
    if (exponentKind == 3) text += std::string(down ? "-" : "+") + e;
    if (text.size() > 10) continue;
    const int exponentDigits = exponentKind == 0 ? 0 : static_cast<int>(e.size());
    if (exponent != 0 && exponent + before + after + exponentDigits + 1 > 37) continue;
    const std::string field = std::string(10 - text.size(), ' ') + text;
    const int power = (exponentKind == 1 || !down ? exponent : -exponent) - after;
    const DeckNumber n = deckFieldNumber(field);
    ASSERT_TRUE(n.given) << field;
    ASSERT_EQ(bits(n.value), bits(nearestFloat(negative, digits, power))) << field;
    ++compared;
  }
  EXPECT_GT(compared, 100000);
}

// Digits whose value lies within a double's rounding of a halfway point
// between two floats, and twenty digits, which no double holds exactly.
TEST(DeckNumber, NearHalfwayAndLongDigitsReadBitForBit) {
  std::mt19937 random(1993);
  for (int trial = 0; trial < 20000; ++trial) {
    // A float between 1 and 2^24 and the next one: the decimal digits of
    // their midpoint and of its neighbours in the last printed place.
    const auto f =
        static_cast<float>(std::uniform_real_distribution<double>(1.0, 16777216.0)(random));
    const double mid =
        0.5 * (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2e7f)));
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, mid, std::chars_format::fixed, 9);
    std::string s(text, r.ptr);
    const std::size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1);
    digits = digits.substr(0, std::min<std::size_t>(digits.size(), 20));
    const int fraction = static_cast<int>(digits.size()) - static_cast<int>(point);
    for (int step = -1; step <= 1; ++step) {
      std::string d = digits;
      if (step == -1 && d.back() > '0') --d.back();
      if (step == 1 && d.back() < '9') ++d.back();
      const std::string line = d.substr(0, point) + "." + d.substr(point);
      const DeckNumber n = scanDeckNumber(line, 1, static_cast<int>(line.size()));
      ASSERT_TRUE(n.given) << line;
      ASSERT_EQ(bits(n.value), bits(nearestFloat(false, d, -fraction))) << line;
    }
  }
}

// The quick path of plain fields and the general scan read every field
// alike: value to the bit, last column and error column, over generated
// lines of the characters a field may hold (and some it may not), scanned
// from columns before, inside and beyond the text, in fixed fields of ten
// columns and in free fields to the end of the line.
TEST(DeckNumber, PlainFieldsReadAsTheGeneralScanReadsThem) {
  std::mt19937 random(96);
  const std::string alphabet = "          0123456789...--++EE**,/Dx\t";
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  const auto same = [](const DeckNumber& a, const DeckNumber& b) {
    return a.given == b.given && bits(a.value) == bits(b.value) && a.last == b.last &&
           a.error == b.error;
  };
  const char* fixedLines[] = {
      "", " ", "1", "-", ".", "-.", "1.", ".5", "  -0", "12345678901234567890",
      "123456789012345678901", "1.2.3", "7,", "7/", "8 9", "1E5", "1.5-3", "***", "- 5",
      "+.25", "0000000000000000000001", "   12345.678   ", "9999999999999999999",
  };
  for (const char* text : fixedLines) {
    const std::string_view line(text);
    const int size = static_cast<int>(line.size());
    for (int start = 0; start <= size + 2; ++start) {
      for (int end = start - 1; end <= size + 3; ++end) {
        ASSERT_TRUE(same(scanDeckNumber(line, start, end), scanDeckNumberGeneral(line, start, end)))
            << '"' << text << "\" from " << start << " to " << end;
      }
    }
  }
  for (int trial = 0; trial < 200000; ++trial) {
    // Every other line mostly blank, so that long runs of blanks come before
    // and between the numbers as they do in a deck's fields.
    const bool blanks = trial % 2 == 0;
    std::string line;
    const int length = pick(0, blanks ? 40 : 24);
    for (int i = 0; i < length; ++i) {
      const bool blank = blanks && pick(0, 3) > 0;
      line.push_back(blank ? ' '
                           : alphabet[static_cast<std::size_t>(
                                 pick(0, static_cast<int>(alphabet.size()) - 1))]);
    }
    const int start = pick(1, length + 2);
    const int end = pick(0, 1) == 0 ? start + 9 : pick(start - 1, length + 4);
    const DeckNumber quick = scanDeckNumber(line, start, end);
    const DeckNumber general = scanDeckNumberGeneral(line, start, end);
    ASSERT_TRUE(same(quick, general)) << '"' << line << "\" from " << start << " to " << end
                                      << ": " << quick.value << " against " << general.value;
  }
}

}  // namespace
}  // namespace keld::platform
