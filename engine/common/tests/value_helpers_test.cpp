/*
 * Exercises four small numeric and text helpers, mostly at the edges where their answer changes:
 * cube roots, the test for marker values, the length of a blank-padded name and interpolation on
 * logarithmic scales. Each test stands alone and shares no state with the others.
 */
#include "engine/common/value_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace keld::engine {
namespace {

TEST(ValueHelpers, cubeRootGivesTheFloatNearestTheTrueRoot) {
  struct Case { float x; float root; };
  const Case exact[] = {{27.0f, 3.0f},   {8.0f, 2.0f},        {0.125f, 0.5f}, {-64.0f, -4.0f},
                        {1.0f, 1.0f},    {1.0e-30f, 1.0e-10f}, {0.0f, 0.0f},   {-0.0f, -0.0f},
                        {1000.0f, 10.0f}};
  for (const Case& c : exact) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(cubeRoot(c.x), c.root);
    // 0.0f and -0.0f compare equal, so the sign of a zero root needs its own check.
    EXPECT_EQ(std::signbit(cubeRoot(c.x)), std::signbit(c.root));
  }
  // Outside the normal floats the library's root is given.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float denormal = std::numeric_limits<float>::denorm_min() * 27.0f;
  EXPECT_EQ(cubeRoot(kInf), kInf);
  EXPECT_EQ(cubeRoot(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(cubeRoot(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(cubeRoot(denormal), std::cbrt(denormal));
  // Over the whole normal range (every 997th bit pattern, both signs) the
  // root is the double-precision root rounded to float.
  for (std::uint32_t bits = 0x00800000u; bits < 0x7f800000u; bits += 997u * 1024u + 1u) {
    const float x = std::bit_cast<float>(bits);
    SCOPED_TRACE(x);
    const auto nearest = static_cast<float>(std::cbrt(double{x}));
    ASSERT_EQ(cubeRoot(x), nearest);
    ASSERT_EQ(cubeRoot(-x), -nearest);
  }
}

TEST(ValueHelpers, VALSETTellsGivenValuesFromMarkers) {
  struct Case { float value; int set; const char* why; };
  // Together the cases fix two marker ranges: strictly between 1E-21 and 1E-19, and anything above
  // 1E15.
  const Case cases[] = {
      {1.0e-20f, 0, "the unset marker"},
      {2.0e-19f, 1, "just above the unset band"},
      {1.0e-19f, 1, "the band's upper edge counts as set"},
      {1.0e-21f, 1, "the band's lower edge counts as set"},
      {1.0e16f, 0, "above 1E15"},
      {1.0e15f, 1, "exactly 1E15 is set"},
      {-1.0e16f, 1, "large negative values are set"},
      {0.0f, 1, "zero is set"},
      {2.0e20f, 0, "the end-of-record marker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(VALSET(c.value), c.set);
  }
}

TEST(ValueHelpers, LENNAMExaminesPositionsTwoTo254) {
  std::string name(255, ' ');
  // The result is one past the last non-blank position examined, or 2 if there is none; a full
  // name therefore gives 254 + 1 = 255.
  EXPECT_EQ(LENNAM(name), 2);
  name[3] = 'x';  // position 4
  EXPECT_EQ(LENNAM(name), 5);
  std::string last(255, ' ');
  last[254] = 'x';  // position 255 is not examined
  EXPECT_EQ(LENNAM(last), 2);
  std::string first(255, ' ');
  first[0] = 'x';  // nor is position 1
  EXPECT_EQ(LENNAM(first), 2);
  EXPECT_EQ(LENNAM(std::string(255, 'a')), 255);
}

TEST(ValueHelpers, INTLOGInterpolatesOnLogScalesWithinTolerance) {
  int range = -1, error = 0;
  float y = -1.0f;
  // On log scales 10 lies halfway between 1 and 100, so y lies halfway between 1 and 10000, at
  // 100.
  INTLOG(1.0f, 100.0f, 10.0f, 1.0f, 10000.0f, range, y, error);
  EXPECT_EQ(range, 0);
  EXPECT_EQ(error, 0);
  EXPECT_NEAR(y, 100.0f, 1e-3f);

  y = -1.0f;
  INTLOG(1.0f, 100.0f, 1.0f - 0.000005f, 1.0f, 10000.0f, range, y, error);
  EXPECT_EQ(range, 0) << "inside the tolerance below x1";
  EXPECT_NEAR(y, 1.0f, 1e-3f);

  y = -1.0f;
  INTLOG(1.0f, 100.0f, 100.0001f, 1.0f, 10000.0f, range, y, error);
  // Range 2 means above x2 and 1 below x1; both raise the error flag. The excess is only about a
  // millionth of x2, yet it is rejected.
  EXPECT_EQ(range, 2);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(y, -1.0f) << "y is left as it was";

  // The flag is still 1 from the previous call and would suppress this one.
  error = 0;
  INTLOG(1.0f, 100.0f, 0.5f, 1.0f, 10000.0f, range, y, error);
  EXPECT_EQ(range, 1);
  EXPECT_EQ(error, 1);

  error = 1;  // an error flag from the caller suppresses the work
  y = -1.0f;
  INTLOG(1.0f, 100.0f, 10.0f, 1.0f, 10000.0f, range, y, error);
  // The range was 1 before the call, so it is set back to 0 even when the interpolation is
  // skipped.
  EXPECT_EQ(range, 0);
  EXPECT_EQ(y, -1.0f);
}

}  // namespace
}  // namespace keld::engine
