#include "engine/propdata/numeric_kernels.h"

#include <algorithm>
#include <cmath>

namespace keld::engine {

namespace {

constexpr float kDuplicate = 1.0e-10f;  // abscissae closer than this are one point
constexpr float kFlat = 1.0e-10f;       // a normalised span below this has no extent

// The table's ends and where x falls between them. The ends are i1 and i2
// less a duplicate first or last point; dir is the table's normalised extent
// (its sign the direction). locate() finds the segment k (k, k + 1) of x, and
// extrapolate -1 below the table, +1 above it.
struct Segment {
  int lo = 0;
  int hi = 0;
  float dir = 0.0f;
  int k = 0;
  int extrapolate = 0;
};

Segment tableEnds(int i1, int i2, std::span<const float> X) {
  auto Xa = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  Segment s;
  s.lo = i1;
  s.hi = i2;
  s.dir = (Xa(s.hi) - Xa(s.lo)) / (std::fabs(Xa(s.lo)) + std::fabs(Xa(s.hi)) + 1.0e-20f);
  if (s.hi > s.lo && std::fabs(Xa(s.lo + 1) - Xa(s.lo)) < kDuplicate) s.lo += 1;
  if (s.hi > s.lo && std::fabs(Xa(s.hi) - Xa(s.hi - 1)) < kDuplicate) s.hi -= 1;
  return s;
}

// The search runs from the first point as passed (i1), as the tables'
// interpolation always has.
void locate(Segment& s, int i1, std::span<const float> X, float x) {
  auto Xa = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  const bool rising = s.dir > 0.0f;
  auto before = [&](float xv, float xt) { return rising ? xv < xt : xv > xt; };
  s.k = 0;
  s.extrapolate = 0;
  if (before(x, Xa(s.lo))) {
    s.extrapolate = -1;
    s.k = s.lo;
    return;
  }
  for (int j = i1 + 1; j <= s.hi; ++j) {
    if (before(x, Xa(j))) {
      s.k = j - 1;
      return;
    }
  }
  s.extrapolate = 1;
  s.k = s.hi - 1;
}

}  // namespace

// The segment's cubic is written as the secant m0 plus end deviations d1, d2
// (end slopes m0 + d1 and m0 + d2). Mode 1 estimates the end slopes from the
// neighbouring secants and limits them so that the cubic keeps the monotony of
// the data (the limits of the monotone piecewise cubic), which is what keeps
// property tables free of wiggles between their points.
void PPINTP(int i1, int i2, std::span<const float> X, std::span<const float> Y,
            std::span<const float> S, int mode, float x, float& y, float& slope, int& status) {
  auto Xa = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  auto Ya = [&](int i) { return Y[static_cast<std::size_t>(i - 1)]; };
  auto Sa = [&](int i) { return S[static_cast<std::size_t>(i - 1)]; };

  int m = mode;
  const bool noExtrapolation = m > 9;
  if (noExtrapolation) m -= 10;
  const int p1 = i1;  // the indexes as passed
  const int p2 = i2;
  Segment seg = tableEnds(i1, i2, X);
  const int lo = seg.lo;
  const int hi = seg.hi;
  const float dir = seg.dir;
  status = 0;

  slope = m == 2 ? Sa(lo) : 0.0f;
  y = Ya(lo);
  if (lo == hi) {
    y = Ya(lo) + (x - Xa(lo)) * slope;
    return;
  }
  if (std::fabs(dir) < kFlat) {
    status = 2;
    return;
  }
  if (hi < lo) {
    status = 3;
    return;
  }

  locate(seg, p1, X, x);
  const int k = seg.k;
  const int extrapolate = seg.extrapolate;
  if (extrapolate != 0 && noExtrapolation) {
    y = extrapolate < 0 ? Ya(lo) : Ya(hi);
    return;
  }

  const float h = Xa(k + 1) - Xa(k);
  const float m0 = (Ya(k + 1) - Ya(k)) / h;
  const float t = (x - Xa(k)) / h;
  const float ylo = std::min(Ya(k), Ya(k + 1));
  const float yhi = std::max(Ya(k), Ya(k + 1));
  float d1 = 0.0f;
  float d2 = 0.0f;

  if (m == 0) {
    y = Ya(k) + (x - Xa(k)) * m0;
    slope = m0;
    status = extrapolate != 0 ? -1 : 0;
    return;
  }

  const bool twoPoints = p1 == p2 - 1;
  const bool first = k == p1;
  const bool last = k == p2 - 1;
  if (m == 2 || (m == 3 && !twoPoints)) {
    d1 = Sa(k) - m0;
    d2 = Sa(k + 1) - m0;
    if (m == 3) {
      if (first) d1 = (m0 - Sa(k + 1)) / 2.0f;
      if (last) d2 = (m0 - Sa(k)) / 2.0f;
    }
  } else if (m == 1 && !twoPoints) {
    float s1 = m0;
    float s2 = m0;
    const float hl = Xa(k) - Xa(std::max(lo, k - 1));
    const float hr = Xa(std::min(hi, k + 2)) - Xa(k + 1);
    const float e = std::fabs(dir * 1.0e-10f);
    if (k > lo && std::fabs(hl) > e) s1 = (Ya(k) - Ya(k - 1)) / hl;
    if (k < p2 - 1 && std::fabs(hr) > e) s2 = (Ya(k + 2) - Ya(k + 1)) / hr;
    if (first) {
      s1 = 2.0f * m0 - s2;
      if (s1 * m0 < 0.0f) s1 = 0.001f * m0;
    }
    if (last) {
      s2 = 2.0f * m0 - s1;
      if (s2 * m0 < 0.0f) s2 = 0.001f * m0;
    }
    d1 = (s1 - m0) / 2.0f;
    d2 = (s2 - m0) / 2.0f;
    if (m0 > 0.0f && s1 > 0.0f && s2 > 0.0f) {
      d1 = std::min((s1 + m0) / 2.0f, 3.0f * std::min(s1, m0)) - m0;
      d2 = std::min((s2 + m0) / 2.0f, 3.0f * std::min(s2, m0)) - m0;
    }
    if (0.0f <= s1 && s1 <= m0 && m0 <= s2) {
      d2 = std::min(d2, -2.0f * d1);
    } else if (0.0f <= s2 && s2 <= m0 && m0 <= s1) {
      d1 = std::min(d1, -2.0f * d2);
    } else if (s2 <= m0 && m0 <= s1 && s1 <= 0.0f) {
      d2 = std::max(d2, -2.0f * d1);
    } else if (s1 <= m0 && m0 <= s2 && s2 <= 0.0f) {
      d1 = std::max(d1, -2.0f * d2);
    } else if (m0 >= 0.0f && s1 >= m0 && s2 >= m0) {
      d1 = std::min(d1, m0);
      d2 = std::min(d2, m0);
    } else if (m0 < 0.0f && s1 <= m0 && s2 <= m0) {
      d1 = std::max(d1, m0);
      d2 = std::max(d2, m0);
    }
  }

  if (extrapolate != 0) {
    const int end = extrapolate < 0 ? lo : hi;
    slope = m0 + (extrapolate < 0 ? d1 : d2);
    y = Ya(end) + (x - Xa(end)) * slope;
    status = -1;
    return;
  }
  y = Ya(k) + h * t * (m0 + (1.0f - t) * (d1 - (d1 + d2) * t));
  slope = m0 + (1.0f - t) * d1 + t * d2;
  if (y > yhi || y < ylo) {
    status = 1;
    y = std::clamp(y, ylo, yhi);
  }
}

void interpolateLinearPair(int i1, int i2, std::span<const float> X, std::span<const float> Y1,
                           std::span<const float> Y2, float x, float& y1, float& y2) {
  auto Xa = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  auto at = [](std::span<const float> Y, int i) { return Y[static_cast<std::size_t>(i - 1)]; };
  Segment seg = tableEnds(i1, i2, X);
  const int lo = seg.lo;
  if (lo == seg.hi) {
    y1 = at(Y1, lo) + (x - Xa(lo)) * 0.0f;
    y2 = at(Y2, lo) + (x - Xa(lo)) * 0.0f;
    return;
  }
  if (std::fabs(seg.dir) < kFlat || seg.hi < lo) {
    y1 = at(Y1, lo);
    y2 = at(Y2, lo);
    return;
  }
  locate(seg, i1, X, x);
  const int k = seg.k;
  const float h = Xa(k + 1) - Xa(k);
  const auto line = [&](std::span<const float> Y) {
    const float m0 = (at(Y, k + 1) - at(Y, k)) / h;
    return at(Y, k) + (x - Xa(k)) * m0;
  };
  y1 = line(Y1);
  y2 = line(Y2);
}

}  // namespace keld::engine
