#pragma once
// Fin tip temperature of an element (QTEMPF) and the element's share of the
// unit heat-transfer sums of /QHUNIT/ (QHTSUM). SI units.

#include "engine/common/farray.h"

namespace keld::engine {

// Fin data of one fin group as the fin tip temperature reads them.
struct FinTipData {
  float ACFNS = 0.0f;  // stud cross-section area
  float CNFNM = 0.0f;  // fin conductivity, W/(m K)
  float DDFNP = 0.0f;  // stud perimeter
  float DDFNR = 0.0f;  // fin collar thickness
  float DIFNR = 0.0f;  // fin root diameter
  float DIFNT = 0.0f;  // fin tip diameter
  float DMFND = 0.0f;  // fin outline width and height (non-circular tubes)
  float DNFND = 0.0f;
  float DMTUE = 0.0f;  // tube outside width and height (non-circular tubes)
  float DNTUE = 0.0f;
  float RDFNH = 0.0f;  // fin height
  float XDTUP = 0.0f;  // longitudinal and transverse tube pitch
  float YDTUP = 0.0f;
  float ZDFNT = 0.0f;  // fin thickness
  int JSHTU = 0;       // tube shape: 0 circular, 1 elliptical, 2 flat-oval
  int JTPFN = 0;       // fin type: 7 plate fins, 11 and above studs, others annular
};

// The fin data of fin group t from /QGTUBE/ (conductivity CNEXMQ(t + 1)).
FinTipData finTipData(int t);

// Fin tip temperature TTFNT = TTARL + phi (TTARW - TTARL), phi the ratio of
// tip to base excess temperature of the fin with X-side coefficient HTARM.
// Non-circular fins on non-circular tubes raise 4032 (information). A fin
// without conductivity, thickness or section cannot be evaluated: status 1
// with a message.
void QTEMPF(const FinTipData& fin, float HTARM, float TTARL, float TTARW, float& TTFNT, int JITMX,
            int& status);

// Adds the element of row KTURW, weighted by the tubes it stands for, to the
// sums of /QHUNIT/.
void QHTSUM(const FArray<float, 4>& ESARS, float HRTFS, float HRXFS, float HTARB, float HTTSB,
            float HUARB, int KTURW, float weight, int JITMX, int& status);

// The coefficients of one element state that enter the unit sums: overall,
// tube-side and X-side film coefficients, the two fouling resistances (the
// tube-side one may be unset) and the surface effectiveness of the fin groups.
struct ElementFilms {
  float HUARB = 0.0f;
  float HTTSB = 0.0f;
  float HTARB = 0.0f;
  float HRTFS = 0.0f;
  float HRXFS = 0.0f;
  FArray<float, 4> ESARS;
};

// The two states of an element that holds a phase boundary: the coefficients
// and the tube-side and X-side temperatures at its start (a) and its end (b).
struct PhaseBoundaryElement {
  ElementFilms a;
  ElementFilms b;
  float TTTSA = 0.0f;  // tube-side temperatures at the start and the end
  float TTTSB = 0.0f;
  float TTARA = 0.0f;  // X-side temperatures at the start and the end
  float TTARB = 0.0f;
  float heatShareA = 0.0f;  // share of the element's heat load taken before the boundary
  float boundaryTemperature = 0.0f;  // tube-side temperature at the boundary
};

// The share of the element's length that lies before the boundary. Each part
// is as long as its heat load needs with its own overall coefficient and its
// mean temperature difference (the difference at the boundary taken with the
// X-side temperature interpolated by the heat share); where the differences
// of the two parts do not have one sign, the heat share is taken.
float lengthShareBeforeBoundary(const PhaseBoundaryElement& e);

// The coefficients of the whole element, as the unit sums need them: the sums
// are area sums of the overall coefficient and of its products with the
// element's resistances, so each enters as the mean over the element's
// length of its two parts (shareA the length share of the start's phase).
// Returned as coefficients whose products in QHTSUM give those means.
ElementFilms lengthWeightedFilms(const ElementFilms& a, const ElementFilms& b, float shareA);

}  // namespace keld::engine
