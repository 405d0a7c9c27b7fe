#pragma once
// Numerical kernels of the property package: the roots of a cubic (CUBSLV),
// one-dimensional table interpolation by a shape-preserving piecewise cubic
// (PPINTP) and the re-spacing of a table's points for an even interpolation
// error (PPSPAC). Single precision throughout; nothing is printed.
//
// Arrays are spans whose first element is element 1; index i of the routines
// is element i - 1 of the span.

#include <span>

namespace keld::engine {

// Filler of CUBSLV where there is no root.
inline constexpr float kNoRoot = 1.0e25f;

// Roots of c(1) + c(2) x + c(3) x^2 + c(4) x^3 = 0. count 3: three real
// roots, ascending (except when the equation is only linear: the root, then
// 1E25 twice). count 1: one real root in roots(1), and a complex pair with
// real part roots(2) and imaginary part roots(3) (not negative). A leading
// coefficient below 1E-35 in magnitude makes the equation quadratic (root 1
// = 1E25 then), or linear.
void CUBSLV(std::span<const float> c, std::span<float> roots, int& count);

// Value y and slope at x of the table X(i1..i2), Y(i1..i2). X runs strictly
// one way. Mode 0 linear; 1 cubic with slopes estimated from the table; 2
// cubic with the node slopes S; 3 as 2 with parabolic end segments; mode + 10
// the same without extrapolation (the nearer end value outside the table).
// status: 0 interpolated; 1 the cubic left the segment's range and was
// clipped; 2 the table has no extent; 3 i2 < i1; -1 extrapolated.
void PPINTP(int i1, int i2, std::span<const float> X, std::span<const float> Y,
            std::span<const float> S, int mode, float x, float& y, float& slope, int& status);

// The values at x of two tables Y1 and Y2 over the same abscissae X(i1..i2),
// from one search of the segment: exactly PPINTP's in mode 0 for each.
void interpolateLinearPair(int i1, int i2, std::span<const float> X, std::span<const float> Y1,
                           std::span<const float> Y2, float x, float& y1, float& y2);

// Places n points XO (with YO interpolated) between X(i1) and X(i2) so that
// the interpolation error is spread evenly, to within `tolerance` or until
// the errors of the intervals agree to 10 %. error: the largest interval
// error of the last pass. status: 1 no convergence in 20 passes, else the
// status of the last interpolation (-1 when no slopes could be prepared and
// the table slopes are estimated instead).
void PPSPAC(int i1, int i2, std::span<const float> X, std::span<const float> Y, int n,
            float tolerance, std::span<float> XO, std::span<float> YO, float& error, int& status);

}  // namespace keld::engine
