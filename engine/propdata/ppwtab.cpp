// Stream property printout: PPWTAB, its heading, data lines and tables.

#include "engine/propdata/property_printouts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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

// A text of a fixed-width table, blank for a code the table does not hold.
template <std::size_t N>
std::string tableText(const char* const (&table)[N], int index, std::size_t width) {
  // A code outside the table gives blanks of the same width, so the text that follows stays in its
  // column. Callers rely on this and pass code - 1 for tables that start at code 1, which makes
  // code 0 a blank.
  if (index < 0 || index >= static_cast<int>(N)) return blankText(width);
  return fixedText(table[index], width);
}

// What one call knows of the stream data set it prints.
struct SetView {
  // Number of the set, from 1 to kPpLevels; it indexes the level data and the stream property
  // tables.
  int s = 0;
  int stream = 0;
  // Must be true before stream is used as an index into the stream data, since a set may name no
  // valid stream.
  bool hasStream = false;
  // Place of the set among the levels of its stream, counted from 1: if the stream starts at set
  // 4, set 6 is level 3. It is 0 without a stream.
  int level = 0;
  int stored = 0;  // data source as stored
  int source = 0;  // with -1 read as 8 and -2 as 9
  // 0 is liquid, 1 vapour and 2 two-phase.
  int phase = 0;
  // Codes 1 to 5 tell how far input replaces the calculated curve; they also decide which cards of
  // the curve an echo shows.
  int thx = 0;
  // 1 means that pressure dependence is ignored and 2 that it is estimated or interpolated.
  int dependence = 0;
  float flow = 1.0f;
  bool heatLoads = false;  // T-h-x enthalpies are heat loads (input echo only)
  // Negative when the data of the stream come whole from a databank entry, and 0 when there is no
  // valid stream or component.
  int firstComponent = 0;  // stream-component entry of the stream's first component
  bool nonNewtonian = false;
  bool line304 = false;
};

// One print unit of a call.
struct Out {
  std::span<int> control;
  int unit;
  bool first;  // print unit 1: page accounting and notes
  int mode;
  int layout;
  const Units& u;
  // Refers to a local of PPWTAB, as u does, so an Out is good for the duration of that call alone.
  const SetView& set;

  void write(const Layout& layout, const FmtValues& values = {}) const {
    writeFormatted(unit, layout, values);
  }
  void lines(int n) const {
    // Lines are counted for print unit 1 alone, so that a second copy of the same printout does
    // not move the page count.
    if (first) reserve(control, n);
  }
  std::string label(const char* text) const { return cardLabel(mode, text); }
  bool summary() const { return mode == kPrintResults; }
  bool bankCopy() const { return mode == kPrintBankCopy; }
  bool card() const { return layout == kCardLayout; }
  // The factor of the T-h-x enthalpies.
  int enthalpyEntry() const { return set.heatLoads ? kHeatLoad : kEnthalpy; }
};

// Card-layout line of a table: a four-character label, a suffix (blank, A,
// B, C), then six values of F10.d.
const Layout& cardValues(int decimals) {
  static const Layout k0(R"L(A4,A1,6(F10.0))L");
  static const Layout k1(R"L(A4,A1,6(F10.1))L");
  static const Layout k2(R"L(A4,A1,6(F10.2))L");
  static const Layout k3(R"L(A4,A1,6(F10.3))L");
  static const Layout k4(R"L(A4,A1,6(F10.4))L");
  static const Layout k5(R"L(A4,A1,6(F10.5))L");
  const Layout* k[] = {&k0, &k1, &k2, &k3, &k4, &k5};
  // The limits make every number of decimals a valid index: 7 prints as 5 and -1 as 0.
  return *k[std::clamp(decimals, 0, 5)];
}

// One property in the card layout: at most 24 values, six to a line.
void cardProperty(const Out& o, const char* label, const std::vector<float>& v, int decimals) {
  static const char* kSuffix[4] = {" ", "A", "B", "C"};
  // Four suffixes of six values make 24; a longer vector is cut there, which also keeps the suffix
  // index in range.
  const std::size_t n = std::min<std::size_t>(v.size(), 24);
  if (o.bankCopy()) {
    // Fourteen values give three lines: six with a blank suffix, six with A and two with B. The
    // second condition lets an empty property through once, so its card is written with the label
    // alone.
    for (std::size_t line = 0; line * 6 < n || line == 0; ++line) {
      const std::size_t from = std::min(n, line * 6);
      // Both ends are held at n, so the last line takes what is left and an empty property gives
      // an empty range.
      const std::size_t to = std::min(n, line * 6 + 6);
      writeBankLine(o.unit, std::string(label) + kSuffix[line],
                    withDecimals(std::vector<float>(v.begin() + static_cast<std::ptrdiff_t>(from),
                                                    v.begin() + static_cast<std::ptrdiff_t>(to)),
                                 decimals));
      if (n == 0) break;
    }
    return;
  }
  for (std::size_t line = 0; line * 6 < n || line == 0; ++line) {
    FmtValues values{label, kSuffix[line]};
    for (std::size_t k = line * 6; k < std::min(n, line * 6 + 6); ++k)
      values.add(v[k]);
    o.write(cardValues(decimals), values);
    if (n == 0) break;
  }
}

// Used under the card headings, where it sets the units apart from the values.
const Layout& emptyLine() {
  static const Layout k("");
  return k;
}

// --- Heading and data lines -------------------------------------------------

void echoHeading(const Out& o) {
  const SetView& v = o.set;
  static const Layout kHeading(
      R"L(2X,77("-"),/,/,"  *** STREAM",I2,",  PRESSURE LEVEL",I2,":  INPUT DATA SET",I2,":  ",A20)L");
  o.write(kHeading, {v.stream, v.level, v.s, fixedText(ppindt.SNAMES(v.s), 20)});
  static const Layout kDefaults(R"L(35X," ( + DEFAULTS )")L");
  static const Layout kBank(R"L(35X,"- FROM USER DATA BANK FOR ",A20)L");
  // Tests the stored code, so the bank name is shown for source 2 and the remark on defaults for
  // the others.
  if (v.stored == 2) {
    o.write(kBank, {fixedText(ppindt.SNAMEB(v.s), 20)});
  } else {
    o.write(kDefaults);
  }
  static const Layout kLineNo(R"L(" LINE NO.")L");
  o.write(kLineNo);
}

