#pragma once
// Unit-level stream states and the tube-side pressure-drop results: the X-side
// outlet state (/UAROUT/), the unit flows (/UPUNIT/), the tube-side inlet and
// outlet states (/UTSINL/, /UTSOUT/) and the written tube-side pressure drops
// (/WPDTSX/). The input transfer sets the given values (1E-20 = not given);
// the calculation overwrites them with its results. The design results
// (/UDESGN/) are here too. The X-side inlet state /UARINL/ is in
// thermal_blocks.h. SI units: kg/s, Pa, K, J/kg.

#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

// /UAROUT/: X-side outlet stream state.
struct UAROUT {
  float GHAROU = 0.0f;  // humidity ratio, kg water vapour per kg dry air
  float PSAROU = 0.0f;  // pressure
  float SHAROU = 0.0f;  // specific enthalpy
  float TTAROU = 0.0f;  // temperature
};

// /UDESGN/: results of the design search (calculation option 10), in the
// block's slot order; outside a design case they hold what the last design
// search left. The four-element arrays hold the candidates in order of
// increasing path length (slot 4 the longest).
struct UDESGN {
  float GDXDIU = 0.0f;      // X-side inlet density, kg/m3
  float CPXDIU = 0.0f;      // X-side inlet specific heat, J/(kg K)
  float GXXDMU = 0.0f;      // X-side design face mass flux, kg/(m2 s)
  float HTXDBU = 0.0f;      // X-side coefficient at the design flow on the bare surface, W/(m2 K)
  float GDTDIU = 0.0f;      // tube-side inlet density, kg/m3
  FArray<float, 4> GXTDFU;  // tube-side mass flux of the candidates, kg/(m2 s)
  FArray<float, 4> ZDTDLU;  // path length reached by the candidates, m
  FArray<float, 4> PGTDLU;  // average tube-side pressure gradient, Pa/m (negative a loss)
  FArray<float, 4> HTTDCU;  // average residual coefficient, W/(m2 K)
  float CKTDPU = 0.0f;      // coefficient of the pressure-gradient law
  float CITDPU = 0.0f;      // exponent of the pressure-gradient law
  float CKTDHU = 0.0f;      // coefficient of the residual-coefficient law
  float CITDHU = 0.0f;      // exponent of the residual-coefficient law
  // Mean over the candidates of the overall coefficient over the liquid-only,
  // two-phase and vapour-only steps relative to that over all steps.
  float RTTXLU = 0.0f;
  float RTTXTU = 0.0f;
  float RTTXVU = 0.0f;
};

// /UPUNIT/: unit flows.
struct UPUNIT {
  float GFARBU = 0.0f;
  float GFARFU = 0.0f;
  float GFARUU = 0.0f;  // X-side mass flow of the whole unit
};

// /UTSINL/: tube-side inlet stream state.
struct UTSINL {
  float GFTHIU = 0.0f;  // total flow at the inlet header
  float GFTSIU = 0.0f;  // flow per bundle section
  float PSTSIU = 0.0f;  // pressure
  float SHTSIU = 0.0f;  // specific enthalpy
  float TTTSIU = 0.0f;  // temperature
  float XGTSIU = 0.0f;  // vapour mass quality
};

// /UTSOUT/: tube-side outlet stream state.
struct UTSOUT {
  float GFTHOU = 0.0f;  // total flow at the outlet header
  float PSTSOU = 0.0f;
  float SHTSOU = 0.0f;
  float TTTSOU = 0.0f;
  float XGTSOU = 0.0f;
};

// /WPDTSX/: written tube-side pressure drops.
struct WPDTSX {
  float PDTS1W = 0.0f;
  float PDTS2W = 0.0f;
  float PDTS3W = 0.0f;
  float PDTS4W = 0.0f;
  float givenPressureDrop = 0.0f;  // the tube-side pressure drop of the case, Pa
  // Pressure change of the header between pass p and pass p + 1.
  FArray<float, NTSPSA> PDTSCW;
  // Flow-weighted pressure changes of pass p over the tube entries (k = 1),
  // along the tubes (2) and over the tube exits (3), positive a drop, stored
  // as an array of NTSPS rows: PDTSPW(p + NTSPS (k - 1)), see passDrop(); the
  // reports read entry P, NTSPS + P and 2 NTSPS + P of pass P.
  FArray<float, 3 * NTSPSA> PDTSPW;
  // Tube-side pressure gradients of the group marched last on the final
  // sweep, Pa/m, by step 0..20: friction, acceleration, gravity (each the
  // mean of the element's start and end).
  FArray<float, Bounds{0, 20}> PGTSFW;
  FArray<float, Bounds{0, 20}> PGTSAW;
  FArray<float, Bounds{0, 20}> PGTSGW;

  float& passDrop(int p, int k, int NTSPS) { return PDTSPW(p + NTSPS * (k - 1)); }
  float passDrop(int p, int k, int NTSPS) const { return PDTSPW(p + NTSPS * (k - 1)); }
};

extern UAROUT uarout;
extern UDESGN udesgn;
extern UPUNIT upunit;
extern UTSINL utsinl;
extern UTSOUT utsout;
extern WPDTSX wpdtsx;

// Returns the stream blocks to their start values (zeros).
void resetStreamBlocks();

}  // namespace keld::engine
