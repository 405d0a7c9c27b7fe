#include "engine/thermal/fin_tip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/last_call.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/element_geometry.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr int kPlateFins = 7;
constexpr int kFirstStud = 11;
constexpr int kEquivalentDiameter = 4032;  // information: non-circular fins
constexpr int kFinDataUnusable = 4033;     // fatal: no conductivity, thickness or size
constexpr int kLengthKind = 28;            // m

// Hydraulic diameter 4 A / P of a fin or tube outline of width a and height b:
// shape 1 an ellipse, any other a flat oval; 0 for an outline without a
// perimeter.
float outlineDiameter(float a, float b, int shape) {
  const float perimeter = outlinePerimeter(a, b, shape);
  if (!(perimeter > 0.0f)) return 0.0f;
  const float area = shape == 1 ? 0.7853975f * a * b : (a - b) * b + 0.7853975f * b * b;
  return 4.0f * area / perimeter;
}

// Ratio of tip to base excess temperature of a pin fin with a convecting tip,
// 1/(cosh mL + (h/mk) sinh mL); mL above 40 leaves nothing at the tip.
float pinFinRatio(float m, float hk, float length) {
  constexpr float kLongFin = 40.0f;
  const float mL = m * length;
  if (mL > kLongFin) return 0.0f;
  const float a = m > 0.0f ? hk / m : 0.0f;
  return 1.0f / (std::cosh(mL) + a * std::sinh(mL));
}

// (1 - r)^1.023 of the fin's diameter ratio r, a constant of the fin
// geometry that every element asks for: the last base's power is kept.
float heightPower(float base) {
  static LastCall<1, float> kept;
  const auto key = inputWords(base);
  if (const float* power = kept.find(key)) return *power;
  const float power = std::pow(base, 1.023f);
  kept.keep(key, power);
  return power;
}

// Ratio of tip to base excess temperature of an annular fin of equivalent tip
// diameter de: X = 2.638 m' (1 - r)^1.023, at most 24, phi = X^2 e^X/(e^X - 1)^2,
// 0 when e^X exceeds 1E10; a fin without height (r >= 1) has its tip at the base.
float annularFinRatio(float h, float k, float thickness, float de, float r) {
  constexpr float kLargestX = 24.0f;
  constexpr float kTipAtBulk = 1.0e10f;
  constexpr float kShortFin = 1.0e-4f;
  if (!(r < 1.0f)) return 1.0f;
  const float mPrime = std::sqrt(h * de * de / (2.0f * k * thickness));
  const float x = std::fmin(2.638f * mPrime * heightPower(1.0f - r), kLargestX);
  if (x < kShortFin) return 1.0f;
  const float e = std::exp(x);
  if (e > kTipAtBulk) return 0.0f;
  return x * x * e / ((e - 1.0f) * (e - 1.0f));
}

// 4032 with the fin size and its equivalent diameter. It is raised for every
// element of such fins, so a repeat with the values already stored is only
// counted, without the text work of storing them again.
void raiseEquivalentDiameter(float width, float height, float de) {
  const MessageRecord& rec =
      messageRecords.records[static_cast<std::size_t>(messageIndex(kEquivalentDiameter))];
  if (rec.occurrences > 0 && rec.realValues(1) == width && rec.realValues(2) == height &&
      rec.realValues(3) == de) {
    MSGREC(kEquivalentDiameter);
    return;
  }
  raiseMessage(kEquivalentDiameter,
               {{width, kLengthKind}, {height, kLengthKind}, {de, kLengthKind}}, {}, qcntrl.JUNOPQ);
}

}  // namespace

FinTipData finTipData(int t) {
  const QGTUBE& g = qgtube;
  FinTipData f;
  f.ACFNS = g.ACFNSQ(t);
  f.CNFNM = g.CNEXMQ(t + 1);
  f.DDFNP = g.DDFNPQ(t);
  f.DDFNR = g.DDFNRQ(t);
  f.DIFNR = g.DIFNRQ(t);
  f.DIFNT = g.DIFNTQ(t);
  f.DMFND = g.DMFNDQ(t);
  f.DNFND = g.DNFNDQ(t);
  f.DMTUE = g.DMTUEQ(t);
  f.DNTUE = g.DNTUEQ(t);
  f.RDFNH = g.RDFNHQ(t);
  f.XDTUP = g.XDTUPQ;
  f.YDTUP = g.YDTUPQ;
  f.ZDFNT = g.ZDFNTQ(t);
  f.JSHTU = g.JSHTUQ;
  f.JTPFN = g.JTPFNQ(t);
  return f;
}