void line301(const Out& o) {
  const std::string name = fixedText(ppindt.SNAMEL(o.set.s), 40);
  // The bank copy identifies the set by S and three code digits and draws its own separator, since
  // echoHeading is not called for it.
  if (o.bankCopy()) {
    static const Layout k(R"L(/,2X,70("-"),/,/," 301 S",3I1,1X,A,1X,A40,/)L");
    const auto d = codeDigits(ppsets.bankCode(o.set.s));
    o.write(k, {d[0], d[1], d[2], o.u.tag, name});
    return;
  }
  static const Layout k(R"L(/," 301 STRM ",A,1X,A40,/)L");
  o.write(k, {o.u.tag, name});
}

// Prints the identification line of the echo and, on print unit 1, one note that explains where
// the data come from.
void line302(const Out& o) {
  const SetView& v = o.set;
  static const Layout kHeading(
      R"L(6X,"     STREAM     NO. OF","      PHASE       DATA  DATA BANK     OUTPUT",/,6X,"     NUMBER  COMPONENT","S               SOURCE       CODE       CODE")L");
  o.write(kHeading);
  static const Layout kRow(R"L(A7,5(6X,I4,1X),6X,4I1)L");
  // The four output codes share one field of single digits at the end of the row.
  o.write(kRow, {o.label(" 302   "), v.stream, pplevd.NCMPLV(v.s), v.phase, v.source,
                 ppsets.bankCode(v.s), pplevd.KOUTCD(1, v.s), pplevd.KOUTCD(2, v.s),
                 pplevd.KOUTCD(3, v.s), pplevd.KOUTCD(4, v.s)});
  if (!o.first) return;
  const bool bankComputed = v.stored == 3 || v.stored == 4 || v.stored == 7;
  // A negative entry for the first component also means that the stream is valid, because PPWTAB
  // leaves the entry at 0 otherwise; ICOMP1 can therefore be read without another check.
  if (bankComputed && v.firstComponent < 0) {
    // The stream's data come whole from a databank entry.
    static const Layout k(R"L(44X,"DATA FROM ",A," FOR ",A,/)L");
    const char* bank = v.stored == 3 ? "NEL40" : (v.stored == 4 ? "PPDS" : "DIPPR");
    const int c = ppstrd.ICOMP1(v.stream);
    // The component number is checked before it is used as an index; a number out of range shows a
    // blank name.
    const std::string name =
        c >= 1 && c <= kPpComponents ? fixedText(ppindt.CNAMEB(c), 20) : blankText(20);
    o.write(k, {bank, name});
    return;
  }
  static const Layout k8(R"L(72X," DATA SOURCE =8: Properties from THERMO Databank")L");
  static const Layout k9(R"L(72X,"    DATA SOURCE =9: Properties from Direct Input")L");
  static const Layout k1(R"L(72X," DATA SOURCE =1: Properties by (old)Direct Input")L");
  static const Layout k2(R"L(72X,"  DATA SOURCE =2: Properties from User Databank")L");
  static const Layout k3(R"L(72X,"     DATA SOURCE =3: Use NORV VLE + Mixing Rules")L");
  static const Layout k4(R"L(72X,"     DATA SOURCE =4: Use PPDS VLE + Mixing Rules")L");
  // Works on the code as stored, where -1 and -2 stand for the sources that the row above shows as
  // 8 and 9.
  switch (v.stored) {
  case -1: o.write(k8); break;
  case -2: o.write(k9); break;
  case 1: o.write(k1); break;
  case 2: o.write(k2); break;
  case 3: o.write(k3); break;
  case 4:
  case 7: o.write(k4); break;
  default: break;
  }
}

// The names are padded on the left to 13 characters and method 0 is the first of them; an unknown
// method gives a blank name.
std::string ppdsMethodName(int method) {
  static const char* const k[] = {"NOT SPECIFIED", "       R.K.S.", "     WILSON A",
                                  "       UNIFAC", "PENG ROBINSON", "  R.K.S.(API)",
                                  "       L.K.P.", "      UNIQUAC", " UNIFAC (LLE)"};
  return tableText(k, method, 13);
}

void line303(const Out& o) {
  const SetView& v = o.set;
  const float pressure = o.u.shown(kPressure, pplevd.PLEVEL(v.s));
  // The bank copy keeps the pressure alone: flowrate, weight and temperature range belong to the
  // listing.
  if (o.bankCopy()) {
    static const Layout k(R"L(" 303 ",F10.3)L");
    o.write(k, {pressure});
    return;
  }
  static const Layout kHeading(
      R"L(6X,"   PRESSURE   FLOWRATE   MOL. WT."," --TEMPERATURE RANGE-- VLE METHOD")L");
  o.write(kHeading);
  static const Layout kUnitsSI(R"L(6X,"        bar       kg/h",17X,"deg ",A,"      deg ",A)L");
  static const Layout kUnitsBritish(R"L(6X,"       psia       lb/h",17X,"deg ",A,"      deg ",A)L");
  static const Layout kUnitsMetric(R"L(6X,"    kgf/cm2       kg/h",17X,"deg ",A,"      deg ",A)L");
  const Layout* units[3] = {&kUnitsSI, &kUnitsBritish, &kUnitsMetric};
  o.write(*units[o.u.system - 1], {o.u.tempLetter, o.u.tempLetter});

  static const Layout kRow(R"L(A7,1X,F9.2,2X,F9.0,1X,3(1X,F9.2,1X),6X,I4)L");
  // A flowrate appears here when the enthalpies are heat loads; otherwise the field shows 0.
  const float flow = v.heatLoads ? o.u.shown(kMassFlow, v.flow) : 0.0f;
  const float mw = v.hasStream ? ppstrd.WMSTRM(v.stream) : 0.0f;
  const int method = pplevd.KVLEMT(v.s);
  // Sets that were not computed have no temperature range and no equilibrium method to show. The
  // row ends after the molecular weight, and the blank line stands where a computed set has its
  // method note.
  if (v.stored < 3) {
    o.write(kRow, {o.label(" 303   "), pressure, flow, mw});
    static const Layout kBlank(R"L(" ")L");
    o.write(kBlank);
    return;
  }
  o.write(kRow, {o.label(" 303   "), pressure, flow, mw, o.u.temperature(pplevd.TRANGE(1, v.s)),
                 o.u.temperature(pplevd.TRANGE(2, v.s)), method});
  if (!o.first) return;
  if (v.stored == 3 || v.stored == 7) {
    static const Layout kIdeal(R"L(76X,"       VLE METHOD =",I2,": IDEAL LIQUID + VAPOUR")L");
    static const Layout kSrk(R"L(76X,"     VLE METHOD =",I2,": SRK FOR LIQUID + VAPOUR")L");
    // For these two sources any method other than 0 is described as SRK; the number itself is
    // printed beside the text.
    o.write(method == 0 ? kIdeal : kSrk, {method});
  } else if (v.stored == 4 && method >= 0 && method <= 8) {
    static const Layout k(R"L(76X,"         PPDS VLE METHOD =",I2," : ",A)L");
    o.write(k, {method, ppdsMethodName(method)});
  }
}

