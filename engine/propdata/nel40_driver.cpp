// Property driver of the forty-component databank: every property of the
// vapour and the liquid at the evaluation state, in mass units, with the
// temperature, pressure and status of each value, and the request status.

#include "engine/propdata/nel40.h"

#include <cmath>

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"

namespace keld::engine {
namespace {

// A molar result in mass units; an unset result stays the unset marker.
float perMass(float v, float m) { return v == kNelUnset ? kNelUnset : v / m; }
float timesMass(float v, float m) { return v == kNelUnset ? kNelUnset : v * m; }

struct Record {
  NelValues& value;
  NelValues& temp;
  NelValues& press;
  NelStatuses& status;
};

}  // namespace

void NLPROP(int nc, float t, float p, const NelConstants& constants, NelValues& vapValues,
            NelValues& vapTemps, NelValues& vapPress, NelStatuses& vapStatus, NelValues& liqValues,
            NelValues& liqTemps, NelValues& liqPress, NelStatuses& liqStatus, int& status) {
  NelWorkingSet& ws = nelWorkingSet;
  status = 0;
  const int kase = ws.phaseCase;
  if (!ws.idealRef) {
    float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    int st = 0;
    NLMODL(ws.method, 2, nc, 0, t, p, r1, r2, r3, r4, st);
    if (st != 0 && kase != 2 && kase != 5) {
      status = 105;
      if (kase == 1 || kase == 4) return;
    }
  }
  const float tr = ws.trMix;
  float dv = 0, dl = 0, cpv = 0, cpl = 0, hv = 0, hl = 0, dh = 0, sv = 0, sl = 0, ds = 0, muv = 0,
        mul = 0, kv = 0, kl = 0, sigma = kNelUnset;
  int sdv = 0, sdl = 0, scp = 0, scp2 = 0, shv = 0, shl = 0, smu = 0, smu2 = 0, skv = 0, skl = 0,
      ssig = 0;
  NLDENS(nc, t, tr, dv, dl, sdv, sdl);
  NLCPDR(nc, t, tr, cpv, cpl, scp, scp2);
  NLENTH(nc, t, tr, hv, hl, dh, sv, sl, ds, shv, shl);
  NLVISC(nc, t, tr, muv, mul, smu, smu2);
  NLCOND(nc, t, tr, kv, kl, skv, skl);
  if (kase == 2 || kase == 3 || kase == 5) NLSURF(nc, tr, sigma, ssig);

  int g = 0;
  if (nc == 1) {
    if (ws.belowLimit) {
      g = 1;
      status = 101;
    } else if (ws.aboveLimit) {
      g = 2;
      status = 102;
    }
  } else if (ws.belowLimit && ws.aboveLimit) {
    g = 9;
    status = 109;
  } else if (ws.belowLimit) {
    g = 7;
    status = 107;
  } else if (ws.aboveLimit) {
    g = 8;
    status = 108;
  }
  const float m = constants(1);

  // A value its routine did not compute (such as the vaporisation values of a
  // vapour, which the enthalpy routine forms only with a liquid or for water) stays unset
  // with status -1 rather than being reported as computed. A form taken far
  // outside its range may give no finite value: that entry is unset with
  // status 5 (no model data).
  auto put = [&](Record& rec, int k, float value, int routineStatus, int good) {
    if (routineStatus == 0 && value == kNelUnset) return;
    if (!std::isfinite(value)) {
      value = kNelUnset;
      routineStatus = 5;
    }
    rec.value(k) = value;
    if (routineStatus == 0) {
      rec.temp(k) = t;
      rec.press(k) = p;
      rec.status(k) = good;
    } else {
      rec.status(k) = routineStatus;
      status = 104;
    }
  };
  // The saturation pair of the set-up, when it set one.
  auto putSaturation = [&](Record& rec) {
    if (ws.tSat == kNelUnset || ws.pSat == kNelUnset) return;
    for (int k : {10, 11}) {
      rec.value(k) = k == 10 ? ws.pSat : ws.tSat;
      rec.temp(k) = ws.tSat;
      rec.press(k) = ws.pSat;
      rec.status(k) = 0;
    }
  };

  if (kase == 1 || kase == 3 || kase == 4) {
    Record vap{vapValues, vapTemps, vapPress, vapStatus};
    put(vap, 1, timesMass(dv, m), sdv, g);
    put(vap, 2, perMass(cpv, m), scp, g);
    put(vap, 3, perMass(hv, m), shv, g);
    put(vap, 4, perMass(sv, m), shv, g);
    put(vap, 5, muv, smu, g);
    if (skv == 4 && std::isfinite(kv)) {
      vap.value(6) = kv;
      vap.status(6) = 4;
      vap.press(6) = 2.8f;
    } else {
      put(vap, 6, kv, skv, g);
    }
    if (kase == 1 || kase == 3) {
      put(vap, 8, perMass(dh, m), shv, g);
      put(vap, 9, perMass(ds, m), shv, g);
      putSaturation(vap);
    }
    if (kase == 1) return;
  }
  if (kase == 2 || kase == 3 || kase == 5) {
    Record liq{liqValues, liqTemps, liqPress, liqStatus};
    int gl = g;
    if ((kase == 2 || kase == 5) && !waterBlock.singleComponent && !ws.belowLimit &&
        !ws.aboveLimit) {
      gl = 3;
      status = 103;
    }
    put(liq, 1, timesMass(dl, m), sdl, gl);
    put(liq, 2, perMass(cpl, m), scp, gl);
    put(liq, 3, perMass(hl, m), shl, gl);
    put(liq, 4, perMass(sl, m), shl, gl);
    put(liq, 5, mul, smu, gl);
    put(liq, 6, kl, skl, gl);
    put(liq, 7, sigma, ssig, gl);
    if (kase == 2 || kase == 3) {
      put(liq, 8, perMass(dh, m), shv, gl);
      put(liq, 9, perMass(ds, m), shv, gl);
      putSaturation(liq);
    }
  }
}

}  // namespace keld::engine
