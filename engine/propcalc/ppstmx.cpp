/*
 * Creates a mixture stream in the shared property tables out of two parts that are treated as
 * components 1 and 2. PPSTMX first checks that everything fits, then reserves the stream and its
 * levels, and for each level asks the generation calls for bubble and dew points, lets mixtureGrid
 * choose the temperatures and evaluates both parts at each of them. PPMXPT joins the two records
 * into one, which is spread over the curve, liquid, vapour and phase tables. The completion calls
 * come last because they find the level's data in those tables by its number.
 */
#include "engine/propcalc/ppstmx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppmxpt.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

constexpr int kCubic = 1;
constexpr int kTemperatureGiven = 1;
// Depth of PPEVAL that fills every slot its option asks for.
constexpr int kFullRecord = 3;
// Below this temperature steam counts as condensed for the vapour table.
constexpr float kSteamBoiling = 373.15f;
// Temperatures closer than this count as one curve point.
constexpr float kSameTemperature = 0.01f;

// One temperature of a mixture level's curve: a plain point, the bubble point
// or the dew point.
enum class Mark { kPlain, kBubble, kDew };
struct GridPoint {
  float t;
  Mark mark;
};

// The temperatures of the source level's curve with the mixture's bubble and
// dew temperatures (0 = none) put in: see PPSTMX.
std::vector<GridPoint> mixtureGrid(int ls, float tb, float td) {
  const int n = std::clamp(pplevd.IBUBDW(3, ls), 0, kPpCurvePoints);
  const int ib = pplevd.IBUBDW(1, ls);
  const int id = pplevd.IBUBDW(2, ls);
  // The source's own bubble point is dropped when it stands first; with skipEnds its bubble and
  // dew points go wherever they stand. Points too close to the last one kept are dropped as well.
  auto candidates = [&](bool skipEnds) {
    std::vector<GridPoint> kept;
    for (int k = 1; k <= n; ++k) {
      if (k == 1 && ib == 1) continue;
      if (skipEnds && (k == ib || k == id)) continue;
      const float t = pptabs.THXTAB(k, 1, ls);
      if (!kept.empty() && std::fabs(t - kept.back().t) < kSameTemperature) continue;
      kept.push_back({t, Mark::kPlain});
    }
    return kept;
  };
  std::vector<GridPoint> grid = candidates(false);
  // Room is needed for the mixture's own bubble and dew points. A source curve of 26 points with
  // its bubble point first and dew point last keeps 25 in the first pass and 24 in the second, so
  // both new points bring it to 26.
  if (grid.size() >= 25) grid = candidates(true);

  // A marked point replaces plain points at the same temperature but never another marked one. It
  // goes in before the first hotter point, so the grid stays in rising order.
  auto insert = [&grid](float t, Mark mark) {
    std::erase_if(grid, [t](const GridPoint& g) {
      return g.mark == Mark::kPlain && std::fabs(g.t - t) < kSameTemperature;
    });
    auto at = std::find_if(grid.begin(), grid.end(), [t](const GridPoint& g) { return g.t > t; });
    at = grid.insert(at, {t, mark});
    // A dew point at the very start would leave the curve without a point below it, so one is
    // added 5 degrees colder.
    if (mark == Mark::kDew && at == grid.begin())
      grid.insert(grid.begin(), {t - 5.0f, Mark::kPlain});
  };
  if (tb > 0.0f) insert(tb, Mark::kBubble);
  if (td > 0.0f) insert(td, Mark::kDew);
  return grid;
}

template <typename T> FArray<T, 2> two(T a, T b) {
  FArray<T, 2> v;
  v(1) = a;
  v(2) = b;
  return v;
}

// Counts from 1 and gives 0 for none, the convention of the IBUBDW indices it is stored in.
int indexOf(const std::vector<GridPoint>& grid, Mark mark) {
  for (std::size_t k = 0; k < grid.size(); ++k)
    if (grid[k].mark == mark) return static_cast<int>(k) + 1;
  return 0;
}

