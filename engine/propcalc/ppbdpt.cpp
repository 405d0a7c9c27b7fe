#include "engine/propcalc/ppbdpt.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppbdin.h"
#include "engine/propcalc/ppbubt.h"

namespace keld::engine {
namespace {

using Vector = std::array<float, kPpComponents>;

constexpr float kLn11 = 0.0953102f;  // ln 1.1
constexpr float kMaxStep = 500000.0f;

// What the last solve of PPBDPT left in /PPBUDW/, so that a call at the same
// pressure takes those results only when they are still this routine's
// results for the same request.
struct Solution {
  bool valid = false;
  int first = 0, last = 0, method = 0, mode = 0;
  Vector z{};
  float pressure = 0.0f, tBubble = 0.0f, tDew = 0.0f;
  int kbdsta = 0;
  FArray<int, 2> status;
};

struct Work {
  BubbleDewSteps steps;
  float width = 0.0f;  // two-phase width dT
  Vector liquid{}, vapour{}, k{}, bubbleLiquid{};
  Solution solution;
};
Work work;

bool covers(int solvedMode, int mode) { return solvedMode == kBubbleAndDew || solvedMode == mode; }

bool stillValid(const Solution& s, int first, int last, int mode, int method,
                std::span<const float> z) {
  const PPBUDW& b = ppbudw;
  if (!s.valid || s.first != first || s.last != last || s.method != method || !covers(s.mode, mode))
    return false;
  if (b.PBDLST != s.pressure || b.TBUBL != s.tBubble || b.TDEWP != s.tDew || b.KBDSTA != s.kbdsta)
    return false;
  for (int j = first; j <= last; ++j) {
    if (z[static_cast<std::size_t>(j - 1)] != s.z[static_cast<std::size_t>(j - 1)]) return false;
  }
  return true;
}

void remember(int first, int last, int mode, int method, std::span<const float> z,
              const FArray<int, 2>& status) {
  const PPBUDW& b = ppbudw;
  Solution& s = work.solution;
  s.valid = true;
  s.first = first;
  s.last = last;
  s.mode = mode;
  s.method = method;
  for (int j = first; j <= last; ++j)
    s.z[static_cast<std::size_t>(j - 1)] = z[static_cast<std::size_t>(j - 1)];
  s.pressure = b.PBDLST;
  s.tBubble = b.TBUBL;
  s.tDew = b.TDEWP;
  s.kbdsta = b.KBDSTA;
  s.status = status;
}

void copyRange(std::span<const float> from, std::span<float> to, int first, int last) {
  for (int j = first; j <= last; ++j)
    to[static_cast<std::size_t>(j - 1)] = from[static_cast<std::size_t>(j - 1)];
}

}  // namespace

const BubbleDewSteps& bubbleDewSteps() { return work.steps; }

void PPBDPT(int first, int last, int mode, int method, float p, std::span<const float> z,
            FArray<int, 2>& status) {
  assert(first >= 1 && first <= last && last <= kPpComponents && "component range of a stream");
  PPBUDW& b = ppbudw;
  Work& w = work;
  status(1) = status(2) = 0;

  // 1. Results already solved at this pressure.
  if (std::fabs(p / (b.PBDLST + 1.0e-10f) - 1.0f) < 1.0e-4f) {
    if (stillValid(w.solution, first, last, mode, method, z)) {
      status = w.solution.status;
      return;
    }
    b.PBDLST = 0.0f;
  }
  w.solution.valid = false;

  // 2, 3. Continuation from the last pressure, or a fresh start below p. A
  // single-phase level leaves its pressure with neither a bubble nor a dew
  // point, which is nothing to continue from.
  bool cont = b.PBDLST > 1.0f && (b.TBUBL >= 1.0f || b.TDEWP >= 1.0f);
  if (!cont) {
    b.KBDSTA = 0;
    b.PBDLST = std::min(0.9f * p, 100000.0f);
  }
  // Steps of at most 5E5 N/m2; the iterations refuse pressures above 1E8
  // N/m2, so more than the 202 steps that reach it are never taken.
  const float steps = std::fabs(p - b.PBDLST) / kMaxStep;
  const int n = steps < 200.0f ? static_cast<int>(steps) + 2 : 202;
  const float dp = (p - b.PBDLST) / static_cast<float>(n - 1);
  const bool single = first == last;
  if (single) b.PBDLST = p;
  w.steps = BubbleDewSteps{n, p - static_cast<float>(n - 1) * dp, dp};

  const std::span<float> liquid(w.liquid), vapour(w.vapour), k(w.k), bubbleLiquid(w.bubbleLiquid);
  const std::span<float> yBubble(b.YBUBL.data(), kPpComponents);
  const std::span<float> xDew(b.XDEWP.data(), kPpComponents);

  // 4. Starting values.
  if (cont && !single) {
    if (b.TBUBL < 1.0f) b.KBDSTA = 1;
    if (b.KBDSTA == 0 && mode != kDewOnly) copyRange(yBubble, vapour, first, last);
    if (mode != kBubbleOnly) copyRange(xDew, liquid, first, last);
    if (mode == kBubbleAndDew) w.width = std::fabs(b.TDEWP - b.TBUBL);
  } else {
    float td1 = 0.0f, tb1 = 0.0f, vb1 = 0.0f, td = 0.0f, tb = 0.0f, vb = 0.0f;
    int nnc = 0;
    PPBDIN(first, last, 1.1f * b.PBDLST, z, liquid, bubbleLiquid, vapour, td1, tb1, vb1, nnc);
    PPBDIN(first, last, b.PBDLST, z, liquid, bubbleLiquid, vapour, td, tb, vb, nnc);
    b.KBDSTA = nnc;
    if (mode != kDewOnly) {
      b.TBUBL = b.TBUBL2 = tb;
      b.VFFIX = vb;
      b.DTBDLP = (tb1 - tb) / kLn11;
      copyRange(vapour, yBubble, first, last);
    }
    if (mode != kBubbleOnly) {
      b.TDEWP = td;
      b.DTDDLP = (td1 - td) / kLn11;
      copyRange(liquid, xDew, first, last);
    }
    if (mode == kBubbleAndDew) {
      w.width = std::fabs(td - tb);
      if (b.DTBDLP < 0.0f && b.DTDDLP > 0.0f) b.DTBDLP = b.DTDDLP;
      if (b.DTDDLP < 0.0f && b.DTBDLP > 0.0f) b.DTDDLP = b.DTBDLP;
    }
    if (single) {
      remember(first, last, mode, method, z, status);
      return;
    }
  }

  // 5. Steps in pressure: predicted along the ln P slopes, corrected by the
  // rigorous iterations. A failed step keeps the predicted temperature and the
  // last good incipient composition.
  for (int j = cont ? 2 : 1; j <= n; ++j) {
    b.PBDLST = p - static_cast<float>(n - j) * dp;
    const float r = cont ? std::log(b.PBDLST / (b.PBDLST - dp)) : 0.0f;
    if (b.KBDSTA == 0 && mode != kDewOnly) {
      const float tPrev = b.TBUBL;
      if (cont) b.TBUBL = b.TBUBL + r * b.DTBDLP;
      b.TBUBL2 = b.TBUBL;
      float t = b.TBUBL;
      PPBUBT(first, last, method, t, b.PBDLST, z, vapour, k, status(1));
      if (status(1) <= 0) {
        b.TBUBL = b.TBUBL2 = t;
        if (cont) b.DTBDLP = (b.TBUBL - tPrev) / r;
        copyRange(vapour, yBubble, first, last);
      } else {
        copyRange(yBubble, vapour, first, last);
      }
    }
    if (mode != kBubbleOnly) {
      const float tPrev = b.TDEWP;
      if (cont) b.TDEWP = b.TDEWP + r * b.DTDDLP;
      float t = b.TDEWP;
      PPDEWT(first, last, method, t, b.PBDLST, liquid, z, k, status(2));
      if (status(2) <= 0) {
        b.TDEWP = t;
        if (cont) b.DTDDLP = (b.TDEWP - tPrev) / r;
        copyRange(liquid, xDew, first, last);
      } else {
        copyRange(xDew, liquid, first, last);
      }
    }
    cont = true;
  }

  // 6, 7. A dew point not above the bubble point: exchanged when both points
  // converged or both failed, otherwise the failed one is placed at the other
  // offset by the two-phase width. Only with both points solved.
  if (mode == kBubbleAndDew && !(b.TDEWP > b.TBUBL)) {
    const bool bubbleFailed = status(1) > 0;
    const bool dewFailed = status(2) > 0;
    if (bubbleFailed == dewFailed) {
      std::swap(b.TBUBL, b.TDEWP);
    } else if (bubbleFailed) {
      b.TBUBL = b.TDEWP - w.width;
      status(1) += kBdReplaced;
    } else {
      b.TDEWP = b.TBUBL + w.width;
      status(2) += kBdReplaced;
    }
    b.TBUBL2 = b.TBUBL;
  }
  remember(first, last, mode, method, z, status);
}

}  // namespace keld::engine
