#pragma once
// Spline slopes of a table for the Hermite interpolation of the table kernel.

#include <span>

namespace keld::engine {

// Computes the slopes d(first..last) that make the piecewise cubic through
// (x(i), y(i)) a cubic spline. Mode 0: natural ends; 1: end slopes given in
// d(first) and d(last); 10 and 11: the same with every slope limited from
// above to 2.99 times the smaller neighbouring secant. ier: 0 done; 1 x not
// monotone or spanning less than 1E-35; 2 two x values coincide; 3 fewer than
// one point; -1 no convergence in 20 sweeps (the starting slopes are
// returned). Spans start at element 1; at most 51 points are handled.
void PPRNGE(int first, int last, std::span<const float> x, std::span<const float> y, int mode,
            std::span<float> d, int& ier);

}  // namespace keld::engine
