/*
 * Turns the entered values of one property data set into the checked SI tables that the property
 * package works from. Each value passes through the Check helper, which calls PPCHKN, and the
 * severity left in counts(2) steers the next step. The T-h-x rows are worked before the phase data
 * because their qualities decide whether the set is two-phase and which rows get phase fractions.
 * PPSETC reads stream, level and component data from the shared package blocks and writes its
 * results back there. Sets of one stream build on each other: set s takes its component count
 * limits, and possibly its component entries, from set s-1.
 */
#include "engine/propdata/ppcomp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/ppchk.h"
#include "engine/propdata/ppstrm.h"

namespace keld::engine {

namespace {

// Binds what stays the same over the checks of one set, so that a call names only the value, its
// limits and its target. It holds a view of the control words and a reference to the counts, so
// both have to outlive it.
struct Check {
  std::span<int> ctl;
  int stream;
  int level;
  MessageCounts& counts;

  // PPCHKN of one value: `in` as entered, `out` the SI field.
  int operator()(int kind, int unitKind, int line, int item, float in, float& out, const char* name,
                 float l1, float l2, float u2, float u1) const {
    // PPCHKN delivers the value as a float and as an integer; the integer is the return value,
    // which callers use for codes, counts and identifiers.
    int outInt = 0;
    PPCHKN(ctl, kind, unitKind, stream, level, line, item, in, out, outInt, fixedText(name, 30), l1,
           l2, u2, u1, counts);
    return outInt;
  }
  // Both questions look at counts(2), which holds the severity of the last call only. They have to
  // be asked before the next check or message replaces it.
  bool accepted() const { return counts(2) == 0; }
  bool acceptedOrWarned() const { return counts(2) == 0 || counts(2) == -1; }
};

// The forty-component constants of phase component `id`: molar mass,
// critical temperature and pressure.
bool databankConstants(int id, float& m, float& tc, float& pc) {
  // A one-component mixture of fraction 1 at 298.15 K and 101325 N/m2 is evaluated just to obtain
  // its constants; the property values that come with them are dropped. On a status above 0 the
  // three outputs keep what they held.
  const std::array<int, 1> numbers{id};
  const std::array<float, 1> fractions{1.0f};
  std::array<std::string, 1> names{blankText(20)};
  std::array<int, 1> polar{};
  NelConstants constants;
  NelValues lv, vv, lt, lp, vt, vp;
  NelStatuses ls, vs;
  int phase = 0;
  int status = 0;
  NELPRP(1, 1, 298.15f, 101325.0f, 1, numbers, fractions, phase, names, polar, constants, lv, vv,
         lt, lp, vt, vp, ls, vs, status);
  if (status > 0) return false;
  m = constants(1);
  tc = constants(2);
  pc = constants(3);
  return true;
}

}  // namespace

// In this order: lines 304.4-304.6 and 306, the liquid rows, the T-h-x rows
// (noting the range of qualities and the liquid and vapour ends), the vapour
// rows (densities or, entered negative, compressibilities), and for a
// two-phase set the phase enthalpies and molecular weights and the phase
// components with their fractions, which are normalised per row.
void PPSETC(std::span<int> control, int s, int level, int liquidRows, int thxPoints, int vapourRows,
            StreamWorkTable& w, MessageCounts& counts) {
  // Word 7 has to name the units system of this set while its values are checked. The change is
  // made in a copy, so the caller's record keeps its own system, and the copy is brought to seven
  // words before Check takes its view of it.
  std::vector<int> words(control.begin(), control.end());
  if (words.size() < 7) words.resize(7, 0);
  words[6] = ppindt.SUNSYS(s);
  const int k = pplevd.LEVSTR(s);
  const Check check{words, k, level, counts};
  PPINDT& b = ppindt;
  PPLEVD& lv = pplevd;
  PPTABS& t = pptabs;
  PPEQTB& eq = ppeqtb;

  // Lines 304 and 306.
  float scratch = kUnset;
  // The code goes to a scratch value first, so KSTRTY keeps its present setting when the check
  // delivers no value. The next two items work the same way.
  int n = check(-3, 0, 304, 4, b.SINDAT(4, 3, s), scratch, "Stream Type", 0, 0, 8, 8);
  if (VALSET(scratch)) ppdiff.KSTRTY(s) = n;
  scratch = kUnset;
  n = check(-3, 0, 304, 5, b.SINDAT(5, 3, s), scratch, "Mole/Mass Phase Compostions", 1, 1, 2, 2);
  if (VALSET(scratch)) eq.KXYBAS(s) = n;
  // s > 1 is tested first, which keeps LEVSTR from being read at index 0.
  const bool previousSameStream = s > 1 && k > 0 && lv.LEVSTR(s - 1) == k;
  scratch = kUnset;
  if (previousSameStream) {
    // All four limits equal the count of the previous set, since sets of one stream must agree:
    // after a set with 3 components any other count lies outside the limits.
    const float m = static_cast<float>(eq.NCMPPT(s - 1));
    n = check(-3, 0, 304, 6, b.SINDAT(6, 3, s), scratch, "No.of Components/phase composn", m, m, m,
              m);
  } else {
    n = check(-3, 0, 304, 6, b.SINDAT(6, 3, s), scratch, "No.of Components/phase composn", 0, 0, 20,
              20);
  }
  // The count later bounds the loops over the component tables, so it is held to their size
  // whatever the check let through.
  if (VALSET(scratch)) eq.NCMPPT(s) = std::clamp(n, 0, kPpComponents);
  check(-3, 24, 306, 1, b.SPHTAB(1, 1, s), ppdiff.DIFREF(s), "Vapour Diffusion Coefficient",
        1.0e-9f, 1.0e-7f, 1.0e-4f, 1.0e-3f);
  if (check.acceptedOrWarned()) ppdiff.KMWEST(s) = 1;
  check(-3, 1, 306, 2, b.SPHTAB(2, 1, s), ppdiff.TDFREF(s), "Temperature for Diffusn.Coeff.", 1, 20,
        1000, 2000);

  // Liquid rows.
  for (int r = 1; r <= liquidRows; ++r) {
    check(3, 1, 311, r, w(r, 1), t.LIQTAB(r, 1, s), "Temperature for Liq.Properties", 1, 20, 1000,
          2000);
    check(3, 3, 312, r, w(r, 2), t.LIQTAB(r, 2, s), "Liquid Density", 10, 300, 3000, 10000);
    check(3, 4, 313, r, w(r, 3), t.LIQTAB(r, 3, s), "Liquid Specific Heat", 0.1f, 500, 10000,
          100000);
    check(3, 5, 314, r, w(r, 4), t.LIQTAB(r, 4, s), "Liquid Viscosity (dynamic)", 1.0e-7f, 1.0e-5f,
          1, 99999);
    check(3, 6, 315, r, w(r, 5), t.LIQTAB(r, 5, s), "Liquid Thermal Conductivity", 0.0001f, 0.02f,
          2, 200);
    check(-3, 7, 316, r, w(r, 6), t.LIQTAB(r, 6, s), "Surface Tension", 0, 0.0001f, 0.1f, 10);
  }

  // T-h-x rows. The enthalpy column is a heat load when the flowrate is not 1.
  const float f = lv.FLWHL(s);
  // The limits of a heat load grow with the flowrate: at a flowrate of 2 the inner limits are -2E7
  // and 2E7.
  const bool heatLoad = isHeatLoadFlowrate(f);
  const int code = lv.KTHXCD(s);
  const int phase = lv.KPHASE(s);
  // The inner quality limits close to a point for a single-phase set: with KPHASE 0 a quality of
  // 0.2 is outside them, though still inside the outer limits 0 and 1.
  float qa = 0.0f, qb = 1.0f;
  if (phase == 0) qa = qb = 0.0f;
  if (phase == 1) qa = qb = 1.0f;
  // The range starts inverted, so if no quality is accepted qMin stays above qMax and the phase
  // data are left out.
  float qMin = 1.0e20f, qMax = -1.0e20f;
  // tl becomes the highest temperature of the all-liquid rows and tv the lowest of the all-vapour
  // rows. Without such rows the start values leave that end open.
  float tl = 0.0f, tv = 1.0e20f;
  for (int r = 1; r <= thxPoints; ++r) {
    check(3, 1, 321, r, w(r, 11), t.THXTAB(r, 1, s), "Temperature for T-h-x Data", 1, 20, 1000,
          2000);
    // KTHXCD sets the sign of the check kind: codes 1 and above 3 give the enthalpy kind 3, codes
    // 3 and 5 give it to the quality, and the others get -3.
    const int hKind = (code == 1 || code > 3) ? 3 : -3;
    if (heatLoad) {
      check(hKind, 10, 322, r, w(r, 12), t.THXTAB(r, 2, s), "Stream Heat Load", -1.0e9f * f,
            -1.0e7f * f, 1.0e7f * f, 1.0e9f * f);
    } else {
      check(hKind, 9, 322, r, w(r, 12), t.THXTAB(r, 2, s), "Stream Specific Enthalpy", -1.0e9f,
            -2.0e7f, 2.0e7f, 1.0e9f);
    }
    check((code == 3 || code == 5) ? 3 : -3, 0, 323, r, w(r, 13), t.THXTAB(r, 3, s),
          "Quality (Vapour Mass Fraction)", 0, qa, qb, 1);
    // This looks at the quality check alone, the last one made. A row whose quality drew even a
    // warning has no say in the range or the two ends.
    if (!check.accepted()) continue;
    const float q = t.THXTAB(r, 3, s);
    const float temp = t.THXTAB(r, 1, s);
    qMin = std::min(qMin, q);
    qMax = std::max(qMax, q);
    if (q < 1.0e-5f && VALSET(temp)) tl = std::max(tl, temp);
    if (q > 0.99999f && VALSET(temp)) tv = std::min(tv, temp);
  }

  // Vapour rows; a first density entered negative makes the column
  // compressibilities, with the density c / (Z T) for c = p M / 8314.8.
  const bool compressibility = k > 0 && vapourRows > 0 && VALSET(w(1, 22)) && w(1, 22) < 0.0f &&
                               VALSET(ppstrd.WMSTRM(k)) && ppstrd.WMSTRM(k) > 0.0f;
  float cz = 0.0f;
  if (compressibility) {
    // With p = 1E5 N/m2 and M = 28.97, cz is 348.4; a row entered as -0.95 at 300 K then gets the
    // density 348.4 / (0.95 * 300) = 1.22.
    cz = lv.PLEVEL(s) * ppstrd.WMSTRM(k) / 8314.8f;
    check(4, 0, 303, 3, b.SINDAT(3, 2, s), ppstrd.WMSTRM(k), "Stream Molecular Weight", 2, 2, 500,
          5000);
  }
  for (int r = 1; r <= vapourRows; ++r) {
    check(3, 1, 331, r, w(r, 21), t.VAPTAB(r, 1, s), "Temperature for Vap.Properties", 1, 20, 1000,
          2000);
    if (compressibility) {
      float z = kUnset;
      check(3, 0, 332, r, -w(r, 22), z, "Vapour Compressibility", 0.01f, 0.5f, 1.3f, 100);
      // The temperature of the row divides here, so it has to be checked and stored before the
      // density.
      if (check.acceptedOrWarned() && VALSET(t.VAPTAB(r, 1, s))) {
        t.VAPTAB(r, 2, s) = cz / (z * t.VAPTAB(r, 1, s));
      }
    } else {
      check(3, 3, 332, r, w(r, 22), t.VAPTAB(r, 2, s), "Vapour Density", 1.0e-6f, 0.01f, 1000,
            10000);
    }
    check(3, 4, 333, r, w(r, 23), t.VAPTAB(r, 3, s), "Vapour Specific Heat", 0.1f, 500, 10000,
          100000);
    check(3, 5, 334, r, w(r, 24), t.VAPTAB(r, 4, s), "Vapour Viscosity", 1.0e-8f, 1.0e-6f, 0.001f,
          0.01f);
    check(3, 6, 335, r, w(r, 25), t.VAPTAB(r, 5, s), "Vapour Thermal Conductivity", 0.0001f, 0.005f,
          2, 20);
  }

  // Phase data, for a set whose qualities reach into the two-phase range.
  if (!(qMax >= 1.0e-5f && qMin <= 0.99999f && qMin <= qMax)) return;
  const int components = eq.NCMPPT(s);
  eq.KLSRC1(s) = 0;
  eq.KLSRC2(s) = 0;
  eq.KLSRC4(s) = 0;
  eq.KLSRC3(s) = components > 0 ? 1 : 0;
  for (int r = 1; r <= thxPoints; ++r) {
    const float h = t.THXTAB(r, 2, s);
    const float q = t.THXTAB(r, 3, s);
    // At the ends of the range the whole stream is one phase, so the enthalpy of that phase has to
    // agree with the stream enthalpy h to within 1.
    const bool allLiquid = VALSET(q) && q < 1.0e-5f;
    const bool allVapour = VALSET(q) && q > 0.99999f;
    check(-3, 9, 324, r, b.SPHTAB(r, 2, s), eq.HLIQPT(r, s), "Liquid Phase Enthalpy", -1.0e9f,
          allLiquid ? h - 1.0f : -2.0e7f, allLiquid ? h + 1.0f : 2.0e7f, 1.0e9f);
    // The source flags start at 0 and one row is enough to raise them; a severity of -2 is the one
    // result that does not.
    if (counts(2) != -2) eq.KLSRC1(s) = 1;
    check(-3, 9, 325, r, b.SPHTAB(r, 3, s), eq.HVAPPT(r, s), "Vapour Phase Enthalpy", -1.0e9f,
          allVapour ? h - 1.0f : -2.0e7f, allVapour ? h + 1.0f : 2.0e7f, 1.0e9f);
    if (counts(2) != -2) eq.KLSRC1(s) = 1;
    check(-3, 0, 327, r, b.SPHTAB(r, 5, s), eq.WMLPT(r, s), "Liquid Phase Molecular Weight", 1.9f,
          1.9f, 500, 5000);
    if (counts(2) != -2) eq.KLSRC2(s) = 1;
    check(-3, 0, 328, r, b.SPHTAB(r, 6, s), eq.WMVPT(r, s), "Vapour Phase Molecular Weight", 1.9f,
          1.9f, 500, 5000);
    if (counts(2) != -2) eq.KLSRC2(s) = 1;
  }
  if (eq.KLSRC1(s) != 0 || eq.KLSRC2(s) != 0) eq.NPHPT(s) = thxPoints;

  // Phase components and their fractions.
  const int mode = eq.KXYBAS(s);
  // One element more than there are rows lets the sums be indexed by the 1-based row number.
  std::vector<float> sumL(static_cast<std::size_t>(thxPoints) + 1, 0.0f);
  std::vector<float> sumV = sumL, extraL = sumL, extraV = sumL;
  // Fractions are wanted only between the two ends. For qualities 0, 0, 0.5, 1, 1 at 300, 320,
  // 340, 360 and 380 K, tl is 320 and tv 360, so the first and last rows are passed over. The
  // margin of 0.001 keeps the end rows in despite rounding.
  auto inRange = [&](int r) {
    const float temp = t.THXTAB(r, 1, s);
    return VALSET(temp) && temp >= tl - 0.001f && temp <= tv + 0.001f;
  };
  int identified = 0;
  for (int j = 1; j <= components; ++j) {
    auto& cmp = eq.CMPLEV;
    const int idValue = check(-3, 0, 350, 1, b.SPHCID(1, j, s), cmp(1, j, s),
                              "Identifier for Phase Component", 1, 1, 40, 40);
    // Kept in a variable because the molecular weight check that follows overwrites the severity.
    const bool idAccepted = check.accepted();
    check(!idAccepted && mode == 1 ? 3 : -3, 0, 350, 2, b.SPHCID(2, j, s), cmp(2, j, s),
          "Molecular wt. /phase component", 1.9f, 1.9f, 500, 5000);
    if (idAccepted && check.acceptedOrWarned()) identified += 1;
    check(-3, 1, 350, 3, b.SPHCID(3, j, s), cmp(3, j, s), "Critical Temp./phase component", 5, 50,
          750, 100000);
    check(-3, 8, 350, 4, b.SPHCID(4, j, s), cmp(4, j, s), "Crit.Pressure /phase component", 200000,
          1.0e6f, 3.0e7f, 1.0e9f);
    check(-3, 0, 350, 6, b.SPHCID(6, j, s), cmp(6, j, s), "Diffusion Parm/phase component", 0.1f, 2,
          300, 10000);
    // Databank constants replace entered ones. This has to come before mw is read below, since the
    // weighted sums use it.
    if (VALSET(cmp(1, j, s)) && idValue >= 1 && idValue <= 40) {
      float m = 0.0f, tc = 0.0f, pc = 0.0f;
      if (databankConstants(idValue, m, tc, pc)) {
        cmp(2, j, s) = m;
        cmp(3, j, s) = tc;
        cmp(4, j, s) = pc;
      }
    }
    const float mw = cmp(2, j, s);
    for (int r = 1; r <= thxPoints; ++r) {
      if (!inRange(r)) continue;
      float& x = eq.XLIQPT(j, r, s);
      float& y = eq.YVAPPT(j, r, s);
      x = 0.0f;
      y = 0.0f;
      check(1, 0, 350 + j, r, b.SPHFRC(1, j, r, s), x, "Liq.Phase Component Fraction", 0, 1.0e-5f,
            0.99999f, 1);
      check(1, 0, 370 + j, r, b.SPHFRC(2, j, r, s), y, "Vap.Phase Component Fraction", 0, 1.0e-5f,
            0.99999f, 1);
      const std::size_t i = static_cast<std::size_t>(r);
      sumL[i] += x;
      sumV[i] += y;
      if (mode == 1 && VALSET(mw) && mw > 0.0f) {
        extraL[i] += x / mw;
        extraV[i] += y / mw;
      } else if (mode == 2 && VALSET(mw)) {
        extraL[i] += x * mw;
        extraV[i] += y * mw;
      }
    }
  }

  const bool complete = identified > 0 && identified == components;
  if (complete) eq.KLSRC4(s) = 1;
  for (int r = 1; r <= thxPoints && components > 0; ++r) {
    if (!inRange(r)) continue;
    const std::size_t i = static_cast<std::size_t>(r);
    const float temp = t.THXTAB(r, 1, s);
    // The sum is tested as entered: 0.998 draws the warning, 0.9995 does not.
    auto sumWarning = [&](const char* name, float sum) {
      if (std::fabs(sum - 1.0f) <= 0.001f) return;
      const std::array<float, 1> xv{sum};
      PPMSGW(control, kPpWarning, 18, k, temp, name, 1, {}, xv, counts);
    };
    sumWarning(" LIQ.", sumL[i]);
    sumWarning(" VAP.", sumV[i]);
    float computedL = kUnset, computedV = kUnset;
    for (int j = 1; j <= components; ++j) {
      float& x = eq.XLIQPT(j, r, s);
      float& y = eq.YVAPPT(j, r, s);
      const float dl = mode == 1 ? extraL[i] : sumL[i];
      const float dv = mode == 1 ? extraV[i] : sumV[i];
      if (dl != 0.0f) x /= dl;
      if (dv != 0.0f) y /= dv;
    }
    // Mean molecular weight of each phase. For fractions 0.5 and 0.5 with weights 2 and 32, mode 1
    // gives 1 / (0.25 + 0.015625) = 3.76 and mode 2 gives 1 + 16 = 17.
    if (mode == 1) {
      if (extraL[i] != 0.0f) computedL = sumL[i] / extraL[i];
      if (extraV[i] != 0.0f) computedV = sumV[i] / extraV[i];
    } else if (mode == 2) {
      if (sumL[i] != 0.0f) computedL = extraL[i] / sumL[i];
      if (sumV[i] != 0.0f) computedV = extraV[i] / sumV[i];
    }
    if (!complete) break;
    // A missing weight is filled in through the reference; an entered one is kept and only
    // compared. Entered 18.3 against computed 18.0 passes for the liquid but draws the warning for
    // the vapour.
    auto phaseWeight = [&](float& given, float computed, float tolerance, const char* name) {
      if (!VALSET(computed)) return;
      if (!VALSET(given)) {
        given = computed;
      } else if (std::fabs(given - computed) > tolerance) {
        const std::array<float, 2> xv{given, computed};
        PPMSGW(control, kPpWarning, 19, k, temp, name, 2, {}, xv, counts);
      }
    };
    phaseWeight(eq.WMLPT(r, s), computedL, 0.5f, " LIQ.");
    phaseWeight(eq.WMVPT(r, s), computedV, 0.1f, " VAP.");
  }

  const int lines = b.NPHCIN(s);
  // The expected, entered and identified counts must all agree: 3, 3 and 2 draw the warning, while
  // no lines and none identified stay quiet.
  if ((lines > 0 || identified > 0) && (identified != components || components != lines)) {
    const std::array<int, 3> iv{components, lines, identified};
    PPMSGW(control, kPpWarning, 20, k, 0.0f, "     ", 3, iv, {}, counts);
  }
  // The raw entries are handed on after this set's own checks, so the results above do not use
  // them. With NPHCIN copied too, set s+1 can take them over in turn, which relies on sets being
  // worked in rising order.
  if (s > 1 && lines == 0 && b.NPHCIN(s - 1) > 0 && previousSameStream) {
    for (int j = 1; j <= b.NPHCIN(s - 1); ++j) {
      for (int i = 1; i <= 6; ++i)
        b.SPHCID(i, j, s) = b.SPHCID(i, j, s - 1);
    }
    b.NPHCIN(s) = b.NPHCIN(s - 1);
  }
}

}  // namespace keld::engine
