/*
 * Writes the step-by-step results of a marched tube group as printed tables on MLNPRQ and as
 * records of up to six numbers on MINT2Q, either of which may be off. WRTSTP first keeps the
 * X-side state leaving the last row, then has StepResults convert the inlet and step values to the
 * units of the case and write both tables from those converted lines. WRTPDT reads the same step
 * table for flow pattern data and adds pressure gradients and changes, with explanatory notes
 * after the last listed group. Both walk the steps through printOrder, so the march must have
 * filled its arrays before either is called.
 */
#include "engine/reports/step_pages.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/reports/echo_format.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

// WRTSTP and WRTPDT both test the step count against this limit before they index by step; lines_
// adds two entries to it for the inlet line.
constexpr int kStepsMax = 20;  // steps the working tables hold
constexpr int kApproach = 3538;
constexpr int kArraysExceeded = 3501;
constexpr int kInletTemperatureOption = 1;
constexpr std::size_t kLabelWidth = 14;

// Columns of the step table.
enum StepColumn {
  // These values are the second subscript of the step table DTWRDT, counted from 0, so they must
  // agree with the columns the march fills. Columns 17 to 19 are read by WRTPDT, the earlier ones
  // by StepResults, and the quality by both.
  kXsideFlow = 0,
  kCondensed = 1,
  kTubeFouling = 2,
  kXsideFouling = 3,
  kTubeCoefficient = 4,
  kXsideCoefficient = 5,
  kOverall = 6,
  kTubePressure = 7,
  kRowDrop = 8,
  kHeat = 9,
  kMetal = 10,
  kStream = 11,
  kQuality = 12,
  kDewPoint = 13,
  kFinRoot = 14,
  kFinTip = 15,
  kWetFin = 16,
  kPatternX = 17,
  kPatternY = 18,
  kRegime = 19,
};

// Quantity codes of the unit tables.
enum Quantity {
  // The codes go unchanged to echoUnitFactor and echoUnitLabel, so a value and its column heading
  // stay in the same unit only when both use the same code.
  kLength = 1,
  kTemperature = 3,
  kMassFlow = 4,
  kDuty = 6,
  kCoefficient = 7,
  kFouling = 8,
  kHeatFlux = 9,
  kAbsolutePressure = 12,
  kPressureDifference = 13,
  kEnthalpy = 20,
  kXsideDrop = 27,
  kGradientLength = 28,
};

// Conversion into the output units system of the case.
struct Units {
  int s = 1;
  double f(int q) const { return echoUnitFactor(q, s); }
  std::string label(int q) const { return fixedText(echoUnitLabel(q, s), kLabelWidth); }
  // x / factor(q); 0 for a factor that is not positive. An unset marker
  // (a value not given, such as the fouling of clean tubes) passes unchanged.
  double value(double x, int q) const {
    if (VALSET(static_cast<float>(x)) == 0) return x;
    // The factor is the size of one output unit in internal units, so values are divided by it,
    // unlike the DTGNV factors of the result arrays, which multiply. With a factor of 0.3048, a
    // length of 3.048 becomes 10.
    const double factor = f(q);
    return factor > 0.0 ? x / factor : 0.0;
  }
  double temperature(double kelvin) const {
    const double factor = f(kTemperature);
    // The offset is removed before scaling and the 32 added after it: 373.15 K is 100 in Celsius,
    // and with system 2 and a factor of 1/1.8 it becomes 180 + 32 = 212. Temperature differences
    // must not go through here, because both offsets would be applied to them.
    const double celsius = kelvin - 273.15;
    return (factor > 0.0 ? celsius / factor : celsius) + (s == 2 ? 32.0 : 0.0);
  }
};

Units caseUnits() { return Units{qcntrl.JUNOPQ}; }

// The sign test runs first, so isOpen is not asked about a unit number of 0 or less.
bool unitOpen(int unit) { return unit > 0 && platform::isOpen(unit); }
bool printsTables() {
  // Printing needs INOUTQ at exactly 2, while records need only 1 or more; with INOUTQ 1 a case
  // can therefore write records and no tables.
  return qcntrl.INOUTQ == 2 && qdvice.MWOUTQ >= 2 && unitOpen(qdvice.MLNPRQ);
}
bool writesRecords() { return qcntrl.INOUTQ >= 1 && unitOpen(qdvice.MINT2Q); }

const Layout& recordLayout() {
  // Six values fit on one record line. A shorter list, such as the four values from WRTPDT, ends
  // the line early.
  static const Layout& kRecord = layoutOf<"6(1X, G12.6)">();
  return kRecord;
}

