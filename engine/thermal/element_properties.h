#pragma once
// Stream properties of an element: the tube-side temperature and quality at
// the element's pressure and enthalpy (QTPROP), the hot and cold stream
// assignment (QHOTCD) and the property records of both streams (QAPROP). The
// tube side is stream 1 of the property tables. SI units.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"
#include "engine/thermal/element_state.h"

namespace keld::engine {

// Phase codes of a stream of the element.
inline constexpr int kElementLiquid = 0;
inline constexpr int kElementVapour = 1;  // vapour or gas
inline constexpr int kElementTwoPhase = 2;

// The two streams of an element and their property records.
struct ElementStreams {
  float GHOT = 0.0f;  // humidity ratio of the X-side stream; 1.0 for the tube side
  float GCOLD = 0.0f;
  float PHOT = 0.0f;
  float PCOLD = 0.0f;
  float HHOT = 0.0f;
  float HCOLD = 0.0f;
  float THOT = 0.0f;
  float TCOLD = 0.0f;
  float QUALH = 0.0f;
  float QUALC = 0.0f;
  int IHOT = 0;    // 1 X-side hot, 2 tube side hot
  int IPHASH = 0;  // phase codes of the hot and the cold stream
  int IPHASC = 0;
  int tubePhase = 0;    // phase code of the tube-side stream by its quality
  FArray<int, 2> pair;  // stream pair: (1, 2) tube side hot, (2, 1) X-side hot
  PropertyPoint PROPH;  // hot and cold records in the layout of PPEVAL
  PropertyPoint PROPC;
};

// Tube-side state of the element at its pressure and enthalpy.
struct TubeSideState {
  float TTTSL = 0.0f;  // temperature
  float XGTSL = 0.0f;  // vapour quality
  float DTTSS = 0.0f;  // dT/dh of the same evaluation (printed only)
  float SHTSB = 0.0f;  // bubble and dew enthalpies and temperatures: 0 unless
  float SHTSD = 0.0f;  // the tube side is two-phase (JPHTSQ = 2)
  float TTTSB = 0.0f;
  float TTTSD = 0.0f;
};

// Tube-side temperature and quality at (PSTSL, SHTSL) and, for a two-phase
// tube side, its bubble and dew points. A failed evaluation sets status 1 with
// a message; the outputs are then not to be used.
void QTPROP(float PSTSL, float SHTSL, TubeSideState& out, int JITMX, int& status);

// Hot and cold streams of the element (tube side hot when TTTSL >= TTARL), the
// sign JQDTS of the tube-side heat flow, and at the first step of a pass
// (KTUSP = KTUSPI) the starting coefficients of `carried`.
void QHOTCD(float GHARL, float PSARL, float PSTSL, float SHTSL, float TTARL, float TTTSL,
            float XGTSL, int KTUSP, int KTUSPI, ElementStreams& s, ElementState& carried,
            int& JQDTS);

// Property records of the hot and the cold stream: the tube side through
// PPEVAL (single phase at pressure and temperature, two-phase at pressure and
// enthalpy; the quality of the evaluation is written back), the X-side stream
// through AIRPRP (words 11-14). A failed evaluation sets status 1 with a
// message and leaves the records to be discarded.
void QAPROP(ElementStreams& s, int JITMX, int& status);

}  // namespace keld::engine
