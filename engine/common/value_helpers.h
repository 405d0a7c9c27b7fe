#pragma once
// Small value helpers that the whole engine calls.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace keld::engine {

// The cube root of x, rounded to the float nearest the true root (the
// library's cbrtf and a power with the exponent 1/3 each cost more than a
// hundred instructions, and the power rounds the exponent on its own). For a
// normal x: a first guess from the bits (a third of the exponent, within
// 4 %), then two Halley steps in double, each of which triples the correct
// digits (5, 15, 45 bits), far beyond the float's 24. Zero, subnormal,
// infinite and NaN values go to the library, so that no step divides by 0.
inline float cubeRoot(float x) {
  const float a = std::fabs(x);
  if (!(a >= std::numeric_limits<float>::min() && a <= std::numeric_limits<float>::max()))
    return std::cbrt(x);
  constexpr std::uint32_t kGuessBias = 709921077u;  // 127 (1 - 1/3) in the exponent's place
  const double d = a;
  double y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) / 3u + kGuessBias);
  for (int step = 0; step < 2; ++step) {
    const double y3 = y * y * y;
    y *= (y3 + 2.0 * d) / (2.0 * y3 + d);
  }
  const float r = static_cast<float>(y);
  return x < 0.0f ? -r : r;
}

// The engine's unset marker for a real input value that was not given.
inline constexpr float kUnset = 1.0e-20f;

// 1 when the real value is set; 0 when it is above 1E15 or strictly between
// 1E-21 and 1E-19 (the unset marker and the "not computed" markers).
int VALSET(float value);

// Share of a quantity's scale below which a result is rounding residue of
// sums of single-precision values, not a quantity: the same share in every
// units system.
inline constexpr float kResidueShare = 1.0e-5f;

// `value`, or 0 when its magnitude is below kResidueShare times the
// magnitude of `scale` (the quantity it is a part or a difference of).
float withoutResidue(float value, float scale);

// One more than the position of the last non-blank character among positions
// 2 to 254 of a 255-character name, or 2 when those are all blank. Callers use
// the result minus 1 as the length of the name.
int LENNAM(std::string_view name);

// Interpolation on logarithmic scales between (x1, y1) and (x2, y2). The range
// flag is set to 0, or to 1 (below) or 2 (above) with the error flag set to 1
// when x lies outside [x1, x2] by more than 1E-5. y is computed only when the
// error flag is not 1 (an error flag of 1 from the caller suppresses the work).
void INTLOG(float x1, float x2, float x, float y1, float y2, int& range, float& y, int& error);

}  // namespace keld::engine
