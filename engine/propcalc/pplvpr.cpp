/*
 * Brings one level of one stream into a checked, ordered state in the shared blocks ppstrd, pplevd
 * and pptabs. PPLVPR settles the phase, then the pressure order, then composition and data source,
 * and last the T-H-X curve; later steps read the KPHASE and KDSRC that earlier ones may have
 * changed. The curve comes from sorted input rows or from integrateCurve, and classifyCurve then
 * marks its bubble and dew rows. Levels of a stream must be prepared in rising order, because the
 * pressure mode is copied from the level before. Some errors end the call with the later steps
 * undone.
 */
#include "engine/propcalc/pplvpr.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppsort.h"

namespace keld::engine {

namespace {

constexpr int kLiquid = 0;
constexpr int kVapour = 1;
constexpr int kTwoPhase = 2;
// Status of a stream's molar mass: from its composition.
constexpr int kMolarMassCalculated = 2;

void message(std::span<int> ioctrl, int kind, int number, int n, float x,
             std::initializer_list<int> iv, MessageCounts& counts, std::string_view name = "     ",
             std::initializer_list<float> xv = {}) {
  const std::span<const int> ivs(iv.begin(), iv.size());
  const std::span<const float> xvs(xv.begin(), xv.size());
  PPMSGW(ioctrl, kind, number, n, x, name, static_cast<int>(iv.size()), ivs, xvs, counts);
}

// The level's T-H-X curve (26 rows of three columns) as one table.
std::span<float> curveTable(int L) {
  return std::span<float>(&pptabs.THXTAB(1, 1, L), static_cast<std::size_t>(kPpCurvePoints * 3));
}

// Sorts the n points of the level's curve by column `key` and moves the
// level's phase-split points along (mode 1 also reports missing phase data).
void sortCurve(std::span<int> ioctrl, int s, int L, int n, int key, int mode,
               MessageCounts& counts) {
  std::array<float, kPpCurvePoints> work{};
  std::array<int, kPpCurvePoints> pos{};
  // PPSRTT receives the identity 1..26, and PPSRTP afterwards uses pos to carry the phase-split
  // points along, so the sort has to come first.
  for (int i = 0; i < kPpCurvePoints; ++i)
    pos[static_cast<std::size_t>(i)] = i + 1;
  PPSRTT(curveTable(L), kPpCurvePoints, 3, key, n, 3, work, pos);
  const std::span<const float> vfrac(&pptabs.THXTAB(1, 3, L), kPpCurvePoints);
  PPSRTP(ioctrl, mode, L, s, pos, vfrac, counts);
}

// Sorts rows 1..n of a property table of the level (24 rows of `columns`).
void sortTable(float& first, int columns, int n) {
  std::array<float, kPpTablePoints> work{};
  std::array<int, kPpTablePoints> pos{};
  std::span<float> table(&first, static_cast<std::size_t>(kPpTablePoints * columns));
  PPSRTT(table, kPpTablePoints, columns, 1, n, columns, work, pos);
}

// Temperatures of a property table closer than 0.01 K are moved apart by
// 0.01 K, and every later point moves with them.
template <typename Column> void spreadTemperatures(Column T, int n) {
  // Needs rising temperatures. The offset accumulates, so gaps further up are kept: 300, 300, 310
  // becomes 300, 300.01, 310.01.
  float offset = 0.0f;
  for (int i = 2; i <= n; ++i) {
    T(i) += offset;
    if (T(i) - T(i - 1) < 0.01f) {
      offset += 0.01f;
      T(i) += 0.01f;
    }
  }
}

// A T-H-X curve of a single-phase level integrated from its property table:
// each table interval in k equal temperature steps (more for short tables),
// the heat capacity linear in temperature, enthalpy 0 at the first point.
template <typename TColumn, typename CpColumn>
void integrateCurve(int L, TColumn T, CpColumn cp, int nTable) {
  // Two rows give 5 steps and 6 points, three or four rows give 7 points, and longer tables one
  // point per row. An empty table gives 0 points, which makes the caller skip classification.
  const int k = nTable == 2 ? 5 : (nTable == 3 ? 3 : (nTable == 4 ? 2 : 1));
  const int points = std::max((nTable - 1) * k + 1, 0);
  pplevd.IBUBDW(3, L) = points;
  if (points < 1) return;
  auto Tc = [&](int i) -> float& { return pptabs.THXTAB(i, 1, L); };
  auto Hc = [&](int i) -> float& { return pptabs.THXTAB(i, 2, L); };
  Tc(1) = T(1);
  Hc(1) = 0.0f;
  int p = 1;
  float cpPrev = cp(1);
  for (int i = 1; i < nTable; ++i) {
    for (int m = 1; m <= k; ++m) {
      const float f = static_cast<float>(m) / static_cast<float>(k);
      const float t = T(i) + (T(i + 1) - T(i)) * f;
      const float c = cp(i) + (cp(i + 1) - cp(i)) * f;
      ++p;
      Tc(p) = t;
      // Trapezoidal rule, exact for a linear heat capacity. With cp 2 at 300 K and 3 at 310 K in
      // two rows, the first step ends at 302 K with cp 2.2 and enthalpy (2 + 2.2) / 2 * 2 = 4.2.
      Hc(p) = Hc(p - 1) + (cpPrev + c) / 2.0f * (t - Tc(p - 1));
      cpPrev = c;
    }
  }
}

// Vapour fractions of the curve, its bubble and dew indices and, for a curve
// without a two-phase point, the level's phase.
void classifyCurve(int L) {
  PPLEVD& lv = pplevd;
  const int n = lv.IBUBDW(3, L);
  auto H = [&](int i) { return pptabs.THXTAB(i, 2, L); };
  auto X = [&](int i) -> float& { return pptabs.THXTAB(i, 3, L); };
  // The curve must have at least one point, or X(n) would address row 0. Setting both ends first
  // also guarantees that the search for the next set point below stops at row n.
  if (!VALSET(X(1))) X(1) = 0.0f;
  if (!VALSET(X(n))) X(n) = 1.0f;
  lv.IBUBDW(1, L) = 0;
  lv.IBUBDW(2, L) = 0;
  const int phase = lv.KPHASE(L);
  const int code = lv.KTHXCD(L);
  int previous = -1;
  bool twoPhase = false;
  bool changed = false;
  for (int i = 1; i <= n; ++i) {
    if (phase == kLiquid) {
      X(i) = 0.0f;
    } else if (phase == kVapour) {
      X(i) = 1.0f;
    } else if (i > 1 && !VALSET(X(i)) && (code == 1 || code > 3)) {
      // This and the following unset points, linear in enthalpy up to the
      // next point that is set (the last point always is).
      int j = i + 1;
      while (j < n && !VALSET(X(j)))
        ++j;
      // An unset point at enthalpy 50 between x = 0 at 0 and x = 1 at 200 gets 0.25. Without an
      // enthalpy difference the points take the fraction of the row before.
      const float h0 = H(i - 1);
      const float x0 = X(i - 1);
      const float span = H(j) - h0;
      for (int k = i; k < j; ++k)
        X(k) = span != 0.0f ? x0 + (X(j) - x0) * (H(k) - h0) / span : x0;
    }
    const int cls = X(i) < 1.0e-6f ? kLiquid : (X(i) > 0.99999f ? kVapour : kTwoPhase);
    // The bubble index is the last row before the first change out of a single phase, the dew
    // index the row where a single phase is reached. X = 0, 0, 0.4, 1, 1 gives bubble 2 and dew 4;
    // a direct jump from 0 to 1 marks the two neighbouring rows. A curve that starts two-phase
    // keeps bubble 0, one that ends two-phase keeps dew 0.
    if (i > 1 && cls != previous) {
      changed = true;
      if (cls != kTwoPhase) lv.IBUBDW(2, L) = i;
      if (previous != kTwoPhase && lv.IBUBDW(1, L) == 0) lv.IBUBDW(1, L) = i - 1;
    }
    twoPhase = twoPhase || cls == kTwoPhase;
    previous = cls;
  }
  // A single point has no neighbour to change from, so the loop cannot mark it; its own fraction
  // decides, with a wider tolerance of 0.01.
  if (n == 1 && code == 3) {
    if (X(1) < 0.01f) lv.IBUBDW(1, L) = 1;
    if (X(1) > 0.99f) lv.IBUBDW(2, L) = 1;
  }
  if (!twoPhase && !changed) lv.KPHASE(L) = previous;
}

}  // namespace

// Works on the shared blocks in place; after an early return the changes made so far remain.
void PPLVPR(std::span<int> ioctrl, int s, int L, const FArray<int, 15>& basis,
            const FArray<float, 20, 15>& amount, const FArray<float, 20>& molwt,
            const FArray<float, 15>& pstr, const FArray<int, 20>& kvpsrc, MessageCounts& counts) {
  if (s < 1 || s > kPpStreams || L > kPpLevels) return;
  PPSTRD& st = ppstrd;
  PPLEVD& lv = pplevd;
  PPTABS& tb = pptabs;
  const int LF = st.LEVRNG(1, s);
  const int LL = st.LEVRNG(2, s);
  if (LF == 0) {
    message(ioctrl, kPpError, 10, s, 0.0f, {}, counts, "STRE ");
    return;
  }
  if (L < 1) return;
  // Unset range entries default to the whole stream: the odd ones to its first level, the even
  // ones to its last.
  for (int k = 3; k <= 6; ++k) {
    if (st.LEVRNG(k, s) == 0) st.LEVRNG(k, s) = k % 2 == 1 ? LF : LL;
  }

  const int first = st.ICOMP1(s);
  // With no first component, last is 0 and the component loops below run zero times.
  const int last = first >= 1 ? std::min(st.ICOMPN(s), kPpComponents) : 0;

  // Phase from the components of a calculated level.
  if (lv.KDSRC(L) > 2) {
    int noPressure = 0;
    int gases = 0;
    int volatile_ = 0;
    int lastNoPressure = 0;
    for (int c = std::max(first, 1); c <= last; ++c) {
      if (kvpsrc(c) == 0) {
        ++noPressure;
        lastNoPressure = c;
      } else if (kvpsrc(c) == 1) {
        ++gases;
      } else {
        ++volatile_;
      }
    }
    if (noPressure + gases + volatile_ == 0) {
      message(ioctrl, kPpError, 10, s, 0.0f, {}, counts, "COMP ");
      return;
    }
    int phase = lv.KPHASE(L);
    // Gases alone force vapour, and components without a vapour pressure source alone force
    // liquid. Any other mix keeps the phase already set.
    if (noPressure == 0 && volatile_ == 0) phase = kVapour;
    if (gases == 0 && volatile_ == 0) phase = kLiquid;
    if (phase != lv.KPHASE(L)) {
      lv.KPHASE(L) = phase;
      message(ioctrl, kPpWarning, 51, s, 0.0f, {phase}, counts);
    }
    if (noPressure > 0 && gases + volatile_ > 0) {
      message(ioctrl, kPpError, 13, lastNoPressure, 0.0f, {s}, counts);
    }
  }

  // Levels of one stream are grouped and ordered by pressure.
  bool mixedUp = false;
  for (int s2 = 1; s2 <= kPpStreams; ++s2) {
    // Another stream starting at this level means that the neighbouring levels may not belong to
    // s, so the pressure comparisons are then skipped.
    if (s2 == s || st.LEVRNG(1, s2) != L) continue;
    message(ioctrl, kPpError, 51, s, 0.0f, {s2}, counts);
    mixedUp = true;
  }
  if (!mixedUp) {
    if (LF < L && L < LL) {
      const float p = lv.PLEVEL(L);
      const float below = lv.PLEVEL(L - 1);
      const float above = lv.PLEVEL(L + 1);
      // Pressures may rise or fall along the stream, but an inner level must not be a peak or a
      // dip: 2, 5, 3 fails at 5, while 5, 3, 2 passes. The pressure of level L + 1 must therefore
      // be stored before that level is prepared.
      if ((p > below && p > above) || (p < below && p < above)) {
        message(ioctrl, kPpError, 52, s, p, {}, counts);
      }
    }
    if (L > LF && std::fabs(1.0f - lv.PLEVEL(L) / lv.PLEVEL(L - 1)) < 1.0e-4f) {
      message(ioctrl, kPpError, 53, s, 0.0f, {}, counts);
    }
  }
  // The first level decides for the whole stream; a mode already set there is kept, otherwise it
  // is 1 for a single level and 2 for several.
  if (L > LF) {
    lv.IPMODE(L) = lv.IPMODE(L - 1);
  } else if (lv.IPMODE(L) == 0) {
    lv.IPMODE(L) = LF == LL ? 1 : 2;
  }

  // Composition, on the stream's first calculated level.
  if (lv.KDSRC(L) > 2 && (L <= LF || lv.KDSRC(LF) < 3)) {
    for (int i = 1; i <= kPpComponents; ++i) {
      if (st.KCSLOT(i, s) == 0 && amount(i, s) > 1.0e-10f) {
        message(ioctrl, kPpError, 11, i, 0.0f, {s}, counts);
      }
    }
    if (counts(1) == 0) {
      float wsum = 0.0f;
      float zsum = 0.0f;
      for (int c = std::max(first, 1); c <= last; ++c) {
        const int k = st.KCMPOS(c, s);
        float w = 0.0f;
        float z = 0.0f;
        // A negative slot stands for a pure stream: the first component gets everything, the
        // others nothing.
        if (k < 0) {
          w = z = c == first ? 1.0f : 0.0f;
        } else if (k > 0 && k <= kPpComponents) {
          if (basis(s) == 1) {
            w = amount(k, s);
            z = w / molwt(c);
          } else if (basis(s) < 0) {
            w = st.WFEED(c, s);
            z = st.ZFEED(c, s);
            // Whichever stored fraction is not positive is derived from the other one through the
            // molar mass.
            if (!(z > 0.0f)) z = w / molwt(c);
            if (!(w > 0.0f)) w = z * molwt(c);
          } else {
            z = amount(k, s);
            w = z * molwt(c);
          }
        }
        st.WFEED(c, s) = w;
        st.ZFEED(c, s) = z;
        wsum += w;
        zsum += z;
      }
      // Must precede the divisions by these sums.
      if (wsum < 1.0e-10f || zsum < 1.0e-10f) {
        message(ioctrl, kPpError, 15, s, 0.0f, {}, counts);
        return;
      }
      float mean = 0.0f;
      // Both bases are scaled to 1 independently. Amounts of 1 and 3 mol with molar masses 20 and
      // 40 give mole fractions 0.25 and 0.75, mass fractions 20/140 and 120/140, and a mean of 35.
      for (int c = std::max(first, 1); c <= last; ++c) {
        st.WFEED(c, s) /= wsum;
        st.ZFEED(c, s) /= zsum;
        mean += st.ZFEED(c, s) * molwt(c);
      }
      st.WMSTRM(s) = mean;
      propertySetData.KMWSTS(s) = kMolarMassCalculated;
    }

    if (st.KNELOK(s) == 1 && st.ICOMPN(s) - st.ICOMP1(s) > 19) {
      message(ioctrl, kPpWarning, 31, s, 0.0f, {st.ICOMP1(s), st.ICOMPN(s)}, counts, "NEL40");
      st.KNELOK(s) = 0;
    }
    // Clearing KNELOK also ends the loop, so one warning is given for the first component that
    // fails.
    for (int c = std::max(first, 1); c <= last && st.KNELOK(s) == 1; ++c) {
      if (ppcmpd.KCMSRC(c) == 3) continue;
      message(ioctrl, kPpWarning, 32, s, 0.0f, {c}, counts);
      st.KNELOK(s) = 0;
    }
    for (int c = std::max(first, 1); c <= last && st.KPPDOK(s) == 1; ++c) {
      if (ppcmpd.KCMSRC(c) == 4) continue;
      st.KPPDOK(s) = 0;
      if (lv.KDSRC(L) > 3) {
        message(ioctrl, kPpWarning, 41, s, 0.0f, {st.KCMPOS(c, s)}, counts);
        lv.KDSRC(L) = 3;
      }
    }
    // Comes after the PPDS check, because a level lowered to source 3 there must not have its
    // KVLEMT set here.
    if (lv.KDSRC(L) == 4 && lv.KVLEMT(L) == 0 && last > first) {
      lv.KVLEMT(L) = 1;
      message(ioctrl, kPpWarning, 43, s, 0.0f, {L}, counts);
    }
  }

  // The level's T-H-X curve.
  if (lv.KDSRC(L) < 3 || lv.KTHXCD(L) != 1) {
    const int n = std::max(lv.IBUBDW(3, L), 0);
    // Checked before any sort, since the work arrays have the same fixed lengths as the tables.
    if (n > kPpCurvePoints || lv.NLQPTS(L) > kPpTablePoints || lv.NVPPTS(L) > kPpTablePoints) {
      // More points than the tables hold: refused.
      message(ioctrl, kPpError, 18, s, 0.0f, {L}, counts);
      return;
    }
    if (lv.KDSRC(L) < 3) {
      if (lv.NLQPTS(L) > 0) sortTable(tb.LIQTAB(1, 1, L), 6, lv.NLQPTS(L));
      if (lv.NVPPTS(L) > 0) sortTable(tb.VAPTAB(1, 1, L), 5, lv.NVPPTS(L));
    }
    if (n < 1) {
      if (lv.KPHASE(L) == kLiquid) {
        integrateCurve(
            L, [&](int i) -> float& { return tb.LIQTAB(i, 1, L); },
            [&](int i) -> float& { return tb.LIQTAB(i, 3, L); }, lv.NLQPTS(L));
      } else if (lv.KPHASE(L) == kVapour) {
        integrateCurve(
            L, [&](int i) -> float& { return tb.VAPTAB(i, 1, L); },
            [&](int i) -> float& { return tb.VAPTAB(i, 3, L); }, lv.NVPPTS(L));
      }
      if (lv.IBUBDW(3, L) > 0) {
        std::array<float, kPpCurvePoints> work{};
        std::array<int, kPpCurvePoints> pos{};
        PPSRTT(curveTable(L), kPpCurvePoints, 3, 2, lv.IBUBDW(3, L), 3, work, pos);
      }
    } else {
      auto T = [&](int i) -> float& { return tb.THXTAB(i, 1, L); };
      auto H = [&](int i) -> float& { return tb.THXTAB(i, 2, L); };
      auto X = [&](int i) -> float& { return tb.THXTAB(i, 3, L); };
      // Codes 2 and 3 are ordered by temperature, the others by enthalpy.
      const bool byEnthalpy = lv.KTHXCD(L) != 2 && lv.KTHXCD(L) != 3;
      sortCurve(ioctrl, s, L, n, byEnthalpy ? 2 : 1, 1, counts);
      // A heat load entered as released runs from hot to cold: turned round.
      if (byEnthalpy && isHeatLoadFlowrate(lv.FLWHL(L)) &&
          (T(n) < T(1) - 0.01f || X(n) < X(1) - 1.0e-5f)) {
        for (int i = 1; i <= n; ++i)
          H(i) = -H(i);
        // Enthalpies 0 and 100 at 400 and 300 K become -100 at 300 K and 0 at 400 K. Mode 0 avoids
        // reporting missing phase data a second time.
        sortCurve(ioctrl, s, L, n, 2, 0, counts);
      }
      // The smallest accepted enthalpy step is 1, or 1e-5 of the range if larger: a range of
      // 500000 requires 5. Temperature may fall by up to 0.01 K between points.
      const float delta = std::max(1.0e-5f * std::fabs(H(n) - H(1)), 1.0f);
      for (int i = 2; i <= n; ++i) {
        if (T(i) < T(i - 1) - 0.01f || H(i) - H(i - 1) < delta) {
          message(ioctrl, kPpError, 18, s, 0.0f, {L}, counts);
          return;
        }
      }
    }
    if ((lv.KDSRC(L) < 3 || lv.KTHXCD(L) != 2) && lv.IBUBDW(3, L) > 0) classifyCurve(L);
    // Done after integration, so an integrated curve keeps the temperatures from before the
    // spreading.
    if (lv.KDSRC(L) < 3) {
      spreadTemperatures([&](int i) -> float& { return tb.LIQTAB(i, 1, L); }, lv.NLQPTS(L));
      spreadTemperatures([&](int i) -> float& { return tb.VAPTAB(i, 1, L); }, lv.NVPPTS(L));
    }
  }

  for (float& w : std::span<float>(&tb.WMTAB(1, 1, L), kPpTablePoints * 2))
    w = 0.0f;

  // The exchanger pressure against the stream's levels.
  if (L == LL && pstr(s) >= 0.1f) {
    const float pmin = std::min(lv.PLEVEL(LF), lv.PLEVEL(LL));
    const float pmax = std::max(lv.PLEVEL(LF), lv.PLEVEL(LL));
    if (pstr(s) > 1.2f * pmax) {
      message(ioctrl, kPpWarning, 54, s, 0.0f, {lv.IPMODE(L)}, counts, "     ", {pmax, pstr(s)});
    } else if (pstr(s) < 0.8f * pmin) {
      message(ioctrl, kPpWarning, 54, s, 0.0f, {lv.IPMODE(L)}, counts, "     ", {pmin, pstr(s)});
    }
  }
}

}  // namespace keld::engine
