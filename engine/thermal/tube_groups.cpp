/*
 * Gives the tube positions of a bundle their pass numbers, then joins neighbouring tubes of a row
 * into groups, each with one representative tube. IRTGRP runs the steps in a fixed order on the
 * shared TubeGroups tables: IRTSB writes the passes (level 1 of tubeMap), IRTSI puts the inlet
 * columns into row 0, IRTSGP writes the group numbers (level 2) and the group table, IRTSS sorts
 * the groups by pass, and IRTST indexes the sorted list. IRTSCL splits the X-side flow over
 * bundles and fans in between. A status of 1 ends the chain.
 */
#include "engine/thermal/tube_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/common/cleared_memory.h"
#include "engine/common/commons.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {

namespace {

constexpr int kFailedGroupCount = 10000;  // NTUGT of a failed grouping attempt
constexpr int kZeroDivisor = 3075;        // a deck item divided by is not above zero
constexpr int kBeyondStorage = 3002;      // an array size above its storage

// Rows one tube short: the even rows of type 4, the odd rows of type 5.
bool shortRow(int JTPBN, int row) {
  return (JTPBN == 4 && row % 2 == 0) || (JTPBN == 5 && row % 2 == 1);
}

// Positions of the first section of a row.
int sectionPositions(int NTURM, int NRPBN, int JRPBN) {
  // The division rounds down: 41 positions in 2 sections give 20 each, and position 41 belongs to
  // no section.
  return JRPBN == 1 && NRPBN > 0 ? NTURM / NRPBN : NTURM;
}

// The bundle must fit the storage of the group arrays (the limits that the
// initial calculations check before the groups) and give counts to divide by.
bool bundleFits(int& status) {
  const QGBUND& b = qgbund;
  // Taken into 64 bits so that the products below cannot overflow an int before they are compared
  // with their limits.
  const std::int64_t rows = b.NTURWQ;
  const std::int64_t perRow = b.NTURMQ;
  if (rows < 1) {
    raiseStatusMessage(kZeroDivisor, status, {}, {2, 105});
    return false;
  }
  if (perRow < 1) {
    raiseStatusMessage(kZeroDivisor, status, {}, {1, 109});
    return false;
  }
  if (b.NTSPSQ < 1) {
    raiseStatusMessage(kZeroDivisor, status, {}, {1, 105});
    return false;
  }
  const auto fits = [&status](std::int64_t size, int limit) {
    if (size <= limit) return true;
    // The size is cut to 99999999 before it is narrowed to the int of the message.
    raiseStatusMessage(kBeyondStorage, status, {},
                       {static_cast<int>(std::min<std::int64_t>(size, 99999999)), limit});
    return false;
  };
  // The first size above its limit ends the chain, so one message is raised. The tube map has two
  // levels and one row more than the bundle, because row 0 holds the inlet columns.
  return fits(3 * perRow * rows, kGroupTableWords) &&
         fits(2 * (rows + 1) * perRow, kTubeMapWords) &&
         fits(2 * static_cast<std::int64_t>(b.NTSPSQ), 2 * NTSPSA);
}

}  // namespace