void line304(const Out& o) {
  const SetView& v = o.set;
  static const Layout kHeading(R"L(6X," T-H-X CODE   PRESSURE",/,6X,"            DEPENDENCE")L");
  o.write(kHeading);
  static const Layout kRow(R"L(A7,6X,I4,9X,I2)L");
  // A dependence of 0 or below is shown as 1, the code for \"ignored\".
  o.write(kRow, {o.label(" 304   "), v.thx, std::max(v.dependence, 1)});
  if (!o.first) return;
  static const Layout k1(R"L(71X,"     T-H-X CODE = 1: T-H-X AS CALCULATED OR INPUT")L");
  static const Layout k2(R"L(71X,"   T-H-X CODE = 2: USE TEMPERATURES FROM CARD 321")L");
  static const Layout k3(R"L(71X,"T-H-X CODE = 3: BUBBLE/DEW PTS. FROM CARD 321,322")L");
  static const Layout k4(R"L(65X,"  T-H-X CODE = 4: T-H DATA INPUT OVERRIDES CALC. ","VALUES")L");
  static const Layout k5(R"L(65X,"T-H-X CODE = 5: T-H-X DATA INPUT OVERRIDES CALC. ","VALUES")L");
  const Layout* notes[5] = {&k1, &k2, &k3, &k4, &k5};
  // The check protects the index into the five notes; another code is printed in the row without
  // an explanation.
  if (v.thx >= 1 && v.thx <= 5) o.write(*notes[v.thx - 1]);
}

// Writes the reference shear rate and the two power law exponents. The bank line gives the shear
// rate no decimals and the exponents three, as the printed row does.
void nonNewtonianLine(const Out& o) {
  const int s = o.set.s;
  static const Layout kHeading(
      R"L(6X,"  REFERENCE  POWER LAW EXPONENT N FOR",/,6X," SHEAR RATE  NON-NEWTONIAN FLUIDS")L");
  o.write(kHeading);
  if (o.bankCopy()) {
    writeBankLine(o.unit, " 305",
                  {{line305.PLXREF(s), 0}, {line305.PLXEXP(1, s), 3}, {line305.PLXEXP(2, s), 3}});
    return;
  }
  static const Layout kRow(R"L(A7,2X,F8.0,2(5X,F6.3))L");
  o.write(kRow,
          {o.label(" 305   "), line305.PLXREF(s), line305.PLXEXP(1, s), line305.PLXEXP(2, s)});
}

