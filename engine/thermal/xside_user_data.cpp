#include "engine/thermal/xside_user_data.h"

#include <algorithm>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {

namespace {

constexpr float kGiven = 1.0e-5f;
constexpr int kMassFluxKind = 5;
// Largest decimal exponent whose power of ten a float holds.
constexpr float kLargestDecade = 38.0f;

void raiseUserData(int number, float value, float end, int unitKind, int t, int& status) {
  status = 1;
  raiseMessage(number, {{value, unitKind}, {end, unitKind}}, {t}, qcntrl.JUNOPQ);
}

// A power x^E of a flow parameter x above 0, bounded to what a float holds.
float boundedPower(float x, float E) {
  return std::pow(10.0f, std::min(E * std::log10(x), kLargestDecade));
}

}  // namespace

LogLine logLine(float x1, float x2, float x, float y1, float y2, float& y) {
  if (x < x1 - 0.00001f) return LogLine::below;
  if (x > x2 + 0.00001f) return LogLine::above;
  return logLineExtended(x1, x2, x, y1, y2, y);
}

LogLine logLineExtended(float x1, float x2, float x, float y1, float y2, float& y) {
  if (!(x1 > 0.0f) || !(x2 > 0.0f) || !(x > 0.0f) || !(y1 > 0.0f) || !(y2 > 0.0f))
    return LogLine::unusable;
  const float lx1 = std::log10(x1), lx2 = std::log10(x2);
  const float ly1 = std::log10(y1), ly2 = std::log10(y2);
  if (lx1 == lx2) {
    if (ly1 != ly2) return LogLine::unusable;
    y = y1;
    return LogLine::inside;
  }
  const float ly = ly2 - (lx2 - std::log10(x)) * (ly2 - ly1) / (lx2 - lx1);
  y = std::pow(10.0f, std::min(ly, kLargestDecade));
  return LogLine::inside;
}