// The order of the calls is fixed by what they write back: IRTSB sets JLYBNQ and JRPBNQ, which
// IRTSI and IRTSGP read, and IRTSI sets JIDARQ, which IRTSCL reads. The distribution and flow
// steps run once; only the grouping steps repeat.
void IRTGRP(int& status) {
  QGBUND& b = qgbund;
  QGUNIT& u = qgunit;
  QAIRDV& d = qairdv;
  UPUNIT& p = upunit;
  TubeGroups& tg = tubeGroups;
  const int levelA = qmontr.JMNTRQ(2);
  const int levelB = qmontr.JMNTRQ(6);
  const int MONTR = qdvice.MONTRQ;

  // Nothing of an earlier case stays in the group arrays.
  tg.clear();
  d.GXARI.fill(0.0f);
  d.TTARI.fill(0.0f);
  if (!bundleFits(status)) return;
  tg.NTURM = b.NTURMQ;
  tg.NTURW = b.NTURWQ;

  // Adds up, for each group number, the tubes of that group over all rows, so it has to run after
  // the last attempt has settled the group table.
  const auto countTubes = [&] {
    for (int g = 1; g <= tg.NTUGM; ++g) {
      int sum = 0;
      for (int r = 1; r <= tg.NTURW; ++r)
        sum += tg.group(g, r, 2);
      tg.NTUGR(g) = sum;
    }
  };

  IRTSB(u.JFOTSQ, b.JTPBNQ, b.NRPBNQ, b.NTSPSQ, b.NTUBNQ, b.NTUPIQ, b.NTURMQ, b.NTURPQ, b.NTURWQ,
        b.NTUTRQ, b.JLYBNQ, b.JRPBNQ, u.NRWPNQ, u.NTRPNQ, tg, levelA, levelB, MONTR, status);
  if (status != 1) {
    IRTSI(d.GXARDQ, b.NTURMQ, d.TTARDQ, d.GXARI, d.JIDARQ, d.NTUDSQ, tg, uarinl.TTARAU, d.TTARI,
          levelA, levelB, b.JRPBNQ, MONTR, d.NBNDIQ, d.NBNDJQ, status);
  }
  if (status != 1) {
    IRTSCL(p.GFARUU, d.GXARI, u.NBNBYQ, d.NBNDIQ, d.NBNDJQ, u.NBYUNQ, u.NFABYQ, qgtube.NTUSPQ,
           p.GFARBU, p.GFARFU, qgtube.JPDCLQ, d.NBNDHQ, d.NBNDLQ, d.JIDARQ, levelA, levelB, MONTR,
           status);
  }
  if (status == 1) {
    countTubes();
    return;
  }

  // Types 4 and 5 are grouped with the gap of the short rows at the last
  // position (JTPBTQ = 1), then at the first; the second stands unless it
  // gives more groups, when the first is formed again (attempt 3). Each
  // attempt has a failure flag of its own.
  const bool twoOrientations = b.JTPBNQ > 3;
  // The loop reads this bound again on each turn, so setting it to 3 inside the loop adds a turn.
  // Counts of 40 and then 44 groups lead to attempt 3; 40 and 40 leave the second standing, as
  // does a failed first attempt.
  int attempts = twoOrientations ? 2 : 1;
  b.JTPBTQ = 1;
  // Indexed by the attempt number, slot 0 being idle. The flag of attempt 3 is not tested at the
  // end, since that attempt repeats the first one, which had succeeded.
  std::array<int, 4> failed{0, 0, 0, 0};
  int firstCount = 0;
  for (int k = 1; k <= attempts; ++k) {
    clearTable(tg.NTUGP);
    IRTSGP(b.NRPBNQ, b.NTURMQ, b.NTURWQ, tg, u.JBNUBQ, b.JLYBNQ, levelA, levelB, b.JRPBNQ, b.JTPBNQ,
           b.JTPBTQ, MONTR, failed[k]);
    // IRTSGP leaves in the middle of a row when it fails, so its NTUGT is a partial count; this
    // large number takes its place.
    if (failed[k] == 1) tg.NTUGT = kFailedGroupCount;
    if (!twoOrientations && failed[k] == 1) break;
    if (failed[k] == 0) {
      IRTSS(tg, b.NTURMQ, b.NTURWQ, levelA, levelB, MONTR, status);
      if (status == 1) return;
      IRTST(b.NTSPSQ, tg, levelA, levelB, MONTR, status);
      if (status == 1) return;
    }
    if (!twoOrientations) continue;
    if (k == 1) firstCount = tg.NTUGT;
    if (k == 2 && failed[1] == 0 && (failed[2] == 1 || firstCount < tg.NTUGT)) attempts = 3;
    // IRTSTR moves the gaps and flips JTPBTQ together. After attempt 2 it runs only if attempt 3
    // follows, so that the map and JTPBTQ still agree with the groups that stand.
    if (k == 1 || (k == 2 && attempts == 3)) {
      IRTSTR(b.NTURMQ, b.NTURWQ, b.JTPBTQ, tg, levelA, levelB, b.JTPBNQ, MONTR, status);
      if (status == 1) return;
    }
  }
  if ((!twoOrientations && failed[1] == 1) ||
      (twoOrientations && failed[1] == 1 && failed[2] == 1)) {
    raiseStatusMessage(3016, status);
  }
  countTubes();
}

// Chooses the source of the passes: NTURP above zero means regular blocks (IRTSBS), otherwise the
// list NTUPI is read (IRTSBN). JRPBN is 1 only for NRPBN above 1, which also keeps the division in
// the section check away from zero. NRWPN and NTRPN are counted for the list layout alone.
void IRTSB(int JFOTS, int JTPBN, int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTURM,
           int NTURP, int NTURW, int NTUTR, int& JLYBN, int& JRPBN, PassCounts& NRWPN,
           PassCounts& NTRPN, TubeGroups& map, int levelA, int levelB, int MONTR, int& status) {
  JLYBN = NTURP > 0 ? 1 : 2;
  JRPBN = NRPBN > 1 ? 1 : 2;
  // Positions that the layouts do not reach, such as those left over by the sections, must read as
  // empty, so level 1 starts from zero.
  for (int r = 1; r <= NTURW; ++r) {
    for (int k = 1; k <= NTURM; ++k)
      map.tubeMap(k, r, 1) = 0;
  }
  // Identical sections need a position each, and the short rows of types 4
  // and 5 would leave the last position of every section out of the groups
  // while the counts take the sections as full: refused.
  int NTUPM = 0;
  if (JRPBN == 1 && (NTURM / NRPBN < 1 || JTPBN == 4 || JTPBN == 5)) {
    raiseStatusMessage(3073, status, {}, {NRPBN});
  } else if (JLYBN == 1) {
    IRTSBS(NRPBN, NTSPS, NTUBN, NTURP, NTURM, NTURW, NTUTR, map, JFOTS, levelA, levelB, JRPBN,
           JTPBN, MONTR, status);
  } else {
    // The list ends at its first entry that is not above zero, or when the storage is full.
    while (NTUPM < kTubePassSets && NTUPI(1, NTUPM + 1) > 0)
      ++NTUPM;
    IRTSBN(NRPBN, NTSPS, NTUBN, NTUPI, NTUPM, NTURM, NTURW, map, levelA, levelB, JRPBN, JTPBN,
           MONTR, status);
    const int passes = std::min(NTSPS, NTSPSA);
    for (int q = 1; q <= passes; ++q) {
      NRWPN(q) = 0;
      NTRPN(q) = 0;
    }
    // Counts per pass the rows that hold it and its largest number of tubes in one row: a pass
    // with 0, 4 and 6 tubes in three rows gets NRWPN 2 and NTRPN 6. Empty positions carry 0 and
    // fall out.
    for (int r = 1; r <= NTURW; ++r) {
      std::array<int, NTSPSA + 1> inRow{};
      for (int k = 1; k <= NTURM; ++k) {
        const int q = map.tubeMap(k, r, 1);
        if (q >= 1 && q <= passes) ++inRow[static_cast<std::size_t>(q)];
      }
      for (int q = 1; q <= passes; ++q) {
        const int n = inRow[static_cast<std::size_t>(q)];
        if (n > 0) ++NRWPN(q);
        NTRPN(q) = std::max(NTRPN(q), n);
      }
    }
  }
  if (levelA == 1 || levelB == 1) {
    WRTSB(JFOTS, JTPBN, NRPBN, NTSPS, NTUBN, NTUPI, NTURM, NTURP, NTURW, NTUTR, JLYBN, JRPBN, NRWPN,
          NTRPN, map, levelA, levelB, MONTR, status);
  }
}

