/*
 * Tests for unset values, cuts off residue, measures names and interpolates on log scales; none of
 * these functions keeps state between calls.
 */
#include "engine/common/value_helpers.h"

#include <algorithm>
#include <cmath>

namespace keld::engine {

int VALSET(float value) {
  // Zero, negative values and NaN fail both tests and so count as set.
  if (value > 1.0e15f) return 0;
  if (value > 1.0e-21f && value < 1.0e-19f) return 0;
  return 1;
}

float withoutResidue(float value, float scale) {
  return std::fabs(value) < kResidueShare * std::fabs(scale) ? 0.0f : value;
}

int LENNAM(std::string_view name) {
  // Positions 2 to 254 (1-based) are examined; 1 and 255 are not.
  const std::size_t last = std::min<std::size_t>(name.size(), 254);
  // "AB" gives 3; a one-character name never enters the loop and gives 2.
  for (std::size_t pos = last; pos >= 2; --pos) {
    if (name[pos - 1] != ' ') return static_cast<int>(pos) + 1;
  }
  return 2;
}

void INTLOG(float x1, float x2, float x, float y1, float y2, int& range, float& y, int& error) {
  range = 0;
  if (x < x1 - 0.00001f) {
    error = 1;
    range = 1;
  } else if (x > x2 + 0.00001f) {
    error = 1;
    range = 2;
  }
  // The error flag is raised here but never cleared, so a caller resets it before the next point;
  // y keeps its old value on this return.
  if (error == 1) return;
  const float lx1 = std::log10(x1);
  const float lx2 = std::log10(x2);
  const float ly1 = std::log10(y1);
  const float ly2 = std::log10(y2);
  // Between (1, 1) and (100, 10000), x = 10 gives 4 - (2 - 1) * 4 / 2 = 2, so y = 100.
  const float ly = ly2 - (lx2 - std::log10(x)) * (ly2 - ly1) / (lx2 - lx1);
  y = std::pow(10.0f, ly);
}

}  // namespace keld::engine
