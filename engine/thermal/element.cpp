/*
 * Evaluates one tube step in a fixed order, since each stage feeds the next: tube-side state and
 * X-side enthalpy settle the hot and cold streams, QGEOMS supplies the fin group and geometry
 * blocks, and QTSHTC returns the coefficients from which the surface temperatures and the stored
 * table row follow. Moisture condensation sits between the coefficients and the temperatures
 * because it replaces two of the coefficients. The film coefficients live in the shared
 * elementState and so pass from one call to the next. A fatal condition sets IERFTL to 1 and
 * leaves through the same exit as a normal end, which hands the results to QACMON.
 */
#include "engine/thermal/element.h"

#include <span>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/element_geometry.h"
#include "engine/thermal/element_monitor.h"
#include "engine/thermal/element_properties.h"
#include "engine/thermal/fin_tip.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr int kHumidAir = 2;        // JPHARQ
constexpr int kTabulatedXside = 3;  // JPHARQ
constexpr int kBareTubes = 8;       // JTPFNQ
constexpr int kDesignOption = 10;
constexpr int kLastStepRow = 100;
constexpr int kElementUnusable = 3539;  // fatal: a value that must be positive is not
constexpr int kWallBelowDew = 4026;
constexpr int kBulkBelowDew = 4027;

// Columns of the step table.
enum Column {
  // The enumeration is unscoped so that a name converts to the int column index of DATUSP. The
  // numbers are a layout shared with the marching and the design table, so a change here must be
  // made in their readers too.
  kTubeFouling = 2,
  kXsideFouling = 3,
  kTubeCoefficient = 4,
  kXsideCoefficient = 5,
  kOverallCoefficient = 6,
  kTubePressure = 7,
  kTubeWall = 10,
  kTubeBulk = 11,
  kQuality = 12,
  kDewPoint = 13,
  kXsideWall = 14,
  kFinTip = 15,
  kCondensationMark = 16,
  kPatternAbscissa = 17,
  kPatternOrdinate = 18,
  kPatternCode = 19,
};

// 3539 for a value of the element that must be positive and is not.
bool positiveOrStop(float value, const ElementInputs& in, int& IERFTL) {
  // Written as "greater than zero passes" so that a NaN is stopped as well as zero and negative
  // values. Success leaves IERFTL as it was; nothing is cleared here.
  if (value > 0.0f) return true;
  raiseMessage(kElementUnusable, {{value}}, {in.KTURW, in.KTUSP}, qcntrl.JUNOPQ);
  IERFTL = 1;
  return false;
}

void inputTrace(const ElementInputs& in) {
  writeTraceBlock("S/R QACALC INPUT TRACE",
                  {{"GFTSR", in.GFTSR},
                   {"GHARL", in.GHARL},
                   {"GXARL", in.GXARL},
                   {"PSARL", in.PSARL},
                   {"PSTSL", in.PSTSL},
                   {"SHTSL", in.SHTSL},
                   {"TTARL", in.TTARL}},
                  {{"JCNVG", in.JCNVG},
                   {"JDTSW", in.JDTSW},
                   {"JITMX", in.JITMX},
                   {"KTSPS", in.KTSPS},
                   {"KTUDS", in.KTUDS},
                   {"KTUGM", in.KTUGM},
                   {"KTUGT", in.KTUGT},
                   {"KTURW", in.KTURW},
                   {"KTUSP", in.KTUSP},
                   {"KTUSPI", in.KTUSPI},
                   {"KTUSPO", in.KTUSPO}});
}

// Dew point of a tabulated X-side stream at the element (column 13) and the
// condensation mark (column 16) with its warnings; a dew point that cannot be
// evaluated gives 0 and no warning.
void tabulatedDewPoint(const ElementInputs& in, const ElementResults& out, StepTable& DATUSP) {
  float h = out.SHARL;
  float t = in.TTARL;
  float hdew = 0.0f, tdew = 0.0f;
  int st = 2;
  constexpr int kDewPointMode = 5;
  XXTHG(in.GHARL, in.PSARL, h, t, hdew, tdew, kTabulatedXside, kDewPointMode, st);
  // Only status 2 counts as evaluated. On success t no longer holds the bulk temperature but the
  // dew point, which is why the checks below compare in.TTARL with it.
  if (st != 2) {
    DATUSP(in.KTUSP, kDewPoint) = 0.0f;
    return;
  }
  DATUSP(in.KTUSP, kDewPoint) = t;
  // Warnings without values, raised for every element: counted only.
  if (out.TTARW < t) {
    MSGREC(kWallBelowDew);
    DATUSP(in.KTUSP, kCondensationMark) = 1.0f;
  }
  // This test comes second so that mark 2 replaces mark 1. With a dew point of 290 K, a wall at
  // 285 K and bulk at 295 K the mark is 1; with bulk at 288 K both messages are counted and the
  // mark is 2.
  if (in.TTARL < t) {
    MSGREC(kBulkBelowDew);
    DATUSP(in.KTUSP, kCondensationMark) = 2.0f;
  }
}

}  // namespace

