#include "engine/common/result_blocks.h"

namespace keld::engine {

WEIGHT weight;
WGFTSX wgftsx;
WNOISE wnoise;
WPDARX wpdarx;
WSTPRP wstprp;

void resetResultBlocks() {
  weight = WEIGHT{};
  wgftsx = WGFTSX{};
  wnoise = WNOISE{};
  wpdarx = WPDARX{};
  wstprp = WSTPRP{};
}

}  // namespace keld::engine
