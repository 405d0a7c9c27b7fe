#include "engine/common/correlation_blocks.h"

namespace keld::engine {

CPKMSB cpkmsb;
CPKFIX cpkfix;
CXGEOM cxgeom;
CXBUND cxbund;
CXIFIN cxifin;
QTINSR qtinsr;
CorrelationState correlationState;

void resetCorrelationBlocks() {
  cpkmsb = CPKMSB{};
  cpkfix = CPKFIX{};
  cxgeom = CXGEOM{};
  cxbund = CXBUND{};
  cxifin = CXIFIN{};
  qtinsr = QTINSR{};
  correlationState = CorrelationState{};
}

}  // namespace keld::engine
