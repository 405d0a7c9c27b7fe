/*
 * Checks the text that UCWOUT writes for four result blocks. The fixture fills the blocks with
 * running numbers and points the monitor at a unit held in memory; a test sets monitor level 20,
 * calls UCWOUT and reads the records back as lines. Output needs both level 20 at 1 and an open
 * monitor unit.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/result_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/written_results.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace written_results_dump_test {

constexpr int kMonitorUnit = 14;

// Word i of a block holds i + `base`, so each printed value names its word.
template <typename Block> void number(Block& b, float base) {
  // Treats the block as a plain run of floats, so it suits only blocks made up entirely of float
  // words. The bases lie 100 apart and the highest number printed is 449, so a value also tells
  // its block: 2.1900E+02 is word 19 of whunit, counted from 0.
  float* w = reinterpret_cast<float*>(&b);
  for (std::size_t i = 0; i < sizeof(Block) / sizeof(float); ++i)
    w[i] = base + static_cast<float>(i);
}

class WrittenResultsDump : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that it cannot undo the unit number and the block contents set
    // after it.
    resetCommons();
    platform::closeAllUnits();
    qdvice.MONTRQ = kMonitorUnit;
    platform::openUnitMemory(kMonitorUnit, "NORVMN");
    number(wgftsx, 100.0f);
    number(whunit, 200.0f);
    number(wnoise, 300.0f);
    number(wstprp, 400.0f);
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetCommons();
  }
  // Returns a copy, which stays valid after the unit is closed. The unit must still be open at the
  // call, because the result of memoryRecords is dereferenced unchecked.
  static std::vector<std::string> lines() { return *platform::memoryRecords(kMonitorUnit); }
};

TEST_F(WrittenResultsDump, WritesNothingWithMonitorLevel20Off) {
  // Level 2 counts as off here: a value other than 0 is not enough to start the output.
  qmontr.JMNTRQ(20) = 2;
  UCWOUT();
  EXPECT_TRUE(lines().empty());
  // The level is now on, so the closed unit is the one thing left to prevent output. lines()
  // cannot be used any more; the check is that the call returns.
  qmontr.JMNTRQ(20) = 1;
  platform::closeUnit(kMonitorUnit);
  UCWOUT();  // no monitor file: nothing to write to, and no failure
}

// The four blocks in storage order under their labels; HTFACW, HTFRCW, the
// standard-condition values of /WNOISE/ and the hydraulic-diameter Reynolds
// numbers are left out, and nothing changes.
TEST_F(WrittenResultsDump, WritesTheBlocksUnderTheirLabels) {
  qmontr.JMNTRQ(20) = 1;
  const WHUNIT before = whunit;
  const WSTPRP properties = wstprp;
  UCWOUT();
  const std::vector<std::string> l = lines();
  // Left-out words show as gaps in the numbers: HRXSBW prints 216 and HTTSBW 219, so words 17 and
  // 18 of whunit are skipped. In wstprp the numbers jump from 427 to 432 and from 435 to 438. The
  // first three blocks print up to seven values a line, wstprp up to six.
  const std::vector<std::string> expected = {
      "",
      " SUBROUTINE UCWOUT TRACE",
      "",
      " COMMON /WGFTSX/",
      "      GFARBW     GFARFW     GFARUW  GFARLW(1)  GFARLW(2)  GFARGW(1)  GFARGW(2)",
      "  1.0000E+02 1.0100E+02 1.0200E+02 1.0300E+02 1.0400E+02 1.0500E+02 1.0600E+02",
      "      GFARCW     GFARNW     GFARSW     GFTSUW  GFTSLW(1)  GFTSLW(2)  GFTSGW(1)",
      "  1.0700E+02 1.0800E+02 1.0900E+02 1.1000E+02 1.1100E+02 1.1200E+02 1.1300E+02",
      "   GFTSGW(2)     GFTSCW     GFTSNW     GFTSSW     VUARIW     VUAROW     VUNZIW",
      "  1.1400E+02 1.1500E+02 1.1600E+02 1.1700E+02 1.1800E+02 1.1900E+02 1.2000E+02",
      "      VUNZOW     VUTSIW     VUTSOW",
      "  1.2100E+02 1.2200E+02 1.2300E+02",
      "",
      " COMMON /WHUNIT/",
      "      ARBNBW     ARBNEW     ARTFTW     ARRTBW     DDUNDW     DDUNLW     DDUNWW",
      "  2.0000E+02 2.0100E+02 2.0200E+02 2.0300E+02 2.0400E+02 2.0500E+02 2.0600E+02",
      "   ESARFW(1)  ESARFW(2)  ESARFW(3)  ESARFW(4)     HRTFBW     HRTSBW     HRTWBW",
      "  2.0700E+02 2.0800E+02 2.0900E+02 2.1000E+02 2.1100E+02 2.1200E+02 2.1300E+02",
      "      HRTXBW     HRXFBW     HRXSBW     HTTSBW     HTXSBW     HUTXBW     QDRTUW",
      "  2.1400E+02 2.1500E+02 2.1600E+02 2.1900E+02 2.2000E+02 2.2100E+02 2.2200E+02",
      "   QDTSTW(1)  QDTSTW(2)  QDTSTW(3)  QDXSTW(1)  QDXSTW(2)  QDXSTW(3)  QDTOTW(1)",
      "  2.2300E+02 2.2400E+02 2.2500E+02 2.2600E+02 2.2700E+02 2.2800E+02 2.2900E+02",
      "   QDTOTW(2)     TDEFMW",
      "  2.3000E+02 2.3100E+02",
      "",
      " COMMON /WNOISE/",
      "   PAFA1W(1)  PAFA1W(2)  PAFA1W(3)  PAFA3W(1)  PAFA3W(2)  PAFA3W(3)  RVFANW(1)",
      "  3.0100E+02 3.0200E+02 3.0300E+02 3.0400E+02 3.0500E+02 3.0600E+02 3.0800E+02",
      "   RVFANW(2)  RVFANW(3)     VRFANW     VUFACW  WAFANW(1)  WAFANW(2)  WAFANW(3)",
      "  3.0900E+02 3.1000E+02 3.1200E+02 3.1400E+02 3.1600E+02 3.1700E+02 3.1800E+02",
      "   WAUNWW(1)  WAUNWW(2)  WAUNWW(3)     WWFASW     WWFAWW",
      "  3.1900E+02 3.2000E+02 3.2100E+02 3.2200E+02 3.2300E+02",
      "",
      " COMMON /WSTPRP/",
      "   CNARGW(1)  CNARGW(2)  CNTSGW(1)  CNTSGW(2)  CNTSLW(1)  CNTSLW(2)",
      "  4.0000E+02 4.0100E+02 4.0200E+02 4.0300E+02 4.0400E+02 4.0500E+02",
      "   CPARGW(1)  CPARGW(2)  CPTSGW(1)  CPTSGW(2)  CPTSLW(1)  CPTSLW(2)",
      "  4.0600E+02 4.0700E+02 4.0800E+02 4.0900E+02 4.1000E+02 4.1100E+02",
      "   GDARGW(1)  GDARGW(2)  GDTSGW(1)  GDTSGW(2)  GDTSLW(1)  GDTSLW(2)",
      "  4.1200E+02 4.1300E+02 4.1400E+02 4.1500E+02 4.1600E+02 4.1700E+02",
      "      OGARSW     OGTSSW  PNARGW(1)  PNARGW(2)  PNTSGW(1)  PNTSGW(2)",
      "  4.1800E+02 4.1900E+02 4.2000E+02 4.2100E+02 4.2200E+02 4.2300E+02",
      "   PNTSLW(1)  PNTSLW(2)  REARGW(1)  REARGW(2)  RETSGW(1)  RETSGW(2)",
      "  4.2400E+02 4.2500E+02 4.2600E+02 4.2700E+02 4.3200E+02 4.3300E+02",
      "   RETSLW(1)  RETSLW(2)  SLARGW(1)  SLARGW(2)  SLTSGW(1)  SLTSGW(2)",
      "  4.3400E+02 4.3500E+02 4.3800E+02 4.3900E+02 4.4000E+02 4.4100E+02",
      "   SRTSLW(1)  SRTSLW(2)  VDARGW(1)  VDARGW(2)  VDTSGW(1)  VDTSGW(2)",
      "  4.4200E+02 4.4300E+02 4.4400E+02 4.4500E+02 4.4600E+02 4.4700E+02",
      "   VDTSLW(1)  VDTSLW(2)",
      "  4.4800E+02 4.4900E+02",
  };
  // Comparing whole vectors also catches an extra, missing or reordered line.
  EXPECT_EQ(l, expected);
  // Comparing bytes covers the words that are not printed as well, so a value altered while being
  // skipped would show.
  EXPECT_EQ(std::memcmp(&before, &whunit, sizeof(WHUNIT)), 0);
  EXPECT_EQ(std::memcmp(&properties, &wstprp, sizeof(WSTPRP)), 0);
}

}  // namespace written_results_dump_test
}  // namespace keld::engine
