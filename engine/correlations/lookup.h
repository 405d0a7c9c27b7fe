#pragma once
// Interpolation in tables of up to seven dimensions: CBRACK finds where a
// value lies on an ascending axis, INTRP1 turns that into the points and
// weights of a one-dimensional interpolation, LOOKUP combines one INTRP1 per
// dimension into a multi-dimensional interpolation in a flat table whose
// first dimension runs fastest.

#include <span>

#include "engine/common/farray.h"

namespace keld::engine {

// Dimensions and points per axis that LOOKUP takes (its limit VCSZMX).
inline constexpr int kLookupDimensions = 7;
inline constexpr int kLookupAxisPoints = 30;

// Where x lies on the strictly ascending axis X(1..n): below it lower = 0,
// upper = 1; above it lower = n, upper = 0; on a node (within a relative
// 1E-6 of the interval) lower = upper = that node; else the bracketing pair.
void CBRACK(float x, int n, std::span<const float> X, int& upper, int& lower);

// One-dimensional interpolation on the axis X(1..n): the value at x is
// weight(1) Y(index(1)) + weight(2) Y(index(2)) over the first `count` points.
// Order 0 takes the lower neighbour (the end point outside the axis); order 1
// (and any negative order) is linear; a higher order is reported on the
// monitor print line and treated as 1. Outside the axis rangeFlag becomes -1
// (it is never cleared) and an odd `extrapolate` extrapolates linearly from
// the end interval, an even one holds the end value; a one-point axis always
// holds its value.
void INTRP1(int order, float x, int n, std::span<const float> X, int extrapolate, int& count,
            FArray<int, 2>& index, int& rangeFlag, FArray<float, 2>& weight);

// Interpolation in the flat table Y of ndim dimensions (1 to 7) with n(k)
// points on axis Xk: per dimension its order, coordinate x(k) and
// extrapolation flag as INTRP1 takes them, and its range flag. An axis longer
// than 30 points is reported on the monitor print line and the result is 0,
// as it is for a dimension count outside 1 to 7, an empty axis, or a table or
// axis shorter than the sizes say.
void LOOKUP(std::span<const float> Y, int ndim, const FArray<int, 7>& order,
            const FArray<float, 7>& x, const FArray<int, 7>& n, std::span<const float> X1,
            std::span<const float> X2, std::span<const float> X3, std::span<const float> X4,
            std::span<const float> X5, std::span<const float> X6, std::span<const float> X7,
            const FArray<int, 7>& extrapolate, FArray<int, 7>& rangeFlag, float& result);

}  // namespace keld::engine