// The qualified names are needed because the members QTSHTC and QXDHUM hide the functions of the
// same name inside the constructor.
ElementCallees::ElementCallees() : QTSHTC(&keld::engine::QTSHTC), QXDHUM(&keld::engine::QXDHUM) {}

// One table serves the whole process. A routine put into it stays in use for later elements until
// resetElementCallees() assigns a fresh table.
ElementCallees& elementCallees() {
  static ElementCallees table;
  return table;
}

void resetElementCallees() { elementCallees() = ElementCallees{}; }

// Steps: input trace; cleared gradients and records; X-side flow of the
// element; tube-side state; X-side enthalpy; hot and cold streams and their
// records; geometry and the tube-side element (coefficients, resistances,
// gradients, flow pattern); dehumidification of humid air; temperatures; the
// pass-inlet boundary; fin temperatures; unit sums; the step's results;
// monitor output.
void QACALC(const ElementInputs& in, float& ZDTUS, StepTable& DATUSP, StepMarks& JWTUSP,
            ElementResults& out, int& IERFTL) {
  ElementState& c = elementState;
  const ElementCallees& callees = elementCallees();
  const bool finalPass = in.JITMX == 1;
  if (finalPass && qmontr.JMNTRQ(21) == 1) inputTrace(in);

  // Cleared before the first possible exit, so an element that ends early does not report
  // gradients or a condensation flux left in the caller's structure.
  out.PGTSA = out.PGTSF = out.PGTSG = out.PGTSL = 0.0f;
  out.GXALL = 0.0f;
  ElementStreams s;
  // Captures by reference, so the monitor sees the values as they stand at the moment of the exit.
  const auto finish = [&] { QACMON(in, out, ZDTUS, JWTUSP, c, IERFTL); };

  const float tubesAcross = static_cast<float>(qgbund.NTURMQ) * static_cast<float>(qgtube.NTUSPQ);
  if (!positiveOrStop(tubesAcross, in, IERFTL)) return finish();
  // The row's flow is shared evenly over tubes and steps, then weighted by GXARL. For 10 kg/s, 50
  // tubes, 20 steps and a factor of 1.2 the element gets 10 * 1.2 / 1000 = 0.012 kg/s. The check
  // above keeps the divisor from being zero.
  out.GFARS = upunit.GFARBU * in.GXARL / tubesAcross;

  TubeSideState ts;
  QTPROP(in.PSTSL, in.SHTSL, ts, in.JITMX, IERFTL);
  if (IERFTL == 1) return finish();
  out.TTTSL = ts.TTTSL;
  out.XGTSL = ts.XGTSL;
  out.SHTSB = ts.SHTSB;
  out.SHTSD = ts.SHTSD;
  // The shared block receives the same saturation values as the result structure, and only once
  // QTPROP has ended without a fatal status.
  qhunit.SHTSBQ = ts.SHTSB;
  qhunit.SHTSDQ = ts.SHTSD;
  qhunit.TTTSBQ = ts.TTTSB;
  qhunit.TTTSDQ = ts.TTTSD;
  out.TTTSB = ts.TTTSB;
  out.TTTSD = ts.TTTSD;

  {
    float t = in.TTARL;
    float tdew = 0.0f;
    int st = 2;
    XXTHG(in.GHARL, in.PSARL, out.SHARL, t, out.SHARD, tdew, qcntrl.JPHARQ, 1, st);
    // Only status 1 ends the element here, whereas tabulatedDewPoint accepts nothing but 2.
    if (st == 1) {
      IERFTL = 1;
      return finish();
    }
  }

  // A step that continues the iteration is not taken as the pass's first.
  const int passStart = in.continueIteration ? in.KTUSP - 1 : in.KTUSPI;
  QHOTCD(in.GHARL, in.PSARL, in.PSTSL, in.SHTSL, in.TTARL, out.TTTSL, out.XGTSL, in.KTUSP,
         passStart, s, c, out.JQDTS);
  QAPROP(s, in.JITMX, IERFTL);
  if (IERFTL == 1) return finish();
  // The tube side is the hot stream when IHOT is 2, so its quality is then QUALH. This replaces
  // the value taken from QTPROP above, which QHOTCD still needed.
  out.XGTSL = s.IHOT == 2 ? s.QUALH : s.QUALC;

  int t = 1;
  float surfacePerLength = 0.0f;
  // Sets t to the fin group of the row, the index of the per-group arrays below, and fills cxgeom
  // and cxbund, which the humid-air input reads. It also overwrites ZDTUS with the unit's step
  // length, except in the design option with an incoming value above 1E-5.
  QGEOMS(in.KTURW, out.ARTUS, surfacePerLength, t, ZDTUS);
  float angle = 0.0f, EFFNS = 0.0f, GXARS = 0.0f, HRTFS = 0.0f, HRXFS = 0.0f;
  float TTARF = 0.0f;
  float abscissa = 0.0f, ordinate = 0.0f;
  int pattern = 0, mark = 1;
  FArray<float, 4> ESARS;
  // Starts at zero so that a coefficient the call does not set fails the positive check below.
  out.HUARB = 0.0f;
  callees.QTSHTC(angle, surfacePerLength, out.GFARS, in.GFTSR, s.PROPC, s.PROPH, s.QUALC, s.QUALH,
                 s.TCOLD, s.THOT, ts.TTTSB, ts.TTTSD, ZDTUS, t, s.IHOT, s.IPHASC, s.IPHASH, s.pair,
                 in.KTURW, in.KTUSP, in.KTUSPI, in.KTUSPO, c.HTARB, c.HTTSB, c.HTTSI, ESARS, EFFNS,
                 GXARS, HRTFS, HRXFS, out.HUARB, out.PGTSA, out.PGTSF, out.PGTSG, TTARF, out.TTTSF,
                 abscissa, ordinate, pattern, mark, in.JITMX, in.KTSPS, c.tubeFoulingParameter,
                 IERFTL);
  if (IERFTL == 1) return finish();
  // The mark and the flow pattern columns are stored at once, whatever JCNVG says; only the
  // columns written at the end depend on it.
  JWTUSP(in.KTUSP) = mark;
  DATUSP(in.KTUSP, kPatternAbscissa) = abscissa;
  DATUSP(in.KTUSP, kPatternOrdinate) = ordinate;
  DATUSP(in.KTUSP, kPatternCode) = static_cast<float>(pattern);
  out.PGTSL = out.PGTSA + out.PGTSF + out.PGTSG;
  // All three are divisors further down. The conditions short-circuit, so a single message is
  // raised, for the first value that fails.
  if (!positiveOrStop(c.HTARB, in, IERFTL) || !positiveOrStop(c.HTTSB, in, IERFTL) ||
      !positiveOrStop(out.HUARB, in, IERFTL))
    return finish();

  // Humid air: condensation of moisture on the outside surface, with the
  // conductance from that surface to the tube-side fluid.
  float TTARD = 0.0f;
  if (qcntrl.JPHARQ == kHumidAir) {
    // Taking the X-side film out of the total resistance leaves everything from the outside
    // surface inwards. With HUARB 40 and HTARB 50 this is 0.025 - 0.020 = 0.005, so HUSTSB is 200
    // W/(m2 K). HUARB equal to or above HTARB leaves no positive resistance and stops the element.
    const float surfaceResistance = 1.0f / out.HUARB - 1.0f / c.HTARB;
    if (!positiveOrStop(surfaceResistance, in, IERFTL)) return finish();
    const QGTUBE& g = qgtube;
    DehumidificationInput d;
    d.ACBNS = cxbund.flowArea;
    d.ARRTFB = g.ARRTBQ(t);
    d.ARTUS = out.ARTUS;
    d.ARFN1 = cxgeom.finArea;
    d.AROV1 = surfacePerLength;
    d.CNFNM = g.CNEXMQ(t + 1);
    d.DIFNT = cxgeom.finTipDiameter;
    d.DITUE = cxgeom.outsideDiameter;
    d.ZDFNT = cxgeom.finThickness;
    d.GXARS = GXARS;
    d.HUSTSB = 1.0f / surfaceResistance;
    d.HTARXF = qpbund.HTARXQ(t);
    d.HTARUD = cpkfix.coefficient(2);
    d.PSARL = in.PSARL;
    d.YDTUP = g.YDTUPQ;
    d.TTTSL = out.TTTSL;
    d.ZDTUS = ZDTUS;
    d.NTURM = qgbund.NTURMQ;
    d.NTURW = qgbund.NTURWQ;
    d.GHARL = in.GHARL;
    d.TTARL = in.TTARL;
    d.JHIXS = qpbund.JHIXSQ(t);
    d.JITMX = in.JITMX;
    d.JTPFN = g.JTPFNQ(t);
    d.ILAYT = cxgeom.layoutCode;
    d.KTURW = in.KTURW;
    DehumidificationResult r;
    // Both coefficients go in with their dry values and are read back afterwards. The new HTARB
    // also goes into elementState, and both are checked again because the temperatures divide by
    // HTARB and the results store them.
    r.HTARBV = c.HTARB;
    r.HUARB = out.HUARB;
    int st = 2;
    callees.QXDHUM(d, r, c.dehumidification, st);
    if (st == 1) {
      IERFTL = 1;
      return finish();
    }
    out.GXALL = r.GXALL;
    TTARD = r.TTARD;
    c.HTARB = r.HTARBV;
    out.HUARB = r.HUARB;
    if (!positiveOrStop(c.HTARB, in, IERFTL) || !positiveOrStop(out.HUARB, in, IERFTL))
      return finish();
  }

  // The flux dT * HUARB is the same through each layer in series, so each temperature is one
  // layer's drop away from its neighbour; a negative dT reverses the drops. With 320 K tube side,
  // 300 K X-side, HUARB 40, HTTSB 1000 and HTARB 50 the flux is 800 W/m2, TTTSF is 319.2 K and
  // TTARF is 316 K. These lines replace the TTTSF and TTARF returned by QTSHTC, since
  // dehumidification may have changed the coefficients.
  const float dT = out.TTTSL - in.TTARL;
  out.TTTSF = out.TTTSL - dT * out.HUARB / c.HTTSB;
  TTARF = in.TTARL + dT * out.HUARB / c.HTARB;
  out.TTTSW = out.TTTSF - (VALSET(HRTFS) == 1 ? dT * out.HUARB * HRTFS : 0.0f);
  out.TTARW = TTARF + dT * out.HUARB * HRXFS;
  out.TTTUM = 0.5f * (out.TTTSW + out.TTARW);

  if (in.KTUSP == in.KTUSPI) {
    // The inlet boundary lies before step 1 on an odd pass, hence row 0, and beyond the starting
    // step on an even one: starting at step 20 writes row 21. Starting at step 100 would need row
    // 101, outside the table, so nothing is written. Columns 7 and 11 are filled by this function
    // in this row only.
    const int row = in.KTSPS % 2 == 1 ? 0 : in.KTUSP + 1;
    if (row <= kLastStepRow) {
      DATUSP(row, kTubeFouling) = HRTFS;
      DATUSP(row, kTubeCoefficient) = c.HTTSB;
      DATUSP(row, kTubePressure) = in.PSTSL;
      DATUSP(row, kTubeWall) = out.TTTSW;
      DATUSP(row, kTubeBulk) = out.TTTSL;
      DATUSP(row, kQuality) = out.XGTSL;
    }
  }

  // Fin temperatures. A bare tube has no fin tip: its tip temperature is the
  // X-side wall temperature, so that no frost is reported where there is no fin.
  if (qgtube.JTPFNQ(t) != kBareTubes) {
    if (!positiveOrStop(qgtube.ARRTBQ(t), in, IERFTL)) return finish();
    // HTARB refers to the bare tube area; dividing by ARRTBQ, the ratio of total to bare surface,
    // refers it to the whole finned surface. For HTARB 600 and a ratio of 20 the result is 1.5 *
    // 600 / 20 = 45.
    const float HTARM = 1.5f * c.HTARB / qgtube.ARRTBQ(t);
    QTEMPF(finTipData(t), HTARM, in.TTARL, out.TTARW, out.TTFNT, in.JITMX, IERFTL);
    if (IERFTL == 1) return finish();
    // Shifts the tip temperature by the temperature difference across the X-side fouling layer.
    out.TTFNF = TTARF - out.TTARW + out.TTFNT;
  } else {
    out.TTFNT = out.TTARW;
    out.TTFNF = TTARF;
  }

  // Filled whether or not the sums are updated below, so that a caller that adds the element
  // itself has the same coefficients.
  out.films.HUARB = out.HUARB;
  out.films.HTTSB = c.HTTSB;
  out.films.HTARB = c.HTARB;
  out.films.HRTFS = HRTFS;
  out.films.HRXFS = HRXFS;
  out.films.ESARS = ESARS;
  if (in.JDTSW == 1 && finalPass && qcntrl.JOPTNQ != kDesignOption)
    QHTSUM(ESARS, HRTFS, HRXFS, c.HTARB, c.HTTSB, out.HUARB, in.KTURW, in.tubesInGroup, in.JITMX,
           IERFTL);

  if (in.JCNVG != 2) {
    const int k = in.KTUSP;
    DATUSP(k, kTubeFouling) = HRTFS;
    DATUSP(k, kXsideFouling) = HRXFS;
    DATUSP(k, kTubeCoefficient) = c.HTTSB;
    DATUSP(k, kXsideCoefficient) = c.HTARB;
    DATUSP(k, kOverallCoefficient) = out.HUARB;
    DATUSP(k, kTubeWall) = out.TTTSW;
    DATUSP(k, kQuality) = out.XGTSL;
    DATUSP(k, kXsideWall) = out.TTARW;
    DATUSP(k, kFinTip) = out.TTFNT;
    // Mark and dew point are reset first, so a repeated step keeps nothing from an earlier
    // evaluation. The tabulated stream may then set both; humid air sets only the dew point. The
    // call needs TTARW, so it must stay after the temperatures.
    DATUSP(k, kCondensationMark) = 0.0f;
    DATUSP(k, kDewPoint) = 0.0f;
    if (qcntrl.JPHARQ == kHumidAir) {
      DATUSP(k, kDewPoint) = TTARD;
    } else if (qcntrl.JPHARQ == kTabulatedXside) {
      tabulatedDewPoint(in, out, DATUSP);
    }
  }
  finish();
}

