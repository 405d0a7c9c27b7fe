// Component data printout: PPWSRC and PPWINT.

#include "engine/propdata/property_printouts.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/bank_lines.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/printout_support.h"

namespace keld::engine {

namespace {

using namespace printout;

// One print unit of a call.
struct Out {
  // Words 1 and 2 of this record hold the print unit numbers and word 7 goes to unitsFor. The page
  // accounting calls get the same record, so the line counts of successive blocks build up in it.
  std::span<int> control;
  int unit;
  bool first;  // print unit 1: page accounting and notes
  int mode;
  int layout;
  // Refers to the Units local of the entry function, so an Out must not outlive the call that
  // builds it.
  const Units& u;

  // The parameter hides the member of the same name: here layout is the format of the record,
  // while the member tells the card layout from the row layout.
  void write(const Layout& layout, const FmtValues& values = {}) const {
    writeFormatted(unit, layout, values);
  }
  // A printout that goes to two units is counted once, for print unit 1; on the other unit this
  // call does nothing.
  void lines(int n) const {
    if (first) reserve(control, n);
  }
  std::string label(const char* text) const { return cardLabel(mode, text); }
  bool bankCopy() const { return mode == kPrintBankCopy; }
};

// Decimals that stand for the exponent form.
constexpr int kExponent = kBankExponent;

void bankLine(const Out& o, const char* label, const std::vector<BankValue>& values) {
  writeBankLine(o.unit, label, values);
}

std::string componentName(int c) { return fixedText(ppindt.CNAMEA(c), 20); }
std::string bankName(int c) { return fixedText(ppindt.CNAMEB(c), 20); }

// The print units of a call, in order: the given unit alone for a bank copy;
// else units 1 and 2 of the control record, in mode 2 as the selection takes
// them.
std::vector<std::pair<int, bool>> unitsOfCall(std::span<int> control, int selection, int mode) {
  std::vector<std::pair<int, bool>> out;
  if (mode == kPrintBankCopy) {
    // For a bank copy the selection is itself the unit number; zero or below gives an empty list,
    // and nothing is written. The false flag keeps bank lines out of the page accounting.
    if (selection > 0) out.emplace_back(selection, false);
    return out;
  }
  for (int k = 1; k <= 2; ++k) {
    const int unit = word(control, k);
    // A unit number of zero or below means that this print unit is switched off.
    if (unit <= 0) continue;
    // The selection counts for a results printout alone; the echo modes take both units whatever
    // it holds.
    if (mode == kPrintResults && !selected(selection, k)) continue;
    // The flag follows the place in the control record, not in the list. If unit 1 is off and unit
    // 2 is taken, the list holds one entry with false, and then no lines are counted and no source
    // note is printed.
    out.emplace_back(unit, k == 1);
  }
  return out;
}

// Card-layout line of a component table: a five-character label, then
// 6(1X, F10.d) or 6(1X, E10.3) (kExponent).
const Layout& cardValues(int decimals) {
  // Function-local statics build each layout once, on the first call, so the returned reference
  // stays valid for the rest of the run.
  static const Layout k1(R"L(A5,6(1X,F10.1))L");
  static const Layout k2(R"L(A5,6(1X,F10.2))L");
  static const Layout k3(R"L(A5,6(1X,F10.3))L");
  static const Layout k4(R"L(A5,6(1X,F10.4))L");
  static const Layout k5(R"L(A5,6(1X,F10.5))L");
  static const Layout kE(R"L(A5,6(1X,E10.3))L");
  switch (decimals) {
  case 1: return k1;
  case 2: return k2;
  case 3: return k3;
  case 4: return k4;
  case 5: return k5;
  // Besides kExponent, a number of decimals outside 1 to 5 also ends up here, including 0.
  default: return kE;
  }
}

// One property of a card-layout table: the first six points on the label's
// line, points 7 and on on its A line.
void cardLine(const Out& o, const char* label, const std::vector<float>& v, int decimals,
              int decimalsA = 0) {
  // With eight points the first line takes points 1 to 6 and the A line points 7 and 8. A layout
  // line has six value fields, so the scheme fits tables of up to 12 points.
  const std::size_t n = v.size();
  if (o.bankCopy()) {
    // The split stands at the end of the vector when there are six points or fewer, so the first
    // range takes them all and the second is empty.
    const auto split = v.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, 6));
    bankLine(o, label, withDecimals(std::vector<float>(v.begin(), split), decimals));
    if (n <= 6) return;
    std::string labelA(label);
    // Overwrites the trailing blank of the five-character label, so \" 411 \" becomes \" 411A\". A
    // label shorter than five characters would make this index invalid.
    labelA[4] = 'A';
    // A decimalsA of 0 stands for the same decimals as on the first line. Callers pass it when the
    // two lines may need different forms, as the vapour pressures do.
    bankLine(
        o, labelA.c_str(),
        withDecimals(std::vector<float>(split, v.end()), decimalsA != 0 ? decimalsA : decimals));
    return;
  }
  FmtValues first;
  first.add(label);
  for (std::size_t k = 0; k < std::min<std::size_t>(n, 6); ++k)
    first.add(v[k]);
  // The first line is written even for an empty table; it then carries the label without values.
  o.write(cardValues(decimals), first);
  if (n <= 6) return;
  std::string labelA(label);
  labelA[4] = 'A';
  FmtValues rest;
  rest.add(labelA);
  for (std::size_t k = 6; k < n; ++k)
    rest.add(v[k]);
  o.write(cardValues(decimalsA != 0 ? decimalsA : decimals), rest);
}

