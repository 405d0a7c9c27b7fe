#pragma once
// What the evaluation entries of the property tables share: the choice of the
// pressure mode, the pair of pressure levels that brackets a pressure, the
// interval search along a curve, the shift of a bubble or dew temperature in
// ln P, and the one-dimensional table kernel.

#include <cstddef>
#include <span>

#include "engine/common/farray.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

inline bool validStream(int s) { return s >= 1 && s <= kPpStreams; }
inline bool validLevel(int l) { return l >= 1 && l <= kPpLevels; }

// The column of a store table that starts at element (1, rest...), as a span
// whose element 0 is table point 1.
template <typename A, typename... I> std::span<const float> tableColumn(const A& table, I... rest) {
  return std::span<const float>(&table(1, rest...), static_cast<std::size_t>(A::extent(0)));
}

// Pressure mode and working pressure of the T-H-X evaluation: a pressure above
// 0.001 takes the mode of the stream's first level; one between -0.001 and
// 0.001 asks for the first level only (mode 1); one at or below -0.001 asks
// for its magnitude with the shift in ln P (mode 2).
struct PressureChoice {
  float p;
  int mode;
};
// These helpers run on every property evaluation of the march (several
// times an element), so they are defined here, inline, rather than called.
inline PressureChoice choosePressureMode(float pressure, int firstLevel) {
  if (pressure > 0.001f) return {pressure, pplevd.IPMODE(firstLevel)};
  if (pressure > -0.001f) return {pressure < 0.0f ? -pressure : pressure, 1};
  return {-pressure, 2};
}

// The levels a <= b that bracket pressure p among the consecutive levels
// first..last, whose pressures (rising or falling) are `pressures`: a pressure
// below 0.001 or a single level gives the first level; at or beyond an end of
// the range the end level alone (pressures are never extrapolated); otherwise
// the two neighbouring levels around p.
inline void bracketLevels(int first, int last, float p, const FArray<float, kPpLevels>& pressures,
                          int& a, int& b) {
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

// When only one of two bracketing levels a < b has a two-phase part (bubble
// index above 0), the other is replaced by it.
inline void keepTwoPhaseLevel(int bubbleA, int bubbleB, int& a, int& b) {
  if (a >= b) return;
  if (bubbleA == 0 && bubbleB > 0) {
    a = b;
  } else if (bubbleA > 0 && bubbleB == 0) {
    b = a;
  }
}

// Lower end h of the interval (h, h + 1) of points i1..i2 (i2 > i1) that
// holds v along the rising column `col`: h + 1 is the first index after i1
// and below i2 with v <= col(h + 1), else i2. Beyond the ends this gives the
// end intervals.
inline int curveInterval(int i1, int i2, float v, std::span<const float> col) {
  for (int k = i1 + 1; k < i2; ++k) {
    if (v <= col[static_cast<std::size_t>(k - 1)]) return k - 1;
  }
  return i2 - 1;
}

// A bubble or dew temperature t0 of a level shifted by s = ln(p / P level)
// along its slope dT/d ln P: linear in ln P, or, below a single level
// (s < 0, one level only), one over temperature linear in ln P.
inline float shiftedTemperature(float t0, float slope, float s, bool singleLevel) {
  if (s < 0.0f && singleLevel) return t0 / (1.0f - slope * s / t0);
  return t0 + slope * s;
}

// The one-dimensional table kernel of the property package (PPINTP) over
// points first..last (1-based, element 0 of the spans is point 1) with
// interpolation mode `mode`: the value yv at xv and the slope dy/dx there.
// The node slopes it is handed are zero (the entries use modes that estimate
// their own); its status is not used.
void interpolateTable(int first, int last, std::span<const float> x, std::span<const float> y,
                      int mode, float xv, float& yv, float& slope);

// Replaces the table kernel, for tests; nullptr restores PPINTP.
using TableKernel = void (*)(int first, int last, std::span<const float> x,
                             std::span<const float> y, std::span<const float> dy, int mode,
                             float xv, float& yv, float& dydx, int& status);
void setTableKernel(TableKernel kernel);

}  // namespace keld::engine