// The long name of a mixture level.
std::string mixtureName(int part1, int part2, float w) {
  static const Layout kName(R"L("= Stream",I2," (",F4.1,"%) + ",A5," (",F4.1,"%)")L");
  // The cap prints a full share as 99.9, since 100.0 does not fit the four characters of F4.1.
  const float first = 100.0f * std::min(1.0f - w, 0.999f);
  const float second = 100.0f * std::min(w, 0.999f);
  const std::string what = part2 == kMixAir ? " AIR " : "STEAM";
  return fixedText(formatInternal(kName, {part1, first, what, second}), 40);
}

}  // namespace

// Steps: the place of the new stream and its levels; the two parts' phases
// and molar masses; then for each level of part 1 the mixture's bubble and
// dew points, its temperature grid, the points from the last to the first
// (vapour fraction, the parts' records, the mixture record) and the
// completion, name and printout of the level.
void PPSTMX(int part1, int part2, float w, int& stream, MessageCounts& counters) {
  if (!validStream(part1)) return;
  PPSTRD& st = ppstrd;
  PPLEVD& lv = pplevd;
  const int f1 = st.LEVRNG(1, part1);
  const int l1 = st.LEVRNG(2, part1);
  if (!validLevel(f1) || !validLevel(l1) || l1 < f1) return;
  // New levels go behind the highest level in use, so gaps between used levels are not filled.
  int smax = 0, lmax = 0;
  for (int l = 1; l <= kPpLevels; ++l) {
    if (lv.LEVSTR(l) == 0) continue;
    smax = std::max(smax, lv.LEVSTR(l));
    lmax = l;
  }
  const int n = l1 - f1 + 1;
  // A given number may be an existing stream or the next one, but may not leave a gap. With stream
  // 0, a highest number of 14 gives 15, and 15 is refused.
  if (stream < 0 || stream >= 16 || stream > smax + 1) return;
  if (stream == 0 && smax > 14) return;
  if (lmax + n > kPpLevels) return;

  // Part 2: a stream, or a databank component (two-phase steam is water).
  const bool databank = part2 < 1;
  int code = 0;
  int ph2 = 1;
  float m2 = 18.0f;
  if (databank) {
    // The databank code is the negated part number, except that two-phase steam, -3, takes code 1
    // like steam. Part number 0 gives code 0 and is refused.
    code = part2 == kMixTwoPhaseSteam ? 1 : -part2;
    if (code < 1 || code > 40) return;
    if (part2 == kMixAir) m2 = 28.4f;
    if (part2 == kMixTwoPhaseSteam) ph2 = 2;
  } else {
    if (!validStream(part2) || !validLevel(st.LEVRNG(1, part2))) return;
    m2 = st.WMSTRM(part2);
    ph2 = lv.KPHASE(st.LEVRNG(1, part2));
  }
  const float m1 = st.WMSTRM(part1);
  // Both molar masses are divisors below, so they must be set and positive before anything is
  // stored.
  if (VALSET(m1) != 1 || VALSET(m2) != 1 || m1 <= 0.0f || m2 <= 0.0f) return;

  const int given = stream;
  if (stream == 0) stream = smax + 1;
  const int s = stream;
  // The three pairs of first and last level all get the same range.
  for (int k = 1; k <= 5; k += 2) {
    st.LEVRNG(k, s) = lmax + 1;
    st.LEVRNG(k + 1, s) = lmax + n;
  }
  const int ph1 = lv.KPHASE(f1);
  st.KNELOK(s) = 0;
  st.MIXCUR = s;
  st.MIXPHS(1, s) = ph1;
  st.MIXPHS(2, s) = ph2;
  st.MIXPRT(1, s) = part1;
  st.MIXPRT(2, s) = part2;
  // The two parts are the two components of the flash routines.
  st.ICOMP1(s) = 1;
  st.ICOMPN(s) = 2;
  // Turns mass fractions into mole fractions. With w = 0.5, m1 = 36 and m2 = 18 the mole numbers
  // are 0.0139 and 0.0278, so z1 is 1/3, z2 is 2/3 and the mixture's molar mass is 24.
  const float a1 = (1.0f - w) / m1;
  const float z1 = a1 / (a1 + w / m2);
  const float z2 = 1.0f - z1;
  st.MIXFRC(s) = w;
  st.WMSTRM(s) = z1 * m1 + z2 * m2;
  st.KSIGOK(s) = st.KSIGOK(part1);

  // The calls below work on this copy of the control settings; it is written back to ICTLC at the
  // end, also after a refused level.
  IoControl ctl;
  ctl.fill(0);
  for (int k = 1; k <= 7; ++k)
    ctl(k) = ppcntl.ICTLC(k);
  const FArray<int, 2> phases = two(ph1, ph2);
  const FArray<float, 2> wp = two(1.0f - w, w);
  GenerationCalls& calls = generationCalls();

  for (int i = 0; i < n; ++i) {
    const int ls = f1 + i;
    const int lm = lmax + 1 + i;
    const float p = lv.PLEVEL(ls);
    lv.PLEVEL(lm) = p;
    lv.LEVSTR(lm) = s;
    lv.KDSRC(lm) = 1;
    lv.IBUBDW(1, lm) = 0;
    lv.IBUBDW(2, lm) = 0;
    lv.IPMODE(lm) = lv.IPMODE(ls);
    lv.TRANGE(1, lm) = lv.TRANGE(1, ls);
    lv.TRANGE(2, lm) = lv.TRANGE(2, ls);
    ppdiff.KSTRTY(lm) = ppdiff.KSTRTY(ls);
    const int srcBubble = lv.IBUBDW(1, ls);
    const int srcDew = lv.IBUBDW(2, ls);
    const int srcPoints = std::clamp(lv.IBUBDW(3, ls), 0, kPpCurvePoints);
    const float tb1 = srcBubble > 0 ? pptabs.THXTAB(srcBubble, 1, ls) : 0.0f;
    // The level counts as two-phase unless both parts are liquid or both are vapour.
    lv.KPHASE(lm) = 2;
    if (ph2 == 0 && lv.KPHASE(ls) == 0) lv.KPHASE(lm) = 0;
    if (ph2 == 1 && lv.KPHASE(ls) == 1) lv.KPHASE(lm) = 1;
    const int phase = lv.KPHASE(lm);

    // Bubble and dew points of the mixture, by component number 1 and 2.
    std::array<float, 2> z{z1, z2};
    std::array<float, 2> xw{z1, z2};
    std::array<float, 2> kw{};
    float td = 0.0f, tb = 0.0f, x1Td = 0.0f;
    // A dew point is looked for when either part is two-phase, a bubble point only when both are.
    // Otherwise the temperature stays 0 and mixtureGrid puts in no mark for it.
    if (ph1 == 2 || ph2 == 2) {
      td = srcDew > 0 ? pptabs.THXTAB(srcDew, 1, ls)
                      : (srcPoints > 0 ? pptabs.THXTAB(srcPoints, 1, ls) : 373.15f);
      int status = 0;
      calls.PPDEWT(1, 2, kSteamMixtureMethod, td, p, xw, z, kw, status);
      float h = 0.0f, slope = 0.0f;
      // The fraction of part 1 at the mixture's dew point is the reference from which its
      // condensation is counted in the point loop.
      PPTVAL(part1, kCubic, kTemperatureGiven, p, td, h, x1Td, slope, status);
    }
    if (ph1 == 2 && ph2 == 2) {
      tb = tb1 > 0.0f ? tb1 : (srcPoints > 0 ? pptabs.THXTAB(1, 1, ls) : 373.15f);
      std::array<float, 2> yw{z1, z2};
      int status = 0;
      calls.PPBUBT(1, 2, kSteamMixtureMethod, tb, p, z, yw, kw, status);
    }

    const std::vector<GridPoint> grid = mixtureGrid(ls, tb, td);
    const int count = static_cast<int>(grid.size());
    if (count < 1 || count > kPpCurvePoints) {
      // The tables hold 26 curve points: the stream is not made.
      const std::array<int, 1> iv{lm};
      PPMSGW(ctl, kPpError, 35, s, 0.0f, "NORV ", 1, iv, {}, counters);
      // The levels already finished are released too, and the caller's stream number is given
      // back. The loop is left by break rather than return so that the control settings are still
      // restored.
      for (int l = lmax + 1; l <= lmax + n; ++l)
        lv.LEVSTR(l) = 0;
      for (int k = 1; k <= 6; ++k)
        st.LEVRNG(k, s) = 0;
      st.MIXCUR = 0;
      stream = given;
      break;
    }
    const int ib = indexOf(grid, Mark::kBubble);
    const int id = indexOf(grid, Mark::kDew);
    const int below = static_cast<int>(std::count_if(
        grid.begin(), grid.end(), [](const GridPoint& g) { return g.t < kSteamBoiling; }));
    // The vapour table starts at the first grid point at or above kSteamBoiling, but not below the
    // bubble point. With four colder points and no bubble point it starts at point 5, which
    // becomes vapour row 1.
    const int vapourStart = std::max({below + 1, ib, 1});
    lv.IBUBDW(1, lm) = ib;
    lv.IBUBDW(2, lm) = id;
    lv.IBUBDW(3, lm) = count;

    PropertyPoint prev;
    prev.fill(kUnset);
    int nlq = 0, nvp = 0;
    // The points run from hot to cold because each record is handed on to PPMXPT as prev for the
    // next one; the hottest point has no predecessor, which the flag j < count tells it.
    for (int j = count; j >= 1; --j) {
      const float t = grid[static_cast<std::size_t>(j - 1)].t;
      // A row of 0 means the point is not stored in that phase's table. Liquid rows carry the
      // number of the curve point, vapour rows are counted from vapourStart.
      int lrow = j;
      if (phase == 1 || (id > 0 && j > id) || j > kPpTablePoints || (j == 1 && count == 26))
        lrow = 0;
      int vrow = j - vapourStart + 1;
      if (phase == 0 || vrow > kPpTablePoints || vrow < 1) vrow = 0;

      // Vapour fraction and phase compositions of the two parts.
      FArray<float, 2> xp = two(z1, z2);
      FArray<float, 2> yp = xp;
      int iqmass = 0;
      float vf = 0.0f;
      // The order of these cases matters: the single-phase ends are settled first, then parts that
      // stay in different phases, and only then the points where the parts share a phase change.
      if (phase == 0) {
        vf = 0.0f;
      } else if (phase == 1) {
        vf = 1.0f;
      } else if (ib > 0 && t <= tb) {
        vf = 0.0f;
      } else if (id > 0 && t >= td) {
        vf = 1.0f;
      } else if (lv.KPHASE(ls) == 0 && ph2 == 1) {
        // Part 1 stays liquid and part 2 vapour, so the vapour mole fraction is simply the mole
        // fraction of part 2.
        vf = z2;
        xp = two(1.0f, 0.0f);
        yp = two(0.0f, 1.0f);
      } else if (lv.KPHASE(ls) == 1 && ph2 == 0) {
        vf = z1;
        xp = two(0.0f, 1.0f);
        // Up to part 1's own bubble temperature its curve tells nothing about evaporation, so the
        // split comes from a flash of the two components.
        yp = two(1.0f, 0.0f);
      } else if (t <= tb1) {
        std::array<float, 2> x{}, y{};
        float v = 0.5f;
        int status = 0;
        calls.PPFLSH(1, 2, kSteamMixtureMethod, t, p, z, x, y, v, kw, status);
        vf = v;
        xp = two(x[0], x[1]);
        yp = two(y[0], y[1]);
      } else {
        float tt = t, h = 0.0f, x1 = 0.0f, slope = 0.0f;
        int status = 0;
        PPTVAL(part1, kCubic, kTemperatureGiven, p, tt, h, x1, slope, status);
        // The vapour mass falls by what part 1 has condensed since the dew point. With w = 0.2,
        // x1Td = 1 and x1 = 0.5 it is 1 - 0.8 * 0.5 = 0.6. This is a mass fraction, unlike the
        // mole fractions of the other cases, and iqmass says so.
        vf = std::clamp(1.0f - (1.0f - w) * (x1Td - x1), 0.0f, 1.0f);
        iqmass = 1;
        // Part 1 alone condenses: the vapour holds all of part 2.
        const float v1 = std::max(vf - w, 0.0f) / m1;
        const float v2 = w / m2;
        xp = two(1.0f, 0.0f);
        // Of the 0.6 in the example above 0.2 is part 2 and 0.4 part 1; with molar masses 18 and
        // 36 both give 0.0111 moles, so the vapour is half and half.
        yp = two(v1 / (v1 + v2), v2 / (v1 + v2));
      }

      PropertyPoint rec1, rec2, out;
      rec1.fill(0.0f);
      rec2.fill(0.0f);
      // Both parts are evaluated at the same pressure and temperature, entered in places 21 and 22
      // of their records.
      rec1(21) = p;
      rec1(22) = t;
      rec2(21) = p;
      rec2(22) = t;
      int status = 0;
      PPEVAL(part1, kEvalPhaseFractions, kTemperatureGiven, 0, kFullRecord, rec1, status);
      if (databank) {
        calls.PPDBPT(code, kEvalPhaseFractions, kTemperatureGiven, 0, 0, rec2, status);
      } else {
        PPEVAL(part2, kEvalPhaseFractions, kTemperatureGiven, 0, kFullRecord, rec2, status);
      }
      PPMXPT(phase, phases, iqmass, j < count ? 1 : 0, prev, rec1, rec2, xp, yp, wp, tb, td, vf,
             out);
      prev = out;

      if (lrow > 0) {
        pptabs.LIQTAB(lrow, 1, lm) = t;
        for (int c = 2; c <= 6; ++c)
          pptabs.LIQTAB(lrow, c, lm) = out(c - 1);
        pptabs.WMTAB(lrow, 1, lm) = out(37);
        // The rows are filled downwards, so the highest row met is the one that counts.
        nlq = std::max(nlq, lrow);
      }
      if (vrow > 0) {
        pptabs.VAPTAB(vrow, 1, lm) = t;
        for (int c = 2; c <= 5; ++c)
          pptabs.VAPTAB(vrow, c, lm) = out(c + 9);
        pptabs.WMTAB(vrow, 2, lm) = out(38);
        nvp = std::max(nvp, vrow);
      }
      pptabs.THXTAB(j, 1, lm) = out(22);
      pptabs.THXTAB(j, 2, lm) = out(23);
      pptabs.THXTAB(j, 3, lm) = out(24);
      pptabs.HLATPT(j, lm) = out(8);
      // The phase table takes the same point under the same index j, so its bubble and dew indices
      // and point count equal those of the curve.
      ppeqtb.TPHPT(j, lm) = out(22);
      ppeqtb.HLIQPT(j, lm) = out(35);
      ppeqtb.HVAPPT(j, lm) = out(36);
      ppeqtb.WMLPT(j, lm) = out(37);
      ppeqtb.WMVPT(j, lm) = out(38);
    }
    lv.NLQPTS(lm) = nlq;
    lv.NVPPTS(lm) = nvp;

    // Completion as the property-package driver completes a level.
    ppeqtb.IBUBPT(lm) = ib;
    ppeqtb.IDEWPT(lm) = id;
    ppeqtb.NPHPT(lm) = count;
    ppeqtb.PPHPT(lm) = p;
    ppeqtb.KLSRC1(lm) = 2;
    ppeqtb.KLSRC2(lm) = 2;
    calls.PPTHXD(lm, lv.KPHASE);
    if (phase == 2) {
      calls.PPEQTX(lm);
      calls.PPMWDF(ctl, lm, lv.LEVSTR, pptabs.THXTAB, st.WMSTRM, counters);
    }
    calls.PPLVFN(ctl, lm, 0, counters);
    // The name is stored before PPWTAB is called for the level.
    ppindt.SNAMEL(lm) = mixtureName(part1, part2, w);
    propertySeams().PPWTAB(ctl, 0, 2, lm, 0);
  }
  for (int k = 1; k <= 7; ++k)
    ppcntl.ICTLC(k) = ctl(k);
}

}  // namespace keld::engine
