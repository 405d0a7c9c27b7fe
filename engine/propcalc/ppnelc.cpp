/*
 * Fills the property tables of a stream level or of a single component by asking the NEL40
 * databank point by point. Each question goes through request, which returns all results in one
 * NelResult, and the status then goes to a Reporter that decides on messages. PPNELC reads the
 * temperature grid from ppgrid and the bubble and dew data from ppbudw, so both must be filled for
 * the level before the call; PPNELP chooses its own temperatures from the run's range. PPMFRC
 * works separately on the databank's working set, and installNel40Tables makes the two table
 * routines reachable through the property seams.
 */
#include "engine/propcalc/ppnelc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/propdata_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

// Requests of the databank.
constexpr int kNelConstants = 1;
constexpr int kNelLiquid = 2;
constexpr int kNelVapour = 3;
constexpr int kNelSaturated = 4;
constexpr int kNelIdealGas = 7;
constexpr int kNelMethod = 1;

// Kinds of the databank's notes.
constexpr int kNoteSaturation = 1;
constexpr int kNoteIdealGas = 2;
constexpr int kNoteLiquid = 3;
constexpr int kNoteVapour = 4;

// ln 0.95: the pressure step of the bubble- and dew-point slopes.
constexpr float kLnStep = -0.051293306f;
// Liquid enthalpy offset of a pure liquid water stream, J/kg.
constexpr float kWaterLiquidOffset = 2.547e6f;

// Severity of a request status: 0 none, 1 error, 2 warning.
constexpr int kNoMessage = 0;
constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;

// The order of the tests matters: 104, 105 and all above 200 are errors, then 103 is silent for a
// mixture, and the remaining positive values are warnings. So 304 is an error, while 103 is a
// warning only for a single component.
int severityOf(int status, bool mixture) {
  if (status <= 0) return kNoMessage;
  if (status > 200 || status == 104 || status == 105) return kErrorSeverity;
  if (mixture && status == 103) return kNoMessage;
  return kWarningSeverity;
}

// A word beyond the end of the record reads as 0, so a short record is allowed.
int word(std::span<const int> ioctrl, int k) {
  return k <= static_cast<int>(ioctrl.size()) ? ioctrl[static_cast<std::size_t>(k - 1)] : 0;
}

// A value of the databank in the store: its unset marker becomes the store's.
float stored(float v) { return v == kNelUnset ? kUnset : v; }

// One request of the databank and its results.
struct NelResult {
  NelConstants constants;
  NelValues liq, vap, liqT, liqP, vapT, vapP;
  NelStatuses liqStatus, vapStatus;
  std::array<std::string, kNelSlots> names;
  std::array<int, kNelSlots> polar{};
  int phase = 0;
  int status = 0;

  float molarMass() const { return stored(constants(1)); }
  float liquid(int k) const { return stored(liq(k)); }
  float vapour(int k) const { return stored(vap(k)); }
};

NelResult request(int option, float t, float p, std::span<const int> codes,
                  std::span<const float> x) {
  NelResult r;
  // The number of components follows from codes, so x must hold at least as many fractions.
  const int nc = static_cast<int>(codes.size());
  NELPRP(option, kNelMethod, t, p, nc, codes, x, r.phase,
         std::span<std::string>(r.names.data(), codes.size()),
         std::span<int>(r.polar.data(), codes.size()), r.constants, r.liq, r.vap, r.liqT, r.liqP,
         r.vapT, r.vapP, r.liqStatus, r.vapStatus, r.status);
  return r;
}

// The messages of the requests of one table: a numbered message when the
// severity changes or the page is full, then the databank's note.
struct Reporter {
  std::span<int> ioctrl;
  MessageCounts& counts;
  int number;    // 35 (stream data set) or 34 (component data set)
  int n;         // stream, or databank code
  int set;       // stream data set, or component data set
  bool mixture;  // the mixture rules of the severity
  // Severity of the last numbered message. Good results do not reset it: warning, good, warning
  // gives one numbered message and two notes.
  int last = kNoMessage;

