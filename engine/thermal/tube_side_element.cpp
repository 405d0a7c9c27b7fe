#include "engine/thermal/tube_side_element.h"

#include <cmath>
#include <limits>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/correlations/cflpat.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/ctsftp.h"
#include "engine/correlations/ctshtc.h"
#include "engine/propcalc/pptint.h"
#include "engine/thermal/void_fraction.h"
#include "engine/thermal/wall_resistance.h"
#include "engine/thermal/xside_user_data.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kGiven = 1.0e-5f;
constexpr int kTemperatureKind = 3;

// A warning without values that may be raised for every element: counted
// without the text work of raiseMessage.
void count(int number, int& status) {
  status = 2;
  MSGREC(number);
}

// Re^n for a Reynolds number above 0.
float power(float Re, float n) { return std::pow(Re, n); }

// The correlation package's surface class of a fin type code.
int surfaceClass(int finType) {
  switch (finType) {
  case 8: return 1;
  case 10: return 2;
  case 1:
  case 2:
  case 3:
  case 4:
  case 5:
  case 6: return 3;
  case 7: return 4;
  case 11: return 5;
  case 12: return 6;
  case 13: return 7;
  case 14: return 8;
  case 15: return 9;
  case 9: return 10;
  default: return 0;
  }
}

bool enhancedPass(int KTSPS) { return qtheat.MENP1Q <= KTSPS && KTSPS <= qtheat.MENP2Q; }

// C and n of the insert correlations C Re^n, by insert type (JEITSQ <= 1,
// above 1) and diameter (above 0.02 m, at most 0.02 m).
struct PowerLaw {
  float C;
  float n;
};
constexpr PowerLaw kInsertNusselt[2][2] = {{{10.06f, 0.348f}, {8.613f, 0.392f}},
                                           {{4.52f, 0.348f}, {2.378f, 0.447f}}};
constexpr PowerLaw kInsertFriction[2][2] = {{{0.356f, -0.312f}, {6.706f, -0.532f}},
                                            {{0.1462f, -0.159f}, {0.342f, -0.511f}}};

const PowerLaw& insertLaw(const PowerLaw (&laws)[2][2], float di) {
  return laws[qtheat.JEITSQ <= 1 ? 0 : 1][di <= 0.02f ? 1 : 0];
}

// Whether the insert correlations take the diameter (within lo..hi) and the
// Reynolds number (185..1100); otherwise the warning is raised and the
// plain-tube values stay.
bool insertApplies(float di, float lo, float hi, float Re, int& status) {
  if (di < lo || di > hi) {
    count(4522, status);
    return false;
  }
  if (Re < 185.0f || Re > 1100.0f) {
    count(4523, status);
    return false;
  }
  return true;
}

// Stores a law's result formed in double precision, or raises 4530 when
// the user data make it too large for a real (a factor of 1E30 in a table).
bool storable(double value, float& result, int& status) {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
    raiseStatusMessage(4530, status);
    return false;
  }
  result = static_cast<float>(value);
  return true;
}

}  // namespace

bool coefficientQuotientNormal(double q, double prandtl) {
  // With 2^-60 <= Pr <= 2^60 the power lies within 2^-40.0002 to 2^40.0002,
  // and with 2^-80 <= |q| <= 2^80 the quotient within 2^-121 to 2^121, well
  // inside the normal reals: the power is formed only outside these bounds.
  constexpr double kPrandtlLow = 0x1p-60;
  constexpr double kPrandtlHigh = 0x1p60;
  constexpr double kValueLow = 0x1p-80;
  constexpr double kValueHigh = 0x1p80;
  const double a = std::fabs(q);
  if (prandtl >= kPrandtlLow && prandtl <= kPrandtlHigh && a >= kValueLow && a <= kValueHigh)
    return true;
  const double v = std::fabs(q / std::pow(prandtl, 0.66667));
  return v >= std::numeric_limits<float>::min() && v <= std::numeric_limits<float>::max();
}

