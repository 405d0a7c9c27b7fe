// Two-part mixing of a steam-mixture stream and the completion of a stream
// state, through the T-H-X evaluation entry.

#include "engine/propcalc/ppdbpt.h"

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptval.h"

namespace keld::engine {

// Brings both parts to their states first, then finds the mixture's temperature and vapour
// fraction from its mixed enthalpy. The mixture takes its pressure from state1.
void PPMXAD(int s, StreamState& state1, StreamState& state2, StreamState& mixture) {
  PPSTRD& d = ppstrd;
  d.MIXCUR = s;
  StreamState* parts[2] = {&state1, &state2};
  for (int j = 1; j <= 2; ++j) {
    StreamState& q = *parts[j - 1];
    const int part = d.MIXPRT(j, s);
    const int mode = VALSET(q(2)) ? -1 : 3;
    int st = 0;
    // A part number below 1 goes negated to PPDBPT, whose record holds pressure, temperature,
    // enthalpy and vapour fraction in slots 21 to 24.
    if (part < 1) {
      PropertyPoint r;
      for (int k = 1; k <= 4; ++k)
        r(20 + k) = q(k);
      PPDBPT(-part, 1, mode, 0, 0, r, st);
      for (int k = 1; k <= 4; ++k)
        q(k) = r(20 + k);
    } else {
      float slope = 0.0f;
      PPTVAL(part, 0, mode, q(1), q(2), q(3), q(4), slope, st);
    }
  }
  const float w = d.MIXFRC(s);
  mixture(1) = state1(1);
  // w is the share of part 2: w = 0.25 with enthalpies 100 and 300 gives 150.
  mixture(3) = w * state2(3) + (1.0f - w) * state1(3);
  float slope = 0.0f;
  int st = 0;
  PPTVAL(s, 0, 2, mixture(1), mixture(2), mixture(3), mixture(4), slope, st);
}

// Enthalpy is used before vapour fraction, and that before temperature. Without a pressure, or
// with none of the three, result stays untouched and status is kStateNotGiven.
void PPSTCM(int stream, int order, const StreamState& given, StreamState& result, int& status) {
  const float p = given(1);
  float t = given(2), h = given(3), x = given(4);
  const bool tGiven = VALSET(t) != 0, hGiven = VALSET(h) != 0, xGiven = VALSET(x) != 0;
  status = kStateNotGiven;
  if (!VALSET(p)) return;
  float slope = 0.0f;
  int st = 0;
  if (hGiven) {
    PPTVAL(stream, order, 2, p, t, h, x, slope, st);
  } else if (xGiven) {
    PPTVAL(stream, order, 3, p, t, h, x, slope, st);
    if (tGiven) {
      // The given temperature stands when it reproduces the given fraction.
      float t1 = given(2), h1 = 0.0f, x1 = 0.0f;
      PPTVAL(stream, order, 1, p, t1, h1, x1, slope, st);
      if (std::fabs(x1 - given(4)) < 0.0001f) {
        t = t1;
        h = h1;
        x = x1;
      }
    }
  } else if (tGiven) {
    PPTVAL(stream, order, 1, p, t, h, x, slope, st);
  } else {
    return;
  }
  result(1) = p;
  result(2) = t;
  result(3) = h;
  result(4) = x;
  status = 0;
  // The deviations add up: 1 for temperature, 2 for vapour fraction, 3 for both. A given 350 K
  // against a found 350.5 K sets 1.
  if (tGiven && std::fabs(given(2) - t) > 0.02f) status += 1;
  if (xGiven && std::fabs(given(4) - x) > 0.001f) status += 2;
}

}  // namespace keld::engine
