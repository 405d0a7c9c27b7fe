#pragma once
// The finned-tube bank of the X-side tests: 1 in. tubes with 2.25 in.
// annular fins, 10 fins per inch of 0.4 mm, 2.5 in. triangular pitch, 4
// rows, 1 m elements, and air at 300 K with a face velocity of 3 m/s over
// one tube pitch. reference/xside_reference.py holds the same case.

#include <cmath>

#include "engine/common/correlation_blocks.h"

namespace keld::engine::correlation_test {

struct AirFlow {
  float W = 0.2242185f;  // kg/s through one tube pitch of 1 m at 3 m/s
  float A = 0.0331f;     // m2, the smallest free area of that pitch
  float rho = 1.177f;
  float cp = 1007.0f;
  float mu = 1.85e-5f;
  float k = 0.0263f;
  float Pr = 1007.0f * 1.85e-5f / 0.0263f;
};

inline void setAnnularFinBank() {
  CXGEOM& g = cxgeom;
  g.outsideDiameter = 0.0254f;
  g.insideDiameter = 0.0212f;
  g.tubePitch = 0.0635f;
  g.pitchRatio = 0.0635f / 0.0254f;
  g.longitudinalPitch = 0.055f;
  g.transversePitch = 0.0635f;
  g.layoutCode = 1;
  g.finRootDiameter = 0.0254f;
  g.wallThickness = 0.0021f;
  g.finPitch = 0.00254f;
  g.finHeight = (0.05715f - 0.0254f) / 2.0f;
  g.finThickness = 0.0004f;
  g.finTipDiameter = 0.05715f;
  g.finSpacing = 0.00254f - 0.0004f;
  g.bareArea = 0.06723008f;
  g.finArea = 1.64914f;
  cxbund.tubeRows = 4;
  cxbund.tubesPerRow = 30;
  cxbund.row = 2;
  cxbund.elementLength = 1.0f;
  cxbund.bundleLength = 10.0f;
  cxbund.flowArea = 0.0331f;
  cxbund.crossflowArea = 0.0331f;
}

}  // namespace keld::engine::correlation_test
