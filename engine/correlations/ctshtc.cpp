#include "engine/correlations/ctshtc.h"

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/element_seams.h"

namespace keld::engine {

namespace {

// A coefficient or value counts as given above this.
constexpr float kGiven = 1.0e-5f;
// A film coefficient below this has no conductance (its reciprocal would
// overflow).
constexpr float kNoConductance = 1.0e-30f;

// Overall coefficient of the two films and the resistance between them, 0
// when either film has no conductance or the resistances do not add up to a
// positive total.
float overall(float hA, float R, float hB) {
  if (!(hA > kNoConductance) || !(hB > kNoConductance)) return 0.0f;
  const float total = 1.0f / hA + R + 1.0f / hB;
  return total > 0.0f ? 1.0f / total : 0.0f;
}

// Conductance from the wall on one side to the other stream: the other film
// and the resistance between.
float toOtherStream(float hOther, float R) {
  if (!(hOther > kNoConductance)) return 0.0f;
  const float total = 1.0f / hOther + R;
  return total > 0.0f ? 1.0f / total : 0.0f;
}

// Share U / h of the temperature difference that falls across a film of
// coefficient h: a film without conductance takes all of it while the other
// has some (U = 0 then).
float share(float U, float h, float hOther) {
  if (h > kNoConductance) return U / h;
  return hOther > kNoConductance ? 1.0f : 0.5f;
}

// The fixed coefficient of /CPKFIX/ (fields first..first+2 for liquid,
// vapour, two-phase) for quality x, or 0 when none is given.
float fixedCoefficient(int first, float x) {
  const float* field = nullptr;
  if (x < 1.0e-5f) {
    field = &cpkfix.coefficient(first);
  } else if (x > 1.0f - 1.0e-5f) {
    field = &cpkfix.coefficient(first + 1);
  } else {
    field = &cpkfix.coefficient(first + 2);
  }
  return *field > kGiven ? *field : 0.0f;
}

}  // namespace

void CTSHTC(int S, const FArray<int, 2>& streams, int phase1, int phase2, int configuration,
            int mode, int typeCode, int dispatcherPhase, int JWDTSQ, int JVSTSQ, int method,
            const FArray<int, 3>& options, int /*unused13*/, int /*unused14*/, int arrangement,
            int xsideMethod, float segmentWidth, const PropertyPoint& record1,
            const PropertyPoint& record2, float R, const FArray<float, 2>& fouling, float W1,
            float W2, float G1, float G2, float condensateFlow, float x1, float x2,
            const FArray<float, 2>& kf, int direction, float angle, float dpdz, float& hA,
            float& JA, float& hB, float& LB, FArray<float, 6>& boiling,
            FArray<float, 6>& condensation, float& eta, float& q, float& U, int radiation, float y1,
            float y2, float& hr, float& TsA, float& TwA, float& TsB, float& TwB, float& qcA,
            float& qcB, float unused52, float& split, int& failed, FArray<int, 10>& outsideStatus,
            FArray<int, 5>& tubeStatus, int& singlePhaseFlag, int& propertyStatus) {
  // 1. Clear.
  failed = 0;
  qcA = qcB = 0.0f;
  U = 0.0f;
  boiling.fill(0.0f);
  condensation.fill(0.0f);
  // The critical-heat-flux word is this routine's own: a tube side that is
  // not computed (a fixed coefficient) must not keep an earlier element's.
  tubeStatus(2) = 0;
  int recomputeA = 0;
  int recomputeB = 0;

  // 2. The two sides: A outside the tubes, B inside. Each branch reads its
  // stream's record, only ever its first 30 words (its correlations read 27
  // at most) and never writes it, so it is handed the record itself.
  const bool hotOutside = S == 1;
  const PropertyPoint& recordA = hotOutside ? record1 : record2;
  const PropertyPoint& recordB = hotOutside ? record2 : record1;
  const float WA = hotOutside ? W1 : W2;
  const float WB = hotOutside ? W2 : W1;
  const int phaseA = hotOutside ? phase1 : phase2;
  const int phaseB = hotOutside ? phase2 : phase1;
  const float TA = recordA(22), xA = recordA(24);
  const float TB = recordB(22), xB = recordB(24);

  // 3. Temperatures start at the bulk temperatures.
  TsA = TwA = TA;
  TsB = TwB = TB;

  // 4. No driving difference: nothing to compute.
  if (std::fabs(TA - TB) < 0.1f) {
    q = 0.0f;
    return;
  }

  // 5. First estimate of the wall and film-surface temperatures.
  const float U0 = overall(hA, R, hB);
  TwB = TB - (TB - TA) * share(U0, hB, hA);
  TwA = TA - (TA - TB) * share(U0, hA, hB);
  if (JA >= kGiven) TsA = TA - (TA - TB) * U0 / JA;
  if (LB >= kGiven) TsB = TB - (TB - TA) * U0 / LB;

  // 6. Fixed coefficients replace a side's branch.
  const float Di = cxgeom.insideDiameter;
  const float Do = cxgeom.outsideDiameter;
  const float fixedA = fixedCoefficient(1, xA);
  const float fixedB = Do > 0.0f ? fixedCoefficient(4, xB) : 0.0f;
  if (fixedA > 0.0f) hA = fixedA;
  if (fixedB > 0.0f) hB = fixedB * Di / Do;
  const float multiplierA = phaseA >= 0 && phaseA <= 2 ? cpkfix.multiplier(1 + phaseA) : 0.0f;
  const float multiplierB = phaseB >= 0 && phaseB <= 2 ? cpkfix.multiplier(4 + phaseB) : 0.0f;

  // Scratch of the branches: the phase-alone coefficients, kept over the
  // passes as their starting estimates.
  float hVA = 0.0f, hLA = 0.0f, hVB = 0.0f, hLB = 0.0f;
  int postDryoutA = 0, postDryoutB = 0, condensationStatusA = 0, condensationStatusB = 0;

  // 7. Iterate. The tube side's wall statuses are asked for once.
  const WallStatusScope wallStatuses;
  for (int n = 1;; ++n) {
    // 7.1 Tube side, over the heated length of the tube in the pass: its
    // laminar and critical-heat-flux terms describe a boundary layer that
    // grows from the header, not from the element's start.
    if (fixedB <= 0.0f && (n <= 2 || recomputeB == 1)) {
      const float Uprime = toOtherStream(hA, R);
      // The package's own routine directly, as the outside's below.
      const auto inside = [&](CtscofRoutine routine) {
        routine(S, streams, phaseB, mode, method, options, direction, JWDTSQ, 0, WB, recordB, TwB,
                TsB, TA, cxbund.heatedLength, angle, dpdz, Uprime, x1, x2, q, qcB, recomputeB, hB,
                LB, hVB, hLB, boiling, condensation, postDryoutB, tubeStatus, singlePhaseFlag,
                propertyStatus, condensationStatusB);
      };
      const CtscofRoutine installedInside = elementSeams().CTSCOF;
      if (installedInside == &CTSCOF)
        inside(&CTSCOF);
      else
        inside(installedInside);
      if (multiplierB > kGiven) hB *= multiplierB;
    }
    // 7.2 Outside.
    if (fixedA <= 0.0f && (n <= 2 || recomputeA == 1)) {
      const float Uprime = toOtherStream(hB, R);
      // The package's own routine is called directly, so that the compiler
      // may take it into this loop (see the header); a test's routine
      // through the table.
      const auto outside = [&](CxscofRoutine routine) {
        routine(S, streams, phaseA, configuration, mode, typeCode, dispatcherPhase, JWDTSQ, 0,
                JVSTSQ, method, options, arrangement, xsideMethod, segmentWidth, WA, G1, G2,
                condensateFlow, recordA, radiation, y1, y2, hr, unused52, split, TwA, TsA, TB, x1,
                x2, Uprime, fouling(1), kf, q, qcA, recomputeA, hA, JA, hVA, hLA, boiling,
                condensation, eta, postDryoutA, outsideStatus, condensationStatusA);
      };
      const CxscofRoutine installed = elementSeams().CXSCOF;
      if (installed == &CXSCOF)
        outside(&CXSCOF);
      else
        outside(installed);
      if (multiplierA > kGiven) hA *= multiplierA;
    }

    // 7.3 Overall coefficient; 7.4 damping by the pass.
    const float previous = U;
    U = overall(hA, R, hB);
    float w = 0.5f;
    if (n > 20) w = 0.75f;
    if (n > 30) w = 0.25f;

    // 7.5 Wall and film-surface temperatures towards their targets.
    TwB = w * TwB + (1.0f - w) * (TB - (TB - TA) * share(U, hB, hA));
    TwA = w * TwA + (1.0f - w) * (TA - (TA - TB) * share(U, hA, hB));
    if (JA >= kGiven) TsA = w * TsA + (1.0f - w) * (TA - (TA - TB) * U / JA);
    if (LB >= kGiven) TsB = w * TsB + (1.0f - w) * (TB - (TB - TA) * U / LB);

    // 7.6 Convergence from the second pass on.
    if (n == 1) continue;
    if (recomputeA != 1 && recomputeB != 1) break;
    const float change = U > 0.0f ? std::fabs((previous - U) / U) : (previous > 0.0f ? 1.0f : 0.0f);
    if (change < 0.005f) break;
    if (n >= kElementPasses) {
      failed = 1;
      CPKMSG(1);
      break;
    }
  }

  // 8. Heat flux, and the critical heat flux of the boiling side. The flux
  // is referred to the outside surface; the channel's critical flux is one
  // of the inside surface, where the flux is larger by Do / Di.
  q = std::fabs(TA - TB) * U;
  if (boiling(1) > kGiven) {
    if (hotOutside) {
      // At a quality of 1 the channel has dried out already: its critical
      // heat flux (0 in a horizontal channel) has no meaning.
      const bool dry = xB > 1.0f - 1.0e-5f;
      const float insideFlux = Di > 0.0f ? q * (Do / Di) : q;
      if (!dry && insideFlux > qcB) {
        CPKMSG(3);
        tubeStatus(2) = 1;
      }
    } else if (q > qcA) {
      CPKMSG(3);
    }
  }
}

}  // namespace keld::engine
