#include "engine/correlations/cxsf03.h"

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/fin_bank.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kInch = 0.0254f;

// Correlation constants of a geometry type: C, the j-factor's Reynolds
// exponent n, the second Reynolds exponent m2 of method 2 and the exponent a
// of the area ratio.
struct Constants {
  float C;
  float n;
  float m2;
  float a;
};

// Schmidt's equivalent height of an annular fin of tip and root diameters,
// formed again only when the geometry changes.
float schmidtHeight(float dt, float dr, float height) {
  if (!(dr > 0.0f) || !(dt > 0.0f)) return height;
  CorrelationState& kept = correlationState;
  if (kept.schmidtTip != dt || kept.schmidtRoot != dr || kept.schmidtFin != height) {
    const float ratio = dt / dr;
    kept.schmidtHeight = (ratio - 1.0f) * (dr / 2.0f) * (1.0f + 0.35f * std::log(ratio));
    kept.schmidtTip = dt;
    kept.schmidtRoot = dr;
    kept.schmidtFin = height;
  }
  return kept.schmidtHeight;
}

// The area ratio's power, a constant of the geometry and fin type, formed
// again only when either changes.
float keptPower(float base, float exponent) {
  KeptPower& kept = correlationState.areaRatioPower;
  if (kept.base != base || kept.exponent != exponent) {
    kept = KeptPower{base, exponent, std::pow(base, exponent)};
  }
  return kept.value;
}

// Equivalent thickness 2 S / P of a stud of width w and thickness t from its
// cross-section S and perimeter P, or t when the shape has no section.
float studThickness(int g, float w, float t) {
  float p = 0.0f;
  float s = 0.0f;
  switch (g) {
  case 5:
    p = kPi * t;
    s = (kPi / 4.0f) * t * t;
    break;
  case 6:
    p = 2.0f * (w + t);
    s = w * t;
    break;
  case 7:
    p = kPi * std::sqrt((w * w + t * t) / 2.0f);
    s = (kPi / 4.0f) * w * t;
    break;
  case 8: {
    // Lens of two circular arcs of chord w and height t / 2 each: arc angle
    // 2 arctan(2a / (a^2 - 1)) with a = w / t, taken on the quadrant of the
    // arc (pi for w = t, more than pi for w < t).
    if (!(t > 0.0f)) return t;
    const float a = w / t;
    const float r = (t / 4.0f) * (a * a + 1.0f);
    const float phi = 2.0f * std::atan2(2.0f * a, a * a - 1.0f);
    p = 2.0f * r * phi;
    s = r * r * (phi - std::sin(phi));
    break;
  }
  case 9:
    p = 1.2f * w + 4.0f * std::sqrt(0.04f * w * w + 0.0625f * t * t);
    s = 0.8f * w * t;
    break;
  default: return t;
  }
  return p > 0.0f ? 2.0f * s / p : t;
}

void refuse(float& h, float& nout) {
  h = 0.0f;
  nout = 0.0f;
}

