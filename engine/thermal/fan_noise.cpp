/*
 * Estimates fan speed, shaft power and noise from the air flow and the fan pressure rise, and
 * leaves the results in the shared block wnoise. UAFANS first stores the volume flow there,
 * fanResults reads it back and writes the sound powers, and soundPressure turns those into
 * pressure levels, so the order is fixed. Input that rules out a result raises a warning through
 * the status, and the remaining steps go on where they can.
 */
#include "engine/thermal/fan_noise.h"

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
// The pressure element is negative when the fans raise the pressure, so the limit lies just below
// zero.
constexpr float kNoRise = -0.00001f;  // fan element above this: no fan pressure rise
constexpr float kGiven = 0.00001f;
// Power coefficients of the two tip-speed estimates; the exponent is the
// engine's 0.333.
constexpr float kPowerCoefficient1 = 0.00863f;
// The smaller first coefficient gives the higher tip speed: (0.03822 / 0.00863)^0.333 is about
// 1.64 times the second estimate.
constexpr float kPowerCoefficient2 = 0.03822f;
constexpr float kExponent = 0.333f;
constexpr int kForced = 1;
constexpr int kInduced = 2;

// The density starts at 0, and UAFANS takes anything not above 0 as no usable density.
float airDensity(float w, float p, float t) {
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
  int st = 2;
  AIRPRP(w, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, qcntrl.JPHARQ, st);
  return rho;
}

// Sound pressure levels from the unit's sound power: 1 m from the fan over
// the directivity of the face a fan serves, 0.3 m from the bundle over the
// unit's face area. False when the face area or the bundle count is zero.
bool soundPressure(bool forced, float fansLevel) {
  // Needs WAUNWW(1) and (2) already written, and non-zero fan and bay counts, which fanResults
  // checks before it calls.
  const QGUNIT& u = qgunit;
  WNOISE& n = wnoise;
  const float ab = qgbund.DDBNLQ * qgbund.DDBNWQ;
  if (!(ab > 0.0f) || u.NBNBYQ <= 0) return false;
  // Face area served by one fan: two bundles of 30 m2 over two fans give 30 m2.
  const float af = static_cast<float>(u.NBNBYQ) * ab / static_cast<float>(u.NFABYQ);
  const float q = kPi * (1.0f + 0.1477f * af + 0.00259f * af * af);
  const float r = std::sqrt(0.4f * af / kPi);
  const float t1 = std::atan(0.4f * r), t2 = std::atan(r);
  const float s1 = std::sin(t1), s2 = std::sin(t2);
  const float spread = s2 * s2 - s1 * s1;
  const float drop = std::cos(t1) - std::cos(t2);
  // Both differences are positive for any real face, but can round to zero for a tiny one; the
  // test keeps them out of the division and the logarithm.
  if (!(spread > 0.0f) || !(drop > 0.0f)) return false;
  // Equals 2 / (cos t1 + cos t2), so it tends to 1 for a small face. For 30 m2 per fan r is 1.954
  // and the factor about 1.61, which adds 2.1 dB.
  const float fField = 2.0f * drop / spread;
  const float c3 = forced ? 0.6f : 1.8f;
  const float c4 = forced ? 6.2f : 1.7f;
  const float unitFace = static_cast<float>(u.NBNBYQ) * static_cast<float>(u.NBYUNQ) * ab;
  for (int k = 1; k <= 2; ++k) {
    // Subtracting fansLevel takes the unit's sound power back to that of one fan. The level at the
    // bundle below keeps the whole unit's power and spreads it over the whole unit's face.
    n.PAFA1W(k) =
        n.WAUNWW(k) + 10.0f * std::log10(fField) - (10.0f * std::log10(q) + fansLevel) - c3;
    n.PAFA3W(k) = n.WAUNWW(k) - 10.0f * std::log10(unitFace) - c4;
  }
  return true;
}

