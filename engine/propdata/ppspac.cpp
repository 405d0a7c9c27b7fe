/*
 * Picks n abscissae between two entries of a tabulated curve so that straight lines between them
 * follow the curve about equally well everywhere. PPRNGE is asked for the slopes once, PPINTP then
 * evaluates the curve, and up to 20 passes shift the inner points while both ends stay on table
 * entries. It stops early when the largest midpoint error is below the tolerance or the errors are
 * nearly equal.
 */
#include "engine/propdata/numeric_kernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/propdata/property_seams.h"

namespace keld::engine {

// Each pass places the points by weights and measures, per interval, how far
// the cubic at the interval's middle lies from the chord; the next pass gives
// the intervals with the larger errors less room.
void PPSPAC(int i1, int i2, std::span<const float> X, std::span<const float> Y, int n,
            float tolerance, std::span<float> XO, std::span<float> YO, float& error, int& status) {
  status = 0;
  error = 0.0f;
  if (n < 2) return;
  auto Xa = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  auto Ya = [&](int i) { return Y[static_cast<std::size_t>(i - 1)]; };
  auto at = [](std::span<float> a, int i) -> float& { return a[static_cast<std::size_t>(i - 1)]; };

  std::vector<float> slopes(X.size(), 0.0f);
  int ier = 0;
  propertySeams().PPRNGE(i1, i2, X, Y, 10, slopes, ier);
  int mode = 2;
  if (ier != 0) {
    mode = 1;
    status = -1;
  }

  at(XO, 1) = Xa(i1);
  at(YO, 1) = Ya(i1);
  at(XO, n) = Xa(i2);
  at(YO, n) = Ya(i2);
  const float span = Xa(i2) - Xa(i1);
  float scale = 1.0f;
  std::vector<float> w(static_cast<std::size_t>(n) + 1, span / static_cast<float>(n - 1));

  for (int pass = 1; pass <= 20; ++pass) {
    float emin = 1.0e20f;
    error = 0.0f;
    for (int j = 2; j <= n; ++j) {
      float slope = 0.0f;
      if (j != n) {
        // Only inner points are moved; the last one keeps X(i2), so rounding in the running sum
        // cannot shift the end.
        at(XO, j) = at(XO, j - 1) + scale * w[static_cast<std::size_t>(j)];
        PPINTP(i1, i2, X, Y, slopes, mode, at(XO, j), at(YO, j), slope, status);
      }
      float mid = 0.0f;
      int midStatus = 0;
      PPINTP(i1, i2, X, Y, slopes, 2, (at(XO, j - 1) + at(XO, j)) / 2.0f, mid, slope, midStatus);
      const float e = std::fabs(mid - (at(YO, j - 1) + at(YO, j)) / 2.0f);
      emin = std::min(emin, e);
      error = std::max(error, e);
      w[static_cast<std::size_t>(j)] = e;
    }
    if (error < tolerance || emin / error > 0.9f) return;
    float sum = 0.0f;
    for (int j = 2; j <= n; ++j) {
      float& wj = w[static_cast<std::size_t>(j)];
      // The 5 * error term damps the step: equally wide intervals with errors 0.4 (the largest)
      // and 0.1 get weights 1/2.4 and 1/2.1, so the worse one becomes 0.875 times as wide as the
      // other.
      wj = (at(XO, j) - at(XO, j - 1)) / (5.0f * error + wj);
      sum += wj;
    }
    scale = span / sum;
  }
  status = 1;
}

}  // namespace keld::engine
