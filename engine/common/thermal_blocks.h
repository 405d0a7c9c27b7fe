#pragma once
// Common data blocks of the thermal calculation: the X-side inlet state, the
// position of the element being calculated that the X-side functions quote in
// their messages, the X-side gas content that the radiation set-up leaves for
// the element heat transfer, the counts of the representative tube groups, and
// the unit dimensions of the written results.

#include "engine/common/farray.h"

namespace keld::engine {

// /UARINL/: X-side inlet stream state (SI units).
struct UARINL {
  float GHARIU = 0.0f;  // humidity ratio, kg water vapour per kg dry air
  float PSARIU = 0.0f;  // static pressure, Pa
  float SHARIU = 0.0f;  // specific enthalpy per kg of humid air, J/kg
  float TTARIU = 0.0f;  // temperature, K (below 173 K counts as not given)
  float TTARAU = 0.0f;  // flux-weighted mean inlet temperature of the inlet distribution, K
};

// Position of the element being calculated, recorded by the tube marching (tube,
// pass and row) and by the design search (tube step) for the messages of the
// X-side functions.
struct MessagePosition {
  int tube = 0;
  int pass = 0;
  int row = 0;
  int step = 0;
};

// Representative tube groups, engine-wide storage without a block of its
// own: the counts that the set-up of the groups leaves for the size checks of
// the initial calculations and for the marching schemes.
struct TubeGroups {
  int NTUGM = 0;  // largest number of groups in any row
  int NTUGT = 0;  // groups of all rows; 10000 marks a failed grouping attempt
  int NTUGS = 0;  // largest number of groups in one pass
};

// /WHUNIT/: unit results of the final calculations: the unit dimensions (m)
// that the final-calculation driver forms, then the surfaces, coefficients,
// resistances and heat loads that the output phase reads.
struct WHUNIT {
  float DDUNLW = 0.0f;  // unit length: bundle length and both header depths
  float DDUNWW = 0.0f;  // unit width over all bundles of all bays
  float DDUNDW = 0.0f;  // unit depth: the bundle depth
  // Heat-transfer results of the final calculations.
  float ARBNBW = 0.0f;      // bare surface per bundle, m2
  float ARBNEW = 0.0f;      // external surface per bundle, m2
  float ARTFTW = 0.0f;      // total external surface, m2
  float ARRTBW = 0.0f;      // ratio of total to bare surface
  FArray<float, 4> ESARFW;  // surface effectiveness per fin group
  float HRTFBW = 0.0f;      // tube-side fouling resistance, m2 K/W
  float HRTSBW = 0.0f;      // tube-side film resistance, m2 K/W
  float HRTWBW = 0.0f;      // wall resistance, m2 K/W
  float HRTXBW = 0.0f;      // overall resistance, m2 K/W
  float HRXFBW = 0.0f;      // X-side fouling resistance, m2 K/W
  float HRXSBW = 0.0f;      // X-side film resistance, m2 K/W
  float HTFACW = 0.0f;      // heat-transfer factor of the checking option
  float areaRatio = 0.0f;   // actual over required area (1 / HTFACW), checking option
  float HTTSBW = 0.0f;      // tube-side film coefficient, W/m2 K
  float HTXSBW = 0.0f;      // X-side film coefficient, W/m2 K
  float HUTXBW = 0.0f;      // overall coefficient, W/m2 K
  float QDRTUW = 0.0f;      // duty ratio
  FArray<float, 3> QDTSTW;  // tube-side heat load: vapour or gas, two-phase, liquid, W
  FArray<float, 3> QDXSTW;  // X-side heat load of the same regions, W
  FArray<float, 2> QDTOTW;  // total heat load, tube side and X side, W
  float TDEFMW = 0.0f;      // effective mean temperature difference, K
};

// Water and carbon dioxide content of the X-side gas for the X-side radiation
// (mole fractions of the X-side stream), set by the radiation set-up of the
// initial calculations; 0 for air.
struct XsideRadiation {
  float FNWARQ = 0.0f;
  float FNCARQ = 0.0f;
};

extern UARINL uarinl;
extern MessagePosition messagePosition;
extern TubeGroups tubeGroups;
extern WHUNIT whunit;
extern XsideRadiation xsideRadiation;

// Returns the thermal blocks to their start values.
void resetThermalBlocks();

}  // namespace keld::engine
