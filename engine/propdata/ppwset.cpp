// Stream input data set echo: PPWSET.

#include "engine/propdata/property_printouts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/printout_support.h"

namespace keld::engine {

namespace {

using namespace printout;

// A code word from its table, blank for a code the table does not hold.
template <std::size_t N>
std::string codeWord(const char* const (&table)[N], int index, std::size_t width) {
  // The index is checked before the table is read, so an unknown code from the store prints as
  // blanks of the same width and the columns keep their places.
  if (index < 0 || index >= static_cast<int>(N)) return blankText(width);
  return fixedText(table[index], width);
}

std::string phaseText(int phase) {
  static const char* const k[] = {"=LIQ. ONLY", "=VAP. ONLY", "  =2-PHASE"};
  return codeWord(k, phase, 10);
}

std::string sourceText(int source) {
  // Sources count from 1, so source 8 takes entry 7, THERMO, and source 0 prints blank. PPWSET
  // turns its negative source codes into 8 and 9 before calling.
  static const char* const k[] = {" =DIR(OLD)", "=USER BANK", " =NORV-VLE", " =PPDS-VLE", "=",
                                  " =NORV-VLE", "    =DIPPR", "   =THERMO", "=DIR.INPUT"};
  return codeWord(k, source - 1, 10);
}

std::string thxText(int code) {
  static const char* const k[] = {" =USE INPUT/CALC. DATA", "=TEMPERATURES FROM 321",
                                  "=DEW/BUB. PT. ON 321,3", " =HEAT LOAD FROM 321,2",
                                  "=HEAT LOAD, X ON 321-3"};
  // Codes count from 1 here, whereas the phase and pressure dependence tables start at 0.
  return codeWord(k, code - 1, 22);
}

std::string pressureDependenceText(int code) {
  static const char* const k[] = {"=NOT YET SET", "   =NOT USED", "       =USED"};
  return codeWord(k, code, 12);
}

// The VLE method text: the full list of methods when the PPDS interface is
// active, else the package's own methods (no method for direct input).
std::string vleText(int method, int source) {
  static const char* const kPpds[] = {
      "   =UNSPEC", "      =RKS", "      =API", "       =PR", "    =IDEAL", "   =WILSON",
      "  =AWILSON", "     =NRLL", "  =UNIQUAC", "   =UNIFAC", "      =LKP", "    =INRTL",
      "  =IUNIFAC", " =RKWILSON", "     =RWKA", "   =RKNRTL", "=RKUNIQUAC", " =RKUNIFAC",
      "=ARKWILSON", "    =ARKWA", "  =ARKNRTL", "ARKUNIQUAC", "=APIUNIFAC", "  =PWILSON",
      "      =PWA", "    =PNRTL", " =PUNIQUAC", " =PRUNIFAC", "=LKPWILSON", "    =LKPWA",
      "  =LKPNRTL", "LKPUNIQUAC", "=LKPUNIFAC"};
  static const char* const kOwn[] = {"    =IDEAL", "   =S.R.K.", " =WILSON A",
                                     "   =UNIFAC", "P-ROBINSON", " =RKS(API)",
                                     "   =L.K.P.", "  =UNIQUAC", "UNIFAC-LLE"};
  // The two tables number the methods differently: method 5 is WILSON in the first and RKS(API) in
  // the second. The option must therefore be tested before the method is looked up, and it also
  // takes precedence over the source texts below.
  if (packageFiles.ppdsOption == 2) return codeWord(kPpds, method, 10);
  if (source == 8) return "SEE THERMO";
  // These sources print a fixed text whatever the method number is; the number itself still
  // appears beside it.
  if (source == 1 || source == 2 || source == 9) return " UNDEFINED";
  return codeWord(kOwn, method, 10);
}

// Decimals of a viscosity line by the larger of two stored values (Pa s).
int viscosityDecimals(float a, float b) {
  // The stored value decides, not the converted one that is printed. Values of 0.001 and 2.5 give
  // 2 decimals, 1500 gives none, and 0.001 alone gives 5.
  const float v = std::max(a, b);
  if (v >= 1000.0f) return 0;
  if (v >= 1.0f) return 2;
  return 5;
}

// Writes the echo to the unit in word 1 of control and breaks property lines into groups of six
// points. It holds a view of control, so the array must outlive it.
class SetEcho {
 public:
  explicit SetEcho(std::span<int> control) : control_(control) {}