// The number of the group in the group list whose pass, row and X-side group
// are those of the group marched; NTUGT + 1 when none is.
int groupNumber(const GroupPosition& gp) {
  const TubeGroups& tg = tubeGroups;
  for (int n = 1; n <= tg.NTUGT; ++n) {
    if (tg.listEntry(1, n) == gp.KTSPS && tg.listEntry(2, n) == gp.KTURW &&
        tg.listEntry(3, n) == gp.KTUGM)
      return n;
  }
  return tg.NTUGT + 1;
}

// Whether the group is the first of the group list (its table starts a page).
bool firstGroup(const GroupPosition& gp) {
  const TubeGroups& tg = tubeGroups;
  return tg.NTUGT >= 1 && tg.listEntry(1, 1) == gp.KTSPS && tg.listEntry(2, 1) == gp.KTURW &&
         tg.listEntry(3, 1) == gp.KTUGM;
}

// Print order: a group marched back from the last boundary is printed from
// step NTUSP down, its step i read from entry i - 1.
struct Order {
  bool reverse = false;
  int d = 0;      // entry offset of a step
  int b = 0;      // inlet entry
  int step(int k, int n) const { return reverse ? n + 1 - k : k; }  // k-th step printed
};

Order printOrder(const GroupPosition& gp, int n) {
  Order o;
  o.reverse = gp.IINC < 0;
  o.d = o.reverse ? -1 : 0;
  o.b = o.reverse ? n + 1 : 0;
  return o;
}

// The X-side state leaving the bundle, for a group of the last row.
void storeLeavingState(const MarchWorkingSet& ws, const GroupPosition& gp) {
  const XsideField& f = ws.field;
  // Groups of other rows return here, since their outlet is not the bundle outlet. The remaining
  // tests keep both subscripts inside xsideLeaving; a count outside its size leaves the earlier
  // contents untouched.
  if (gp.KTURW != f.NTURW || f.NTUSP < 1 || f.NTUSP > kLeavingSteps || gp.KTUGM < 1 ||
      gp.KTUGM > kLeavingGroups)
    return;
  xsideLeaving.NTUSP = f.NTUSP;
  for (int s = 1; s <= f.NTUSP; ++s) {
    xsideLeaving.ghar(s, gp.KTUGM) = f.GHARS(s, gp.KTUGM, f.NTURW);
    xsideLeaving.ttar(s, gp.KTUGM) = f.TTARS(s, gp.KTUGM, f.NTURW);
  }
}

// The converted values of one line of the step tables (entries 0 and
// NTUSP + 1 hold the inlet line).
struct StepLine {
  double position = 0, pressure = 0, liquid = 0, vapour = 0, quality = 0, stream = 0, metal = 0;
  double tubeCoefficient = 0, tubeFouling = 0, flux = 0, heat = 0, enthalpy = 0;
  double drop = 0, removed = 0, xsideFlow = 0, xsideCoefficient = 0, xsideFouling = 0;
  double overall = 0, dew = 0, root = 0, tip = 0, airIn = 0, airOut = 0, humidity = 0, mid = 0;
  int wet = 0;
};

// Tube-side values of entry e, as the inlet line and the step lines share them.
void tubeSide(const StepTable& t, int e, float flow, const Units& u, StepLine& v) {
  v.pressure = u.value(t(e, kTubePressure), kAbsolutePressure);
  v.tubeCoefficient = u.value(t(e, kTubeCoefficient), kCoefficient);
  v.tubeFouling = u.value(t(e, kTubeFouling), kFouling);
  v.stream = u.temperature(t(e, kStream));
  v.metal = u.temperature(t(e, kMetal));
  v.quality = t(e, kQuality);
  // Quality splits the flow: 0.25 of a flow of 4 gives 1 vapour and 3 liquid before conversion.
  // The two parts add up to the whole flow, which the closing records of run rely on.
  v.liquid = u.value((1.0 - v.quality) * flow, kMassFlow);
  v.vapour = u.value(v.quality * flow, kMassFlow);
}

int wetFlag(float stored) {
  // The small addition keeps a flag that rounding left just below a whole number from being
  // truncated down: 1.999995 becomes 2, not 1. Values outside 1 to 3, and NaN, give 0 before the
  // cast to int is reached.
  const float x = stored + 0.00001f;
  return x >= 1.0f && x < 3.0f ? static_cast<int>(x) : 0;
}

const char* stepMarker(int code) {
  switch (code) {
    case 2: return "X";
    case 3: return "U";
    default: return " ";
  }
}

const char* wetMarker(int flag) { return flag == 2 ? "**" : flag == 1 ? "* " : "  "; }

void raiseApproach() {
  // The severity is looked up at each call, so a change in the message table decides between
  // MSGPRT and MSGREC. A missing entry goes to MSGREC.
  const MessageEntry* e = messageEntry(kApproach);
  if (e != nullptr && e->severity == 1) {
    MSGPRT(kApproach, 0, 1);
  } else {
    MSGREC(kApproach);
  }
}