  void report(const NelResult& r, int note, float t) {
    const int severity = severityOf(r.status, mixture);
    if (severity == kNoMessage) return;
    // With both words 0, as in a short record, the page counts as full and each note gets its
    // numbered message.
    if (severity != last || word(ioctrl, 4) >= word(ioctrl, 3)) {
      const std::array<int, 1> iv{set};
      if (severity == kErrorSeverity) {
        PPMSGW(ioctrl, kPpError, number, n, 0.0f, "NEL40", 1, iv, {}, counts);
      } else {
        PPMSGW(ioctrl, kPpWarning, number, n, 0.0f, "     ", 1, iv, {}, counts);
      }
      last = severity;
    }
    PPMSGN(ioctrl, note, t, r.liqStatus, r.vapStatus, r.status);
  }
};

void refuseLevel(std::span<int> ioctrl, int stream, int level, MessageCounts& counts) {
  const std::array<int, 1> iv{level};
  PPMSGW(ioctrl, kPpError, 35, stream, 0.0f, "NEL40", 1, iv, {}, counts);
}

}  // namespace

// Steps: table shape from the grid's bubble and dew indices; the liquid,
// vapour and curve values at each grid point; the extra bubble and dew
// points; the slopes in ln P. Each request's status goes to the reporter.
void PPNELC(std::span<int> ioctrl, int level, MessageCounts& counts) {
  if (!validLevel(level)) return;
  const int s = pplevd.LEVSTR(level);
  // The components of a stream lie in one unbroken range c1 to c2; an invalid stream yields 0 and
  // is refused below.
  const int c1 = validStream(s) ? ppstrd.ICOMP1(s) : 0;
  const int c2 = validStream(s) ? ppstrd.ICOMPN(s) : 0;
  const int n = ppgrid.NGRID;
  const int b = ppgrid.IBUBG;
  const int d = ppgrid.IDEWG;
  if (c1 < 1 || c2 > kPpComponents || c1 > c2 || n < 1 || n > kPpTablePoints || b < 0 || b > n ||
      d < 0 || d > n) {
    refuseLevel(ioctrl, s, level, counts);
    return;
  }
  const auto nc = static_cast<std::size_t>(c2 - c1 + 1);
  std::array<int, kNelSlots> codes{};
  for (int c = c1; c <= c2; ++c)
    codes[static_cast<std::size_t>(c - c1)] = ppcmpd.KCCODE(c);
  const std::span<const int> code(codes.data(), nc);
  auto fractions = [&](auto get) {
    std::array<float, kNelSlots> x{};
    for (int c = c1; c <= c2; ++c)
      x[static_cast<std::size_t>(c - c1)] = get(c);
    return x;
  };
  auto ask = [&](int option, float t, float p, const std::array<float, kNelSlots>& x) {
    return request(option, t, p, code, std::span<const float>(x.data(), nc));
  };
  Reporter reporter{ioctrl, counts, 35, s, level, true};
  const float p = ppgrid.PGRID;
  const float tb = ppbudw.TBUBL;
  const float td = ppbudw.TDEWP;

  PPLEVD& lv = pplevd;
  PPTABS& tab = pptabs;
  PPEQTB& eq = ppeqtb;
  // The indices start as those of the grid and move below when a bubble or dew point is added.
  lv.IBUBDW(1, level) = b;
  lv.IBUBDW(2, level) = d;
  lv.IBUBDW(3, level) = n;
  int nl = 0, nv = 0, badd = 0, dadd = 0;
  bool close = false;
  // No phase change on the grid and a constant vapour fraction mean a single-phase level. Only
  // this branch sets KPHASE; otherwise the value already stored decides which phases are asked
  // for.
  if (b == 0 && d == 0 && std::fabs(ppgrid.VFGRID(n) - ppgrid.VFGRID(1)) < 0.001f) {
    if (ppgrid.VFGRID(1) <= 0.9f) {
      lv.KPHASE(level) = 0;
      nl = n;
    } else {
      lv.KPHASE(level) = 1;
      nv = n;
    }
  } else {
    // Liquid points run from the grid start to the dew point, vapour points from the bubble point
    // to the grid end. With n = 10, b = 3 and d = 8 both counts are 8, and grid point 3 is vapour
    // row 1.
    nl = d == 0 ? n : d;
    nv = b < 2 ? n : n - b + 1;
    // The grid starts above the bubble point, so that point is put in front and the others move up
    // by one: n = 10 and d = 8 become 11 and 9.
    if (b == 0 && 0.9f * ppgrid.TGRID(1) < tb) {
      lv.IBUBDW(1, level) = 1;
      lv.IBUBDW(2, level) += 1;
      lv.IBUBDW(3, level) += 1;
      badd = 1;
    }
    if (d == 0) {
      lv.IBUBDW(3, level) += 1;
      // The added dew point is the last row, so this index is set after the total has been raised.
      lv.IBUBDW(2, level) = lv.IBUBDW(3, level);
      dadd = 1;
    }
    // Bubble and dew point less than 0.1 K apart are treated as one phase each. With n = 10, b = 4
    // and d = 5 the liquid ends at point 4 and the vapour begins at point 5.
    if (b > 0 && d > 0 && std::fabs(ppgrid.TGRID(d) - ppgrid.TGRID(b)) < 0.1f) {
      close = true;
      nl -= 1;
      nv -= 1;
    }
    eq.KLSRC1(level) = 2;
    eq.KLSRC2(level) = 2;
  }
  const int phase = lv.KPHASE(level);
  if (phase == 2) ppstrd.KSIGOK(s) = 1;
  lv.KTABST(level) = 1;
  lv.NLQPTS(level) = nl;
  lv.NVPPTS(level) = nv;
  const bool pureWater = nc == 1 && codes[0] == 1 && phase == 0;

  for (int i = 1; i <= n; ++i) {
    const float t = ppgrid.TGRID(i);
    // Row in the vapour table; zero or negative as long as the vapour points have not begun.
    const int v = i - (n - nv);
    if (nl > 0) tab.LIQTAB(i, 1, level) = t;
    if (v > 0) tab.VAPTAB(v, 1, level) = t;
    float hl = 0.0f, hv = 0.0f, w = 0.0f, ml = 0.0f, mv = 0.0f;
    if (phase != 1 && i <= nl) {
      const NelResult r =
          ask(kNelLiquid, t, p, fractions([&](int c) { return ppgrid.XGRID(c, i); }));
      reporter.report(r, kNoteLiquid, t);
      tab.LIQTAB(i, 2, level) = r.liquid(1);
      tab.LIQTAB(i, 3, level) = r.liquid(2);
      tab.LIQTAB(i, 4, level) = r.liquid(5);
      tab.LIQTAB(i, 5, level) = r.liquid(6);
      tab.LIQTAB(i, 6, level) = r.liquid(7);
      ml = r.molarMass();
      tab.WMTAB(i, 1, level) = ml;
      hl = r.liquid(3);
    }
    if (v > 0 && phase != 0) {
      const NelResult r =
          ask(kNelVapour, t, p, fractions([&](int c) { return ppgrid.YGRID(c, i); }));
      reporter.report(r, kNoteVapour, t);
      tab.VAPTAB(v, 2, level) = r.vapour(1);
      tab.VAPTAB(v, 3, level) = r.vapour(2);
      tab.VAPTAB(v, 4, level) = r.vapour(5);
      tab.VAPTAB(v, 5, level) = r.vapour(6);
      mv = r.molarMass();
      tab.WMTAB(v, 2, level) = mv;
      hv = r.vapour(3);
      const float x = ppgrid.VFGRID(i);
      const float den = (1.0f - x) * ml + mv * x;
      // Turns the molar vapour fraction into a mass fraction: x = 0.5 with ml = 40 and mv = 20
      // gives 10 / 30 = 0.333. Past the liquid points ml is 0 and the result is 1.
      w = den > 0.0f ? mv * x / den : x;
    }
    // Only THXTAB and the point arrays of ppeqtb make room for an added bubble point; the liquid,
    // vapour and molar mass tables keep their own rows.
    const int j = i + badd;
    float h = w * hv + (1.0f - w) * hl;
    // The shift goes into the T-H-X curve only; HLIQPT keeps the databank's value.
    if (pureWater) h += kWaterLiquidOffset;
    tab.THXTAB(j, 1, level) = t;
    tab.THXTAB(j, 2, level) = h;
    tab.THXTAB(j, 3, level) = w;
    eq.TPHPT(j, level) = t;
    eq.HLIQPT(j, level) = hl;
    eq.HVAPPT(j, level) = hv;
    eq.WMLPT(j, level) = ml;
    eq.WMVPT(j, level) = mv;
    // The two coincident points of a near-pure stream take each other's
    // missing phase.
    if (close && j > 1 && v == 1) {
      eq.WMLPT(j, level) = mv;
      eq.HLIQPT(j, level) = eq.HLIQPT(j - 1, level);
      eq.WMVPT(j - 1, level) = mv;
      eq.HVAPPT(j - 1, level) = eq.HVAPPT(j, level);
    }
  }
  eq.KBUBX(level) = badd;
  eq.KDEWX(level) = dadd;

  // The liquid at the bubble point and the vapour at the dew point have the composition of the
  // whole stream; only the other phase needs its own fractions from ppbudw.
  const auto z = fractions([&](int c) { return ppstrd.ZFEED(c, s); });
  if (badd == 1) {
    tab.THXTAB(1, 1, level) = tb;
    tab.THXTAB(1, 3, level) = 0.0f;
    eq.TPHPT(1, level) = tb;
    const NelResult rl = ask(kNelLiquid, tb, p, z);
    reporter.report(rl, kNoteLiquid, tb);
    tab.THXTAB(1, 2, level) = rl.liquid(3);
    eq.HLIQPT(1, level) = rl.liquid(3);
    const NelResult rv = ask(kNelVapour, tb, p, fractions([](int c) { return ppbudw.YBUBL(c); }));
    reporter.report(rv, kNoteVapour, tb);
    eq.HVAPPT(1, level) = rv.vapour(3);
    eq.WMVPT(1, level) = rv.molarMass();
    eq.WMLPT(1, level) = ppstrd.WMSTRM(s);
  }
  if (dadd == 1) {
    const int m = lv.IBUBDW(3, level);
    tab.THXTAB(m, 1, level) = td;
    tab.THXTAB(m, 3, level) = 1.0f;
    eq.TPHPT(m, level) = td;
    const NelResult rv = ask(kNelVapour, td, p, z);
    reporter.report(rv, kNoteVapour, td);
    tab.THXTAB(m, 2, level) = rv.vapour(3);
    eq.HVAPPT(m, level) = rv.vapour(3);
    const NelResult rl = ask(kNelLiquid, td, p, fractions([](int c) { return ppbudw.XDEWP(c); }));
    reporter.report(rl, kNoteLiquid, td);
    eq.HLIQPT(m, level) = rl.liquid(3);
    eq.WMLPT(m, level) = rl.molarMass();
    eq.WMVPT(m, level) = ppstrd.WMSTRM(s);
  }

  tab.DTDLNP(1, level) = ppbudw.DTBDLP;
  tab.DTDLNP(2, level) = ppbudw.DTDDLP;
  // A grid without bubble and dew index ends here with both enthalpy slopes at 1, even if the
  // points were added above.
  if (b == 0 && d == 0) {
    tab.DHDLNP(1, level) = 1.0f;
    tab.DHDLNP(2, level) = 1.0f;
    return;
  }
  const float p2 = 0.95f * p;
  // Follows the dew line to 95 percent of the pressure, so the enthalpy difference is taken along
  // the line and not at constant temperature.
  const float tdShift = td + kLnStep * ppbudw.DTDDLP;
  const NelResult rd = ask(kNelVapour, tdShift, p2, z);
  reporter.report(rd, kNoteVapour, tdShift);
  // Needs the dew row of THXTAB, so it comes after the added points are written. A drop of 1000
  // J/kg gives 1000 / 0.0513, about 19500 J/kg per unit of ln P.
  tab.DHDLNP(2, level) = (rd.vapour(3) - tab.THXTAB(lv.IBUBDW(2, level), 2, level)) / kLnStep;
  // Without a bubble point the dew slopes serve for both ends.
  if (b == 0 && badd == 0) {
    tab.DTDLNP(1, level) = tab.DTDLNP(2, level);
    tab.DHDLNP(1, level) = tab.DHDLNP(2, level);
    return;
  }
  const float tbShift = tb + kLnStep * ppbudw.DTBDLP;
  const NelResult rb = ask(kNelLiquid, tbShift, p2, z);
  reporter.report(rb, kNoteLiquid, tbShift);
  float slope = (rb.liquid(3) - tab.THXTAB(lv.IBUBDW(1, level), 2, level)) / kLnStep;
  // A flagged liquid enthalpy with almost no slope gives no usable difference, so the dew slope
  // replaces it.
  if (rb.liqStatus(3) > 0 && std::fabs(slope) < 1.0f) slope = tab.DHDLNP(2, level);
  tab.DHDLNP(1, level) = slope;
}