  void write(const Layout& layout, const FmtValues& values = {}) const {
    writeFormatted(word(control_, 1), layout, values);
  }

  // A property line: a 23-character title and a unit label, then the points
  // six to a line, further lines starting in column 34.
  void property(const char* title, const std::string& label, const std::vector<float>& v,
                int decimals, int decimalsRest = -1) const {
    // A negative value, the default, gives the further lines the same decimals as the first.
    if (decimalsRest < 0) decimalsRest = decimals;
    // The title (23) and label (10) fill 33 characters, matching the 33X of the further lines. A
    // title of another length would shift the first line against the rest.
    FmtValues first{title, label};
    for (std::size_t k = 0; k < std::min<std::size_t>(v.size(), 6); ++k)
      first.add(v[k]);
    write(firstLine(decimals), first);
    // Eight points give a first line of 6 and one further line of 2; up to six points give no
    // further line.
    for (std::size_t k0 = 6; k0 < v.size(); k0 += 6) {
      FmtValues rest;
      for (std::size_t k = k0; k < std::min(v.size(), k0 + 6); ++k)
        rest.add(v[k]);
      write(moreLine(decimalsRest), rest);
    }
  }

 private:
  static const Layout& firstLine(int d) {
    static const Layout k0(R"L(A,A10,6(2X,F10.0))L");
    static const Layout k1(R"L(A,A10,6(2X,F10.1))L");
    static const Layout k2(R"L(A,A10,6(2X,F10.2))L");
    static const Layout k3(R"L(A,A10,6(2X,F10.3))L");
    static const Layout k5(R"L(A,A10,6(2X,F10.5))L");
    // The array is indexed by the number of decimals. There is no layout for 4, so 4 shares the
    // one with 5 decimals, and the clamp sends larger requests there too.
    const Layout* k[] = {&k0, &k1, &k2, &k3, &k5, &k5};
    return *k[std::clamp(d, 0, 5)];
  }
  static const Layout& moreLine(int d) {
    static const Layout k0(R"L(33X,6(2X,F10.0))L");
    static const Layout k1(R"L(33X,6(2X,F10.1))L");
    static const Layout k2(R"L(33X,6(2X,F10.2))L");
    static const Layout k3(R"L(33X,6(2X,F10.3))L");
    static const Layout k5(R"L(33X,6(2X,F10.5))L");
    // Must keep the same order as the array in firstLine, so that a given number of decimals means
    // the same on both kinds of line.
    const Layout* k[] = {&k0, &k1, &k2, &k3, &k5, &k5};
    return *k[std::clamp(d, 0, 5)];
  }