// Speeds, powers and sound levels of a fan raising the pressure by dp at
// density rho.
void fanResults(float dp, float rho, int& status) {
  // The caller guarantees dp > 0 and rho > 0; the logarithms and the division below rely on it.
  const QFANHW& h = qfanhw;
  const QGUNIT& u = qgunit;
  WNOISE& n = wnoise;
  const bool forced = u.JTPFAQ == kForced;
  const float d = h.DIFAEQ;
  const float v = n.VRFANW;
  // Returns before anything is written, as each of these values ends up in a divisor or a
  // logarithm.
  if (!(d > 0.0f) || u.NFABYQ <= 0 || u.NBYUNQ <= 0 || !(v > 0.0f)) {
    raiseStatusMessage(5016, status);
    return;
  }
  // Pressure times flow over density times radius squared has the unit m3/s3, so the power of
  // about one third gives a speed in m/s.
  const float x = dp * v / (rho * (0.5f * d) * (0.5f * d));
  // Entry 0 is a filler that lets k match the 1-based elements of the result arrays.
  const float tip[3] = {0.0f, std::pow(x / kPowerCoefficient1, kExponent),
                        std::pow(x / kPowerCoefficient2, kExponent)};
  for (int k = 1; k <= 2; ++k)
    n.RVFANW(k) = 60.0f * tip[k] / (kPi * d);

  const float efficiencies = h.EYFADQ * h.EYFASQ;
  if (efficiencies > 0.0f) {
    // The efficiencies are in percent, hence 100 x 100. For 100 Pa, 50 m3/s, 80 % and 70 % the
    // power is 5000 x 10000 / 5600 = 8929 W.
    n.WWFASW = dp * v * 10000.0f / efficiencies;
  } else {
    raiseStatusMessage(5018, status);
  }
  if (forced) {
    if (h.TTFAWQ > 0.0f) {
      // Scales the power by the ratio of absolute temperatures, as colder air is denser: 308 K
      // against 263 K gives a factor of 1.17.
      n.WWFAWW = uarinl.TTARIU * n.WWFASW / h.TTFAWQ;
    } else {
      n.WWFAWW = 0.0f;
      raiseStatusMessage(5019, status);
    }
  } else {
    raiseStatusMessage(5004, status, {{0.0f}});
    n.WWFAWW = 0.0f;
  }

  const float base = 10.0f * std::log10(d) + 14.0f * std::log10(dp);
  // The constants belong to the two tip-speed estimates. The first has a constant 6 dB higher and,
  // through 28 log10(1.64), another 6 dB from its speed, so its level lies about 12 dB above the
  // second.
  const float c[3] = {0.0f, forced ? 22.0f : 19.0f, forced ? 16.0f : 13.0f};
  // Adds equal sources: two bays of two fans raise the level by 10 log10(4) = 6.0 dB.
  const float fansLevel =
      10.0f * std::log10(static_cast<float>(u.NBYUNQ) * static_cast<float>(u.NFABYQ));
  for (int k = 1; k <= 2; ++k) {
    n.WAFANW(k) = base + 28.0f * std::log10(tip[k]) + c[k];
    n.WAUNWW(k) = n.WAFANW(k) + fansLevel;
  }
  if (!soundPressure(forced, fansLevel)) raiseStatusMessage(5017, status);
}

void inputTrace() {
  const QFANCH& c = qfanch;
  const QFANHW& h = qfanhw;
  writeTraceBlock("S/R UAFANS INPUT TRACE", {{"DDBNLQ", qgbund.DDBNLQ}, {"DDBNWQ", qgbund.DDBNWQ}},
                  {{"JOPTNQ", qcntrl.JOPTNQ},
                   {"MONTRQ", qdvice.MONTRQ},
                   {"JMNTRQ(7)", qmontr.JMNTRQ(7)},
                   {"NBYUNQ", qgunit.NBYUNQ},
                   {"NFABYQ", qgunit.NFABYQ}});
  writeTraceBlock(
      "", {{"DIFACQ", c.DIFACQ}, {"GDARCQ", c.GDARCQ}, {"RVFACQ", c.RVFACQ}, {"WAFACQ", c.WAFACQ}},
      {{"JFACHQ", c.JFACHQ}});
  writeTraceBlock("",
                  {{"DIFAEQ", h.DIFAEQ},
                   {"EYFADQ", h.EYFADQ},
                   {"EYFASQ", h.EYFASQ},
                   {"TTFAWQ", h.TTFAWQ},
                   {"PDARXW(5)", wpdarx.PDARXW(5)}},
                  {{"JTPFAQ", qgunit.JTPFAQ}});
  writeTraceBlock("", {{"GHARIU", uarinl.GHARIU},
                       {"PSARIU", uarinl.PSARIU},
                       {"TTARIU", uarinl.TTARIU},
                       {"GHAROU", uarout.GHAROU},
                       {"PSAROU", uarout.PSAROU},
                       {"TTAROU", uarout.TTAROU}});
}