// The coefficient itself; CXSF03 below keeps its results (inline in it).
[[gnu::always_inline]] inline void finCoefficient(float W, float A, float rho, float mu, float cp,
                                                  float Pr, float D, int layout, float& Hout,
                                                  float& tout, float Tb, float Tw, float kf,
                                                  float& h, float& nout, int type, int method) {
  const CXGEOM& geo = cxgeom;
  const float dr = geo.finRootDiameter;
  const float p = geo.finPitch;
  const float H = geo.finHeight;
  const float t = geo.finThickness;
  const float dt = geo.finTipDiameter;
  const float s = geo.finSpacing;
  const float pl = geo.longitudinalPitch;
  const float pt = geo.transversePitch;
  const int rows = cxbund.tubeRows;
  const bool inLine = layout == 3;

  // The method of this call; the caller's stays as it is.
  int m = method;
  int g = type;
  if (type > 300) {
    m = 2;
    g = type - 300;
  }
  Hout = H;
  tout = t;
  if (g < 3 || g > 10 || (m == 2 && g != 3)) {
    refuse(h, nout);
    return;
  }

  Constants c{};
  if (g == 3) {
    c = m == 2 ? Constants{0.205f, 0.04f, -0.368f, -0.15f}
               : Constants{0.29f, -0.367f, 0.0f, -0.17f};
    Hout = schmidtHeight(dt, dr, H);
  } else if (g == 4) {
    c = Constants{0.13f, -0.33f, 0.0f, 0.0f};
  } else if (g <= 9) {
    c = Constants{0.195f, -0.3f, 0.0f, -0.17f};
    tout = studThickness(g, geo.studWidth, t);
  } else {
    c = Constants{0.195f, -0.3f, 0.0f, -0.17f};
    Hout = schmidtHeight(dt, dr, H);
  }

  const float d = (g == 3 || g == 10) ? dr : D;
  const float area = geo.bareArea + geo.finArea;
  if (!(A > 0.0f) || !(mu > 0.0f) || !(Pr > 0.0f) || !(d > 0.0f) || !(D > 0.0f) || !(area > 0.0f)) {
    refuse(h, nout);
    return;
  }
  nout = c.n + 1.0f;
  const float G = W / A;
  const float Re = G * d / mu;
  if (!(Re > 0.0f)) {
    h = 0.0f;
    return;
  }
  const float AR = area / (kPi * D);

  float j = 0.0f;
  if (m == 2) {
    // Effective velocity through the fin region.
    if (!(rho > 0.0f) || !(pt > D) || !(pl > 0.0f) || !(dt > 0.0f) || rows < 2 ||
        !(cxbund.elementLength > 0.0f)) {
      refuse(h, nout);
      return;
    }
    // Fins per metre; a pitch below 1 micrometre is no fin pitch.
    const int nf = p > 1.0e-6f ? static_cast<int>(1.0f / p) : 0;
    const FinBankGeometry bank{D, d, dt, pl, pt, rows, static_cast<float>(nf), t};
    const FinBankTerms& terms = keptFinBankTerms(correlationState.heatTransferBank, bank);
    float k = 0.0f;
    float keff = 0.0f;
    if (!finBankResistance(bank, terms, mu / rho, k, keff)) {
      refuse(h, nout);
      return;
    }
    // W is the flow through one pitch of one element: the face velocity is
    // over that pitch times the element's length.
    const float u = W / (cxbund.elementLength * pt * rho);
    const float ueff = std::pow(keff / k, 0.58823526f) * u;
    const float reEff = ueff * rho * D / mu;
    j = c.C * std::pow(std::fmax(reEff, 0.0f), c.n) * std::pow(Re, c.m2) * keptPower(AR, c.a);
  } else if (m == 3) {
    // British units: lengths in inches.
    const float ax = cxbund.crossflowArea;
    if (!(ax > 0.0f) || !(s > 0.0f) || !(pt > 0.0f) || !(dt > 0.0f)) {
      refuse(h, nout);
      return;
    }
    const float reX = (W / ax) * d / mu;
    if (!(reX > 0.0f)) {
      h = 0.0f;
      return;
    }
    const float c1 = 0.25f * std::pow(reX, -0.35f);
    const float dIn = d / kInch;
    const float dtIn = dt / kInch;
    const float hs = (H / kInch) / (s / kInch);
    const float plIn = pl / kInch;
    const float ptIn = pt / kInch;
    const float nr = static_cast<float>(rows);
    float c3 = 0.0f;
    float c5 = 0.0f;
    if (inLine) {
      c3 = g == 10 ? 0.35f + 0.5f * std::exp(-0.35f * hs) : 0.2f + 0.65f * std::exp(-0.25f * hs);
      c5 = 1.1f - (0.75f - 1.5f * std::exp(-0.7f * nr)) * std::exp(-2.0f * plIn / ptIn);
    } else {
      c3 = g == 10 ? 0.55f + 0.45f * std::exp(-0.35f * hs) : 0.35f + 0.65f * std::exp(-0.25f * hs);
      c5 = 0.7f + (0.7f - 0.8f * std::exp(-0.15f * nr * nr)) * std::exp(-plIn / ptIn);
    }
    j = std::sqrt(dtIn / dIn) * c1 * c3 * c5;
  } else {
    j = c.C * std::pow(Re, c.n) * keptPower(AR, c.a);
  }

  h = j * cp * G * std::pow(Pr, -0.6667f);

  if (m == 3) {
    // Wall temperature correction: the fin's mean temperature from its
    // efficiency-like term e, the surface temperature between it and the
    // wall, and the ratio of absolute temperatures (degrees Rankine).
    float e = 1.0f;
    if (t > 1.0e-12f) {
      if (!(kf > 0.0f)) {
        e = 0.0f;
      } else {
        const float X = std::sqrt(std::fmax(1.5f * h * dt * dt / (2.0f * kf * t), 0.0f));
        const float ratio = std::fmax(1.0f - d / dt, 0.0f);
        float x = 2.638f * X * std::pow(ratio, 1.023f);
        if (x > 24.0f) x = 24.0f;
        const float ex = std::exp(x);
        if (ex > 1.0e10f)
          e = 0.0f;
        else if (x > 1.0e-6f)
          e = x * x * ex / ((ex - 1.0f) * (ex - 1.0f));
      }
    }
    const float tf = Tw - (1.0f - e) * (Tw - Tb);
    const float ts = (tf + Tw) / 2.0f;
    const float tbR = (Tb - 273.15f) * 1.8f + 32.0f + 460.0f;
    const float tsR = (ts - 273.15f) * 1.8f + 32.0f + 460.0f;
    if (tbR > 0.0f && tsR > 0.0f) h = h * std::pow(tbR / tsR, 0.25f);
    if (inLine) {
      if (pt - d > 0.0f)
        h = h / (1.0f + (pt - dt) / (pt - d));
      else
        h = 0.0f;
    }
  } else if (inLine) {
    h = (g == 10 ? 0.5f : 0.666f) * h;
  }
}

}  // namespace

// Methods other than 3 take neither the bulk nor the wall temperature nor the
// fin conductivity, so the element's second pass, which changes only the
// wall temperature, asks for the results of its first again: they are kept
// for the last call's arguments and geometry.
void CXSF03(float W, float A, float rho, float mu, float cp, float Pr, float D, int layout,
            float& Hout, float& tout, float Tb, float Tw, float kf, float& h, float& nout, int type,
            int method) {
  const bool wallTemperature = type <= 300 && method == 3;
  if (wallTemperature) {
    finCoefficient(W, A, rho, mu, cp, Pr, D, layout, Hout, tout, Tb, Tw, kf, h, nout, type, method);
    return;
  }
  const auto key = inputWords(W, A, rho, mu, cp, Pr, D, layout, type, method);
  auto& kept = correlationState.finCoefficient;
  if (const FinCoefficient* r = kept.find(key, cxgeom, cxbund)) {
    Hout = r->finHeight;
    tout = r->finThickness;
    h = r->h;
    nout = r->exponent;
    return;
  }
  finCoefficient(W, A, rho, mu, cp, Pr, D, layout, Hout, tout, Tb, Tw, kf, h, nout, type, method);
  kept.keep(key, FinCoefficient{Hout, tout, h, nout}, cxgeom, cxbund);
}

}  // namespace keld::engine
