/*
 * Checks four small helpers: the stream name lookup, the power law of the liquid, the weights at a
 * phase boundary and the shortening of paths. The first two read shared common blocks, so their
 * tests reset the blocks and then fill just the entries the helper needs; the other two depend on
 * their arguments alone.
 */
#include "engine/propcalc/ppperiph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {
namespace {

TEST(PackagePeriphery, StreamName) {
  resetCommons();
  EXPECT_EQ(PPSNAM(1), std::string(40, ' ')) << "a stream without data";
  EXPECT_EQ(PPSNAM(99), std::string(40, ' '));
  // The name is found through the level range: stream 2 starts at level 4, and the name is stored
  // under that level.
  ppstrd.LEVRNG(1, 2) = 4;
  ppindt.SNAMEL(4) = fixedText("HOT OIL AT 3 BAR", 40);
  EXPECT_EQ(PPSNAM(2), fixedText("HOT OIL AT 3 BAR", 40));
}

TEST(PackagePeriphery, PowerLawOfTheLiquid) {
  resetCommons();
  float value = 0.004f;
  float coefficient = 0;
  float exponent = 0;
  PPNEXP(1, 1.0e5f, 300.0f, 0.0f, value, coefficient, exponent);
  EXPECT_EQ(exponent, 1.0f) << "no line-305 data";
  EXPECT_EQ(coefficient, 0.004f);

  // One level with a constant exponent of 0.5 about the reference value 1000.
  ppstrd.LEVRNG(3, 1) = 1;
  ppstrd.LEVRNG(4, 1) = 1;
  line305.S305FL(1) = 1;
  line305.PLXREF(1) = 1000.0f;
  line305.PLXEXP(1, 1) = 0.5f;
  pplevd.NLQPTS(1) = 2;
  pptabs.LIQTAB(1, 1, 1) = 280.0f;
  pptabs.LIQTAB(2, 1, 1) = 350.0f;
  PPNEXP(1, 1.0e5f, 300.0f, 0.0f, value, coefficient, exponent);
  EXPECT_FLOAT_EQ(exponent, 0.5f);
  // The coefficient is value * reference^(1 - exponent): 0.004 * 1000^0.5 is about 0.1265, which
  // gives 0.004 back at the reference value 1000.
  EXPECT_NEAR(coefficient, 0.004f * std::sqrt(1000.0f), 1e-6f);
  EXPECT_FLOAT_EQ(value, 0.004f) << "the value changes only for a rate above 1E19";
}

TEST(PackagePeriphery, PhaseBoundaryWeight) {
  float w = 0;
  float w2 = 0;
  PPXWGT(0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, w, w2);
  EXPECT_FLOAT_EQ(w, 0.5f);
  EXPECT_FLOAT_EQ(w2, 0.75f);
  PPXWGT(0.2f, 0.6f, 0.0f, 1.0f, 1.0f, 1.0f, w, w2);
  EXPECT_FLOAT_EQ(w, 0.5f) << "both two-phase";
  PPXWGT(0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, w, w2);
  EXPECT_FLOAT_EQ(w2, 0.5f) << "single phase on both sides";
}

TEST(PackagePeriphery, ShortenedPath) {
  EXPECT_EQ(trimRight(PPABBR("C:\\A\\B.KDI", 40)), "C:\\A\\B.KDI");
  // Two dots and the last seven characters make nine, within the limit of 10. The result is padded
  // with blanks to 255, hence trimRight.
  EXPECT_EQ(trimRight(PPABBR("ABCDEFGHIJKLMNOP", 10)), "..JKLMNOP") << "no backslash";
  EXPECT_EQ(trimRight(PPABBR("C:\\WORK\\PROJECTS\\KELD\\CASES\\CASE1.KDI", 30)),
            "C:\\WORK\\...\\CASE1.KDI");
  EXPECT_EQ(PPABBR("X", 10).size(), 255u);
}

}  // namespace
}  // namespace keld::engine