// The identification and control data of a results printout.
void resultsSummary(const Out& o) {
  // Builds the two-column block that heads a results printout. Each text is padded to 15
  // characters, so the dividing bar stands in the same place on the lines that use these tables.
  const SetView& v = o.set;
  const int s = v.s;
  static const char* const kPressureText[3] = {" bar    ", " psia   ", " kgf/cm2"};
  static const Layout kHeading(
      R"L(2X,77("-"),/,/,"  *** STREAM",I2,2X,A40,":  ",F10.3,A,/,57X," [ Pressure Level",I2," ]")L");
  o.write(kHeading,
          {v.stream, fixedText(ppindt.SNAMEL(s), 40), o.u.shown(kPressure, pplevd.PLEVEL(s)),
           kPressureText[o.u.system - 1], v.level});

  const int components = pplevd.NCMPLV(s);
  int source = v.source;
  // Codes 5 and 6 exist for this printout alone: a stream of source 3 whose KNELOK is 1 shows as 5
  // with one component and as 6 with several. The stored source stays as it is.
  if (source == 3 && v.hasStream && ppstrd.KNELOK(v.stream) == 1) source = components > 1 ? 6 : 5;
  static const char* const kSource[] = {" 1=Direct Input", "2=USER DATABANK", "   3=COMPONENTS",
                                        "         4=PPDS", "NEL40 COMPONENT", "  NEL40 MIXTURE",
                                        "   7=DIPPR BANK", "       8=THERMO", " 9=DIRECT INPUT"};
  static const char* const kType[] = {"        0=UNSET", "  1=HYDROCARBON", "  2=REFRIGERANT",
                                      "3=OTHER ORGANIC", "      4=AQUEOUS", "          5=AIR",
                                      "      6=CRYOGEN", "7=NON-NEWTONIAN", "     8=FLUE GAS"};
  static const Layout kSourceLine(
      R"L("  Data Source        ",A15,"   |   ","Stream Type        ",A)L");
  o.write(kSourceLine,
          {tableText(kSource, source - 1, 15), tableText(kType, ppdiff.KSTRTY(s), 15)});

  // The molecular weight belongs to the stream, so the line is left out for a set without one.
  // What stands to its left depends on the source worked out above.
  if (v.hasStream) {
    std::string code26 = blankText(26);
    std::string status = fixedText(" ? ", 12);
    if (source == 5) {
      // The databank component: its code and name (ten characters when
      // characters 11 to 15 of the name are blank).
      const int c = ppstrd.ICOMP1(v.stream);
      if (c >= 1 && c <= kPpComponents) {
        const std::string name = fixedText(ppindt.CNAMEB(c), 20);
        // The test reads characters 11 to 15, which exist because the name was padded to 20.
        const bool shortName = name.substr(10, 5) == blankText(5);
        static const Layout kCode(R"L("(CODE =",I2," ",A,")")L");
        // The longest form fills the field exactly: 7 for the opening text, 2 for the code, 1
        // blank, 15 for the name and 1 for the bracket make 26.
        code26 = fixedText(
            formatInternal(kCode, {ppcmpd.KCCODE(c), name.substr(0, shortName ? 10 : 15)}), 26);
      }
      // A databank component shows its code on the left and leaves the status of the weight blank.
      status = blankText(12);
    } else {
      static const char* const kStatus[] = {"(estimated) ", "(input)     ", "(calculated)"};
      const int k = propertySetData.KMWSTS(v.stream);
      // A status outside 0 to 2 keeps the question mark set above.
      if (k >= 0 && k <= 2) status = kStatus[k];
    }
    static const Layout k(R"L(10X,A26,"   |   ","Molecular Wt.",A12,F9.2)L");
    o.write(k, {code26, status, ppstrd.WMSTRM(v.stream)});
  }

  // A pressure-dependent level between two levels of the same stream is
  // interpolated.
  int dependence = v.dependence;
  if (dependence == 2 && v.hasStream) {
    // The limits on s keep the look at the neighbours inside the table. Comparing just the two
    // neighbours relies on the levels of a stream being stored next to each other.
    const bool before = s > 1 && pplevd.LEVSTR(s - 1) == v.stream;
    const bool after = s < kPpLevels && pplevd.LEVSTR(s + 1) == v.stream;
    // The value 3 is local and selects the third text, which still shows code 2. A stream with one
    // level has no neighbour of its own and remains \"estimated\".
    if (before || after) dependence = 3;
  }
  static const char* const kDependence[] = {"      1=IGNORED", "    2=ESTIMATED",
                                            " 2=INTERPOLATED"};
  static const char* const kPhase[] = {"       0=LIQUID", "       1=VAPOUR", "    2=TWO-PHASE"};
  static const Layout kDependenceLine(
      R"L("  Pressure Dependence",A15,"   |   ","Stream Phase       ",A)L");
  o.write(kDependenceLine,
          {tableText(kDependence, dependence - 1, 15), tableText(kPhase, v.phase, 15)});

  // A method and mixing rules mean something for a computed set of more than one component; a pure
  // component skips the line.
  if (v.stored > 2 && components > 1) {
    static const char* const kVle[] = {"        0=IDEAL", "     1=SRK(RKS)", "     2=NOT USED"};
    static const char* const kMixing[] = {"      0=DEFAULT", " 1=NEL40 MIXING", "  2=NORV MIXING",
                                          "     3=OLD NORV", "RESET->OLD NORV"};
    static const Layout k(R"L("  VLE Method         ",A15,"   |   ","Mixing Rules       ",A)L");
    o.write(k, {tableText(kVle, pplevd.KVLEMT(s), 15), tableText(kMixing, pplevd.KMIXRL(s), 15)});
  }
  if (v.stored > 2) {
    static const char* const kOverride[] = {"         1=NONE", " 2=TEMPERATURES", " 3=BUBBLE/DEW T",
                                            "  4=REPLACE T-h", "5=REPLACE T-h-x"};
    static const Layout k(
        R"L("  T-h-x Overide      ",A15,"   |   ","Temperatures (",A,") ",F7.2," to",F7.2)L");
    o.write(k, {tableText(kOverride, v.thx - 1, 15), o.u.tempLetter,
                o.u.temperature(pplevd.TRANGE(1, s)), o.u.temperature(pplevd.TRANGE(2, s))});
  }
  // The diffusion data are shown for a two-phase set with KMWEST above 0.
  if (ppdiff.KMWEST(s) > 0 && v.phase == 2) {
    static const Layout kSI(
        R"L("  Diffusion Coeff.(m2/s) ",E11.4,"   |   ","Dif.Coeff.Temperature (",A,") ",F8.2)L");
    static const Layout kBritish(
        R"L("  Diffusion Coeff.(ft2/h)",E11.4,"   |   ","Dif.Coeff.Temperature (",A,") ",F8.2)L");
    // Metric output shares the SI line, since both give the coefficient in m2/s.
    o.write(o.u.system == 2 ? kBritish : kSI, {o.u.shown(kDiffusivity, ppdiff.DIFREF(s)),
                                               o.u.tempLetter, o.u.temperature(ppdiff.TDFREF(s))});
  }
  // Stream type 7 is the non-Newtonian one in the table above; the shear data are shown for it
  // alone.
  if (ppdiff.KSTRTY(s) == 7) {
    static const Layout k(
        R"L("  Reference Shear Rate( /s)",F9.0,"   |   ","Shear Rate Exponent(s)",F7.2," to",F7.2)L");
    o.write(k, {line305.PLXREF(s), line305.PLXEXP(1, s), line305.PLXEXP(2, s)});
  }
  if (ppeqtb.KLSRC3(s) == 1) {
    static const Layout k(R"L("  No.of Phase Components",I12)L");
    o.write(k, {ppeqtb.NCMPPT(s)});
  }
  if (v.hasStream && v.stored > 2 && components > 1) {
    // The overall composition, five components to a 120-character line.
    static const Layout kLine(R"L(A)L");
    static const Layout kCell(R"L(F7.2,1X,A12)L");
    // A blank line sets the composition apart from the block above.
    o.write(kLine, {blankText(120)});
    // The caption is 20 characters wide and so is each cell, so five cells fill the line to 120.
    std::string line = "  Composition:Mole %";
    int cells = 0;
    for (int j = ppstrd.ICOMP1(v.stream); j <= ppstrd.ICOMPN(v.stream); ++j) {
      // Skips numbers outside the component table before they are used as an index, and components
      // that the stream does not hold.
      if (j < 1 || j > kPpComponents || ppstrd.KCMPOS(j, v.stream) == 0) continue;
      // The stored fraction becomes a percentage: 0.25 prints as 25.00. Seven blank-padded digits,
      // one space and twelve characters of name make up the 20 of a cell.
      line += fixedText(formatInternal(kCell, {100.0f * ppstrd.ZFEED(j, v.stream),
                                               fixedText(ppindt.CNAMEA(j), 12)}),
                        20);
      // With seven components the first five go out here and the other two start a new line. That
      // line opens with 20 blanks in place of the caption, which keeps the cells under each other.
      if (++cells == 5) {
        o.write(kLine, {line});
        line = blankText(20);
        cells = 0;
      }
    }
    // Writes the incomplete last line. After exactly five or ten components nothing is left and no
    // empty line appears.
    if (cells > 0) o.write(kLine, {fixedText(line, 120)});
  }
}

// --- Property tables --------------------------------------------------------

std::vector<float> liquidColumn(const Out& o, int n, int col, int entry) {
  // Reads one column of the set's liquid table for points 1 to n, so n must already be within the
  // table; the caller limits it.
  std::vector<float> v;
  for (int k = 1; k <= n; ++k) {
    const float x = pptabs.LIQTAB(k, col, o.set.s);
    const float shown = entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x);
    v.push_back(o.bankCopy() ? bankValue(x, shown) : shown);
  }
  return v;
}

// The counterpart of liquidColumn for the vapour table.
std::vector<float> vapourColumn(const Out& o, int n, int col, int entry) {
  std::vector<float> v;
  for (int k = 1; k <= n; ++k) {
    const float x = pptabs.VAPTAB(k, col, o.set.s);
    const float shown = entry == kTemperature ? o.u.temperature(x) : o.u.shown(entry, x);
    v.push_back(o.bankCopy() ? bankValue(x, shown) : shown);
  }
  return v;
}

