#pragma once
// Heat loads, coefficients and resistances of the unit, the first step of the
// final calculations: bare and external areas, mean fin efficiencies, the
// overall, film, fouling and wall resistances, the tube-side and X-side flows
// split into their parts, the heat loads split by phase region, the X-side
// heat load of every element, the duty ratio and the effective mean
// temperature difference; then the comparison of the tube-side and X-side
// heat loads.
//
// Reads the converged state of the case (geometry, the /QHUNIT/ sums, the
// inlet and outlet blocks, the X-side state leaving the bundle of
// xsideLeaving) and writes /WHUNIT/, /WGFTSX/, SHARIU of /UARINL/, SHAROU of
// /UAROUT/, QDTSIQ of /QTHEAT/ (options 3 and 4) and the element loads below.

#include <cassert>
#include <cstddef>

#include "engine/common/farray.h"
#include "engine/common/result_blocks.h"

namespace keld::engine {

// X-side heat load of each element, W, by tube step s = 1..NTUSPQ and
// representative group g = 1..NTUGM of the last row, laid out as
// xsideLeaving: total, gas and vapour sensible, latent, liquid. The front
// header page prints them beside the leaving state. A case without the
// leaving state (JCNVGQ = 2) has none: NTUSP is then 0 and the tables 0.
struct XsideElementLoads {
  int NTUSP = 0;  // leading dimension in use (NTUSPQ)
  FArray<float, kLeavingSteps * kLeavingGroups> QDXTDU;
  FArray<float, kLeavingSteps * kLeavingGroups> QDXGDU;
  FArray<float, kLeavingSteps * kLeavingGroups> QDXCDU;
  FArray<float, kLeavingSteps * kLeavingGroups> QDXLDU;

  std::size_t index(int s, int g) const {
    assert(s >= 1 && s <= NTUSP && NTUSP <= kLeavingSteps && g >= 1 && g <= kLeavingGroups);
    return static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(NTUSP) * (g - 1);
  }
  float& total(int s, int g) { return QDXTDU.flat(index(s, g)); }
  float& sensible(int s, int g) { return QDXGDU.flat(index(s, g)); }
  float& latent(int s, int g) { return QDXCDU.flat(index(s, g)); }
  float& liquid(int s, int g) { return QDXLDU.flat(index(s, g)); }
};

extern XsideElementLoads xsideElementLoads;

// Working values of the last UQCALC call that its monitor output prints:
// bubble and dew point of the tube side at the mean pressure, the X-side
// enthalpies at the inlet and outlet and at their dew points, the dew points.
struct UnitHeatLoadState {
  float TTTSBP = 0.0f;
  float SHTSBP = 0.0f;
  float TTTSDP = 0.0f;
  float SHTSDP = 0.0f;
  float SHARI = 0.0f;
  float SHARO = 0.0f;
  float SHARDI = 0.0f;
  float SHARDO = 0.0f;
  float TTARDI = 0.0f;
  float TTARDO = 0.0f;
  float balance = 0.0f;  // difference of the two heat loads, per cent
};
const UnitHeatLoadState& unitHeatLoadState();

// Messages: 5002 (the two heat loads differ by 5 to 10 per cent) and 5003 (by
// more than 10 per cent), warnings with the difference; 5012 (warning) when
// the tube-side heat load is zero (at most 0.0001 W: nothing but the loads
// of its empty regions) and the two cannot be compared; 5014
// (warning) for a fin type without tubes, whose mean fin efficiency is then
// not formed. Fatal, ending the routine after its monitor output: 5013 when
// the bundle has no tube rows, fin types, tube steps or tubes, 5015 when its
// bare tube area is zero, 3076 when the tube-side bubble or dew point cannot
// be evaluated, and a failed X-side enthalpy (XXTHG), whose results the
// routine then leaves as they were.
void UQCALC(int& status);

}  // namespace keld::engine