// Keeps the place of a card whose property was not given: the label goes out and the value fields
// stay empty.
void labelAlone(const Out& o, const char* label) {
  static const Layout k(R"L(A5)L");
  o.write(k, {label});
}

// Column cl of the saturated-liquid table of c (points 1..n), converted.
std::vector<float> liquidColumn(const Out& o, int c, int n, int col, int entry) {
  std::vector<float> v;
  // Points and columns of the stored tables count from 1, while the resulting vector counts from
  // 0.
  for (int k = 1; k <= n; ++k) {
    const float x = ppcmpd.CMPTAB(k, col, c);
    // Temperatures have a conversion of their own; the other properties are converted by the entry
    // that names their kind.
    const float shown = entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x);
    // In a bank copy bankValue gets both the stored and the converted number; in a listing the
    // converted number is taken as it is.
    v.push_back(o.bankCopy() ? bankValue(x, shown) : shown);
  }
  return v;
}
// Works like liquidColumn but reads the ideal-gas table, whose column order differs: column 2 is
// enthalpy here and density there.
std::vector<float> gasColumn(const Out& o, int c, int m, int col, int entry) {
  std::vector<float> v;
  for (int k = 1; k <= m; ++k) {
    const float x = ppcmpd.CIGTAB(k, col, c);
    const float shown = entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x);
    v.push_back(o.bankCopy() ? bankValue(x, shown) : shown);
  }
  return v;
}

// Point k of the saturated-liquid (nine values) or ideal-gas table (five) of
// c, as a bank line holds them.
std::vector<float> liquidPoint(const Out& o, int c, int k) {
  // Entry q - 1 gives the kind of table column q, so the order must match the columns. Columns 1
  // to 6 feed the saturated-liquid lines and 7 to 9 the saturation line; the last two are latent
  // heat and vapour enthalpy, which share one conversion.
  static constexpr int kEntries[9] = {kTemperature, kDensity,      kSpecificHeat,
                                      kViscosity,   kConductivity, kSurfaceTension,
                                      kPressure,    kEnthalpy,     kEnthalpy};
  std::vector<float> v;
  for (int q = 1; q <= 9; ++q) {
    const float x = ppcmpd.CMPTAB(k, q, c);
    const int entry = kEntries[q - 1];
    v.push_back(bankValue(x, entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x)));
  }
  return v;
}
// The five kinds must stand in the column order of the ideal-gas table, because the bank line
// picks the values by position.
std::vector<float> gasPoint(const Out& o, int c, int k) {
  static constexpr int kEntries[5] = {kTemperature, kEnthalpy, kSpecificHeat, kViscosity,
                                      kConductivity};
  std::vector<float> v;
  for (int q = 1; q <= 5; ++q) {
    const float x = ppcmpd.CIGTAB(k, q, c);
    const int entry = kEntries[q - 1];
    v.push_back(bankValue(x, entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x)));
  }
  return v;
}

