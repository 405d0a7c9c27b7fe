/*
 * Finds the tube-side temperature and quality from pressure and enthalpy, sorts the two streams
 * into hot and cold, and fills a property record for each. QHOTCD takes the temperature and
 * quality that QTPROP yields and writes the ElementStreams that QAPROP reads, so the three run in
 * that order. The coefficients in the carried state pass from one element to the next and get
 * starting values only at the first step of a pass. Failures set status to 1; nothing here sets it
 * back to 0, so the caller has to clear it.
 */
#include "engine/thermal/element_properties.h"

#include "engine/common/array_printers.h"
#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/thermal/element_monitor.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr int kTubeStream = 1;
constexpr int kXsideStream = 2;
constexpr int kLinearOrder = 0;
constexpr int kTwoPhaseTubeSide = 2;  // JPHTSQ
// An interface coefficient at or below this counts as not yet set when QHOTCD picks its starting
// value.
constexpr float kNegligible = 1.0e-5f;

// Words of the property record.
constexpr int kLiquidFirst = 1;
constexpr int kVapourFirst = 11;
constexpr int kPressureWord = 21;
constexpr int kTemperatureWord = 22;
constexpr int kEnthalpyWord = 23;
constexpr int kQualityWord = 24;
constexpr int kPrintedWords = 30;

// Message of a stream whose properties could not be evaluated in the element.
constexpr int kPropertiesFailed = 3537;
// A bubble or dew point asked of a tube-side curve without a two-phase part.
constexpr int kNoTwoPhasePart = 4011;

// For 3537 the integers are the stream number and the status that the evaluation returned.
void fail(int number, std::initializer_list<int> ints, int& status) {
  raiseMessage(number, {}, ints, qcntrl.JUNOPQ);
  status = 1;
}

// Tests the four property words of one phase, starting at `first`. The negated comparison also
// rejects NaN, which `r(k) <= 0` would let through.
bool positive(const PropertyPoint& r, int first) {
  for (int k = first; k < first + 4; ++k) {
    if (!(r(k) > 0.0f)) return false;
  }
  return true;
}

bool monitorLevel(int level) { return qmontr.JMNTRQ(level) == 1; }

// The tube-side record at (P, T, h, x) of its words 21-24: single phase at
// pressure and temperature to the viscosity slopes, two-phase with the curve
// quantities. The phases that the state needs must have positive properties.
bool evaluateTubeSide(PropertyPoint& r, int phase, int& status) {
  constexpr int kSinglePhaseDepth = 2;
  constexpr int kFullDepth = 0;
  int st = 0;
  PPEVAL(kTubeStream, kEvalAtState, 0, 0, phase < kElementTwoPhase ? kSinglePhaseDepth : kFullDepth,
         r, st);
  // A two-phase stream makes both flags true, so words 1-4 and 11-14 must all be positive; a
  // single-phase stream is checked for its own four words only.
  const bool liquid = phase != kElementVapour;
  const bool vapour = phase != kElementLiquid;
  // Of the returned statuses only kEvalNoTable fails by itself. With any other status the property
  // words decide, and the status is merely reported in the message.
  if (st == kEvalNoTable || (liquid && !positive(r, kLiquidFirst)) ||
      (vapour && !positive(r, kVapourFirst))) {
    fail(kPropertiesFailed, {kTubeStream, st}, status);
    return false;
  }
  return true;
}

// The X-side record: the gas properties of AIRPRP into words 11-14.
bool evaluateXside(PropertyPoint& r, float w, float p, float t, int& status) {
  // AIRPRP also returns liquid values; these locals take them and are dropped, so words 1-4 of an
  // X-side record are not filled here.
  float rhoL = 0.0f, cpL = 0.0f, muL = 0.0f, kL = 0.0f;
  int st = 2;
  AIRPRP(w, p, t, r(11), rhoL, r(12), cpL, r(13), muL, r(14), kL, qcntrl.JPHARQ, st);
  // Status 1 is passed on without raising 3537; that message is kept for gas properties that came
  // back zero, negative or NaN.
  if (st == 1) {
    status = 1;
    return false;
  }
  if (!positive(r, kVapourFirst)) {
    fail(kPropertiesFailed, {kXsideStream, st}, status);
    return false;
  }
  return true;
}

}  // namespace

