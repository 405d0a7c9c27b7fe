/*
 * Samples a stream's heat-release curve by merging two evaluated end states with the tabulated
 * points of the stream's first level. PointList keeps the points in low-to-high order and moves
 * its bubble and dew positions along as points are erased or inserted. PPTVAL supplies the end
 * states and the added points, while the others come straight from THXTAB. The order asked for by
 * irev is applied only at output, so the earlier steps can rely on the low end coming first.
 */
#include "engine/propcalc/pphrpt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

constexpr int kMaxPoints = 24;

struct Point {
  float t;
  float h;
  float x;
};

// The list of points, 1-based, with the list positions of the bubble and dew
// points (0 when not in the list).
struct PointList {
  // Leaves room for the whole tabulated curve plus the two end states.
  std::array<Point, kPpCurvePoints + 4> p{};
  int n = 0;
  int bubble = 0;
  int dew = 0;

  Point& at(int k) { return p[static_cast<std::size_t>(k - 1)]; }
  void append(const Point& q) { p[static_cast<std::size_t>(n++)] = q; }
  // A mark equal to k is not adjusted and would then denote the following point, so a marked point
  // must not be erased; the removal loop skips both marks.
  void erase(int k) {
    for (int j = k; j < n; ++j)
      at(j) = at(j + 1);
    --n;
    if (bubble > k) --bubble;
    if (dew > k) --dew;
  }
  void insert(int k, const Point& q) {
    for (int j = n; j >= k; --j)
      at(j + 1) = at(j);
    at(k) = q;
    ++n;
    if (bubble >= k) ++bubble;
    if (dew >= k) ++dew;
  }
};

}  // namespace

// Steps: bubble and dew points and the region of the range; the two end
// states; the tabulated points between them; removal or insertion of points
// to meet the requested count; output in the requested order.
void PPHRPT(int stream, int nmax, int irev, float t1, float t2, float x1, float x2, int& npt,
            HeatReleasePoints& tout, HeatReleasePoints& hout, HeatReleasePoints& xout) {
  npt = 0;
  const int l0 = validStream(stream) ? ppstrd.LEVRNG(1, stream) : 0;
  if (!validLevel(l0)) return;
  const int ib = pplevd.IBUBDW(1, l0);
  const int id = pplevd.IBUBDW(2, l0);
  const int n0 = std::min(pplevd.IBUBDW(3, l0), kPpCurvePoints);
  const float tlo = std::min(t1, t2);
  const float thi = std::max(t1, t2);
  const float xa = irev == 0 ? x1 : x2;
  const float xb = irev == 0 ? x2 : x1;

  float tb = 0.0f, td = 0.0f, h = 0.0f, x = 0.0f, slope = 0.0f;
  int stb = 0, std2 = 0;
  PPTVAL(stream, 1, kThxBubblePoint, 0.0f, tb, h, x, slope, stb);
  PPTVAL(stream, 1, kThxDewPoint, 0.0f, td, h, x, slope, std2);
  const bool found = stb == 0 && std2 == 0;
  const bool narrow = found && std::fabs(td - tb) < 0.1f;

  enum class Region { kLiquid, kVapour, kTwoPhase };
  Region region = Region::kTwoPhase;
  if (found && thi < tb) region = Region::kLiquid;
  if (found && tlo > td) region = Region::kVapour;
  // The fraction tests come last and override the temperature tests. The region matters only to
  // the selection for narrow-boiling streams.
  if (xa < 1.0e-5f && xb < 1.0e-5f) region = Region::kLiquid;
  if (xa > 0.99999f && xb > 0.99999f) region = Region::kVapour;

  // An end state; at the dew point of a narrow-boiling stream it follows
  // the given vapour fraction instead of the temperature.
  auto endPoint = [&](float te, int mode, float xe) {
    Point q{te, 0.0f, 0.0f};
    int st = 0;
    PPTVAL(stream, 1, mode, 0.0f, q.t, q.h, q.x, slope, st);
    if (narrow && std::fabs(te - td) < 0.1f && std::fabs(q.x - xe) > 0.01f) {
      q.x = xe;
      PPTVAL(stream, 1, kThxFractionGiven, 0.0f, q.t, q.h, q.x, slope, st);
    }
    // The caller's end fraction is reported even where the evaluation returned another.
    q.x = xe;
    return q;
  };

  PointList list;
  list.append(endPoint(tlo, kThxLiquidEnd, xa));
  const Point top = endPoint(thi, kThxVapourEnd, xb);
  const auto& thx = pptabs.THXTAB;
  for (int k = 1; k <= n0; ++k) {
    const Point q{thx(k, 1, l0), thx(k, 2, l0), thx(k, 3, l0)};
    const bool between = q.t >= tlo + 0.1f && q.t <= thi - 0.1f;
    bool take = false;
    // With bubble and dew points less than 0.1 K apart, temperature cannot order the two-phase
    // points, so the vapour fraction decides which of them lie between the ends.
    if (!narrow) {
      take = between || ((k == ib || k == id) && q.t > tlo && q.t < thi);
    } else {
      take = (between && region != Region::kTwoPhase) ||
             (q.x >= xa + 0.0001f && q.x <= xb - 0.0001f) ||
             (k == ib && q.t >= tlo + 0.1f && q.x >= xa - 0.0001f) ||
             (k == id && q.t < thi - 0.1f && q.x <= xb + 0.0001f);
    }
    if (!take || std::fabs(q.h - list.at(list.n).h) < 1.0f) continue;
    list.append(q);
    if (k == ib) list.bubble = list.n;
    if (k == id) list.dew = list.n;
  }
  list.append(top);

  // With nmax 0 this branch is always taken, so nothing is added and only the limit of 24 points
  // applies.
  if (list.n > kMaxPoints || list.n >= nmax) {
    while (list.n > kMaxPoints || (nmax > 0 && list.n > nmax)) {
      int best = 0;
      float bestSpan = 0.0f;
      for (int j = 2; j <= list.n - 1; ++j) {
        if (j == list.bubble || j == list.dew) continue;
        // The point whose neighbours are closest in enthalpy goes first: for enthalpies 0, 10, 30
        // and 100 the spans are 30 and 90, so the second point is removed.
        const float span = list.at(j + 1).h - list.at(j - 1).h;
        if (best == 0 || span < bestSpan) {
          best = j;
          bestSpan = span;
        }
      }
      // Only the ends and the marked points are left, so the list may stay longer than nmax.
      if (best == 0) break;
      list.erase(best);
    }
  } else {
    const int target = std::min(kMaxPoints, nmax);
    while (list.n < target) {
      int best = 2;
      float bestStep = list.at(2).h - list.at(1).h;
      for (int j = 3; j <= list.n; ++j) {
        const float step = list.at(j).h - list.at(j - 1).h;
        // Equal gaps resolve to the last one: enthalpies 0, 40 and 80 get their new point at 60.
        if (step >= bestStep) {
          best = j;
          bestStep = step;
        }
      }
      Point q{0.0f, (list.at(best - 1).h + list.at(best).h) / 2.0f, 0.0f};
      int st = 0;
      PPTVAL(stream, 1, kThxEnthalpyGiven, 0.0f, q.t, q.h, q.x, slope, st);
      list.insert(best, q);
    }
  }

  npt = list.n;
  for (int k = 1; k <= list.n; ++k) {
    const Point& q = list.at(irev == 0 ? k : list.n + 1 - k);
    tout(k) = q.t;
    hout(k) = q.h;
    xout(k) = q.x;
  }
}

}  // namespace keld::engine
