#pragma once
// Written-result blocks of the final calculations that the output phase reads:
// weights (/WEIGHT/), flows and velocities (/WGFTSX/), fan and noise results
// (/WNOISE/), X-side pressure drops (/WPDARX/) and stream properties
// (/WSTPRP/). The unit heat-transfer results (/WHUNIT/) are in
// thermal_blocks.h and the tube-side pressure drops (/WPDTSX/) in
// stream_blocks.h. Members in the order of the engine's trace dump; SI units
// (kg, kg/s, m/s, m3/s, Pa, W, K, J/kg). Index 1 of a pair is the inlet, 2 the
// outlet.

#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/common/farray.h"

namespace keld::engine {

// /WEIGHT/: masses, kg.
struct WEIGHT {
  float GWHDIW = 0.0f;  // inlet header
  float GWHDOW = 0.0f;  // other headers
  float GWNZIW = 0.0f;  // inlet nozzles
  float GWNZOW = 0.0f;  // outlet nozzles
  float GWTUFW = 0.0f;  // tubes with fins
  float GWSFTW = 0.0f;  // side frames and tube supports
  float GWBNEW = 0.0f;  // bundle dry
  float GWBNFW = 0.0f;  // bundle filled with water
  float GWUNEW = 0.0f;  // unit dry
  float GWUNFW = 0.0f;  // unit filled with water
};

// /WGFTSX/: flows (kg/s) and velocities (m/s).
struct WGFTSX {
  float GFARBW = 0.0f;
  float GFARFW = 0.0f;
  float GFARUW = 0.0f;      // X side: total fluid
  FArray<float, 2> GFARLW;  // liquid in, out
  FArray<float, 2> GFARGW;  // vapour in, out
  float GFARCW = 0.0f;      // condensed or evaporated
  float GFARNW = 0.0f;      // gas
  float GFARSW = 0.0f;      // water substance
  float GFTSUW = 0.0f;      // tube side: total fluid
  FArray<float, 2> GFTSLW;  // liquid in, out
  FArray<float, 2> GFTSGW;  // vapour in, out
  float GFTSCW = 0.0f;      // condensed or evaporated
  float GFTSNW = 0.0f;      // gas
  float GFTSSW = 0.0f;      // water substance
  float VUARIW = 0.0f;      // X-side velocity in
  float VUAROW = 0.0f;      // X-side velocity out
  float VUNZIW = 0.0f;      // inlet nozzle velocity
  float VUNZOW = 0.0f;      // outlet nozzle velocity
  float VUTSIW = 0.0f;      // tube-side velocity in
  float VUTSOW = 0.0f;      // tube-side velocity out
};

// /WNOISE/: fan and noise results as the fan noise routine lays them out.
struct WNOISE {
  FArray<float, 3> PAFA1W;  // sound pressure level 1 m from the fan, dB
  FArray<float, 3> PAFA3W;  // sound pressure level 0.3 m from the bundle, dB
  float VRFANW = 0.0f;      // X-side volume flow per fan (per bundle without fans), m3/s
  FArray<float, 3> RVFANW;  // fan speed low, high, actual, rev/min
  float VUFACW = 0.0f;      // bundle face velocity, m/s
  FArray<float, 3> WAFANW;  // sound power level per fan, dB
  FArray<float, 3> WAUNWW;  // sound power level per unit, dB
  float WWFASW = 0.0f;      // absorbed power per fan, summer, W
  float WWFAWW = 0.0f;      // absorbed power per fan, winter, W
  // Standard conditions: face velocity (m/s) and volume flow (m3/s) at
  // standard conditions, and the standard air density (kg/m3), pressure (Pa)
  // and temperature (K).
  float standardFaceVelocity = 0.0f;
  float standardVolumeFlow = 0.0f;
  float standardDensity = 0.0f;
  float standardPressure = 0.0f;
  float standardTemperature = 0.0f;
  // The standard conditions under the names the final calculations write:
  // density (kg/m3), pressure (Pa) and temperature (K), and the volume flow
  // per fan (m3/s) and face velocity (m/s) at standard density.
  float GDARSW = 0.0f;
  float PSARSW = 0.0f;
  float TTARSW = 0.0f;
  float VRFASW = 0.0f;
  float VUFASW = 0.0f;
};

// /WPDARX/: X-side pressure drops, Pa: ground clearance, fan guard, fan inlet,
// fan support, fan, plenum, plenum penalty, steam coil, bundle, louvres, exit,
// acceleration, buoyancy.
struct WPDARX {
  FArray<float, 13> PDARXW;
};

// /WSTPRP/: stream properties at the inlet (1) and outlet (2).
struct WSTPRP {
  FArray<float, 2> CNARGW;  // X-side gas conductivity, W/m K
  FArray<float, 2> CNTSGW;  // tube-side vapour conductivity
  FArray<float, 2> CNTSLW;  // tube-side liquid conductivity
  FArray<float, 2> CPARGW;  // X-side gas specific heat, J/kg K
  FArray<float, 2> CPTSGW;  // tube-side vapour specific heat
  FArray<float, 2> CPTSLW;  // tube-side liquid specific heat
  FArray<float, 2> GDARGW;  // X-side gas density, kg/m3
  FArray<float, 2> GDTSGW;  // tube-side vapour density
  FArray<float, 2> GDTSLW;  // tube-side liquid density
  float OGARSW = 0.0f;      // X-side molecular weight
  float OGTSSW = 0.0f;      // tube-side molecular weight
  FArray<float, 2> PNARGW;  // X-side Prandtl number
  FArray<float, 2> PNTSGW;  // tube-side gas Prandtl number
  FArray<float, 2> PNTSLW;  // tube-side liquid Prandtl number
  FArray<float, 2> REARGW;  // X-side Reynolds number on the diameter (round tubes)
  // Tube-side gas and liquid Reynolds numbers on the hydraulic diameter
  // (non-round tubes).
  FArray<float, 2> reTubeGasHydraulic;
  FArray<float, 2> reTubeLiquidHydraulic;
  FArray<float, 2> RETSGW;  // tube-side gas Reynolds number on the diameter (round tubes)
  FArray<float, 2> RETSLW;  // tube-side liquid Reynolds number on the diameter (round tubes)
  FArray<float, 2> REXHGW;  // X-side Reynolds number on the hydraulic diameter
  FArray<float, 2> SLARGW;  // X-side latent heat, J/kg
  FArray<float, 2> SLTSGW;  // tube-side latent heat
  FArray<float, 2> SRTSLW;  // tube-side liquid surface tension, N/m
  FArray<float, 2> VDARGW;  // X-side gas viscosity, Pa s
  FArray<float, 2> VDTSGW;  // tube-side vapour viscosity
  FArray<float, 2> VDTSLW;  // tube-side liquid viscosity
  // Tube-side vapour and liquid Reynolds numbers on the hydraulic inside
  // diameter under the names the final calculations write.
  FArray<float, 2> RETHGW;
  FArray<float, 2> RETHLW;
};

// /WTTTUX/: tube wall temperatures of the representative tube groups by
// pass p = 1..NTSPS and position n = 1..NTUGS of the group within its pass:
// the mean tube wall temperature TTTUWW(p, n) and the lowest (m = 1..5) and
// highest (m = 6..10) temperatures along the tube TTTUXW(p, n, m) of the
// tube-side fouling surface, tube-side wall, X-side wall, fin tip and fin on
// the fouling surface, K. Sized by the marching for the case (size()).
struct WTTTUX {
  int NTSPS = 0;
  int NTUGS = 0;
  std::vector<float> tttuww;
  std::vector<float> tttuxw;

