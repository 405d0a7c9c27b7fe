/*
 * Sorts a property table by one column and makes the data that belong to its rows follow. PPINDX
 * sorts the key and records in pos where each element went; PPSRTT and PPSRTP then use pos to move
 * other columns or the phase-split arrays of a level. Pos maps old place to new place, so it is
 * applied by writing to pos(i), not by reading from it.
 */
#include "engine/propcalc/ppsort.h"

#include <algorithm>
#include <array>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

void PPINDX(std::span<float> a, int lo, int start, int hi, std::span<int> pos, int& moved) {
  moved = 0;
  // Never beyond the arrays the caller passed.
  hi = std::min({hi, static_cast<int>(a.size()), static_cast<int>(pos.size())});
  lo = std::max(lo, 1);
  start = std::max(start, lo);
  auto A = [&](int i) -> float& { return a[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](int i) -> int& { return pos[static_cast<std::size_t>(i - 1)]; };
  for (int i = lo; i <= hi; ++i)
    P(i) = i;
  for (int j = start; j <= hi; ++j) {
    const float v = A(j);
    int i = lo;
    // The strict comparison lets an equal value stay behind the earlier ones, which keeps the sort
    // stable.
    while (i < j && !(v < A(i)))
      ++i;
    if (i == j) continue;
    for (int k = j; k > i; --k)
      A(k) = A(k - 1);
    A(i) = v;
    // Elements at or above the insertion place have moved up by one, so their recorded places
    // follow. For 30, 10, 20 pos becomes 2, 1 after the second element and 3, 1, 2 at the end.
    for (int k = lo; k < j; ++k) {
      if (P(k) >= i) P(k) += 1;
    }
    P(j) = i;
    moved = 1;
  }
}

void PPSRTT(std::span<float> table, int ld, int ncol, int key, int n, int ncopy,
            std::span<float> work, std::span<int> pos) {
  (void)ncol;
  if (ld < 1 || n < 1 || n > ld) return;
  auto column = [&](int c) {
    return table.subspan(static_cast<std::size_t>((c - 1) * ld), static_cast<std::size_t>(n));
  };
  const int columns = static_cast<int>(table.size()) / ld;
  if (key < 1 || key > columns) return;
  int moved = 0;
  PPINDX(column(key), 1, 1, n, pos, moved);
  // With nothing moved the other columns are already in line with the key.
  if (moved == 0) return;
  const int carried = std::min(ncopy, columns);
  const int rows = std::min({n, static_cast<int>(work.size()), static_cast<int>(pos.size())});
  for (int c = 1; c <= carried; ++c) {
    // PPINDX has sorted the key column in place; moving it again would scramble it.
    if (c == key) continue;
    std::span<float> col = column(c);
    std::copy_n(col.begin(), rows, work.begin());
    for (int i = 1; i <= rows; ++i) {
      col[static_cast<std::size_t>(pos[static_cast<std::size_t>(i - 1)] - 1)] =
          work[static_cast<std::size_t>(i - 1)];
    }
  }
}

void PPSRTP(std::span<int> ioctrl, int mode, int level, int number, std::span<const int> pos,
            std::span<const float> vfrac, MessageCounts& counters) {
  if (level < 1 || level > kPpLevels) return;
  const int L = level;
  PPEQTB& e = ppeqtb;
  // The points of the split, never more than the curve holds or the caller passed.
  const int points =
      std::clamp(std::min(e.NPHPT(L), static_cast<int>(pos.size())), 0, kPpCurvePoints);
  auto P = [&](int i) { return pos[static_cast<std::size_t>(i - 1)]; };
  // Points past the end of vfrac count as zero vapour and so never as two-phase.
  auto vf = [&](int i) {
    return i <= static_cast<int>(vfrac.size()) ? vfrac[static_cast<std::size_t>(i - 1)] : 0.0f;
  };
  bool identity = true;
  for (int i = 1; i <= points; ++i)
    identity = identity && P(i) == i;
  // A position outside the points cannot be applied.
  for (int i = 1; i <= points; ++i) {
    // The return comes before any array is changed, so the level keeps its old order as a whole.
    if (P(i) < 1 || P(i) > points) return;
  }

  if (e.KLSRC1(L) != 0 || e.KLSRC2(L) != 0) {
    FArray<float, 26, 25>* rows[] = {&e.TPHPT, &e.HLIQPT, &e.HVAPPT, &e.VFPT, &e.WMLPT, &e.WMVPT};
    int firstTwoPhase = 0;
    int lastTwoPhase = 0;
    for (int i = 1; i <= points; ++i) {
      // The limits keep points that are all liquid or all vapour out of the range checked for
      // missing values.
      if (vf(i) > 1.0e-6f && vf(i) < 0.999999f) {
        if (firstTwoPhase == 0) firstTwoPhase = i;
        lastTwoPhase = i;
      }
    }
    if (!identity) {
      // The points are moved before the check below, because vfrac is already sorted and its
      // indices mean the new places. Each array goes through a copy, as writing in place would
      // overwrite values not yet moved.
      for (FArray<float, 26, 25>* a : rows) {
        std::array<float, kPpCurvePoints> kept{};
        for (int i = 1; i <= points; ++i)
          kept[static_cast<std::size_t>(i - 1)] = (*a)(i, L);
        for (int i = 1; i <= points; ++i)
          (*a)(P(i), L) = kept[static_cast<std::size_t>(i - 1)];
      }
    }
    int liquidH = 0;
    int vapourH = 0;
    int liquidM = 0;
    int vapourM = 0;
    if (firstTwoPhase > 0) {
      for (int i = firstTwoPhase; i <= std::min(lastTwoPhase, kPpTablePoints); ++i) {
        // Only a source flag of 1 has its gaps counted.
        if (e.KLSRC1(L) == 1) {
          liquidH += VALSET(e.HLIQPT(i, L)) ? 0 : 1;
          vapourH += VALSET(e.HVAPPT(i, L)) ? 0 : 1;
        }
        if (e.KLSRC2(L) == 1) {
          liquidM += VALSET(e.WMLPT(i, L)) ? 0 : 1;
          vapourM += VALSET(e.WMVPT(i, L)) ? 0 : 1;
        }
      }
    }
    if (mode == 1 && liquidH + vapourH > 0) {
      e.KLSRC1(L) = 0;
      const std::array<int, 2> iv{liquidH, vapourH};
      PPMSGW(ioctrl, kPpWarning, 16, number, 0.0f, "     ", 2, iv, {}, counters);
    }
    if (mode == 1 && liquidM + vapourM > 0) {
      const std::array<int, 2> iv{liquidM, vapourM};
      PPMSGW(ioctrl, kPpWarning, 17, number, 0.0f, "     ", 2, iv, {}, counters);
    }
  }

  // Phase compositions have their own source flag and are moved for each component separately.
  if (!identity && e.KLSRC3(L) != 0) {
    for (int c = 1; c <= kPpComponents; ++c) {
      for (FArray<float, 20, 26, 25>* a : {&e.XLIQPT, &e.YVAPPT}) {
        std::array<float, kPpCurvePoints> kept{};
        for (int i = 1; i <= points; ++i)
          kept[static_cast<std::size_t>(i - 1)] = (*a)(c, i, L);
        for (int i = 1; i <= points; ++i)
          (*a)(c, P(i), L) = kept[static_cast<std::size_t>(i - 1)];
      }
    }
  }
}

}  // namespace keld::engine
