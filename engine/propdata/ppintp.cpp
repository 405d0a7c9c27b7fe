#include "engine/propdata/numeric_kernels.h"

#include <algorithm>
#include <cmath>

namespace keld::engine {

namespace {

constexpr float kDuplicate = 1.0e-10f;  // abscissae closer than this are one point
constexpr float kFlat = 1.0e-10f;       // a normalised span below this has no extent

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
  int lo = i1;
  int hi = i2;
  status = 0;

  const float dir = (Xa(hi) - Xa(lo)) / (std::fabs(Xa(lo)) + std::fabs(Xa(hi)) + 1.0e-20f);
  if (hi > lo && std::fabs(Xa(lo + 1) - Xa(lo)) < kDuplicate) lo += 1;
  if (hi > lo && std::fabs(Xa(hi) - Xa(hi - 1)) < kDuplicate) hi -= 1;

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

  const bool rising = dir > 0.0f;
  auto before = [&](float xv, float xt) { return rising ? xv < xt : xv > xt; };
  int k = 0;
  int extrapolate = 0;  // -1 below the table, +1 above it
  if (before(x, Xa(lo))) {
    extrapolate = -1;
    k = lo;
  } else {
    for (int j = p1 + 1; j <= hi; ++j) {
      if (before(x, Xa(j))) {
        k = j - 1;
        break;
      }
    }
    if (k == 0) {
      extrapolate = 1;
      k = hi - 1;
    }
  }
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

}  // namespace keld::engine
