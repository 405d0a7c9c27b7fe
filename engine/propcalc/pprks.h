#pragma once
// The package's own equation of state: the Soave form of the Redlich-Kwong
// equation (RKS), for mixtures of the phase components of one stream.
//
// SI units: K, N/m2, m3/kmol, J/kmol; R = 8314.3 J/(kmol K). Compositions are
// spans over the stream's component range first..last, element 0 belonging
// to component first. Components whose mole fraction is below 1E-10 are left
// out of every composition sum.

#include <span>

#include "engine/common/farray.h"

namespace keld::engine {

// Pair parameters a(i, j) and b(i, j), indexed by component number.
using RksPairMatrix = FArray<float, 20, 20>;

// Root classes returned by PPRKSV.
inline constexpr int kRksLiquidLike = 1;  // one real root, liquid-like
inline constexpr int kRksVapourLike = 2;  // one real root, vapour-like
inline constexpr int kRksThreeRoots = 3;

// Phase selector of PPRKSP.
inline constexpr int kRksVapourRoot = 2;
inline constexpr int kRksLiquidRoot = 3;

// Mixture parameters am, bm and the pair matrices a, b of the composition x at
// (t, p), and the roots of the volume cubic: vl the smallest, vv the largest
// (both the single real root when there is only one). phase is 3 with three
// real roots; with one it is 1 (liquid-like: below the pseudo-critical volume
// at a temperature below the pseudo-critical temperature of the mixture) or 2.
// The pair matrices have the fixed leading dimension 20.
void PPRKSV(int first, int last, float t, float p, std::span<const float> x, float& vl, float& vv,
            float& am, float& bm, RksPairMatrix& a, RksPairMatrix& b, int& phase);

// Residual (departure) enthalpy, J/kmol, of the composition x at (t, p) and
// molar volume v.
void PPRKSH(int first, int last, float t, float p, float v, std::span<const float> x, float& hdep);

// Molar volume v of one phase (selector 3 the liquid root, otherwise the
// vapour root) and, unless mode is 1, its enthalpy departure hdep (J/kmol)
// and heat-capacity departure cpdep (J/(kmol K), a backward difference over
// 1 K). Below 100 N/m2 the vapour root (selector 2) is the ideal-gas volume
// with zero departures.
void PPRKSP(int first, int last, int selector, int mode, float t, float p, std::span<const float> x,
            float& v, float& hdep, float& cpdep);

}  // namespace keld::engine
