#pragma once
// Interpolation error of the T-H-X curve of a pressure level.

namespace keld::engine {

// Compares, on every interval of level L's T-H-X curve, the linear and the
// monotone cubic interpolation of temperature and vapour fraction from
// enthalpy at a quarter, a half and three quarters of the interval, and
// stores a quarter of the summed differences in ERRT(K, L) and ERRX(K, L)
// (K = the interval's upper point). Element 1 receives the enthalpy-weighted
// root mean square over the intervals inside the working range lo..hi (K),
// 0 when none lies inside; elements beyond the last interval are 0.
void PPIERR(int L, float lo, float hi);

}  // namespace keld::engine