void writeRecord(const FmtValues& values) { writeFormatted(qdvice.MINT2Q, recordLayout(), values); }

// ---------------------------------------------------------------------------

class StepResults {
 public:
  StepResults(const MarchWorkingSet& ws, const GroupPosition& gp, const ElementCarry& carry)
      : ws_(ws), gp_(gp), carry_(carry), u_(caseUnits()), n_(ws.field.NTUSP),
        order_(printOrder(gp, n_)), print_(printsTables()), records_(writesRecords()) {}

  bool anything() const { return print_ || records_; }

  void run() {
    // Conversion finishes before the first write because it can raise the approach message, which
    // would otherwise fall between the lines of a table.
    convert();
    const int g = groupNumber(gp_);
    const int lp = qdvice.MLNPRQ;
    if (print_) groupTitle(lp, g);
    if (records_) {
      // Opens the record sequence of the group, which has no field names and is known by position
      // alone: this header, the inlet, then three runs of one record per step (tube side, X-side
      // and the closing values below). Ten steps make 32 records. Reordering the calls in run
      // changes that sequence.
      writeRecord({static_cast<float>(n_), static_cast<float>(ws_.field.NTUGM),
                   static_cast<float>(gp_.tubes), static_cast<float>(gp_.KTSPS),
                   static_cast<float>(gp_.KTUGM), static_cast<float>(gp_.KTURW)});
    }
    tubeSideTable(lp);
    xsideTable(lp);
    if (records_) {
      for (int k = 1; k <= n_; ++k) {
        // This third run repeats the print order of the two tables, so the k-th record of each run
        // belongs to the same step.
        const StepLine& v = line(order_.step(k, n_));
        writeRecord({v.liquid + v.vapour, v.flux, v.drop, v.removed, v.xsideFlow, v.humidity});
      }
    }
  }

 private:
  const StepLine& line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
  StepLine& line(int i) { return lines_[static_cast<std::size_t>(i)]; }

  // Every value of the inlet and the steps, converted, before anything is written.
  void convert() {
    const StepTable& t = ws_.DTWRDT;
    const XsideField& f = ws_.field;
    const int g = gp_.KTUGM;
    const int r = gp_.KTURW;
    const int d = order_.d;
    const double L = carry_.ZDTUS;
    const float flow = gp_.GFTSRT;

    // The inlet goes in slot 0 for a forward march and slot n_ + 1 for a reversed one, so it
    // cannot overwrite a step. Fields not set here, such as heat and flux, print as 0 on the inlet
    // line.
    StepLine& in = line(order_.b);
    in = StepLine{};
    tubeSide(t, order_.b, flow, u_, in);
    // SHTSS has its inlet at entry 0 going forward but at entry n_ going back (n_ + 1 - 1),
    // whereas the step table keeps the inlet at n_ + 1. That is why d is added here and not in the
    // tubeSide call above.
    in.enthalpy = u_.value(ws_.SHTSS(order_.b + d, g, r), kEnthalpy);
    in.position = order_.reverse ? u_.value(n_ * L, kLength) : 0.0;

    // Step area and flux unit are combined into one divisor: a heat of 500 over an area of 0.25
    // with a unit factor of 1 gives a flux of 2000. A zero or negative divisor gives flux 0
    // instead of a division by zero.
    const double fluxDivisor = static_cast<double>(carry_.ARTUSP) * u_.f(kHeatFlux);
    for (int i = 1; i <= n_; ++i) {
      const int e = i + d;
      StepLine& v = line(i);
      v = StepLine{};
      v.position = u_.value(e * L, kLength);
      tubeSide(t, e, flow, u_, v);
      v.heat = u_.value(t(e, kHeat), kDuty);
      v.flux = fluxDivisor > 0.0 ? t(e, kHeat) / fluxDivisor : 0.0;
      v.enthalpy = u_.value(ws_.SHTSS(e, g, r), kEnthalpy);
      v.drop = u_.value(t(e, kRowDrop), kXsideDrop);
      v.removed = u_.value(t(e, kCondensed), kMassFlow);
      v.xsideFlow = u_.value(t(e, kXsideFlow), kMassFlow);
      v.xsideCoefficient = u_.value(t(e, kXsideCoefficient), kCoefficient);
      v.xsideFouling = u_.value(t(e, kXsideFouling), kFouling);
      v.overall = u_.value(t(e, kOverall), kCoefficient);
      v.dew = u_.temperature(t(e, kDewPoint));
      // A dew point stored as 0 K converts to -273.15 with a Celsius factor of 1, and is shown as
      // 0.0.
      if (v.dew < -270.0) v.dew = 0.0;
      v.root = u_.temperature(t(e, kFinRoot));
      v.tip = u_.temperature(t(e, kFinTip));
      v.wet = wetFlag(t(e, kWetFin));
      // The inlet temperature of this row is what left the row before it, read at group NTUGAR and
      // not at the group's own number. For row 1 this reads row 0, which must hold the bundle
      // inlet.
      v.airIn = u_.temperature(f.TTARS(i, gp_.NTUGAR, r - 1));
      v.airOut = u_.temperature(f.TTARS(i, g, r));
      v.humidity = f.GHARS(i, g, r);
      // The mid-point of the step, to the nearest whole output length.
      v.mid = std::round(u_.value((i - 0.5) * L, kLength));
      // Both temperatures are already converted, so the 0.05 is in output degrees. The test runs
      // for every step and may raise the message several times in one group.
      if (std::fabs(v.stream - v.airIn) < 0.05) raiseApproach();
    }
  }

