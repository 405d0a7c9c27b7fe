#pragma once
// Common data blocks of the thermal calculation: the X-side inlet state, the
// position of the element being calculated that the X-side functions quote in
// their messages, the X-side gas content that the radiation set-up leaves for
// the element heat transfer, the counts of the representative tube groups, and
// the unit dimensions of the written results.

#include <cassert>
#include <cstddef>

#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

// Storage of the representative tube group arrays, words: the limits that
// the initial calculations check (3002) before the groups are formed.
inline constexpr int kTubeMapWords = 13466;     // NTUPG, 2 (NTURWQ + 1) NTURMQ
inline constexpr int kGroupTableWords = 20000;  // NTUGP, 3 NTURMQ NTURWQ
inline constexpr int kGroupFeedWords = 13333;   // NTUSG, 2 NTUGM NTURWQ
inline constexpr int kGroupListWords = 50000;   // NTUSS, 5 NTUGT
// The longest row that the tube map holds (one row: 2 x 2 x 3366 <= 13466).
inline constexpr int kTubesPerRowMax = kTubeMapWords / 4;

// /UARINL/: X-side inlet stream state (SI units).
struct UARINL {
  float GHARIU = 0.0f;  // humidity ratio, kg water vapour per kg dry air
  float PSARIU = 0.0f;  // static pressure, Pa
  float SHARIU = 0.0f;  // specific enthalpy per kg of humid air, J/kg
  float TTARIU = 0.0f;  // temperature, K (below 173 K counts as not given)
  float TTARAU = 0.0f;  // flux-weighted mean inlet temperature of the inlet distribution, K
  // Lowest and highest X-side temperature entering the bundle, K, set by the
  // marching at the start of every rating (both TTARIU with a uniform inlet):
  // the bounds of the step balances.
  float TTARNU = 0.0f;
  float TTARXU = 0.0f;
};

// Position of the element being calculated, recorded by the tube marching (tube,
// pass and row) and by the design search (tube step) for the messages of the
// X-side functions.
struct MessagePosition {
  int tube = 0;
  int pass = 0;
  int row = 0;
  int step = 0;
};

// Representative tube groups, engine-wide storage without a block of its
// own: the counts that the set-up of the groups leaves for the size checks of
// the initial calculations and for the marching schemes.
struct TubeGroups {
  int NTUGM = 0;  // largest number of groups in any row
  int NTUGT = 0;  // groups of all rows; 10000 marks a failed grouping attempt
  int NTUGS = 0;  // largest number of groups in one pass

  // The arrays of the groups. Their shapes follow the bundle of the case
  // (NTURM positions across a row, NTURW rows, NTUGM groups in a row), as the
  // engine's adjustable arrays do, over storage sized by the limits that the
  // initial calculations check before the groups are formed. NTURM and NTURW
  // are set by the grouping from NTURMQ and NTURWQ; the accessors check each
  // index in debug builds.
  int NTURM = 0;
  int NTURW = 0;
  // NTUPG(k, r, plane), k = 1..NTURM, r = 0..NTURW, plane 1..2: tube map.
  // Plane 1 the pass of each position (0 no tube), plane 2 its group within
  // the row; row 0 holds the inlet distribution column (plane 1) and the
  // inlet group (plane 2) of each position.
  FArray<int, kTubeMapWords> NTUPG;
  // NTUGP(g, r, item), g = 1..NTURM, r = 1..NTURW: (1) position of the
  // representative tube, (2) tubes in the group, (3) pass; 0 after the last
  // group of a row.
  FArray<int, kGroupTableWords> NTUGP;
  // NTUSG(g, r, item), g = 1..NTUGM, r = 1..NTURW: (1) group of row r - 1
  // feeding the representative tube (row 1: the inlet group), (2) its inlet
  // group.
  FArray<int, kGroupFeedWords> NTUSG;
  // NTUSS(item, n), n = 1..NTUGT: the group list sorted by pass, then row:
  // (1) pass, (2) row, (3) group in the row, (4) feeding group, (5) inlet group.
  FArray<int, kGroupListWords> NTUSS;
  // NTUST(1, p) groups of pass p, NTUST(2, p) index in NTUSS of its first group.
  FArray<int, 2, NTSPSA> NTUST;
  // NTUGR(g): tubes of the groups with index g summed over all rows.
  FArray<int, kTubesPerRowMax> NTUGR;

  // Back to the start values (every count and word 0), without touching the
  // pages of the arrays that no case has written.
  void clear();

