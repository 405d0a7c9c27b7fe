#include "engine/propcalc/property_evaluation_levels.h"

#include <array>

#include "engine/propdata/numeric_kernels.h"

namespace keld::engine {

namespace {
TableKernel gTableKernel = PPINTP;
}  // namespace

PressureChoice choosePressureMode(float pressure, int firstLevel) {
  if (pressure > 0.001f) return {pressure, pplevd.IPMODE(firstLevel)};
  if (pressure > -0.001f) return {pressure < 0.0f ? -pressure : pressure, 1};
  return {-pressure, 2};
}

void bracketLevels(int first, int last, float p, const FArray<float, kPpLevels>& pressures, int& a,
                   int& b) {
  a = first;
  b = first;
  if (p < 0.001f || first == last) return;
  const float pf = pressures(first);
  const float pe = pressures(last);
  if ((p <= pf && pf < pe) || (p >= pf && pf > pe)) return;
  if ((p >= pe && pf < pe) || (p <= pe && pf > pe)) {
    a = last;
    b = last;
    return;
  }
  const bool rising = pf < pe;
  b = first + 1;
  while (b < last && (rising ? p > pressures(b) : p < pressures(b)))
    ++b;
  a = b - 1;
}

void keepTwoPhaseLevel(int bubbleA, int bubbleB, int& a, int& b) {
  if (a >= b) return;
  if (bubbleA == 0 && bubbleB > 0) {
    a = b;
  } else if (bubbleA > 0 && bubbleB == 0) {
    b = a;
  }
}

int curveInterval(int i1, int i2, float v, std::span<const float> col) {
  for (int k = i1 + 1; k < i2; ++k) {
    if (v <= col[static_cast<std::size_t>(k - 1)]) return k - 1;
  }
  return i2 - 1;
}

float shiftedTemperature(float t0, float slope, float s, bool singleLevel) {
  if (s < 0.0f && singleLevel) return t0 / (1.0f - slope * s / t0);
  return t0 + slope * s;
}

void interpolateTable(int first, int last, std::span<const float> x, std::span<const float> y,
                      int mode, float xv, float& yv, float& slope) {
  // Node slopes for the kernel; the modes used here never read them.
  static const std::array<float, kPpCurvePoints> kNoSlopes{};
  int status = 0;
  gTableKernel(first, last, x, y, kNoSlopes, mode, xv, yv, slope, status);
}

void setTableKernel(TableKernel kernel) { gTableKernel = kernel ? kernel : PPINTP; }

}  // namespace keld::engine
