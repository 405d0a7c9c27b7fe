/*
 * Checks, character by character, the tables that three array printers write: DARRPA and DARRPB
 * for integers, DARRPC for reals. A test fills a column-major vector through block(), hands it to
 * a printer inside printed(), which collects the output of an in-memory unit, and compares the
 * returned lines with literal text or a computed line count. The arguments after the data are the
 * first index's bounds and print limit, then the second's. Further tests cover refused sections,
 * values too wide for their fields and the overloads that take an FArray.
 */
#include "engine/common/array_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fileio.h"

namespace keld::engine {
namespace {

using Lines = std::vector<std::string>;

constexpr int kUnit = 77;
const std::string kRefused = "  ARRAY NOT PRINTED DUE TO INCORRECT SPECIFICATION OF DIMENSIONS";

// The lines that one print writes on a fresh in-memory unit.
template <typename Print> Lines printed(Print print) {
  // The unit is opened anew for each print and closed afterwards, so the same number can serve
  // every call and no lines carry over from an earlier print.
  platform::openUnitMemory(kUnit, "monitor");
  print();
  // The records are copied out before the unit is closed, so the returned lines do not depend on
  // it.
  Lines lines = *platform::memoryRecords(kUnit);
  platform::closeUnit(kUnit);
  return lines;
}

// A column-major block ILO..IHI by JLO..JHI with element (i, j) = f(i, j).
template <typename T, typename F> std::vector<T> block(int ilo, int ihi, int jlo, int jhi, F f) {
  std::vector<T> a;
  // The second index is the outer loop, which puts the elements of one column side by side: 1..3
  // by 1..3 with 10 i + j gives 11, 21, 31, 12, 22 and so on. An upper bound below its lower one
  // gives an empty block.
  for (int j = jlo; j <= jhi; ++j)
    for (int i = ilo; i <= ihi; ++i)
      a.push_back(f(i, j));
  return a;
}

// Thirty first indices split into bands of 24 and 6. A full line is 8 columns of label plus 24
// fields of 3, which is 80. The value 10 j + i identifies its element: the second band starts with
// 45, element (25, 2), and the rows run from the highest j down.
TEST(ArrayPrinters, IntegerGridWithTheFirstIndexAcrossInBandsOf24) {
  const auto a = block<int>(1, 30, 1, 2, [](int i, int j) { return 10 * j + i; });
  const Lines lines = printed([&] { DARRPA(a, 1, 30, 30, 1, 2, 2, kUnit); });
  const std::string index1 =
      "         1* 2* 3* 4* 5* 6* 7* 8* 9*10*11*12*13*14*15*16*17*18*19*20*21*22*23*24*";
  const std::string index2 = "        25*26*27*28*29*30*";
  const Lines expected{
      index1,
      "   2    21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44",
      "   1    11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34",
      index1,
      "",
      index2,
      "   2    45 46 47 48 49 50",
      "   1    35 36 37 38 39 40",
      index2,
      "",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ArrayPrinters, OneDimensionalIntegerArrayRunsItsIndexAcross) {
  const auto a = block<int>(1, 1, 1, 162, [](int, int j) { return j; });
  const Lines lines = printed([&] { DARRPB(a, 1, 1, 1, 1, 162, 162, kUnit); });
  ASSERT_EQ(lines.size(), 11u * 4u) << "eleven bands of an index line, one row, the index again "
                                       "and an empty line";
  EXPECT_EQ(lines[0], "           1*  2*  3*  4*  5*  6*  7*  8*  9* 10* 11* 12* 13* 14* 15* 16*");
  EXPECT_EQ(lines[1], "    1      1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16");
  EXPECT_EQ(lines[40], "         161*162*");
  EXPECT_EQ(lines[41], "    1    161 162");
  for (std::size_t band = 0; band < 11; ++band) {
    SCOPED_TRACE(band);
    EXPECT_EQ(lines[4 * band + 1].substr(0, 8), "    1   ") << "each row labelled 1";
    EXPECT_EQ(lines[4 * band + 2], lines[4 * band]);
    EXPECT_EQ(lines[4 * band + 3], "");
  }
}

TEST(ArrayPrinters, RealTableOfSixRowsRunsTheFirstIndexAcrossWhenShorter) {
  // NI = 6 <= 7 < NJ: 8 + 2 < (6 + 3) x 2 and 63 + 2 < (6 + 3) x 9 both take
  // the first index across: one band of six columns, j ascending.
  for (int n : {8, 63}) {
    SCOPED_TRACE(n);
    const auto a = block<float>(1, 6, 1, n, [](int i, int j) { return i + 0.01f * j; });
    const Lines lines = printed([&] { DARRPC(a, 1, 6, 6, 1, n, n, kUnit); });
    // The n rows have an index line above and below and an empty line after them, hence n + 3.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n + 3));
    const std::string index = "             1         2         3         4         5         6";
    EXPECT_EQ(lines[0], index);
    EXPECT_EQ(lines[1], "    1    1.010E+00 2.010E+00 3.010E+00 4.010E+00 5.010E+00 6.010E+00");
    EXPECT_EQ(lines[2], "    2    1.020E+00 2.020E+00 3.020E+00 4.020E+00 5.020E+00 6.020E+00");
    for (int j = 1; j <= n; ++j)
      EXPECT_EQ(std::stoi(lines[static_cast<std::size_t>(j)].substr(1, 4)), j);
    EXPECT_EQ(lines[static_cast<std::size_t>(n) + 1], index);
    EXPECT_EQ(lines.back(), "");
  }
}

// With 10 i + j the tens digit is the row label and the units digit the column, so a transposed
// print would show at once: the first row must read 51 to 55, not 15 to 55.
TEST(ArrayPrinters, SquareIntegerSectionRunsTheSecondIndexAcrossWithRowsDescending) {
  const auto a = block<int>(1, 5, 1, 5, [](int i, int j) { return 10 * i + j; });
  const Lines lines = printed([&] { DARRPB(a, 1, 5, 5, 1, 5, 5, kUnit); });
  const std::string index = "           1*  2*  3*  4*  5*";
  const Lines expected{
      index,
      "    5     51  52  53  54  55",
      "    4     41  42  43  44  45",
      "    3     31  32  33  34  35",
      "    2     21  22  23  24  25",
      "    1     11  12  13  14  15",
      index,
      "",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ArrayPrinters, OrientationFollowsTheSmallerLineCount) {
  // First index 1..NI, second 0..NJ-1, so the first index line says which
  // index runs across; the line count is that orientation's.
  struct Case {
    int ni, nj;
    bool firstAcross;
    const char* why;
  };
  // The cases sit on both sides of each comparison and at equality, where the second index must
  // run across. For 15 by 8 the first index needs 3 bands and the second 2, so 11 x 3 = 33 lines
  // beat 18 x 2 = 36.
  const Case cases[] = {
      {3, 3, false, "both single bands, NJ < NI fails at equality"},
      {4, 3, true, "both single bands, NJ < NI"},
      {6, 9, true, "mixed: 9 + 2 < (6 + 3) x 2"},
      {2, 8, false, "mixed: 8 + 2 < (2 + 3) x 2 fails at equality"},
      {1, 8, false, "a single first index: its second index runs across"},
      {8, 3, false, "mixed: (3 + 3) x 2 < 8 + 2 fails"},
      {20, 2, true, "mixed: (2 + 3) x 3 < 20 + 2"},
      {8, 8, false, "both banded: 11 x 2 < 11 x 2 fails at equality"},
      {15, 8, true, "both banded: 11 x 3 < 18 x 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto a = block<float>(1, c.ni, 0, c.nj - 1, [](int i, int j) { return i * 100.0f + j; });
    const Lines lines = printed([&] { DARRPC(a, 1, c.ni, c.ni, 0, c.nj - 1, c.nj - 1, kUnit); });
    // Integer division rounds the bands of seven up: 7 indices give 6 / 7 + 1 = 1 band, 8 give 7 /
    // 7 + 1 = 2.
    const int bi = (c.ni - 1) / 7 + 1;
    const int bj = (c.nj - 1) / 7 + 1;
    const int count = c.firstAcross ? (c.nj + 3) * bi : (c.ni + 3) * bj;
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(count));
    // The first index starts at 1 and the second at 0, so the first number of the index line tells
    // which one runs across.
    EXPECT_EQ(std::stoi(lines[0].substr(4, 10)), c.firstAcross ? 1 : 0);
  }
}

TEST(ArrayPrinters, SectionsOutsideTheirBoundsPrintOnlyTheMessageLine) {
  const auto a = block<int>(1, 4, 1, 3, [](int i, int j) { return i + j; });
  const auto r = block<float>(1, 4, 1, 3, [](int i, int j) { return i + j + 0.5f; });
  struct Case {
    int ilo, ihi, imax, jlo, jhi, jmax;
    std::size_t size;
    const char* why;
  };
  // The block holds 4 x 3 = 12 elements. Each case breaks one condition, either a print limit
  // outside its declared bounds or declared bounds that need more elements than the span has: the
  // last one declares 4 x 4 = 16.
  const Case cases[] = {
      {1, 4, 0, 1, 3, 3, 12, "no first index (a count of zero)"},
      {1, 4, 5, 1, 3, 3, 12, "last first index above its bound"},
      {1, 4, 4, 1, 3, 0, 12, "no second index (JMAX = JLO - 1)"},
      {1, 4, 4, 1, 3, 4, 12, "last second index above its bound"},
      {1, 4, 4, 1, 3, 3, 11, "the block passed is shorter than its bounds say"},
      {1, 4, 2, 1, 4, 4, 12, "a declared bound beyond the block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Lines one{kRefused};
    // The whole output must equal the single message line, so a printer that wrote an index line
    // before refusing would fail too.
    EXPECT_EQ(printed([&] {
                DARRPA(std::span<const int>(a.data(), c.size), c.ilo, c.ihi, c.imax, c.jlo, c.jhi,
                       c.jmax, kUnit);
              }),
              one);
    EXPECT_EQ(printed([&] {
                DARRPB(std::span<const int>(a.data(), c.size), c.ilo, c.ihi, c.imax, c.jlo, c.jhi,
                       c.jmax, kUnit);
              }),
              one);
    EXPECT_EQ(printed([&] {
                DARRPC(std::span<const float>(r.data(), c.size), c.ilo, c.ihi, c.imax, c.jlo, c.jhi,
                       c.jmax, kUnit);
              }),
              one);
  }
}

TEST(ArrayPrinters, ASectionPrintsTheStoredElementsOfAWiderBlock) {
  // Section 1..2 by 1..2 of a 3 x 3 block: the column length is IHI - ILO + 1.
  const auto a = block<int>(1, 3, 1, 3, [](int i, int j) { return 10 * i + j; });
  // Element (2, 2) lies at offset 1 + 1 x 3 = 4 and is 22. Stepping by the print limit 2 instead
  // of the column length 3 would start the second column at offset 2, which holds 31.
  const Lines lines = printed([&] { DARRPB(a, 1, 3, 2, 1, 3, 2, kUnit); });
  const Lines expected{"           1*  2*", "    2     21  22", "    1     11  12",
                       "           1*  2*", ""};
  EXPECT_EQ(lines, expected);
}

TEST(ArrayPrinters, EveryLineFitsEightyColumnsAndTooWideValuesPrintAsterisks) {
  const auto wide = block<int>(1, 100, 1, 2, [](int, int j) { return j == 2 ? 999 : -99; });
  const Lines a = printed([&] { DARRPA(wide, 1, 100, 100, 1, 2, 2, kUnit); });
  const auto big = block<int>(1, 1, 1, 16, [](int, int j) { return j == 1 ? 10000 : -1000 + j; });
  const Lines b = printed([&] { DARRPB(big, 1, 1, 1, 1, 16, 16, kUnit); });
  // Negative values fill their ten columns completely, so neighbouring numbers touch; seven of
  // them after the label make 78 columns.
  const auto real = block<float>(1, 1, 1, 7, [](int, int j) { return -3.4e38f / j; });
  const Lines c = printed([&] { DARRPC(real, 1, 1, 1, 1, 7, 7, kUnit); });
  for (const Lines* lines : {&a, &b, &c})
    for (const std::string& line : *lines)
      EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(a[0].size(), 80u) << "a full band of the integer grid fills the line";
  EXPECT_EQ(a[20], "        97*98*99****") << "an index above 99 fills its I2 field";
  EXPECT_EQ(a[21], "   2   999999999999") << "three digits fill their I3 fields";
  EXPECT_EQ(a[22], "   1   -99-99-99-99");
  EXPECT_EQ(b[1].substr(8, 8), "****-998") << "10000 does not fit I4, -998 does";
  EXPECT_EQ(c[1], "    1   -3.400E+38-1.700E+38-1.133E+38-8.500E+37-6.800E+37-5.667E+37-4.857E+37");
}

TEST(ArrayPrinters, FArraysPassTheirOwnBounds) {
  FArray<float, Bounds{0, 100}> rows;
  for (int r = 0; r <= 100; ++r)
    rows(r) = 0.001f * r;
  // A one-dimensional array counts as a single row with first index 0 whose own index runs across.
  // The explicit call spells out the bounds 0..100 and the print limit 10 that the short call must
  // derive from the array type.
  const Lines direct = printed([&] {
    DARRPC(std::span<const float>(rows.data(), rows.size()), 0, 0, 0, 0, 100, 10, kUnit);
  });
  EXPECT_EQ(printed([&] { DARRPC(rows, 10, kUnit); }), direct);
  EXPECT_EQ(direct[1].substr(0, 8), "    0   ") << "the single row is labelled 0";
  EXPECT_EQ(direct.size(), 2u * 4u) << "indices 0 to 10 in two bands";

  FArray<int, 3, Bounds{0, 4}> grid;
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j)
      grid(i, j) = 10 * i + j;
  const Lines direct2 = printed(
      [&] { DARRPB(std::span<const int>(grid.data(), grid.size()), 1, 3, 2, 0, 4, 3, kUnit); });
  EXPECT_EQ(printed([&] { DARRPB(grid, 2, 3, kUnit); }), direct2);
  // Rows stop at the limit 2 although the array has 3, and columns run from the array's lower
  // bound 0 to the limit 3, so 24 is left out.
  EXPECT_EQ(direct2[1], "    2     20  21  22  23");

  FArray<int, 4> one{};
  EXPECT_EQ(printed([&] { DARRPA(one, 5, kUnit); }), Lines{kRefused})
      << "a print limit beyond the array's own bound";
}

}  // namespace
}  // namespace keld::engine