  // Sizes for the case and clears (no allocation when the case does not grow).
  void size(int passes, int groupsPerPass);
  float& TTTUWW(int p, int n) { return tttuww[wallIndex(p, n)]; }
  float TTTUWW(int p, int n) const { return tttuww[wallIndex(p, n)]; }
  float& TTTUXW(int p, int n, int m) { return tttuxw[extremeIndex(p, n, m)]; }
  float TTTUXW(int p, int n, int m) const { return tttuxw[extremeIndex(p, n, m)]; }
  std::size_t wallIndex(int p, int n) const {
    assert(p >= 1 && p <= NTSPS && n >= 1 && n <= NTUGS);
    return static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(NTSPS) * (n - 1);
  }
  std::size_t extremeIndex(int p, int n, int m) const {
    assert(m >= 1 && m <= 10);
    return wallIndex(p, n) +
           static_cast<std::size_t>(NTSPS) * static_cast<std::size_t>(NTUGS) * (m - 1);
  }
};

// The X-side state leaving the bundle, by tube step s = 1..NTUSPQ and
// representative group g = 1..NTUGM of the last row: humidity ratio GHARLU
// and temperature TTARLU (K). Stored on the final sweep of the marching; the
// final calculations read them.
inline constexpr int kLeavingSteps = 20;    // NTUSPA
inline constexpr int kLeavingGroups = 100;  // NTUGMA
struct XsideLeaving {
  int NTUSP = 0;  // leading dimension in use (NTUSPQ)
  FArray<float, kLeavingSteps * kLeavingGroups> GHARLU;
  FArray<float, kLeavingSteps * kLeavingGroups> TTARLU;

  std::size_t index(int s, int g) const {
    assert(s >= 1 && s <= NTUSP && NTUSP <= kLeavingSteps && g >= 1 && g <= kLeavingGroups);
    return static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(NTUSP) * (g - 1);
  }
  float& ghar(int s, int g) { return GHARLU.flat(index(s, g)); }
  float ghar(int s, int g) const { return GHARLU.flat(index(s, g)); }
  float& ttar(int s, int g) { return TTARLU.flat(index(s, g)); }
  float ttar(int s, int g) const { return TTARLU.flat(index(s, g)); }
};

extern WEIGHT weight;
extern WGFTSX wgftsx;
extern WNOISE wnoise;
extern WPDARX wpdarx;
extern WTTTUX wtttux;
extern XsideLeaving xsideLeaving;
extern WSTPRP wstprp;

// Returns the written-result blocks to their start values (zeros).
void resetResultBlocks();

}  // namespace keld::engine