  std::span<int> control_;
};

}  // namespace

// Prints stream data set s as it stands in the store, converted to the output units. It writes to
// the first output unit only and returns without output when that unit is off, control is too
// short or s is outside the store.
void PPWSET(std::span<int> control, int s) {
  if (control.size() < 7 || word(control, 1) <= 0 || s < 1 || s > kPpLevels) return;
  Units u;
  unitsFor(word(control, 7), u);
  const SetEcho out(control);

  const int stream = pplevd.LEVSTR(s);
  // The stream number comes from the store and is used as an index, so it is checked first; for a
  // number out of range, level and molecular weight print as 0.
  const bool hasStream = stream >= 1 && stream <= kPpStreams;
  // Position of the set within its stream: if the first set of the stream is 4, set 5 is pressure
  // level 2.
  const int level = hasStream ? s - ppstrd.LEVRNG(1, stream) + 1 : 0;
  const float molecularWeight = hasStream ? ppstrd.WMSTRM(stream) : 0.0f;
  const int stored = pplevd.KDSRC(s);
  // The negative codes -1 and -2 become 8 and 9 for the texts and the printed number. The
  // unchanged code in stored is still needed further down to choose the property blocks.
  const int source = stored == -1 ? 8 : (stored == -2 ? 9 : stored);
  const int phase = pplevd.KPHASE(s);
  const float flow = pplevd.FLWHL(s);
  // Also decides whether the second T-H-X line is a heat load or a specific enthalpy.
  const bool flowGiven = isHeatLoadFlowrate(flow);
  bool nonNewtonian = false;
  for (int k = 1; k <= 3; ++k)
    nonNewtonian = nonNewtonian || VALSET(line305.S305DT(k, s)) != 0;

  // The extra line is for the non-Newtonian layout, which takes three lines where the plain one
  // takes two.
  reserve(control, nonNewtonian ? 13 : 12);
  static const Layout kHeading(
      R"L(2X,77("-"),/,/,"  *** STREAM",I2,",  PRESSURE LEVEL",I2,":  INPUT DATA SET",I2,":  ",A20,/)L");
  out.write(kHeading, {stream, level, s, fixedText(ppindt.SNAMES(s), 20)});

  // Lines 302 and 303, side by side.
  const std::string& tLabel = u.unitLabel(kTemperature);
  static const Layout k1(
      R"L(" 302.1  STREAM NUMBER            ",10X,"  =  ",I6,6X," 303.1  REFERENCE PRESSURE       ",A10,"  =  ",F10.4)L");
  static const Layout k2(
      R"L("    .2  NUMBER OF COMPONENTS     ",10X,"  =  ",I6,6X,"    .2  FLOWRATE (FOR HEAT LOAD) ",A10,"  =  ",F10.2)L");
  static const Layout k3(
      R"L("    .3  PHASE:                   ",A10,"  =  ",I6,6X,"    .3  MOLECULAR WEIGHT         ",10X,"  =  ",F10.1)L");
  static const Layout k4(
      R"L("    .4  DATA SOURCE:             ",A10,"  =  ",I6,6X,"    .4  LOWER TEMPERATURE LIMIT  ",A10,"  =  ",F10.2)L");
  static const Layout k5(
      R"L("    .5  DATABANK CODE            ",10X,"  =  ",I6,6X,"    .5  UPPER TEMPERATURE LIMIT  ",A10,"  =  ",F10.2)L");
  static const Layout k6(
      R"L("    .6  OUTPUT  (INPUT,STREAM,COMPOSN,COMP)  =  ",2X,4I1,6X,"    .6  V.L.E. METHOD:           ",A10,"  =  ",I10)L");
  out.write(k1, {stream, u.unitLabel(kPressure), u.shown(kPressure, pplevd.PLEVEL(s))});
  // Without a flowrate for the heat load the item prints as 0 and the stored value is not
  // converted.
  out.write(
      k2, {pplevd.NCMPLV(s), u.unitLabel(kMassFlow), flowGiven ? u.shown(kMassFlow, flow) : 0.0f});
  out.write(k3, {phaseText(phase), phase, molecularWeight});
  out.write(k4, {sourceText(source), source, tLabel, u.temperature(pplevd.TRANGE(1, s))});
  out.write(k5, {ppsets.bankCode(s), tLabel, u.temperature(pplevd.TRANGE(2, s))});
  // The four output codes are printed with 4I1, one character each, so they must be single digits.
  out.write(k6, {pplevd.KOUTCD(1, s), pplevd.KOUTCD(2, s), pplevd.KOUTCD(3, s), pplevd.KOUTCD(4, s),
                 vleText(pplevd.KVLEMT(s), source), pplevd.KVLEMT(s)});

  // Lines 304 and 305; the non-Newtonian items print as stored.
  const int thx = pplevd.KTHXCD(s);
  const int dependence = pplevd.IPMODE(s);
  if (nonNewtonian) {
    static const Layout k(
        R"L(" 304.1  T-H-X CODE:  ",A22,"  =  ",I6,6X," 305.1  REFERENCE SHEAR RATE             /S  =  ",F10.0,/,"    .2  PRESSURE DEPENDENCE    ",A12,"  =  ",I6,6X,"    .2  POWER LAW EXPONENT (1)  (NON-       =  ",F10.3,/,60X,"    .3  POWER LAW EXPONENT (2)   NEWTONIAN)  =  ",F10.3)L");
    out.write(k, {thxText(thx), thx, line305.PLXREF(s), pressureDependenceText(dependence),
                  dependence, line305.PLXEXP(1, s), line305.PLXEXP(2, s)});
  } else {
    static const Layout k(
        R"L(" 304.1  T-H-X CODE:  ",A22,"  =  ",I6,/,"    .2  PRESSURE DEPENDENCE    ",A12,"  =  ",I6)L");
    out.write(k, {thxText(thx), thx, pressureDependenceText(dependence), dependence});
  }

  // The property blocks that belong to the data source.
  const int nLiquid = std::clamp(pplevd.NLQPTS(s), 0, kPpTablePoints);
  // The third entry of IBUBDW serves as the number of T-H-X points.
  const int nThx = std::clamp(pplevd.IBUBDW(3, s), 0, kPpCurvePoints);
  const int nVapour = std::clamp(pplevd.NVPPTS(s), 0, kPpTablePoints);
  bool liquid = false;
  bool thxLines = false;
  bool vapour = false;
  // The test uses the stored code, so -1 and -2 pass it together with 0, 1 and 2; the translated 8
  // and 9 would not. Phase 0 then prints liquid, phase 1 vapour and phase 2 both.
  if (stored < 3) {
    liquid = phase != 1;
    vapour = phase > 0;
    // A two-phase set asks for the T-H-X block in any case, a single-phase set only when its first
    // temperature is set. The block still needs at least one point to appear.
    thxLines = VALSET(pptabs.THXTAB(1, 1, s)) != 0 || phase == 2;
  } else {
    thxLines = thx > 1;
  }
  // Collects one column of the liquid table in output units. The entry must fit the column, since
  // it selects the conversion; temperature goes through its own function.
  auto liquidColumn = [&](int col, int entry) {
    std::vector<float> v;
    for (int k = 1; k <= nLiquid; ++k) {
      const float x = pptabs.LIQTAB(k, col, s);
      v.push_back(entry == kTemperature ? u.temperature(x) : u.shown(entry, x));
    }
    return v;
  };
  auto vapourColumn = [&](int col, int entry) {
    std::vector<float> v;
    for (int k = 1; k <= nVapour; ++k) {
      const float x = pptabs.VAPTAB(k, col, s);
      v.push_back(entry == kTemperature ? u.temperature(x) : u.shown(entry, x));
    }
    return v;
  };
  static const Layout kLiquidTitle(R"L(/,"  ** LIQUID PROPERTIES ",/)L");
  static const Layout kThxTitle(R"L(/,"  ** T-H-X DATA        ",/)L");
  static const Layout kVapourTitle(R"L(/,"  ** VAPOUR PROPERTIES ",/)L");

  if (liquid && nLiquid >= 1) {
    // The first point alone decides whether the surface tension line is printed.
    const bool sigma = VALSET(pptabs.LIQTAB(1, 6, s)) != 0;
    const int lines = sigma ? 7 : 6;
    // Beyond six points each property takes a second line, but the title does not: with surface
    // tension that is 2 * 7 - 1 = 13 lines.
    reserve(control, nLiquid > 6 ? 2 * lines - 1 : lines);
    out.write(kLiquidTitle);
    out.property(" 311  TEMPERATURE      ", tLabel, liquidColumn(1, kTemperature), 2);
    out.property(" 312  LIQ. DENSITY     ", u.unitLabel(kDensity), liquidColumn(2, kDensity), 1);
    out.property(" 313  LIQ. SPEC. HEAT  ", u.unitLabel(kSpecificHeat),
                 liquidColumn(3, kSpecificHeat), 3);
    // The clamp allows mu(7) to be asked for with fewer than seven points. With 4 points it
    // returns the fourth, and the decimals derived from it go unused because there is no further
    // line.
    auto mu = [&](int k) { return pptabs.LIQTAB(std::clamp(k, 1, nLiquid), 4, s); };
    // Each of the two parts gets its decimals from its own end points: 1 and 6 for the first line,
    // 7 and the last point for the rest. With 9 points these are 1 and 6, then 7 and 9.
    out.property(" 314  LIQ. VISCOSITY   ", u.unitLabel(kViscosity), liquidColumn(4, kViscosity),
                 viscosityDecimals(mu(1), mu(std::min(nLiquid, 6))),
                 viscosityDecimals(mu(7), mu(nLiquid)));
    out.property(" 315  LIQ. THERM.COND. ", u.unitLabel(kConductivity),
                 liquidColumn(5, kConductivity), 5);
    if (sigma) {
      out.property(" 316  SURFACE TENSION  ", u.unitLabel(kSurfaceTension),
                   liquidColumn(6, kSurfaceTension), 3);
    }
  }

  if (thxLines && nThx >= 1) {
    // Three property lines each gain a further line beyond six points, hence 4 + 3 = 7.
    reserve(control, nThx > 6 ? 7 : 4);
    out.write(kThxTitle);
    std::vector<float> t;
    std::vector<float> h;
    std::vector<float> x;
    // Chosen once for the conversion; the label further down must follow the same flowGiven test,
    // or the values would carry the wrong unit.
    const int entry = flowGiven ? kHeatLoad : kEnthalpy;
    for (int k = 1; k <= nThx; ++k) {
      t.push_back(u.temperature(pptabs.THXTAB(k, 1, s)));
      h.push_back(u.shown(entry, pptabs.THXTAB(k, 2, s)));
      x.push_back(pptabs.THXTAB(k, 3, s));
    }
    out.property(" 321  TEMPERATURE      ", tLabel, t, 2);
    if (flowGiven) {
      out.property(" 322  HEAT LOAD        ", u.unitLabel(kHeatLoad), h, 0);
    } else {
      out.property(" 322  SPEC. ENTHALPY   ", u.unitLabel(kEnthalpy), h, 2);
    }
    // Quality has no unit, so ten blanks fill the label field and keep the values in their
    // columns.
    out.property(" 323  QUALITY          ", blankText(10), x, 3);
  }

  if (vapour && nVapour >= 1) {
    // Five properties gain a further line each beyond six points, hence 6 + 5 = 11.
    reserve(control, nVapour > 6 ? 11 : 6);
    out.write(kVapourTitle);
    out.property(" 331  TEMPERATURE      ", tLabel, vapourColumn(1, kTemperature), 2);
    out.property(" 332  VAP. DENSITY     ", u.unitLabel(kDensity), vapourColumn(2, kDensity), 3);
    out.property(" 333  VAP. SPEC. HEAT  ", u.unitLabel(kSpecificHeat),
                 vapourColumn(3, kSpecificHeat), 3);
    // Vapour viscosity has five decimals throughout, unlike the liquid line, whose decimals depend
    // on the values.
    out.property(" 334  VAP. VISCOSITY   ", u.unitLabel(kViscosity), vapourColumn(4, kViscosity),
                 5);
    out.property(" 335  VAP. THERM.COND. ", u.unitLabel(kConductivity),
                 vapourColumn(5, kConductivity), 5);
  }
}

}  // namespace keld::engine
