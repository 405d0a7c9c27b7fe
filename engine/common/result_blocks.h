#pragma once
// Written-result blocks of the final calculations that the output phase reads:
// weights (/WEIGHT/), flows and velocities (/WGFTSX/), fan and noise results
// (/WNOISE/), X-side pressure drops (/WPDARX/) and stream properties
// (/WSTPRP/). The unit heat-transfer results (/WHUNIT/) are in
// thermal_blocks.h and the tube-side pressure drops (/WPDTSX/) in
// stream_blocks.h. The members of /WEIGHT/, /WGFTSX/, /WNOISE/, /WSTPRP/ and
// /WHUNIT/ stand in the engine's storage order, which the interface file and
// the written-result dump follow (the layout test checks their offsets). SI
// units (kg, kg/s, m/s, m3/s, Pa, W, K, J/kg). Index 1 of a pair is the
// inlet, 2 the outlet.

#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/common/farray.h"

namespace keld::engine {

// /WEIGHT/: masses, kg.
struct WEIGHT {
  float GWHDIW = 0.0f;  // inlet header
  float GWHDOW = 0.0f;  // outlet header (0 when one header serves both ends)
  float GWNZIW = 0.0f;  // inlet nozzles
  float GWNZOW = 0.0f;  // outlet nozzles
  float GWTUFW = 0.0f;  // tubes, fins and U-bends
  float GWSFTW = 0.0f;  // side frames and tube supports
  float GWBNEW = 0.0f;  // bundle dry
  float GWBNFW = 0.0f;  // bundle filled with water
  float GWUNEW = 0.0f;  // unit dry
  float GWUNFW = 0.0f;  // unit filled with water
};

// /WGFTSX/: flows (kg/s) and velocities (m/s).
struct WGFTSX {
  float GFARBW = 0.0f;      // X-side flow per bundle and per fan: no routine computes
  float GFARFW = 0.0f;      // them, they stay 0
  float GFARUW = 0.0f;      // X side: total fluid
  FArray<float, 2> GFARLW;  // liquid in, out
  FArray<float, 2> GFARGW;  // vapour in, out
  float GFARCW = 0.0f;      // condensed or evaporated
  float GFARNW = 0.0f;      // dry air (the gas)
  float GFARSW = 0.0f;      // water carried in
  float GFTSUW = 0.0f;      // tube side: total fluid
  FArray<float, 2> GFTSLW;  // liquid in, out
  FArray<float, 2> GFTSGW;  // condensable vapour in, out
  float GFTSCW = 0.0f;      // condensed or evaporated
  float GFTSNW = 0.0f;      // non-condensables
  float GFTSSW = 0.0f;      // water substance
  float VUARIW = 0.0f;      // X-side velocity in the first row
  float VUAROW = 0.0f;      // X-side velocity in the last row
  float VUNZIW = 0.0f;      // inlet nozzle velocity
  float VUNZOW = 0.0f;      // outlet nozzle velocity
  float VUTSIW = 0.0f;      // tube-side velocity in
  float VUTSOW = 0.0f;      // tube-side velocity out
};

// /WNOISE/: fan and noise results, in alphabetical order of the names. The
// three-element arrays hold estimate 1, estimate 2 and the actual value.
struct WNOISE {
  float GDARSW = 0.0f;      // X-side density at standard conditions, kg/m3
  FArray<float, 3> PAFA1W;  // sound pressure level 1 m from the fan, dB
  FArray<float, 3> PAFA3W;  // sound pressure level 0.3 m from the bundle, dB
  float PSARSW = 0.0f;      // standard pressure, Pa
  FArray<float, 3> RVFANW;  // fan speed, rev/min (element 3 only with a fan characteristic)
  float TTARSW = 0.0f;      // standard temperature, K
  float VRFANW = 0.0f;      // X-side volume flow per fan (per bundle without fans), m3/s
  float VRFASW = 0.0f;      // the same at standard density, m3/s
  float VUFACW = 0.0f;      // bundle face velocity, m/s
  float VUFASW = 0.0f;      // the same at standard density, m/s
  FArray<float, 3> WAFANW;  // sound power level per fan, dB
  FArray<float, 3> WAUNWW;  // sound power level per unit, dB
  float WWFASW = 0.0f;      // absorbed power per fan at the design temperature, W
  float WWFAWW = 0.0f;      // absorbed power per fan at the winter design temperature, W
};

// /WPDARX/: X-side pressure drops, Pa: ground clearance, fan guard, fan inlet,
// fan support, fan, plenum, plenum penalty, steam coil, bundle, louvres, exit,
// acceleration, buoyancy.
struct WPDARX {
  FArray<float, 13> PDARXW;
};

// /WSTPRP/: stream properties at the inlet (1) and outlet (2), in
// alphabetical order of the names.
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
  FArray<float, 2> REARGW;  // X-side Reynolds number on the tube outside diameter
  FArray<float, 2> RETHGW;  // tube-side vapour Reynolds number on the hydraulic diameter
  FArray<float, 2> RETHLW;  // tube-side liquid Reynolds number on the hydraulic diameter
  FArray<float, 2> RETSGW;  // tube-side gas Reynolds number on the diameter (round tubes)
  FArray<float, 2> RETSLW;  // tube-side liquid Reynolds number on the diameter (round tubes)
  FArray<float, 2> REXHGW;  // X-side Reynolds number on the hydraulic diameter
  FArray<float, 2> SLARGW;  // latent heat of water at the X-side dew point, J/kg
  FArray<float, 2> SLTSGW;  // tube-side latent heat
  FArray<float, 2> SRTSLW;  // tube-side liquid surface tension, N/m
  FArray<float, 2> VDARGW;  // X-side gas viscosity, Pa s
  FArray<float, 2> VDTSGW;  // tube-side vapour viscosity
  FArray<float, 2> VDTSLW;  // tube-side liquid viscosity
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

// The start values of the written-result blocks for each case, set by the
// input phase once the case's input is complete (the blocks the final
// calculations fill start from them, so no value of a previous case reaches
// the pages or the interface file of the next): every member of /WGFTSX/,
// /WNOISE/ except its standard-condition density, pressure, temperature and
// face velocity, /WPDARX/, /WHUNIT/ except HTFACW, which starts at 1, the four
// scalars and the per-pass arrays of /WPDTSX/ over their declared length, and
// /WSTPRP/ except REXHGW are set to 0. /WEIGHT/, which the weights rewrite
// every case, and the tube-side pressure drop of the input are left alone.
void INPCLR();

}  // namespace keld::engine
