#pragma once
// Bubble-point and dew-point temperature iterations at a pressure.

#include <span>

namespace keld::engine {

// Status words of the two iterations. A K-value call may leave -1 (a possible
// trivial solution); the failure codes are added to what the status held.
inline constexpr int kBdPossibleTrivial = -1;
inline constexpr int kBdBoundsExceeded = 1;  // some K x > 1E10 / sum y/K < 1E-9
inline constexpr int kBdNotConverged = 2;    // added after 20 iterations
inline constexpr int kBdBadInput = 3;        // pressure outside 100..1E8 N/m2;
                                             // added for an unnormalised composition
                                             // or a failed K-value call

// Bubble temperature t (K, start value in) of the liquid x at p (N/m2), with
// the incipient vapour y (start estimate in). A Newton step in 1/T on
// ln(sum K x), its slope by a forward difference of 1 K; the vapour is
// refined within an iteration while ln(sum K x) still moves by 0.01. At most
// 20 iterations of at most 6 K-value calls. k holds the K-values at t. Arrays
// are indexed by component number (element 1 first).
void PPBUBT(int first, int last, int method, float& t, float p, std::span<const float> x,
            std::span<float> y, std::span<float> k, int& status);

// Dew temperature t of the vapour y at p, with the incipient liquid x (start
// estimate in): the twin of PPBUBT on ln(sum y/K), converged when that is
// within 0.001 of 0 for the second time. At most 20 iterations of 2 K-value
// calls. Converging on the trivial solution (the K-values' flag -1: x = y,
// every K near 1) is a failure, status 1 as for no convergence with the flag.
void PPDEWT(int first, int last, int method, float& t, float p, std::span<float> x,
            std::span<const float> y, std::span<float> k, int& status);

}  // namespace keld::engine
