/*
 * Solves the RKS equation for one stream's composition and derives molar volumes and departures
 * from it, with the component constants and interaction parameters read from the common block
 * ppcmpd. PPRKSP drives the work: PPRKSV builds the mixture parameters and solves the cubic, and
 * the chosen root goes to PPRKSH for the enthalpy departure. The same pair runs again at t - 1 to
 * give the heat-capacity departure. ppcmpd must therefore be filled before a call.
 */
#include "engine/propcalc/pprks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propdata/numeric_kernels.h"

namespace keld::engine {
namespace {

constexpr float kR = 8314.3f;

float soaveM(float omega) { return 0.48f + 1.574f * omega - 0.176f * omega * omega; }

float xOf(std::span<const float> x, int first, int i) {
  return x[static_cast<std::size_t>(i - first)];
}

}  // namespace

void PPRKSV(int first, int last, float t, float p, std::span<const float> x, float& vl, float& vv,
            float& am, float& bm, RksPairMatrix& a, RksPairMatrix& b, int& phase) {
  const PPCMPD& c = ppcmpd;
  // 1. Pure-component parameters on the diagonal (Soave's Omega_a is
  // published as 0.42747; this package uses 0.42748), then the pairs:
  // a(i,j) = sqrt(a(i) a(j)) (1 - k) with k = KIJ(larger index, smaller index),
  // b(i,j) = (b(i) + b(j)) / 2.
  for (int i = first; i <= last; ++i) {
    const float tc = c.TCRIT(i);
    const float pc = c.PCRIT(i);
    // s is the square root of Soave's temperature correction: exactly 1 at t = tc, and above 1 at
    // lower temperatures when m is positive.
    const float s = 1.0f + soaveM(c.OMEGA(i)) * (1.0f - std::sqrt(t / tc));
    a(i, i) = 0.42748f * kR * kR * tc * tc / pc * (s * s);
    b(i, i) = 0.08664f * kR * tc / pc;
  }
  for (int i = first; i <= last; ++i) {
    // j stays below i, so KIJ is read with the larger index first and the result is mirrored. The
    // diagonal must be complete before this loop starts.
    for (int j = first; j < i; ++j) {
      const float aij = std::sqrt(a(i, i) * a(j, j)) * (1.0f - c.KIJ(i, j));
      const float bij = (b(i, i) + b(j, j)) / 2.0f;
      a(i, j) = a(j, i) = aij;
      b(i, j) = b(j, i) = bij;
    }
  }

  // 2. Mixture parameters.
  am = 0.0f;
  bm = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float xi = xOf(x, first, i);
    if (xi < 1.0e-10f) continue;
    for (int j = first; j <= last; ++j) {
      const float xj = xOf(x, first, j);
      if (xj < 1.0e-10f) continue;
      am += xi * xj * a(i, j);
      bm += xi * xj * b(i, j);
    }
  }

  // 3. The volume cubic v^3 - (RT/p) v^2 + ((am - RT bm)/p - bm^2) v - am bm/p = 0.
  const float rt = kR * t;
  const float coef[4] = {-am * bm / p, (am - rt * bm) / p - bm * bm, -rt / p, 1.0f};
  float roots[3] = {0.0f, 0.0f, 0.0f};
  int count = 0;
  CUBSLV(coef, roots, count);

  // 4, 5. Liquid-like and vapour-like roots; a single root is classed by the
  // pseudo-critical point of the mixture (c = 2^(1/3) - 1).
  vl = roots[0];
  vv = roots[2];
  phase = kRksThreeRoots;
  if (count != 3) {
    vv = vl = roots[0];
    constexpr float cc = 0.259921f;
    // 3 cc^2 = 0.2027 equals 0.08664 / 0.42748, so a pure component at its critical temperature
    // gets tpc = tc; vpc comes to about 3.85 bm.
    const float tpc = 3.0f * cc * cc * am / (kR * bm);
    const float vpc = bm / cc;
    phase = (vl < vpc && t < tpc) ? kRksLiquidLike : kRksVapourLike;
  }
}

void PPRKSH(int first, int last, float t, float p, float v, std::span<const float> x, float& hdep) {
  const PPCMPD& c = ppcmpd;
  const float rt = kR * t;
  const float z = p * v / rt;
  std::array<float, kPpComponents + 1> m{}, s{}, d{};
  float bm = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float tc = c.TCRIT(i);
    const float bi = 0.0866404f * kR * tc / c.PCRIT(i);
    const float xi = xOf(x, first, i);
    // The linear sum gives the same bm as PPRKSV's pair averages when the fractions add up to 1.
    if (xi > 1.0e-10f) bm += xi * bi;
    m[i] = soaveM(c.OMEGA(i));
    s[i] = std::sqrt(bi);
    const float q = std::sqrt(t / tc);
    // d is s of PPRKSV divided by sqrt(t / tc). With it, s[i]^2 d[i]^2 0.42748 / 0.0866404 is a(i)
    // / (RT), so the pair matrices are not needed here.
    d[i] = (1.0f + m[i] * (1.0f - q)) / q;
  }
  // S1 = am / (RT), S2 = T (dam/dT) / (RT).
  float s1 = 0.0f, s2 = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float xi = xOf(x, first, i);
    for (int j = first; j <= last; ++j) {
      const float xj = xOf(x, first, j);
      float tt = 0.0f;
      if (xi > 1.0e-10f && xj > 1.0e-10f)
        tt = xi * xj * (1.0f - c.KIJ(i, j)) * s[i] * s[j] * d[i] * d[j] * 0.42748f / 0.0866404f;
      s1 += tt;
      s2 += -(m[j] / d[j] + m[i] / d[i]) * tt / 2.0f;
    }
  }
  // bm divides here, so at least one fraction must exceed 1E-10.
  hdep = rt * (z - 1.0f - std::log((v + bm) / v) * (s1 - s2) / bm);
}

void PPRKSP(int first, int last, int selector, int mode, float t, float p, std::span<const float> x,
            float& v, float& hdep, float& cpdep) {
  hdep = 0.0f;
  cpdep = 0.0f;
  if (p < 100.0f && selector == kRksVapourRoot) {
    // The floor on p keeps the volume finite at zero pressure.
    v = kR * t / std::max(p, 1.0e-6f);
    return;
  }
  // Working storage, as the engine keeps it between calls.
  static RksPairMatrix a, b;
  float vl = 0.0f, vv = 0.0f, am = 0.0f, bm = 0.0f;
  int phase = 0;
  PPRKSV(first, last, t, p, x, vl, vv, am, bm, a, b, phase);
  v = (selector == kRksLiquidRoot) ? vl : vv;
  if (mode == 1) return;
  // t must exceed 1 K, because PPRKSH divides by sqrt(tm / tc).
  const float tm = t - 1.0f;
  PPRKSV(first, last, tm, p, x, vl, vv, am, bm, a, b, phase);
  const float vm = (selector == kRksLiquidRoot) ? vl : vv;
  float hm = 0.0f;
  PPRKSH(first, last, t, p, v, x, hdep);
  PPRKSH(first, last, tm, p, vm, x, hm);
  // The step is 1 K, so the plain difference already is the derivative.
  cpdep = hdep - hm;
}

}  // namespace keld::engine
