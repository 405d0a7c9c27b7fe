#pragma once
// Calculation blocks of the engine that the input transfer fills and the
// thermal calculation and the reports read: the X-side inlet distribution
// (/QAIRDV/), the design limits (/QDESGN/), the fan characteristic and fan
// hardware (/QFANCH/, /QFANHW/), the unit heat-transfer sums (/QHUNIT/), the
// X-side process and performance data (/QPBUND/), the tube-side heat transfer
// (/QTHEAT/) with the enhancement data points, and the X-side fouling
// (/QXFOUL/). The tube-side fouling block /QTFOUL/ is in fouling_blocks.h.
//
// Members in the order of the engine's trace dump; a member that the dump does
// not print stands where the engine keeps it (after the member named beside
// it). SI units: m, K, Pa, kg/s, W; integer switches 1 = yes, 2 = no unless
// said otherwise; a real of 1E-20 or less means not given.

#include <cassert>
#include <cstddef>

#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

// Elements of the X-side inlet distribution.
inline constexpr int kDistributionElements = 72;

// /QAIRDV/: X-side inlet distribution (input lines 601-604).
struct QAIRDV {
  int JIDARQ = 0;  // 1 a distribution is given, 2 none
  int NBNDHQ = 0;
  int NBNDIQ = 0;  // elements along the bundle (1 = none)
  int NBNDJQ = 0;  // elements across the bundle (at most 6)
  int NBNDLQ = 0;
  FArray<int, 6> NTUDSQ;
  // (element code i x 10 + j, value) pairs: relative mass flux and
  // temperature (K), ended by a code not above 1E-5. The dump prints each as
  // the 144 words 1..144.
  FArray<float, 2, kDistributionElements> GXARDQ;
  FArray<float, 2, kDistributionElements> TTARDQ;
  // The distribution on its element grid, set up by the tube groups: relative
  // mass flux (mean 1) and temperature (K) of element (i, j), i = 1..NBNDIQ
  // along, j = 1..NBNDJQ across, stored column by column (gridIndex).
  FArray<float, kDistributionElements> GXARI;
  FArray<float, kDistributionElements> TTARI;
};

// Storage position of element (i, j) of a distribution grid of NBNDI
// elements along the bundle.
inline std::size_t gridIndex(int NBNDI, int i, int j) {
  assert(i >= 1 && i <= NBNDI && j >= 1 && NBNDI * j <= kDistributionElements);
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(NBNDI) * (j - 1);
}

// /QDESGN/: limits of the design option.
struct QDESGN {
  float PDTDMQ = 0.0f;  // largest tube-side pressure drop, Pa
  float PDXDBQ = 0.0f;  // X-side bundle pressure drop of the design, Pa
  float VUTDMQ = 0.0f;  // largest tube-side inlet velocity, m/s
  float VUTDNQ = 0.0f;  // smallest tube-side inlet velocity, m/s
  float WXTDMQ = 0.0f;  // largest tube-side inlet rho v^2, kg/(m s2)
  float WXTDNQ = 0.0f;  // smallest tube-side inlet rho v^2
  float ZDTDMQ = 0.0f;  // longest tube, m
  float ZDTDNQ = 0.0f;  // shortest tube, m
  int NTDPMQ = 0;       // largest number of tube-side passes
  int NTDPNQ = 0;       // smallest number of tube-side passes
};

// /QFANCH/: fan characteristic given with the case.
struct QFANCH {
  float DIFACQ = 0.0f;  // fan diameter of the characteristic, m
  // Static efficiencies of the three points, per cent (the dump prints 1 and 2).
  FArray<float, 3> EYFACQ;
  float GDARCQ = 0.0f;      // air density of the characteristic, kg/m3
  FArray<float, 3> PSFACQ;  // static pressures of the three points, Pa
  float RVFACQ = 0.0f;      // rotational speed, rev/min
  FArray<float, 3> VRARCQ;  // volumetric flows of the three points, m3/s
  float VRARWQ = 0.0f;      // X-side volumetric flow of the sound level
  float WAFACQ = 0.0f;      // fan sound power level; above 1E-5 when a characteristic is given
  int JFACHQ = 0;           // fan library characteristic number
};

// /QFANHW/: fan hardware and the air path.
struct QFANHW {
  float ACFAFQ = 0.0f;
  float ACRTPQ = 0.0f;
  float ANLVOQ = 0.0f;  // louvre angle, degrees
  float DHALTQ = 0.0f;  // site altitude, m
  float DHBNEQ = 0.0f;  // distance from the bundle to the exchanger exit, m
  float DHPNAQ = 0.0f;  // plenum depth, m
  float DHPNMQ = 0.0f;
  float DHUNCQ = 0.0f;  // ground clearance, m
  float DIFAEQ = 0.0f;  // fan diameter, m
  float EYFADQ = 0.0f;  // fan drive efficiency, per cent
  float EYFASQ = 0.0f;  // fan static efficiency, per cent
  float PKFAGQ = 0.0f;  // fan guard loss coefficient
  float PKFASQ = 0.0f;  // fan support loss coefficient
  float PKLVIQ = 0.0f;  // louvre loss coefficient (louvre type K)
  float PKUNEQ = 0.0f;  // exit recovery coefficient
  float RVFANQ = 0.0f;  // fan speed, rev/min
  float SDFANQ = 0.0f;  // sides from which a fan draws air
  float TTFAWQ = 0.0f;  // winter design air temperature for the fans, K
  int JSCIDQ = 0;       // 1 = steam coil ahead of the bundle
  int JTPFIQ = 0;       // fan inlet type 1-6
  int JTPLVQ = 0;       // louvre type: 0 none, 1-4 A-D, 5 K
};

