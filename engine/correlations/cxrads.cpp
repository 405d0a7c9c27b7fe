/*
 * Builds the radiation coefficient of a flue gas to one tube row in two stages. The entry routine
 * turns the shared geometry and bundle blocks into a geometry list and three codes; the solver
 * reads only these and its arguments. Plain tubes follow a linear law, while for other surfaces
 * the coefficient and fin tip temperature depend on each other and are iterated. The tip
 * temperature goes back to the shared correlation state, except for a refused type, which leaves
 * it untouched.
 */
#include "engine/correlations/cxrads.h"

#include <cmath>

#include "engine/common/correlation_blocks.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.1415927f;
// Gas temperature (K) at and below which there is no radiation.
constexpr float kNoRadiation = 673.15f;

// Fin kind and stud shape codes of a geometry type; false for a type that
// has none.
bool finCodes(int type, int& kind, int& shape) {
  shape = 1;
  switch (type) {
  case 1: kind = 1; return true;
  case 2: kind = 2; return true;
  case 3:
  case 303: kind = 3; return true;
  case 10: kind = 4; return true;
  case 4: kind = 5; return true;
  case 5:
    kind = 6;
    shape = 5;
    return true;
  case 6:
    kind = 6;
    shape = 1;
    return true;
  case 7:
    kind = 6;
    shape = 2;
    return true;
  case 8:
    kind = 6;
    shape = 3;
    return true;
  case 9:
    kind = 6;
    shape = 4;
    return true;
  default: return false;
  }
}

// Fraction 1 - (fin tip excess temperature over the gas excess) of one fin
// pass: the tip temperature is Tw + (Tg - Tw) (1 - ratio).
struct FinPass {
  bool studs;
  float P;  // stud perimeter
  float S;  // stud cross-section
  float f;  // fin height
  float D;
  float Dt;
  float t;
  float kf;

  float ratio(float ht) const {
    // Without conductivity no wall heat reaches the tip, so 0 puts it at the gas temperature;
    // without a coefficient, 1 keeps it at the wall. The negated tests also catch NaN.
    if (!(kf > 0.0f) || !(ht > 0.0f)) return kf > 0.0f ? 1.0f : 0.0f;
    if (studs) {
      if (!(S > 0.0f) || !(P > 0.0f) || !(f > 0.0f)) return 1.0f;
      const float m = std::sqrt(ht * P / (S * kf));
      const float beta = ht / kf;
      const float mf = m * f;
      if (mf > 80.0f) return 0.0f;
      if (std::fabs(m - beta) <= 1.0e-12f * (m + beta)) {
        // R infinite: ratio = 1 / e.
        return std::exp(-mf);
      }
      // The result equals 1 / (cosh(mf) + (beta/m) sinh(mf)), a rod that also exchanges heat at
      // its tip.
      const float R = (beta + m) / (m - beta);
      const float e = std::exp(mf);
      return (R + 1.0f) / (1.0f / e + R * e);
    }
    if (!(t > 0.0f) || !(Dt > 0.0f) || !(D < Dt)) return 1.0f;
    const float r = D / Dt;
    const float X = std::sqrt(ht * Dt * Dt / (2.0f * kf * t));
    const float x = 2.683f * X * std::pow(1.0f - r, 1.023f);
    // The closing expression tends to 1 as x goes to 0 but would become 0/0 there.
    if (x < 1.0e-6f) return 1.0f;
    if (x > 80.0f) return 0.0f;
    const float ex = std::exp(x);
    return x * x * ex / ((ex - 1.0f) * (ex - 1.0f));
  }
};

}  // namespace