void liquidTable(const Out& o) {
  const int s = o.set.s;
  // The limits protect the table from a wrong stored count; a negative count leaves the heading
  // without rows.
  const int n = std::clamp(pplevd.NLQPTS(s), 0, kPpTablePoints);
  if (!o.bankCopy()) {
    // The card form takes two heading records, the units, an empty line and six properties, which
    // makes 10; beyond six points each property needs a second line, which makes 16. The row form
    // has four records before its n rows.
    o.lines(o.card() ? (n > 6 ? 16 : 10) : n + 4);
    static const Layout kRowHead(
        R"L(/,"  **LIQUID DATA",/,6X,"TEMPERATURE","    DENSITY  SPEC.HEAT  VISCOSITY    TH.COND. SURF.TENS.")L");
    static const Layout kCardHead(
        R"L("  **LIQUID    ",I3,5(8X,I3),/,6X,"TEMPERATURE","    DENSITY  SPEC.HEAT  VISCOSITY    TH.COND. SURF.TENS.")L");
    if (o.card()) {
      o.write(kCardHead, {311, 312, 313, 314, 315, 316});
    } else {
      o.write(kRowHead);
    }
    static const Layout kSI(
        R"L(12X,"deg ",A1,"      kg/m3    kJ/kg K     cpoise      W/m K    dyne/cm")L");
    static const Layout kBritish(
        R"L(12X,"deg ",A1,"     lb/ft3   Btu/lb F        cp  BTU/H ft F    dyne/cm")L");
    static const Layout kMetric(
        R"L(12X,"deg ",A1,"      kg/m3  kCal/kg K        cp  kCal/h m K    dyne/cm")L");
    const Layout* units[3] = {&kSI, &kBritish, &kMetric};
    o.write(*units[o.u.system - 1], {o.u.tempLetter});
  }

  // Stands before the test for a bank copy on purpose: cardProperty writes bank lines itself, so
  // card layout covers both the echo and the bank.
  if (o.card()) {
    o.write(emptyLine());
    const float muFirst = n >= 1 ? pptabs.LIQTAB(1, 4, s) : 0.0f;
    const float muLast = n >= 1 ? pptabs.LIQTAB(n, 4, s) : 0.0f;
    // One number of decimals serves the whole card, so the larger of the two end values decides.
    // An empty table gives 0 and with it five decimals.
    const float mu = std::max(muFirst, muLast);
    cardProperty(o, " 311", liquidColumn(o, n, 1, kTemperature), 2);
    cardProperty(o, " 312", liquidColumn(o, n, 2, kDensity), 1);
    cardProperty(o, " 313", liquidColumn(o, n, 3, kSpecificHeat), 3);
    // With end viscosities of 0.8 and 250 the larger is 250 and the card gets two decimals; above
    // 1000 it gets none, so that large values still fit the field of ten.
    cardProperty(o, " 314", liquidColumn(o, n, 4, kViscosity),
                 mu > 1000.0f ? 0 : (mu > 1.0f ? 2 : 5));
    cardProperty(o, " 315", liquidColumn(o, n, 5, kConductivity), 5);
    // Card 316 is left out altogether when the first surface tension is not above this small limit
    // or when there are no points.
    if (n >= 1 && pptabs.LIQTAB(1, 6, s) > 0.000001f) {
      cardProperty(o, " 316", liquidColumn(o, n, 6, kSurfaceTension), 3);
    }
    return;
  }
  if (o.bankCopy()) {
    // The columns are converted first and then read across, one bank line per point.
    const std::vector<float> t = liquidColumn(o, n, 1, kTemperature);
    const std::vector<float> rho = liquidColumn(o, n, 2, kDensity);
    const std::vector<float> cp = liquidColumn(o, n, 3, kSpecificHeat);
    const std::vector<float> mu = liquidColumn(o, n, 4, kViscosity);
    const std::vector<float> k = liquidColumn(o, n, 5, kConductivity);
    const std::vector<float> sigma = liquidColumn(o, n, 6, kSurfaceTension);
    for (int i = 0; i < n; ++i) {
      // The vectors count from 0 and the table from 1. Unlike the card form, each point picks its
      // decimals from its own stored viscosity.
      const float stored = pptabs.LIQTAB(i + 1, 4, s);
      std::vector<BankValue> v{
          {t[static_cast<std::size_t>(i)], 2},
          {rho[static_cast<std::size_t>(i)], 1},
          {cp[static_cast<std::size_t>(i)], 3},
          {mu[static_cast<std::size_t>(i)], stored > 1000.0f ? 0 : (stored > 1.0f ? 2 : 4)},
          {k[static_cast<std::size_t>(i)], 4}};
      // An unset surface tension is the last value and is simply left off the line.
      if (VALSET(pptabs.LIQTAB(i + 1, 6, s))) v.push_back({sigma[static_cast<std::size_t>(i)], 3});
      writeBankLine(o.unit, " 310", v);
    }
    return;
  }
  // The viscosity field by the point's stored viscosity v (Pa s).
  static const Layout kHigh(
      R"L(A7,3X,F7.2,2X,F9.1,2X,F9.3,1X,F10.0,2X,F9.4,2X,F9.3)L");                       // v > 1000
  static const Layout kMid(R"L(A7,3X,F7.2,2X,F9.1,2X,F9.3,1X,F10.2,2X,F9.4,2X,F9.3)L");  // v > 1
  // Viscosity with its leading blanks takes 11 characters in the three forms, so rows of different
  // forms line up in one table.
  static const Layout kLow(R"L(A7,3X,F7.2,2X,F9.1,2X,F9.3,2X,F9.4,2X,F9.4,2X,F9.3)L");
  for (int k = 1; k <= n; ++k) {
    const float mu = pptabs.LIQTAB(k, 4, s);
    FmtValues v{o.label(" 310   "),
                o.u.temperature(pptabs.LIQTAB(k, 1, s)),
                o.u.shown(kDensity, pptabs.LIQTAB(k, 2, s)),
                o.u.shown(kSpecificHeat, pptabs.LIQTAB(k, 3, s)),
                o.u.shown(kViscosity, mu),
                o.u.shown(kConductivity, pptabs.LIQTAB(k, 5, s))};
    const float sigma = pptabs.LIQTAB(k, 6, s);
    if (VALSET(sigma)) v.add(o.u.shown(kSurfaceTension, sigma));
    // The form is chosen by the stored value, so it does not change with the unit system.
    o.write(mu > 1000.0f ? kHigh : (mu > 1.0f ? kMid : kLow), v);
  }
}

