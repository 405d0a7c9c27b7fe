#include "engine/server/unit_op_image.h"

namespace keld::engine::server {

void UnitOpImage::reset() {
  for (std::size_t w = kImageFirstWord; w < kCurveFlags; ++w)
    setReal(w, kUnsetMarker);
  for (std::size_t w = kCurveFlags; w <= kImageSpareB; ++w)
    setInteger(w, 0);
}

void UnitOpImage::loadBlocks(InputBlocks& blocks) const {
  loadBlocksFromImage(words_.data(), blocks);
}

}  // namespace keld::engine::server
