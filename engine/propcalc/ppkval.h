#pragma once
// Equilibrium ratios (K-values) of the phase components of a stream, and the
// fugacity coefficients of the RKS equation of state behind them.

#include <span>

#include "engine/common/farray.h"
#include "engine/propcalc/pprks.h"

namespace keld::engine {

// K-value methods.
inline constexpr int kKvalRks = 1;       // RKS fugacity coefficients
inline constexpr int kKvalNotIdeal = 6;  // only the non-condensables are written
// Any negative method: the two parts of a steam mixture; any other: ideal.

// K-value of a non-condensable component.
inline constexpr float kKNonCondensable = 1.0e20f;
inline constexpr float kKStreamPartVapour = 1.0e10f;

// Root check of PPKVAL: (1, 2) as set on entry; element 1 becomes 2 when the
// liquid composition has a single vapour-like root, element 2 becomes 1 when
// the vapour composition has a single liquid-like root.
using RootCheck = FArray<int, 2>;

// K(i) = y(i) / x(i) for components first..last at (t, p). x, y and k are
// indexed by component number (element 1 first); the compositions are read
// by the equation of state only. Method 1: RKS, K = phi_L / phi_V with ln K
// held within [-75, 75] by soft limits beyond +-20; a possible trivial
// solution (both compositions give the same single root and no K differs
// from 1 by more than 0.1) gives status -1. A negative method hands over to
// PPKSTM. Otherwise ideal: K = vapour pressure / p, except that method 6
// leaves the condensable entries as the caller set them. Non-condensables
// (KVPSRC = 1) get 1E20 under every method but the steam mixture.
void PPKVAL(int first, int last, int method, float t, float p, std::span<const float> x,
            std::span<const float> y, std::span<float> k, RootCheck& iroot, int& status);

// ln of the RKS fugacity coefficients lnphi of the composition x at (t, p)
// and molar volume v, from the mixture parameters am, bm and the pair
// matrices of PPRKSV. x and lnphi are spans over first..last, element 0 for
// component first.
void PPSRKF(int first, int last, float t, float p, float v, std::span<const float> x, float am,
            float bm, const RksPairMatrix& a, const RksPairMatrix& b, std::span<float> lnphi);

// K-values of the two parts of the steam mixture being prepared (MIXCUR):
// each part is one pseudo-component whose vapour pressure follows from its own
// dew line by Clausius-Clapeyron; a vapour-only part gets 1E10. Always fills
// k(1) and k(2); the range and compositions are not used. status is that of
// the property evaluation of the parts.
void PPKSTM(int first, int last, int method, float t, float p, std::span<const float> x,
            std::span<const float> y, std::span<float> k, RootCheck& iroot, int& status);

// The soft limits on ln(phi_L / phi_V): beyond +-20 the value grows only
// logarithmically, and it is held within [-75, 75].
float limitLnK(float l);

}  // namespace keld::engine
