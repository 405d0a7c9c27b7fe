#include "engine/common/data_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace keld::engine {
namespace {

float wordAsReal(std::int32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// An image whose every word is its own number, so that a misplaced copy
// shows which word went where; stream count and option set apart.
std::vector<std::int32_t> numberedImage() {
  std::vector<std::int32_t> image(kDataImageWords + 4);
  for (std::size_t n = 0; n < image.size(); ++n)
    image[n] = static_cast<std::int32_t>(n) * 7 + 3;
  image[kImageWordStreamCount] = 2;
  image[kImageWordJOPTNQ] = 9;
  return image;
}

TEST(DataImage, LoadTakesEveryPartFromItsWords) {
  const std::vector<std::int32_t> image = numberedImage();
  InputBlocks blocks;
  PPINDT streams;
  int option = -1;
  LoadInputArrays(image, blocks, streams, option);

  const auto expectReal = [&](float got, std::size_t word) {
    std::int32_t bits;
    std::memcpy(&bits, &got, sizeof bits);
    EXPECT_EQ(bits, image[word]) << "word " << word;
  };
  expectReal(blocks.DTDS(1, 1), 27);
  expectReal(blocks.DTGM(1, 1), 321);
  expectReal(blocks.DTOP(6, 8), 699 + 47);
  expectReal(blocks.DTPF(1, 1), 747);
  expectReal(blocks.DTPR(6, 41), 1947 + 245);
  expectReal(streams.SINDAT(1, 1, 1), 2193);
  expectReal(streams.SINDAT(2, 1, 1), 2194);
  expectReal(streams.SINDAT(1, 2, 1), 2199);        // six values per row
  expectReal(streams.SINDAT(1, 1, 2), 2193 + 450);  // 75 rows per stream set
  expectReal(streams.SINDAT(6, 75, 25), 2193 + 11250 - 1);
  EXPECT_EQ(streams.SUNSYS(1), image[13545]);
  EXPECT_EQ(streams.SUNSYS(25), image[13569]);
  EXPECT_EQ(streams.NSTRIN, 2);
  EXPECT_EQ(option, 9);
}

// Whatever bit patterns the caller's words hold, they come back unchanged.
TEST(DataImage, TheBlocksRoundTripWordForWord) {
  std::vector<std::int32_t> image = numberedImage();
  image[kImageWordDTGM + 5] = 0x7fc00001;                          // a NaN with a payload
  image[kImageWordDTPR] = static_cast<std::int32_t>(0x80000000u);  // -0.0
  image[kImageWordDTOP] = 0x1e3ce508;                              // 1E-20, the unset marker
  ASSERT_EQ(wordAsReal(image[kImageWordDTOP]), 1.0e-20f);
  const std::vector<std::int32_t> original = image;

  InputBlocks blocks;
  PPINDT streams;
  int option = 0;
  LoadInputArrays(image, blocks, streams, option);
  StoreInputArrays(image, blocks);
  EXPECT_EQ(image, original) << "load then store changes no word";

  // Into a clean image only the five blocks are written.
  std::vector<std::int32_t> fresh(original.size(), 0);
  StoreInputArrays(fresh, blocks);
  for (std::size_t n = 0; n < fresh.size(); ++n) {
    const bool block = n >= kImageWordDTDS && n < kImageWordStreamValues;
    EXPECT_EQ(fresh[n], block ? original[n] : 0) << "word " << n;
  }
}

TEST(DataImage, AStreamCountBeyondTheBlockIsKeptWithinIt) {
  struct Case {
    std::int32_t count;
    int kept;
  };
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{25, 25}, Case{26, 25}, Case{1 << 30, 25}}) {
    std::vector<std::int32_t> image = numberedImage();
    image[kImageWordStreamCount] = c.count;
    InputBlocks blocks;
    PPINDT streams;
    int option = 0;
    LoadInputArrays(image, blocks, streams, option);
    EXPECT_EQ(streams.NSTRIN, c.kept) << c.count;
  }
}

// An image too short for what is copied is neither read nor written.
TEST(DataImage, AShortImageIsRefusedUntouched) {
  std::vector<std::int32_t> image = numberedImage();
  InputBlocks blocks;
  blocks.DTGM(1, 1) = 42.0f;
  PPINDT streams;
  int option = -5;
  EXPECT_FALSE(LoadInputArrays(std::span(image).first(kDataImageWords - 1), blocks, streams,
                               option));
  EXPECT_EQ(blocks.DTGM(1, 1), 42.0f);
  EXPECT_EQ(option, -5);

  const std::vector<std::int32_t> original = image;
  EXPECT_FALSE(StoreInputArrays(std::span(image).first(kImageWordStreamValues - 1), blocks));
  EXPECT_EQ(image, original);
  EXPECT_TRUE(StoreInputArrays(std::span(image).first(kImageWordStreamValues), blocks));
}

}  // namespace
}  // namespace keld::engine
