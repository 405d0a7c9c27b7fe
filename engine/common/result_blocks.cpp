#include "engine/common/result_blocks.h"

namespace keld::engine {

WEIGHT weight;
WGFTSX wgftsx;
WNOISE wnoise;
WPDARX wpdarx;
WSTPRP wstprp;
WTTTUX wtttux;
XsideLeaving xsideLeaving;

void WTTTUX::size(int passes, int groupsPerPass) {
  NTSPS = passes > 0 ? passes : 0;
  NTUGS = groupsPerPass > 0 ? groupsPerPass : 0;
  const std::size_t n = static_cast<std::size_t>(NTSPS) * static_cast<std::size_t>(NTUGS);
  tttuww.assign(n, 0.0f);
  tttuxw.assign(10 * n, 0.0f);
}

void resetResultBlocks() {
  weight = WEIGHT{};
  wgftsx = WGFTSX{};
  wnoise = WNOISE{};
  wpdarx = WPDARX{};
  wtttux.size(0, 0);
  xsideLeaving = XsideLeaving{};
  wstprp = WSTPRP{};
}

}  // namespace keld::engine
