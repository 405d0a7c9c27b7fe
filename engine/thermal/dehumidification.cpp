#include "engine/thermal/dehumidification.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/control/messages.h"
#include "engine/correlations/cffilm.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/cxsf05.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {
namespace {

constexpr int kTemperature = 3;  // unit kind of a temperature message value
constexpr int kHumidAir = 2;     // AIRPRP phase
constexpr float kMolarMassRatio = 0.621547f;
constexpr float kIceLimit = 273.16f;  // K at 0 C as the dehumidification converts

float water(int code, float tCelsius) {
  float value = 0.0f;
  WATPRP(value, tCelsius, code);
  return value;
}

// Humidity ratio of a vapour mole fraction y < 1.
float humidityRatio(float y) { return 18.0f * y / ((1.0f - y) * 28.96f); }

// num / den < limit, false when den is 0.
bool ratioBelow(float num, float den, float limit) {
  if (den == 0.0f) return false;
  return num / den < limit;
}
bool ratioNearOne(float num, float den, float tolerance) {
  if (den == 0.0f) return false;
  return std::fabs(num / den - 1.0f) < tolerance;
}

// One point of a secant iteration (value, residual).
struct Point {
  float x = 0.0f;
  float r = 0.0f;
};

// Secant step from the anchor to the current point; 0 when the residuals are
// within `flat` of each other.
float secantStep(const Point& anchor, const Point& current, float flat) {
  const float dr = anchor.r - current.r;
  if (std::fabs(dr) <= flat) return 0.0f;
  return (anchor.x - current.x) * current.r / dr;
}

// Keeps a new iterate inside (low, high): one at or above high goes half-way
// from the current value to high, then one at or below low half-way to low.
float bounded(float next, float current, float low, float high) {
  if (next >= high) next = (current + high) / 2.0f;
  if (next <= low) next = (current + low) / 2.0f;
  return next;
}

struct Air {
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
};

// Humid-air and condensate properties at the element; false (4035 raised)
// when one that the calculation divides by is not positive.
bool humidAir(float w, float p, float t, Air& a, int& status) {
  int airStatus = 2;
  AIRPRP(w, p, t, a.rho, a.rhoL, a.cp, a.cpL, a.mu, a.muL, a.k, a.kL, kHumidAir, airStatus);
  if (a.rho > 0.0f && a.cp > 0.0f && a.mu > 0.0f && a.k > 0.0f && a.rhoL > a.rho && a.cpL > 0.0f &&
      a.muL > 0.0f && a.kL > 0.0f)
    return true;
  raiseStatusMessage(4035, status, {{t, kTemperature}});
  return false;
}

}  // namespace