// Each entry names the last tube of a run as row * 100 + position, and the run starts where the
// one before it ended. With P = 10, entry 105 for pass 1 fills positions 1 to 5 of row 1; entry
// 210 for pass 2 then has L = 20 and fills the rest of row 1 and all of row 2.
void IRTSBN(int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTUPM, int NTURM, int NTURW,
            TubeGroups& map, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR, int& status) {
  // The list describes the first section of each row: fill a compact map of
  // P positions per row (linear position m = (row - 1) P + position), then
  // copy every row into each section.
  const int P = sectionPositions(NTURM, NRPBN, JRPBN);
  std::array<int, kTubeMapWords / 2> compact{};
  // A position T may be as large as NTURM even where a section is shorter, so the range reaches
  // NTURM places past the last row, capped by the array.
  const int last = std::min(NTURW * P + NTURM, static_cast<int>(compact.size()));
  // Rounds up, so the last position of a row still counts to that row: with P = 10, m = 10 gives
  // row 1 and m = 11 gives row 2.
  const auto rowOf = [P](int m) { return (m + P - 1) / P; };
  const auto rowEnd = [&](int m) { return m % P == 0 && shortRow(JTPBN, rowOf(m)); };
  int c = 0;
  int s = 1;
  bool stopped = false;
  for (int e = 1; e <= NTUPM; ++e) {
    const int A = NTUPI(1, e);
    const int q = NTUPI(2, e);
    const int R = A / 100;
    const int T = A % 100;
    if (q < 1 || q > NTSPS || R < 1 || R > NTURW) {
      raiseStatusMessage(3006, status);
      stopped = true;
      break;
    }
    if (T < 1 || T > NTURM) {
      raiseStatusMessage(3005, status);
      stopped = true;
      break;
    }
    const int L = std::min((R - 1) * P + T, last);
    for (int m = s; m <= L; ++m) {
      if (rowEnd(m)) {
        compact[static_cast<std::size_t>(m - 1)] = 0;
      } else {
        compact[static_cast<std::size_t>(m - 1)] = q;
        ++c;
      }
    }
    s = L + 1;
    // A gap right behind the run is stepped over here, so the next entry starts with the first
    // tube of the following row.
    if (s <= last && rowEnd(s)) {
      compact[static_cast<std::size_t>(s - 1)] = 0;
      ++s;
    }
  }
  // After a refused entry the count is incomplete, and comparing it would only add a second
  // message. Otherwise it covers one section and is scaled up before the comparison.
  if (!stopped) {
    if (JRPBN == 1) c *= NRPBN;
    if (c != NTUBN) raiseStatusMessage(3007, status);
  }
  const int sections = JRPBN == 1 ? NRPBN : 1;
  // Runs after a refused entry as well, so the monitor output shows the passes assigned up to
  // there.
  for (int r = 1; r <= NTURW; ++r) {
    for (int k = 1; k <= P; ++k) {
      const int v = compact[static_cast<std::size_t>((r - 1) * P + k - 1)];
      for (int sec = 1; sec <= sections; ++sec)
        map.tubeMap((sec - 1) * P + k, r, 1) = v;
    }
  }
  if (levelA == 1) {
    WRTSBN(NRPBN, NTSPS, NTUBN, NTUPI, NTUPM, NTURM, NTURW, map, levelA, levelB, JRPBN, JTPBN,
           MONTR, status);
  }
}

