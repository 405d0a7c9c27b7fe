/*
 * Holds the case's input blocks and the deck reader's state, and moves the five value blocks to
 * and from the caller's 32-bit word image. Loading and storing use the same word offsets, so a
 * round trip keeps each value's bits.
 */
#include "engine/common/input_blocks.h"

#include <cstring>

namespace keld::engine {

InputBlocks inputBlocks;
DeckReaderData deckReader;

namespace {

template <typename Block>
void copyFromImage(const std::int32_t* image, std::size_t word, Block& block) {
  std::memcpy(block.data(), image + word, Block::size() * sizeof(std::int32_t));
}

template <typename Block>
void copyToImage(const Block& block, std::int32_t* image, std::size_t word) {
  std::memcpy(image + word, block.data(), Block::size() * sizeof(std::int32_t));
}

}  // namespace

// Only the values move: data flags and titles keep what they held. DTDS, 6 x 49 = 294 words, comes
// from words 27 to 320.
void loadBlocksFromImage(const std::int32_t* image, InputBlocks& blocks) {
  copyFromImage(image, kImageWordDTDS, blocks.DTDS);
  copyFromImage(image, kImageWordDTGM, blocks.DTGM);
  copyFromImage(image, kImageWordDTOP, blocks.DTOP);
  copyFromImage(image, kImageWordDTPF, blocks.DTPF);
  copyFromImage(image, kImageWordDTPR, blocks.DTPR);
}

void storeBlocksToImage(const InputBlocks& blocks, std::int32_t* image) {
  copyToImage(blocks.DTDS, image, kImageWordDTDS);
  copyToImage(blocks.DTGM, image, kImageWordDTGM);
  copyToImage(blocks.DTOP, image, kImageWordDTOP);
  copyToImage(blocks.DTPF, image, kImageWordDTPF);
  copyToImage(blocks.DTPR, image, kImageWordDTPR);
}

void resetInputBlocks() {
  inputBlocks = InputBlocks{};
  deckReader = DeckReaderData{};
}

}  // namespace keld::engine