void QXCOLH(const CoilInput& in, CoilResult& out, int& status) {
  out.failure = 2;
  const bool monitor9 = qmontr.JMNTRQ(9) == 1;
  if (monitor9 && in.JITMX == 1) {
    writeTraceBlock("S/R QXCOLH MONITOR INPUT", {{"GHARL", in.GHARL},
                                                 {"GXARV", in.GXARV},
                                                 {"HTARU", in.HTARU},
                                                 {"HTTSB", in.HUSTSB},
                                                 {"ORARL", in.ORARL},
                                                 {"PSARL", in.PSARL}});
  }
  const float TTARL = in.TTARL;
  const float TTTSL = in.TTTSL;
  const bool finned = in.finHeight > 1e-5f;
  if (!(in.PSARL > 0.0f && TTARL > 0.0f && TTARL - TTTSL > 0.0f && in.DITUE > 0.0f &&
        in.NTURM >= 1 && in.HUSTSB > 0.0f && in.HTARU > 0.0f && in.ARRTFB > 0.0f &&
        in.GXARV > 0.0f && in.ORARL < 1.0f) ||
      (finned && !(in.AROV1 > 0.0f && in.CNFNM > 0.0f && in.ZDFNT > 0.0f))) {
    raiseStatusMessage(4034, status);
    return;
  }
  Air air;
  if (!humidAir(in.GHARL, in.PSARL, TTARL, air, status)) return;
  const float PrL = air.cpL * air.muL / air.kL;

  // Condensate film coefficient: finned-tube or plain-tube film correlation.
  const float hf = in.finHeight;
  float hStar = 0.0f;
  if (finned) {
    const float nf = in.ARFN1 / (6.28318f * hf * (in.DITUE + hf));
    const float wetted = air.muL * (1.0f + nf * (2.0f * hf - in.ZDFNT));
    if (!(wetted > 0.0f)) {
      raiseStatusMessage(4034, status);
      return;
    }
    const float Re = static_cast<float>(in.NTURM) * 3.14159f * in.DITUE * in.GXARV / wetted;
    // The condensate film's own local form, without the surface tension.
    hStar = localFilmCoefficient(Re, PrL, 0.0f);
  } else {
    const float Re = 3.14159f * in.DITUE * static_cast<float>(in.NTURM) * in.GXARV / air.muL;
    if (Re <= 15.0f) {
      hStar = 0.9f * std::pow(Re, -0.3333333f);
    } else {
      hStar = std::max(0.633f * std::pow(Re, -0.22f),
                       0.01925f * std::pow(Re, 0.24f) * std::pow(PrL, 0.66f));
    }
  }
  const float HTALB =
      hStar * air.kL * std::cbrt((air.rhoL - air.rho) * air.rhoL * 9.81f / (air.muL * air.muL));
  const float UF = 1.0f / (1.0f / HTALB + 1.0f / in.HUSTSB);

  // Mass transfer by the Lewis-number analogy (per unit of actual surface).
  const float D = 0.0001188683f * std::pow(TTARL, 1.75f) / in.PSARL;
  const float inverseLewis = air.rho * air.cp * D / air.k;
  const float beta = 18.0f * in.PSARL * in.HTARU / (8314.3f * TTARL * air.rho * air.cp) *
                     std::pow(inverseLewis, 0.6666667f);

  // Film-surface temperature iteration.
  const bool trace = qmontr.JMNTRQ(21) == 1 && in.JITMX == 1;
  const float span = TTARL - TTTSL;
  float TTAL = (TTARL + TTTSL) / 2.0f;
  float FQFAGB = 0.0f, FQFALB = 0.0f, FCCAL = 1.0f, FESFN = 1.0f, FZLAR = 0.0f;
  float GXALL = 0.0f, latent = 0.0f;
  Point anchor;
  for (int pass = 1;; ++pass) {
    if (pass == 20) raiseStatusMessage(4017, status);
    const float tc = TTAL - kIceLimit;
    if (tc < 1e-5f) {
      storeMessage(4021, {{TTAL, kTemperature}}, {}, qcntrl.JUNOPQ);
      MSGREC(4021);
      out.failure = 1;
      return;
    }
    const float ps = water(8, tc);
    latent = water(10, tc);
    const float cpv = water(5, tc);
    const float ys = ps / in.PSARL;

    if (finned) {
      FZLAR = std::pow(inverseLewis, 0.6667f);
      if (std::fabs(TTARL - TTAL) <= 1e-5f) {
        raiseStatusMessage(4019, status);
        return;
      }
      const float pRatio = in.PSARL / 100000.0f;
      const float A = 0.983f * std::pow(TTAL / 273.2f, 0.531f) * std::pow(pRatio, 0.0189f) *
                      std::pow(273.2f / TTARL, 0.669f);
      const float B = 1.08f * std::pow(pRatio, 0.0918f) * std::pow(FZLAR, 0.17f) *
                      std::exp(0.852f * std::pow(1.0f / pRatio, 0.257f) * std::pow(FZLAR, 0.135f) *
                               std::pow(TTAL / 273.2f, 3.5f));
      // A film surface at or above the boiling point of water at the
      // pressure condenses nothing: the wet-fin factor xi is 0 there.
      float xi = 0.0f;
      if (ys < 1.0f) {
        const float Ws = 0.622f * ys / (1.0f - ys);
        xi = (in.GHARL - Ws) * FZLAR * latent / ((1.0f + in.GHARL) * air.cp * (TTARL - TTAL));
        xi = std::clamp(xi, 0.0f, 1.0f);
      }
      const float hc = in.correctedFinHeight;
      const float mL = std::sqrt(2.0f * in.HTARU * hc * hc / (in.CNFNM * in.ZDFNT));
      // exp(-B mL) beyond an argument of 80 is 0 to a real's precision (and
      // would become a denormal number on its way there).
      const float decay = B * mL < 80.0f ? std::exp(-B * mL) : 0.0f;
      const float x = std::sqrt(1.0f + xi) * A * mL * (1.0f - decay);
      const float eta = x > 1e-4f ? std::tanh(x) / x : 1.0f;
      FESFN = 1.0f - (in.ARFN1 / in.AROV1) * (1.0f - eta);
    } else {
      FESFN = 1.0f;
    }

    GXALL =
        ys < 1.0f ? beta * FESFN * in.ARRTFB * std::log((1.0f - ys) / (1.0f - in.ORARL)) : -1.0f;
    if (GXALL < 0.0f) {
      GXALL = 0.0f;
      FCCAL = 1.0f;
    } else {
      // Ackermann correction of the sensible flux for the vapour flow.
      const float phi = cpv * GXALL / in.HTARU;
      if (phi < 0.1f) {
        FCCAL = 1.0f + phi / 2.0f;
      } else {
        FCCAL = phi < 80.0f ? phi / (1.0f - std::exp(-phi)) : phi;
      }
    }
    FQFAGB = (TTARL - TTAL) * FCCAL * in.HTARU * FESFN * in.ARRTFB + latent * GXALL;
    FQFALB = (TTAL - TTTSL) * UF;
    if (trace) {
      writeTraceBlock(pass == 1 ? "S/R QXCOLH TRACE" : "", {{"FCCAL", FCCAL},
                                                            {"FESFN", FESFN},
                                                            {"FQFAGB", FQFAGB},
                                                            {"FQFALB", FQFALB},
                                                            {"FZLAR", FZLAR},
                                                            {"TTAL", TTAL}});
    }

    if ((TTAL - TTTSL) / span <= 0.01f) break;
    if (pass == 21) break;
    if (ratioNearOne(FQFAGB, FQFALB, 0.001f)) break;
    if ((TTARL - TTAL) / span <= 0.01f) break;

    const Point current{TTAL, FQFAGB - FQFALB};
    if (pass == 1) {
      anchor = current;
      if (current.r > 0.0f) {
        TTAL += 0.05f * (TTARL - TTAL);
      } else {
        TTAL -= 0.05f * (TTAL - TTTSL);
      }
    } else {
      const float s = secantStep(anchor, current, 1e-5f);
      TTAL = bounded(current.x - s, current.x, TTTSL, TTARL);
      if (std::fabs(current.r) < std::fabs(anchor.r)) anchor = current;
    }
  }

  const float QFAROV = std::min(FQFAGB, FQFALB);
  // No heat reaches the tube side through the film (a surface at the
  // tube-side temperature): no wet coefficients; the element counts as dry.
  if (!(QFAROV > 0.0f)) {
    out.failure = 1;
    return;
  }
  out.GXALL = GXALL;
  out.latentHeat = latent;
  out.HTALB = HTALB;
  out.QFAROV = QFAROV;
  out.QFARSN = QFAROV - latent * GXALL;
  out.HUARB = QFAROV / span;
  out.HTARBV = 1.0f / (1.0f / HTALB + 1.0f / out.HUARB - 1.0f / UF);
  out.TTAL = TTAL;

  if (qmontr.JMNTRQ(10) == 1) {
    writeTraceBlock("S/R QXCOLH MONITOR INPUT:   TTARL      TTTSL;",
                    {{"TTARL", TTARL}, {"TTTSL", TTTSL}});
    writeTraceBlock("OUTPUT: TTAL", {{"TTAL", TTAL}});
  }
  if (monitor9) {
    writeTraceBlock("S/R QXCOLH MONITOR OUTPUT", {{"GXALL", out.GXALL},
                                                  {"HTARBV", out.HTARBV},
                                                  {"HTALB", out.HTALB},
                                                  {"HUARB", out.HUARB},
                                                  {"QFAROV", out.QFAROV},
                                                  {"QFARSN", out.QFARSN}});
  }
}