// Writes the heading and units, then takes one of three ways: a card per property, a bank line per
// point, or a printed row per point. The card test comes first, so a bank copy in card layout goes
// through cardLine, which writes bank lines itself.
void saturatedLiquidTable(const Out& o, int c, int n) {
  const bool card = o.layout == kCardLayout;
  // The row form has four heading records and one of units before its n rows, hence n + 5. The
  // card form has four heading records, the units, an empty line and six property lines, which
  // makes 12 for up to six points.
  o.lines(card ? 12 : n + 5);
  static const Layout kRowHead(
      R"L(/,"  *** SATURATED LIQUID PROPERTIES",/,/,6X,"TEMPERATURE    DENSITY  SPEC.HEAT  VISCOSITY","    TH.COND. SURF.TENS.")L");
  static const Layout kCardHead(
      R"L(/,"  *** SATURATED LIQUID PROPERTIES",/,6X,6(8X,I3),/,6X,"TEMPERATURE    DENSITY  SPEC.HEAT  VISCOSITY","    TH.COND. SURF.TENS.")L");
  if (card) {
    o.write(kCardHead, {411, 412, 413, 414, 415, 416});
  } else {
    o.write(kRowHead);
  }
  static const Layout kUnitsSI(
      R"L(12X,"DEG ",A1,"      KG/M3    KJ/KG K     CPOISE","      W/M K    DYNE/CM")L");
  static const Layout kUnitsBritish(
      R"L(12X,"DEG ",A1,"     LB/FT3   BTU/LB F         CP"," BTU/H FT F    DYNE/CM")L");
  static const Layout kUnitsMetric(
      R"L(12X,"DEG ",A1,"      KG/M3  KCAL/KG K         CP"," KCAL/H M K    DYNE/CM")L");
  const Layout* units[3] = {&kUnitsSI, &kUnitsBritish, &kUnitsMetric};
  // The system number runs from 1 to 3 in the order SI, British, metric; another value would index
  // outside the array.
  o.write(*units[o.u.system - 1], {o.u.tempLetter});

  if (card) {
    static const Layout kEmpty("");
    o.write(kEmpty);
    cardLine(o, " 411 ", liquidColumn(o, c, n, 1, kTemperature), 2);
    cardLine(o, " 412 ", liquidColumn(o, c, n, 2, kDensity), 1);
    cardLine(o, " 413 ", liquidColumn(o, c, n, 3, kSpecificHeat), 3);
    cardLine(o, " 414 ", liquidColumn(o, c, n, 4, kViscosity), 5);
    cardLine(o, " 415 ", liquidColumn(o, c, n, 5, kConductivity), 5);
    cardLine(o, " 416 ", liquidColumn(o, c, n, 6, kSurfaceTension), 3);
    return;
  }
  if (o.bankCopy()) {
    for (int k = 1; k <= n; ++k) {
      const std::vector<float> row = liquidPoint(o, c, k);
      std::vector<BankValue> v{{row[0], 2}, {row[1], 2}, {row[2], 3}, {row[3], 4}, {row[4], 4}};
      // Surface tension is the last field, so an unset value can be left off without moving the
      // others.
      if (VALSET(ppcmpd.CMPTAB(k, 6, c))) v.push_back({row[5], 3});
      bankLine(o, " 410 ", v);
    }
    return;
  }
  // The row has one field more than the values that are sure to be there; a record ends at the
  // last value given, so a missing surface tension leaves its field empty.
  static const Layout kRow(R"L(A7,3X,F7.2,2X,F9.2,2X,F9.3,2(2X,F9.4),2X,F9.3)L");
  for (int k = 1; k <= n; ++k) {
    FmtValues v;
    v.add(o.label(" 410   "));
    v.add(o.u.temperature(ppcmpd.CMPTAB(k, 1, c)));
    v.add(o.u.shown(kDensity, ppcmpd.CMPTAB(k, 2, c)));
    v.add(o.u.shown(kSpecificHeat, ppcmpd.CMPTAB(k, 3, c)));
    v.add(o.u.shown(kViscosity, ppcmpd.CMPTAB(k, 4, c)));
    v.add(o.u.shown(kConductivity, ppcmpd.CMPTAB(k, 5, c)));
    // The test is made on the stored value, before conversion, because a converted marker for
    // \"not set\" might no longer be recognised.
    const float sigma = ppcmpd.CMPTAB(k, 6, c);
    if (VALSET(sigma)) v.add(o.u.shown(kSurfaceTension, sigma));
    o.write(kRow, v);
  }
}