// /QHUNIT/: unit heat-transfer sums.
struct QHUNIT {
  FArray<float, 4> ESARSQ;
  float HRTFSQ = 0.0f;
  float HRXFSQ = 0.0f;
  float HTTSSQ = 0.0f;
  float HTXSSQ = 0.0f;
  float HUTXSQ = 0.0f;
  float SHTSBQ = 0.0f;  // bubble-point enthalpy of the element
  float SHTSDQ = 0.0f;  // dew-point enthalpy of the element
  float TTTSBQ = 0.0f;  // bubble-point temperature
  float TTTSDQ = 0.0f;  // dew-point temperature
};

// /QPBUND/: X-side process data and the user's X-side performance data of
// each fin type t = 1..4.
struct QPBUND {
  FArray<float, 2> GHUMIQ;  // X-side humidity input at the inlet and the outlet
  FArray<float, 4> GXAR1Q;  // mass flux of point 1, kg/(m2 s)
  FArray<float, 4> GXAR2Q;  // mass flux of point 2
  FArray<float, 4> FPXS1Q;  // Reynolds number of point 1
  FArray<float, 4> FPXS2Q;  // Reynolds number of point 2
  FArray<float, 3> HTARFQ;  // fixed X-side coefficients: liquid, two-phase, gas
  FArray<float, 4> HTAR1Q;  // coefficient at point 1, W/(m2 K)
  FArray<float, 4> HTAR2Q;  // coefficient at point 2
  FArray<float, 4> HTARXQ;  // multiplier of the correlation's coefficient (JHIXSQ = 5)
  FArray<float, 4> HPXS1Q;  // j-factor or Nusselt number at point 1
  FArray<float, 4> HPXS2Q;  // j-factor or Nusselt number at point 2
  FArray<float, 4> HPXSCQ;  // power-law constant of the heat-transfer data
  FArray<float, 4> HPXSEQ;  // power-law exponent of the heat-transfer data
  FArray<float, 4> PDAR1Q;  // pressure drop per row at point 1, Pa
  FArray<float, 4> PDAR2Q;  // pressure drop per row at point 2
  float PDXSRQ = 0.0f;      // required X-side bundle pressure drop (option 7), Pa
  FArray<float, 4> PPXS1Q;  // friction parameter at point 1
  FArray<float, 4> PPXS2Q;  // friction parameter at point 2
  FArray<float, 4> PPXSCQ;  // power-law constant of the pressure-drop data
  FArray<float, 4> PPXSEQ;  // power-law exponent of the pressure-drop data
  float QDARIQ = 0.0f;      // X-side heat load given with the case, W
  float VUXSRQ = 0.0f;      // required X-side face velocity (option 6), m/s
  FArray<int, 4> JFIXSQ;    // flow parameter: 1 mass flux, 2 and 3 Reynolds numbers
  // Heat-transfer data form: 0 none, 1 coefficient, 2 j-factor, 3 Nusselt
  // number, 4 fixed coefficient, 5 multiplier of the correlation.
  FArray<int, 4> JHIXSQ;
  FArray<int, 2> JHUMIQ;  // kind of the humidity input: 1 ratio, 2 relative (per cent)
  FArray<int, 4> JMIXSQ;  // data kind: below 2 two points, 2 power law
  FArray<int, 4> JPIXSQ;  // pressure-drop data form: 0 none, 1 per row, 2 and 3 friction
  // X-side user databank request: 0 none, 1 copy the named entry, 2 store.
  FArray<int, 4> JXUSEQ;
};