namespace {

// Whether the tube-side performance table, where it gives the tube
// channel's friction and Colburn factors, gives values the package can
// carry. Its factors have no upper limit as input (1E30 is accepted), and an
// extrapolation can take them to the ends of the float range. For each phase
// of the stream, at the Reynolds numbers the package forms, the products of
// the frictional gradient 2 f W W / (A^2 di rho) and of the coefficient
// j G cp / Pr^(2/3), taken in double in the package's order, must be normal
// reals, and a set with points must not give a factor of 0 (one below the
// floats). Otherwise the case stops with 4530 before the package forms them.
// The table is read without its extrapolation message, which the package
// counts where it uses the table.
bool userTableCarried(float W, float di, const PropertyPoint& tube, int phase, float x,
                      int& status) {
  const int set = enhancementPoints.firstSet;
  if (set < 1 || set > kEnhancementSets) return true;
  if (enhancementPoints.startIndex(set) < 1 ||
      enhancementPoints.endIndex(set) < enhancementPoints.startIndex(set))
    return true;
  constexpr double kLargest = std::numeric_limits<float>::max();
  constexpr double kSmallest = std::numeric_limits<float>::min();
  const auto normal = [&](double v) {
    return std::fabs(v) >= kSmallest && std::fabs(v) <= kLargest;
  };
  const double area = 0.7853975 * di * di;
  // The phase with its properties at base (0 liquid, 10 vapour) and flow Wp;
  // the coefficient only where the package forms it.
  const auto carried = [&](int base, double Wp, bool coefficient) {
    const float rho = tube(base + 1), cp = tube(base + 2), mu = tube(base + 3), k = tube(base + 4);
    if (!(Wp > 0.0) || !(mu > 0.0f) || !(rho > 0.0f)) return true;
    const double G = Wp / area;
    const double Re = G * di / mu;
    if (!(Re <= kLargest)) return false;
    float f = 0.0f, j = 0.0f;
    performanceTableFactors(set, static_cast<float>(Re), f, j);
    if (f == 0.0f || j == 0.0f) return false;
    const double p1 = 2.0 * f;
    const double p2 = p1 * Wp;
    const double p3 = p2 * Wp;
    if (!normal(p1) || !normal(p2) || !normal(p3) || !normal(p3 / (area * area * di * rho)))
      return false;
    if (!coefficient || !(cp > 0.0f) || !(k > 0.0f)) return true;
    const double q1 = j * G;
    const double q2 = q1 * cp;
    return normal(q1) && normal(q2) && coefficientQuotientNormal(q2, double{cp} * mu / k);
  };
  // Single phase: the whole flow. Two-phase: the whole flow as each phase
  // (its friction), then each phase alone (with the package's floor on a
  // vanishing share).
  const auto share = [&](double s) { return s * W < 1.0e-6 ? 0.001 * W : s * W; };
  bool ok = true;
  if (phase == 0 || phase == 1) ok = carried(phase == 0 ? 0 : 10, W, true);
  if (phase == 2)
    ok = carried(0, W, false) && carried(10, W, false) && carried(0, share(1.0 - x), true) &&
         carried(10, share(x), true);
  if (!ok) raiseStatusMessage(4530, status);
  return ok;
}

}  // namespace