void CXRADS(float y1, float y2, float h, int layout, int type, const FArray<float, 2>& kf, float Tg,
            float Tw, float& hr, int& conv) {
  RadiationCodes codes;
  if (!finCodes(type, codes(2), codes(3))) {
    hr = 0.0f;
    conv = 0;
    return;
  }
  const CXGEOM& geo = cxgeom;
  RadiationGeometry g;
  // Type 303 takes the outside diameter here, although finCodes gives it the same kind as type 3.
  g(1) = (type == 2 || type == 3 || type == 10) ? geo.finRootDiameter : geo.outsideDiameter;
  g(2) = geo.finTipDiameter;
  if (layout == 3) {
    g(3) = geo.transversePitch;
    g(4) = geo.longitudinalPitch;
  } else {
    g(3) = geo.tubePitch;
    // Transverse pitch 60 with longitudinal pitch 51.96 gives atan(30/51.96) = 30 degrees.
    g(4) = std::atan2(geo.transversePitch / 2.0f, geo.longitudinalPitch) * 180.0f / 3.14159f;
  }
  g(5) = cxbund.bundleLength;
  g(6) = static_cast<float>(cxbund.tubesPerRow);
  g(7) = static_cast<float>(cxbund.tubeRows);
  g(8) = geo.finThickness;
  g(9) = std::fabs(geo.finPitch) < 1.0e-6f ? 0.0f : 1.0f / geo.finPitch;
  g(10) = static_cast<float>(geo.finElements);
  g(11) = geo.studWidth;
  g(14) = geo.finHeight;
  // Code 1 must stay paired with layout 3: it tells CXRADC that slots 3 and 4 hold two pitches,
  // not a pitch and an angle.
  switch (layout) {
  case 3: codes(1) = 1; break;
  case 4: codes(1) = 2; break;
  case 1: codes(1) = 3; break;
  case 2: codes(1) = 4; break;
  default: codes(1) = 6; break;
  }
  CXRADC(h, y2, y1, g, kf(2), Tg, Tw, codes, hr, correlationState.radiationFinTip, conv);
}

