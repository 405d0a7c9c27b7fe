/*
 * Finds by iteration how flow divides between parallel shell-side paths, since friction depends on
 * flow and flow on friction. CSHSTA reads areas, diameters, lengths and loss counts from the
 * global shellGeometry, so that must be filled before the call. Each of its passes turns friction
 * into conductances, combines them like a resistor network and moves the flows towards the
 * resulting split. For nearly dry vapour it then hands the final flows to CSHLKC. CSHLFS solves a
 * two-channel split on its own and reads only the tube type from the shared geometry.
 */
#include "engine/correlations/cshsta.h"

#include <algorithm>
#include <cmath>

#include "engine/correlations/ctsf01.h"
#include "engine/correlations/ctsftp.h"

namespace keld::engine {

namespace {

// An area at or below this counts as closed: the stream's conductance stays 0 and its friction is
// not evaluated.
constexpr float kNoArea = 0.000001f;
constexpr float kMinimumFlow = 0.000001f;
constexpr int kStreamPasses = 40;
constexpr int kChannelPasses = 40;
constexpr int kUndampedPasses = 21;

}  // namespace

void CSHLKC(const FArray<float, 2>& W, const FArray<float, 2>& A, const FArray<float, 2>& D,
            float mu, float Pr, const FArray<float, 2>& L, FArray<float, 2>& factor) {
  // Neutral values go in first, so an early return or a skipped stream leaves the factor at 1.
  factor.fill(1.0f);
  if (!(mu > 0.0f) || !(Pr > 0.0f)) return;
  for (int i = 1; i <= 2; ++i) {
    if (!(A(i) > 0.0f) || !(D(i) > 0.0f) || !(W(i) > 0.0f) || !(L(i) > 0.0f)) continue;
    const float Re = W(i) * D(i) / (A(i) * mu);
    const float f = CTSF01(Re, 0, i);
    const float ntu = f / 2.0f * std::pow(Pr, -0.666667f) * 4.0f * L(i) / D(i);
    if (!(ntu > 0.0f)) continue;
    const double e = std::max(1.0 / ntu, 0.000001);
    // Example: NTU = 1 gives u = 1, a denominator of 1 - 0.632 = 0.368 and a factor of 2.72; NTU =
    // 100 is cut to u = 50, which gives 1 / 0.98 = 1.02.
    const double u = std::min(1.0 / e, 50.0);
    // 1 - (1 - exp(-u)) / u, written so that it keeps its digits at small u.
    const double denominator = 1.0 + std::expm1(-u) / u;
    if (!(denominator > 0.0)) continue;
    factor(i) = static_cast<float>(std::max(1.0 / denominator, 1.0));
  }
}

void CSHSTA(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, int duty,
            int mode, float Pr, const FArray<float, 2>& L, ShellStreamTable& flows,
            float& windowDrop, float& restDrop, FArray<float, 2>& corrections,
            FArray<int, 2>& status) {
  const ShellGeometry& g = shellGeometry;
  flows.fill(0.0f);
  windowDrop = restDrop = 0.0f;
  corrections.fill(1.0f);
  status.fill(0);
  // The drops, the corrections and status(1) are assigned only after the iteration, so they still
  // hold their initial values whenever this runs.
  auto refuse = [&] {
    flows.fill(0.0f);
    status(2) = kShellFlowRefused;
  };
  const float rho = phase == 1 ? rhoG : rhoL;
  const int n = std::max(g.flowDivisions, 1);
  if (!(rho > 0.0f) || !(W > 0.0f) || g.rowsCrossed < 1) return refuse();

  // 1. Flow per division, the row of the area table, start flows and the
  // contraction factors of the leakage streams and the lanes.
  const float Wd = W / static_cast<float>(n);
  // Row 2 serves two or more divisions, and also a single division when the lowest option bit is
  // set and the shell code is at least 4.
  int row = std::min(n, 2);
  if (n == 1 && (g.options & 1) != 0 && g.shellCode >= 4) row = 2;
  ShellStreamTable A, c;
  c.fill(1.0f);
  for (int i = 1; i <= kShellStreams; ++i) {
    A(i) = g.streamArea(i, row);
    // The starting thirds need not add up to Wd; step 4 rescales them in the first pass.
    flows(i) = A(i) <= kNoArea ? kMinimumFlow : Wd / 3.0f;
  }
  if (phase == 2 && rhoG > 0.0f) {
    // Example: x = 0.1 and a density ratio of 100 give 0.9 + 0.1 * 10 = 1.9, so c = 3.61 for
    // streams 2 to 4, while streams 5 and 6 get 0.9 + 10 = 10.9.
    const float orifice = (1.0f - x) + x * std::sqrt(rhoL / rhoG);
    for (int i = 2; i <= 4; ++i)
      c(i) = orifice * orifice;
    c(5) = c(6) = (1.0f - x) + x * rhoL / rhoG;
  }
  const float Na = static_cast<float>(g.rowsCrossed);
  // Holding Nb between 0 and Na keeps the row fractions under the square root for S within 0 to 1.
  const float Nb = static_cast<float>(std::clamp(g.passLanes, 0, g.rowsCrossed));
  const int lane = g.passLaneOption;

  float dP = 0.0f;
  float previous = 0.0f;
  float change = 1.0f;
  float previousDrop = 0.0f;
  ShellStreamTable C;
  int pass = 0;
  bool converged = false;
  while (pass < kStreamPasses) {
    ++pass;
    // 2. Stream 7 carries the crossflow of the pass lanes; conductances.
    flows(7) = flows(1);
    if (lane >= 2) flows(7) += flows(2);
    if (lane >= 3) flows(7) += flows(3);
    C.fill(0.0f);
    for (int i = 1; i <= kShellStreams; ++i) {
      if (A(i) <= kNoArea) continue;
      float Re = 0.0f, f = 0.0f, phi2 = 1.0f;
      CTSFTP(g.streamDiameter(i), flows(i), A(i), x, muL, muG, rhoL, rhoG, Re, f, phi2, phase, i,
             duty);
      const float R = f * g.frictionLength(i) + c(i) * g.lossCount(i);
      if (!(R > 0.0f)) return refuse();
      // With this definition a stream's drop is W^2 / (rho C^2), the same as R W^2 / (2 rho A^2),
      // so parallel conductances simply add.
      C(i) = A(i) / std::sqrt(R / 2.0f);
    }

    // 3. Combination of the conductances.
    float S = 1.0f;
    if (C(7) > 0.0f && Nb > 0.0f) {
      const float C3p = lane == 2 ? 0.0f : C(3);
      const float ratio = (C(1) + C(2) + C3p) / C(7);
      // Row-weighted mean resistance relative to a row without a lane. Example: Na = 10, Nb = 2
      // and ratio = 2 give sqrt(0.8 + 4 * 0.2) = 1.26.
      S = std::sqrt((Na - Nb) / Na + ratio * ratio * Nb / Na);
    }
    const float Q = lane == 2 ? S : 1.0f;
    const float Cx = C(1) + C(2) + C(3) * Q;
    if (!(Cx > 0.0f)) return refuse();
    // C(4) / T equals 1 / sqrt((S / Cx)^2 + 1 / C(4)^2): crossflow and window in series. Streams 5
    // and 6 bypass both, so they are added in parallel.
    const float T = std::sqrt((C(4) * S / Cx) * (C(4) * S / Cx) + 1.0f);
    const float Ceff = C(4) / T + C(5) + C(6);
    if (!(Ceff > 0.0f)) return refuse();
    previousDrop = dP;
    dP = Wd * Wd / (rho * Ceff * Ceff);

    // 4. New flows, halfway from the old ones, scaled to the division's flow.
    const float toWindow = C(4) > 0.0f ? (C(4) / Cx) * Wd / (Ceff * T) : Wd / Cx;
    for (int i = 1; i <= 3; ++i)
      flows(i) = (flows(i) + toWindow * C(i)) / 2.0f;
    flows(5) = (flows(5) + Wd * C(5) / Ceff) / 2.0f;
    flows(6) = (flows(6) + Wd * C(6) / Ceff) / 2.0f;
    // Streams 4 and 7 are left out because they carry the flow of streams 1 to 3 again; counting
    // them would break the balance with Wd.
    const float sum = flows(1) + flows(2) + flows(3) + flows(5) + flows(6);
    for (int i : {1, 2, 3, 5, 6})
      flows(i) = std::max(flows(i) * Wd / sum, kMinimumFlow);
    flows(4) = flows(1) + flows(2) + flows(3);

    // 5. Unequal lane drops need another pass; else test the drop.
    bool lanesApart = false;
    if (C(5) > 0.0f && C(6) > 0.0f) {
      // Streams 5 and 6 span the same drop, so their separate drops must agree within 5 per cent
      // before the split counts as settled.
      const float d5 = flows(5) * flows(5) / (C(5) * C(5) * rho);
      const float d6 = flows(6) * flows(6) / (C(6) * C(6) * rho);
      lanesApart = std::fabs(d5 - d6) >= 0.05f * std::max(d5, d6);
    }
    if (pass >= 2) change = previous > 0.0f ? std::fabs(1.0f - dP / previous) : 1.0f;
    previous = dP;
    if (!lanesApart && pass >= 2 && change <= 0.001f) {
      converged = true;
      break;
    }
  }
  // Reaching the pass limit is always reported; the mode that asks for it
  // also takes the mean of the last two drops.
  if (!converged) {
    // If the total drop has settled but the two lanes still disagree, the change is small and the
    // status is 1.
    status(2) = change > 0.3f   ? kShellFlowOff30
                : change > 0.1f ? kShellFlowOff10
                                : kShellFlowNotConverged;
    if (mode == 1 && status(2) != kShellFlowOff30) dP = (dP + previousDrop) / 2.0f;
  }

  // 6. Flags of an unusual split.
  if (std::fabs(flows(1) / Wd) < 0.3f) status(1) += 1;
  if (std::fabs(flows(5) / Wd) > 0.35f) status(1) += 2;

  // 7. The window drop and the rest.
  windowDrop = C(4) > 0.0f ? flows(4) * flows(4) / (rho * C(4) * C(4)) : 0.0f;
  // Taken as a difference, so the two parts always add up to dP, including the averaged dP of mode
  // 1.
  restDrop = dP - windowDrop;

  // 8. Heat-transfer corrections of streams 1 and 2 for a vapour.
  if (pass >= 2 && x > 0.99f) {
    FArray<float, 2> Wc, Ac, Dc;
    for (int i = 1; i <= 2; ++i) {
      Wc(i) = flows(i);
      Ac(i) = A(i);
      Dc(i) = g.streamDiameter(i);
    }
    CSHLKC(Wc, Ac, Dc, phase == 0 ? muL : muG, Pr, L, corrections);
  }
}

void CSHLFS(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, int duty,
            float A1, float A2, float D1, float D2, float L1, float L2, float a, float b, float c,
            float dd, float ee, float count, float& dP, float& W1, float& W2, int& status) {
  W1 = W;
  W2 = 0.0f;
  dP = 0.0f;
  // Refusal is preset with the whole flow in channel 1, so the input check can return at once with
  // defined results.
  status = kShellFlowRefused;
  // 1. Properties of the phase.
  const float rho = phase == 1 ? rhoG : rhoL;
  const float mu = phase == 1 ? muG : muL;
  if (!(A1 > 0.0f) || !(rho > 0.0f) || !(mu > 0.0f) || W < 0.0f) return;
  status = kShellFlowConverged;
  if (W == 0.0f) return;

  float K1 = 0.0f;
  auto friction = [&](float Wi, float Ai, float Di, float Li) {
    float Re = 0.0f, f = 0.0f, phi2 = 1.0f;
    CTSFTP(Di, Wi, Ai, x, muL, muG, rhoL, rhoG, Re, f, phi2, phase, kPlainTubeChannel, duty);
    return f * Li;
  };
  if (A2 > 0.0f) {
    // 2, 3. Equal drops in the two channels.
    W1 = W * A1 / (A1 + A2);
    W2 = W - W1;
    float change = 1.0f;
    int pass = 0;
    for (pass = 1; pass <= kChannelPasses; ++pass) {
      K1 = friction(W1, A1, D1, L1);
      const float K2 = friction(W2, A2, D2, L2);
      if (!(K1 > 0.0f) || !(K2 > 0.0f)) {
        W1 = W;
        W2 = 0.0f;
        status = kShellFlowRefused;
        return;
      }
      float next = 0.0f;
      if (pass <= kUndampedPasses) {
        // Equal drops mean W1^2 K1 / A1^2 = W2^2 K2 / A2^2, so R is W1 / W2. Example: A1 / A2 = 2
        // and K2 / K1 = 2.25 give R = 3, and W = 8 splits into 6 and 2.
        const float R = (A1 / A2) * std::sqrt(K2 / K1);
        next = W * R / (R + 1.0f);
      } else {
        const float dP1 = W1 * W1 * K1 / (2.0f * rho * A1 * A1);
        // The flow channel 2 would pass at channel 1's drop. Averaging the resulting share with
        // the old W1 damps a split that keeps swinging. Example: W = 10, W1 = 6 and W2p = 6 give a
        // share of 5 and a next value of 5.5.
        const float W2p = A2 * std::sqrt(2.0f * dP1 * rho / K2);
        next = ((W1 / (W1 + W2p)) * W + W1) / 2.0f;
      }
      change = W1 > 0.0f ? std::fabs(next - W1) / W1 : 0.0f;
      W1 = next;
      W2 = W - W1;
      if (change <= 0.01f) break;
    }
    // A break leaves pass at 40 or less; only a loop that runs out reaches 41.
    if (pass > kChannelPasses) {
      status = change > 0.15f   ? kShellFlowOff30
               : change > 0.05f ? kShellFlowOff10
                                : kShellFlowNotConverged;
    }
  }
  // K1 from the loop belongs to the flow before the last update, and without a second channel it
  // has not been evaluated yet.
  K1 = friction(W1, A1, D1, L1);
  if (!(K1 > 0.0f)) {
    status = kShellFlowRefused;
    return;
  }

  // 4. The further loss of the tube bundle's end.
  float extra = 0.0f;
  if (shellGeometry.tubeType != 3 && b > 0.0f && c > 0.0f && ee > 0.0f && count > 0.0f) {
    const float Re = a * W / (mu * b);
    if (Re > 0.0f) {
      const float m = dd / ee - 1.0f;
      // F is 1.22 when dd equals ee and falls towards 1 as their ratio moves away from 1.
      const float F = std::clamp(1.0f + 0.22f * std::exp(-0.02015f * m * m), 1.0f, 1.25f);
      const float Eu =
          (48732.0f * std::exp(-6.8915f * b / c) / Re + 1.2053f * std::exp(-1.6229f * b / c)) * F;
      // Based on the total flow W, not W1, so the split between the channels does not affect this
      // loss.
      extra = W * W * Eu / count / (2.0f * rho * b * b);
    }
  }

  // 5. The drop of channel 1 and the further loss.
  dP = W1 * W1 * K1 / (2.0f * rho * A1 * A1) + extra;
}

}  // namespace keld::engine
