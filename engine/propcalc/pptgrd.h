#pragma once
// Temperature grid of a pressure level.

#include <span>

namespace keld::engine {

// Places the n (2..24) temperatures t (ascending, element 1 first) of a
// level's grid between the limits t1 and t2 (K) so that the bubble point tb
// and the dew point td (0 = none) are grid points, with q times the points per
// kelvin in the two-phase range that the single-phase parts get. A bubble or
// dew point outside the limits becomes an extra end point. ib, id: grid index
// of the bubble and dew point, 0 when not a grid point.
//
// A grid too small for the weighted layout (it needs about five points with
// both points inside the limits) is spaced evenly between the limits, with
// only the extra end points marked.
void PPTGRD(int n, float t1, float t2, float tb, float td, float q, int& ib, int& id,
            std::span<float> t);

}  // namespace keld::engine