// The estimated interpolation errors of a results printout at point i of n
// (20 characters).
std::string errorColumn(const Out& o, int i, int n, int ib, int id) {
  const int s = o.set.s;
  // The errors belong to the interval from point i to the next, and the last point has none; the
  // dashes fill the 20 characters.
  if (i >= n) return "|       ----    ----";
  std::string text = blankText(20);
  // The error of the interval that starts at point i is stored with its end point, i + 1.
  const float et = ppterr.ERRT(i + 1, s);
  const float ex = ppterr.ERRX(i + 1, s);
  // Half the stored error is shown. It is a temperature difference, so it is divided by the scale
  // factor instead of going through the temperature conversion.
  const float shown = 0.5f * et / o.u.factor[0];
  // The limit applies to the stored error. With a factor of 1, an error of 0.2 prints as 0.10 and
  // one of 3 as 1.5.
  if (et < 0.3f) {
    static const Layout k(R"L(F12.2)L");
    text.replace(0, 12, formatInternal(k, {shown}));
  } else {
    static const Layout k(R"L(F11.1)L");
    // Eleven characters with one decimal put the decimal point in the same column as twelve with
    // two.
    text.replace(0, 11, formatInternal(k, {shown}));
  }
  // An error below 0.01 would round to next to nothing, so a question mark replaces the digits.
  if (et < 0.01f) text.replace(8, 4, "  ? ");
  // Set after the number, because the number is written over the first character as well.
  text[0] = '|';
  // Quality changes between bubble and dew point alone. With these at points 2 and 8, the
  // intervals from points 2 to 7 get a quality error.
  if (ib <= i && i < id) {
    static const Layout k(R"L(F8.3)L");
    text.replace(12, 8, formatInternal(k, {0.5f * ex}));
  }
  return text;
}

// The phase enthalpies and molecular weights of a results printout at point i
// (40 characters).
std::string phaseColumn(const Out& o, int i, int ib, int id) {
  const int s = o.set.s;
  // Outside the two-phase range there is one phase; the bar is kept so that the column border runs
  // through.
  if (i < ib || i > id) return fixedText(" |", 40);
  static const Layout k(R"L(" |",2F10.2,2X,2F7.1,2X)L");
  // The pieces add up to 40 characters: 2 for the border, 20 for the enthalpies, 2 blanks, 14 for
  // the weights and 2 more blanks.
  return fixedText(formatInternal(k, {o.u.shown(kEnthalpy, ppeqtb.HLIQPT(i, s)),
                                      o.u.shown(kEnthalpy, ppeqtb.HVAPPT(i, s)), ppeqtb.WMLPT(i, s),
                                      ppeqtb.WMVPT(i, s)}),
                   40);
}

