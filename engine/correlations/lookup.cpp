/*
 * Interpolates in a flat table by reducing each axis to one or two weighted nodes and summing the
 * table over every combination of them. CBRACK reports 1-based node numbers, with 0 standing for
 * the missing neighbour beyond an end, and INTRP1 relies on that 0 to tell which side was left.
 * LOOKUP checks the sizes first, then runs INTRP1 once per dimension and multiplies the weights.
 * Nothing is kept between calls, and no path clears a range flag, so a caller that tests one must
 * set it beforehand.
 */
#include "engine/correlations/lookup.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/common/format.h"
#include "engine/control/seams.h"

namespace keld::engine {

namespace {

// Corner points of a lookup in seven dimensions.
constexpr int kMaxCorners = 128;

}  // namespace

void CBRACK(float x, int n, std::span<const float> X, int& upper, int& lower) {
  assert(n >= 1 && static_cast<std::size_t>(n) <= X.size() && "axis shorter than its size");
  auto at = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  if (x < at(1)) {
    lower = 0;
    upper = 1;
    return;
  }
  if (x > at(n)) {
    lower = n;
    upper = 0;
    return;
  }
  if (x == at(1)) {
    lower = upper = 1;
    return;
  }
  if (x == at(n)) {
    lower = upper = n;
    return;
  }
  // Inside the axis (so n >= 2 and X(n) > X(1)): start near the node that an
  // even spacing would give and walk to the bracketing interval.
  int k = static_cast<int>(static_cast<float>(n) * (x - at(1)) / (at(n) - at(1)));
  // Keeps k + 1 on the axis. For nodes 0, 1, 2, 10 and x = 1.5 the guess is 4 * 1.5 / 10, cut to 0
  // and raised to 1; d = 1.5 exceeds h = 1, so the walk steps to 2 and brackets x between nodes 2
  // and 3.
  k = std::clamp(k, 1, n - 1);
  for (;;) {
    const float d = x - at(k);
    const float h = at(k + 1) - at(k);
    assert(h > 0.0f && "axis not strictly ascending");
    // With assertions compiled out, a repeated or descending node ends the search here instead of
    // reaching the divisions by h.
    if (!(h > 0.0f)) {
      lower = upper = k;
      return;
    }
    if (std::fabs(d / h) <= 1.0e-6f) {
      lower = upper = k;
      return;
    }
    if (std::fabs(1.0f - d / h) <= 1.0e-6f) {
      lower = upper = k + 1;
      return;
    }
    if (d < 0.0f && k > 1) {
      --k;
    } else if (d > h && k < n - 1) {
      ++k;
    } else {
      lower = k;
      upper = k + 1;
      return;
    }
  }
}

void INTRP1(int order, float x, int n, std::span<const float> X, int extrapolate, int& count,
            FArray<int, 2>& index, int& rangeFlag, FArray<float, 2>& weight) {
  auto at = [&](int i) { return X[static_cast<std::size_t>(i - 1)]; };
  int upper = 0;
  int lower = 0;
  CBRACK(x, n, X, upper, lower);

  if (order == 0) {
    // Below the axis CBRACK gives lower 0 and upper 1, so node 1 is taken; above it lower is
    // already n.
    if (lower == 0) lower = upper;
    count = 1;
    index(1) = lower;
    weight(1) = 1.0f;
    return;
  }
  if (order >= 2) {
    // The interpolation's "standard output" is the engine's monitor print line.
    static const Layout kNotCoded(
        R"(" <<<INTRP1>>> Interpolation scheme for Order ", I1, " not coded yet.")");
    static const Layout kUsed(R"(" <<<INTRP1>>> Order ", I1, " used instead.")");
    MonitorPrintLine(formatInternal(kNotCoded, {order}));
    MonitorPrintLine(formatInternal(kUsed, {1}));
  }

  // Linear. A one-point axis has no interval to extrapolate from.
  const bool linearOutside = (extrapolate & 1) != 0 && n >= 2;
  if (lower == 0) {
    rangeFlag = -1;
    index(1) = 1;
    if (linearOutside) {
      index(2) = 2;
      const float h = at(2) - at(1);
      const float d = x - at(1);
      // For nodes 10 and 20 and x = 5, h = 10 and d = -5 give weights 1.5 and -0.5, which continue
      // the first interval's line.
      weight(1) = (h - d) / h;
      count = 2;
    } else {
      weight(1) = 1.0f;
      count = 1;
    }
  } else if (upper == 0) {
    rangeFlag = -1;
    index(1) = n;
    if (linearOutside) {
      index(2) = n - 1;
      // The end node comes first here, so h is negative: nodes 20 and 30 with x = 35 give h = -10,
      // d = 5 and again weights 1.5 and -0.5.
      const float h = at(n - 1) - at(n);
      const float d = x - at(n);
      weight(1) = (h - d) / h;
      count = 2;
    } else {
      weight(1) = 1.0f;
      count = 1;
    }
  } else if (lower == upper) {
    index(1) = index(2) = lower;
    weight(1) = 1.0f;
    count = 1;
  } else {
    index(1) = lower;
    index(2) = upper;
    const float h = at(upper) - at(lower);
    const float d = x - at(lower);
    weight(1) = (h - d) / h;
    count = 2;
  }
  // The weights add up to 1, so a constant table gives back its constant; where count is 1 this
  // second weight is 0.
  weight(2) = 1.0f - weight(1);
}

void LOOKUP(std::span<const float> Y, int ndim, const FArray<int, 7>& order,
            const FArray<float, 7>& x, const FArray<int, 7>& n, std::span<const float> X1,
            std::span<const float> X2, std::span<const float> X3, std::span<const float> X4,
            std::span<const float> X5, std::span<const float> X6, std::span<const float> X7,
            const FArray<int, 7>& extrapolate, FArray<int, 7>& rangeFlag, float& result) {
  const std::array<std::span<const float>, kLookupDimensions> axes{X1, X2, X3, X4, X5, X6, X7};

  // The maximum runs over all seven sizes, whatever ndim is, so entries for unused dimensions must
  // hold values within the limit too.
  int m = 0;
  for (int k = 1; k <= kLookupDimensions; ++k)
    m = std::max(m, n(k));
  if (m > kLookupAxisPoints) {
    // The lookup's "standard output" is the engine's monitor print line. An
    // axis longer than the work vectors gives no interpolated value.
    static const Layout kExceeds(R"L(" <<<LOOKUP>>> Size of vectors exceeds limit (", I3, ")")L");
    static const Layout kRequest(
        R"L(" <<<LOOKUP>> Request from the Custodian of LOOKUP  to increase VCSZMX to more than ", I3)L");
    MonitorPrintLine(formatInternal(kExceeds, {kLookupAxisPoints}));
    MonitorPrintLine(formatInternal(kRequest, {m}));
    result = 0.0f;
    return;
  }
  // Set before the size checks, so that each early return below leaves 0.
  result = 0.0f;
  if (ndim < 1 || ndim > kLookupDimensions) return;
  std::size_t entries = 1;
  for (int k = 1; k <= ndim; ++k) {
    if (n(k) < 1 || axes[static_cast<std::size_t>(k - 1)].size() < static_cast<std::size_t>(n(k)))
      return;
    entries *= static_cast<std::size_t>(n(k));
  }
  if (Y.size() < entries) return;

  // Strides of the dimensions, first dimension fastest.
  std::array<std::size_t, kLookupDimensions> stride{};
  // Sizes 3, 4, 5 give strides 1, 3, 12, so node (2, 3, 1) lies at offset 1 + 2 * 3 = 7.
  stride[0] = 1;
  for (int k = 2; k <= ndim; ++k)
    stride[static_cast<std::size_t>(k - 1)] =
        stride[static_cast<std::size_t>(k - 2)] * static_cast<std::size_t>(n(k - 1));

  // Corner list: indices per dimension and weights. Each dimension multiplies
  // the corners by its points; the points are taken from the last to the
  // first, so the corners of the first point overwrite the originals last.
  std::array<std::array<int, kLookupDimensions>, kMaxCorners> corner;
  std::array<float, kMaxCorners> cornerWeight;
  int corners = 1;
  // Starts from a single corner of weight 1, which each dimension then copies once per point;
  // seven dimensions of two points fill all 128 places.
  corner[0].fill(1);
  cornerWeight[0] = 1.0f;
  for (int k = 1; k <= ndim; ++k) {
    int points = 0;
    FArray<int, 2> index;
    FArray<float, 2> weight;
    INTRP1(order(k), x(k), n(k), axes[static_cast<std::size_t>(k - 1)], extrapolate(k), points,
           index, rangeFlag(k), weight);
    for (int point = points; point >= 1; --point) {
      for (int j = 0; j < corners; ++j) {
        // With two corners and two points, the second point fills places 2 and 3 from 0 and 1, and
        // the first then rewrites 0 and 1 in place. Ascending order would spoil the weights that
        // the second point still has to read.
        const int c = (point - 1) * corners + j;
        corner[static_cast<std::size_t>(c)] = corner[static_cast<std::size_t>(j)];
        corner[static_cast<std::size_t>(c)][static_cast<std::size_t>(k - 1)] = index(point);
        cornerWeight[static_cast<std::size_t>(c)] =
            k == 1 ? weight(point) : cornerWeight[static_cast<std::size_t>(j)] * weight(point);
      }
    }
    corners *= points;
  }

  // Weights 0.7 and 0.3 on the first axis and 0.6 and 0.4 on the second give corner weights 0.42,
  // 0.18, 0.28 and 0.12.
  float sum = 0.0f;
  for (int c = 0; c < corners; ++c) {
    std::size_t position = 0;
    for (int k = 1; k <= ndim; ++k)
      position += static_cast<std::size_t>(
                      corner[static_cast<std::size_t>(c)][static_cast<std::size_t>(k - 1)] - 1) *
                  stride[static_cast<std::size_t>(k - 1)];
    sum += Y[position] * cornerWeight[static_cast<std::size_t>(c)];
  }
  result = sum;
}

}  // namespace keld::engine