// Steps: temperature and quality at the pressure and enthalpy; for a
// two-phase tube side the bubble and dew points.
void QTPROP(float PSTSL, float SHTSL, TubeSideState& out, int JITMX, int& status) {
  const bool tracing = JITMX == 1;
  if (tracing && monitorLevel(21)) {
    writeTraceBlock("S/R QTPROP INPUT TRACE", {{"PSTSL", PSTSL}, {"SHTSL", SHTSL}},
                    {{"JPHTS", qcntrl.JPHTSQ}, {"MONTR", qdvice.MONTRQ}});
  }
  // Clearing the result first makes the bubble and dew values 0 for a single-phase tube side and
  // after a failed first evaluation.
  out = TubeSideState{};
  float h = SHTSL;
  int st = 0;
  PPTVAL(kTubeStream, kLinearOrder, kThxEnthalpyGiven, PSTSL, out.TTTSL, h, out.XGTSL, out.DTTSS,
         st);
  if (st != kThxDone || !(out.TTTSL > 0.0f)) {
    fail(kPropertiesFailed, {kTubeStream, st}, status);
  } else if (qcntrl.JPHTSQ == kTwoPhaseTubeSide) {
    // These take the quality and slope of the two saturation calls, so that XGTSL and DTTSS keep
    // the values found at the given enthalpy.
    float x = 0.0f, slope = 0.0f;
    int stb = 0, std = 0;
    PPTVAL(kTubeStream, kLinearOrder, kThxBubblePoint, PSTSL, out.TTTSB, out.SHTSB, x, slope, stb);
    PPTVAL(kTubeStream, kLinearOrder, kThxDewPoint, PSTSL, out.TTTSD, out.SHTSD, x, slope, std);
    // Tested before the general failure, so a curve without a two-phase part gives 4011 even when
    // the other point failed for a different reason.
    if (stb == kThxNoTwoPhase || std == kThxNoTwoPhase) {
      fail(kNoTwoPhasePart, {}, status);
    } else if (stb != kThxDone || std != kThxDone) {
      // When both points fail, the status of the bubble point is the one reported.
      fail(kPropertiesFailed, {kTubeStream, stb != kThxDone ? stb : std}, status);
    }
  }
  if (tracing && (monitorLevel(15) || monitorLevel(16) || monitorLevel(18))) {
    writeTraceBlock("S/R QTPROP MONITOR OUTPUT", {});
    if (monitorLevel(15))
      writeTraceBlock(
          "", {{"DTTSS", out.DTTSS}, {"SHTSB", out.SHTSB}, {"SHTSD", out.SHTSD}, {"SHTSL", SHTSL}});
    if (monitorLevel(16))
      writeTraceBlock(
          "",
          {{"DTTSS", out.DTTSS}, {"TTTSB", out.TTTSB}, {"TTTSD", out.TTTSD}, {"TTTSL", out.TTTSL}});
    if (monitorLevel(18)) writeTraceBlock("", {{"XGTSL", out.XGTSL}});
    writeTraceBlock("", {}, {{"IERFTL", status}});
  }
}

// Two phase codes are kept apart. tubePhase follows the quality, while the code used for the
// property record follows the input JPHTSQ. With JPHTSQ = 2 and XGTSL = 1.0, tubePhase is vapour
// but IPHASH or IPHASC stays two-phase, so QAPROP still evaluates the record to full depth and
// needs positive properties of both phases.
void QHOTCD(float GHARL, float PSARL, float PSTSL, float SHTSL, float TTARL, float TTTSL,
            float XGTSL, int KTUSP, int KTUSPI, ElementStreams& s, ElementState& carried,
            int& JQDTS) {
  constexpr float kStartXside = 500.0f;      // W/(m2 K)
  constexpr float kStartTubeSide = 1000.0f;  // W/(m2 K)
  constexpr float kInterfaceAbove = 1000.0f;
  s.IPHASH = kElementTwoPhase;
  s.IPHASC = kElementTwoPhase;
  s.tubePhase = kElementTwoPhase;
  // The limits belong to the single phases: a quality of exactly 0 is liquid and exactly 1 is
  // vapour.
  if (XGTSL <= 0.0f) s.tubePhase = kElementLiquid;
  if (XGTSL >= 1.0f) s.tubePhase = kElementVapour;
  const bool firstStep = KTUSP == KTUSPI;
  // Later steps skip this and start from the coefficients the previous element left in `carried`.
  if (firstStep) {
    carried.HTARB = kStartXside;
    carried.HTTSB = kStartTubeSide;
  }
  // The sign depends on JSTHTQ alone, not on the temperature comparison below, so it holds even
  // where the local temperatures cross.
  JQDTS = qcntrl.JSTHTQ == 2 ? 1 : -1;

  // Phase code of the tube-side stream by the tube-side phase input.
  int tubeStreamPhase = kElementTwoPhase;
  if (qcntrl.JPHTSQ == 1) tubeStreamPhase = kElementLiquid;
  if (qcntrl.JPHTSQ == 3) tubeStreamPhase = kElementVapour;
  // Equal temperatures count as tube side hot. Only the tube-side enthalpy is set in either
  // branch, since the X-side properties are found from humidity, pressure and temperature.
  if (TTTSL >= TTARL) {
    s.IHOT = 2;
    s.pair(1) = 1;
    s.pair(2) = 2;
    s.IPHASH = tubeStreamPhase;
    s.IPHASC = kElementVapour;
    s.GHOT = 1.0f;
    s.GCOLD = GHARL;
    s.THOT = TTTSL;
    s.TCOLD = TTARL;
    s.PHOT = PSTSL;
    s.PCOLD = PSARL;
    s.HHOT = SHTSL;
    s.QUALH = XGTSL;
    s.QUALC = 1.0f;
  } else {
    s.IHOT = 1;
    s.pair(1) = 2;
    s.pair(2) = 1;
    s.IPHASC = tubeStreamPhase;
    s.IPHASH = kElementVapour;
    s.GHOT = GHARL;
    s.GCOLD = 1.0f;
    s.TCOLD = TTTSL;
    s.THOT = TTARL;
    s.PHOT = PSARL;
    s.PCOLD = PSTSL;
    s.HCOLD = SHTSL;
    s.QUALC = XGTSL;
    s.QUALH = 1.0f;
  }
  // This must follow the setting of HTTSB above. A two-phase start without a carried interface
  // coefficient gets 1000 + 1000 = 2000 W/(m2 K); one above the negligible limit is kept. A start
  // in a single phase sets it to 0.
  if (firstStep) {
    if (s.tubePhase != kElementTwoPhase) {
      carried.HTTSI = 0.0f;
    } else if (tubeStreamPhase == kElementTwoPhase && carried.HTTSI <= kNegligible) {
      carried.HTTSI = carried.HTTSB + kInterfaceAbove;
    }
  }
}