  void groupTitle(int lp, int g) {
    static const Layout& kTitle =
        layoutOf<"1X, /, \" TUBESIDE\", T14, \"PASS\", I4, \"  ROW\", I4, "
                 "\" (REPRESENTATIVE TUBE IS TUBE NUMBER\", I4, \" IN ROW,\", 3X, I4, "
                 "\" TUBE(S) IN GROUP)\"">();
    static const Layout& kPlain =
        layoutOf<"1X, \"********\", T14, \"(REPRESENTATIVE TUBE GROUP\", I4, "
                 "\" IN BUNDLE)\"">();
    static const Layout& kUBend =
        layoutOf<"1X, \"********\", T14, \"(REPRESENTATIVE TUBE GROUP\", I4, "
                 "\" IN BUNDLE CONNECTED TO GROUP\", I4, \" BY U-BEND)\"">();
    // The first argument grows with the step count to cover the title and the tube-side table that
    // follows, so lines added to either need the constant changed too.
    engineSeams().WRTHDR(n_ + 7, 1, firstGroup(gp_) ? 1 : 0);
    writeFormatted(lp, kTitle, {gp_.KTSPS, gp_.KTURW, gp_.position, gp_.tubes});
    const int p = gp_.KTSPS;
    // Testing p > 1 first keeps the subscript p - 1 at 1 or more; the first pass has no earlier
    // pass to be joined to.
    const bool joined = p > 1 && p - 1 <= NTSPSA && qgunit.JTPPCQ(p - 1) == 1;
    if (!joined) {
      writeFormatted(lp, kPlain, {g});
    } else {
      // groupNumber returns NTUGT + 1 for a group it cannot find, so g is checked against the
      // array size before use.
      const int feed = g >= 1 && g <= kTubeGroupsMax ? qgunit.NTUPCQ(g) : 0;
      writeFormatted(lp, kUBend, {g, feed});
    }
  }

  FmtValues tubeSideValues(int number, const char* marker, const StepLine& v) const {
    return {number,   marker,        v.position, v.pressure,        v.liquid,
            v.vapour, v.quality,     v.stream,   v.metal,           v.tubeCoefficient,
            v.tubeFouling, v.flux,   v.heat,     v.enthalpy};
  }