void QXSUSR(float G, float /*density*/, float specificHeat, float viscosity, float conductivity,
            FArray<float, 6>& slots, int t, int& status) {
  if (t < 1 || t > 4) return;
  QPBUND& p = qpbund;
  const int form = p.JHIXSQ(t);
  const int parameter = p.JFIXSQ(t);
  const bool powerLaw = p.JMIXSQ(t) == 2;
  const bool reynolds = parameter == 2 || parameter == 3;
  const float face = qgbund.ACBNFQ;
  const float free = qgtube.ACBNSQ(t);
  const float d = parameter == 3 ? qgbund.DIBNHQ(t) : qgtube.DITUEQ(t);
  const float mu = viscosity, cp = specificHeat, k = conductivity;
  // Coefficient data against the face mass flux need neither the areas nor
  // the gas properties.
  const bool needsGas = reynolds || form == 2 || form == 3;
  if (needsGas && (!(face > 0.0f) || !(free > 0.0f) || !(mu > 0.0f) || !(cp > 0.0f) ||
                   !(k > 0.0f) || (reynolds && !(d > 0.0f)))) {
    status = 1;
    raiseMessage(4530);
    return;
  }
  const float Gm = needsGas ? G * face / free : 0.0f;
  const float Pr = needsGas ? cp * mu / k : 0.0f;

  // 1. Reynolds-number point data: the element's Reynolds number must lie in
  // the range.
  if (!powerLaw && reynolds) {
    const float Re = Gm * d / mu;
    float one = 1.0f;
    switch (logLine(p.FPXS1Q(t), p.FPXS2Q(t), Re, 1.0f, 1.0f, one)) {
    case LogLine::below: raiseUserData(4024, Re, p.FPXS1Q(t), 0, t, status); return;
    case LogLine::above: raiseUserData(4025, Re, p.FPXS2Q(t), 0, t, status); return;
    case LogLine::unusable:
      status = 1;
      raiseMessage(4530);
      return;
    case LogLine::inside: slots(2) = one; break;
    }
  }

  // 2. Power-law data get a range around the element.
  if (powerLaw) {
    if (reynolds) {
      p.FPXS1Q(t) = 1000.0f;
      p.FPXS2Q(t) = 2.0e6f;
    } else {
      p.GXAR1Q(t) = 0.1f * G;
      p.GXAR2Q(t) = 10.0f * G;
    }
  }

  // 3. The range as free-flow (Glo, Ghi) and face (GXAR) mass fluxes. Mass
  // flux data are face based already.
  float Glo = 0.0f, Ghi = 0.0f;
  if (reynolds) {
    Glo = p.FPXS1Q(t) * mu / d;
    Ghi = p.FPXS2Q(t) * mu / d;
    p.GXAR1Q(t) = Glo * free / face;
    p.GXAR2Q(t) = Ghi * free / face;
  } else if (needsGas) {
    Glo = p.GXAR1Q(t) * face / free;
    Ghi = p.GXAR2Q(t) * face / free;
  }
  // The flow parameter at the range ends, the variable of a power law.
  const float x1 = reynolds ? p.FPXS1Q(t) : p.GXAR1Q(t);
  const float x2 = reynolds ? p.FPXS2Q(t) : p.GXAR2Q(t);
  if (powerLaw && form >= 1 && form <= 3 && (!(x1 > 0.0f) || !(x2 > 0.0f))) {
    status = 1;
    raiseMessage(4530);
    return;
  }

  // 4. Coefficients at the range ends.
  const float C = p.HPXSCQ(t), E = p.HPXSEQ(t);
  switch (form) {
  case 4: slots(2) = p.HTARFQ(3); break;
  case 2: {
    if (powerLaw) {
      p.HPXS1Q(t) = C * boundedPower(x1, E);
      p.HPXS2Q(t) = C * boundedPower(x2, E);
    }
    const float st = cp * std::pow(Pr, -0.667f);
    p.HTAR1Q(t) = Glo * p.HPXS1Q(t) * st;
    p.HTAR2Q(t) = Ghi * p.HPXS2Q(t) * st;
    break;
  }
  case 3: {
    const float dO = qgtube.DITUEQ(t);
    if (!(dO > 0.0f)) {
      status = 1;
      raiseMessage(4530);
      return;
    }
    if (powerLaw) {
      const float pr = std::pow(Pr, 0.333f);
      p.HPXS1Q(t) = C * boundedPower(x1, E) * pr;
      p.HPXS2Q(t) = C * boundedPower(x2, E) * pr;
    }
    p.HTAR1Q(t) = p.HPXS1Q(t) * k / dO;
    p.HTAR2Q(t) = p.HPXS2Q(t) * k / dO;
    break;
  }
  case 1:
    if (powerLaw) {
      p.HTAR1Q(t) = C * boundedPower(p.GXAR1Q(t), E);
      p.HTAR2Q(t) = C * boundedPower(p.GXAR2Q(t), E);
    }
    break;
  default: break;
  }

  // 5. The coefficient at the element's mass flux on the log-log line.
  // Mass-flux point data are not extrapolated; a power law is its own line
  // beyond the generated range, and Reynolds-number point data have passed
  // their range test.
  if (p.HTAR1Q(t) < kGiven && p.HTAR2Q(t) < kGiven) return;
  const bool massFluxPoints = !powerLaw && parameter == 1;
  float h = 0.0f;
  const LogLine line =
      massFluxPoints ? logLine(p.GXAR1Q(t), p.GXAR2Q(t), G, p.HTAR1Q(t), p.HTAR2Q(t), h)
                     : logLineExtended(p.GXAR1Q(t), p.GXAR2Q(t), G, p.HTAR1Q(t), p.HTAR2Q(t), h);
  switch (line) {
  case LogLine::below: raiseUserData(4006, G, p.GXAR1Q(t), kMassFluxKind, t, status); return;
  case LogLine::above: raiseUserData(4007, G, p.GXAR2Q(t), kMassFluxKind, t, status); return;
  case LogLine::unusable:
    status = 1;
    raiseMessage(4530);
    return;
  case LogLine::inside: slots(2) = h; break;
  }
  if (powerLaw) status = 2;
}

}  // namespace keld::engine