// Steps: studs as pin fins; other fins through an equivalent tip diameter
// (plate fins from the pitches, non-circular fins from their outline) and the
// radius ratio of the root; the tip temperature from the ratio.
void QTEMPF(const FinTipData& fin, float HTARM, float TTARL, float TTARW, float& TTFNT, int JITMX,
            int& status) {
  const bool tracing = JITMX == 1;
  if (tracing && qmontr.JMNTRQ(21) == 1) {
    writeTraceBlock("S/R QTEMPF INPUT TRACE",
                    {{"ACFNS", fin.ACFNS},
                     {"CNFNM", fin.CNFNM},
                     {"DDFNP", fin.DDFNP},
                     {"DIFNR", fin.DIFNR},
                     {"DIFNT", fin.DIFNT},
                     {"HTARM", HTARM},
                     {"RDFNH", fin.RDFNH},
                     {"TTARL", TTARL},
                     {"TTARW", TTARW},
                     {"XDTUP", fin.XDTUP},
                     {"YDTUP", fin.YDTUP},
                     {"ZDFNT", fin.ZDFNT}},
                    {{"JTPFN", fin.JTPFN}, {"MONTR", qdvice.MONTRQ}});
  }
  const float dT = TTARW - TTARL;
  const float h = HTARM;
  const float k = fin.CNFNM;
  float phi = 0.0f;
  bool usable = k > 0.0f && h >= 0.0f;
  if (usable && fin.JTPFN >= kFirstStud) {
    usable = fin.ACFNS > 0.0f && fin.DDFNP >= 0.0f;
    if (usable) {
      const float m = std::sqrt(h * fin.DDFNP / (k * fin.ACFNS));
      phi = pinFinRatio(m, h / k, fin.RDFNH);
    }
  } else if (usable) {
    float de = fin.DIFNT;
    if (fin.JTPFN == kPlateFins) {
      const float cell = fin.XDTUP * fin.YDTUP;
      de = cell > 0.0f ? 2.0f * std::sqrt(cell / kPi) : 0.0f;
    } else if (fin.JSHTU != 0) {
      de = outlineDiameter(fin.DMFND, fin.DNFND, fin.JSHTU);
    }
    float root = fin.DIFNR;
    if (fin.JSHTU != 0 && fin.JTPFN != kPlateFins) {
      raiseEquivalentDiameter(fin.DMFND, fin.DNFND, de);
      root = outlineDiameter(2.0f * fin.DDFNR + fin.DMTUE, 2.0f * fin.DDFNR + fin.DNTUE, fin.JSHTU);
    }
    usable = de > 0.0f && fin.ZDFNT > 0.0f;
    if (usable) phi = annularFinRatio(h, k, fin.ZDFNT, de, root / de);
  }
  if (!usable) {
    raiseMessage(kFinDataUnusable, {{k}, {fin.ZDFNT, kLengthKind}}, {fin.JTPFN}, qcntrl.JUNOPQ);
    status = 1;
    phi = 0.0f;
  }
  TTFNT = TTARL + phi * dT;
  if (tracing && qmontr.JMNTRQ(10) == 1) {
    writeTraceBlock("S/R QTEMPF MONITOR OUTPUT", {{"TTFNT", TTFNT}}, {{"IERFTL", status}});
  }
}

