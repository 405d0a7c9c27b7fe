/*
 * Computes the slope at each point of a tabulated curve; without the cap, the cubic pieces between
 * points then join with a continuous second derivative. The input is checked first, secant slopes
 * give starting values, and repeated sweeps refine the interior slopes while the end slopes
 * follow. Modes 10 and 11 cap the computed slopes, and modes 1 and 11 keep the end slopes the
 * caller put in d. ier is 0 on success, -1 when the sweeps did not settle and 1 to 3 for unusable
 * input.
 */
#include "engine/propcalc/pprnge.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keld::engine {

namespace {
constexpr int kMaxPoints = 51;
}  // namespace

void PPRNGE(int first, int last, std::span<const float> x, std::span<const float> y, int mode,
            std::span<float> d, int& ier) {
  const int m = first;
  const int n = last;
  const int count = n - m + 1;
  const bool limited = mode == 10 || mode == 11;
  const bool givenEnds = mode == 1 || mode == 11;
  ier = 0;

  // Indices the spans do not hold, or more points than the limit store takes,
  // are outside the routine's range.
  const int size = static_cast<int>(std::min({x.size(), y.size(), d.size()}));
  // A count below 1 passes this test and gets its code 3 further down, with no element touched.
  if (count >= 1 && (m < 1 || n > size || count > kMaxPoints)) {
    ier = 3;
    return;
  }
  auto X = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int i) { return y[static_cast<std::size_t>(i - 1)]; };
  auto D = [&](int i) -> float& { return d[static_cast<std::size_t>(i - 1)]; };

  if (count >= 1 && !givenEnds) {
    D(m) = 0.0f;
    D(n) = 0.0f;
  }
  if (count < 1) ier = 3;
  // Both points are given ends here, so nothing is left to compute and x goes unchecked.
  if (givenEnds && count <= 2) return;
  if (count == 1) {
    D(m) = 0.0f;
    return;
  }
  if (ier > 0) return;
  const float span = X(n) - X(m);
  const float tol = std::fabs(1.0e-10f * span);
  if (std::fabs(span) < 1.0e-35f) {
    ier = 1;
    return;
  }
  for (int i = m; i <= n - 1; ++i) {
    if (i > m) D(i) = 0.0f;
    // x may rise or fall but must keep the direction of the whole span. The loop runs on, so a
    // later interval's code replaces an earlier one.
    if ((span > 0.0f && X(i) > X(i + 1)) || (span < 0.0f && X(i) < X(i + 1))) ier = 1;
    if (std::fabs(X(i) - X(i + 1)) <= tol) ier = 2;
  }
  if (ier > 0) return;

  std::array<float, kMaxPoints + 1> h{};
  std::array<float, kMaxPoints + 1> s{};
  std::array<float, kMaxPoints + 1> lim{};
  auto H = [&](int i) -> float& { return h[static_cast<std::size_t>(i - m)]; };
  auto S = [&](int i) -> float& { return s[static_cast<std::size_t>(i - m)]; };
  auto LIM = [&](int i) -> float& { return lim[static_cast<std::size_t>(i - m)]; };
  for (int i = m; i <= n - 1; ++i) {
    H(i) = X(i + 1) - X(i);
    S(i) = (Y(i + 1) - Y(i)) / H(i);
  }
  if (count == 2) {
    D(m) = S(m);
    D(n) = S(m);
    return;
  }

  auto endSlopes = [&] {
    if (givenEnds) return;
    // Zero second derivative at the end: S(m) = 2 and D(m + 1) = 3 give 1.5.
    D(m) = 1.5f * S(m) - 0.5f * D(m + 1);
    D(n) = 1.5f * S(n - 1) - 0.5f * D(n - 1);
    if (limited) {
      D(m) = std::min(D(m), LIM(m));
      D(n) = std::min(D(n), LIM(n));
    }
  };
  auto startingSlopes = [&] {
    for (int i = m + 1; i <= n - 1; ++i)
      D(i) = (S(i - 1) + S(i)) / 2.0f;
    if (limited) {
      for (int i = m + 1; i <= n - 1; ++i) {
        // A flat interval beside one of slope 4 has the limit 0, which pulls the mean of 2 down to
        // 0.
        LIM(i) = 2.99f * std::min(S(i - 1), S(i));
        D(i) = std::min(D(i), LIM(i));
      }
      LIM(m) = 2.99f * S(m);
      LIM(n) = 2.99f * S(n - 1);
    }
    endSlopes();
  };
  startingSlopes();

  float sum = 0.0f;
  for (int i = m; i <= n - 1; ++i)
    sum += std::fabs(S(i));
  const float t = 0.001f * sum / static_cast<float>(count - 1);

  std::array<float, kMaxPoints + 1> old{};
  auto OLD = [&](int i) -> float& { return old[static_cast<std::size_t>(i - m)]; };
  for (int sweep = 1; sweep <= 20; ++sweep) {
    for (int i = m; i <= n; ++i)
      OLD(i) = D(i);
    bool changed = false;
    for (int i = m + 1; i <= n - 1; ++i) {
      // Only OLD is read, so the order of points does not matter. With equal spacing, secants 1
      // and 3 and both neighbours at 2, this gives (12 - 4) / 4 = 2.
      float next =
          (3.0f * (H(i) * S(i - 1) + H(i - 1) * S(i)) - H(i - 1) * OLD(i + 1) - H(i) * OLD(i - 1)) /
          (2.0f * (H(i - 1) + H(i)));
      if (limited) next = std::min(next, LIM(i));
      if (std::fabs(next - D(i)) > t) changed = true;
      D(i) = next;
    }
    endSlopes();
    if (!changed) return;
  }
  // After 20 sweeps the unsettled values are replaced by the starting slopes, so d is still
  // filled.
  ier = -1;
  startingSlopes();
}

}  // namespace keld::engine
