/*
 * Checks that resetCommons() brings the shared property blocks and the package file units back to
 * their start values. A few entries are spoiled first, so their checks cannot pass merely because
 * nothing had touched them.
 */
#include "engine/common/propcalc_blocks.h"

#include <gtest/gtest.h>

#include "engine/common/commons.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

TEST(PropertyTableStore, ResetGivesTheStartValues) {
  ppindt.NSTRIN = 7;
  pplevd.KDSRC(3) = -2;
  // A plausible temperature replaces the kUnset mark here; the reset must bring back kUnset, not
  // 0.
  pptabs.THXTAB(1, 1, 1) = 300.0f;
  packageFiles.bankUnits(1) = 37;
  resetCommons();

  EXPECT_EQ(ppcmpd.KVPSRC(20), 2);
  EXPECT_EQ(ppcmpd.KCMSRC(1), 1);
  EXPECT_EQ(ppcmpd.TCRIT(1), kUnset);
  EXPECT_EQ(ppcmpd.NCTPTS(1), 0);
  EXPECT_EQ(ppstrd.KNELOK(15), 1);
  EXPECT_EQ(ppstrd.KPPDOK(1), 1);
  EXPECT_EQ(ppstrd.LEVRNG(6, 15), 0);
  EXPECT_EQ(ppstrd.WFEED(20, 15), 0.0f);
  EXPECT_EQ(pplevd.PLEVEL(25), 1.0e5f);
  // The start value differs by element in places: KDSRC(3) returns to 3 from the -2 set above, and
  // KOUTCD(1, 4) is 0 where KOUTCD(2, 4) is 1.
  EXPECT_EQ(pplevd.KDSRC(3), 3);
  EXPECT_EQ(pplevd.KPHASE(1), 2);
  EXPECT_EQ(pplevd.KTHXCD(1), 1);
  EXPECT_EQ(pplevd.KOUTCD(1, 4), 0);
  EXPECT_EQ(pplevd.KOUTCD(2, 4), 1);
  EXPECT_EQ(pplevd.FLWHL(9), 1.0f);
  EXPECT_EQ(pptabs.THXTAB(1, 1, 1), kUnset);
  EXPECT_EQ(ppeqtb.NPHPT(1), 0);
  EXPECT_EQ(ppindt.NSTRIN, 0);
  EXPECT_EQ(ppindt.SINDAT(6, 75, 25), kUnset);
  EXPECT_EQ(ppindt.SUNSYS(25), 1);
  EXPECT_EQ(ppindt.CNUMFM(20), 1);
  EXPECT_EQ(ppindt.SNAMEL(25), std::string(40, ' '));
  EXPECT_EQ(line305.S305FL(1), 0);
  EXPECT_EQ(packageFiles.bankUnits(1), kUnitSBANKI);
  EXPECT_EQ(packageFiles.bankUnits(4), kUnitCBANKO);
  EXPECT_EQ(packageFiles.lineFormat, kFreeLineFormat);
}

}  // namespace
}  // namespace keld::engine
