/*
 * Checks that the five input blocks pass word for word between their own storage and a flat image
 * of 32-bit words. The blocks get distinct running numbers, are stored, probed at computed image
 * positions, then loaded into a second set and compared.
 */
#include "engine/common/input_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace keld::engine {
namespace {

TEST(InputBlocks, CopyWordForWordToAndFromTheDataImage) {
  // The -1 fill marks words the store must leave alone; the word just before DTDS and the one just
  // after DTPR are checked for it below.
  std::vector<std::int32_t> image(kImageWordDTPR + 6 * NDTPR + 10, -1);
  InputBlocks a;
  int k = 0;
  for (float& v : a.DTDS)
    v = static_cast<float>(++k);
  for (float& v : a.DTGM)
    v = static_cast<float>(++k);
  for (float& v : a.DTOP)
    v = static_cast<float>(++k);
  for (float& v : a.DTPF)
    v = static_cast<float>(++k);
  for (float& v : a.DTPR)
    v = static_cast<float>(++k);
  storeBlocksToImage(a, image.data());

  // Word n of the image is the n-th value of the blocks in image order.
  const auto word = [&](std::size_t n) {
    float f;
    std::memcpy(&f, &image[n], sizeof f);
    return f;
  };
  EXPECT_EQ(image[kImageWordDTDS - 1], -1);
  EXPECT_EQ(word(kImageWordDTDS), 1.0f);
  EXPECT_EQ(word(kImageWordDTGM), a.DTGM(1, 1));
  // The first index varies fastest, six to a column, so element (2, 2) lies (2 - 1) * 6 + (2 - 1)
  // = 7 words into the block.
  EXPECT_EQ(word(kImageWordDTOP + 6 + 1), a.DTOP(2, 2));
  EXPECT_EQ(word(kImageWordDTPF + 6 * 199 + 5), a.DTPF(6, 200));
  EXPECT_EQ(word(kImageWordDTPR + 6 * NDTPR - 1), a.DTPR(6, NDTPR));
  EXPECT_EQ(image[kImageWordDTPR + 6 * NDTPR], -1);

  InputBlocks b;
  loadBlocksFromImage(image.data(), b);
  EXPECT_EQ(b.DTDS, a.DTDS);
  EXPECT_EQ(b.DTGM, a.DTGM);
  EXPECT_EQ(b.DTOP, a.DTOP);
  EXPECT_EQ(b.DTPF, a.DTPF);
  EXPECT_EQ(b.DTPR, a.DTPR);
}

}  // namespace
}  // namespace keld::engine
