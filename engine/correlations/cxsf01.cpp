#include "engine/correlations/cxsf01.h"

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/last_call.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {

// tanh(s)/s, 1 at s = 0. The element's second pass asks for the fin
// efficiency again with the first pass's coefficient (the bank correlation
// kept it), so the last argument's value is kept.
float tanhRatio(float s) {
  static LastCall<1, float> kept;
  const auto key = inputWords(s);
  if (const float* e = kept.find(key)) return *e;
  const float e = s > 1.0e-6f ? std::tanh(s) / s : 1.0f;
  kept.keep(key, e);
  return e;
}

}  // namespace

void CXSF02(float h, float k, float& eta) {
  float x = 0.001f;
  float t = 0.0f;
  float height = 0.0f;
  if (cxifin.finFlag > 0 && cxifin.finThickness > 1.0e-12f) {
    t = cxifin.finThickness;
    height = cxifin.finHeight;
  } else if (cxgeom.finThickness > 1.0e-12f) {
    t = cxgeom.finThickness;
    height = cxgeom.finHeight;
  }
  if (t > 0.0f) {
    if (!(k > 0.0f)) {
      eta = 0.0f;
      return;
    }
    x = 2.0f * h * height * height / (t * k);
  }
  eta = tanhRatio(std::sqrt(std::fmax(x, 0.0f)));
}

void CXSF06(float h, float k, float height, float width, int type, float& eta) {
  const float t = cxgeom.finThickness;
  if (!(t > 1.0e-12f)) {
    // No fin thickness: as for plain tubes in the straight-fin form.
    CXSF02(h, k, eta);
    return;
  }
  if (!(k > 0.0f) || (type == 10 && !(width > 0.0f))) {
    eta = 0.0f;
    return;
  }
  const float length = t / 2.0f + height;
  const float hPositive = std::fmax(h, 0.0f);
  if (type == 10) {
    const float m = std::sqrt(2.0f * hPositive * (t + width) / (t * k * width));
    const float e = tanhRatio(m * length);
    eta = e * (0.9f + 0.1f * e);
    return;
  }
  const float m = std::sqrt(2.0f * hPositive / (t * k));
  const float e = tanhRatio(m * length);
  const float e1 = e * (0.7f + 0.3f * e);
  const float dr = cxgeom.finRootDiameter;
  const float dt = cxgeom.finTipDiameter;
  const float logRatio = (dr > 0.0f && dt > 0.0f) ? std::log(dt / dr) : 0.0f;
  eta = e1 * (1.0f + 0.45f * logRatio * (e1 - 1.0f));
}

void CXSF01(float h, float eta, float d, float hmin, float& hb) {
  const float ab = cxgeom.bareArea;
  const float af = cxgeom.finArea;
  const float total = ab + af;
  hb = 0.0f;
  // The coefficient on the whole outside surface, then referred to pi d.
  if (total > 0.0f && d > 0.0f) {
    hb = h * (af * eta + ab) / total;
    hb = hb * total / (3.14159f * d);
  }
  if (hb < hmin) {
    CPKMSG(21);
    hb = hmin;
  }
}

}  // namespace keld::engine
