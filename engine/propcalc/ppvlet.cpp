/*
 * Builds the temperature grid of one pressure level and splits the feed into phases at each of its
 * points, leaving the results in ppgrid. The bubble and dew results in ppbudw come first, because
 * the grid layout, the choice between single-phase and flashed points and the start values of the
 * flash all read them. The points are then walked in index order, a flashed point after the first
 * starting from what the point before it stored. Last, a grid that begins between the bubble and
 * dew points gets an extrapolated bubble temperature.
 */
#include "engine/propcalc/ppvlet.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/common/propcalc_blocks.h"
#include "engine/control/external_interface.h"
#include "engine/propcalc/ppbdpt.h"
#include "engine/propcalc/ppflsh.h"
#include "engine/propcalc/ppsort.h"
#include "engine/propcalc/pptgrd.h"

namespace keld::engine {
namespace {

constexpr int kGridPoints = 24;
constexpr int kTwoPhase = 2;

using Vector = std::array<float, kPpComponents>;

bool externalActive(int package) { return package == kVleExternal && packageFiles.ppdsOption == 2; }

// A view into the grid's own storage, not a copy: what is written through it lands directly in
// column k of XGRID or YGRID.
std::span<float> column(FArray<float, 20, 24>& a, int k) {
  return std::span<float>(&a(1, k), kPpComponents);
}

// Dew and bubble points added to the user's temperatures, then all sorted.
void placeUserPoints(int& n) {
  PPGRID& g = ppgrid;
  const PPBUDW& b = ppbudw;
  g.IBUBG = 0;
  // A full list has no spare place: with 24 temperatures the dew point replaces the last one and
  // the bubble point the first. With 23, the dew point takes place 24 and the bubble point still
  // replaces the first.
  n = std::min(n + 1, kGridPoints);
  g.IDEWG = n;
  g.TGRID(n) = b.TDEWP;
  if (b.KBDSTA == 0) {
    g.IBUBG = 1;
    if (n < kGridPoints) {
      g.IBUBG = n + 1;
      n = n + 1;
    }
    g.TGRID(g.IBUBG) = b.TBUBL;
  }
  FArray<int, 24> pos;
  int moved = 0;
  PPINDX(std::span<float>(g.TGRID.data(), kGridPoints), 1, 1, n,
         std::span<int>(pos.data(), kGridPoints), moved);
  // Sorting moves both points, so their indices are looked up again. The lower place becomes the
  // bubble point, which keeps IBUBG at or below IDEWG.
  const int d = pos(g.IDEWG);
  if (g.IBUBG > 0) {
    const int bb = pos(g.IBUBG);
    g.IBUBG = std::min(bb, d);
    g.IDEWG = std::max(bb, d);
  } else {
    g.IDEWG = d;
  }
}

}  // namespace

void PPVLET(int first, int last, int npts, int handle, int package, int method, int phaseType,
            float p, float tlow, float thigh, std::span<const float> z, GridStatus& status) {
  assert(first >= 1 && first <= last && last <= kPpComponents && "component range of a stream");
  PPGRID& g = ppgrid;
  PPBUDW& b = ppbudw;
  const bool external = externalActive(package);
  const auto Z = [&](int i) { return z[static_cast<std::size_t>(i - 1)]; };

  // 1. Grid size: a generated grid of 2..24 points, or the user's list.
  g.PGRID = p;
  // For example, npts of 0, 1 or 30 gives 24 generated points, while -1 keeps a one-point list and
  // -30 is cut to 24.
  int n = std::abs(npts);
  if (npts >= 0 && (n < 2 || n > kGridPoints)) n = kGridPoints;
  n = std::clamp(n, 1, kGridPoints);
  status.fill(0);

  // 2. Bubble and dew points.
  FArray<int, 2> bdstat;
  bdstat.fill(0);
  if (phaseType == kTwoPhase && !external) {
    PPBDPT(first, last, kBubbleAndDew, method, p, z, bdstat);
  } else if (phaseType == kTwoPhase) {
    // Whatever the external entry leaves unanswered stays a failure.
    bdstat.fill(kVleNotAnswered);
    // The external entry gets local copies, so the feed, pressure and component range used by the
    // later steps stay as the caller gave them.
    int mode = kBubbleAndDew;
    int i1 = first, i2 = last, m = method, h = handle;
    float pp = p;
    std::array<float, kPpComponents> zz{};
    std::copy_n(z.begin(), std::min<std::size_t>(z.size(), kPpComponents), zz.begin());
    ExtPropStubD(i1, i2, mode, m, h, pp, zz, bdstat);
  } else {
    b.PBDLST = p;
    b.TBUBL = b.TBUBL2 = b.TDEWP = 0.0f;
    b.VFFIX = static_cast<float>(phaseType);
    b.DTBDLP = b.DTDDLP = 0.0f;
    b.KBDSTA = phaseType;
    g.IBUBG = g.IDEWG = 0;
  }

  // 3. The grid.
  if (npts >= 0) {
    const float tb = b.KBDSTA > 0 ? 0.0f : b.TBUBL;
    PPTGRD(n, tlow, thigh, tb, b.TDEWP, 3.0f, g.IBUBG, g.IDEWG,
           std::span<float>(g.TGRID.data(), kGridPoints));
  } else if (phaseType == kTwoPhase) {
    placeUserPoints(n);
  }
  g.NGRID = n;

  // 4. Phase split at every point.
  for (int k = 1; k <= n; ++k) {
    const float t = g.TGRID(k);
    const std::span<float> x = column(g.XGRID, k);
    const std::span<float> y = column(g.YGRID, k);
    const auto setBoth = [&](float vf, std::span<const float> xs, std::span<const float> ys) {
      g.VFGRID(k) = vf;
      for (int i = first; i <= last; ++i) {
        x[static_cast<std::size_t>(i - 1)] = xs[static_cast<std::size_t>(i - 1)];
        y[static_cast<std::size_t>(i - 1)] = ys[static_cast<std::size_t>(i - 1)];
      }
    };
    const std::span<const float> yBubble(b.YBUBL.data(), kPpComponents);
    const std::span<const float> xDew(b.XDEWP.data(), kPpComponents);
    if (k == g.IBUBG) {
      setBoth(0.0f, z, yBubble);
      status(k) = bdstat(1);
      continue;
    }
    if (k == g.IDEWG) {
      setBoth(1.0f, xDew, z);
      status(k) = bdstat(2);
      continue;
    }
    // TBUBL is compared only while KBDSTA is 0; otherwise a two-phase level's points up to the dew
    // temperature go on to the flash.
    if (phaseType == 0 || (t < b.TBUBL && b.KBDSTA == 0)) {
      setBoth(0.0f, z, z);
      continue;
    }
    if (phaseType == 1 || t > b.TDEWP) {
      setBoth(1.0f, z, z);
      continue;
    }

    // Two-phase: start values between the bubble and dew points.
    if (k == 1) {
      float w = (t - b.TBUBL) / (b.TDEWP - b.TBUBL);
      // With KBDSTA above 0 the weight from TBUBL is dropped and VFFIX serves as both the start
      // fraction and the blending weight.
      if (b.KBDSTA > 0) w = b.VFFIX;
      g.VFGRID(1) = w;
      for (int i = first; i <= last; ++i) {
        g.XGRID(i, 1) = w * b.XDEWP(i) + (1.0f - w) * Z(i);
        g.YGRID(i, 1) = w * Z(i) + (1.0f - w) * b.YBUBL(i);
      }
    } else {
      const float tp = g.TGRID(k - 1);
      // The weight is the share of the way from the previous point to the dew point. With 300 K
      // before, a dew point at 340 K and t = 310 K, w is 0.25, and a previous fraction of 0.2
      // grows to 0.2 + 0.8 * 0.25 = 0.4.
      const float w = (t - tp) / (b.TDEWP - tp);
      const float vp = g.VFGRID(k - 1);
      float vf = vp + (1.0f - vp) * w;
      // Limits the growth per point, so the 0.4 above becomes 0.38. The point right after the
      // bubble point is exempt, because its predecessor's fraction is 0 and the limit would hold
      // it at 0.
      if (k > g.IBUBG + 1) vf = std::min(vf, 1.9f * vp);
      g.VFGRID(k) = vf;
      for (int i = first; i <= last; ++i) {
        g.XGRID(i, k) = w * b.XDEWP(i) + (1.0f - w) * g.XGRID(i, k - 1);
        g.YGRID(i, k) = w * Z(i) + (1.0f - w) * g.YGRID(i, k - 1);
      }
    }
    Vector xf{}, yf{}, kf{};
    for (int i = first; i <= last; ++i) {
      xf[static_cast<std::size_t>(i - 1)] = g.XGRID(i, k);
      yf[static_cast<std::size_t>(i - 1)] = g.YGRID(i, k);
    }
    float v = std::max(g.VFGRID(k), 1.0e-10f);
    if (!external) {
      PPFLSH(first, last, method, t, p, z, xf, yf, v, kf, status(k));
    } else {
      status(k) = kVleNotAnswered;
      int i1 = first, i2 = last, m = method, h = handle;
      float tt = t, pp = p;
      std::array<float, kPpComponents> zz{};
      std::copy_n(z.begin(), std::min<std::size_t>(z.size(), kPpComponents), zz.begin());
      ExtPropStubA(i1, i2, m, h, tt, pp, zz, xf, yf, v, status(k));
    }
    // The flash worked on copies, so after a failure the grid still holds the start values, and
    // the next point starts from those.
    if (status(k) == 0) {
      g.VFGRID(k) = v;
      for (int i = first; i <= last; ++i) {
        g.XGRID(i, k) = xf[static_cast<std::size_t>(i - 1)];
        g.YGRID(i, k) = yf[static_cast<std::size_t>(i - 1)];
      }
    }
  }

  // 5. A grid that starts inside the two-phase range: the bubble temperature
  // extrapolated below the first point in 1/T.
  if (g.IBUBG == 0 && g.IDEWG >= 1 && n >= 2) {
    // The fraction is followed back to zero along 1/T. With fractions 0.2 and 0.4 at 300 K and 310
    // K, f is about 1 and TBUBL about 290.6 K. The small addend avoids a division by zero for
    // equal fractions, and the cap of 100 bounds the reach.
    const float f =
        std::min(g.VFGRID(1) / (std::fabs(g.VFGRID(2) - g.VFGRID(1)) + 1.0e-6f), 100.0f);
    b.TBUBL = 1.0f / (std::fabs(1.0f / g.TGRID(2) - 1.0f / g.TGRID(1)) * f + 1.0f / g.TGRID(1));
    b.TBUBL2 = b.TBUBL;
  }
}

}  // namespace keld::engine