// Prints columns 7 to 9 of the same stored table that saturatedLiquidTable reads, in the same
// three ways, so both tables share the point count n.
void saturationLineTable(const Out& o, int c, int n) {
  const bool card = o.layout == kCardLayout;
  // Nine lines in the card form are four of heading, one of units, one empty and three properties.
  o.lines(card ? 9 : n + 5);
  static const Layout kRowHead(
      R"L(/,"  *** SATURATION LINE PROPERTIES",/,/,6X,"  VAP.PRESS. LATENT HT.  VAP.ENTH.")L");
  static const Layout kCardHead(
      R"L(/,"  *** SATURATION LINE PROPERTIES",/,6X,3(8X,I3),/,6X,"  VAP.PRESS. LATENT HT.  VAP.ENTH.")L");
  if (card) {
    o.write(kCardHead, {421, 422, 423});
  } else {
    o.write(kRowHead);
  }
  static const Layout kUnitsSI(R"L(6X,"        BAR      KJ/KG      KJ/KG")L");
  static const Layout kUnitsBritish(R"L(6X,"       PSIA     BTU/LB     BTU/LB")L");
  static const Layout kUnitsMetric(R"L(6X,"    KGF/CM2    KCAL/KG    KCAL/KG")L");
  const Layout* units[3] = {&kUnitsSI, &kUnitsBritish, &kUnitsMetric};
  o.write(*units[o.u.system - 1]);

  if (card) {
    static const Layout kEmpty("");
    o.write(kEmpty);
    // The vapour pressures of a line print in exponent form when the first
    // pressure of that line is 100 Pa or less.
    auto pressureForm = [&](int k) {
      // Testing k against n first keeps the call for point 7 from reading past a short table. A
      // first pressure of 80 Pa gives the exponent form, one of 5000 Pa gives four decimals.
      return k <= n && ppcmpd.CMPTAB(k, 7, c) <= 100.0f ? kExponent : 4;
    };
    cardLine(o, " 421 ", liquidColumn(o, c, n, 7, kPressure), pressureForm(1), pressureForm(7));
    cardLine(o, " 422 ", liquidColumn(o, c, n, 8, kEnthalpy), 1);
    // Point 1 decides for the whole vapour enthalpy column: if it is set, the column is printed,
    // otherwise the card holds its label alone. The test on n avoids reading a point of an empty
    // table.
    if (n >= 1 && VALSET(ppcmpd.CMPTAB(1, 9, c))) {
      cardLine(o, " 423 ", liquidColumn(o, c, n, 9, kEnthalpy), 3);
    } else {
      labelAlone(o, " 423 ");
    }
    return;
  }
  if (o.bankCopy()) {
    for (int k = 1; k <= n; ++k) {
      const float p = ppcmpd.CMPTAB(k, 7, c);
      const std::vector<float> row = liquidPoint(o, c, k);
      // Indexes 6, 7 and 8 are table columns 7, 8 and 9. The decimals follow the stored pressure:
      // 250000 Pa gets three, so 2.5 bar shows as 2.500; 5000 Pa gets five and shows as 0.05000;
      // 80 Pa takes the exponent form.
      std::vector<BankValue> v{{row[6], p > 100000.0f ? 3 : (p > 100.0f ? 5 : kExponent)},
                               {row[7], 2}};
      if (VALSET(ppcmpd.CMPTAB(k, 9, c))) v.push_back({row[8], 2});
      bankLine(o, " 420 ", v);
    }
    return;
  }
  // The vapour pressure field by the stored pressure p (Pa).
  static const Layout kHigh(R"L(A7,2X,F8.3,2X,F9.2,2X,F9.2)L");  // p above 100000
  // Eight characters are enough for this range in each unit system: its upper end of 100000 Pa is
  // 14.50377 psia, which fills the field exactly.
  static const Layout kMid(R"L(A7,2X,F8.5,2X,F9.2,2X,F9.2)L");   // p above 100
  static const Layout kLow(R"L(A7,1X,E9.3,2X,F9.2,2X,F9.2)L");   // p up to 100
  for (int k = 1; k <= n; ++k) {
    const float p = ppcmpd.CMPTAB(k, 7, c);
    // The choice rests on the stored pressure, so a point gets the same form in each unit system.
    // The three forms take ten characters with their leading blanks, which keeps the columns
    // aligned when they mix in one table.
    const Layout& row = p > 100000.0f ? kHigh : (p > 100.0f ? kMid : kLow);
    FmtValues v;
    v.add(o.label(" 420   "));
    v.add(o.u.shown(kPressure, p));
    v.add(o.u.shown(kEnthalpy, ppcmpd.CMPTAB(k, 8, c)));
    const float hv = ppcmpd.CMPTAB(k, 9, c);
    if (VALSET(hv)) v.add(o.u.shown(kEnthalpy, hv));
    o.write(row, v);
  }
}

