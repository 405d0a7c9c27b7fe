// Deck fields that hold numbers too small for a normal single: read as the
// single nearest to them (a subnormal, or zero), never as a field that holds
// no number. Numbers too large stay errors.

#include "platform/deck_number.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace keld::platform
