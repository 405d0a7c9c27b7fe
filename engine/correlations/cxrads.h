#pragma once
// Radiation of a hot flue gas with two radiating components to finned tubes:
// CXRADS assembles the geometry of the current row from /CXGEOM/ and
// /CXBUND/ and the layout and fin codes, CXRADC computes the radiation
// coefficient while it iterates the fin tip temperature on which it depends.
// At or below a gas temperature of 673.15 K there is no radiation, and the
// coefficient is never negative.

#include "engine/common/farray.h"

namespace keld::engine {

// Geometry list of CXRADC (14 reals): 1 reference diameter, 2 fin tip
// diameter, 3 pitch (transverse pitch in-line, tube pitch otherwise), 4
// longitudinal pitch (in-line) or layout angle in degrees, 5 bundle length,
// 6 second row count, 7 tube rows, 8 fin thickness, 9 fins per metre, 10
// fin elements around the circumference, 11 stud width, 12 and 13 zero, 14
// fin height.
using RadiationGeometry = FArray<float, 14>;
// Code list of CXRADC: 1 layout (1 in-line, 2 to 4 staggered, 6 any other,
// as an equivalent standard layout), 2 fin kind (1 plain, 2 low fins, 3
// annular, 4 serrated, 5 the annular fins of geometry type 4, 6 studs), 3
// stud shape (1 rectangular, 2 elliptical, 3 lens, 4 the shape of type 9, 5
// circular; any other as 1).
using RadiationCodes = FArray<int, 3>;

// The radiation coefficient hr (W/m2 K) of a gas at Tg (K) with the mole
// fractions y1, y2 of its radiating components, to the tubes of the current
// row of geometry type `type` (1 plain, 2 low fins, 3 to 10 as the high-fin
// types, 303 as 3) with wall temperature Tw (K), convective coefficient h,
// layout code and fin conductivity kf(2). conv: 1 when the fin tip
// temperature converged, 0 when it did not within 100 passes. Another type
// is refused: hr = 0, conv = 0. The fin tip temperature is kept in
// correlationState.
void CXRADS(float y1, float y2, float h, int layout, int type, const FArray<float, 2>& kf, float Tg,
            float Tw, float& hr, int& conv);

// The radiation coefficient hr and fin tip temperature Tf (K) for the
// convective coefficient h, mole fractions y2 and y1, geometry list, fin
// conductivity kf, gas and wall temperatures Tg and Tw (K) and the code list.
void CXRADC(float h, float y2, float y1, const RadiationGeometry& geometry, float kf, float Tg,
            float Tw, const RadiationCodes& codes, float& hr, float& Tf, int& conv);

}  // namespace keld::engine