namespace {

void inputTrace(const DehumidificationInput& in) {
  writeTraceBlock("S/R QXDHUM INPUT TRACE",
                  {{"ARFN1", in.ARFN1},
                   {"AROV1", in.AROV1},
                   {"ARRTFB", in.ARRTFB},
                   {"ARTUS", in.ARTUS},
                   {"CNFNM", in.CNFNM},
                   {"DIFNT", in.DIFNT},
                   {"DITUE", in.DITUE},
                   {"GHARL", in.GHARL},
                   {"GXARS", in.GXARS},
                   {"HTTSB", in.HUSTSB},
                   {"PSARL", in.PSARL},
                   {"TTARL", in.TTARL},
                   {"TTTSL", in.TTTSL},
                   {"YDTUP", in.YDTUP},
                   {"ZDFNT", in.ZDFNT},
                   {"ZDTUS", in.ZDTUS}},
                  {{"NTURM", in.NTURM},
                   {"NTURW", in.NTURW},
                   {"ILAYT", in.ILAYT},
                   {"JITMX", in.JITMX},
                   {"JTPFN", in.JTPFN},
                   {"KTURW", in.KTURW}});
}

void outputTraces(const DehumidificationResult& out) {
  if (qmontr.JMNTRQ(21) == 1) {
    writeTraceBlock("S/R QXDHUM OUTPUT TRACE", {{"GXALL", out.GXALL},
                                                {"HTAGB", out.HTAGB},
                                                {"HTALB", out.HTALB},
                                                {"HTARBV", out.HTARBV},
                                                {"HTARU", out.HTARU},
                                                {"HUARB", out.HUARB},
                                                {"QFARLT", out.QFARLT},
                                                {"QFARSN", out.QFARSN},
                                                {"TTAL", out.TTAL},
                                                {"TTARD", out.TTARD}});
  }
  if (qmontr.JMNTRQ(9) == 1) {
    writeTraceBlock("S/R QXDHUM MONITOR OUTPUT", {{"HTAGB", out.HTAGB},
                                                  {"HTALB", out.HTALB},
                                                  {"HTARBV", out.HTARBV},
                                                  {"HTARU", out.HTARU},
                                                  {"HUARB", out.HUARB}});
  }
  if (qmontr.JMNTRQ(10) == 1) {
    writeTraceBlock("S/R QXDHUM MONITOR OUTPUT", {{"TTAL", out.TTAL}, {"TTARD", out.TTARD}});
  }
}

// The element stays dry: no condensation, no film, no latent flux.
void dry(DehumidificationResult& out) {
  out.GXALL = 0.0f;
  out.HTALB = 0.0f;
  out.QFARLT = 0.0f;
}

}  // namespace

