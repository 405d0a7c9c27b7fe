#pragma once
// Common data blocks of the thermal calculation that the humid-air functions
// and the property selector read: the X-side inlet state, and the position of
// the element being calculated that the X-side functions quote in their
// messages; and the X-side gas content that the radiation set-up leaves for
// the element heat transfer.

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

// Water and carbon dioxide content of the X-side gas for the X-side radiation
// (mole fractions of the X-side stream), set by the radiation set-up of the
// initial calculations; 0 for air.
struct XsideRadiation {
  float FNWARQ = 0.0f;
  float FNCARQ = 0.0f;
};

extern UARINL uarinl;
extern MessagePosition messagePosition;
extern XsideRadiation xsideRadiation;

// Returns the thermal blocks to their start values.
void resetThermalBlocks();

}  // namespace keld::engine
