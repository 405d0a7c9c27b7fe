#include "engine/thermal/element_geometry.h"

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/thermal/bundle_geometry.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kNegligible = 1.0e-5f;
constexpr int kDesignOption = 10;

// Layout code of the element geometry record (3 in-line) by the tube layout
// input 1-6; 0 for any other input.
int layoutCode(int JLYTUQ) {
  constexpr int kCodes[] = {3, 4, 1, 2, 3, 1};
  return JLYTUQ >= 1 && JLYTUQ <= 6 ? kCodes[JLYTUQ - 1] : 0;
}

}  // namespace

float& candidateHeatedLength() {
  static float length = 0.0f;
  return length;
}

// Steps: the fin group of the row; the element geometry record from the fin
// group's geometry; the element length; the surfaces per unit length; the bare
// outside area of the element by the tube shape.
void QGEOMS(int KTURW, float& ARTUS, float& surfacePerLength, int& finGroup, float& ZDTUS) {
  const QGTUBE& g = qgtube;
  const int t = finTypeOfRow(KTURW);
  finGroup = t;

  if (qcntrl.JOPTNQ != kDesignOption || !(ZDTUS > kNegligible)) ZDTUS = g.ZDTUSQ;

  const float d = g.DITUEQ(t);
  float di = g.DITUIQ(t);
  if (qtfoul.JTFSPQ == 1) di -= 2.0f * qtfoul.DDTFLQ;
  CXGEOM& e = cxgeom;
  e.outsideDiameter = d;
  e.insideDiameter = di;
  e.tubePitch = g.DDTUPQ;
  e.pitchRatio = d > 0.0f ? g.DDTUPQ / d : 0.0f;
  e.longitudinalPitch = g.XDTUPQ;
  e.transversePitch = g.YDTUPQ;
  e.flowAreaLength = g.ACBNSQ(t) * ZDTUS;
  e.hydraulicDiameter = qgbund.DIBNHQ(t);
  e.layoutCode = layoutCode(g.JLYTUQ);
  e.finRootDiameter = g.DIFNRQ(t);
  e.wallThickness = 0.5f * (d - di);
  e.finPitch = g.ZDFNPQ(t);
  e.finHeight = g.RDFNHQ(t);
  e.finThickness = g.ZDFNTQ(t);
  e.finTipDiameter = g.DIFNTQ(t);
  e.finSpacing = g.ZDFNSQ(t);
  e.studWidth = g.DDFNWQ(t);
  e.finElements = g.NFNCRQ(t);
  e.finTypeCode = g.JTPFNQ(t);
  e.finType10 = g.JTPFNQ(t) == 10 ? 1 : 0;

  surfacePerLength = g.ARRTBQ(t) * kPi * d;
  e.finArea = g.ARRTFQ(t) * surfacePerLength;
  e.bareArea = surfacePerLength - e.finArea;

  CXBUND& b = cxbund;
  b.flowArea = g.ACBNSQ(t);
  b.crossflowArea = g.ACBNSQ(t);
  b.bundleLength = static_cast<float>(g.NTUSPQ) * g.ZDTUSQ;
  b.elementLength = ZDTUS;
  // The heated length: each pass runs the tube's effective length from
  // header to header (a U-bend turn is taken as one too: the bend's
  // secondary flow mixes the stream); in design, one pass of the candidate
  // that the search marches.
  b.heatedLength = qcntrl.JOPTNQ == kDesignOption && candidateHeatedLength() > kNegligible
                       ? candidateHeatedLength()
                       : g.ZDTUEQ;
  b.tubeRows = qgbund.NTURWQ;
  b.tubesPerRow = qgbund.NTURMQ;
  b.row = KTURW;

  if (g.JSHTUQ == 0) {
    ARTUS = kPi * d * ZDTUS;
  } else {
    ARTUS = outlinePerimeter(g.DMTUEQ(t), g.DNTUEQ(t), g.JSHTUQ) * ZDTUS;
  }
  qgtube.ARTUSQ = ARTUS;
}

}  // namespace keld::engine
