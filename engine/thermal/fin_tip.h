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

// One state along an element: its coefficients, its tube-side enthalpy and
// its temperature difference (tube side less X-side).
struct ElementSample {
  ElementFilms films;
  float SHTSL = 0.0f;
  float dT = 0.0f;
};

// The length means of the coefficients over an element given by states in
// the order of the flow. The heat load between two states needs the length
// dh / (U dT) (per unit of flow and perimeter), so over the element the
// integrals of U, U/h, U R and of the surface effectiveness along the length
// are integrals over the enthalpy, taken by the trapezoidal rule between the
// states. False, with `mean` untouched, where a state's coefficient is not
// positive or the temperature differences do not keep one sign.
bool lengthMeanOverHeat(const ElementSample* samples, int count, ElementFilms& mean);

// The coefficients of the whole element, as the unit sums need them: the sums
// are area sums of the overall coefficient and of its products with the
// element's resistances, so each enters as the mean over the element's
// length of its two parts (shareA the length share of the start's phase).
// Returned as coefficients whose products in QHTSUM give those means.
ElementFilms lengthWeightedFilms(const ElementFilms& a, const ElementFilms& b, float shareA);

}  // namespace keld::engine