// Cuts the bundle into blocks of NTURP rows by NTUTR positions, one pass each, and runs through
// them in a serpentine so that successive passes touch. With 4 rows, NTURP 2, P = 6, NTUTR 3,
// JFOTS 1 and 4 passes, rows 1 and 2 hold pass 4 then 3, and rows 3 and 4 hold pass 1 then 2.
// NTURP must be above zero, which IRTSB ensures by its choice of layout.
void IRTSBS(int NRPBN, int NTSPS, int NTUBN, int NTURP, int NTURM, int NTURW, int NTUTR,
            TubeGroups& map, int JFOTS, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR,
            int& status) {
  const int P = sectionPositions(NTURM, NRPBN, JRPBN);
  const int sections = JRPBN == 1 ? NRPBN : 1;
  int c = 0;
  // The single-pass layout fills every section itself; its count covers them all.
  bool countsAllSections = false;
  if (JFOTS < 3) {
    if (NTUTR < 1) {
      raiseStatusMessage(kZeroDivisor, status, {}, {2, 106});
      return;
    }
    // Both divisions round down. Rows or positions that do not fill a block stay empty and
    // uncounted, which the comparison with NTUBN shows.
    const int rowBlocks = NTURW / NTURP;
    const int columnBlocks = P / NTUTR;
    // With JFOTS 1 the first row block starts with the last pass and the numbers fall; otherwise
    // they rise from pass 1.
    int pass = JFOTS == 1 ? NTSPS : 1;
    const int step = JFOTS == 1 ? -1 : 1;
    for (int rb = 1; rb <= rowBlocks; ++rb) {
      for (int n = 1; n <= columnBlocks; ++n) {
        const int cb = rb % 2 == 1 ? n : columnBlocks + 1 - n;
        for (int r = (rb - 1) * NTURP + 1; r <= rb * NTURP; ++r) {
          for (int k = (cb - 1) * NTUTR + 1; k <= cb * NTUTR; ++k) {
            ++c;
            for (int sec = 1; sec <= sections; ++sec)
              map.tubeMap((sec - 1) * P + k, r, 1) = pass;
          }
        }
        pass += step;
      }
    }
  } else {
    // The mismatch is reported, but the map is still filled with pass 1 and counted.
    if (NTURM != NTUTR) raiseStatusMessage(3037, status, {}, {NTURW, NTUBN});
    for (int r = 1; r <= NTURW; ++r) {
      for (int k = 1; k <= NTURM; ++k) {
        map.tubeMap(k, r, 1) = 1;
        ++c;
      }
    }
    countsAllSections = true;
  }
  // The blocks above were filled as if every row were full. The last position of each short row is
  // emptied here and taken back out of the count, unless it was empty already.
  if (JTPBN > 3) {
    for (int r = 1; r <= NTURW; ++r) {
      if (!shortRow(JTPBN, r) || map.tubeMap(NTURM, r, 1) == 0) continue;
      map.tubeMap(NTURM, r, 1) = 0;
      --c;
    }
  }
  // A tube was counted once however many sections it was copied into.
  if (JRPBN == 1 && !countsAllSections) c *= NRPBN;
  if (c != NTUBN) raiseStatusMessage(3008, status);
  if (levelA == 1) {
    WRTSBS(NRPBN, NTSPS, NTUBN, NTURP, NTURM, NTURW, NTUTR, map, JFOTS, levelA, levelB, JRPBN,
           JTPBN, MONTR, status);
  }
}

// Spreads the inlet distribution over its grid of NBNDI by NBNDJ elements and assigns the tube
// positions to the grid columns through row 0 of the map. A single element takes the relative flux
// 1 and leaves TTARA as the caller set it. Each exit passes through the monitor output, the failed
// ones too.
void IRTSI(const DistributionList& GXARD, int NTURM, const DistributionList& TTARD,
           DistributionGrid& GXARI, int& JIDAR, FArray<int, 6>& NTUDS, TubeGroups& map,
           float& TTARA, DistributionGrid& TTARI, int levelA, int levelB, int JRPBN, int MONTR,
           int NBNDI, int NBNDJ, int& status) {
  const auto monitor = [&] {
    if (levelA != 1) return;
    WRTSI(GXARD, NTURM, TTARD, GXARI, JIDAR, NTUDS, map, TTARA, TTARI, levelA, levelB, JRPBN, MONTR,
          NBNDI, NBNDJ, status);
  };
  JIDAR = NBNDI > 1 || NBNDJ > 1 ? 1 : 2;
  if (NBNDI < 1 || NBNDJ < 1 || NBNDJ > 6 || NBNDI * NBNDJ > kDistributionElements) {
    raiseStatusMessage(3010, status);
    monitor();
    return;
  }
  if (JIDAR == 2) {
    GXARI(1) = 1.0f;
  } else {
    // Counts the entries in front of the first one whose code is practically zero.
    const auto leading = [](const DistributionList& list) {
      int n = 0;
      while (n < kDistributionElements && list(1, n + 1) > 1e-5f)
        ++n;
      return n;
    };
    IRTSID(GXARD, leading(GXARD), GXARI, levelA, levelB, 1, MONTR, NBNDI, NBNDJ, status);
    if (status == 1) {
      monitor();
      return;
    }
    IRTSID(TTARD, leading(TTARD), TTARI, levelA, levelB, 2, MONTR, NBNDI, NBNDJ, status);
    // The mean inlet temperature weighted by the flow of each element (the
    // elements are of equal face area, so by their relative fluxes).
    float sum = 0.0f;
    float flow = 0.0f;
    // Relative fluxes 1.2 and 0.8 at 30 and 40 degrees give (36 + 32) / 2 = 34, not the plain mean
    // of 35. Without any flow TTARA keeps its value.
    for (int k = 1; k <= NBNDI * NBNDJ; ++k) {
      sum += GXARI(k) * TTARI(k);
      flow += GXARI(k);
    }
    if (flow > 0.0f) TTARA = sum / flow;
    if (status == 1) {
      monitor();
      return;
    }
  }
  // Row 0 stands for the row upstream of the first one. One column number throughout means that
  // the inlet causes no group border in row 1.
  if (JRPBN == 1 || (NBNDI == 1 && NBNDJ == 1)) {
    for (int k = 1; k <= NTURM; ++k) {
      map.tubeMap(k, 0, 1) = 0;
      map.tubeMap(k, 0, 2) = 1;
    }
    NTUDS(1) = NTURM;
  } else {
    NTUDS.fill(0);
    const int n = NTURM / NBNDJ;
    // The rest is at most NBNDJ - 1, so the order below never reaches a column outside the grid.
    // For 23 positions and 4 columns, n is 5 and the rest 3 goes to columns 4, 1 and 3, giving 6,
    // 5, 6 and 6.
    int rest = NTURM - NBNDJ * n;
    for (int j = 1; j <= NBNDJ; ++j)
      NTUDS(j) = n;
    // The rest goes to the last column, then to columns 1, 3, 4 and 5.
    const int order[] = {NBNDJ, 1, 3, 4, 5};
    for (int j : order) {
      if (rest < 1) break;
      ++NTUDS(j);
      --rest;
    }
    IRTSIG(GXARI, NTUDS, NTURM, TTARI, map, levelA, levelB, MONTR, NBNDI, NBNDJ, status);
  }
  monitor();
}

