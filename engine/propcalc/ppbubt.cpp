#include "engine/propcalc/ppbubt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppkval.h"

namespace keld::engine {
namespace {

constexpr int kMaxIterations = 20;

using Work = std::array<float, kPpComponents>;

bool pressureOutOfRange(float p) { return p < 100.0f || p > 1.0e8f; }

bool normalised(std::span<const float> v, int first, int last) {
  float s = 0.0f;
  for (int j = first; j <= last; ++j)
    s += v[static_cast<std::size_t>(j - 1)];
  return s >= 0.99f && s <= 1.01f;
}

// Newton factor on T from ln S at T and ln S1 at T + 1, limited to [0.8, 1.2].
float newtonFactor(float t, float l, float l1) {
  float f = 1.001f;
  if (std::fabs(l1 - l) > 1.0e-20f) f = 1.0f + l / ((t + 1.0f) * (l1 - l));
  return std::clamp(f, 0.8f, 1.2f);
}

}  // namespace

void PPBUBT(int first, int last, int method, float& t, float p, std::span<const float> x,
            std::span<float> y, std::span<float> k, int& status) {
  status = 0;
  if (pressureOutOfRange(p)) {
    status = kBdBadInput;
    return;
  }
  if (t < 5.0f || t > 1000.0f) t = 400.0f;
  const auto at = [](auto v, int j) -> auto& { return v[static_cast<std::size_t>(j - 1)]; };
  Work w{}, k1{};
  const std::span<float> K1(k1);
  RootCheck iroot;
  float l = 0.0f, tPrev = t;
  bool sumChecked = false;
  for (int n = 1; n <= kMaxIterations; ++n) {
    for (int m = 1;; ++m) {
      PPKVAL(first, last, method, t, p, x, y, k, iroot, status);
      if (status > 0) {
        status += kBdBadInput;
        return;
      }
      // A single root of the wrong kind in the first iterations: move T.
      if (n <= 5 && (iroot(1) != 1 || iroot(2) != 2)) {
        tPrev = t;
        if (iroot(1) == 2) t *= 0.9f;
        if (iroot(2) == 1) t *= 1.1f;
        break;
      }
      float s = 0.0f;
      bool bounded = true;
      for (int j = first; j <= last; ++j) {
        const float wj = at(k, j) * at(x, j);
        w[static_cast<std::size_t>(j - 1)] = wj;
        s += wj;
        if (wj > 1.0e10f) bounded = false;
      }
      if (!bounded) {
        status = kBdBoundsExceeded;
        return;
      }
      // The liquid is checked the first time its sum is formed.
      if (!sumChecked) {
        sumChecked = true;
        if (!normalised(x, first, last)) {
          status += kBdBadInput;
          return;
        }
      }
      const float lPrev = l;
      l = std::log(s);
      if (n > 1 && std::fabs(l) <= 0.001f && std::fabs(t - tPrev) < 1.0f) return;
      const bool refine = m != 5 && std::fabs(l - lPrev) >= 0.01f;
      if (refine) {
        for (int j = first; j <= last; ++j)
          at(y, j) = w[static_cast<std::size_t>(j - 1)] / s;
        continue;
      }
      // Newton step from the sum at T + 1 (K-values that the method does not
      // compute keep those at T).
      const float tp = t + 1.0f;
      std::copy(k.begin(), k.begin() + last, k1.begin());
      PPKVAL(first, last, method, tp, p, x, y, K1, iroot, status);
      if (status > 0) {
        status += kBdBadInput;
        return;
      }
      float s1 = 0.0f;
      for (int j = first; j <= last; ++j) {
        at(y, j) = w[static_cast<std::size_t>(j - 1)] / s;
        s1 += at(K1, j) * at(x, j);
      }
      float f = newtonFactor(t, l, std::log(s1));
      if (l < 0.0f && n < 5 && f > 1.0f) f = 0.9f;
      tPrev = t;
      t = t / f;
      break;
    }
  }
  status += kBdNotConverged;
  t = tPrev;
}

void PPDEWT(int first, int last, int method, float& t, float p, std::span<float> x,
            std::span<const float> y, std::span<float> k, int& status) {
  status = 0;
  if (pressureOutOfRange(p)) {
    status = kBdBadInput;
    return;
  }
  if (t < 5.0f || t > 1000.0f) t = 400.0f;
  const auto at = [](auto v, int j) -> auto& { return v[static_cast<std::size_t>(j - 1)]; };
  Work w{}, k1{};
  const std::span<float> K1(k1);
  RootCheck iroot;
  float tPrev = t;
  int small = 0;
  for (int n = 1; n <= kMaxIterations; ++n) {
    PPKVAL(first, last, method, t, p, x, y, k, iroot, status);
    if (status > 0) {
      status += kBdBadInput;
      return;
    }
    float s = 0.0f;
    for (int j = first; j <= last; ++j) {
      const float wj = at(y, j) / at(k, j);
      w[static_cast<std::size_t>(j - 1)] = wj;
      s += wj;
    }
    if (s < 1.0e-9f) {
      status = kBdBoundsExceeded;
      return;
    }
    if (n == 1 && !normalised(y, first, last)) {
      status += kBdBadInput;
      return;
    }
    const float l = std::log(s);
    if (std::fabs(l) <= 0.001f && ++small == 2) {
      for (int j = first; j <= last; ++j)
        at(x, j) = w[static_cast<std::size_t>(j - 1)] / s;
      // The trivial solution (both phases on the same single root, every K
      // within 0.1 of 1, so x = y and sum y/K = 1 at any temperature) is no
      // dew point: a failure to converge, status -1 + 2 as after 20
      // iterations with the flag left.
      if (status == kBdPossibleTrivial) status += kBdNotConverged;
      return;
    }
    const float tp = t + 1.0f;
    std::copy(k.begin(), k.begin() + last, k1.begin());
    PPKVAL(first, last, method, tp, p, x, y, K1, iroot, status);
    if (status > 0) {
      status += kBdBadInput;
      return;
    }
    float s1 = 0.0f;
    for (int j = first; j <= last; ++j) {
      at(x, j) = w[static_cast<std::size_t>(j - 1)] / s;
      s1 += at(y, j) / at(K1, j);
    }
    float f = newtonFactor(t, l, std::log(s1));
    if (n < 5) {
      if (l < 0.0f && f < 1.0f) f = 1.1f;
      if (l > 0.0f && f > 1.0f) f = 0.9f;
    }
    tPrev = t;
    t = t / f;
  }
  status += kBdNotConverged;
  t = tPrev;
}

}  // namespace keld::engine