void QTSENH(float di, float G, const PropertyPoint& record, float x, FArray<float, 6>& multipliers,
            FArray<float, 6>& coefficients, float& gradient, int mode, int& insertFlag,
            int& status) {
  const QTHEAT& h = qtheat;
  const bool liquid = x <= 0.0f;
  const float rhoL = record(1), kL = record(4), rhoV = record(11), kV = record(14);
  const float mu = liquid ? record(3) : record(13);
  const float cp = liquid ? record(2) : record(12);
  const float k = liquid ? kL : kV;

  // 1. The Reynolds and Prandtl numbers of the single phase.
  float Re = 0.0f, Pr = 0.0f;
  if (h.JESTSQ >= 2 || h.JPITSQ == 1) {
    if (x > 0.0f && x < 1.0f) {
      count(4010, status);
      return;
    }
    if (!(di > 0.0f) || !(mu > 0.0f) || !(k > 0.0f) || !(cp > 0.0f) || !(G > 0.0f)) {
      raiseStatusMessage(4530, status);
      return;
    }
    Re = di * G / mu;
    Pr = cp * mu / k;
  }

  // 2. Insert flag.
  insertFlag = 0;

  // The log-log line of the user data between the Reynolds numbers RETS1Q
  // and RETS2Q; false when it cannot go on (the message raised).
  auto userData = [&](float y1, float y2, float& y) {
    switch (logLine(h.RETS1Q, h.RETS2Q, Re, y1, y2, y)) {
    case LogLine::inside: return true;
    case LogLine::below: raiseStatusMessage(4008, status, {{Re}, {h.RETS1Q}}); return false;
    case LogLine::above: raiseStatusMessage(4009, status, {{Re}, {h.RETS2Q}}); return false;
    case LogLine::unusable: raiseStatusMessage(4530, status); return false;
    }
    return false;
  };

  if (mode == kEnhanceFriction) {
    // 3. Friction.
    if (h.JPITSQ == 1 && h.JESTSQ == 2) {
      float f = 0.0f;
      if (!userData(h.CFTS1Q, h.CFTS2Q, f)) return;
      const float rho = liquid ? rhoL : rhoV;
      if (!(rho > 0.0f)) {
        raiseStatusMessage(4530, status);
        return;
      }
      if (!storable(-2.0 * f * G * G / (di * rho), gradient, status)) return;
    } else if (h.JESTSQ == 5) {
      if (!insertApplies(di, 0.01699f, 0.02301f, Re, status)) return;
      if (!(rhoL > 0.0f)) {
        raiseStatusMessage(4530, status);
        return;
      }
      insertFlag = 1;
      const PowerLaw& law = insertLaw(kInsertFriction, di);
      if (!storable(-law.C * power(Re, law.n) * double(G) * G / (di * rhoL), gradient, status))
        return;
    }
    return;
  }
  if (mode != kEnhanceHeatTransfer) return;

  // 4. Heat transfer.
  if (h.JHITSQ == 1 && (h.HTTSFQ(1) > kGiven || h.HTTSFQ(2) > kGiven || h.HTTSFQ(3) > kGiven)) {
    coefficients(4) = h.HTTSFQ(1);
    coefficients(5) = h.HTTSFQ(3);
    coefficients(6) = h.HTTSFQ(2);
  } else if (h.JESTSQ == 2) {
    float j = 0.0f;
    if (!userData(h.HJTS1Q, h.HJTS2Q, j)) return;
    const double Nu = j / std::pow(double(Pr), 0.6667) * Re * Pr;
    if (!storable(Nu * (liquid ? kL : kV) / di, coefficients(liquid ? 4 : 5), status)) return;
  }
  if (h.JESTSQ == 1) multipliers(liquid ? 4 : (x >= 1.0f ? 5 : 6)) = h.HTTSMQ;
  if (h.JESTSQ == 5) {
    if (!insertApplies(di, 0.01499f, 0.02501f, Re, status)) return;
    insertFlag = 1;
    const PowerLaw& law = insertLaw(kInsertNusselt, di);
    coefficients(4) = law.C * power(Re, law.n) * std::pow(Pr, 0.333f) * kL / di;
  }
}