void thxTable(const Out& o) {
  const SetView& v = o.set;
  const int s = v.s;
  // The third entry of IBUBDW is the number of curve points; the first two are the point numbers
  // of the bubble and dew points.
  const int n = std::clamp(pplevd.IBUBDW(3, s), 0, kPpCurvePoints);
  const int ib = pplevd.IBUBDW(1, s);
  const int id = pplevd.IBUBDW(2, s);
  const bool errors = o.summary();
  // The phase columns make the row wider, so they go to print unit 1 and are left off the other
  // unit, while the error columns appear on both.
  const bool phases = o.summary() && o.first && v.phase == 2;
  const int entry = o.enthalpyEntry();

  if (!o.bankCopy()) {
    o.lines(o.card() ? (n > 6 ? 14 : 11) : n + 4);
    if (o.card()) {
      static const Layout k(
          R"L(/,"  **T-H-X     ",I3,2(8X,I3),/,6X,"TEMPERATURE   ENTHALPY    QUALITY")L");
      o.write(k, {321, 322, 323});
    } else {
      static const Layout k(
          R"L(/,"  **T-h-x DATA",27X,"EFFECTIVE  ",A20,A40,/,6X,"TEMPERATURE   ENTHALPY    QUALITY  LATENT HT. ",A20,A40)L");
      // The extra headings are empty texts in an echo, so one layout serves both kinds of
      // printout.
      o.write(k, {errors ? "| ESTIMATED ERROR IN" : "",
                  phases ? " |    PHASE ENTHALPIES     MOL.WEIGHTS  " : "",
                  errors ? "|  THX INTERPOLATION" : "",
                  phases ? " |    LIQUID    VAPOUR     LIQ.   VAP.  " : ""});
    }
    if (v.heatLoads) {
      static const Layout kSI(R"L(18X,"(HEAT LOAD)",/,12X,"deg ",A1,"         kW")L");
      static const Layout kBritish(R"L(18X,"(HEAT LOAD)",/,12X,"deg ",A1,"      Btu/h")L");
      static const Layout kMetric(R"L(18X,"(HEAT LOAD)",/,12X,"deg ",A1,"     kCal/h")L");
      // The echo of heat loads has its own unit texts, because the entry for them converts to a
      // power rather than to an enthalpy per mass.
      const Layout* units[3] = {&kSI, &kBritish, &kMetric};
      o.write(*units[o.u.system - 1], {o.u.tempLetter});
    } else {
      static const Layout kSI(R"L(12X,"deg ",A1,"      kJ/kg                 kJ/kg  ",A20,A40)L");
      static const Layout kBritish(
          R"L(12X,"deg ",A1,"     Btu/lb                Btu/lb  ",A20,A40)L");
      static const Layout kMetric(
          R"L(12X,"deg ",A1,"    kCal/kg               kCal/kg  ",A20,A40)L");
      const Layout* units[3] = {&kSI, &kBritish, &kMetric};
      static const char* const kPhaseUnits[3] = {
          " |     kJ/kg     kJ/kg   ", " |    Btu/lb    Btu/lb   ", " |   kCal/kg   kCal/kg   "};
      // The errors are temperature differences, so the scale of the degree matters: F for British
      // units and K for the other two.
      const std::string errorUnits =
          o.u.system == 2 ? "|     T(H)[F]   X(H)" : "|     T(H)[K]   X(H)";
      // The phase units stand under the phase columns of the heading: the
      // text fills its field from the left.
      o.write(*units[o.u.system - 1],
              {o.u.tempLetter, errors ? errorUnits : "",
               phases ? fixedText(kPhaseUnits[o.u.system - 1], 40) : std::string()});
    }
  }

  // A bank entry holds 24 points: a bubble point in front and then a dew
  // point at the end are left out first.
  int from = 1;
  int to = n;
  // With 26 points, bubble point first and dew point last, points 2 to 25 remain, which is 24.
  // With 25 points dropping the bubble point is enough, and the dew point stays.
  if (o.bankCopy() && n > 24) {
    if (ib == 1) from = 2;
    if (id == n && to - from + 1 > 24) to = n - 1;
  }

  if (o.card()) {
    o.write(emptyLine());
    std::vector<float> t;
    std::vector<float> h;
    std::vector<float> x;
    for (int i = from; i <= to; ++i) {
      const float ti = pptabs.THXTAB(i, 1, s);
      const float hi = pptabs.THXTAB(i, 2, s);
      t.push_back(o.bankCopy() ? bankValue(ti, o.u.temperature(ti)) : o.u.temperature(ti));
      h.push_back(o.bankCopy() ? bankValue(hi, o.u.shown(entry, hi)) : o.u.shown(entry, hi));
      // Quality is a fraction without units, so it is taken over unconverted.
      x.push_back(pptabs.THXTAB(i, 3, s));
    }
    const bool echo = o.mode == kPrintEcho || o.mode == kPrintEchoBoth;
    cardProperty(o, " 321", t, 2);
    // An echo shows the cards that belong to the input code: temperatures in each case, enthalpies
    // for codes 1, 4 and 5, and qualities for codes other than 2. A bank copy holds all three.
    if (!echo || v.thx == 1 || v.thx == 4 || v.thx == 5) {
      // Heat loads outside SI are in Btu/h or kCal/h, much larger numbers than in kW, so they go
      // without decimals.
      cardProperty(o, " 322", h, v.heatLoads && o.u.system != 1 ? 0 : 2);
    }
    if (!echo || v.thx != 2) cardProperty(o, " 323", x, 3);
  } else if (o.bankCopy()) {
    for (int i = from; i <= to; ++i) {
      const float ti = pptabs.THXTAB(i, 1, s);
      const float hi = pptabs.THXTAB(i, 2, s);
      writeBankLine(o.unit, " 320",
                    {{bankValue(ti, o.u.temperature(ti)), 2},
                     {bankValue(hi, o.u.shown(entry, hi)), 2},
                     {pptabs.THXTAB(i, 3, s), 4}});
    }
  } else {
    static const Layout kTwoPhase(R"L(A7,3X,F7.2,2X,F9.2,2X,F9.4,2X,F9.2,2X,A,A)L");
    static const Layout kOther(R"L(A7,3X,F7.2,2X,F9.2,2X,F9.4,13X,A,A)L");
    for (int i = from; i <= to; ++i) {
      const std::string errorText = errors ? errorColumn(o, i, n, ib, id) : blankText(20);
      const std::string phaseText = phases ? phaseColumn(o, i, ib, id) : blankText(40);
      const float t = o.u.temperature(pptabs.THXTAB(i, 1, s));
      const float h = o.u.shown(entry, pptabs.THXTAB(i, 2, s));
      const float x = pptabs.THXTAB(i, 3, s);
      // Latent heat exists between bubble and dew point, both included, and is shown in results
      // alone.
      if (o.summary() && ib <= i && i <= id) {
        o.write(kTwoPhase, {o.label(" 320   "), t, h, x, o.u.shown(entry, pptabs.HLATPT(i, s)),
                            errorText, phaseText});
      } else {
        // This layout has 13 blanks where the other has the latent heat and its spacing, so the
        // columns behind it do not move.
        o.write(kOther, {o.label(" 320   "), t, h, x, errorText, phaseText});
      }
    }
  }

  // The slopes at the two ends of the two-phase range are used for a set whose pressure dependence
  // is taken into account, so other sets skip these two lines.
  if (o.summary() && v.phase == 2 && v.dependence == 2) {
    o.lines(2);
    static const Layout k(
        R"L("  DERIVATIVES AT BUBBLE,DEW POINTS:  dT/dln(p) =",2F9.2,/,"    ( UNITS AS FOR T,h ABOVE )    :  dh/dln(p) =",2F9.2)L");
    o.write(k,
            {pptabs.DTDLNP(1, s) / o.u.factor[0], pptabs.DTDLNP(2, s) / o.u.factor[0],
             o.u.shown(kEnthalpy, pptabs.DHDLNP(1, s)), o.u.shown(kEnthalpy, pptabs.DHDLNP(2, s))});
  }
}

// Follows liquidTable with five properties: no surface tension, and fixed decimals for viscosity
// instead of a choice by size.
void vapourTable(const Out& o) {
  const int s = o.set.s;
  const int n = std::clamp(pplevd.NVPPTS(s), 0, kPpTablePoints);
  if (!o.bankCopy()) {
    o.lines(o.card() ? (n > 6 ? 14 : 9) : n + 4);
    static const Layout kRowHead(
        R"L(/,"  **VAPOUR DATA",/,6X,"TEMPERATURE","    DENSITY  SPEC.HEAT  VISCOSITY    TH.COND.")L");
    static const Layout kCardHead(
        R"L(/,"  **VAPOUR    ",I3,4(8X,I3),/,6X,"TEMPERATURE","    DENSITY  SPEC.HEAT  VISCOSITY    TH.COND.")L");
    if (o.card()) {
      o.write(kCardHead, {331, 332, 333, 334, 335});
    } else {
      o.write(kRowHead);
    }
    static const Layout kSI(R"L(12X,"deg ",A1,"      kg/m3    kJ/kg K     cpoise      W/m K")L");
    static const Layout kBritish(
        R"L(12X,"deg ",A1,"     lb/ft3   Btu/lb F        cp  BTU/H ft F")L");
    static const Layout kMetric(
        R"L(12X,"deg ",A1,"      kg/m3  kCal/kg K        cp  kCal/h m K")L");
    const Layout* units[3] = {&kSI, &kBritish, &kMetric};
    o.write(*units[o.u.system - 1], {o.u.tempLetter});
  }
  // As in liquidTable, card layout is tested first and includes the bank copy.
  if (o.card()) {
    o.write(emptyLine());
    cardProperty(o, " 331", vapourColumn(o, n, 1, kTemperature), 2);
    // Three decimals against one for the liquid, because vapour densities are small.
    cardProperty(o, " 332", vapourColumn(o, n, 2, kDensity), 3);
    cardProperty(o, " 333", vapourColumn(o, n, 3, kSpecificHeat), 3);
    cardProperty(o, " 334", vapourColumn(o, n, 4, kViscosity), 5);
    cardProperty(o, " 335", vapourColumn(o, n, 5, kConductivity), 5);
    return;
  }
  if (o.bankCopy()) {
    const std::vector<float> columns[5] = {
        vapourColumn(o, n, 1, kTemperature), vapourColumn(o, n, 2, kDensity),
        vapourColumn(o, n, 3, kSpecificHeat), vapourColumn(o, n, 4, kViscosity),
        vapourColumn(o, n, 5, kConductivity)};
    // The order must match that of the columns above, since one index reads both.
    static constexpr int kDecimals[5] = {2, 3, 3, 5, 5};
    for (int k = 0; k < n; ++k) {
      std::vector<BankValue> v;
      for (int q = 0; q < 5; ++q)
        v.push_back({columns[q][static_cast<std::size_t>(k)], kDecimals[q]});
      writeBankLine(o.unit, " 330", v);
    }
    return;
  }
  static const Layout kRow(R"L(A7,3X,F7.2,2(2X,F9.3),2(2X,F9.5))L");
  for (int k = 1; k <= n; ++k) {
    o.write(kRow, {o.label(" 330   "), o.u.temperature(pptabs.VAPTAB(k, 1, s)),
                   o.u.shown(kDensity, pptabs.VAPTAB(k, 2, s)),
                   o.u.shown(kSpecificHeat, pptabs.VAPTAB(k, 3, s)),
                   o.u.shown(kViscosity, pptabs.VAPTAB(k, 4, s)),
                   o.u.shown(kConductivity, pptabs.VAPTAB(k, 5, s))});
  }
}

