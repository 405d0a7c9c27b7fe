/*
 * Holds the one instance of each correlation block as mutable globals, which the override and the
 * reset change in place.
 */
#include "engine/common/correlation_blocks.h"

namespace keld::engine {

CPKMSB cpkmsb;
CPKFIX cpkfix;
CXGEOM cxgeom;
CXBUND cxbund;
CXIFIN cxifin;
QTINSR qtinsr;
CorrelationState correlationState;

FinDimensionsOverride::FinDimensionsOverride(float height, float thickness)
    : height_(cxgeom.finHeight), thickness_(cxgeom.finThickness) {
  cxgeom.finHeight = height;
  cxgeom.finThickness = thickness;
}

// Nested overrides end in reverse order, so each puts back the values it found.
FinDimensionsOverride::~FinDimensionsOverride() {
  cxgeom.finHeight = height_;
  cxgeom.finThickness = thickness_;
}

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