// An entry gives its value to all elements up to its own, whose code is 10 * I + J. Going
// backwards lets the earlier entries overwrite the front part: with 3 columns, 12 at 1.1 and 23 at
// 0.9 first set both rows to 0.9, then elements (1,1) and (1,2) to 1.1. The codes therefore have
// to rise along the list.
void IRTSID(const DistributionList& list, int n, DistributionGrid& grid, int levelA, int levelB,
            int KTYPE, int MONTR, int NBNDI, int NBNDJ, int& status) {
  const auto monitor = [&] {
    if (levelA == 1) WRTSID(list, n, grid, levelA, levelB, KTYPE, MONTR, NBNDI, NBNDJ, status);
  };
  if (KTYPE != 1 && KTYPE != 2) {
    raiseStatusMessage(3009, status);
    monitor();
    return;
  }
  for (int e = n; e >= 1; --e) {
    // Codes beyond any grid are refused before they are taken as integers.
    const float raw = list(1, e) + 1e-5f;
    // The small amount added to raw keeps a code stored slightly below its whole number from being
    // cut to the next lower one.
    const int code = raw >= 0.0f && raw < 1.0e6f ? static_cast<int>(raw) : -1;
    const int I = code / 10;
    const int J = code % 10;
    if (code < 0 || I < 1 || I > NBNDI) {
      raiseStatusMessage(3011, status, {}, {NBNDI});
      break;
    }
    if (J < 1 || J > NBNDJ) {
      raiseStatusMessage(3012, status, {}, {NBNDJ});
      break;
    }
    const float v = list(2, e);
    for (int i = 1; i <= I; ++i) {
      const int jmax = i < I ? NBNDJ : J;
      for (int j = 1; j <= jmax; ++j) {
        float& element = grid.flat(gridIndex(NBNDI, i, j));
        // Values below 1e-5, negative ones included, become 1.0e-4 for both kinds of list, with a
        // message for each element concerned.
        if (v < 1e-5f) {
          element = 1.0e-4f;
          raiseStatusMessage(3070, status);
        } else {
          element = v;
        }
      }
    }
  }
  monitor();
}

// Lays the columns side by side: counts of 6, 5, 6 and 6 put positions 1 to 6 in column 1, 7 to 11
// in column 2, and so on. The column number goes into both levels, since IRTSGP and IRTSS read
// level 2 of row 0.
void IRTSIG(const DistributionGrid& GXARI, const FArray<int, 6>& NTUDS, int NTURM,
            const DistributionGrid& TTARI, TubeGroups& map, int levelA, int levelB, int MONTR,
            int NBNDI, int NBNDJ, int& status) {
  int k = 0;
  for (int j = 1; j <= std::min(NBNDJ, 6); ++j) {
    for (int n = 1; n <= NTUDS(j) && k < NTURM; ++n) {
      ++k;
      map.tubeMap(k, 0, 1) = j;
      map.tubeMap(k, 0, 2) = j;
    }
  }
  if (levelA == 1) {
    WRTSIG(GXARI, NTUDS, NTURM, TTARI, map, levelA, levelB, MONTR, NBNDI, NBNDJ, status);
  }
}

