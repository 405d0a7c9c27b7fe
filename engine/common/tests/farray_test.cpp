/*
 * Checks how FArray lays out, copies and fills its elements, and how the fixed-width text helpers
 * pad, cut and trim. Elements are written through their indices and read back through flat(), or
 * the other way round, so a wrong offset shows as a wrong value. checkFill() is instantiated for a
 * range of sizes because the extent is a template argument.
 */
#include "engine/common/farray.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/common/fixed_text.h"

namespace keld::engine {
namespace {

TEST(FArray, IsColumnMajorWithItsOwnLowerBounds) {
  // The offset is (i - 1) + 2 j here, so (1, 1) lands at 2 and (2, 9) at 1 + 18 = 19, the last of
  // the 20 elements.
  FArray<int, 2, Bounds{0, 9}> counts;  // as the printed-message counters
  EXPECT_EQ(counts.size(), 20u);
  counts(1, 0) = 10;
  counts(2, 0) = 20;
  counts(1, 1) = 11;
  counts(2, 9) = 29;
  EXPECT_EQ(counts.flat(0), 10) << "first index varies fastest";
  EXPECT_EQ(counts.flat(1), 20);
  EXPECT_EQ(counts.flat(2), 11);
  EXPECT_EQ(counts.flat(19), 29);
  EXPECT_EQ(counts.lower(1), 0);
  EXPECT_EQ(counts.upper(1), 9);
}

TEST(FArray, CopiesWordForWordToAndFromAnImage) {
  FArray<float, 6, 8> block;
  for (std::size_t k = 0; k < block.size(); ++k) block.flat(k) = static_cast<float>(k) + 0.5f;
  float image[48];
  std::memcpy(image, block.data(), sizeof image);
  // Six elements fill the first column, so offset 6 begins the second.
  EXPECT_EQ(image[6], block(1, 2));
  FArray<float, 6, 8> back;
  std::memcpy(back.data(), image, sizeof image);
  EXPECT_EQ(back, block);
}

// A fill writes the value's bytes into every element and nothing beyond,
// whatever the size against the blocks it copies, also when the value is one
// of the array's own elements.
}  // namespace

namespace farray_test {

template <int N>
void checkFill() {
  // The neighbours on both sides of the array reveal a fill that writes outside it.
  struct Guarded {
    float before = 7.0f;
    FArray<float, N> a;
    float after = 9.0f;
  } g;
  for (std::size_t k = 0; k < g.a.size(); ++k)
    g.a.flat(k) = static_cast<float>(k);
  const float marker = 1.0e-20f;
  g.a.fill(marker);
  for (std::size_t k = 0; k < g.a.size(); ++k)
    ASSERT_EQ(std::bit_cast<std::uint32_t>(g.a.flat(k)), std::bit_cast<std::uint32_t>(marker))
        << "size " << N << " element " << k;
  EXPECT_EQ(g.before, 7.0f);
  EXPECT_EQ(g.after, 9.0f);
  g.a.flat(g.a.size() - 1) = -0.0f;
  // The argument is the array's own last element. Negative zero equals 0.0f in a comparison, so
  // the sign bit is tested as well.
  g.a.fill(g.a(N));
  for (std::size_t k = 0; k < g.a.size(); ++k)
    ASSERT_TRUE(std::signbit(g.a.flat(k)) && g.a.flat(k) == 0.0f)
        << "size " << N << " element " << k;
}

}  // namespace farray_test

namespace {

TEST(FArray, FillWritesEveryElementAndNothingBeyond) {
  farray_test::checkFill<1>();
  farray_test::checkFill<256>();
  farray_test::checkFill<257>();
  farray_test::checkFill<272>();
  farray_test::checkFill<512>();
  farray_test::checkFill<513>();
  farray_test::checkFill<1000>();
  farray_test::checkFill<24000>();
  FArray<int, 3, Bounds{0, 400}> ints;
  ints.fill(-5);
  for (int v : ints)
    EXPECT_EQ(v, -5);
}

// Short text is padded with blanks on the right and long text loses its end; setField() keeps the
// length the field already has.
TEST(FixedText, FieldsKeepTheirWidth) {
  EXPECT_EQ(fixedText("KELD", 6), "KELD  ");
  EXPECT_EQ(fixedText("TOOLONG", 4), "TOOL");
  std::string field(5, ' ');
  setField(field, "ABCDEFG");
  EXPECT_EQ(field, "ABCDE");
  setField(field, "X");
  EXPECT_EQ(field, "X    ");
  EXPECT_EQ(trimRight("  A B  "), "  A B");
  EXPECT_EQ(trimBoth("  A B  "), "A B");
  EXPECT_EQ(trimRight("   "), "");
}

}  // namespace
}  // namespace keld::engine
