#pragma once
// Geometry of the element tests and benchmarks, without a test framework.

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine::element_test {

// Fin group t of a circular tube of 25.4 mm outside and 21.2 mm inside
// diameter with annular fins 57.2 mm across, 0.4 mm thick at 433 fins per m
// (fin root 25.4 mm), aluminium fins (200 W/m K), steel tube (50 W/m K), in
// rows of 30 tubes at 60 mm by 52 mm pitch; 4 steps of 1 m.
inline void finnedTubeGroup(int t) {
  QGTUBE& g = qgtube;
  g.DITUEQ(t) = 0.0254f;
  g.DITUIQ(t) = 0.0212f;
  g.DIFNRQ(t) = 0.0254f;
  g.DIFNTQ(t) = 0.0572f;
  g.RDFNHQ(t) = 0.5f * (0.0572f - 0.0254f);
  g.ZDFNTQ(t) = 0.0004f;
  g.ZDFNFQ(t) = 433.0f;
  g.ZDFNSQ(t) = 1.0f / 433.0f - 0.0004f;
  g.ZDFNPQ(t) = 1.0f / 433.0f;
  g.JTPFNQ(t) = 1;
  g.CNEXMQ(1) = 50.0f;
  g.CNEXMQ(t + 1) = 200.0f;
  // Fin and bare surface per unit length: 2 fin faces and the tip band per
  // fin, the root between the fins.
  const float pi = 3.14159f;
  const float ro = 0.0286f, ri = 0.0127f;
  const float fin = 433.0f * (2.0f * pi * (ro * ro - ri * ri) + 2.0f * pi * ro * 0.0004f);
  const float bare = pi * 0.0254f * (1.0f - 433.0f * 0.0004f);
  g.ARRTBQ(t) = (fin + bare) / (pi * 0.0254f);
  g.ARRTFQ(t) = fin / (fin + bare);
  g.ACBNSQ(t) = 0.060f - 0.0254f - 433.0f * 0.0004f * (0.0572f - 0.0254f);
  qgbund.DIBNHQ(t) = 0.004f;
  g.XDTUPQ = 0.052f;
  g.YDTUPQ = 0.060f;
  g.DDTUPQ = 0.0592f;
  g.JLYTUQ = 1;
  g.NTUSPQ = 4;
  g.ZDTUSQ = 1.0f;
  g.NFNLRQ(1) = 4;
  g.NFNTPQ = 1;
  qgbund.NTURMQ = 30;
  qgbund.NTURWQ = 4;
  qgbund.ACBNFQ = 0.060f;
}

}  // namespace keld::engine::element_test
