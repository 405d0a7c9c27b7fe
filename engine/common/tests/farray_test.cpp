#include "engine/common/farray.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/common/fixed_text.h"

namespace keld::engine {
namespace {

TEST(FArray, IsColumnMajorWithItsOwnLowerBounds) {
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
  EXPECT_EQ(image[6], block(1, 2));
  FArray<float, 6, 8> back;
  std::memcpy(back.data(), image, sizeof image);
  EXPECT_EQ(back, block);
}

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
