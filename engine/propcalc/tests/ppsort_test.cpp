/*
 * Checks sorting at three levels: PPINDX sorts one array and reports where each element went,
 * PPSRTT carries the rows of a column-wise table along with their key, and PPSRTP applies such a
 * position list to the phase split data of one pressure level. The position list has the same
 * meaning throughout: entry k holds the new place, counted from 1, of the element that was at
 * place k. After reordering, PPSRTP can also warn about phase data missing at two-phase points,
 * through a message unit kept in memory.
 */
#include "engine/propcalc/ppsort.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace ppsort_test {

namespace io = keld::platform;
constexpr float kU = kUnset;

struct IndexCase {
  std::vector<float> a;
  int start;
  std::vector<float> sorted;
  // For {3, 1, 2} this is {3, 1, 2}: the 3 goes to place 3, the 1 to place 1, the 2 to place 2.
  // The inverse list, which names the source of each sorted place, would be {2, 3, 1}.
  std::vector<int> pos;
  // 1 if the order changed, else 0; it is not a count of the moves, as the reversed row shows.
  int moved;
  const char* why;
};

TEST(TableSorting, InsertionSortReportsWhereEachElementWent) {
  const std::vector<IndexCase> cases = {
      {{3, 1, 2}, 1, {1, 2, 3}, {3, 1, 2}, 1, "the worked example"},
      {{1, 2, 3}, 1, {1, 2, 3}, {1, 2, 3}, 0, "already in order"},
      {{2, 1, 2}, 1, {1, 2, 2}, {2, 1, 3}, 1, "equal values keep their order"},
      {{1, 3, 2}, 3, {1, 2, 3}, {1, 3, 2}, 1, "elements before start are taken as ordered"},
      {{5, 4, 3, 2, 1}, 1, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, 1, "reversed"},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<float> a = c.a;
    std::vector<int> pos(a.size(), -1);
    int moved = -1;
    PPINDX(a, 1, c.start, static_cast<int>(a.size()), pos, moved);
    EXPECT_EQ(a, c.sorted);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(moved, c.moved);
    // pos maps the input order onto the sorted one.
    for (std::size_t k = 0; k < a.size(); ++k)
      EXPECT_EQ(a[static_cast<std::size_t>(pos[k] - 1)], c.a[k]);
  }
}

TEST(TableSorting, RowsOfATableMoveWithTheirKey) {
  // A table of 3 rows in a leading dimension of 4, sorted by its first column.
  std::vector<float> table = {330, 310, 320, 99, 3.3f, 3.1f, 3.2f, 99, 33, 31, 32, 99};
  std::vector<float> work(4);
  std::vector<int> pos(4);
  PPSRTT(table, 4, 3, 1, 3, 3, work, pos);
  // The 99 in the fourth place of each column lies outside the three rows and must stay put.
  EXPECT_EQ(table, (std::vector<float>{310, 320, 330, 99, 3.1f, 3.2f, 3.3f, 99, 31, 32, 33, 99}));
  EXPECT_EQ(pos[0], 3);

  // Only ncopy columns are carried; an ordered table stays as it is.
  std::vector<float> t2 = {2, 1, 20, 10, 200, 100};
  PPSRTT(t2, 2, 3, 1, 2, 2, work, pos);
  // The third column keeps 200, 100 because only two columns are carried, so its values no longer
  // stand beside their old keys.
  EXPECT_EQ(t2, (std::vector<float>{1, 2, 10, 20, 200, 100}));
  const std::vector<float> ordered = t2;
  // Now three columns are carried, but the key is already in order, so 200, 100 must not be
  // swapped either.
  PPSRTT(t2, 2, 3, 1, 2, 3, work, pos);
  EXPECT_EQ(t2, ordered);
}

class PhaseSplitReorder : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    installPropertyServices();
    ASSERT_TRUE(io::openUnitMemory(62, "messages"));
    ioctrl.fill(0);
    // Messages go to the in-memory unit that pad() reads back.
    ioctrl(2) = 62;
    ioctrl(7) = 1;
    counts.fill(0);
    // Level 2: four points given in the order 1, 3, 4, 2 of temperature.
    PPEQTB& e = ppeqtb;
    e.NPHPT(2) = 4;
    const float t[] = {300, 320, 330, 310};
    for (int i = 1; i <= 4; ++i) {
      // Each enthalpy and liquid fraction is derived from the temperature, so after the reorder a
      // value shows which point it came from.
      e.TPHPT(i, 2) = t[i - 1];
      e.HLIQPT(i, 2) = t[i - 1] * 10;
      e.HVAPPT(i, 2) = t[i - 1] * 20;
      e.WMLPT(i, 2) = 18;
      e.WMVPT(i, 2) = 28;
      e.VFPT(i, 2) = 0.1f * static_cast<float>(i);
      for (int c = 1; c <= 20; ++c)
        e.XLIQPT(c, i, 2) = t[i - 1] + static_cast<float>(c);
    }
  }
  void TearDown() override { io::closeAllUnits(); }
  // Copies the records; the unit must still be open, which SetUp asserts.
  std::vector<std::string> pad() const { return *io::memoryRecords(62); }

  IoControl ioctrl;
  MessageCounts counts;
  // Sends the temperatures 300, 320, 330, 310 to places 1, 3, 4 and 2.
  const std::array<int, 4> pos = {1, 3, 4, 2};
};

