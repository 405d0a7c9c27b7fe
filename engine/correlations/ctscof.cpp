#include "engine/correlations/ctscof.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/last_call.h"
#include "engine/control/prpsel.h"
#include "engine/correlations/ccondn.h"
#include "engine/correlations/cflpat.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/ctsftp.h"
#include "engine/correlations/ctssph.h"
#include "engine/correlations/cttins.h"
#include "engine/correlations/cvoidf.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/package_seams.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/property_evaluation.h"

namespace keld::engine {

namespace {

// A wall status of 1 or 2 raises message 24 or 25 and is kept in
// propertyStatus.
void raiseWallStatus(int status, int& propertyStatus) {
  if (status == 1) CPKMSG(24);
  if (status == 2) CPKMSG(25);
  if (status != 0) propertyStatus = status;
}

// Wall viscosity of one phase (1 liquid, 2 vapour) of the stream numbered
// `stream` at Tw and P, the only wall property the film coefficients read;
// when `read` is false they read none, and the call gives only the status;
// `ownTables` tells that the selector would hand the call to the package's
// own PPTINT (inline: twice an element).
[[gnu::always_inline]] inline void wallViscosity(int stream, int phase, float Tw, float P,
                                                 bool read, bool ownTables, float& viscosity,
                                                 int& propertyStatus) {
  // Only the tube side's own tables give a status (the selector's other
  // stream gives its properties at Tw whatever is asked).
  WallStatusScope* scope = read || stream != 1 ? nullptr : openWallStatusScope();
  if (scope != nullptr) {
    if (const WallStatusScope::Entry* kept = scope->find(stream, phase, P)) {
      viscosity = kept->viscosity;
      raiseWallStatus(kept->status, propertyStatus);
      return;
    }
  }
  int order = 0;
  int f1 = 0, f2 = 0, f3 = read ? 1 : 0, f4 = 0, f5 = 0;
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  int status = 0;  // PRPSEL leaves it unwritten for the stream outside the tubes
  if (stream == 1 && ownTables) {
    // What PRPSEL does for this stream, with the package's routine called
    // directly (twice an element).
    if (read) {
      tableViscosity(stream, phase, Tw, P, r3, status);
    } else {
      PPTINT(stream, order, phase, Tw, P, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
    }
  } else {
    PRPSEL(stream, order, phase, Tw, P, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  }
  viscosity = r3;
  if (scope != nullptr) scope->keep(stream, phase, P, status, viscosity);
  raiseWallStatus(status, propertyStatus);
}

// What the friction factors of the exchanger tube read besides their
// arguments (CTSF01): the performance table's first set with the points of
// its lookup, and the twisted tape. All words of four bytes, no padding.
struct FrictionFactorInputs {
  int firstSet = 0;
  int first = 0;
  int last = 0;
  int insertCode = 0;
  float tapeThickness = 0.0f;
  float tapeTwistPitch = 0.0f;
  float lnReynolds[kPointsPerSet] = {};
  float lnFriction[kPointsPerSet] = {};
  float lnColburn[kPointsPerSet] = {};
};

// The inputs of the factors now; false when their lookup reads more than a
// set's worth of points from its first (a set that overruns its place),
// which is then not kept.
bool frictionFactorInputs(FrictionFactorInputs& f) {
  const EnhancementPoints& e = enhancementPoints;
  f.firstSet = e.firstSet;
  f.insertCode = qtinsr.insertCode;
  f.tapeThickness = qtinsr.tapeThickness;
  f.tapeTwistPitch = qtinsr.tapeTwistPitch;
  if (f.firstSet < 1 || f.firstSet > kEnhancementSets) return true;
  f.first = e.startIndex(f.firstSet);
  f.last = e.endIndex(f.firstSet);
  if (f.first < 1 || f.last < f.first) return true;
  if (f.first + kPointsPerSet - 1 > kEnhancementSets * kPointsPerSet ||
      f.last - f.first + 1 > kPointsPerSet)
    return false;
  for (int k = 0; k < kPointsPerSet; ++k) {
    f.lnReynolds[k] = e.lnReynolds(f.first + k);
    f.lnFriction[k] = e.lnFriction(f.first + k);
    f.lnColburn[k] = e.lnColburn(f.first + k);
  }
  return true;
}

WallStatusScope* innermostWallStatusScope = nullptr;

}  // namespace

WallStatusScope::WallStatusScope() : outer_(innermostWallStatusScope) {
  innermostWallStatusScope = this;
}

WallStatusScope::~WallStatusScope() { innermostWallStatusScope = outer_; }

const WallStatusScope::Entry* WallStatusScope::find(int stream, int phase, float pressure) const {
  for (const Entry& e : entries_) {
    if (e.known && e.stream == stream && e.phase == phase &&
        std::bit_cast<std::uint32_t>(e.pressure) == std::bit_cast<std::uint32_t>(pressure))
      return &e;
  }
  return nullptr;
}

void WallStatusScope::keep(int stream, int phase, float pressure, int status, float viscosity) {
  entries_[next_] = Entry{true, stream, phase, pressure, status, viscosity};
  next_ = (next_ + 1) % 2;
}

WallStatusScope* openWallStatusScope() { return innermostWallStatusScope; }

void flowPatternMessages(int S, int direction, float W, float x, float Di, float rhoL, float muL,
                         float rhoV, float muV) {
  // The pattern's only effect is its messages: a flow that is not stream 1's
  // in a horizontal tube, in a tube without a performance table (the only
  // friction factors that raise one), raises none, so nothing is formed.
  if (enhancementPoints.firstSet == 0 && !(S == 1 && direction == 0)) return;
  const auto pattern = [&] {
    const float area = 0.7854f * Di * Di;
    const float G = W / area;
    float Re = 0.0f, fV = 0.0f, fL = 0.0f, phi2 = 1.0f;
    CTSFTP(Di, W * x, area, 1.0f, muL, muV, rhoL, rhoV, Re, fV, phi2, 1, kExchangerTubeChannel, S);
    CTSFTP(Di, W * (1.0f - x), area, 0.0f, muL, muV, rhoL, rhoV, Re, fL, phi2, 0,
           kExchangerTubeChannel, S);
    float abscissa = 0.0f, ordinate = 0.0f;
    int code = 0;
    CFLPAT(rhoL, rhoV, muL, muV, x, G, static_cast<float>(direction), fL, fV, Di, abscissa,
           ordinate, code);
    if (code == kStratifiedSmooth && S == 1 && direction == 0) CPKMSG(5);
  };
  static LastCall<9, PackageMessageLog, FrictionFactorInputs> kept;
  FrictionFactorInputs factors;
  if (!frictionFactorInputs(factors)) {
    kept.forget();
    pattern();
    return;
  }
  const auto key = inputWords(S, direction, W, x, Di, rhoL, muL, rhoV, muV);
  if (const PackageMessageLog* log = kept.find(key, factors)) {
    raiseLogged(*log);
    return;
  }
  kept.forget();
  PackageMessageLog log;
  {
    const OpenPackageMessageLog open(log);
    pattern();
  }
  if (log.complete) kept.keep(key, log, factors);
}

void CTSCOF(int S, const FArray<int, 2>& streams, int phase, int /*mode*/, int method,
            const FArray<int, 3>& options, int direction, int JWDTSQ, int /*postDryout*/, float W,
            const PropertyPoint& record, float Tw, float& Ts, float TA, float L, float angle,
            float dpdz, float Uprime, float x1, float x2, float& q, float& qc, int& recompute,
            float& h, float& Lc, float& hV, float& hL, FArray<float, 6>& boiling,
            FArray<float, 6>& condensation, int& postDryoutMethod, FArray<int, 5>& status,
            int& singlePhaseFlag, int& propertyStatus, int& condensationStatus) {
  // 1. State; the film surface below the dew point.
  const float P = record(21);
  const float T = record(22);
  const float x = record(24);
  if (Ts > record(19)) Ts = record(19) - 1.0e-6f;

  // 2. Clear, phase indicator and mass flux.
  status.fill(0);
  singlePhaseFlag = 0;
  propertyStatus = 0;
  condensationStatus = 0;
  postDryoutMethod = 0;
  qc = 0.0f;
  const int indicator = (phase == 2 && x > 0.0001f && x < 0.9999f) ? 2 : 1;
  const float Di = cxgeom.insideDiameter;
  const float Do = cxgeom.outsideDiameter;
  if (!(Di > 0.0f) || !(Do > 0.0f)) {
    h = Lc = 0.0f;
    recompute = 1;
    return;
  }
  const float toOutside = Di / Do;
  const float area = 0.7854f * Di * Di;
  const float G = W / area;
  const float s = static_cast<float>(direction);
  const float rhoL = record(1), muL = record(3), rhoV = record(11), muV = record(13);

  // 3. Flow pattern of a true two-phase flow.
  if (indicator == 2) flowPatternMessages(S, direction, W, x, Di, rhoL, muL, rhoV, muV);

  // 4. Wall properties under this stream's number.
  const int stream = S == 1 ? streams(2) : streams(1);
  // The twisted tape and the single-phase correlations read the wall
  // viscosity; the performance table's Colburn factor does not.
  const bool read = qtinsr.insertCode == 2 || correlationSeams().CTSSPH != &CTSSPH ||
                    singlePhaseReadsWallViscosity(direction);
  float muWL = 0.0f, muWV = 0.0f;
  const bool ownTables = stream == 1 && packageTableInterpolationInstalled();
  if (phase == 0 || phase == 2)
    wallViscosity(stream, 1, Tw, P, read, ownTables, muWL, propertyStatus);
  if (phase == 1 || phase == 2)
    wallViscosity(stream, 2, Tw, P, read, ownTables, muWV, propertyStatus);

  // 5. Phase mass fluxes.
  float GL = (1.0f - x) * G;
  float GV = x * G;
  if (phase == 2) {
    if (GL < 1.0e-6f) GL = 0.001f * G;
    if (GV < 1.0e-6f) GV = 0.001f * G;
  }

  // The single-phase method: the twisted tape of the pass, else the plain
  // tube; h in and out is the coefficient on the inside surface. L is the
  // heated length of the tube in the pass and the distance 0: the methods'
  // laminar terms are then the mean over the whole heated length, as their
  // sources define them (the plain tube's Graetz term 1.9 Gz^(1/3) is the
  // mean Nusselt number of a tube of length L from its thermal entry, of the
  // form of Sieder and Tate, Ind. Eng. Chem. 28 (1936) 1429, see CTSSPH; the tape's
  // Graetz number of Manglik and Bergles, J. Heat Transfer 115 (1993) 881,
  // takes the tube's length from the start of heating), so that no
  // coefficient moves with the number of elements along the tube.
  auto singlePhase = [&](float Gp, int code, float muW, float& hp) {
    if (qtinsr.insertCode == 2) {
      CTTINS(Gp, Di, 0.0f, L, code, Tw, muW, record, hp);
      return;
    }
    float NuL = 0.0f, NuMin = 0.0f, NuT = 0.0f;
    int spStatus = 0;
    const CtssphRoutine installed = correlationSeams().CTSSPH;
    if (installed == nullptr) {
      hp = 0.0f;
      return;
    }
    // Only h is read here: the package's own routine need not form the
    // Nusselt numbers.
    if (installed == &CTSSPH) {
      singlePhaseCoefficient(indicator, Gp, Di, 0.0f, L, direction, code, Tw, muW, record, hp,
                             spStatus);
    } else {
      installed(indicator, Gp, Di, 0.0f, L, direction, code, Tw, muW, record, NuL, NuMin, NuT, hp,
                spStatus);
    }
    singlePhaseFlag = spStatus;
  };

  // In condensation the phases' coefficients at their own mass fluxes serve
  // nothing the package's own routines read: the vapour's is replaced by the
  // one at its velocity in the void (below) before anything reads it, the
  // liquid's only goes to the film method, whose in-tube forms do not read
  // it, and the larger-value mode reads no starting estimate. They are then
  // formed only where the single-phase routine would raise a message.
  const bool condensingOwn = phase == 2 && S != 1 && indicator == kLargerNusselt &&
                             qtinsr.insertCode != 2 && correlationSeams().CTSSPH == &CTSSPH;
  const auto unread = [&](float Gp, int code, float muW) {
    return condensingOwn &&
           singlePhaseCorrelationAccepts(indicator, Gp, Di, direction, code, Tw, muW, record);
  };

  // 6. Liquid coefficient.
  if (phase == 0 || phase == 2) {
    const int code = S == 1 ? 1 : -1;
    const float muW = muWL < 1.0e-12f ? muL : muWL;
    if (!(condensingOwn && elementSeams().CCONDN == &CCONDN && unread(GL, code, muW)))
      singlePhase(GL, code, muW, hL);
    if (phase == 0) h = hL * toOutside;
  }
  // 7. Vapour coefficient.
  if (phase == 1 || phase == 2) {
    const int code = S == 1 ? 2 : -2;
    const float muW = muWV < 1.0e-12f ? muV : muWV;
    if (!unread(GV, code, muW)) singlePhase(GV, code, muW, hV);
    if (phase == 1) h = hV * toOutside;
  }

  // 8. Single phase computed; a two-phase code at the ends of the quality.
  if (phase == 0 || phase == 1) {
    recompute = 1;
    Lc = 0.0f;
  } else if (x < 1.0e-12f || x > 1.0f - 1.0e-12f) {
    recompute = 1;
  }
  if (phase != 2) return;

  // Flux estimate from the coefficient so far (or a typical value).
  auto estimate = [&](float hOld, float typical, float dT) {
    const float hE = hOld < 1.0e-6f ? typical : hOld;
    return Uprime > 0.0f ? dT / (1.0f / Uprime + 1.0f / hE) : 0.0f;
  };

  if (S == 1) {
    // 9. Boiling: the channel method at the wall temperature, then the
    // critical heat flux of the channel.
    q = estimate(h, 10000.0f, TA - T) / toOutside;
    float TwB = Tw;
    int boilingStatus = 0;
    elementSeams().CTSBOI(2, method, G, Di, s, q, TwB, TA, hL, hV, Uprime, record,
                          cpkfix.boilingConstant, cpkfix.boilingExponent, boiling, boilingStatus);
    status(1) = boilingStatus;
    q *= toOutside;
    h = Lc = boiling(1) * toOutside;
    recompute = 1;

    const float cpL = record(2);
    const float dh = std::max(record(18) - T, 0.0f) * cpL;
    float critical = 0.0f;
    // The short-channel factor of the critical heat flux is one of the
    // heated length over the diameter: the heated length of the pass.
    elementSeams().CTSCHF(L, Di, s, G, record, dh, critical);
    const float F = std::clamp(1.0f - (1.0f - x) * cpL * record(25), 0.01f, 1.0f);
    qc = critical / F;
    return;
  }

  // 10. Condensing.
  const int condensationMethod =
      direction == 0 ? kCondenseInsideHorizontal : kCondenseInsideInclined;
  const float meanQuality = (x1 + x2) / 2.0f;
  float slip = 1.0f, alpha = 0.0f;
  int voidStatus = 0;
  CVOIDF(G, meanQuality, rhoL, rhoV, muL, muV, Di, s, slip, alpha, voidStatus);
  const float GLa = alpha < 1.0f - 1.0e-6f ? GL / (1.0f - alpha) : GL;
  const float GVa = alpha > 1.0e-6f ? GV / alpha : GV;

  float hF = hL;
  singlePhase(GLa, -1, muWL < 1.0e-12f ? muL : muWL, hF);
  if (direction == -1 || direction == 1) {
    // Falling film where the vapour is slow, blended into the shear-driven
    // film over the band between a and b of the vapour velocity.
    float hFF = 0.0f;
    elementSeams().CFFILM(W * (1.0f - x), Di, record, kFallingFilm, hFF);
    if (rhoL > 0.0f && rhoV > 0.0f) {
      const float jL = GL / rhoL;
      const float jV = GV / rhoV;
      const float a = jL - 0.4f;
      const float b = 1.32f * jL - 0.264f;
      if (jV > b) {
        hF = std::max(hFF, hF);
      } else if (jV > a) {
        hF = ((b - jV) * hF + (jV - a) * hFF) / (b - a);
      }
    }
  }
  singlePhase(GVa, -2, muWV < 1.0e-12f ? muV : muWV, hV);

  q = estimate(h, 5000.0f, T - TA);
  float split = 0.0f;
  static const FArray<float, 2> kNoFins{};
  // In the tube the condensation film method reads no length (only the
  // outside film method does); the heated length is passed as the routine
  // takes it.
  elementSeams().CCONDN(T, x, Ts, Tw, TA, q, condensationMethod, JWDTSQ, 0, 0, options, x2, 0.0f, W,
                        0, 0, 0, L, kNoFins, 0.0f, 0.0f, Do, Di, cxgeom.layoutCode, angle, dpdz, hV,
                        hL, 0.0f, Uprime, hF, split, record, condensation, recompute,
                        condensationStatus);
  h = condensation(1) * toOutside;
  Lc = condensation(5) * toOutside;
  recompute = 1;
}

}  // namespace keld::engine
