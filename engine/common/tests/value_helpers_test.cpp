#include "engine/common/value_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace keld::engine {
namespace {

TEST(ValueHelpers, VALSETTellsGivenValuesFromMarkers) {
  struct Case { float value; int set; const char* why; };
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
  EXPECT_EQ(range, 2);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(y, -1.0f) << "y is left as it was";

  error = 0;
  INTLOG(1.0f, 100.0f, 0.5f, 1.0f, 10000.0f, range, y, error);
  EXPECT_EQ(range, 1);
  EXPECT_EQ(error, 1);

  error = 1;  // an error flag from the caller suppresses the work
  y = -1.0f;
  INTLOG(1.0f, 100.0f, 10.0f, 1.0f, 10000.0f, range, y, error);
  EXPECT_EQ(range, 0);
  EXPECT_EQ(y, -1.0f);
}

}  // namespace
}  // namespace keld::engine