  void tubeSideTable(int lp) {
    static const Layout& kHeadStart = layoutOf<
        "\" STEP START  PRESSURE\", T26, \"MASS FLOWRATE\", T41, \"QUALITY\", T52, "
        "\"TEMPERATURE\", T65, \"HEAT TRANS.\", T79, \"FOULING\", T92, \"HEAT\", T103, \"HEAT\", "
        "T113, \"SPECIFIC\", /, \" \", T26, \"LIQUID\", T33, \"VAP./GAS\", T51, "
        "\"STREAM  METAL\", T65, \"COEFFICIENT\", T78, \"RESISTANCE\", T92, \"FLUX\", T100, "
        "\"TRANSFERRED\", T113, \"ENTHALPY\"">();
    static const Layout& kHeadEnd = layoutOf<
        "\"  STEP END   PRESSURE\", T27, \"MASS FLOWRATE\", T42, \"QUALITY\", T52, "
        "\"TEMPERATURE\", T65, \"HEAT TRANS.\", T79, \"FOULING\", T92, \"HEAT\", T103, \"HEAT\", "
        "T113, \"SPECIFIC\", /, \" \", T26, \"LIQUID\", T33, \"VAP./GAS\", T51, "
        "\"STREAM  METAL\", T65, \"COEFFICIENT\", T78, \"RESISTANCE\", T92, \"FLUX\", T100, "
        "\"TRANSFERRED\", T113, \"ENTHALPY\"">();
    static const Layout& kLabels = layoutOf<
        "\" \", T7, A, T12, A, T26, A, T34, A, T52, A, T59, A, T65, A, T78, A, T91, A, T103, A, "
        "T113, A">();
    static const Layout& kLine = layoutOf<
        "\" \", I2, A, F6.0, 1X, 1P, E10.3, 1X, 0P, F8.2, 1X, F8.2, 1X, F7.3, 1X, 2F7.1, 3X, "
        "F8.1, 2X, F10.6, 3X, 1P, E10.3, 1X, E10.3, 2X, E10.3">();
    static const Layout& kFootnote = layoutOf<"\" ((X) CRITICAL HEAT FLUX EXCEEDED)\"">();
    static const Layout& kTotal = layoutOf<"T93, \"TOTAL  \", 1P, E10.3">();

    const StepLine& in = line(order_.b);
    if (print_) {
      writeFormatted(lp, qcntrl.JOPTNQ == kInletTemperatureOption ? kHeadStart : kHeadEnd);
      writeFormatted(lp, kLabels,
                     {u_.label(kLength), u_.label(kAbsolutePressure), u_.label(kMassFlow),
                      u_.label(kMassFlow), u_.label(kTemperature), u_.label(kTemperature),
                      u_.label(kCoefficient), u_.label(kFouling), u_.label(kHeatFlux),
                      u_.label(kDuty), u_.label(kEnthalpy)});
      writeFormatted(lp, kLine, tubeSideValues(order_.b, " ", in));
    }
    if (records_) {
      // The sixth value tells the reader whether the pressure-change records
      // follow: 1 when the group marching writes them (JPRTRQ(4) = 1), else 2,
      // so that no other code leaves the reader expecting records it never
      // gets.
      const float details = qcntrl.JPRTRQ(4) == 1 ? 1.0f : 2.0f;
      writeRecord({in.pressure, in.quality, in.stream, in.liquid, in.vapour, details});
    }
    int codeSum = 0;
    double total = 0.0;
    for (int k = 1; k <= n_; ++k) {
      const int i = order_.step(k, n_);
      const StepLine& v = line(i);
      const int code = ws_.JWTUSP(i);
      // When each step has code 1 the sum equals the step count and no footnote appears. One step
      // with code 2 among ten, the rest at 1, gives 11 > 10 and brings it out. Codes outside 1 to
      // 4 add nothing.
      if (code >= 1 && code <= 4) codeSum += code;
      // The values summed are already in output units, so the total is printed without another
      // conversion.
      total += v.heat;
      if (print_) writeFormatted(lp, kLine, tubeSideValues(i, stepMarker(code), v));
      if (records_) {
        writeRecord({v.pressure, v.quality, v.stream, v.tubeCoefficient, v.tubeFouling, v.heat});
      }
    }
    if (!print_) return;
    if (codeSum > n_) writeFormatted(lp, kFootnote);
    writeFormatted(lp, kTotal, {total});
  }

  void xsideTable(int lp) {
    static const Layout& kHead = layoutOf<
        "\" ** X-SIDE **\", T112, \"OVERALL\", /, \" STEP MID   \", "
        "\" PRESSURE  LIQUID  FLOWRATE    TEMPERATURE  HUMIDITY\", T66, "
        "\"HEAT TRANS.  FOULING    DEW PT.  FIN TEMP.\", T112, \"HEAT TRANS.\", /, \" \", T8, "
        "\"PT\", T16, \"DROP\", T24, \"REMOVED VAPOUR+GAS\", T45, \"IN\", T53, \"OUT  RATIO\", "
        "T66, \"COEFFICIENT  RESISTANCE  TEMP.  ROOT   TIP\", T112, \"COEFFICIENT\"">();
    static const Layout& kLabels = layoutOf<
        "\" \", T7, A, T15, A, T25, A, T34, A, T45, A, T53, A, T66, A, T79, A, T92, A, T98, A, "
        "T105, A, T112, A">();
    static const Layout& kLine = layoutOf<
        "\" \", I2, A, F6.0, 2X, F7.1, F11.2, 1X, F8.2, 2F8.1, 1X, F7.3, T66, F8.1, T78, F10.6, "
        "3F7.1, 1X, A2, T112, F7.1">();
    // The march takes the pressure drop of a whole tube row once for each
    // element of the X-side inlet distribution, at the step that stands for
    // that element; the other steps carry none.
    static const Layout& kDropNote = layoutOf<
        "\" (PRESSURE DROP: ACROSS THE WHOLE TUBE ROW, SHOWN AT THE STEP THAT STANDS FOR ITS "
        "X-SIDE INLET ELEMENT)\"">();
    if (print_) {
      engineSeams().WRTHDR(n_ + 6, 1, 0);
      writeFormatted(lp, kHead);
      writeFormatted(lp, kLabels,
                     {u_.label(kLength), u_.label(kXsideDrop), u_.label(kMassFlow),
                      u_.label(kMassFlow), u_.label(kTemperature), u_.label(kTemperature),
                      u_.label(kCoefficient), u_.label(kFouling), u_.label(kTemperature),
                      u_.label(kTemperature), u_.label(kTemperature), u_.label(kCoefficient)});
    }
    for (int k = 1; k <= n_; ++k) {
      // The step order matches the tube-side table, so a reversed group lists its steps downwards
      // in both.
      const int i = order_.step(k, n_);
      const StepLine& v = line(i);
      if (print_) {
        writeFormatted(lp, kLine,
                       {i, stepMarker(ws_.JWTUSP(i)), v.mid, v.drop, v.removed, v.xsideFlow,
                        v.airIn, v.airOut, v.humidity, v.xsideCoefficient, v.xsideFouling, v.dew,
                        v.root, v.tip, wetMarker(v.wet), v.overall});
      }
      if (records_) {
        writeRecord(
            {v.metal, v.airIn, v.airOut, v.xsideCoefficient, v.xsideFouling, v.overall});
      }
    }
    if (print_) writeFormatted(lp, kDropNote);
  }