// Derives the flow per bundle (GFARB) and per fan (GFARF). With a distribution, GFARF belongs to
// the fan with the largest flow, NBNDL to NBNDH are the elements along the bundle in front of it,
// and JPDCL marks the tube steps at their centres. Without one, the middle step alone is marked.
void IRTSCL(float GFARU, const DistributionGrid& GXARI, int NBNBY, int NBNDI, int NBNDJ, int NBYUN,
            int NFABY, int NTUSP, float& GFARB, float& GFARF, StepLevels& JPDCL, int& NBNDH,
            int& NBNDL, int JIDAR, int levelA, int levelB, int MONTR, int& status) {
  const auto monitor = [&] {
    if (levelA != 1) return;
    WRTSCL(GFARU, GXARI, NBNBY, NBNDI, NBNDJ, NBYUN, NFABY, NTUSP, GFARB, GFARF, JPDCL, NBNDH,
           NBNDL, JIDAR, levelA, levelB, MONTR, status);
  };
  if (NBNBY < 1 || NBYUN < 1 || NTUSP < 1) {
    const int item = NBNBY < 1 ? 2 : NBYUN < 1 ? 1 : 2;
    const int line = NTUSP < 1 && NBNBY >= 1 && NBYUN >= 1 ? 20 : 102;
    raiseStatusMessage(kZeroDivisor, status, {}, {item, line});
    monitor();
    return;
  }
  if (NTUSP > NTUSPA) {
    raiseStatusMessage(kBeyondStorage, status, {}, {NTUSP, NTUSPA});
    monitor();
    return;
  }
  for (int k = 1; k <= NTUSP; ++k)
    JPDCL(k) = 0;
  const float bundleFlow = GFARU / static_cast<float>(NBNBY * NBYUN);
  NBNDL = 1;
  NBNDH = 1;
  const int fans = NFABY > 0 ? NFABY : 1;

  if (JIDAR != 1) {
    GFARB = bundleFlow;
    GFARF = NFABY > 0 ? GFARU / static_cast<float>(NFABY * NBYUN) : 0.0f;
    JPDCL((NTUSP + 1) / 2) = 1;
    monitor();
    return;
  }
  if (NBNDI < 1 || NBNDJ < 1 || NBNDI * NBNDJ > kDistributionElements) {
    raiseStatusMessage(3010, status);
    monitor();
    return;
  }
  // Each fan must cover a whole number of elements. A single element is let through and shared
  // among the fans.
  if (NBNDI >= 2 && NBNDI % fans != 0) {
    raiseStatusMessage(3013, status, {}, {NBNDI, fans});
    monitor();
    return;
  }
  const float share = bundleFlow / static_cast<float>(NBNDI * NBNDJ);
  // With fewer elements along the bundle than fans (a single element), every
  // fan takes an equal part of that element.
  const bool sharedElement = NBNDI < fans;
  const int perFan = sharedElement ? 1 : NBNDI / fans;
  GFARB = 0.0f;
  GFARF = 0.0f;
  float largest = 0.0f;
  for (int f = 1; f <= fans; ++f) {
    const int first = sharedElement ? 1 : (f - 1) * perFan + 1;
    const int lastElement = sharedElement ? 1 : f * perFan;
    float flow = 0.0f;
    for (int i = first; i <= lastElement; ++i) {
      for (int j = 1; j <= NBNDJ; ++j)
        flow += share * GXARI.flat(gridIndex(NBNDI, i, j));
    }
    if (sharedElement) flow /= static_cast<float>(fans);
    GFARB += flow;
    // The strict comparison keeps the first of several fans with equal flow. A fan serves all
    // bundles of its bay, hence the factor NBNBY.
    if (flow > largest) {
      largest = flow;
      GFARF = static_cast<float>(NBNBY) * flow;
      NBNDH = lastElement;
      NBNDL = NBNDH - perFan + 1;
    }
  }
  // The shares add up to the unit's flow only if the relative fluxes average 1; a deviation above
  // 0.1 percent is refused.
  if (std::fabs(static_cast<float>(NBNBY * NBYUN) * GFARB - GFARU) > 0.001f * GFARU) {
    raiseStatusMessage(3014, status);
    monitor();
    return;
  }
  // Maps the centre of each element to a step: with 10 steps and 4 elements, element 3 gives 6.25
  // and so step 6, and element 4 gives 8.75 and so step 9. If two elements meet in one step, the
  // later one stays.
  for (int i = NBNDL; i <= NBNDH; ++i) {
    const float at =
        static_cast<float>(NTUSP) * (static_cast<float>(i) - 0.5f) / static_cast<float>(NBNDI);
    // A step count below the elements along the bundle rounds the first
    // element to step 0: it stands for step 1.
    const int k = std::clamp(static_cast<int>(std::lround(at)), 1, NTUSP);
    JPDCL(k) = i;
  }
  monitor();
}