// Steps: constants and names; the saturated-liquid table over the part of
// the run's range where the databank's saturation line is valid; the
// ideal-gas table over the run's range.
void PPNELP(std::span<int> ioctrl, int c, int code, float tLow, float tHigh,
            MessageCounts& counts) {
  if (c < 1 || c > kPpComponents) return;
  const std::array<int, 1> codes{code};
  const std::array<float, 1> one{1.0f};
  // All requests for a component use the same pressure, 101325 Pa.
  auto ask = [&](int option, float t) { return request(option, t, 101325.0f, codes, one); };

  const NelResult k = ask(kNelConstants, 298.15f);
  // This status ends the routine before anything is stored for the component, and counts(2) is set
  // to 2 for the caller.
  if (k.status == 304) {
    const std::array<int, 1> iv{c};
    PPMSGW(ioctrl, kPpError, 33, code, 0.0f, "NEL40", 1, iv, {}, counts);
    counts(2) = 2;
    return;
  }
  ppindt.CNAMEB(c) = fixedText(k.names[0], 20);
  // A name that is already there is kept; only a blank one is filled from the databank.
  if (trimRight(ppindt.CNAMEA(c)).empty()) ppindt.CNAMEA(c) = ppindt.CNAMEB(c);
  PPCMPD& cd = ppcmpd;
  cd.MOLWT(c) = k.molarMass();
  cd.TCRIT(c) = stored(k.constants(2));
  cd.PCRIT(c) = stored(k.constants(3));
  cd.VCRIT(c) = stored(k.constants(4));
  cd.OMEGA(c) = stored(k.constants(5));
  cd.TVPLOW(c) = stored(k.constants(6));
  // Values up to 1 store 0, which keeps the logarithm from going negative or undefined.
  cd.VPLNLO(c) = k.constants(8) > 1.0f ? std::log(k.constants(8)) : 0.0f;
  // The databank's vapour pressures are its table's: correlation
  // coefficients that the input gave the set (which a databank set's checks
  // never see) are not used.
  cd.VPCOFA(c) = kUnset;
  cd.VPCOFB(c) = kUnset;
  cd.VPCOFC(c) = kUnset;
  cd.VPCOFD(c) = kUnset;

  const float tc = k.constants(2);
  const float tm = k.constants(6);
  const float ta = std::min(tLow, tHigh);
  const float tz = std::max(tLow, tHigh);
  const int phase = ppsets.compPhase(c);
  // Steps above 1.01 K are rounded to whole kelvins; smaller ones stay, since rounding could make
  // them 0.
  auto roundedStep = [](float step) { return step > 1.01f ? std::nearbyint(step) : step; };

  if (phase != 1) {
    float lo = ta;
    // Eleven kelvins are added at the top so that the table reaches past the hottest temperature
    // of the run.
    float hi = tz + 11.0f;
    // Only a warning: the table is still made, over the valid part of the saturation line.
    if (1.5f * tc < lo) {
      const std::array<int, 1> iv{c};
      PPMSGW(ioctrl, kPpWarning, 33, code, tc, trimRight(k.names[0]), 1, iv, {}, counts);
    }
    const float vlo = tm + 0.1f;
    const float vhi = 0.989f * tc;
    if (lo <= vhi && hi >= vlo) {
      lo = std::max(lo, vlo);
      hi = std::min(hi, vhi);
      // A narrow range is widened on both sides towards 50 K, within the valid limits: 300 to 320
      // K becomes 285 to 335 K. A run that misses the line altogether gets its full length.
      if (hi - lo < 50.0f) {
        const float widen = (50.0f - (hi - lo)) / 2.0f;
        lo = std::max(vlo, lo - widen);
        hi = std::min(vhi, hi + widen);
      }
    } else {
      lo = vlo;
      hi = vhi;
    }
    if (lo > 50.0f) {
      // Places the points on whole degrees Celsius. From 285 to 335 K the start is 285.15, the
      // step 49.85 / 11 = 4.53 is rounded to 5 and the end becomes 340.15, unless vhi cuts it off.
      lo = std::nearbyint(lo) + 0.15f;
      const float step = roundedStep((hi - lo) / 11.0f);
      hi = std::min(lo + 11.0f * step, vhi);
      // Rounding can push the start below the valid limit, so it is lifted back, and the step is
      // then formed again from the final ends.
      lo = std::max(lo, vlo);
    }
    const float step = (hi - lo) / 11.0f;
    Reporter reporter{ioctrl, counts, 34, code, c, false};
    for (int j = 1; j <= kPpComponentPoints; ++j) {
      const float t = lo + static_cast<float>(j - 1) * step;
      const NelResult r = ask(kNelSaturated, t);
      reporter.report(r, kNoteSaturation, t);
      cd.CMPTAB(j, 1, c) = t;
      cd.CMPTAB(j, 2, c) = r.liquid(1);
      cd.CMPTAB(j, 3, c) = r.liquid(2);
      cd.CMPTAB(j, 4, c) = r.liquid(5);
      cd.CMPTAB(j, 5, c) = r.liquid(6);
      cd.CMPTAB(j, 6, c) = r.liquid(7);
      cd.CMPTAB(j, 7, c) = r.liquid(10);
      cd.CMPTAB(j, 8, c) = r.liquid(8);
      cd.CMPTAB(j, 9, c) = r.vapour(3);
    }
    cd.NCTPTS(c) = kPpComponentPoints;
    cd.KSIGCM(c) = 1;
  } else {
    // A component that is vapour only has no saturated-liquid table; the point count of 0 marks
    // this.
    cd.NCTPTS(c) = 0;
    cd.KSIGCM(c) = 0;
  }
  if (phase == 0) {
    cd.NCIPTS(c) = 0;
    return;
  }

  const float span = tz + 11.0f - ta;
  float lo = std::max(tm + 0.1f, ta);
  float hi = lo + span;
  // The start is capped after the end was derived from it, so a run from 600 to 900 K gets a table
  // that starts at 473 and is planned up to 911 K.
  lo = std::min(lo, 473.0f);
  hi = std::min(hi, 1473.0f);
  float step = 0.0f;
  if (lo > 50.0f) {
    const float lo2 = std::nearbyint(lo) + 0.15f;
    // Here the rounded step itself is kept. From 300 to 411 K the start is 300.15, the step 110.85
    // / 11 becomes 10, and the eleventh step reaches 410.15 K.
    step = roundedStep((hi - lo2) / 11.0f);
    lo = std::max(lo2, tm + 0.1f);
  } else {
    step = (hi - lo) / 11.0f;
  }
  Reporter reporter{ioctrl, counts, 34, code, c, false};
  for (int j = 1; j <= kPpComponentPoints; ++j) {
    const float t = lo + static_cast<float>(j - 1) * step;
    const NelResult r = ask(kNelIdealGas, t);
    reporter.report(r, kNoteIdealGas, t);
    cd.CIGTAB(j, 1, c) = t;
    cd.CIGTAB(j, 2, c) = r.vapour(3);
    cd.CIGTAB(j, 3, c) = r.vapour(2);
    cd.CIGTAB(j, 4, c) = r.vapour(5);
    cd.CIGTAB(j, 5, c) = r.vapour(6);
  }
  cd.NCIPTS(c) = kPpComponentPoints;
}