void monitorOutput(int status) {
  const WNOISE& n = wnoise;
  writeTraceBlock("S/R UAFANS MONITOR OUTPUT", {{"EYFADQ", qfanhw.EYFADQ},
                                                {"PAFA1(1)", n.PAFA1W(1)},
                                                {"PAFA1(2)", n.PAFA1W(2)},
                                                {"PAFA1(3)", n.PAFA1W(3)},
                                                {"PAFA3(1)", n.PAFA3W(1)},
                                                {"PAFA3(2)", n.PAFA3W(2)},
                                                {"PAFA3(3)", n.PAFA3W(3)}});
  writeTraceBlock("", {{"RVFAN(1)", n.RVFANW(1)},
                       {"RVFAN(2)", n.RVFANW(2)},
                       {"RVFAN(3)", n.RVFANW(3)},
                       {"VRFAN", n.VRFANW},
                       {"WAFAN(1)", n.WAFANW(1)},
                       {"WAFAN(2)", n.WAFANW(2)},
                       {"WAFAN(3)", n.WAFANW(3)}});
  writeTraceBlock("",
                  {{"WAUNW(1)", n.WAUNWW(1)},
                   {"WAUNW(2)", n.WAUNWW(2)},
                   {"WAUNW(3)", n.WAUNWW(3)},
                   {"WWFAS", n.WWFASW},
                   {"WWFAW", n.WWFAWW}},
                  {{"IERFTL", status}});
}

}  // namespace

// 1. input trace; 2. air density at the fan (the outlet for induced
// draught); 3. volume flows; 4. without fans or fan pressure rise, done;
// 5.-12. loading, speed estimates, powers, sound power and pressure levels,
// the speed of the characteristic; 13. monitor output.
void UAFANS(int& status) {
  const QGUNIT& u = qgunit;
  WNOISE& n = wnoise;
  if (qmontr.JMNTRQ(20) == 1) inputTrace();

  const bool induced = u.JTPFAQ == kInduced;
  // Induced draught takes the outlet state because its fans handle the air that has left the
  // bundle; other arrangements use the inlet state.
  const float rho = induced ? airDensity(uarout.GHAROU, uarout.PSAROU, uarout.TTAROU)
                            : airDensity(uarinl.GHARIU, uarinl.PSARIU, uarinl.TTARIU);
  if (rho > 0.0f) {
    // Without fans the flow per bundle takes the place of the flow per fan.
    n.VRFANW = (u.JTPFAQ <= kInduced ? upunit.GFARFU : upunit.GFARBU) / rho;
    // The product of density and volume flow is the mass flow again, here divided by the standard
    // density.
    if (n.GDARSW > 0.0f) n.VRFASW = rho * n.VRFANW / n.GDARSW;
  }

  const float element = wpdarx.PDARXW(5);
  if (u.JTPFAQ <= kInduced && element <= kNoRise && rho > 0.0f) {
    // The sign is turned, so an element of -150 Pa enters as a rise of 150 Pa.
    fanResults(-element, rho, status);
    // A fan characteristic takes precedence over a speed from the deck. Either goes into element 3
    // and leaves the two estimates in elements 1 and 2 as they are.
    if (qfanch.WAFACQ > kGiven) {
      n.RVFANW(3) = qfanch.RVFACQ;
    } else if (VALSET(qfanhw.RVFANQ) == 1 && qfanhw.RVFANQ > kGiven) {
      // Without a characteristic the fan turns at the speed the deck gives.
      n.RVFANW(3) = qfanhw.RVFANQ;
    }
  }

  // Also printed when the fan calculation was skipped; the block then shows the values it already
  // held, apart from the flows.
  if (qmontr.JMNTRQ(7) == 1) monitorOutput(status);
}

}  // namespace keld::engine