void QXDHUM(const DehumidificationInput& in, DehumidificationResult& out,
            DehumidificationState& state, int& status) {
  status = 2;
  if (qmontr.JMNTRQ(21) == 1) inputTrace(in);
  const float TTARL = in.TTARL;
  const float TTTSL = in.TTTSL;
  if (!(in.PSARL > 0.0f)) {
    raiseStatusMessage(4034, status);
    return;
  }
  // Air not warmer than the tube-side fluid, or too dry to condense.
  if (TTARL - 0.01f <= TTTSL || 400.0f / in.PSARL > in.GHARL) {
    dry(out);
    outputTraces(out);
    return;
  }
  if (in.JTPFN == 10) {
    // Low fins: the coil calculation has no film correlation for them.
    raiseStatusMessage(4020, status);
    return;
  }
  const bool plain = in.JTPFN == 8;
  if (!(TTARL > 0.0f && in.DITUE > 0.0f && in.ARTUS > 0.0f && in.ARRTFB > 0.0f && in.YDTUP > 0.0f &&
        in.NTURW >= 1 && in.NTURM >= 1 && in.HUSTSB > 0.0f) ||
      (!plain && !(in.AROV1 > 0.0f))) {
    raiseStatusMessage(4034, status);
    return;
  }

  // Fin height and corrected fin height: high fins and plate fins have
  // their own, studs keep those of the last such element, plain tubes none.
  float hf = 0.0f;
  float hc = 0.0f;
  if (in.JTPFN <= 7 || in.JTPFN == 9) {
    const float r2 = in.DIFNT / 2.0f;
    const float r1 = in.DITUE / 2.0f;
    if (!(r2 > 0.0f)) {
      raiseStatusMessage(4034, status);
      return;
    }
    hf = (in.DIFNT - in.DITUE) / 2.0f;
    hc = (r2 - r1) * (1.0f + 0.35f * std::log(r2 / r1));
    state.finHeight = hf;
    state.correctedFinHeight = hc;
  } else if (!plain) {
    hf = state.finHeight;
    hc = state.correctedFinHeight;
  }

  const float massFlow = in.GXARS * in.ZDTUS * in.YDTUP;
  const float dryFlux = in.GXARS / (1.0f + in.GHARL);
  Air air;
  if (!humidAir(in.GHARL, in.PSARL, TTARL, air, status)) return;
  const float Pr = air.cp * air.mu / air.k;

  // Dry X-side coefficient HTAGB (bare-tube area) and HTARU (actual surface).
  const auto userAdjustment = [&](float h) {
    if (in.JHIXS == 5) return in.HTARXF * h;
    if (in.JHIXS > 1) return in.HTARUD;
    return h;
  };
  float exponent = 0.0f;
  if (plain) {
    float h = 0.0f;
    CXSF05(0, massFlow, in.ACBNS, Pr, Pr, in.DITUE, air.k, air.mu, in.ILAYT, in.KTURW, h, exponent);
    out.HTAGB = userAdjustment(h);
    out.HTARU = out.HTAGB;
  } else {
    const int surface = in.JTPFN <= 6 ? 3 : in.JTPFN == 7 ? 4 : in.JTPFN == 9 ? 10 : in.JTPFN - 6;
    float finHeight = 0.0f;
    float finThickness = 0.0f;
    float h = 0.0f;
    CXSF03(massFlow, in.ACBNS, air.rho, air.mu, air.cp, Pr, in.DITUE, in.ILAYT, finHeight,
           finThickness, TTARL, TTTSL, in.CNFNM, h, exponent, surface, qcntrl.JSWXSQ);
    // The fin efficiency with the correlation's fin height and thickness.
    float eta = 1.0f;
    float hb = 0.0f;
    {
      const FinDimensionsOverride effective(finHeight, finThickness);
      CXSF02(h, in.CNFNM, eta);
      CXSF01(h, eta, in.DITUE, 0.0f, hb);
    }
    out.HTAGB = userAdjustment(hb);
    const float Es = 1.0f - (in.ARFN1 / in.AROV1) * (1.0f - eta);
    const float surfaceFactor = in.ARRTFB * Es;
    out.HTARU = surfaceFactor > 0.0f ? out.HTAGB / surfaceFactor : 0.0f;
  }
  // Without a dry coefficient (no X-side flow) nothing reaches the surface.
  if (!(out.HTAGB > 0.0f && out.HTARU > 0.0f)) {
    dry(out);
    out.QFARSN = 0.0f;
    outputTraces(out);
    return;
  }

  // Dry check: the surface temperature of the dry element against the dew point.
  const float U = 1.0f / (1.0f / out.HTAGB + 1.0f / in.HUSTSB);
  out.QFARSN = (TTARL - TTTSL) * U;
  const float Ts = TTARL - out.QFARSN / out.HTAGB;
  const float ym = in.GHARL / (in.GHARL + kMolarMassRatio);
  float pv = ym * in.PSARL;
  float dewCelsius = 0.0f;
  WATPRP(pv, dewCelsius, 12);
  out.TTARD = dewCelsius + 273.16f;
  if (Ts >= out.TTARD) {
    dry(out);
    outputTraces(out);
    return;
  }

  // What a wet element that the coil finds dry after all returns.
  DehumidificationResult dryResult = out;
  dry(dryResult);

  // Wet element: starting values of the outlet and upstream states.
  const float ysat = water(8, TTTSL - 273.16f) / in.PSARL;
  float dy = 0.5f * ym / static_cast<float>(in.NTURW);
  float FORAPO = ym - dy / 2.0f;
  if (FORAPO < ysat) {
    dy = (ym - ysat) / 2.0f;
    FORAPO = ym - dy / 2.0f;
  }
  float yu = ym + dy / 2.0f;
  float FTTARO = TTARL - 0.05f * (TTARL - TTTSL);
  float Tu = TTARL + 0.05f * (TTARL - TTTSL);
  const auto fractionsUsable = [&] { return yu < 1.0f && FORAPO < 1.0f; };
  if (!fractionsUsable()) {
    raiseStatusMessage(4034, status);
    return;
  }
  float Wu = humidityRatio(yu);
  float Wo = humidityRatio(FORAPO);

  const float pipeFactor = in.YDTUP / (3.14159f * in.DITUE);
  CoilInput coil{in.ARRTFB, in.ARFN1, in.AROV1, in.CNFNM,  in.DITUE,  hc, in.ZDFNT,
                 in.GHARL,  0.0f,     hf,       out.HTARU, in.HUSTSB, ym, in.PSARL,
                 in.NTURM,  TTARL,    TTTSL,    1,         in.JITMX};
  CoilResult wet;
  Point anchorT;
  Point anchorY;
  for (int pass = 1;; ++pass) {
    if (pass == 20) raiseStatusMessage(4018, status);
    float FQFARS = massFlow * air.cp * (Tu - FTTARO) / in.ARTUS;
    if (std::fabs(FQFARS) < 1.0f) FQFARS = 1.0f;
    // Both balance fluxes keep a floor, so that the ratios of the
    // convergence tests stay defined (1E-5 also for a tiny positive flux).
    float FGXARV = dryFlux * (Wu - Wo) * pipeFactor;
    if (FGXARV < 1e-5f) FGXARV = 1e-5f;

    coil.GXARV = FGXARV;
    QXCOLH(coil, wet, status);
    if (wet.failure == 1) {
      out = dryResult;
      status = 2;
      outputTraces(out);
      return;
    }
    if (status < 2) return;
    out.GXALL = wet.GXALL;
    out.HTALB = wet.HTALB;
    out.QFARSN = wet.QFARSN;
    out.TTAL = wet.TTAL;
    out.QFARLT = wet.QFAROV - wet.QFARSN;
    if (std::fabs(out.QFARLT) < 1e-5f) out.QFARLT = 1e-4f;

    if (qmontr.JMNTRQ(21) == 1) {
      writeTraceBlock("S/R QXDHUM ITERATION TRACE", {{"QFARSN", out.QFARSN},
                                                     {"FQFARS", FQFARS},
                                                     {"FTTARO", FTTARO},
                                                     {"GXALL", out.GXALL},
                                                     {"FGXARV", FGXARV},
                                                     {"FORAPO", FORAPO}});
    }
    if (pass == 20) break;
    const bool sensibleMet = ratioNearOne(out.QFARSN, FQFARS, 0.01f);
    const bool moistureMet = ratioNearOne(out.GXALL, FGXARV, 0.01f);
    if (moistureMet && sensibleMet) break;
    if (ratioBelow(out.QFARLT, out.QFARSN, 0.01f) && sensibleMet) break;
    if (ratioBelow(out.QFARSN, out.QFARLT, 0.025f) && moistureMet) break;

    // Outlet temperature from the sensible balance.
    const Point t{FTTARO, out.QFARSN - FQFARS};
    if (pass == 1) {
      anchorT = t;
      const float s = t.r >= 0.0f ? -0.02f * (FTTARO - TTTSL) : 0.02f * (Tu - FTTARO);
      FTTARO += s;
      Tu -= s;
    } else {
      FTTARO = bounded(t.x - secantStep(anchorT, t, 1e-5f), t.x, TTTSL, TTARL);
      Tu = 2.0f * TTARL - FTTARO;
      if (std::fabs(t.r) < std::fabs(anchorT.r)) anchorT = t;
    }
    // Outlet mole fraction from the moisture balance (residuals in kg/m2 s,
    // so the flat test is scaled by 1000).
    const Point y{FORAPO, out.GXALL - FGXARV};
    if (pass == 1) {
      anchorY = y;
      const float s = y.r >= 0.0f ? -0.02f * dy : 0.02f * dy;
      FORAPO += s;
      yu -= s;
    } else {
      FORAPO = bounded(y.x - secantStep(anchorY, y, 1e-8f), y.x, ysat, ym);
      yu = 2.0f * ym - FORAPO;
      if (std::fabs(y.r) < std::fabs(anchorY.r)) anchorY = y;
    }
    if (!fractionsUsable()) {
      raiseStatusMessage(4034, status);
      return;
    }
    Wu = humidityRatio(yu);
    Wo = humidityRatio(FORAPO);
  }
  out.HTARBV = wet.HTARBV;
  out.HUARB = wet.HUARB;
  outputTraces(out);
}

}  // namespace keld::engine