// Turns the mass fractions w of the first n slots into mole fractions x. Equal masses with M = 18
// and 44 give 0.71 and 0.29; a slot without a positive molar mass gets 0.
void PPMFRC(int n) {
  NelWorkingSet& ws = nelWorkingSet;
  n = std::clamp(n, 0, kNelSlots);
  float sum = 0.0f;
  for (int j = 1; j <= n; ++j) {
    NelSlot& slot = ws.slot(j);
    slot.x = slot.rec.M > 0.0f ? slot.w / slot.rec.M : 0.0f;
    sum += slot.x;
  }
  // With no usable slot the fractions stay 0 instead of being divided by zero.
  if (sum <= 0.0f) return;
  for (int j = 1; j <= n; ++j)
    ws.slot(j).x /= sum;
}

void installNel40Tables() {
  PropertySeams& seams = propertySeams();
  // The integer passed on here is the level number that PPNELC checks and not a stream.
  seams.PPNELC = [](std::span<int> control, int s, MessageCounts& counts) {
    PPNELC(control, s, counts);
  };
  seams.PPNELP = [](std::span<int> control, int c, int code, float tLow, float tHigh,
                    MessageCounts& counts) { PPNELP(control, c, code, tLow, tHigh, counts); };
}

}  // namespace keld::engine
