#include "engine/propcalc/ppbdin.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppvapr.h"

namespace keld::engine {

void PPBDIN(int first, int last, float p, std::span<const float> z, std::span<float> xd,
            std::span<float> xb, std::span<float> yb, float& td, float& tb, float& vb, int& nnc) {
  constexpr float kNonCondensable = 1.0e20f;
  const int i1 = std::abs(first);
  assert(i1 >= 1 && i1 <= last && last <= kPpComponents && "component range of a stream");
  const auto Z = [&](int j) { return z[static_cast<std::size_t>(j - 1)]; };
  const auto at = [](std::span<float> v, int j) -> float& {
    return v[static_cast<std::size_t>(j - 1)];
  };
  std::array<float, kPpComponents + 1> ts{};
  std::array<float, kPpComponents + 1> cf{};
  std::array<bool, kPpComponents + 1> condensable{};

  // 1. Saturation temperatures at p; 1.0 marks a component without vapour pressure.
  nnc = 0;
  float tMin = 1.0e6f, tMax = 0.0f;
  for (int j = i1; j <= last; ++j) {
    float pj = p;
    PPVAPR(j, kSatTemp, ts[j], pj);
    condensable[j] = ts[j] >= 1.01f;
    if (!condensable[j]) {
      cf[j] = kNonCondensable;
      if (1.0e5f * Z(j) > 1.0e-20f) ++nnc;
    }
  }
  if (i1 == last) {
    td = tb = ts[i1];
    vb = 0.0f;
    if (first > 0) at(xd, i1) = at(xb, i1) = at(yb, i1) = 1.0f;
    return;
  }
  for (int j = i1; j <= last; ++j) {
    if (!condensable[j]) continue;
    tMin = std::min(tMin, ts[j]);
    tMax = std::max(tMax, ts[j]);
  }

  // 2. Slope of each line from a second point beyond the far end of the range,
  // and the feed-weighted mean slope.
  float sumB = 0.0f, zc = 0.0f;
  for (int j = i1; j <= last; ++j) {
    if (!condensable[j]) continue;
    float t2 = (ts[j] - tMin < tMax - ts[j]) ? tMax + 1.0f : tMin - 1.0f;
    float p2 = 0.0f;
    PPVAPR(j, kVapourPressure, t2, p2);
    const float b = std::log(p / p2) / (1.0f / t2 - 1.0f / ts[j]);
    sumB += Z(j) * b;
    zc += Z(j);
  }

  td = tb = vb = 1.0f;
  // No condensable material in the feed: nothing condenses, as when every
  // component is non-condensable.
  if (nnc == last - i1 + 1 || !(zc > 0.0f)) return;
  const float bm = sumB / zc;

  // 3. Volatility factors: K(j, T) = C(j) exp(-Bm / T).
  float sd = 0.0f, sb = 0.0f;
  for (int j = i1; j <= last; ++j) {
    if (!condensable[j]) continue;
    float c = bm / ts[j];
    if (c > 20.0f) c = 20.0f + std::log(c - 19.0f);
    cf[j] = std::exp(c);
    sd += Z(j) / cf[j];
    sb += Z(j) * cf[j];
  }

  // 5, 6. Dew point (sum z/K = 1) and bubble point (sum K z = 1, or the state
  // with 99 % of the condensables liquid).
  td = -bm / std::log(sd);
  if (nnc == 0) {
    vb = 0.0f;
    tb = bm / std::log(sb);
  } else {
    vb = 1.0f - 0.99f * zc;
    const float q = 0.01f * zc / vb;
    tb = bm / std::log(sb / ((1.0f - vb) * q));
  }
  if (first <= 0) return;

  // 7. Incipient and bubble-state compositions.
  const float ed = std::exp(-bm / td);
  const float eb = std::exp(-bm / tb);
  for (int j = i1; j <= last; ++j) {
    const float kd = cf[j] * ed;
    const float kb = cf[j] * eb;
    at(xd, j) = Z(j) / kd;
    at(xb, j) = Z(j);
    if (nnc == 0) {
      at(yb, j) = kb * Z(j);
    } else if (condensable[j]) {
      at(xb, j) = Z(j) / (1.0f - (1.0f - kb) * vb);
      at(yb, j) = kb * at(xb, j);
    } else {
      at(xb, j) = 0.0f;
      at(yb, j) = Z(j) / vb;
    }
  }
  if (nnc == 0) return;
  float sx = 0.0f, sy = 0.0f;
  for (int j = i1; j <= last; ++j) {
    sx += at(xb, j);
    sy += at(yb, j);
  }
  for (int j = i1; j <= last; ++j) {
    at(xb, j) /= sx;
    at(yb, j) /= sy;
  }
}

}  // namespace keld::engine