void QHTSUM(const FArray<float, 4>& ESARS, float HRTFS, float HRXFS, float HTARB, float HTTSB,
            float HUARB, int KTURW, float weight, int JITMX, int& status) {
  QHUNIT& u = qhunit;
  const float w = weight;
  u.HUTXSQ += w * HUARB;
  if (HTTSB > 0.0f) u.HTTSSQ += w * HUARB / HTTSB;
  if (HTARB > 0.0f) u.HTXSSQ += w * HUARB / HTARB;
  if (VALSET(HRTFS) == 1) u.HRTFSQ += w * HUARB * HRTFS;
  u.HRXFSQ += w * HUARB * HRXFS;
  const auto& last = qgtube.NFNLRQ;
  int g = 4;
  if (KTURW <= last(3)) g = 3;
  if (KTURW <= last(2)) g = 2;
  if (KTURW <= last(1)) g = 1;
  u.ESARSQ(g) += w * ESARS(g);
  if (JITMX == 1 && (qmontr.JMNTRQ(9) == 1 || qmontr.JMNTRQ(12) == 1)) {
    writeTraceBlock("S/R QHTSUM MONITOR OUTPUT", {{"ESARS(1)", ESARS(1)},
                                                  {"ESARS(2)", ESARS(2)},
                                                  {"ESARS(3)", ESARS(3)},
                                                  {"ESARS(4)", ESARS(4)},
                                                  {"HRXFS", HRXFS},
                                                  {"HTXSS", u.HTXSSQ},
                                                  {"HUTXS", u.HUTXSQ}});
    writeTraceBlock("", {{"HRTFS", HRTFS}, {"HTTSS", u.HTTSSQ}, {"HUTXS", u.HUTXSQ}},
                    {{"IERFTL", status}});
  }
}

float lengthShareBeforeBoundary(const PhaseBoundaryElement& e) {
  const float f = std::clamp(e.heatShareA, 0.0f, 1.0f);
  const float dTa = e.TTTSA - e.TTARA;
  const float dTb = e.TTTSB - e.TTARB;
  const float airAtBoundary = e.TTARA + f * (e.TTARB - e.TTARA);
  const float dTm = e.boundaryTemperature - airAtBoundary;
  const float dT1 = 0.5f * (dTa + dTm);
  const float dT2 = 0.5f * (dTm + dTb);
  const float Ua = e.a.HUARB;
  const float Ub = e.b.HUARB;
  // Parts whose driving differences change sign, vanish, or whose
  // coefficients are not positive have no length of their own to compare.
  const bool usable = dT1 * dT2 > 0.0f && std::fabs(dT1) > 1e-3f && std::fabs(dT2) > 1e-3f &&
                      Ua > 0.0f && Ub > 0.0f;
  if (!usable) return f;
  const float La = f / (Ua * std::fabs(dT1));
  const float Lb = (1.0f - f) / (Ub * std::fabs(dT2));
  const float L = La + Lb;
  return L > 0.0f ? La / L : f;
}

ElementFilms lengthWeightedFilms(const ElementFilms& a, const ElementFilms& b, float shareA) {
  const float sa = std::clamp(shareA, 0.0f, 1.0f);
  const float sb = 1.0f - sa;
  const auto mean = [&](float va, float vb) { return sa * va + sb * vb; };
  ElementFilms m;
  m.HUARB = mean(a.HUARB, b.HUARB);
  for (int g = 1; g <= 4; ++g) m.ESARS(g) = mean(a.ESARS(g), b.ESARS(g));
  if (!(m.HUARB > 0.0f)) return b;
  // U/h of the element, then the coefficient that gives it back.
  const auto film = [&](float ha, float hb) {
    const float ua = ha > 0.0f ? a.HUARB / ha : 0.0f;
    const float ub = hb > 0.0f ? b.HUARB / hb : 0.0f;
    const float ratio = mean(ua, ub);
    return ratio > 0.0f ? m.HUARB / ratio : 0.0f;
  };
  m.HTTSB = film(a.HTTSB, b.HTTSB);
  m.HTARB = film(a.HTARB, b.HTARB);
  // U R of the element over its U. An unset tube-side fouling at either end
  // leaves that part out of the sum, as QHTSUM does for an element.
  const bool setA = VALSET(a.HRTFS) == 1;
  const bool setB = VALSET(b.HRTFS) == 1;
  if (setA || setB) {
    m.HRTFS = mean(setA ? a.HUARB * a.HRTFS : 0.0f, setB ? b.HUARB * b.HRTFS : 0.0f) / m.HUARB;
  } else {
    m.HRTFS = b.HRTFS;
  }
  m.HRXFS = mean(a.HUARB * a.HRXFS, b.HUARB * b.HRXFS) / m.HUARB;
  return m;
}

}  // namespace keld::engine
