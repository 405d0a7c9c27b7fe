#pragma once
// Film coefficient of the stream inside the tubes for one element, at the
// current wall temperature: one step of the element iteration CTSHTC.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// The flow pattern of a true two-phase flow of stream S (1 boiling, 2
// condensing) at W per tube of inside diameter Di, quality x, flow direction
// `direction` and the phases' densities and viscosities: the phases' friction
// factors (CTSFTP) and the pattern (CFLPAT). Its map coordinates and pattern
// serve nothing further, so its effect is the package messages it raises: 5
// for a stratified smooth flow of stream 1 in a horizontal tube, and those of
// the friction factors (29 where the performance table is read beyond its
// points); a flow that can raise neither is not formed at all. The element's
// second pass asks for the same flow again, so the messages of the last flow
// are kept with every input the factors read besides the arguments (the
// performance table's first set and its points, the twisted tape), and raised
// again for the same flow.
void flowPatternMessages(int S, int direction, float W, float x, float Di, float rhoL, float muL,
                         float rhoV, float muV);

// Tube-side film coefficient of single-phase liquid or vapour, boiling (S =
// 1: the hot stream is outside, this stream is heated) or condensing (S = 2)
// flow, referred to the outside surface (x Di / Do of /CXGEOM/).
//
// Read: S; streams, the two stream numbers for the wall properties (PRPSEL;
// this stream's is word 2 for S = 1, word 1 for S = 2); the phase code (0
// liquid, 1 vapour, 2 two-phase); the calculation mode (1); `method`, the
// boiling method code of CTSBOI (0: chosen from the flow direction) and the
// option block (condensation); the flow direction (-1 down, 0 horizontal, 1
// up); JWDTSQ (wet-wall desuperheating); the post-dryout flag (0); W, the
// flow per tube; the stream record (slots 1-5, 11-14, 18, 19, 21, 22, 24,
// 25); the wall temperature Tw; the outside stream's temperature TA; the
// heated length L; the inclination angle and the frictional pressure gradient
// of the in-tube condensation film; U' = 1 / (1/hA + R); the two qualities x1,
// x2 (their mean for the void fraction, x2 the reference quality of the film
// method).
// Read and written: the film-surface temperature Ts (held below the dew
// point, and moved by the condensation method); the heat flux q (boiling: the
// estimate at the wall temperature, outside surface); h (the incoming value
// is the first flux estimate's coefficient, 10000 in boiling and 5000 in
// condensing when below 1E-6); hV, hL, the vapour- and liquid-alone
// coefficients on the inside surface (starting estimates of the single-phase
// method; in condensation with the package's own single-phase routine and
// film method, which read no liquid-alone coefficient there, hL is not formed
// and stays as it came unless forming it raises a message).
// Written: qc, the critical heat flux when boiling (inside surface, divided
// by the mixture factor F held to 0.01..1; 0 otherwise); recompute 1 whenever
// a coefficient was computed; Lc, the film-surface coefficient (outside
// surface); the six boiling and six condensation results; the post-dryout
// method (0); status(1) the boiling method's status (the others 0; CTSHTC
// sets status(2)); the single-phase method's status; the property status
// (the last non-zero status of the wall properties: 1 liquid only, message
// 24; 2 vapour only, message 25); the condensation status. Stratified smooth
// flow while heated in a horizontal tube raises message 5. A tube diameter of
// 0 or less computes nothing: h = Lc = 0 with recompute 1.
// While one lives (CTSHTC opens one around the passes of an element), a
// wall-property call of CTSCOF that reads no property, only the status of the
// tables of stream 1, is made once for each phase and pressure: the
// status depends on the property tables and these alone, and no table is
// written over one element's coefficient iteration. A call served so gives
// what the call gave, raises the kept status's message and sets the property
// status as the call did.
// Scopes nest; the innermost serves.
class WallStatusScope {
 public:
  WallStatusScope();
  ~WallStatusScope();
  WallStatusScope(const WallStatusScope&) = delete;
  WallStatusScope& operator=(const WallStatusScope&) = delete;

  struct Entry {
    bool known = false;
    int stream = 0;
    int phase = 0;
    float pressure = 0.0f;
    int status = 0;
    float viscosity = 0.0f;  // what the call gave, no property of the wall
  };
  // The entry of this stream, phase and pressure (their bits), or nullptr.
  const Entry* find(int stream, int phase, float pressure) const;
  void keep(int stream, int phase, float pressure, int status, float viscosity);

 private:
  WallStatusScope* outer_;
  Entry entries_[2];
  int next_ = 0;
};

// The innermost open scope, or nullptr.
WallStatusScope* openWallStatusScope();

void CTSCOF(int S, const FArray<int, 2>& streams, int phase, int mode, int method,
            const FArray<int, 3>& options, int direction, int JWDTSQ, int postDryout, float W,
            const PropertyPoint& record, float Tw, float& Ts, float TA, float L, float angle,
            float dpdz, float Uprime, float x1, float x2, float& q, float& qc, int& recompute,
            float& h, float& Lc, float& hV, float& hL, FArray<float, 6>& boiling,
            FArray<float, 6>& condensation, int& postDryoutMethod, FArray<int, 5>& status,
            int& singlePhaseFlag, int& propertyStatus, int& condensationStatus);

}  // namespace keld::engine