  const MarchWorkingSet& ws_;
  const GroupPosition& gp_;
  const ElementCarry& carry_;
  Units u_;
  int n_;
  // Members are initialised in the order declared here, and order_ is built from n_, so n_ must
  // stay above it.
  Order order_;
  bool print_;
  bool records_;
  // Slots 0 to 21 hold up to 20 steps and an inlet at either end. The constructor does not check
  // the step count, so run may only be called after WRTSTP has.
  std::array<StepLine, kStepsMax + 2> lines_{};
};

// ---------------------------------------------------------------------------

// Flow-direction code and map text of a pass: 1 HF, 2 VD, 3 VU, 4 ID, 5 IU;
// 0 "--" for a direction outside the table.
int flowDirection(int JFDTS, int pass) {
  // Flow turns round from pass to pass, and the sign of JFDTS says which way the odd passes go:
  // with 2, pass 1 is upflow (3) and pass 2 downflow (2); with -2 the two are exchanged.
  const bool odd = pass % 2 == 1;
  switch (JFDTS) {
    case 1: return 1;
    case 2: return odd ? 3 : 2;
    case 3: return odd ? 5 : 4;
    case -2: return odd ? 2 : 3;
    case -3: return odd ? 4 : 5;
    default: return 0;
  }
}

const char* mapCode(int direction) {
  static constexpr std::array<const char*, 6> kCodes = {"--", "HF", "VD", "VU", "ID", "IU"};
  return direction >= 1 && direction <= 5 ? kCodes[static_cast<std::size_t>(direction)] : kCodes[0];
}

// Regime code of a step: 25 single-phase liquid, 26 vapour, else the stored
// code (truncated), 24 when negative; 27 for a stored value no code can be.
int regimeCode(float quality, float stored) {
  // Quality is tested first, so a stored code is ignored for single-phase steps.
  if (quality <= 0.0f) return 25;
  if (quality >= 1.0f) return 26;
  // The size test precedes the cast because converting a NaN or a huge float to int is undefined.
  // Written as a negation, it catches NaN as well.
  if (!(std::fabs(stored) < 1000.0f)) return 27;
  const int code = static_cast<int>(stored);
  return code < 0 ? 24 : code;
}

// Gradient unit: the pressure-difference label up to its ")" with "/" and
// the gradient length label after its "(".
std::string gradientUnit(const Units& u) {
  const std::string p = u.label(kPressureDifference);
  const std::string l = u.label(kGradientLength);
  const std::size_t cp = p.find(')');
  const std::size_t cl = l.find(')');
  const std::size_t pEnd = cp == std::string::npos ? kLabelWidth : cp;
  const std::size_t lEnd = cl == std::string::npos ? kLabelWidth - 1 : cl;
  // "(PA)" and "(M)" join as "(PA" + "/" + "M)", giving "(PA/M)". A label without a closing
  // parenthesis is used to its full width.
  std::string text = p.substr(0, pEnd) + "/" + l.substr(1, lEnd);
  return fixedText(text, 60);
}