// Same three ways as the liquid table, with m as the point count of the ideal-gas table, which is
// separate from that of the liquid.
void idealGasTable(const Out& o, int c, int m) {
  const bool card = o.layout == kCardLayout;
  // Eleven lines in the card form: four of heading, one of units, one empty and five properties.
  o.lines(card ? 11 : m + 5);
  static const Layout kRowHead(
      R"L(/,"  *** IDEAL GAS PROPERTIES",/,/,6X,"TEMPERATURE","   ENTHALPY  SPEC.HEAT  VISCOSITY    TH.COND.")L");
  static const Layout kCardHead(
      R"L(/,"  *** IDEAL GAS PROPERTIES",/,6X,5(8X,I3),/,6X,"TEMPERATURE","   ENTHALPY  SPEC.HEAT  VISCOSITY    TH.COND.")L");
  if (card) {
    o.write(kCardHead, {431, 432, 433, 434, 435});
  } else {
    o.write(kRowHead);
  }
  static const Layout kUnitsSI(R"L(12X,"DEG ",A1,"      KJ/KG    KJ/KG K     CPOISE      W/M K")L");
  static const Layout kUnitsBritish(
      R"L(12X,"DEG ",A1,"     BTU/LB   BTU/LB F       CP   BTU/H FT F")L");
  static const Layout kUnitsMetric(
      R"L(12X,"DEG ",A1,"    KCAL/KG  KCAL/KG K       CP   KCAL/H M K")L");
  const Layout* units[3] = {&kUnitsSI, &kUnitsBritish, &kUnitsMetric};
  o.write(*units[o.u.system - 1], {o.u.tempLetter});

  if (card) {
    static const Layout kEmpty("");
    o.write(kEmpty);
    cardLine(o, " 431 ", gasColumn(o, c, m, 1, kTemperature), 2);
    // As with vapour enthalpy, the first point stands for the column: an unset first enthalpy
    // leaves card 432 with its label alone.
    if (m >= 1 && VALSET(ppcmpd.CIGTAB(1, 2, c))) {
      cardLine(o, " 432 ", gasColumn(o, c, m, 2, kEnthalpy), 1);
    } else {
      labelAlone(o, " 432 ");
    }
    cardLine(o, " 433 ", gasColumn(o, c, m, 3, kSpecificHeat), 3);
    cardLine(o, " 434 ", gasColumn(o, c, m, 4, kViscosity), 5);
    cardLine(o, " 435 ", gasColumn(o, c, m, 5, kConductivity), 5);
    return;
  }
  if (o.bankCopy()) {
    for (int k = 1; k <= m; ++k) {
      const std::vector<float> row = gasPoint(o, c, k);
      bankLine(o, " 430 ", {{row[0], 2}, {row[1], 2}, {row[2], 3}, {row[3], 5}, {row[4], 5}});
    }
    return;
  }
  static const Layout kRow(R"L(A7,3X,F7.2,2X,F9.2,2X,F9.3,2(2X,F9.5))L");
  for (int k = 1; k <= m; ++k) {
    o.write(kRow, {o.label(" 430   "), o.u.temperature(ppcmpd.CIGTAB(k, 1, c)),
                   o.u.shown(kEnthalpy, ppcmpd.CIGTAB(k, 2, c)),
                   o.u.shown(kSpecificHeat, ppcmpd.CIGTAB(k, 3, c)),
                   o.u.shown(kViscosity, ppcmpd.CIGTAB(k, 4, c)),
                   o.u.shown(kConductivity, ppcmpd.CIGTAB(k, 5, c))});
  }
}

// Shared by the stream list and the component printout, so the rows under it must keep the same
// five columns: stream, component, phase, source and bank code.
const Layout& streamHeading() {
  static const Layout k(
      R"L(6X,"     STREAM","  COMPONENT      PHASE       DATA  DATA BANK",/,6X,"     NUMBER","     NUMBER                SOURCE       CODE")L");
  return k;
}

// The interaction data of c on one print unit.
void interactions(const Out& o, int c, int last, std::span<const int> bankCodes) {
  static const Layout kHeading(
      R"L(/,"  *** INTERACTION DATA FOR THIS COMPONENT (I)",/,/,"      DATA BANK CODE / DATA SET NO. FOR 2ND COMPONENT J,",/,40X,"AND INTERACTION PARAMETERS K(I,J)",/,6X,3("   CODE/SET(J)  K(I,J)"))L");
  // The parameter table is indexed up to last, so a larger number from the caller is cut to the
  // number of components.
  last = std::min(last, kPpComponents);
  if (o.mode == kPrintResults) {
    // Results show the pairs of c with higher components only; the last component has none and
    // prints nothing, not even the heading.
    if (c >= last) return;
    // Six heading records plus the rows of three pairs. For c = 2 and last = 9 there are seven
    // pairs in three rows, and (9 - 2 - 1) / 3 + 7 gives 9.
    o.lines((last - c - 1) / 3 + 7);
    o.write(kHeading);
    static const Layout kPairs(R"L(5X,3(5X,I3,2X,I2,4X,F6.3))L");
    for (int j0 = c + 1; j0 <= last; j0 += 3) {
      FmtValues v;
      for (int j = j0; j <= std::min(j0 + 2, last); ++j) {
        // Components count from 1 and the code list from 0. A list that ends before component j
        // gives code 0 instead of a read past its end.
        const std::size_t i = static_cast<std::size_t>(j - 1);
        v.add(i < bankCodes.size() ? bankCodes[i] : 0).add(j).add(ppcmpd.KIJ(c, j));
      }
      o.write(kPairs, v);
    }
    return;
  }
  static const Layout kLine(R"L(" 441",3X,3(5X,F6.0,2X,F9.3))L");
  bool any = false;
  // The echo and bank copy walk the rows as they were entered and pick those that belong to c; the
  // row count is limited to the size of the table.
  for (int m = 1; m <= std::min(ppindt.NMIXIN, kPpMixRows); ++m) {
    if (ppindt.MIXCMP(m) != c) continue;
    // The heading waits for the first matching row, so that a component without rows gets the
    // short note below instead of an empty table.
    if (!any) {
      o.lines(7);
      o.write(kHeading);
      any = true;
    }
    // Trailing pairs that were not entered are left off.
    int count = 6;
    // A row holds up to three pairs of a number and its parameter. If value 5 is not set but value
    // 3 is, two pairs or four values remain; without value 3 the first pair is still written.
    if (!VALSET(ppindt.CMIXDT(5, m))) count = VALSET(ppindt.CMIXDT(3, m)) ? 4 : 2;
    if (o.bankCopy()) {
      std::vector<BankValue> v;
      for (int k = 1; k <= count; ++k)
        v.push_back({ppindt.CMIXDT(k, m), k % 2 == 1 ? 0 : 3});
      bankLine(o, " 441 ", v);
      continue;
    }
    FmtValues v;
    for (int k = 1; k <= count; ++k)
      v.add(ppindt.CMIXDT(k, m));
    o.write(kLine, v);
  }
  // Reached with no match in the rows; the two lines are the empty one and the note itself.
  if (!any) {
    o.lines(2);
    static const Layout kNone(R"L(/,"  *** NO INTERACTION DATA INPUT FOR THIS COMPONENT")L");
    o.write(kNone);
  }
}

