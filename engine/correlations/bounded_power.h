#pragma once
// A power law of a boiling coefficient, held at a largest value without ever
// forming a power that overflows.

#include <cmath>

namespace keld::engine {

// h r^n, at most `largest` (> 0). The logarithm of the power is compared
// with that of the bound before the power is taken, so that no exponent,
// however steep, and no ratio, however far from 1, can overflow it. h <= 0
// gives 0; r <= 0 gives 0 for a positive n and `largest` otherwise.
inline double boundedPower(double h, double r, double n, double largest) {
  if (!(h > 0.0)) return 0.0;
  if (!(r > 0.0)) return n > 0.0 ? 0.0 : largest;
  const double e = std::log(h) + n * std::log(r);
  return e >= std::log(largest) ? largest : std::exp(e);
}

}  // namespace keld::engine
