#pragma once
// Heat transfer of one element of the exchanger: one tube step of one
// representative tube, in one row and one pass. QACALC decides which stream is
// hot, evaluates both streams, obtains the X-side, tube-side and overall
// coefficients and the tube-side pressure gradients, treats condensation of
// moisture from humid air, computes the wall, fouling-surface and fin
// temperatures, adds the element to the unit sums and stores its results in
// the tube group's step table. It computes no heat load: the marching applies
// the energy balance with the overall coefficient it returns.
//
// SI units: K, Pa, J/kg, W/(m2 K), m2 K/W referred to the bare outside tube
// area, m, kg/s.

#include "engine/common/farray.h"
#include "engine/thermal/dehumidification.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/fin_tip.h"
#include "engine/thermal/tube_side_element.h"

namespace keld::engine {

// Step table of a tube group: rows 0..100 (step boundaries and steps),
// columns 0..19 (quantities). QACALC writes columns 2-7 and 10-19; 0, 1, 8 and
// 9 belong to the marching.
using StepTable = FArray<float, Bounds{0, 100}, Bounds{0, 19}>;
// Step marks of a tube group, by tube step: 1, or 2 when the correlation
// package flags the step.
using StepMarks = FArray<int, Bounds{0, 100}>;

// The local state and position of the element, as the marching passes them.
struct ElementInputs {
  float GFTSR = 0.0f;  // tube-side mass flow per tube, kg/s
  float GHARL = 0.0f;  // X-side humidity ratio
  float GXARL = 0.0f;  // distribution factor of the X-side flow
  float PSARL = 0.0f;  // X-side pressure
  float PSTSL = 0.0f;  // tube-side pressure
  float SHTSL = 0.0f;  // tube-side specific enthalpy
  float TTARL = 0.0f;  // X-side temperature
  int JCNVG = 0;       // 2: the step's converged results are not stored
  int JDTSW = 0;       // 1: the element is added to the unit sums; 3: the caller adds it
  int JITMX = 0;       // 1: final pass of the caller's iteration (monitor output, sums)
  int KTSPS = 0;       // pass number
  int KTUDS = 0;       // printed by the input trace only
  int KTUGM = 0;       // tube group indices, printed only
  int KTUGT = 0;
  int KTURW = 0;   // row number
  int KTUSP = 0;   // tube step number
  int KTUSPI = 0;  // first and last step of the pass in marching order
  int KTUSPO = 0;
  int passThrough = 0;  // the caller's further integer, printed only
  // Tubes that the representative tube stands for, NTUGP(KTUGM, KTURW, 2) of
  // the representative tube groups: the weight of the element in the sums.
  float tubesInGroup = 0.0f;
  // At the first step of a pass: start the coefficient iteration from the
  // coefficients the last element left instead of the pass's starting guesses.
  bool continueIteration = false;
};

// What QACALC gives back besides the step table and the step marks.
struct ElementResults {
  float ARTUS = 0.0f;  // bare outside tube area of the element
  float GFARS = 0.0f;  // X-side mass flow through the element
  float GXALL = 0.0f;  // condensation flux of moisture, kg/(m2 s) of bare outside area
  float HUARB = 0.0f;  // overall coefficient
  float PGTSA = 0.0f;  // tube-side pressure gradients, Pa/m: acceleration,
  float PGTSF = 0.0f;  // friction,
  float PGTSG = 0.0f;  // gravity,
  float PGTSL = 0.0f;  // and their sum
  float SHARD = 0.0f;  // X-side enthalpy at the dew point
  float SHARL = 0.0f;  // X-side specific enthalpy
  float SHTSB = 0.0f;  // tube-side bubble-point and dew-point enthalpies
  float SHTSD = 0.0f;
  float TTARW = 0.0f;  // X-side wall temperature
  float TTFNF = 0.0f;  // fin temperature on the fouling surface
  float TTFNT = 0.0f;  // fin tip temperature
  float TTTSF = 0.0f;  // tube-side fouling-surface temperature
  float TTTSL = 0.0f;  // tube-side bulk temperature
  float TTTSW = 0.0f;  // tube-side wall temperature
  float TTTUM = 0.0f;  // mean tube wall temperature
  float XGTSL = 0.0f;  // tube-side vapour quality
  float TTTSB = 0.0f;  // tube-side bubble-point and dew-point temperatures (two-phase side)
  float TTTSD = 0.0f;
  ElementFilms films;  // the coefficients that enter the unit sums
  int JQDTS = 0;       // sign of the tube-side heat flow: 1 tube side cooled, else -1
};

// One element. ZDTUS is the element length (in the design option a value
// above 1E-5 that comes in stays). The carried coefficients are those of
// elementState (engine/thermal/element_state.h). IERFTL: 1 fatal, 2 carry on;
// a fatal status of a callee ends the element without temperatures and
// without storage, and the monitor output is written on every exit.
void QACALC(const ElementInputs& in, float& ZDTUS, StepTable& DATUSP, StepMarks& JWTUSP,
            ElementResults& out, int& IERFTL);

// Monitor output of one element (levels 7-10 and 15-18 of JMNTRQ on the
// caller's final pass).
void QACMON(const ElementInputs& in, const ElementResults& out, float ZDTUS,
            const StepMarks& JWTUSP, const ElementState& carried, int IERFTL);

// The element routines that QACALC calls through a table, so that tests can
// install their own; resetElementCallees() puts the real routines back.
using QtshtcRoutine = decltype(&QTSHTC);
using QxdhumRoutine = decltype(&QXDHUM);
struct ElementCallees {
  QtshtcRoutine QTSHTC;
  QxdhumRoutine QXDHUM;
  ElementCallees();
};
ElementCallees& elementCallees();
void resetElementCallees();

}  // namespace keld::engine