// The list of the component data sets of stream s, with their data sources.
void streamList(const Out& o, int s) {
  // Counted before printing because the space is asked for up front: count rows, one blank line
  // and two heading records.
  int count = 0;
  for (int j = 1; j <= kPpComponents; ++j)
    if (ppstrd.KCMPOS(j, s) != 0) ++count;
  o.lines(count + 3);
  static const Layout kBlank(R"L(" ")L");
  o.write(kBlank);
  o.write(streamHeading());
  static const Layout kRow(R"L(" 401+2 ",5(5X,I5,1X),3X,A)L");
  for (int j = 1; j <= kPpComponents; ++j) {
    if (ppstrd.KCMPOS(j, s) == 0) continue;
    // A negative source is a variant of the same source, so its sign is dropped in the listing.
    o.write(kRow, {s, ppstrd.KCMPOS(j, s), ppsets.compPhase(j), std::abs(ppcmpd.KCMSRC(j)),
                   ppcmpd.KCCODE(j), componentName(j)});
  }
}

void sourceNote(const Out& o, int source, int code) {
  static const Layout k1(R"L(70X,"  DATA SOURCE =1: PROPERTIES FROM INPUT DATA CARDS")L");
  static const Layout k2(R"L(70X,"    DATA SOURCE =2: PROPERTIES FROM USER DATA BANK")L");
  static const Layout k3(R"L(70X,"DATA SOURCE =3: PROPERTIES FROM  NORV  BANK: NEL40")L");
  static const Layout k4(R"L(70X,"   DATA SOURCE =4: PROPERTIES FROM  PPDS  LONGBANK")L");
  static const Layout k4p(R"L(65X,"  DATA SOURCE =4: PROPS. FROM  PPDS  PET. FRACTION"," PACK")L");
  static const Layout k5(R"L(70X," DATA SOURCE =5: PROPERTIES FROM PPDS SPECIAL PACK")L");
  static const Layout k6(R"L(65X,"DATA SOURCE =6: PROPERTIES FROM  NEL40  IN M-PROG ","INPUT")L");
  static const Layout k7(R"L(70X,"DATA SOURCE =7: PROPERTIES FROM  NORV  BANK: DIPPR")L");
  switch (source) {
  case 1: o.write(k1); break;
  case 2:
  case -2: o.write(k2); break;
  case 3: o.write(k3); break;
  case 4: o.write(code == 9999 ? k4p : k4); break;
  case 5: o.write(k5); break;
  case 6: o.write(k6); break;
  case 7: o.write(k7); break;
  default: break;
  }
}

