#pragma once
// The element marching along one tube: the element routines below the element
// loops MFITDE and MBITDE of march_state.h, and the callees they reach
// through a table that tests replace.
//
//   MFITEG / MBITEG  one element: the X-side state entering and leaving it,
//                    the step balance, the stores into the node and field
//                    arrays, the row pressure drops and the group's extremes
//   MFITSF / MBITSB  the heat balance of one step between the tube-side
//                    stream and the X-side stream crossing it
//
// Fatal messages: 3507 (forward: tube-side pressure below 1 Pa), 3516
// (backward: a temperature cross on the final sweep; on earlier sweeps it is
// recorded and the march goes on), 3537 (tube-side state not found in its
// tables), 5506 (a step without X-side or tube-side flow).
//
// SI units: K, Pa, J/kg, kg/s, m, m2, W/(m2 K).

#include "engine/thermal/element.h"
#include "engine/thermal/march_state.h"
#include "engine/thermal/xside_row_pressure.h"

namespace keld::engine {

// What the step balance takes besides the two estimates it updates.
struct StepInputs {
  float ARTUSP = 0.0f;  // bare outside tube area of the element
  float GFARSP = 0.0f;  // X-side mass flow through the step
  float GFTSRT = 0.0f;  // tube-side mass flow per tube
  float GHAR1 = 0.0f;   // X-side humidity entering and leaving
  float GHAR2 = 0.0f;
  float HUARB1 = 0.0f;  // overall coefficient at the element start and end
  float HUARB2 = 0.0f;
  float PSARL = 0.0f;  // X-side pressure
  float PSTS1 = 0.0f;  // tube-side pressure at the element start and end
  float PSTS2 = 0.0f;
  float SHTSBS = 0.0f;  // tube-side bubble-point and dew-point enthalpies
  float SHTSDS = 0.0f;
  float SHTS1 = 0.0f;  // tube-side enthalpy at the element start
  float TTAR1 = 0.0f;  // X-side temperature entering
  // The overall coefficients on the two sides of a phase boundary that the
  // element holds, before and after it along the flow (when given).
  bool boundarySides = false;
  float HUARBA = 0.0f;
  float HUARBB = 0.0f;
  int IIT = 0;
  int JCNVG = 0;
  int JITMX = 0;
  int JPHAR = 0;
  int JPHTS = 0;
  int KTUGM = 0;
  int KTURW = 0;
  int KTUSP = 0;  // row of the step table
};

// Heat balance of one step: updates the tube-side end enthalpy SHTS2 and the
// X-side outlet temperature TTAR2 from their estimates; on the final sweep
// (and unless JCNVG = 2) the heat load (W, positive from the tube side to the
// X-side) into DTWRDT(KTUSP, 9) and the tube-side end temperature into
// DTWRDT(KTUSP, 11).
void MFITSF(const StepInputs& in, float& SHTS2, float& TTAR2, StepTable& DTWRDT, int& IERFTL);
void MBITSB(const StepInputs& in, float& SHTS2, float& TTAR2, StepTable& DTWRDT, int& IERFTL);

// The element values that the loop hands to the element routine.
struct ElementStep {
  float ARTUSP = 0.0f;
  float GFARSP = 0.0f;
  float GXALSP = 0.0f;  // mean condensation flux over the element, kg/(m2 s)
  float HUARB1 = 0.0f;
  float HUARB2 = 0.0f;
  float PGTSL1 = 0.0f;  // total tube-side pressure gradient, start and end, Pa/m
  float PGTSL2 = 0.0f;
  float SHTSBS = 0.0f;
  float SHTSDS = 0.0f;
  // For an element that holds a phase boundary: the overall coefficients on
  // its two sides, before and after it along the flow.
  bool boundarySides = false;
  float HUARBA = 0.0f;
  float HUARBB = 0.0f;
  float ZDTUS = 0.0f;
  // The element's temperatures (X-side wall, fin on the fouling surface, fin
  // tip, tube-side fouling surface, tube-side wall, mean tube wall).
  float TTARW = 0.0f;
  float TTFNF = 0.0f;
  float TTFNT = 0.0f;
  float TTTSF = 0.0f;
  float TTTSW = 0.0f;
  float TTTUM = 0.0f;
};

// Element s (the loop index; tube step s + s0) of group gp: reads and
// updates the node and field arrays of ws and, of the carry, PSTSL (the
// pressure at the element end on return), the extremes and TTTUMA.
void MFITEG(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, int s, const ElementStep& e, ElementCarry& carry, int& IERFTL);
void MBITEG(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, int s, const ElementStep& e, ElementCarry& carry, int& IERFTL);

// Length over which the tube-side pressure changes across element s: the
// element length, and at the first (IMN) and the last (IMX) element of the
// tube half the difference between the tube length and the effective tube
// length on top (both halves for a tube of one element).
float pressureChangeLength(float ZDTUS, int s, int IMN, int IMX);

// The routines that the element marching calls through a table;
// resetElementMarchCallees() puts the real ones back.
using QacalcRoutine = decltype(&QACALC);
using PxtubeRoutine = decltype(&PXTUBE);
struct ElementMarchCallees {
  QacalcRoutine QACALC;
  PxtubeRoutine PXTUBE;
  ElementMarchCallees();
};
ElementMarchCallees& elementMarchCallees();
void resetElementMarchCallees();

}  // namespace keld::engine
