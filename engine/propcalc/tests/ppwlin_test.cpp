/*
 * Checks page control through the heading records written and the counters left in the control
 * array. The fixture opens a new memory unit, zeroes the counters and sets 60 lines to a page
 * before each test. Tests then preset line, page or run numbers, call PPWLIN and read both results
 * back.
 */
#include "engine/propcalc/ppwlin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/propdata/ppmsgw.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kPrintout = 61;
const std::string kHead = "1 NORV PHYSICAL PROPERTY PACKAGE: MOD 13.10   07.09.04";

class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(io::openUnitMemory(kPrintout, "printout"));
    ioctrl.fill(0);
    ioctrl(1) = kPrintout;
    ioctrl(3) = 60;
  }
  void TearDown() override { io::closeAllUnits(); }
  Lines lines() const { return *io::memoryRecords(kPrintout); }

  IoControl ioctrl;
};

TEST_F(PageControlTest, CountsLinesAndStartsAPageWhenFull) {
  // 55 + 4 = 59 still fits, but 55 + 5 = 60 already starts a page, where the count becomes 1 for
  // the heading plus 5.
  ioctrl(4) = 55;
  PPWLIN(ioctrl, 4);
  EXPECT_EQ(ioctrl(4), 59);
  EXPECT_TRUE(lines().empty());

  ioctrl(4) = 55;
  PPWLIN(ioctrl, 5);
  EXPECT_EQ(ioctrl(4), 6) << "the heading and the five lines announced";
  EXPECT_EQ(ioctrl(5), 1);
  EXPECT_EQ(lines(), Lines{kHead + std::string(15, ' ') + "PAGE  P01"});
}

TEST_F(PageControlTest, ForcedAndDuePages) {
  ioctrl(4) = 12;
  PPWLIN(ioctrl, -1);
  EXPECT_EQ(ioctrl(4), 1);
  EXPECT_EQ(ioctrl(5), 1);

  ioctrl(4) = 60;
  PPWLIN(ioctrl, 0);
  EXPECT_EQ(ioctrl(4), 1);
  EXPECT_EQ(ioctrl(5), 2);

  PPWLIN(ioctrl, 0);
  EXPECT_EQ(ioctrl(5), 2) << "asking again on a fresh page writes nothing";
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(PageControlTest, HeadingCarriesRunAndPageNumbers) {
  ioctrl(5) = 6;
  ioctrl(6) = 12;
  PPWLIN(ioctrl, -1);
  ioctrl(5) = 99;
  // Run 0 leaves 15 blanks, the width of the run text, so PAGE keeps its column.
  ioctrl(6) = 0;
  PPWLIN(ioctrl, -1);
  ioctrl(6) = 3;
  PPWLIN(ioctrl, -1);
  EXPECT_EQ(lines(),
            (Lines{kHead + "     RUN 12    PAGE  P07", kHead + std::string(15, ' ') + "PAGE  P100",
                   kHead + "     RUN  3    PAGE  P101"}));
}

TEST_F(PageControlTest, NoPrintoutChangesNothing) {
  // The memory unit stays open under its own number, so its empty record list shows that the call
  // wrote nothing there.
  ioctrl(1) = 0;
  ioctrl(4) = 60;
  PPWLIN(ioctrl, -1);
  PPWLIN(ioctrl, 5);
  EXPECT_EQ(ioctrl(4), 60);
  EXPECT_EQ(ioctrl(5), 0);
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace keld::engine
