#pragma once
// Small value helpers that the whole engine calls.

#include <cmath>
#include <string_view>

namespace keld::engine {

// The cube root, x^(1/3) in one library call (a power with the exponent
// 1/3 costs several times more and rounds on its own).
inline float cubeRoot(float x) { return std::cbrt(x); }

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