void CXRADC(float h, float y2, float y1, const RadiationGeometry& geometry, float kf, float Tg,
            float Tw, const RadiationCodes& codes, float& hr, float& Tf, int& conv) {
  const float D = geometry(1);
  const float Dt = geometry(2);
  float p = geometry(3);
  const float angle = geometry(4);
  const float t = geometry(8);
  const float n = geometry(9);
  const float Ne = geometry(10);
  const float w = geometry(11);
  const int layout = codes(1);
  const int kind = codes(2);
  const int shape = codes(3);
  const float tg = Tg - 273.15f;
  const float tw = Tw - 273.15f;
  // These values stand for both early returns below, where nothing is iterated.
  hr = 0.0f;
  conv = 1;

  // Plain tubes and the fins of geometry type 4: a linear law in the gas
  // temperature, no radiation at or below 673.15 K; the fin stays at the wall
  // temperature.
  if (kind == 1 || kind == 5) {
    if (Tg > kNoRadiation) hr = std::fmax(0.0255f * Tg - 9.363f, 0.0f);
    Tf = Tw;
    return;
  }

  // Transverse and longitudinal pitches.
  float st = 0.0f;
  float sl = 0.0f;
  if (layout == 1) {
    st = p;
    sl = angle;
  } else {
    const float theta = kPi * angle / 180.0f;
    st = 2.0f * std::sin(theta) * p;
    sl = std::cos(theta) * p;
    if (layout == 6 && D > 0.0f) {
      // An equivalent standard layout of nominal angle 30, 45 or 60 degrees.
      const float B = (Dt - D) * t * n;
      const float alpha = kPi * (angle < 37.5f ? 30.0f : angle < 52.5f ? 45.0f : 60.0f) / 180.0f;
      const float sinAlpha = std::sin(alpha);
      float p1 = 0.0f;
      float p2 = 0.0f;
      // Squared out, this asks whether the bare-tube transverse gap st - D is no larger than the
      // two diagonal gaps 2 (p - D). Either way, p1 reproduces the controlling finned gap
      // transversely and p2 reproduces it diagonally.
      if (sl / D >= 0.5f * std::sqrt(std::fmax(2.0f * st / D + 1.0f, 0.0f))) {
        p1 = std::sin(theta) * p / sinAlpha;
        p2 = D / 2.0f + std::sin(theta) * p + B / 2.0f;
      } else {
        p1 = ((2.0f * p - D - B) / 2.0f) / sinAlpha;
        p2 = p;
      }
      const float g1 = 2.0f * sinAlpha * p1 - D - B;
      const float d1 = 2.0f * ((p1 - D) - B);
      const float g2 = 2.0f * sinAlpha * p2 - D - B;
      const float d2 = 2.0f * ((p2 - D) - B);
      bool chosen = false;
      // A candidate holds only if its own gap is the smaller one in the new layout. If both hold
      // p2 wins; if neither does, their mean is used.
      if (g1 <= d1) {
        p = p1;
        chosen = true;
      }
      if (g2 >= d2) {
        p = p2;
        chosen = true;
      }
      if (!chosen) p = (p1 + p2) / 2.0f;
      st = 2.0f * sinAlpha * p;
      sl = std::cos(alpha) * p;
    }
  }

  // Area ratio of the finned to the plain surface, and the fin data.
  FinPass fin{kind == 6, 0.0f, 0.0f, (Dt - D) / 2.0f, D, Dt, t, kf};
  float AR = 1.0f;
  if (kind == 6) {
    switch (shape) {
    case 2:
      fin.P = kPi * std::sqrt((t * t + w * w) / 2.0f);
      fin.S = (kPi / 4.0f) * t * w;
      break;
    case 3:
      if (t > 0.0f) {
        // Two equal arcs of radius R and angle phi. With w = t, a = 1 gives R = t/2 and phi = pi,
        // hence the circle's perimeter pi t.
        const float a = w / t;
        const float R = 0.25f * t * (a * a + 1.0f);
        const float phi = 2.0f * std::atan2(2.0f * a, a * a - 1.0f);
        fin.P = 2.0f * R * phi;
        fin.S = R * R * (phi - std::sin(phi));
      }
      break;
    case 4:
      fin.P = 1.2f * w + 4.0f * std::sqrt((0.2f * w) * (0.2f * w) + (0.25f * t) * (0.25f * t));
      fin.S = 0.8f * w * t;
      break;
    case 5:
      fin.P = kPi * t;
      fin.S = (kPi / 4.0f) * t * t;
      break;
    default:
      fin.P = 2.0f * (t + w);
      fin.S = t * w;
      break;
    }
    if (D > 0.0f) AR = fin.P * fin.f * Ne * n / (kPi * D) + 1.0f;
  } else if (D > 0.0f) {
    // For D = 0.025, fin height 0.0125, t = 0.0005 and n = 400: 1.52 * 10 + 1 = 16.2.
    AR = ((fin.f + t) / D + 1.0f) * (2.0f * n * fin.f) + 1.0f;
  }

  if (Tg <= kNoRadiation) {
    Tf = tw + (tg - tw) * (1.0f - fin.ratio(1.5f * h)) + 273.15f;
    return;
  }

  // Radiation and fin passes until the tip temperature settles within 1 K.
  const float Lb = D > 0.0f ? 0.089f * st * sl / D - 0.07f * D : 0.0f;
  const float V = 22.4f * Tg / 273.15f;
  // Tg cancels through V, leaving about 1.014 (y1 + y2) bar.
  const float pb = (8314.41f * y1 * Tg / V + 8314.41f * y2 * Tg / V) * 1.0e-5f;
  // Closely pitched tubes can make Lb negative; this keeps it out of the square root.
  const bool radiates = Lb > 0.0f && pb > 0.0f && AR > 0.0f;
  float tf = tw + (tg - tw) / 2.0f;
  for (int pass = 1;; ++pass) {
    const float ts = (tw + tf) / 2.0f;
    const float a = 0.0244f * (tg + ts) - 10.05f;
    hr = radiates ? std::fmax(a * 8.14f * std::sqrt(pb * Lb) * std::pow(AR, -0.75f), 0.0f) : 0.0f;
    const float tn = tw + (tg - tw) * (1.0f - fin.ratio(1.5f * h + hr));
    // hr was computed from the previous tip temperature, so it lags the accepted one by at most 1
    // K of tip change.
    if (std::fabs(tf - tn) <= 1.0f) {
      tf = tn;
      conv = 1;
      break;
    }
    tf = tn;
    if (pass + 1 > 100) {
      // hr and Tf still carry the last pass's values, so callers must check conv.
      conv = 0;
      break;
    }
  }
  Tf = tf + 273.15f;
}

}  // namespace keld::engine
