/*
 * Carries a case between the caller's word image and the engine's blocks, with floats kept as raw
 * bits in integer words. Each function checks the image's length before it writes anything, so
 * false means that nothing changed. Inputs are loaded from and stored to the same words, while
 * results go to a separate run.
 */
#include "engine/common/data_image.h"

#include <algorithm>
#include <cstring>

namespace keld::engine {

namespace {

// The caller must have checked the image's length, since nothing here bounds word + kSize.
template <typename Array> void copyIn(const std::int32_t* image, std::size_t word, Array& array) {
  static_assert(sizeof(typename Array::value_type) == sizeof(std::int32_t));
  std::memcpy(array.data(), image + word, Array::kSize * sizeof(std::int32_t));
}

}  // namespace

bool LoadInputArrays(std::span<const std::int32_t> image, InputBlocks& blocks, PPINDT& streams,
                     int& JOPTNQ) {
  if (image.size() < kDataImageWords) return false;
  loadBlocksFromImage(image.data(), blocks);
  copyIn(image.data(), kImageWordStreamValues, streams.SINDAT);
  copyIn(image.data(), kImageWordStreamUnitSets, streams.SUNSYS);
  streams.filledStreamSets = kPpInputStreamSets;  // every set's values came from the image
  // A count beyond the 25 sets of the block would send the package past its
  // arrays: it is kept within them.
  streams.NSTRIN = std::clamp(image[kImageWordStreamCount], 0, kPpInputStreamSets);
  JOPTNQ = image[kImageWordJOPTNQ];
  return true;
}

bool StoreInputArrays(std::span<std::int32_t> image, const InputBlocks& blocks) {
  // The stream values start right after the last data block, so 2193 words (0-2192) are enough and
  // a full image is not required.
  if (image.size() < kImageWordStreamValues) return false;
  storeBlocksToImage(blocks, image.data());
  return true;
}

bool StoreResultArrays(std::span<std::int32_t> image,
                       std::span<const float, kResultArrayWords> flows,
                       std::span<const float, kResultArrayWords> streams, float inletEnthalpy,
                       float outletEnthalpy) {
  if (image.size() < kResultImageWords) return false;
  static_assert(sizeof(float) == sizeof(std::int32_t));
  std::memcpy(&image[kImageWordResultFlows], flows.data(), kResultArrayWords * sizeof(float));
  std::memcpy(&image[kImageWordResultStreams], streams.data(), kResultArrayWords * sizeof(float));
  // Assigning the float to the word would convert it, 2.5 becoming 2; memcpy keeps its bits.
  std::memcpy(&image[kImageWordTubeInletEnthalpy], &inletEnthalpy, sizeof(float));
  std::memcpy(&image[kImageWordTubeOutletEnthalpy], &outletEnthalpy, sizeof(float));
  return true;
}

}  // namespace keld::engine