void pressureNotes(int lp) {
  static const Layout& kNotes =
      layoutOf<"/, 2X, \"EXPLANATORY NOTES ON PRESSURE CHANGE CALCULATION RESULTS\", /, 2X, "
               "\"********************************************************\", /, /, 2X, "
               "\"NEGATIVE PRESSURE GRADIENT OR CHANGE INDICATES DROP\", /">();
  static const Layout& kMaps = layoutOf<
      "2X, \"X AND Y ARE COORDINATES OF FLOW PATTERN MAPS CODED -----\", /, 2X, "
      "\"HF  FOR HORIZONTAL FLOW   (TAITEL AND DUKLER  A.I.CH.E.JOURNAL \", "
      "\"VOL 22 NO.1 JAN 76)\", /, 2X, \"VD  FOR VERTICAL DOWNFLOW (GOLAN AND\", "
      "\" STENNING 1969 IN NORV HANDBOOK SHEETS TM1)\", /, 2X, \"VU  FOR \", "
      "\"VERTICAL UPFLOW   (HEWITT AND ROBERTS 1969 IN NORV HANDBOOK \", \"SHEETS TM1)\", /, "
      "2X, \"ID  FOR INCLINED DOWNFLOW (USE VERTICAL \", \"DOWNFLOW MAP)\", /, 2X, "
      "\"IU  FOR INCLINED UPFLOW   (USE VERTICAL \", \"UPFLOW MAP)\", /, 2X, "
      "\"- WITH THE UNITS GIVEN ON THE MAPS -\"">();
  static const Layout& kRegimes = layoutOf<
      "/, 2X, \"THE FOLLOWING CODES ARE FOR FLOW REGIME NAMES IN THE TABULATED\", "
      "\" RESULTS:\", /, /, 2X, \"ANDSLQ   ANNULAR DISPERSED LIQUID\", /, 2X, "
      "\"ANNULR   ANNULAR\", /, 2X, \"BUBBLE   BUBBLE\", /, 2X, \"BUBSLG   BUBBLY SLUG\", /, "
      "2X, \"CHURN    CHURN\", /, 2X, \"DISBUB   DISPERSED BUBBLE\", /, 2X, "
      "\"INTMIT   INTERMITTENT\", /, 2X, \"OSCLRY   OSCILLATORY\", /, 2X, "
      "\"SLGBUB   SLUG AND BUBBLE\", /, 2X, \"STRSMO   STRATIFIED SMOOTH\", /, 2X, "
      "\"STRWAV   STRATIFIED WAVY\", /, 2X, \"WSANLR   WISPY ANNULAR\", /, 2X, "
      "\"OUTRNG   COORDINATES OUTSIDE RANGE OF MAP\", /, 2X, "
      "\"SNGLIQ   SINGLE PHASE LIQUID\", /, 2X, \"SNGVAP   SINGLE PHASE VAPOUR\"">();
  static const Layout& kRule = layoutOf<"\" \", 120(\"-\")">();
  engineSeams().WRTHDR(32, 1, 0);
  writeFormatted(lp, kNotes);
  writeFormatted(lp, kMaps);
  writeFormatted(lp, kRegimes);
  writeFormatted(lp, kRule);
}

}  // namespace

const char* regimeName(int code) {
  static constexpr std::array<const char*, 27> kNames = {
      "      ", "STRSMO", "STRWAV", "ANDSLQ", "INTMIT", "DISBUB", "      ", "      ", "      ",
      "      ", "      ", "ANNULR", "WSANLR", "CHURN ", "BUBSLG", "BUBBLY", "      ", "      ",
      "      ", "      ", "      ", "ANNULR", "OSCLRY", "BUBSLG", "OUTRNG", "SNGLIQ", "SNGVAP"};
  // The array has entries 0 to 26, so both ends are checked: larger codes, including the 27 of
  // regimeCode, print dashes, and codes below 1 print blanks.
  if (code > 26) return "------";
  return code >= 1 ? kNames[static_cast<std::size_t>(code)] : kNames[0];
}

void WRTSTP(const MarchWorkingSet& ws, const GroupPosition& gp, const ElementCarry& carry) {
  // This comes before all the early returns, so the leaving state is kept even when neither tables
  // nor records are wanted.
  storeLeavingState(ws, gp);
  const int steps = ws.field.NTUSP;
  if (steps < 1) return;
  StepResults results(ws, gp, carry);
  if (!results.anything()) return;
  // The limit is checked only once there is something to write, so a silent case with more than 20
  // steps raises no message. Returning here keeps convert from running past lines_.
  if (steps > kStepsMax) {
    raiseMessage(kArraysExceeded);
    return;
  }
  results.run();
}

