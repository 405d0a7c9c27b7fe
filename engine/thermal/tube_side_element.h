#pragma once
// Tube-side side of one element: everything the correlation package needs
// for the element's heat transfer, the package's combined call, and the
// tube-side pressure gradients; with the enhancement of enhanced tubes.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Whether q / Pr^0.66667, formed in double, is a normal real (its magnitude
// within the float range's normal numbers), for a Prandtl number Pr > 0: the
// tube-side table guard's test of the coefficient j G cp / Pr^(2/3).
bool coefficientQuotientNormal(double q, double prandtl);

// Modes of QTSENH.
inline constexpr int kEnhanceHeatTransfer = 1;
inline constexpr int kEnhanceFriction = 2;

// Enhancement of the tube side by JESTSQ of /QTHEAT/ for a tube of inside
// diameter di (m) at the mass flux G (kg/m2 s) of the tube-side stream of
// property record `record` at quality x. Re = di G / mu and Pr = cp mu / k
// of the liquid (x <= 0) or the vapour (x >= 1).
//   mode 2 (friction): user friction data (JPITSQ = 1, JESTSQ = 2), log-log
//     between (RETS1Q, CFTS1Q) and (RETS2Q, CFTS2Q), give the gradient
//     -2 f G^2 / (di rho); inserts (JESTSQ = 5) -C Re^n G^2 / (di rhoL), with
//     insertFlag 1.
//   mode 1 (heat transfer): user coefficients HTTSFQ into coefficient slots
//     4, 5, 6 (liquid, vapour, two-phase) or, with JESTSQ = 2, the j-factor
//     data as slot 4 (liquid) or 5 (vapour); the multiplier HTTSMQ into the
//     multiplier slot of the phase (JESTSQ = 1); the insert Nusselt number
//     into slot 4 (JESTSQ = 5, insertFlag 1).
// `gradient` (Pa/m, negative for a pressure fall) is written only where a
// friction law applies. Messages: two-phase flow (0 < x < 1) 4010
// (warning, nothing applied); Re outside the user data 4008, 4009 (fatal);
// inserts outside 0.01699..0.02301 m (friction) or 0.01499..0.02501 m (heat
// transfer) 4522, Re outside 185..1100 4523 (warnings, plain-tube values
// stay). Properties or user data that the laws cannot take (a viscosity,
// density, conductivity or data value not above 0, equal Reynolds numbers)
// raise message 4530 (fatal).
void QTSENH(float di, float G, const PropertyPoint& record, float x, FArray<float, 6>& multipliers,
            FArray<float, 6>& coefficients, float& gradient, int mode, int& insertFlag,
            int& status);

// Tube-side element routine of QACALC for the element of fin type t in row
// KTURW, step KTUSP of pass KTSPS (KTUSPI, KTUSPO the first and last step of
// the pass in marching order). The element geometry record (/CXGEOM/,
// /CXBUND/) of fin type t is in place (QGEOMS, called by QACALC just before
// this routine); ZDTUS is the element length and surfacePerLength the outside
// surface per unit tube length. In order: the enhancement factors and the
// cleared coefficient and multiplier slots of /CPKFIX/; the inclination
// `angle` (degrees, ANTUIQ of /QGUNIT/, negated in even passes); the phase correction of
// a two-phase tube side at the bubble TTTSB and dew TTTSD temperatures
// (IPHASC, IPHASH rewritten); the mass fluxes (GXARS = GFARS / ACBNFQ); the
// frictional gradient PGTSF; the flow pattern (two map coordinates and the
// regime code; 0 unless 0 < x < 1); the enhancement (QTSENH, friction and
// heat transfer alike only in the enhanced passes MENP1Q..MENP2Q); the
// resistances HRTFS, HRXFS and their total (QWALLR); the user X-side
// coefficient (QXSUSR, message 4022) or the multiplier HTARXQ(t); the
// package's element call CTSHTC, which updates HTARB, HTTSB, HTTSI, HUARB,
// EFFNS and gives the fouling-surface temperatures TTARF, TTTSF; the
// wall-viscosity correction of single-phase friction; HUARB from the series
// resistances when the package returns none; the surface effectiveness
// ESARS(t); the step flag JWTUSP (1, or 2 when the package flags the step;
// QACALC stores it as JWTUSP(KTUSP)); the acceleration gradient PGTSA; and
// the gravity gradient PGTSG through the void fraction, for every tube-side
// state (a condensing or vapour tube side included).
//
// Streams: IHOT 2 the tube side is hot (its record PROPH, phase IPHASH,
// quality QUALH, temperature THOT), else cold (PROPC, IPHASC, QUALC, TCOLD);
// `streams` the stream pair of QHOTCD. HTARB, HTTSB, HTTSI come in as the
// previous element's values (the starting estimates) and go out as this
// element's. foulingParameter is QTSFLR's, carried by the caller's element
// state. Status 1 from QTSENH, QWALLR, QXSUSR, CTSHTC or the wall viscosity
// ends the routine. Messages: 4022 (warning, not in the design option) user
// X-side data used; 4028 (fatal) a non-circular tube without user X-side
// data; 3540 (fatal) an inside diameter or face area of 0 or less; 4530
// (fatal) a density or viscosity of 0 or less for a phase the tube side
// carries; 4529 (fatal) no property table for the wall viscosity.
//
// Flattened: the helpers of its own file (the table guard, QTSENH) and the
// inline helpers they use are taken into the routine, which runs once an
// element.
[[gnu::flatten]] void
QTSHTC(float& angle, float surfacePerLength, float GFARS, float GFTSR, const PropertyPoint& PROPC,
       const PropertyPoint& PROPH, float QUALC, float QUALH, float TCOLD, float THOT, float TTTSB,
       float TTTSD, float ZDTUS, int t, int IHOT, int& IPHASC, int& IPHASH,
       const FArray<int, 2>& streams, int KTURW, int KTUSP, int KTUSPI, int KTUSPO, float& HTARB,
       float& HTTSB, float& HTTSI, FArray<float, 4>& ESARS, float& EFFNS, float& GXARS,
       float& HRTFS, float& HRXFS, float& HUARB, float& PGTSA, float& PGTSF, float& PGTSG,
       float& TTARF, float& TTTSF, float& patternAbscissa, float& patternOrdinate, int& patternCode,
       int& JWTUSP, int JITMX, int KTSPS, float& foulingParameter, int& status);

}  // namespace keld::engine