// Steps: the hot record, then the cold record, each from the tube-side tables
// or the X-side functions by the hot-side indicator; monitor output.
void QAPROP(ElementStreams& s, int JITMX, int& status) {
  const bool tracing = JITMX == 1;
  if (tracing && monitorLevel(21)) {
    writeTraceBlock("S/R QAPROP INPUT TRACE",
                    {{"GCOLD", s.GCOLD},
                     {"GHOT", s.GHOT},
                     {"HCOLD", s.HCOLD},
                     {"HHOT", s.HHOT},
                     {"PCOLD", s.PCOLD},
                     {"PHOT", s.PHOT},
                     {"TCOLD", s.TCOLD},
                     {"THOT", s.THOT},
                     {"QUALC", s.QUALC},
                     {"QUALH", s.QUALH}},
                    {{"IHOT", s.IHOT}, {"IPHASC", s.IPHASC}, {"IPHASH", s.IPHASH}});
  }
  const bool xsideHot = s.IHOT == 1;
  PropertyPoint& hot = s.PROPH;
  // The state words go in before the evaluation, because the tube-side evaluation has no other
  // source for its pressure, temperature, enthalpy and quality.
  hot(kPressureWord) = s.PHOT;
  hot(kTemperatureWord) = s.THOT;
  hot(kEnthalpyWord) = s.HHOT;
  hot(kQualityWord) = s.QUALH;
  bool ok = xsideHot ? evaluateXside(hot, s.GHOT, s.PHOT, s.THOT, status)
                     : evaluateTubeSide(hot, s.IPHASH, status);
  if (ok && !xsideHot) s.QUALH = hot(kQualityWord);
  // The cold record is touched only after the hot one succeeded; after a hot failure PROPC still
  // holds its earlier contents.
  if (ok) {
    PropertyPoint& cold = s.PROPC;
    cold(kPressureWord) = s.PCOLD;
    cold(kTemperatureWord) = s.TCOLD;
    cold(kEnthalpyWord) = s.HCOLD;
    cold(kQualityWord) = s.QUALC;
    ok = xsideHot ? evaluateTubeSide(cold, s.IPHASC, status)
                  : evaluateXside(cold, s.GCOLD, s.PCOLD, s.TCOLD, status);
    if (ok && xsideHot) s.QUALC = cold(kQualityWord);
  }
  if (tracing && (monitorLevel(12) || monitorLevel(18))) {
    const int unit = monitorUnit();
    writeTraceBlock("S/R QAPROP MONITOR OUPUT", {});
    writeTraceBlock(xsideHot ? " X-SIDE IS HOT SIDE " : " TUBE-SIDE IS HOT SIDE ", {});
    // The array printer writes straight to the unit, so a unit of 0 has to be caught here.
    const auto record = [unit](const char* name, const PropertyPoint& r) {
      if (unit <= 0) return;
      writeTraceBlock(name, {});
      DARRPC(std::span<const float>(r.data(), kPrintedWords), 1, 1, 1, 1, kPrintedWords,
             kPrintedWords, unit);
    };
    // Level 12 prints the X-side record and level 18 the tube-side record, whichever of them is
    // hot.
    if (monitorLevel(12))
      record(xsideHot ? "PROPH(1:30)" : "PROPC(1:30)", xsideHot ? hot : s.PROPC);
    if (monitorLevel(18))
      record(xsideHot ? "PROPC(1:30)" : "PROPH(1:30)", xsideHot ? s.PROPC : hot);
    writeTraceBlock("", {}, {{"IERFTL", status}});
  }
}

}  // namespace keld::engine