void QTSHTC(float& angle, float surfacePerLength, float GFARS, float GFTSR,
            const PropertyPoint& PROPC, const PropertyPoint& PROPH, float QUALC, float QUALH,
            float TCOLD, float THOT, float TTTSB, float TTTSD, float ZDTUS, int t, int IHOT,
            int& IPHASC, int& IPHASH, const FArray<int, 2>& streams, int KTURW, int KTUSP,
            int KTUSPI, int KTUSPO, float& HTARB, float& HTTSB, float& HTTSI,
            FArray<float, 4>& ESARS, float& EFFNS, float& GXARS, float& HRTFS, float& HRXFS,
            float& HUARB, float& PGTSA, float& PGTSF, float& PGTSG, float& TTARF, float& TTTSF,
            float& patternAbscissa, float& patternOrdinate, int& patternCode, int& JWTUSP,
            int JITMX, int KTSPS, float& foulingParameter, int& status) {
  (void)JITMX;
  const bool evenPass = KTSPS % 2 == 0;
  const bool tubeHot = IHOT == 2;

  patternAbscissa = 0.0f;
  patternOrdinate = 0.0f;
  patternCode = 0;
  if (t < 1 || t > 4) {
    raiseStatusMessage(3540, status, {}, {t});
    return;
  }

  // 1. Slots of the element and the twisted-tape factors of the pass.
  cpkfix.coefficient.fill(0.0f);
  cpkfix.multiplier.fill(0.0f);
  const bool enhanced = enhancedPass(KTSPS);
  if (qtheat.JESTSQ == 3 && enhanced) {
    qtinsr.insertCode = 2;
    qtinsr.tapeThickness = qtheat.TETTTQ;
    qtinsr.tapeTwistPitch = qtheat.TETTPQ;
  } else {
    qtinsr.insertCode = 0;
    qtinsr.tapeThickness = 0.0f;
    qtinsr.tapeTwistPitch = 0.0f;
  }

  // 2. Inclination of the pass.
  angle = evenPass ? -qgunit.ANTUIQ : qgunit.ANTUIQ;
  float theta = angle * kPi / 180.0f;
  if (std::fabs(theta) <= kGiven) theta = 0.0f;
  const float sinTheta = std::sin(theta);

  // 3. Phase codes of a two-phase tube side at its bubble and dew points.
  if (qcntrl.JPHTSQ == 2) {
    if (!tubeHot) {
      if (1.0f - QUALC <= kGiven) {
        if (TTTSD - TCOLD <= kGiven) IPHASC = 2;
        if (TCOLD > TTTSD) IPHASC = 1;
      }
      if (QUALC <= kGiven) {
        if (TCOLD - TTTSB <= kGiven) IPHASC = 2;
        if (TCOLD < TTTSB) IPHASC = 0;
      }
    } else if (QUALH <= kGiven) {
      if (THOT - TTTSB <= kGiven) IPHASH = 2;
      if (THOT <= TTTSB) IPHASH = 0;
    }
  }

  // 5. Mass fluxes.
  const float di = cxgeom.insideDiameter;
  const float dO = cxgeom.outsideDiameter;
  if (!(di > 0.0f) || !(dO > 0.0f) || !(qgbund.ACBNFQ > 0.0f)) {
    raiseStatusMessage(3540, status, {}, {t});
    return;
  }
  const float area = 0.7853975f * di * di;
  const float G = GFTSR / area;
  GXARS = GFARS / qgbund.ACBNFQ;

  // 6. The tube-side stream.
  const PropertyPoint& tube = tubeHot ? PROPH : PROPC;
  const PropertyPoint& xside = tubeHot ? PROPC : PROPH;
  const int phase = tubeHot ? IPHASH : IPHASC;
  const float x = tubeHot ? QUALH : QUALC;
  const float Ttube = tubeHot ? THOT : TCOLD;
  const float Txside = tubeHot ? TCOLD : THOT;
  const float rhoL = tube(1), muL = tube(3), rhoV = tube(11), muV = tube(13);
  const float rLatent = tube(26) > kGiven ? 1.0f / tube(26) : 0.0f;
  const bool liquidPresent = phase == 0 || phase == 2;
  const bool vapourPresent = phase == 1 || phase == 2;
  if ((liquidPresent && (!(rhoL > 0.0f) || !(muL > 0.0f))) ||
      (vapourPresent && (!(rhoV > 0.0f) || !(muV > 0.0f)))) {
    raiseStatusMessage(4530, status);
    return;
  }

  // 7. Frictional gradient.
  if (!userTableCarried(GFTSR, di, tube, phase, x, status)) return;
  CTSF03(GFTSR, x, phase, muL, muV, rhoL, rhoV, ZDTUS, di, IHOT, PGTSF);
  if (qtheat.JESTSQ == 1 && enhanced) PGTSF *= qtheat.PGTSMQ;

  // 8. Flow direction factor.
  float direction = 1.0f;
  if (qtheat.JFDTSQ == 1) {
    direction = 0.0f;
  } else if (qtheat.JFDTSQ < 0 || evenPass) {
    direction = -1.0f;
  }

  // 9. Flow pattern of a two-phase flow.
  if (x > 0.0f && x < 1.0f && muL > 0.0f && muV > 0.0f) {
    const float a = CTSF01((1.0f - x) * G / muL, 0, kExchangerTubeChannel);
    const float b = CTSF01(x * G / muV, 1, kExchangerTubeChannel);
    CFLPAT(rhoL, rhoV, muL, muV, x, G, direction, a, b, di, patternAbscissa, patternOrdinate,
           patternCode);
  }

  // 10. Enhanced friction.
  if (enhanced) {
    float gradient = PGTSF;
    int insert = 0;
    QTSENH(di, G, tube, x, cpkfix.multiplier, cpkfix.coefficient, gradient, kEnhanceFriction,
           insert, status);
    if (status == 1) return;
    if (qtheat.JPITSQ == 1 || insert == 1) PGTSF = gradient;
  }

  // 11, 12. Wall temperature estimate and the resistances.
  const float conductances = HTARB + HTTSB;
  const float Tw = conductances > 0.0f ? (HTTSB * Ttube + HTARB * Txside) / conductances
                                       : (Ttube + Txside) / 2.0f;
  float HRWFS = 0.0f;
  QWALLR(G, rhoV, rhoL, Tw, Ttube, x, ZDTUS, t, phase, KTSPS, KTURW, KTUSP, KTUSPI, KTUSPO,
         qxfoul.HRAFBQ, HRTFS, HRXFS, HRWFS, foulingParameter, status);
  if (status == 1) return;

  // 13. What the package's element call takes.
  const float Whot = tubeHot ? GFTSR : GFARS;
  const float Wcold = tubeHot ? GFARS : GFTSR;
  const int configuration = std::fabs(angle) > 5.0f ? 2 : 1;
  const int typeCode = surfaceClass(qgtube.JTPFNQ(t));
  int directionCode = 0;
  if (angle >= 5.0f) directionCode = 1;
  if (angle <= -5.0f) directionCode = -1;
  FArray<float, 2> kf;
  kf(1) = qgtube.CNEXMQ(1);
  kf(2) = qgtube.CNEXMQ(t + 1);
  const int xsideMethod = qcntrl.JSWXSQ == 3 ? 4 : qcntrl.JSWXSQ;

  // 14. Enhanced heat transfer.
  if ((qtheat.JHITSQ == 1 || qtheat.JESTSQ > 0) && enhanced) {
    float gradient = 0.0f;
    int insert = 0;
    QTSENH(di, G, tube, x, cpkfix.multiplier, cpkfix.coefficient, gradient, kEnhanceHeatTransfer,
           insert, status);
    if (status == 1) return;
  }

  // 15. The X-side coefficient from the user's data, or its multiplier.
  const int form = qpbund.JHIXSQ(t);
  if (form > 0 && form < 5) {
    if (qcntrl.JOPTNQ != 10) count(4022, status);
    QXSUSR(GXARS, xside(11), xside(12), xside(13), xside(14), cpkfix.coefficient, t, status);
    if (status == 1) return;
  } else if (qgtube.JSHTUQ > 0) {
    raiseStatusMessage(4028, status);
    return;
  }
  if (form == 5) cpkfix.multiplier(2) = qpbund.HTARXQ(t);

  // 16. A condensing tube side starts its film below its interface.
  if (IPHASH == 2 && std::fabs(HTTSB - HTTSI) <= kGiven) HTTSB = 0.8f * HTTSI;

  // 17. The element's heat transfer. The X-side flow through the element is
  // the package's crossflow mass flow; there is no second zone. The fouling
  // surfaces are where the films meet the walls (the package's wall
  // temperatures; its film-surface temperatures are those of condensate
  // interfaces). The radiating gases of the X-side stream are those the
  // radiation set-up found.
  FArray<int, 3> options;
  FArray<float, 2> fouling;
  fouling(1) = HRXFS;
  fouling(2) = VALSET(HRTFS) == 1 ? HRTFS * di / dO : 0.0f;
  FArray<float, 6> boiling, condensation;
  FArray<int, 10> outsideStatus;
  FArray<int, 5> tubeStatus;
  float JA = 0.0f, q = 0.0f, hr = 0.0f, TsA = 0.0f, TsB = 0.0f, qcA = 0.0f, qcB = 0.0f;
  float split = 0.0f;
  int failed = 0, singlePhaseFlag = 0, propertyStatus = 0;
  CTSHTC(IHOT, streams, IPHASH, IPHASC, configuration, 1, typeCode, 0, qtheat.JWDTSQ, qtheat.JVSTSQ,
         0, options, 0, 0, 0, xsideMethod, cxgeom.studWidth, PROPH, PROPC, HRWFS, fouling, Whot,
         Wcold, GFARS, 0.0f, 0.0f, utsinl.XGTSIU, utsout.XGTSOU, kf, directionCode,
         std::fabs(angle), PGTSF, HTARB, JA, HTTSB, HTTSI, boiling, condensation, EFFNS, q, HUARB,
         qcntrl.JSWXRQ, xsideRadiation.FNWARQ, xsideRadiation.FNCARQ, hr, TsA, TTARF, TsB, TTTSF,
         qcA, qcB, 0.0f, split, failed, outsideStatus, tubeStatus, singlePhaseFlag, propertyStatus);

  // 18. Single-phase friction at the wall viscosity.
  if (phase == 0 || phase == 1) {
    const float mu = phase == 0 ? muL : muV;
    const float Re = di * GFTSR / (kPi * di * di / 4.0f * mu);
    float muWall = 0.0f;
    int flag = 0;
    tableViscosity(1, phase + 1, TTTSF, tube(21), muWall, flag);
    if (flag == kPptintNoTable || !(muWall > 0.0f)) {
      raiseStatusMessage(4529, status, {{TTTSF, kTemperatureKind}});
      return;
    }
    PGTSF *= std::pow(muWall / mu, Re >= 2100.0f ? 0.14f : 0.25f);
  }

  // 19. Overall coefficient from the series resistances.
  if (HUARB < kGiven && HTARB > 0.0f && HTTSB > 0.0f)
    HUARB = 1.0f / (1.0f / HTARB + 1.0f / HTTSB + HRWFS);

  // 20. Surface effectiveness of the fin group.
  ESARS(t) = 0.0f;
  if (form == 0 && surfacePerLength > 0.0f)
    ESARS(t) = (cxgeom.finArea * EFFNS + cxgeom.bareArea) / surfacePerLength;

  // 21. Step flag.
  JWTUSP = tubeStatus(2) == 1 ? 2 : 1;

  // 22. Acceleration of a two-phase flow.
  PGTSA = 0.0f;
  if (x > 1.0e-5f && x < 0.99999f) {
    int indicator = 0;
    if (phase == 2) indicator = tubeHot ? 1 : 2;
    // The element's flux q is that of the outside surface: times Do / Di it
    // is the flux of the inside perimeter it is multiplied by.
    CTSF02(area, kPi * di, rLatent, GFTSR, q * (dO / di), x, rhoV, rhoL, indicator, PGTSA);
  }

  // 23. Gravity with the void fraction.
  PGTSG = 0.0f;
  float alpha = 0.0f, slip = 1.0f;
  PGVOID(angle, di, rhoV, rhoL, G, muV, muL, x, alpha, slip, status);
  if (status == 1) return;
  PGTSG = -9.81f * sinTheta * ((1.0f - alpha) * rhoL + alpha * rhoV);
}

}  // namespace keld::engine