void WRTPDT(const MarchWorkingSet& ws, const GroupPosition& gp) {
  const bool print = printsTables();
  const bool records = writesRecords();
  if (!print && !records) return;
  const int n = ws.field.NTUSP;
  // Too many steps end the routine quietly; WRTSTP is the one that raises the message.
  if (n < 1 || n > kStepsMax) return;

  static const Layout& kHeadStart = layoutOf<
      "/, \" TUBESIDE PRESSURE CHANGE DETAILS\", /, \" ********************************\", /, "
      "\"  STEP START\", T14, \"PRESSURE GRADIENTS\", A, T54, \"PRESSURE CHANGE\", A, T96, "
      "\"FLOW PATTERN DATA\"">();
  static const Layout& kHeadEnd = layoutOf<
      "/, \" TUBESIDE PRESSURE CHANGE DETAILS  \", /, \"  STEP END\", T14, "
      "\"PRESSURE GRADIENT\", A, T54, \"PRESSURE CHANGE\", A, T96, \"FLOW PATTERN DATA\"">();
  static const Layout& kColumns = layoutOf<
      "1X, T7, A, T14, \"FRICTION\", T24, \"MOMENTUM\", T34, \"GRAVITY\", T47, \"FRICTION\", "
      "T57, \"MOMENTUM\", T67, \"GRAVITY\", T78, \"TOTAL\", T93, \"X\", T103, \"Y\", T109, "
      "\"FLOW\", T114, \"REGIME\"">();
  static const Layout& kLine = layoutOf<
      "1X, I2, 1X, F6.0, 1X, 1P, 3(E10.2), 3X, 3(E10.2), 1X, E10.2, 2X, 2(E10.2), 2X, A2, 2X, "
      "A6">();
  static const Layout& kTotals = layoutOf<"T36, \"TOTALS\", 3X, 1P, 3(E10.2), 1X, E10.2">();

  const Units u = caseUnits();
  const Order order = printOrder(gp, n);
  const int g = groupNumber(gp);
  const int direction = flowDirection(qtheat.JFDTSQ, gp.KTSPS);
  const double L = qgtube.ZDTUSQ;
  const double fp = u.f(kPressureDifference);
  // A gradient is a pressure over a length, so the pressure factor divides and the length factor
  // multiplies: 500 with factors 1000 and 0.3048 gives 0.1524. The change over a step needs only
  // the pressure factor, after multiplying by the step length.
  const double perLength = fp > 0.0 ? u.f(kGradientLength) / fp : 0.0;
  const double perChange = fp > 0.0 ? L / fp : 0.0;
  const StepTable& t = ws.DTWRDT;
  const int lp = qdvice.MLNPRQ;

  if (print) {
    engineSeams().WRTHDR(n + 5, 1, 0);
    writeFormatted(lp, qcntrl.JOPTNQ == kInletTemperatureOption ? kHeadStart : kHeadEnd,
                   {gradientUnit(u), u.label(kPressureDifference)});
    writeFormatted(lp, kColumns, {u.label(kLength)});
  }
  std::array<double, 4> sums{};
  for (int k = 1; k <= n; ++k) {
    const int i = order.step(k, n);
    const int e = i + order.d;
    const std::array<double, 3> gradients = {wpdtsx.PGTSFW(e), wpdtsx.PGTSAW(e),
                                             wpdtsx.PGTSGW(e)};
    std::array<double, 3> changes{};
    for (std::size_t m = 0; m < 3; ++m) {
      // Changes keep the sign of the gradient, so a drop adds a negative amount to the totals.
      changes[m] = gradients[m] * perChange;
      sums[m] += changes[m];
    }
    const double total = changes[0] + changes[1] + changes[2];
    sums[3] += total;
    // The flow pattern of the same step as the gradients.
    const int regime = regimeCode(t(e, kQuality), t(e, kRegime));
    // A single-phase step has no point on a flow pattern map, so its coordinates are set to 0 in
    // both the table and the records, whatever the step table holds.
    const bool singlePhase = regime == 25 || regime == 26;
    const double x = singlePhase ? 0.0 : t(e, kPatternX);
    const double y = singlePhase ? 0.0 : t(e, kPatternY);
    if (print) {
      writeFormatted(lp, kLine,
                     {i, u.value(e * L, kLength), gradients[0] * perLength,
                      gradients[1] * perLength, gradients[2] * perLength, changes[0], changes[1],
                      changes[2], total, x, y, mapCode(direction), regimeName(regime)});
    }
    if (records) {
      // One record per step in print order, with direction and regime as numeric codes where the
      // table shows their names. The totals are not recorded.
      writeRecord({x, y, static_cast<float>(direction), static_cast<float>(regime)});
    }
  }
  if (!print) return;
  writeFormatted(lp, kTotals, {sums[0], sums[1], sums[2], sums[3]});
  // The notes follow the table of the last group in the list. A group missing from the list has
  // number NTUGT + 1 and does not bring them out.
  if (g == tubeGroups.NTUGT) pressureNotes(lp);
}

}  // namespace keld::engine
