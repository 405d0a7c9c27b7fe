#include "engine/correlations/ccondn.h"

#include <algorithm>
#include <cmath>

#include "engine/correlations/ccndin.h"
#include "engine/correlations/ccndot.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {
// Package message: mass-transfer correction of condensation out of range.
constexpr int kMassTransferMessage = 19;
// The condensing film's coefficient before any film method ran.
constexpr float kNoFilmResistance = 1.0e20f;
}  // namespace

void CCONDN(float T, float x, float& Ts, float Tw, float Tc, float q, int method, int JWDTSQ,
            int orientation, int filmMode, const FArray<int, 3>& options, float xref,
            float condensateFlow, float W, int shearMethod, int JVSTSQ, int NTURMQ,
            float tubeLength, const FArray<float, 2>& kf, float b1, float b2, float Do, float Di,
            int layout, float angle, float dpdz, float hV, float hLo, float hL1, float Uprime,
            float hF, float& split, const PropertyPoint& record, FArray<float, 6>& results,
            int& flag, int& status) {
  // 1. Interface temperature: restarted between the dew point and the wall
  // when it sits at the bulk temperature or at the wall.
  const float Tdew = record(19);
  const float slope = record(25);
  const bool curve = slope > 1.0e-12f;
  if (curve && (std::fabs(T - Ts) < 1.0e-5f || Ts - Tw < 1.0e-5f)) Ts = 0.5f * (Tdew + Tw);

  // 2, 3. Superheated vapour condenses only on a wall below the dew point:
  // the wall is wet while T < Tdew + (Tdew - Tc) U' / hV - 1E-5, written
  // without the division.
  status = 0;
  split = 0.0f;
  flag = 0;
  results(2) = kNoFilmResistance;
  const bool superheated = T - Tdew > 0.1f && x > 0.99f - 1.0e-5f;
  bool wet = false;
  float xFilm = x;
  if (superheated) {
    wet = (T - Tdew + 1.0e-5f) * hV < (Tdew - Tc) * Uprime;
    if (wet) xFilm = 0.98f;
  }

  // 4. Condensate film.
  if (!superheated || wet) {
    if (method == kCondenseOutside || method == kCondenseOutsideSplit) {
      CCNDOT(filmMode, condensateFlow, xFilm, W, record, orientation, shearMethod, JVSTSQ, NTURMQ,
             tubeLength, kf, b1, b2, Do, layout, hLo, hL1, results);
    } else if (method == kCondenseInsideInclined || method == kCondenseInsideHorizontal) {
      CCNDIN(Ts, Tw, W, q, xFilm, record, dpdz, Di, angle, xref, options(3), results, flag);
    }
  }
  // A film method that could not use the properties gives hc = 0: no
  // coefficient (h = 0) rather than a division by it.
  const float hc = results(2);
  const float filmResistance = hc > 0.0f ? 1.0f / hc : 0.0f;

  // 5. Gas-phase resistance of the vapour's sensible heat, with the
  // correction for the mass flux through the film. Without a vapour
  // coefficient the resistance cannot be formed and is left out.
  const float Z = x * record(12) * slope;
  float phi = 1.0f;
  const float Tref = std::min(T, Tdew);
  const float groupDenominator = record(26) * Z;
  if (curve && Tref - Ts > 1.0e-5f && groupDenominator != 0.0f) {
    const float y = 1.0f + (Tref - Ts) * (x * record(15) + record(12)) / groupDenominator;
    if (y > 1.0f) {
      const float a = std::log(y);
      if (a > 0.001f && a < 85.0f) {
        phi = std::max(a / (std::exp(a) - 1.0f), 0.1f);
      } else if (a >= 85.0f) {
        CPKMSG(kMassTransferMessage);
        phi = 0.1f;
      }
    }
  }
  const float Rg = curve && hV > 0.0f ? Z / (phi * hV) : 0.0f;

  // 6. Film and gas phase in series.
  const float inSeries = filmResistance + Rg;
  float h = hc > 0.0f ? 1.0f / inSeries : 0.0f;

  // 7. Superheated vapour: the wet share F of the desuperheating condenses.
  if (superheated) {
    if (wet && JWDTSQ == 1 && hV > 0.0f && hc > 0.0f) {
      const float F = std::min((T - Tdew) * hV / ((Tdew - Tc) * Uprime), 1.0f);
      h = 1.0f / ((1.0f - F) * inSeries + F / hV);
    } else {
      h = hV;
    }
  }

  // 8. Film-surface coefficient.
  if (superheated) {
    const float surface = h > 0.0f ? 1.0f / h - filmResistance : 0.0f;
    if (surface > 0.0f) results(5) = 1.0f / surface;
  } else if (Rg > 1.0e-5f && curve) {
    results(5) = 1.0f / Rg;
  }

  // 9. Sensible heat of the condensate (two-phase mixtures only): G the
  // latent share of the heat, held between 0 and 1.
  if (!superheated && x > 1.0e-5f && x < 1.0f - 1.0e-5f && hF > 0.0f && hc > 0.0f) {
    const float G = std::clamp(1.0f - (1.0f - x) * record(2) * slope, 0.0f, 1.0f);
    if (method == kCondenseOutsideSplit || method == kCondenseInsideHorizontal) {
      h = 1.0f / (G / hc + Rg + (1.0f - G) / hF);
      if (G < 1.0f - 1.0e-5f && Uprime > 0.0f) {
        const float U1 = 1.0f / (1.0f / Uprime + Rg + 1.0f / hc);
        const float U2 = 1.0f / (1.0f / Uprime + 1.0f / hF);
        split = 1.0f / (G * U2 / ((1.0f - G) * U1) + 1.0f);
      }
    } else {
      h = 1.0f / (G / hc + Rg + (1.0f - G) / std::min(hF, hc));
    }
  }
  results(1) = h;
}

}  // namespace keld::engine