// Walks each row from position a to b, keeping the open group g and its n tubes so far. Passes 1 1
// 1 2 2 in row 1 under a uniform inlet close group 1 at position 3 with 3 tubes and group 2 at
// position 5 with 2. For a bundle with sections only the first one is grouped. The rows must go in
// ascending order, because each reads the group numbers of the row before.
void IRTSGP(int NRPBN, int NTURM, int NTURW, TubeGroups& groups, int JBNUB, int JLYBN, int levelA,
            int levelB, int JRPBN, int JTPBN, int JTPBT, int MONTR, int& failed) {
  TubeGroups& t = groups;
  failed = 0;
  t.NTUGT = 0;
  int most = 0;
  // The loop compares a position with the one before it, so it starts at 2. For types 4 and 5 the
  // position that is a gap in the short rows is kept out of the loop: position 1 when JTPBT is 2,
  // the last one when it is 1.
  int a = 2;
  int b = sectionPositions(NTURM, NRPBN, JRPBN);
  if (JTPBN == 4 || JTPBN == 5) {
    if (JTPBT == 2) a = 3;
    if (JTPBT == 1) b -= 1;
  }
  // The partner position NTURM joins the group ending at b when it holds a
  // tube of the same pass; of another pass the orientation fails.
  const auto partner = [&](int r, int& e, int& n, int g) {
    if (JRPBN == 1 || b == NTURM || t.tubeMap(NTURM, r, 1) == 0) return true;
    if (t.tubeMap(NTURM, r, 1) != t.tubeMap(b, r, 1)) return false;
    e = NTURM;
    ++n;
    t.tubeMap(NTURM, r, 2) = g;
    return true;
  };
  // The representative tube is the middle one, or the one just before the middle for an even
  // count: a group ending at 10 gets tube 8 with 5 tubes and also with 4.
  const auto write = [&t](int g, int r, int e, int n, int pass) {
    t.group(g, r, 1) = e - n / 2;
    t.group(g, r, 2) = n;
    t.group(g, r, 3) = pass;
  };
  for (int r = 1; r <= NTURW && failed == 0; ++r) {
    int g = 1;
    int n = 1;
    ++t.NTUGT;
    t.tubeMap(1, r, 2) = 1;
    // In full rows tube 1 joins the group of tube 2, which requires the same pass; in short rows
    // position 1 is the gap and gets group 0.
    if (a == 3 && JRPBN != 1) {
      const int first = t.tubeMap(1, r, 1);
      if (first == 0) t.tubeMap(1, r, 2) = 0;
      t.tubeMap(2, r, 2) = 1;
      if (first != 0 && first != t.tubeMap(2, r, 1)) {
        failed = 1;
        break;
      }
      if (first != 0) n = 2;
    }
    for (int i = a; i <= b; ++i) {
      // A border between two groups of the row before is carried on into this row, so the tubes of
      // a group share one feeding group. With JLYBN 2 and JBNUB 3 every step of the loop opens a
      // group.
      const bool newGroup = (JLYBN == 2 && JBNUB == 3) ||
                            t.tubeMap(i - 1, r, 1) != t.tubeMap(i, r, 1) ||
                            t.tubeMap(i - 1, r - 1, 2) != t.tubeMap(i, r - 1, 2);
      if (newGroup) {
        write(g, r, i - 1, n, t.tubeMap(i - 1, r, 1));
        ++g;
        ++t.NTUGT;
        // No later step would close a group that opens at b, so it is written at once.
        if (i == b) {
          int e = i;
          int count = 1;
          if (!partner(r, e, count, g)) {
            failed = 1;
            break;
          }
          write(g, r, e, count, t.tubeMap(i, r, 1));
        }
        n = 1;
      } else if (i == b) {
        int e = i;
        int count = n + 1;
        if (!partner(r, e, count, g)) {
          failed = 1;
          break;
        }
        write(g, r, e, count, t.tubeMap(i, r, 1));
        n = 1;
      } else {
        ++n;
      }
      t.tubeMap(i, r, 2) = g;
    }
    if (failed == 1) break;
    // A row whose loop is empty (the section ends before the start position)
    // still closes its open group at b.
    if (b == a - 1 && b >= 1) {
      int e = b;
      int count = n;
      if (!partner(r, e, count, g)) {
        failed = 1;
        break;
      }
      write(g, r, e, count, t.tubeMap(b, r, 1));
    }
    most = std::max(most, g);
  }
  // After a failure NTUGM keeps its earlier value, as the largest group number of the rows is then
  // incomplete.
  if (failed == 0) t.NTUGM = most;
  if (levelA == 1) {
    WRTSGP(NRPBN, NTURM, NTURW, groups, JBNUB, JLYBN, levelA, levelB, JRPBN, JTPBN, JTPBT, MONTR,
           failed);
  }
}