// Prints one component from heading to tables on one unit. The parts must keep this order, since
// the space for the first lines is asked for at the top and corrected once the number of streams
// is known.
void component(const Out& o, int c) {
  const int source = ppcmpd.KCMSRC(c);
  const int code = ppcmpd.KCCODE(c);
  const int phase = ppsets.compPhase(c);
  const bool listing = o.mode != kPrintBankCopy;

  // Heading and the source of the data.
  if (listing) {
    // The count allows for one stream row; the rest is settled after the rows have been written.
    o.lines(o.mode == kPrintEchoBoth ? 13 : 12);
    static const Layout kHeading(R"L(2X,77("-"),/,/,"  *** COMPONENT  DATA - SET",I2,":",9X,A20)L");
    o.write(kHeading, {c, componentName(c)});
    static const Layout kInput(R"L("              AS INPUT, PLUS DEFAULTS. ")L");
    static const Layout kUser(R"L("      OBTAINED FROM USER DATA BANK FOR ",A20)L");
    static const Layout kNel40(R"L("     OBTAINED FROM NEL40 DATA BANK FOR ",A20)L");
    static const Layout kPpds(R"L("          OBTAINED USING PPDS DATA FOR ",A20)L");
    static const Layout kDippr(R"L("     OBTAINED FROM DIPPR DATA BANK FOR ",A20)L");
    switch (source) {
    case 1:
    case 6: o.write(kInput); break;
    case 2:
    case -2: o.write(kUser, {bankName(c)}); break;
    case 3: o.write(kNel40, {bankName(c)}); break;
    case 4: o.write(kPpds, {bankName(c)}); break;
    case 7: o.write(kDippr, {bankName(c)}); break;
    default: break;
    }
    static const Layout kCardNo(R"L(" CARD NO.")L");
    static const Layout kBlank(R"L(" ")L");
    // Results have no card numbers; a blank line takes the place of the caption so that the
    // heading keeps its length.
    o.write(o.mode == kPrintResults ? kBlank : kCardNo);
  }

  // Line 401.
  if (o.mode == kPrintEcho || o.mode == kPrintEchoBoth) {
    static const Layout k(R"L(" 401 COMP ",A,1X,A20)L");
    o.write(k, {o.u.tag, componentName(c)});
  } else if (o.mode == kPrintBankCopy) {
    static const Layout k(R"L(/,2X,70("-"),/,/," 401 C",3I1,1X,A,1X,A20)L");
    // The bank line carries the code as three separate digits directly after the letter C.
    const auto d = codeDigits(code);
    o.write(k, {d[0], d[1], d[2], o.u.tag, componentName(c)});
  }

  // The streams that hold the component (lines 402).
  if (o.mode == kPrintBankCopy) {
    static const Layout kBlank(R"L(" ")L");
    o.write(kBlank);
  } else {
    o.write(streamHeading());
  }
  static const Layout kStream(R"L(A7,5(5X,I5,1X))L");
  int rows = 0;
  for (int k = 1; k <= kPpStreams; ++k) {
    if (ppstrd.KCMPOS(c, k) == 0) continue;
    o.write(kStream, {o.label(" 402   "), k, ppstrd.KCMPOS(c, k), phase, std::abs(source), code});
    ++rows;
  }
  if (o.first) {
    // One row was already counted, so four streams add 3, and a component that no stream holds
    // takes the one row back with -1.
    addLines(o.control, rows - 1);
    sourceNote(o, source, code);
  }

  // Critical data (line 403); trailing values that are not set are left off.
  static const Layout kCritical(
      R"L(6X,"     MOL.WT","  CRIT.TEMP  CRIT.PRES  CRIT.DENS   ACENTRIC")L");
  o.write(kCritical);
  static const Layout kCriticalSI(R"L(23X,"DEG ",A1,"        BAR      KG/M3     FACTOR")L");
  static const Layout kCriticalBritish(R"L(23X,"DEG ",A1,"       PSIA     LB/FT3     FACTOR")L");
  static const Layout kCriticalMetric(R"L(23X,"DEG ",A1,"    KGF/CM2      KG/M3     FACTOR")L");
  const Layout* criticalUnits[3] = {&kCriticalSI, &kCriticalBritish, &kCriticalMetric};
  o.write(*criticalUnits[o.u.system - 1], {o.u.tempLetter});
  const float mw = ppcmpd.MOLWT(c);
  const float vc = ppcmpd.VCRIT(c);
  // The switch tells how VCRIT is stored: above 0.1 it is a critical volume and the density is
  // molecular weight over volume, otherwise it is the density itself.
  const float density = propertySetData.VCSWCH(c) > 0.1f ? mw / vc : vc;
  // Works from the end and stops at the first value that is set. With the acentric factor missing
  // and the density set, four values are printed even if the critical pressure is not set; the
  // molecular weight is printed in every case.
  int count = 5;
  if (!VALSET(ppcmpd.OMEGA(c))) {
    count = 4;
    if (!VALSET(vc)) {
      count = 3;
      if (!VALSET(ppcmpd.PCRIT(c))) {
        count = 2;
        if (!VALSET(ppcmpd.TCRIT(c))) count = 1;
      }
    }
  }
  const float critical[5] = {mw, o.u.temperature(ppcmpd.TCRIT(c)),
                             o.u.shown(kPressure, ppcmpd.PCRIT(c)), o.u.shown(kDensity, density),
                             ppcmpd.OMEGA(c)};
  if (o.bankCopy()) {
    // Must stand in the same order as the converted values, since both are read with one index.
    // The fourth entry is VCRIT as stored, which may be a volume while its partner is a density.
    const float stored[5] = {mw, ppcmpd.TCRIT(c), ppcmpd.PCRIT(c), vc, ppcmpd.OMEGA(c)};
    std::vector<BankValue> v;
    for (int k = 0; k < count; ++k)
      v.push_back({bankValue(stored[k], critical[k]), 2});
    bankLine(o, " 403 ", v);
  } else {
    FmtValues cv;
    cv.add(o.label(" 403   "));
    for (int k = 0; k < count; ++k)
      cv.add(critical[k]);
    static const Layout kCriticalRow(R"L(A7,1X,6(F9.2,2X))L");
    o.write(kCriticalRow, cv);
  }

  // Petroleum fraction (line 404, printed as stored).
  if (std::abs(source) == 2 && code == 9999 && o.bankCopy()) {
    static const Layout k(
        R"L(/,6X,"BOILING POINTS (DEG ",A,")     A.P.I.  MOLECULAR",/,"      MOLAR     VOLUME","    GRAVITY     WEIGHT"," (PETROLEUM FRACTIONS)")L");
    o.write(k, {o.u.tempLetter});
    bankLine(o, " 404 ",
             withDecimals({ppindt.CINDAT(1, 17, c), ppindt.CINDAT(2, 17, c),
                           ppindt.CINDAT(3, 17, c), ppindt.CINDAT(4, 17, c)},
                          1));
  } else if (std::abs(source) == 2 && code == 9999) {
    o.lines(4);
    static const Layout k(
        R"L(/,6X,"BOILING POINTS (DEG ",A,")     A.P.I.  MOLECULAR",/,"      MOLAR     VOLUME","    GRAVITY     WEIGHT"," (PETROLEUM FRACTIONS)",/,A7,1X,4(F9.1,2X))L");
    o.write(k, {o.u.tempLetter, o.label(" 404   "), ppindt.CINDAT(1, 17, c),
                ppindt.CINDAT(2, 17, c), ppindt.CINDAT(3, 17, c), ppindt.CINDAT(4, 17, c)});
  }

  // Property tables by the phase code.
  const int n = std::clamp(ppcmpd.NCTPTS(c), 0, kPpComponentPoints);
  const int m = std::clamp(ppcmpd.NCIPTS(c), 0, kPpComponentPoints);
  // Phase 1 needs gas data alone and phase 0 liquid data alone; other codes get both and the
  // saturation line as well.
  if (phase == 1) {
    idealGasTable(o, c, m);
  } else if (phase == 0) {
    saturatedLiquidTable(o, c, n);
  } else {
    saturatedLiquidTable(o, c, n);
    saturationLineTable(o, c, n);
    idealGasTable(o, c, m);
  }

  // Interaction data, for a databank component of a stream whose
  // phase equilibrium uses them.
  if (source == 3) {
    int last = 0;
    bool used = false;
    for (int j = 1; j <= kPpLevels; ++j) {
      const int k = pplevd.LEVSTR(j);
      // The range test on k must come before the next line, which uses it as an index.
      if (pplevd.KDSRC(j) != 3 || pplevd.KVLEMT(j) <= 0 || k < 1 || k > kPpStreams) continue;
      if (ppstrd.ICOMP1(k) > c || ppstrd.ICOMPN(k) < c) continue;
      used = true;
      // Several streams may hold the component, and the widest range counts: with streams of
      // components 2 to 4 and 2 to 6, component 3 is listed against partners up to 6.
      last = std::max(last, ppstrd.ICOMPN(k));
    }
    if (used) interactions(o, c, last, std::span<const int>(ppcmpd.KCCODE.data(), kPpComponents));
  }

  // Ends the page accounting that the calls above opened, so it runs on the same unit as they did
  // and after the last table.
  if (o.first) closeBlock(o.control);
}

}  // namespace

