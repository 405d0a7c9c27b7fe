#pragma once
// Result arrays of a case, gathered from the written-result blocks: in SI
// units for the interface file and the results data image (WRTFIN), and in
// the units of a units pass for the result pages (WRTFIL). Both routines share
// one element map (result_arrays.cpp); each call sets all 50 entries of every
// array it fills, so an element that the map does not name, or whose
// condition fails, reads 0.0.

#include "engine/common/farray.h"
#include "engine/reports/final_page_texts.h"

namespace keld::engine {

inline constexpr int kResultArraySize = 50;
using ResultArray = FArray<float, kResultArraySize>;

// The ten result arrays of the output working set.
struct ResultArrays {
  ResultArray WDGEOM;  // geometry
  ResultArray WDFLOW;  // flows and flow areas
  ResultArray WDHEAT;  // heat loads and coefficients
  ResultArray WDSTRM;  // stream conditions
  ResultArray WDPRES;  // pressure drops
  ResultArray WDPROP;  // stream properties
  ResultArray WDTUBE;  // tube and fin data
  ResultArray WDUNIT;  // unit dimensions
  ResultArray WDFANS;  // fans, noise and standard conditions
  ResultArray WDWGHT;  // weights (WRTFIL only)
};

// The nine arrays WDGEOM to WDFANS in SI units (temperatures in kelvin);
// WDWGHT is left alone. NTSPS bounds the pass sums of WDPRES(16) and (17).
// The monitor block when JMNTRQ(24) is 1.
void WRTFIN(int NTSPS, ResultArrays& arrays);

// All ten arrays in the units of a pass: each value times its factor of
// DTGNV (the factors of UnitLabels), resistances by the
// reciprocal of DTGNV(16), absolute temperatures (K - 273.15) x DTGNV(5) plus
// 32 when DTGNV(5) is the British 1.8. The monitor block when JMNTRQ(24) is 1.
void WRTFIL(int NTSPS, const FArray<float, kPassQuantities>& DTGNV, ResultArrays& arrays);

}  // namespace keld::engine