TEST_F(PhaseSplitReorder, PointsFollowTheSortedCurve) {
  ppeqtb.KLSRC1(2) = 1;
  ppeqtb.KLSRC3(2) = 1;
  const std::array<float, 4> vfrac = {0.0f, 0.5f, 0.6f, 1.0f};
  // Mode 1 reorders and then checks the data, for level 2 of stream 7. vfrac is already in sorted
  // order, so its entries belong to the new places.
  PPSRTP(ioctrl, 1, 2, 7, pos, vfrac, counts);
  for (int i = 1; i <= 4; ++i) {
    const float t = 300.0f + 10.0f * static_cast<float>(i - 1);
    EXPECT_FLOAT_EQ(ppeqtb.TPHPT(i, 2), t);
    EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(i, 2), 20 * t);
    EXPECT_FLOAT_EQ(ppeqtb.XLIQPT(5, i, 2), t + 5);
  }
  EXPECT_EQ(counts(3), 0);
  EXPECT_EQ(ppeqtb.KLSRC1(2), 1);
}

TEST_F(PhaseSplitReorder, MissingPhaseDataAmongTwoPhasePointsAreReported) {
  PPEQTB& e = ppeqtb;
  e.KLSRC1(2) = 1;
  e.KLSRC2(2) = 1;
  // After the reorder, points 2 and 3 are two-phase; two liquid enthalpies,
  // one vapour enthalpy and one liquid molar mass are missing there.
  e.HLIQPT(4, 2) = kU;  // moves to point 2
  e.HLIQPT(2, 2) = kU;  // moves to point 3
  e.HVAPPT(4, 2) = kU;
  e.WMLPT(4, 2) = kU;
  e.HLIQPT(1, 2) = kU;  // point 1 is single phase: not counted
  const std::array<float, 4> vfrac = {0.0f, 0.3f, 0.7f, 1.0f};
  PPSRTP(ioctrl, 1, 2, 7, pos, vfrac, counts);
  EXPECT_EQ(e.KLSRC1(2), 0) << "the phase enthalpies are then all estimated";
  EXPECT_EQ(e.KLSRC2(2), 1);
  // One warning for the enthalpies and one for the molar masses, however many values each covers.
  EXPECT_EQ(counts(3), 2);
  // Fixed record numbers pin the layout as well: another line in the first warning would shift the
  // second.
  const auto lines = pad();
  EXPECT_EQ(lines[3],
            " ** WARNING P16 ** STREAM 7:  3 PHASE ENTHALPIES ARE MISSING ( 2 LIQ., 1 VAP.)");
  EXPECT_EQ(lines[8], " ** WARNING P17 ** STREAM 7:  1 MOL.WEIGHTS ARE MISSING ( 1 LIQ., 0 VAP.)");
}

TEST_F(PhaseSplitReorder, SinglePhaseLevelRaisesNothing) {
  ppeqtb.KLSRC1(2) = 1;
  ppeqtb.HLIQPT(2, 2) = kU;
  // No fraction lies strictly between 0 and 1, so the unset enthalpy, which moves to place 3, is
  // not counted.
  const std::array<float, 4> vfrac = {0.0f, 0.0f, 1.0f, 1.0f};
  PPSRTP(ioctrl, 1, 2, 7, pos, vfrac, counts);
  EXPECT_EQ(counts(3), 0);
  // Mode 2 only reorders.
  ppeqtb.HLIQPT(2, 2) = kU;
  const std::array<float, 4> twoPhase = {0.0f, 0.5f, 0.5f, 1.0f};
  // The first call had moved the unset value away from place 2, so it was set there again. This
  // call brings it to place 3, now a two-phase point, and still no warning may come.
  PPSRTP(ioctrl, 2, 2, 7, pos, twoPhase, counts);
  EXPECT_EQ(counts(3), 0);
}

}  // namespace ppsort_test
}  // namespace keld::engine