void QACMON(const ElementInputs& in, const ElementResults& out, float ZDTUS,
            const StepMarks& JWTUSP, const ElementState& carried, int IERFTL) {
  // Levels are tested one by one below; the combined test keeps the heading from appearing when
  // none is on.
  const auto level = [](int k) { return qmontr.JMNTRQ(k) == 1; };
  if (in.JITMX != 1) return;
  if (!(level(7) || level(8) || level(9) || level(10) || level(15) || level(16) || level(17) ||
        level(18)))
    return;
  writeTraceBlock("S/R QACALC MONITOR OUTPUT", {},
                  {{"KTSPS", in.KTSPS},
                   {"KTUGM", in.KTUGM},
                   {"KTUGT", in.KTUGT},
                   {"KTURW", in.KTURW},
                   {"KTUSP", in.KTUSP}});
  const int steps = qgtube.NTUSPQ;
  const auto marks = [&] {
    const int unit = monitorUnit();
    // A step count outside 1 to 100 would not fit the table, so nothing is printed then, nor
    // without an output unit. The span starts one past data() because row 0 is no step.
    if (unit <= 0 || steps < 1 || steps > kLastStepRow) return;
    writeTraceBlock("JWTUSP(1:NTUSPQ)", {});
    DARRPB(std::span<const int>(JWTUSP.data() + 1, kLastStepRow), 1, 1, 1, 1, kLastStepRow, steps,
           unit);
  };
  if (level(7)) writeTraceBlock("", {{"ARTUS", out.ARTUS}, {"ZDTUS", ZDTUS}});
  if (level(8)) writeTraceBlock("", {{"GFARS", out.GFARS}});
  if (level(9)) {
    marks();
    writeTraceBlock("",
                    {{"HUARB", out.HUARB},
                     {"HTARB", carried.HTARB},
                     {"SHARD", out.SHARD},
                     {"SHARL", out.SHARL}},
                    {{"JQDTS", out.JQDTS}});
  }
  if (level(10))
    writeTraceBlock("", {{"TTARW", out.TTARW}, {"TTFNF", out.TTFNF}, {"TTFNT", out.TTFNT}});
  if (level(15)) {
    marks();
    writeTraceBlock("",
                    {{"HUARB", out.HUARB},
                     {"HTTSB", carried.HTTSB},
                     {"HTTSI", carried.HTTSI},
                     {"SHTSB", out.SHTSB},
                     {"SHTSD", out.SHTSD}},
                    {{"JQDTS", out.JQDTS}});
  }
  if (level(16))
    writeTraceBlock(
        "",
        {{"TTTSF", out.TTTSF}, {"TTTSL", out.TTTSL}, {"TTTSW", out.TTTSW}, {"TTTUM", out.TTTUM}});
  if (level(17))
    writeTraceBlock(
        "",
        {{"PGTSA", out.PGTSA}, {"PGTSF", out.PGTSF}, {"PGTSG", out.PGTSG}, {"PGTSL", out.PGTSL}});
  if (level(18)) writeTraceBlock("", {{"XGTSL", out.XGTSL}});
  // Printed whenever at least one level is on, which tells an element that ended early from a
  // complete one.
  writeTraceBlock("", {}, {{"IERFTL", IERFTL}});
}

}  // namespace keld::engine
