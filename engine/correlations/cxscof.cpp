#include "engine/correlations/cxscof.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/common/correlation_blocks.h"
#include "engine/control/prpsel.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/element_seams.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;

// The dispatcher's rod-baffle geometry lists, which its crossflow classes do
// not read.
constexpr float kNoList[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Wall properties of one phase of the outside stream.
struct WallProperties {
  float density = 0.0f;
  float specificHeat = 0.0f;
  float viscosity = 0.0f;
  float conductivity = 0.0f;
};

// The wall properties at Tw and P (inline: twice an element).
[[gnu::always_inline]] inline WallProperties wallProperties(int stream, int phase, float Tw,
                                                            float P) {
  int order = 0;
  int f1 = 1, f2 = 1, f3 = 1, f4 = 1, f5 = 0;
  WallProperties w;
  float r5 = 0.0f;
  // The selector writes no status for the stream outside the tubes: without
  // this start value a stale status would raise a message.
  int status = 0;
  PRPSEL(stream, order, phase, Tw, P, f1, f2, f3, f4, f5, w.density, w.specificHeat, w.viscosity,
         w.conductivity, r5, status);
  if (status == 1) CPKMSG(24);
  if (status == 2) CPKMSG(25);
  return w;
}

}  // namespace

void CXSCOF(int S, const FArray<int, 2>& streams, int phase, int configuration, int /*mode*/,
            int typeCode, int dispatcherPhase, int JWDTSQ, int /*postDryout*/, int JVSTSQ,
            int method, const FArray<int, 3>& options, int arrangement, int xsideMethod,
            float segmentWidth, float W, float G1, float G2, float condensateFlow,
            const PropertyPoint& record, int radiation, float y1, float y2, float& hr,
            float /*unused52*/, float& split, float Tw, float& Ts, float TB, float x1, float x2,
            float Uprime, float Rf, const FArray<float, 2>& kf, float& q, float& qc, int& recompute,
            float& hA, float& JA, float& hV, float& hL, FArray<float, 6>& boiling,
            FArray<float, 6>& condensation, float& eta, int& postDryoutMethod,
            FArray<int, 10>& boilingStatus, int& condensationStatus) {
  // 1. State and orientation.
  const float P = record(21);
  const float T = record(22);
  const float x = record(24);
  const int orientation = configuration == 2 ? 2 : 1;
  qc = 0.0f;
  postDryoutMethod = 0;
  condensationStatus = 0;
  const float Do = cxgeom.outsideDiameter;

  // 2. Wall properties under this stream's number.
  const int stream = S == 1 ? streams(1) : streams(2);
  WallProperties liquidWall, vapourWall;
  if (phase == 0 || phase == 2) liquidWall = wallProperties(stream, 1, Tw, P);
  if (phase == 1 || phase == 2) vapourWall = wallProperties(stream, 2, Tw, P);

  // The dispatcher for the flows W, G1, G2 with the phase set `code` (+-1
  // liquid, +-2 vapour): the coefficient, and the mass flux and Reynolds
  // exponent it writes. W is the flow through one transverse pitch of one
  // element and the bundle's free-flow area is that of the same pitch and
  // element, so W over it is the mass flux in the minimum section whatever
  // the number of elements along the tube.
  const float area = cxbund.flowArea;
  const std::span<const float> noList(kNoList);
  float Gx = 0.0f, exponent = 0.0f;
  auto dispatcher = [&](float Wp, float G1p, float G2p, int code) {
    const WallProperties& wall = (code == 1 || code == -1) ? liquidWall : vapourWall;
    float h = 0.0f, G = 0.0f, n = 0.0f, hFouled = 0.0f;
    // The package's own routine is called directly, so that the compiler may
    // take it into this call with the arguments that are constant here; a
    // test's routine through the table.
    const auto coefficient = [&](CxshtcRoutine routine) {
      routine(configuration, typeCode, dispatcherPhase, xsideMethod, Wp, G1p, G2p, area, area,
              area, noList, area, cxgeom.insideDiameter, noList, cxbund.bundleLength, 0.0f,
              cxbund.tubesPerRow, cxbund.tubeRows, cxbund.row, Rf, kf, 0.0f, 0.0f, Do,
              cxgeom.layoutCode, segmentWidth, record, wall.viscosity, wall.conductivity,
              wall.specificHeat, Tw, code, phase, radiation, y1, y2, hr, h, G, n, eta, hFouled);
    };
    const CxshtcRoutine installed = elementSeams().CXSHTC;
    if (installed == &CXSHTC)
      coefficient(&CXSHTC);
    else
      coefficient(installed);
    Gx = G;
    exponent = n;
    return h;
  };

  // 3. Liquid: the whole flow, and for two-phase flow its liquid part.
  const float xl = x > 1.0f - 1.0e-6f ? 0.999f : x;
  const float xv = x < 1.0e-6f ? 0.001f : x;
  const int liquidCode = S == 2 ? 1 : -1;
  const int vapourCode = S == 2 ? 2 : -2;
  float hLiquid = 0.0f, hVapour = 0.0f;
  float liquidG = 0.0f, liquidExponent = 0.0f;
  if (phase == 0 || phase == 2) {
    hLiquid = dispatcher(W, G1, G2, liquidCode);
    liquidG = Gx;
    liquidExponent = exponent;
    if (phase == 0) hA = hLiquid;
    if (phase == 2)
      hL = dispatcher((1.0f - xl) * W, (1.0f - xl) * G1, (1.0f - xl) * G2, liquidCode);
  }
  // 4. Vapour: the whole flow, and for two-phase flow its vapour part.
  if (phase == 1 || phase == 2) {
    hVapour = dispatcher(W, G1, G2, vapourCode);
    if (phase == 1) hA = hVapour;
    if (phase == 2) hV = dispatcher(xv * W, xv * G1, xv * G2, vapourCode);
  }

  // 5. Single phase computed; a two-phase code at the ends of the quality.
  if (phase == 0 || phase == 1) {
    recompute = 1;
    JA = 0.0f;
  } else if (x < 1.0e-12f || x > 1.0f - 1.0e-12f) {
    recompute = 1;
  }
  if (phase != 2) return;

  if (S == 2) {
    // 6. Boiling outside the tubes: one evaluation of the bundle method at
    // the wall temperature, with the whole-flow coefficients of steps 3, 4.
    // The bundle's critical heat flux takes the heated length of the tubes
    // (its short-channel factor is one of the heated length over the
    // channel's diameter), not the element's.
    const float hE = hA < 1.0e-6f ? 10000.0f : hA;
    q = Uprime > 0.0f ? (TB - T) / (1.0f / Uprime + 1.0f / hE) : 0.0f;
    float TwB = Tw;
    int computed = 0;
    elementSeams().CXBLEN(configuration, method, kSingleEvaluation, orientation, arrangement, 0,
                          liquidG, T, P, x, x1, x2, record, TwB, q, TB, Uprime, kf(1), hVapour,
                          hLiquid, liquidExponent, cpkfix.boilingConstant, cpkfix.boilingExponent,
                          Do, cxgeom.flowAreaLength, liquidG, cxgeom.hydraulicDiameter,
                          cxgeom.tubePitch, cxgeom.layoutCode, 0.0f, cxbund.flowArea,
                          cxbund.heatedLength, cxbund.tubesPerRow, 0.0f, 0.0f, 0.0f, boiling, qc,
                          cxbund.tubesInLiquid, computed, boilingStatus);
    hA = JA = boiling(1);
    eta = boiling(6);
    if ((typeCode == 2 || typeCode == 3) && Do > 0.0f)
      qc *= (cxgeom.bareArea + cxgeom.finArea) / (kPi * Do);
    recompute = 1;
    return;
  }

  // 7. Condensing outside the tubes: film coefficients of the liquid and the
  // vapour at their actual velocities (void fraction of the Zivi form).
  float G1L = (1.0f - xl) * G1, G2L = (1.0f - xl) * G2;
  float G1V = xv * G1, G2V = xv * G2;
  const float rhoL = record(1), rhoV = record(11);
  if (x > 1.0e-6f && x < 1.0f - 1.0e-6f && rhoL > 0.0f && rhoV > 0.0f) {
    const float a = 1.0f / ((1.0f / x - 1.0f) * std::pow(rhoV / rhoL, 0.67f) + 1.0f);
    if (a < 1.0f) {
      G1L /= 1.0f - a;
      G2L /= 1.0f - a;
    }
    if (a > 0.0f) {
      G1V /= a;
      G2V /= a;
    }
  }
  const float hF = dispatcher((1.0f - xl) * W, G1L, G2L, -1);
  const float hVf = dispatcher(xv * W, G1V, G2V, -2);
  hV = hVf;
  q = 0.0f;
  // The film of a horizontal bank is that of one column of tubes: its film
  // Reynolds number is 4 G / mu with G the condensate draining from one side
  // of a tube per metre, the condensate of the column above it (Nusselt's
  // theory of a bank; Kern, Process Heat Transfer, 1950, ch. 12; Incropera
  // and DeWitt, Fundamentals of Heat and Mass Transfer, ch. 10).
  // The condensing routine takes the flow of a whole row and the tubes per
  // row it drains over (and halves the drain of a staggered row). W is the
  // flow of one pitch, that is of one column, over the element, so the row's
  // flow is W times the tubes per row: the film Reynolds number is then that
  // of the column whatever the width of the bundle. The number of rows in
  // place of the tubes per row would count the wrong columns.
  const float rowFlow = W * static_cast<float>(std::max(cxbund.tubesPerRow, 1));
  // That flow is the element's, so the drain per metre of tube is over the
  // element's length: the film routine gets the element length.
  elementSeams().CCONDN(T, x, Ts, Tw, TB, q, kCondenseOutside, JWDTSQ, orientation, 0, options, x2,
                        condensateFlow, rowFlow, 1, JVSTSQ, cxbund.tubesPerRow, cxbund.elementLength,
                        kf, 0.0f, 0.0f, Do, cxgeom.insideDiameter, cxgeom.layoutCode, 0.0f, 0.0f,
                        hVf, hL, hLiquid, Uprime, hF, split, record, condensation, recompute,
                        condensationStatus);
  hA = condensation(1);
  JA = condensation(5);
  eta = condensation(6);
  recompute = 1;
}

}  // namespace keld::engine
