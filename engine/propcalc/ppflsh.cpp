/*
 * Solves a two-phase split by Newton steps on the vapour fraction v, with PPKVAL supplying the
 * K-values. Each pass forms raw x and y from the feed, compares their sums, normalises both and
 * then either returns or moves v.
 */
#include "engine/propcalc/ppflsh.h"

#include <cassert>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppkval.h"

namespace keld::engine {

void PPFLSH(int first, int last, int method, float t, float p, std::span<const float> z,
            std::span<float> x, std::span<float> y, float& v, std::span<float> k, int& status) {
  assert(first >= 1 && first <= last && last <= kPpComponents && "component range of a stream");
  if (t < 5.0f || t > 1000.0f || p < 100.0f || p > 1.0e8f) {
    status = kFlashBadInput;
    return;
  }
  if (v > 1.0f || v < 0.0f) v = 0.5f;
  status = 0;
  const auto at = [](auto s, int j) -> auto& { return s[static_cast<std::size_t>(j - 1)]; };
  RootCheck iroot;
  constexpr int kMaxIterations = 20;
  for (int n = 1; n <= kMaxIterations; ++n) {
    if (n == 1 || method >= 3) {
      PPKVAL(first, last, method, t, p, x, y, k, iroot, status);
      if (status > 0) {
        status += kFlashBadInput;
        return;
      }
    }
    float sx = 0.0f, sy = 0.0f, d = 0.0f, sz = 0.0f;
    for (int j = first; j <= last; ++j) {
      const float zj = at(z, j);
      const float xj = zj / ((at(k, j) - 1.0f) * v + 1.0f);
      const float yj = at(k, j) * xj;
      at(x, j) = xj;
      at(y, j) = yj;
      sx += xj;
      sy += yj;
      sz += zj;
      // d is the derivative of f = sx - sy with respect to v. Two equal feed parts with K-values 3
      // and 1/3 at v = 0 give f = -0.667 and d = 2.222, so v moves to 0.3.
      if (zj > 0.0f) d += (xj - yj) * (xj - yj) / zj;
    }
    if (n == 1 && (sz < 0.99f || sz > 1.01f)) {
      status += kFlashBadInput;
      return;
    }
    const float f = sx - sy;
    for (int j = first; j <= last; ++j) {
      at(x, j) /= sx;
      at(y, j) /= sy;
    }
    const float tol = (v < 0.01f) ? 0.1f * v : 0.001f;
    if (std::fabs(f) <= tol * std::fabs(d) || std::fabs(f) < 0.001f) return;
    // The compositions returned after the last iteration belong to its v.
    if (n == kMaxIterations) break;
    float vNew = v - f / d;
    // A step past a bound goes halfway to it instead, so v stays within 0..1: from 0.4, a step to
    // -0.1 gives 0.2.
    if (vNew < 0.0f) vNew = v / 2.0f;
    if (vNew > 1.0f) vNew = (v + 1.0f) / 2.0f;
    v = vNew;
  }
  status += kFlashNotConverged;
}

}  // namespace keld::engine
