#include "engine/thermal/wall_resistance.h"

#include <cmath>
#include <cstdlib>

#include "engine/common/calc_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/fouling.h"
#include "engine/control/messages.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/materials.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kGiven = 1.0e-5f;
constexpr int kBareTube = 8;

// Message of the fouling table whose values TABEVL has stored already: the
// status becomes the message's severity.
void raiseStored(int number, int& status) {
  const MessageEntry* entry = messageEntry(number);
  status = entry ? entry->severity : 1;
  if (status == 1) {
    MSGPRT(number, 0, 1);
  } else {
    MSGREC(number);
  }
}

}  // namespace

void QTSFLR(float G, float rhoV, float rhoL, float T, float x, float ZDTUS, int KTSPS, int KTUSP,
            int KTUSPI, int KTUSPO, float& resistance, int phase, float& foulingParameter,
            int& status) {
  // 1. The fouling parameter of the option; the previous element's stays
  // where the option or the phase sets none.
  resistance = 0.0f;
  switch (qtfoul.JTFSWQ) {
  case 3:
  case 4: {
    if (phase != 0 && phase != 1) break;
    const float rho = phase == 0 ? rhoL : rhoV;
    if (!(rho > 0.0f)) {
      raiseStored(4005, status);
      return;
    }
    foulingParameter = G / rho;
    break;
  }
  case 5: foulingParameter = T; break;
  case 6:
  case 8: foulingParameter = x; break;
  case 7: {
    const float s = KTUSPI <= KTUSPO ? static_cast<float>(KTUSP) - 0.5f
                                     : static_cast<float>(KTUSPI) - (KTUSP - 0.5f);
    foulingParameter =
        (static_cast<float>((KTSPS - 1) * (std::abs(KTUSPO - KTUSPI) + 1)) + s) * ZDTUS;
    break;
  }
  default: break;
  }

  // 2, 3. The table and its flags. A layer without conductivity cannot give
  // a resistance.
  if (qtfoul.JTFSWQ == 2 && !(qtfoul.CNTFMQ > 0.0f)) {
    raiseStored(4005, status);
    return;
  }
  int flag = 0;
  TABEVL(foulingParameter, phase, flag, resistance);
  switch (flag) {
  case 1: raiseStored(4001, status); break;
  case 2: raiseStored(4002, status); break;
  case 3: raiseStored(4003, status); break;
  case 4: raiseStored(4004, status); break;
  case 11: raiseStored(4005, status); break;
  default: break;
  }
}

void QWALLR(float G, float rhoV, float rhoL, float Tw, float T, float x, float ZDTUS, int t,
            int phase, int KTSPS, int KTURW, int KTUSP, int KTUSPI, int KTUSPO,
            FArray<float, Bounds{0, NTURWA}>& HRAFBQ, float& HRTFS, float& HRXFS, float& HRWFS,
            float& foulingParameter, int& status) {
  const int shape = qgtube.JSHTUQ;
  const bool bare = t >= 1 && t <= 4 && qgtube.JTPFNQ(t) == kBareTube;

  // 2. Perimeters: the mean wall perimeter Pw, the outer tube perimeter Po,
  // the mean collar perimeter Pc and the inner tube perimeter Pi.
  float Pw = 0.0f, Po = 0.0f, Pc = 0.0f, Pi = 0.0f, wall = 0.0f, collar = 0.0f;
  float outsideOverInside = 0.0f;
  if (t >= 1 && t <= 4) {
    if (shape == 0) {
      const float dO = qgtube.DITUEQ(t), dI = qgtube.DITUIQ(t), dR = qgtube.DIFNRQ(t);
      Po = kPi * dO;
      Pi = kPi * dI;
      Pw = kPi * (dO + dI) / 2.0f;
      Pc = kPi * (dR + dO) / 2.0f;
      wall = dO - dI;
      collar = dR > kGiven ? dR - dO : 0.0f;
      if (dI > 0.0f) outsideOverInside = dO / dI;
    } else {
      // The collar is the full fin root thickness, as for circular tubes
      // (where dr - do is twice that thickness).
      const float root = qgtube.DDFNRQ(t);
      Po = outlinePerimeter(qgtube.DMTUEQ(t), qgtube.DNTUEQ(t), shape);
      Pi = outlinePerimeter(qgtube.DMTUIQ(t), qgtube.DNTUIQ(t), shape);
      Pw = (Pi + Po) / 2.0f;
      Pc = (Po + outlinePerimeter(qgtube.DMTUEQ(t) + 2.0f * root, qgtube.DNTUEQ(t) + 2.0f * root,
                                  shape)) /
           2.0f;
      wall = qgtube.DMTUEQ(t) - qgtube.DMTUIQ(t);
      collar = root > kGiven ? 2.0f * root : 0.0f;
      if (Pi > 0.0f) outsideOverInside = Po / Pi;
    }
  }
  if (bare) collar = 0.0f;
  if (!(Po > 0.0f) || !(Pi > 0.0f) || (collar != 0.0f && !(Pc > 0.0f)) || KTURW < 0 ||
      KTURW > NTURWA) {
    status = 1;
    raiseMessage(3540, {}, {t});
    return;
  }

  // 1. Conductivities of the tube and the fins, looked up once at the wall
  // temperature of the first element that needs them.
  int diagnostic = 0;
  if (qgtube.CNEXMQ(1) <= kGiven)
    MATPRP(qgtube.JEXMTQ(1), 1, kMaterialConductivity, Tw, qgtube.CNEXMQ(1), diagnostic);
  if (!bare && qgtube.CNEXMQ(t + 1) <= kGiven)
    MATPRP(qgtube.JEXMTQ(t + 1), t + 1, kMaterialConductivity, Tw, qgtube.CNEXMQ(t + 1),
           diagnostic);
  const float k = qgtube.CNEXMQ(1);
  const float kf = bare ? 0.0f : qgtube.CNEXMQ(t + 1);
  if (!(k > 0.0f) || (collar != 0.0f && !(kf > 0.0f))) {
    status = 1;
    raiseMessage(3540, {}, {t});
    return;
  }

  // 3, 4. Wall and collar, referred to the outer tube perimeter.
  const float Rw = wall * Po / (2.0f * k * Pw);
  const float Rc = collar != 0.0f ? collar * Po / (2.0f * kf * Pc) : 0.0f;

  // 5. Tube-side fouling, referred to the inside surface.
  float Rt = 0.0f;
  QTSFLR(G, rhoV, rhoL, T, x, ZDTUS, KTSPS, KTUSP, KTUSPI, KTUSPO, Rt, phase, foulingParameter,
         status);

  // 6. X-side fouling of the row.
  HRXFS = 0.0f;
  if (qxfoul.HRAFCQ > kUnset) {
    HRXFS = qxfoul.HRAFCQ;
  } else if (qxfoul.CNAFMQ > kUnset) {
    HRXFS = qxfoul.DDAFRQ(KTURW) / qxfoul.CNAFMQ;
  }
  HRAFBQ(KTURW) = HRXFS;

  // 7, 8. Tube-side fouling referred to the outside, and the sum. A fouling
  // that is not given stays the unset marker and adds nothing.
  const bool fouled = VALSET(Rt) == 1;
  HRTFS = fouled ? Rt * outsideOverInside : Rt;
  HRWFS = Rc + HRXFS + Rw + (fouled ? HRTFS : 0.0f);
}

}  // namespace keld::engine
