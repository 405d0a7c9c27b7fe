#include "engine/thermal/xside_row_pressure.h"

#include <cmath>
#include <initializer_list>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"
#include "engine/correlations/fin_bank.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/sonic_limit.h"

namespace keld::engine {
namespace {

// Unit kinds of the message values.
constexpr int kLength = 1;
constexpr int kMassFlux = 5;

// A row geometry or air state that no correlation can use (a division, root
// or power of it would fail): fatal.
void refuse(int& status) { raiseStatusMessage(4527, status); }

bool inlineLayout() { return qgtube.JLYTUQ == 1 || qgtube.JLYTUQ == 5; }

// The friction factor of the high-fin correlation and its variants, with
// X = XDTUPQ / d: the 1.8 / 150 form above X = 4, the 13.5 form at and below.
float highFinFriction(float c, float re, float x) {
  if (x > 4.0f) return c * (1.8f * std::pow(re, -0.2f) + 150.0f / re) * std::pow(x, 0.35f);
  return c * 13.5f * std::pow(re, -0.3f) * std::pow(x, -0.42f);
}

// The high-fin correlation with the factor c of the staggered and of the
// in-line layouts, optionally with the 400 to 10000 Reynolds range.
void highFinDrop(float cStaggered, float cInline, bool rangeChecked, float dh, float rho, float g,
                 float re, float& dp, int& status) {
  if (!(dh > 0.0f && rho > 0.0f && re > 0.0f && qgtube.XDTUPQ > 0.0f)) {
    refuse(status);
    return;
  }
  if (rangeChecked && (re < 400.0f || re > 10000.0f)) raiseStatusMessage(4503, status, {{re}});
  const float c = inlineLayout() ? cInline : cStaggered;
  const float f = highFinFriction(c, re, qgtube.XDTUPQ / dh);
  dp = f * g * g / (2.0f * rho);
}

// Zone (fin type) of a row: rows up to NFNLRQ(1) zone 1, then 2, 3 and 4;
// row 0 zone 1.
int zoneOfRow(int row) {
  const auto& last = qgtube.NFNLRQ;
  if (last(3) < row && row <= last(4)) return 4;
  if (last(2) < row && row <= last(3)) return 3;
  if (last(1) < row && row <= last(2)) return 2;
  return 1;
}

// The geometry of one row for the pressure drop: clean, or the fouled
// dimensions of the row when either deposit thickness is above 1E-5.
struct RowGeometry {
  float minimumArea;
  float hydraulicDiameter;
  float tubeDiameter;
  float rootDiameter;
  float tipDiameter;
  float finHeight;
  float finGap;
  float finThickness;
};

RowGeometry rowGeometry(int zone, int row) {
  const bool clean = qxfoul.DDAF1Q <= 1e-5f && qxfoul.DDAF2Q <= 1e-5f;
  if (clean) {
    return {qgtube.ACBNSQ(row == 0 ? 0 : zone),
            qgbund.DIBNHQ(zone),
            qgtube.DITUEQ(zone),
            qgtube.DIFNRQ(zone),
            qgtube.DIFNTQ(zone),
            qgtube.RDFNHQ(zone),
            qgtube.ZDFNSQ(zone),
            qgtube.ZDFNTQ(zone)};
  }
  // The fouled fin height, gap and thickness exist for rows 1 and above; the
  // steam-coil row takes those of row 1, the nearest row that has them.
  const int finRow = row < 1 ? 1 : row;
  return {qxfoul.ACAFSQ(row), qxfoul.DIAFHQ(row),    qxfoul.DIAFEQ(row),    qxfoul.DIAFRQ(row),
          qxfoul.DIAFTQ(row), qxfoul.RDAFHQ(finRow), qxfoul.ZDAFSQ(finRow), qxfoul.ZDAFTQ(finRow)};
}

// Row flow factor: the rows that carry one tube fewer (even rows of bundle
// type 4, odd rows of type 5; row 0 counts as even).
float rowFlowFactor(int row) {
  const bool even = row % 2 == 0;
  const int type = qgbund.JTPBNQ;
  if ((type == 4 && even) || (type == 5 && !even)) {
    const float n = static_cast<float>(qgbund.NTURMQ);
    return (n - 1.0f) / n;
  }
  return 1.0f;
}

// base^e when the result lies well inside the range of a real (no overflow,
// no denormal); false for a base that is not positive or a result outside.
bool boundedPower(float base, float e, float& result) {
  if (!(base > 0.0f)) return false;
  const float exponent = e * std::log(base);
  if (!(exponent > -80.0f && exponent < 80.0f)) return false;
  result = std::exp(exponent);
  return true;
}

// Completes the user's pressure-drop points of zone k at the face mass flux
// gFace and the air state (rho, mu), then interpolates. Points that cannot be
// formed stop with 4528.
void userZoneDrop(int k, float gFace, float rho, float mu, float& dp, int& status) {
  QPBUND& u = qpbund;
  const bool powerLaw = u.JMIXSQ(k) == 2;
  const int basis = u.JFIXSQ(k);
  if (powerLaw) {
    if (basis == 1) {
      u.GXAR1Q(k) = 0.1f * gFace;
      u.GXAR2Q(k) = 10.0f * gFace;
    } else {
      u.FPXS1Q(k) = 1000.0f;
      u.FPXS2Q(k) = 2000000.0f;
    }
  }
  const float areaRatio = qgtube.ACBNSQ(k) / qgbund.ACBNFQ;
  float g1 = 0.0f;
  float g2 = 0.0f;
  if (basis == 2 || basis == 3) {
    const float d = basis == 2 ? qgtube.DITUEQ(k) : qgbund.DIBNHQ(k);
    if (!(d > 0.0f && areaRatio > 0.0f)) {
      raiseStatusMessage(4528, status, {}, {k});
      return;
    }
    g1 = mu * u.FPXS1Q(k) / d;
    g2 = mu * u.FPXS2Q(k) / d;
    u.GXAR1Q(k) = g1 * areaRatio;
    u.GXAR2Q(k) = g2 * areaRatio;
  } else if (areaRatio > 0.0f) {
    // Face-flux points: their minimum-section fluxes by the same area ratio.
    g1 = u.GXAR1Q(k) / areaRatio;
    g2 = u.GXAR2Q(k) / areaRatio;
  }

  const int form = u.JPIXSQ(k);
  const auto point = [&](float re, float& friction, float face, float g, float& pd) {
    if (form == 2 || form == 3) {
      if (powerLaw && !boundedPower(re, u.PPXSEQ(k), friction)) return false;
      if (powerLaw) friction *= u.PPXSCQ(k);
      pd = friction * (form == 2 ? 0.5f : 1.0f) * g * g / rho;
      return true;
    }
    if (powerLaw) {
      float power = 0.0f;
      if (!boundedPower(face, u.PPXSEQ(k), power)) return false;
      pd = u.PPXSCQ(k) * power;
    }
    return true;
  };
  if (!point(u.FPXS1Q(k), u.PPXS1Q(k), u.GXAR1Q(k), g1, u.PDAR1Q(k)) ||
      !point(u.FPXS2Q(k), u.PPXS2Q(k), u.GXAR2Q(k), g2, u.PDAR2Q(k))) {
    raiseStatusMessage(4528, status, {}, {k});
    return;
  }
  PXUSER(u.GXAR1Q(k), u.GXAR2Q(k), gFace, u.PDAR1Q(k), u.PDAR2Q(k), dp, u.JMIXSQ(k), k, status);
}

// The flow through a row: minimum-section and face mass fluxes, the row's
// air flow (kg/s), density, viscosity and the hydraulic diameter in use.
struct RowFlow {
  float G;
  float Gf;
  float flow;
  float rho;
  float mu;
  float Dh;
};

// The correlation of a fin type: fin types 6 and below by the high-fin
// correlation, or by the bundle correlation when `bundleMethod` (zone k's
// fin frequency); 7 tube-in-plate; 8 plain tubes on the face flux; 9
// serrated fins; 10 low fins; 11 and above studs.
void finTypeDrop(int finType, bool bundleMethod, int k, const RowGeometry& geo, const RowFlow& f,
                 float& dp, int& status) {
  const float Re = f.G * f.Dh / f.mu;
  if (finType <= 6 && bundleMethod) {
    PXHFBN(geo.tubeDiameter, geo.rootDiameter, geo.tipDiameter, qgbund.NTURMQ, qgbund.NTURWQ,
           qgtube.XDTUPQ, qgtube.YDTUPQ, qgtube.ZDFNFQ(k), geo.finThickness, qgtube.ZDTUEQ, f.flow,
           f.rho, f.mu, dp, geo.minimumArea, status);
  } else if (finType <= 6) {
    PXHFIN(f.Dh, f.rho, f.G, Re, dp, status);
  } else if (finType == 7) {
    PXTIPL(f.Dh, f.rho, f.G, Re, dp, status);
  } else if (finType == 8) {
    PXPLTB(geo.tubeDiameter, f.rho, f.Gf, f.Gf * geo.tubeDiameter / f.mu, dp, status);
  } else if (finType == 9) {
    PXSERF(f.Dh, f.rho, f.G, Re, dp, status);
  } else if (finType == 10) {
    PXLFIN(geo.rootDiameter, geo.tipDiameter, f.rho, f.G, geo.finHeight,
           f.G * geo.rootDiameter / f.mu, geo.finGap, dp, status);
  } else {
    PXSTUD(f.Dh, f.rho, f.G, Re, dp, finType, status);
  }
}

void outputTrace(int KTUSP, int KTUGM, int KTURW, float PDBNR, int IERFTL) {
  if (qmontr.JMNTRQ(5) != 1) return;
  writeTraceBlock("S/R PXTUBE OUTPUT TRACE", {{"PDBNR", PDBNR}},
                  {{"KTUSP", KTUSP}, {"KTUGM", KTUGM}, {"KTURW", KTURW}, {"IERFTL", IERFTL}});
}

}  // namespace

void PXTUBE(float GFARSP, float GHARM, float PSARL, float TTARM, float& PDBNR, int KTUSP, int KTUGM,
            int KTURW, int& IERFTL) {
  IERFTL = 2;
  if (qmontr.JMNTRQ(5) == 1) {
    writeTraceBlock("S/R PXTUBE INPUT TRACE",
                    {{"GFARSP", GFARSP}, {"GHARM", GHARM}, {"PSARL", PSARL}, {"TTARM", TTARM}});
  }
  const bool steamCoil = KTURW == 0;
  if (steamCoil && qfanhw.JSCIDQ != 1) {
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }
  const int k = zoneOfRow(KTURW);
  const RowGeometry geo = rowGeometry(k, KTURW);
  const bool reducedRow = (qgbund.JTPBNQ == 4 || qgbund.JTPBNQ == 5) && qgbund.NTURMQ < 1;
  const bool steamCoilArea = !steamCoil || qgtube.ACBNSQ(0) > 0.0f;
  // Humid air below the humidity ratio that the X-side conversions accept
  // has no properties (its vapour fraction would not lie in 0 to 1).
  const bool humidityUsable = qcntrl.JPHARQ != 2 || GHARM >= -0.00001f;
  if (!(geo.minimumArea > 0.0f && qgbund.ACBNFQ > 0.0f && PSARL > 0.0f && TTARM > 0.0f) ||
      reducedRow || !steamCoilArea || !humidityUsable) {
    refuse(IERFTL);
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }
  const float F = rowFlowFactor(KTURW);

  // Air state.
  float rho = 0.0f, rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, kAir = 0.0f,
        kL = 0.0f;
  AIRPRP(GHARM, PSARL, TTARM, rho, rhoL, cp, cpL, mu, muL, kAir, kL, qcntrl.JPHARQ, IERFTL);
  if (IERFTL == 1) {
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }
  if (!(rho > 0.0f && mu > 0.0f)) {
    refuse(IERFTL);
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }
  const float flow = F * GFARSP;
  const float G = flow / geo.minimumArea;
  const float Gf = flow / qgbund.ACBNFQ;
  const float mach = G / std::sqrt(1.4f * PSARL * rho);
  if (mach > 0.9f) {
    if (!sonicLimitTakenOver(IERFTL))
      raiseStatusMessage(qcntrl.JOPTNQ == 4 ? 3524 : 3523, IERFTL, {{mach}});
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }
  // No air through the row, or so little that the pressure drop is nil (the
  // correlations' powers of the Reynolds number are undefined at no flow,
  // and a square of a mass flux below 1E-6 would leave the normal reals).
  if (!(G > 1e-6f && Gf > 1e-6f)) {
    PDBNR = 0.0f;
    outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
    return;
  }

  float dp = 0.0f;
  int status = 2;
  if (steamCoil) {
    const float G0 = flow / qgtube.ACBNSQ(0);
    if (qpbund.JPIXSQ(1) == 1) {
      PXUSER(qpbund.GXAR1Q(1), qpbund.GXAR2Q(1), Gf, qpbund.PDAR1Q(1), qpbund.PDAR2Q(1), dp,
             qpbund.JMIXSQ(1), 1, status);
    } else {
      // The steam coil's own hydraulic diameter and flux; no bundle method.
      const RowFlow row0{G0, Gf, flow, rho, mu, qgbund.DIBNHQ(0)};
      finTypeDrop(qgtube.JTPFNQ(1), false, 1, geo, row0, dp, status);
    }
  } else if (qpbund.JPIXSQ(k) > 0) {
    userZoneDrop(k, Gf, rho, mu, dp, status);
  } else if (qgtube.JSHTUQ == 1) {
    // Oval tubes, whatever the fin type.
    dp = 1.255f * std::pow(G / rho, 1.685f);
  } else {
    const RowFlow row{G, Gf, flow, rho, mu, geo.hydraulicDiameter};
    finTypeDrop(qgtube.JTPFNQ(k), qcntrl.JSWXSQ != 1, k, geo, row, dp, status);
  }
  IERFTL = status;
  if (status != 1) PDBNR = dp;
  outputTrace(KTUSP, KTUGM, KTURW, PDBNR, IERFTL);
}

void PXHFIN(float dh, float rho, float g, float re, float& dp, int& status) {
  highFinDrop(1.0f, 0.6f, true, dh, rho, g, re, dp, status);
}

void PXSERF(float dh, float rho, float g, float re, float& dp, int& status) {
  highFinDrop(1.4f, 0.84f, true, dh, rho, g, re, dp, status);
}

void PXSTUD(float dh, float rho, float g, float re, float& dp, int finType, int& status) {
  if (finType == 11) {
    highFinDrop(1.4f, 0.84f, false, dh, rho, g, re, dp, status);
  } else {
    highFinDrop(0.91f, 0.55f, false, dh, rho, g, re, dp, status);
  }
}

void PXTIPL(float dh, float rho, float g, float re, float& dp, int& status) {
  if (!(dh > 0.0f && rho > 0.0f && re > 0.0f && qgtube.XDTUPQ > 0.0f)) {
    refuse(status);
    return;
  }
  float f = (1.35f * std::pow(re, -0.2f) + 110.0f / re) * std::pow(qgtube.XDTUPQ / dh, 0.35f);
  if (inlineLayout()) {
    f *= 0.6f;
    raiseStatusMessage(4507, status);
  }
  dp = f * g * g / (2.0f * rho);
}

// The tubes per row and the minimum flow area are part of the correlation's
// argument list but do not enter its bundle factor.
void PXHFBN(float tubeDiameter, float rootDiameter, float tipDiameter, [[maybe_unused]] int NTURM,
            int NTURW, float XDTUP, float YDTUP, float finFrequency, float finThickness,
            float ZDTUE, float flow, float rho, float mu, float& dp,
            [[maybe_unused]] float minimumArea, int& status) {
  const float Do = tubeDiameter;
  const float Dr = rootDiameter;
  const float Dt = tipDiameter;
  const float N = static_cast<float>(NTURW);
  const float Pl = XDTUP;
  const float Pt = YDTUP;
  if (!(Do > 0.0f && Dt > 0.0f && Pl > 0.0f && Pt > Do && rho > 0.0f && mu > 0.0f && NTURW >= 1 &&
        qgtube.NTUSPQ >= 1 && ZDTUE > 0.0f)) {
    refuse(status);
    return;
  }
  const float Ls = ZDTUE / static_cast<float>(qgtube.NTUSPQ);
  // The bundle's effective resistance, with the fin frequency as its fin
  // count; a single row, overlapping fins and fins wider than the transverse
  // pitch lie outside the correlation.
  const FinBankGeometry bank{Do, Dr, Dt, Pl, Pt, NTURW, finFrequency, finThickness};
  const FinBankTerms& terms = keptFinBankTerms(correlationState.pressureDropBank, bank);
  float K = 0.0f;
  float Ke = 0.0f;
  if (!finBankResistance(bank, terms, mu / rho, K, Ke)) {
    refuse(status);
    return;
  }
  const float v = flow / (rho * Ls * Pt);
  dp = 1.081f * Ke * std::pow(v, 1.7f) * rho / N;
}

void PXLFIN(float rootDiameter, float tipDiameter, float rho, float g, float finHeight,
            float reRoot, float finGap, float& dp, int& status) {
  const float Dr = rootDiameter;
  const float Dt = tipDiameter;
  const float s = finGap;
  const float h = finHeight;
  const float Pl = qgtube.XDTUPQ;
  const float Pt = qgtube.YDTUPQ;
  if (!(Dr > 0.0f && Dt > 0.0f && s > 0.0f && h >= 0.0f && Pl > 0.0f && Pt > 0.0f && rho > 0.0f &&
        reRoot > 0.0f)) {
    refuse(status);
    return;
  }
  if (reRoot < 1000.0f || reRoot > 25000.0f) raiseStatusMessage(4504, status, {{reRoot}});
  if (Pl > Pt) raiseStatusMessage(4505, status, {{Pl, kLength}, {Pt, kLength}});
  if (qgbund.NTURWQ < 6) raiseStatusMessage(4506, status, {}, {qgbund.NTURWQ});
  const float a = std::pow(s / Dt, 0.2512f);
  const float b = std::pow(Dr / Dt, 0.7292f) * std::pow(h / s, 0.7593f);
  const float c = std::pow(Pt / Pl, 0.3791f) * std::pow(Dr / Pt, 0.7085f);
  float f = reRoot < 200.0f ? 1.1037f * a * b * c * 200.0f / reRoot
                            : 3.805f * std::pow(reRoot, -0.2336f) * a * b * c;
  if (inlineLayout()) {
    f *= 0.666f;
    raiseStatusMessage(4507, status);
  }
  dp = 4.0f * f * g * g / (2.0f * rho);
}

void PXPLTB(float tubeDiameter, float rho, float gFace, float reFace, float& dp, int& status) {
  const int layout = qgtube.JLYTUQ;
  // Only the four standard arrays have the correlation's constants.
  if (layout > 4 || layout < 1) {
    raiseStatusMessage(4510, status);
    return;
  }
  const float Do = tubeDiameter;
  if (!(Do > 0.0f && rho > 0.0f && reFace > 0.0f && qgbund.NTURWQ >= 1)) {
    refuse(status);
    return;
  }
  const float a = qgtube.DDTUPQ / Do;
  if (a < 1.19999f || a > 3.00001f) raiseStatusMessage(4508, status, {{a}, {1.2f}, {3.0f}});
  if (qgbund.NTURWQ < 6) raiseStatusMessage(4506, status, {}, {qgbund.NTURWQ});
  const float Re = reFace;
  if (Re < 0.9f || Re > 1100000.0f) raiseStatusMessage(4509, status, {{Re}});
  // Tubes that touch (pitch ratio 1 or less) leave no gap for the flow.
  if (!(a > 1.0f)) {
    refuse(status);
    return;
  }
  const float gap3 = (a - 1.0f) * (a - 1.0f) * (a - 1.0f);
  float K = 0.0f;
  if (layout == 3 || layout == 4) {
    const float t1 = 1.0f + 5.0f * std::pow(Re, -0.8f);
    const float t2 = 1.0f - Re / (Re + 10000.0f);
    const float s = std::sqrt(3.61f * std::pow(Re, -0.7f) * t1 * t1 + 0.0625f * t2 * t2 + 0.01f);
    const float q = 3.464102f * a * a / 3.14159f - Re / (Re + 10.0f);
    K = s * q / gap3;
  } else {
    float X = 1.0f;
    if (layout == 2) {
      const float beta = (a - 1.0f) / a;
      const float c1 = 9.75f * std::log10(beta) + 10.0f;
      const float c2 = 1.6f - 0.86f * beta;
      const float c3 = std::pow(10.0f, 2.4f * beta - 0.03f);
      const float c4 = 1.56f * beta;
      const float c5 = 2.2f * std::pow(beta, 3.35f) - 0.11f;
      const float r4 = Re / (Re + 10000.0f);
      const float d1 = c5 * (1.0f - r4 * r4) + c4;
      const float d2 = (c1 * Re / (Re + 100.0f)) * (c1 * Re / (Re + 100.0f));
      const float d3 = (1.0f - Re / (Re + 400.0f)) * (1.0f - Re / (Re + 400.0f));
      const float first = c3 * d3 + d1;
      const float second = d2 + c2;
      if (!(first > 0.0f && second > 0.0f)) {
        refuse(status);
        return;
      }
      X = 1.0f / std::sqrt(1.0f / first + 1.0f / second);
    }
    const float r = Re / (Re + 10000.0f);
    const float E = 1.0f / ((1.0f + 3.0f * r) * (1.0f + 3.0f * r)) +
                    4.0f * r * r / ((1.0f + 0.6f * r) * (1.0f + 0.6f * r));
    const float w = 0.1f * Re / (Re + 100.0f);
    const float s = std::sqrt(49.0f * std::pow(Re, -1.95f) + w * w / E);
    const float q = 4.0f * a * a / 3.14159f - Re / (Re + 1000.0f);
    K = X * s * q / gap3;
  }
  const float N = static_cast<float>(qgbund.NTURWQ);
  dp = K * (N - 1.0f) * (qgtube.XDTUPQ / Do) * gFace * gFace / (2.0f * rho) / N;
}

void PXUSER(float g1, float g2, float gFace, float dp1, float dp2, float& dp, int dataForm,
            int finType, int& status) {
  if (!(g1 > 0.0f && g2 > 0.0f && gFace > 0.0f && dp1 > 0.0f && dp2 > 0.0f)) {
    raiseStatusMessage(4528, status, {}, {finType});
    return;
  }
  const float lx1 = std::log10(g1);
  const float lx2 = std::log10(g2);
  if (!(std::fabs(lx2 - lx1) > 1e-6f)) {
    raiseStatusMessage(4528, status, {}, {finType});
    return;
  }
  const bool powerLaw = dataForm == 2;
  if (gFace < g1 - 0.00001f) {
    if (!powerLaw) {
      raiseStatusMessage(4516, status, {{gFace, kMassFlux}, {g1, kMassFlux}});
      return;
    }
    raiseStatusMessage(4513, status, {{gFace, kMassFlux}});
  } else if (gFace > g2 + 0.00001f) {
    if (!powerLaw) {
      raiseStatusMessage(4517, status, {{gFace, kMassFlux}, {g2, kMassFlux}});
      return;
    }
    raiseStatusMessage(4514, status, {{gFace, kMassFlux}});
  }
  const float ly1 = std::log10(dp1);
  const float ly2 = std::log10(dp2);
  const float ly = ly2 - (lx2 - std::log10(gFace)) * (ly2 - ly1) / (lx2 - lx1);
  if (!(ly > -35.0f && ly < 35.0f)) {
    raiseStatusMessage(4528, status, {}, {finType});
    return;
  }
  dp = std::pow(10.0f, ly);
}

}  // namespace keld::engine