// A positive number prints that component and a negative one lists the components of the stream
// with that number; 0 and numbers outside the tables print nothing.
void PPWSRC(std::span<int> control, int selection, int mode, int number, int layout) {
  Units u;
  // Word 7 is read next, so a shorter record ends the call.
  if (control.size() < 7) return;
  unitsFor(word(control, 7), u);
  if (number == 0 || number > kPpComponents || number < -kPpStreams) return;
  // Results know the row layout alone, so the caller's choice is overruled.
  if (mode == kPrintResults) layout = kRowLayout;
  // In the echo modes the selection is not read: both units get the printout.
  const int units = mode == kPrintResults || mode == kPrintBankCopy ? selection : 3;
  for (const auto& [unit, first] : unitsOfCall(control, units, mode)) {
    // Built afresh for each unit; the converted units are shared, so both units show the same
    // numbers.
    const Out o{control, unit, first && mode != kPrintBankCopy, mode, layout, u};
    if (number < 0) {
      // A stream's component list goes to the first chosen unit only.
      streamList(o, -number);
      return;
    }
    component(o, number);
  }
}

// Prints the interaction data on their own, for a caller that brings its own bank codes. The limit
// last is cut to the table size further down, so c is the one number checked here.
void PPWINT(std::span<int> control, int selection, int mode, int c, int last,
            std::span<const int> bankCodes) {
  Units u;
  if (control.size() < 7) return;
  unitsFor(word(control, 7), u);
  if (c < 1 || c > kPpComponents) return;
  const int units = mode == kPrintResults || mode == kPrintBankCopy ? selection : 3;
  for (const auto& [unit, first] : unitsOfCall(control, units, mode)) {
    const Out o{control, unit, first && mode != kPrintBankCopy, mode, kRowLayout, u};
    interactions(o, c, last, bankCodes);
  }
}

}  // namespace keld::engine