// /QTHEAT/: tube-side heat transfer and enhancement.
struct QTHEAT {
  float CFTS1Q = 0.0f;      // friction factor at RETS1Q
  float CFTS2Q = 0.0f;      // friction factor at RETS2Q
  float HJTS1Q = 0.0f;      // j-factor at RETS1Q
  float HJTS2Q = 0.0f;      // j-factor at RETS2Q
  FArray<float, 3> HTTSFQ;  // user coefficients: liquid, two-phase, vapour, W/(m2 K)
  float HTTSMQ = 0.0f;      // coefficient multiplier of the enhancement
  float PGTSMQ = 0.0f;      // friction pressure gradient multiplier
  float QDTSIQ = 0.0f;      // required tube-side heat load, W
  float RETS1Q = 0.0f;      // Reynolds number 1 of the user friction data
  float RETS2Q = 0.0f;      // Reynolds number 2
  float TETTTQ = 0.0f;      // twisted tape thickness, m
  float TETTPQ = 0.0f;      // pitch of a 180 degree twist, m
  float ZZCTBQ = 0.0f;      // coefficient of the boiling curve equation
  float ZZETBQ = 0.0f;      // exponent of the boiling curve equation
  int JBMTSQ = 0;           // boiling methods switch
  int JEITSQ = 0;           // enhancement intensity (insert type)
  int JESTSQ = 0;           // enhancement chosen; 4 = performance curves
  int JFDTSQ = 0;
  int JHITSQ = 0;  // 1 = user tube-side coefficients given
  int JPITSQ = 0;  // 1 = user friction data given
  int JVSTSQ = 0;  // vapour shear enhancement
  int JWDTSQ = 0;  // wet-wall desuperheating
  int MENP1Q = 0;  // first enhanced pass
  int MENP2Q = 0;  // last enhanced pass
};

// Performance curves of the tube-side enhancement and points per curve.
inline constexpr int kEnhancementSets = 20;
inline constexpr int kPointsPerSet = 16;

// Enhancement data points of the performance block, the working storage of
// the tube-side enhancement calculation: per set s = 1..20 the surface code
// and correlation type, and its points (natural logarithms of Reynolds number,
// friction factor and Colburn factor) at positions startIndex(s) ..
// endIndex(s) of the point tables, sorted by Reynolds number; set s owns
// positions 16 s - 15 .. 16 s.
struct EnhancementPoints {
  FArray<int, kEnhancementSets> surfaceCode;
  FArray<int, kEnhancementSets> correlationType;
  FArray<int, kEnhancementSets> startIndex;
  FArray<int, kEnhancementSets> endIndex;
  FArray<float, kEnhancementSets * kPointsPerSet> lnReynolds;
  FArray<float, kEnhancementSets * kPointsPerSet> lnFriction;
  FArray<float, kEnhancementSets * kPointsPerSet> lnColburn;
  int firstSet = 0;  // the first set that is used, 0 none
};

// /QXFOUL/: X-side fouling (input fields) and the per-row fouled dimensions
// of the initial calculations (rows 0..100).
struct QXFOUL {
  float CNAFMQ = 0.0f;  // conductivity of the fouling layer, W/(m K)
  float DDAF1Q = 0.0f;  // fouling thickness of the first rows, m
  float DDAF2Q = 0.0f;  // fouling thickness of the last rows, m
  float HRAFCQ = 0.0f;  // X-side fouling resistance given directly, m2 K/W
  int NAFR1Q = 0;       // last row with DDAF1Q (0 = all rows)
  int NAFR2Q = 0;       // first row with DDAF2Q
  FArray<float, Bounds{0, NTURWA}> ACAFSQ;
  FArray<float, Bounds{0, NTURWA}> AFRTBQ;
  FArray<float, Bounds{0, NTURWA}> AFRTFQ;
  FArray<float, Bounds{0, NTURWA}> DDAFRQ;
  FArray<float, Bounds{0, NTURWA}> DDTFRQ;
  FArray<float, Bounds{0, NTURWA}> DIAFEQ;
  FArray<float, Bounds{0, NTURWA}> DIAFHQ;
  FArray<float, Bounds{0, NTURWA}> DIAFMQ;
  FArray<float, Bounds{0, NTURWA}> DIAFNQ;
  FArray<float, Bounds{0, NTURWA}> DIAFRQ;
  FArray<float, Bounds{0, NTURWA}> DIAFTQ;
  FArray<float, Bounds{0, NTURWA}> DIATMQ;
  FArray<float, Bounds{0, NTURWA}> DIATNQ;
  FArray<float, Bounds{0, NTURWA}> HRAFBQ;
  // Rows 0..100 like the others: the fouling set-up writes rows 0..NTURWQ
  // (row 0 the values of row 1); the per-row geometry writes RDAFHQ from row 1.
  // The trace dump prints these three from row 1 (the block from element 1,
  // as rows 1..100).
  FArray<float, Bounds{0, NTURWA}> RDAFHQ;
  FArray<float, Bounds{0, NTURWA}> ZDAFSQ;  // fouled fin spacing
  FArray<float, Bounds{0, NTURWA}> ZDAFTQ;  // fouled fin thickness
};

extern QAIRDV qairdv;
extern QDESGN qdesgn;
extern QFANCH qfanch;
extern QFANHW qfanhw;
extern QHUNIT qhunit;
extern QPBUND qpbund;
extern QTHEAT qtheat;
extern EnhancementPoints enhancementPoints;
extern QXFOUL qxfoul;

// Returns the calculation blocks to their start values (zeros).
void resetCalcBlocks();

}  // namespace keld::engine