// Lists the groups in the order of pass, row and group, with the group that feeds each one from
// the row before and its inlet column. It needs the group table and the level 2 numbers of a
// successful IRTSGP.
void IRTSS(TubeGroups& groups, int NTURM, int NTURW, int levelA, int levelB, int MONTR,
           int& status) {
  TubeGroups& t = groups;
  const auto monitor = [&] {
    if (levelA == 1) WRTSS(groups, NTURM, NTURW, levelA, levelB, MONTR, status);
  };
  // One group of the list; its fields go to columns 1 to 5 of listEntry in this order.
  struct Entry {
    int pass, row, group, feeding, inlet;
  };
  std::vector<Entry> list;
  list.reserve(static_cast<std::size_t>(std::max(t.NTUGT, 0)));
  for (int r = NTURW; r >= 1; --r) {
    // Every row has at least one group, so a full list with a row still to come contradicts the
    // count in NTUGT.
    if (static_cast<int>(list.size()) >= t.NTUGT) {
      raiseStatusMessage(3019, status);
      monitor();
      return;
    }
    for (int g = 1; g <= t.NTUGM && t.group(g, r, 3) > 0; ++g) {
      const int i = t.group(g, r, 1);
      if (g > NTURM || i < 1 || i > NTURM) {
        raiseStatusMessage(3020, status);
        monitor();
        return;
      }
      if (static_cast<int>(list.size()) >= t.NTUGT) {
        raiseStatusMessage(3019, status);
        monitor();
        return;
      }
      // Read at the representative tube in the row before. For row 1 that is row 0, so the feeding
      // number is then the inlet column.
      int feeding = t.tubeMap(i, r - 1, 2);
      const int inlet = t.tubeMap(i, 0, 2);
      // The position before is empty: the group takes its feed from the
      // position after its representative tube.
      if (feeding == 0 && g < t.NTUGM && i < NTURM && t.group(g + 1, r, 2) == t.group(g, r, 2)) {
        feeding = t.tubeMap(i + 1, r - 1, 2);
      }
      list.push_back({t.group(g, r, 3), r, g, feeding, inlet});
      t.feed(g, r, 1) = feeding;
      t.feed(g, r, 2) = inlet;
    }
  }
  // The rows were collected from last to first and are turned round here. Stability matters
  // because group numbers are not compared: groups of equal pass and row keep their ascending
  // order.
  std::stable_sort(list.begin(), list.end(), [](const Entry& x, const Entry& y) {
    return x.pass != y.pass ? x.pass < y.pass : x.row < y.row;
  });
  for (int n = 1; n <= t.NTUGT; ++n) {
    const bool filled = n <= static_cast<int>(list.size());
    // A list shorter than NTUGT is filled up with zeros, whose pass 0 IRTST then reports as
    // unknown.
    const Entry e = filled ? list[static_cast<std::size_t>(n - 1)] : Entry{0, 0, 0, 0, 0};
    t.listEntry(1, n) = e.pass;
    t.listEntry(2, n) = e.row;
    t.listEntry(3, n) = e.group;
    t.listEntry(4, n) = e.feeding;
    t.listEntry(5, n) = e.inlet;
  }
  monitor();
}

// Finds the runs of equal pass in the list and stores for each pass its number of groups and the
// index of its first one. This works only on the list as sorted by IRTSS, where a pass forms a
// single run.
void IRTST(int NTSPS, TubeGroups& groups, int levelA, int levelB, int MONTR, int& status) {
  TubeGroups& t = groups;
  const auto monitor = [&] {
    if (levelA == 1) WRTST(NTSPS, groups, levelA, levelB, MONTR, status);
  };
  if (NTSPS < 1 || NTSPS > NTSPSA) {
    if (NTSPS < 1) {
      raiseStatusMessage(kZeroDivisor, status, {}, {1, 105});
    } else {
      raiseStatusMessage(kBeyondStorage, status, {}, {2 * NTSPS, 2 * NTSPSA});
    }
    monitor();
    return;
  }
  t.NTUST.fill(0);
  int found = 0;
  bool unknownPass = false;
  int most = 0;
  int largestPass = 0;
  int n = 1;
  while (n <= t.NTUGT) {
    const int pass = t.listEntry(1, n);
    int length = 0;
    while (n + length <= t.NTUGT && t.listEntry(1, n + length) == pass)
      ++length;
    ++found;
    if (pass >= 1 && pass <= NTSPS) {
      t.NTUST(1, pass) = length;
      t.NTUST(2, pass) = n;
    } else {
      unknownPass = true;
    }
    if (length > most) {
      most = length;
      largestPass = pass;
    }
    n += length;
  }
  t.NTUGS = std::max(most, 1);
  // The limit shrinks with the number of passes: 4 passes allow 637 groups in the largest one. The
  // range check above keeps the divisor from being zero.
  const int limit = 2550 / NTSPS;
  // The message names the pass with the most groups.
  if (t.NTUGS > limit) raiseStatusMessage(3035, status, {}, {t.NTUGS, largestPass, limit});
  // As each run is a different pass, NTSPS runs without an unknown one prove that every pass from
  // 1 to NTSPS has a group.
  if (found != NTSPS || unknownPass) raiseStatusMessage(3015, status);
  monitor();
}

// Shifts the passes of the short rows by one position, so that 1 1 2 0 becomes 0 1 1 2, and a
// second call restores them. Level 2 is left alone, as IRTSGP numbers the groups anew.
void IRTSTR(int NTURM, int NTURW, int& JTPBT, TubeGroups& map, int levelA, int levelB, int JTPBN,
            int MONTR, int& status) {
  for (int r = 1; r <= NTURW; ++r) {
    if (!shortRow(JTPBN, r)) continue;
    if (JTPBT == 1) {
      // Runs downwards so that each pass is copied before its position is overwritten; the
      // opposite shift runs upwards for the same reason.
      for (int k = NTURM; k >= 2; --k)
        map.tubeMap(k, r, 1) = map.tubeMap(k - 1, r, 1);
      map.tubeMap(1, r, 1) = 0;
    } else {
      for (int k = 1; k <= NTURM - 1; ++k)
        map.tubeMap(k, r, 1) = map.tubeMap(k + 1, r, 1);
      map.tubeMap(NTURM, r, 1) = 0;
    }
  }
  JTPBT = JTPBT == 1 ? 2 : 1;
  if (levelA == 1) WRTSTR(NTURM, NTURW, JTPBT, map, levelA, levelB, JTPBN, MONTR, status);
}

}  // namespace keld::engine