  int& tubeMap(int k, int r, int plane) { return NTUPG.flat(mapIndex(k, r, plane)); }
  int tubeMap(int k, int r, int plane) const { return NTUPG.flat(mapIndex(k, r, plane)); }
  int& group(int g, int r, int item) { return NTUGP.flat(groupIndex(g, r, item)); }
  int group(int g, int r, int item) const { return NTUGP.flat(groupIndex(g, r, item)); }
  int& feed(int g, int r, int item) { return NTUSG.flat(feedIndex(g, r, item)); }
  int feed(int g, int r, int item) const { return NTUSG.flat(feedIndex(g, r, item)); }
  int& listEntry(int item, int n) { return NTUSS.flat(listIndex(item, n)); }
  int listEntry(int item, int n) const { return NTUSS.flat(listIndex(item, n)); }

  std::size_t mapIndex(int k, int r, int plane) const {
    assert(k >= 1 && k <= NTURM && r >= 0 && r <= NTURW && plane >= 1 && plane <= 2);
    return static_cast<std::size_t>(k - 1) +
           static_cast<std::size_t>(NTURM) *
               (static_cast<std::size_t>(r) + static_cast<std::size_t>(NTURW + 1) * (plane - 1));
  }
  std::size_t groupIndex(int g, int r, int item) const {
    assert(g >= 1 && g <= NTURM && r >= 1 && r <= NTURW && item >= 1 && item <= 3);
    return static_cast<std::size_t>(g - 1) +
           static_cast<std::size_t>(NTURM) *
               (static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(NTURW) * (item - 1));
  }
  std::size_t feedIndex(int g, int r, int item) const {
    assert(g >= 1 && g <= NTUGM && r >= 1 && r <= NTURW && item >= 1 && item <= 2);
    return static_cast<std::size_t>(g - 1) +
           static_cast<std::size_t>(NTUGM) *
               (static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(NTURW) * (item - 1));
  }
  static std::size_t listIndex(int item, int n) {
    assert(item >= 1 && item <= 5 && n >= 1);
    return static_cast<std::size_t>(item - 1) + 5 * static_cast<std::size_t>(n - 1);
  }
};

// /WHUNIT/: unit results of the final calculations, in alphabetical order of
// the names: surfaces, the unit dimensions (m) that the final-calculation
// driver forms, coefficients, resistances and heat loads.
struct WHUNIT {
  float ARBNBW = 0.0f;      // bare surface per bundle, m2
  float ARBNEW = 0.0f;      // external surface per bundle, m2
  float ARTFTW = 0.0f;      // total external surface of the unit, m2
  float ARRTBW = 0.0f;      // ratio of external to bare surface
  float DDUNDW = 0.0f;      // unit depth: the bundle depth
  float DDUNLW = 0.0f;      // unit length: bundle length and both header depths
  float DDUNWW = 0.0f;      // unit width over all bundles of all bays
  FArray<float, 4> ESARFW;  // mean fin efficiency per fin type
  float HRTFBW = 0.0f;      // tube-side fouling resistance, m2 K/W
  float HRTSBW = 0.0f;      // tube-side film resistance, m2 K/W
  float HRTWBW = 0.0f;      // wall resistance, m2 K/W
  float HRTXBW = 0.0f;      // overall resistance, m2 K/W
  float HRXFBW = 0.0f;      // X-side fouling resistance, m2 K/W
  float HRXSBW = 0.0f;      // X-side film resistance, m2 K/W
  float HTFACW = 1.0f;      // heat-transfer factor of the checking option
  float HTFRCW = 0.0f;      // its reciprocal: actual over required area
  float HTTSBW = 0.0f;      // tube-side film coefficient, W/m2 K
  float HTXSBW = 0.0f;      // X-side film coefficient, W/m2 K
  float HUTXBW = 0.0f;      // overall coefficient on the bare surface, W/m2 K
  float QDRTUW = 0.0f;      // duty ratio
  FArray<float, 3> QDTSTW;  // tube-side heat load: vapour or gas, two-phase, liquid, W
  FArray<float, 3> QDXSTW;  // X-side heat load: sensible, latent, liquid, W
  FArray<float, 2> QDTOTW;  // total heat load, tube side and X side, W
  float TDEFMW = 0.0f;      // effective mean temperature difference, K
};

// Water and carbon dioxide content of the X-side gas for the X-side radiation
// (mole fractions of the X-side stream), set by the radiation set-up of the
// initial calculations; 0 for air.
struct XsideRadiation {
  float FNWARQ = 0.0f;
  float FNCARQ = 0.0f;
};

extern UARINL uarinl;
extern MessagePosition messagePosition;
extern TubeGroups tubeGroups;
extern WHUNIT whunit;
extern XsideRadiation xsideRadiation;

// Returns the thermal blocks to their start values.
void resetThermalBlocks();

}  // namespace keld::engine
