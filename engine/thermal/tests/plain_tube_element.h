#pragma once
// The element of fin type 1 that the tube-side element's tests and benchmark
// share: bare circular tubes (do 25.4 mm, di 21.2 mm) of carbon steel (45
// W/m K given), 0.5 m steps, a face area of 0.03 m2 per step and row in a
// bank of 4 rows of 30 tubes at 63.5 mm; tube-side fouling 0.0002 m2 K/W
// (inside), X-side 0.0001. The stream tables are the caller's.

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine::plain_tube {

inline constexpr float kDo = 0.0254f, kDi = 0.0212f;

// Sets the element's geometry, materials and fouling into the blocks.
inline void setPlainTubeElement() {
  cxgeom.outsideDiameter = kDo;
  cxgeom.insideDiameter = kDi;
  cxgeom.bareArea = 3.14159f * kDo;
  cxgeom.finArea = 0.0f;
  cxgeom.layoutCode = 1;
  cxgeom.tubePitch = 0.0635f;
  cxgeom.pitchRatio = 0.0635f / kDo;
  cxgeom.longitudinalPitch = 0.055f;
  cxgeom.transversePitch = 0.0635f;
  cxbund.flowArea = 0.04f;
  cxbund.elementLength = 0.5f;
  cxbund.heatedLength = 0.5f;  // a tube of one element
  cxbund.tubeRows = 4;
  cxbund.tubesPerRow = 30;
  cxbund.row = 1;
  qgbund.ACBNFQ = 0.03f;
  qgtube.DITUEQ(1) = kDo;
  qgtube.DITUIQ(1) = kDi;
  qgtube.JTPFNQ(1) = 8;
  qgtube.CNEXMQ(1) = 45.0f;
  qtfoul.JTFSWQ = 1;
  qtfoul.HRTFIQ = 0.0002f;
  qxfoul.HRAFCQ = 0.0001f;
}

}  // namespace keld::engine::plain_tube