// The printout on one unit; false when the unit loop ends after it.
bool printSet(const Out& o) {
  const SetView& v = o.set;
  const bool echo = o.mode == kPrintEcho || o.mode == kPrintEchoBoth;
  if (o.first) {
    if (echo) {
      o.lines(16 + (v.line304 ? 4 : 0) + (v.nonNewtonian ? 3 : 0) + (v.firstComponent < 0 ? 1 : 0));
    } else if (o.summary()) {
      if (v.s == 1) o.lines(-1);
      o.lines(6);
    }
  }
  if (echo) echoHeading(o);
  if (echo || o.bankCopy()) line301(o);
  if (echo) line302(o);
  if (echo || o.bankCopy()) line303(o);
  if (echo && v.line304) line304(o);
  if ((echo || o.bankCopy()) && v.nonNewtonian) nonNewtonianLine(o);
  if (o.summary()) resultsSummary(o);

  // In the input echo the tables of a computed set are not printed, and such
  // a printout goes to the first chosen unit only.
  const bool computedEcho = echo && v.stored > 2;
  // With code 1 no part of the curve was replaced by input, so the echo of a computed set ends
  // before the tables.
  if (computedEcho && v.thx == 1) return false;
  // A computed set has no liquid input to echo, but its curve input still follows below.
  if (!computedEcho) liquidTable(o);
  const int nThx = pplevd.IBUBDW(3, v.s);
  // The curve is left out when it has no points and the code is 1; with another code the heading
  // appears even for an empty curve.
  if (!(nThx <= 0 && v.thx == 1)) thxTable(o);
  if (computedEcho) return false;
  vapourTable(o);
  // A bank copy goes to one unit, so the loop may end after it.
  return !o.bankCopy();
}

}  // namespace

// Gathers what the printout needs of set s, works out the units, and runs printSet on them in
// order. The set number is checked first because it indexes all that follows.
void PPWTAB(std::span<int> control, int selection, int mode, int s, int layout) {
  if (s < 1 || s > kPpLevels) return;
  Units u;
  if (control.size() < 7) return;
  unitsFor(word(control, 7), u);
  // Results are printed in rows whatever layout the caller asks for.
  if (mode == kPrintResults) layout = kRowLayout;

  SetView v;
  v.s = s;
  v.stream = pplevd.LEVSTR(s);
  v.hasStream = v.stream >= 1 && v.stream <= kPpStreams;
  // LEVRNG holds the first set of the stream; it is read only once the stream number is known to
  // be valid.
  v.level = v.hasStream ? s - ppstrd.LEVRNG(1, v.stream) + 1 : 0;
  v.stored = pplevd.KDSRC(s);
  v.source = v.stored == -1 ? 8 : (v.stored == -2 ? 9 : v.stored);
  v.phase = pplevd.KPHASE(s);
  v.thx = pplevd.KTHXCD(s);
  v.dependence = pplevd.IPMODE(s);
  v.flow = pplevd.FLWHL(s);
  // Heat loads are an input form, so results and bank copies show enthalpies even with such a
  // flowrate.
  v.heatLoads = (mode == kPrintEcho || mode == kPrintEchoBoth) && isHeatLoadFlowrate(v.flow);
  if (v.hasStream) {
    const int c = ppstrd.ICOMP1(v.stream);
    // If the component number is out of range the entry stays 0, which later counts as a stream
    // made of components.
    if (c >= 1 && c <= kPpComponents) v.firstComponent = ppstrd.KCMPOS(c, v.stream);
  }
  for (int k = 1; k <= 3; ++k)
    v.nonNewtonian = v.nonNewtonian || VALSET(line305.S305DT(k, s)) != 0;
  v.line304 = !(v.stored < 3 && v.dependence == 1);

  // The units of the call.
  std::vector<std::pair<int, bool>> units;
  if (mode == kPrintBankCopy) {
    if (selection > 0) units.emplace_back(selection, false);
  } else {
    // Each kind of printout has its own output code in the set: the first for the echo, the second
    // for results. In the remaining mode 3 takes both units.
    const int codes = mode == kPrintEcho      ? pplevd.KOUTCD(1, s)
                      : mode == kPrintResults ? pplevd.KOUTCD(2, s)
                                              : 3;
    for (int k = 1; k <= 2; ++k) {
      const int unit = word(control, k);
      if (unit > 0 && selected(codes, k)) units.emplace_back(unit, k == 1);
    }
  }
  // Must come before the end of the function, where the first entry of the list is read.
  if (units.empty()) return;

  for (const auto& [unit, first] : units) {
    const Out o{control, unit, first, mode, layout, u, v};
    // printSet returns false when further units are to be skipped, as after the echo of a computed
    // set.
    if (!printSet(o)) break;
  }

  if (mode == kPrintEcho && v.stored > 2 && v.firstComponent >= 0 && v.hasStream) {
    // The negative number asks PPWSRC for the component list of the stream. In this mode it does
    // not read the selection, so the 0 has no effect.
    PPWSRC(control, 0, kPrintEchoBoth, -v.stream, layout);
  }
  // Comes after the component list, whose lines are counted in the same block but which does not
  // close it. The flag of the first entry tells whether print unit 1 took part at all.
  if (mode != kPrintBankCopy && units.front().second) closeBlock(control);
}

}  // namespace keld::engine
