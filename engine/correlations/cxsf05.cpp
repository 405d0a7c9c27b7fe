#include "engine/correlations/cxsf05.h"

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/last_call.h"

namespace keld::engine {

namespace {

// Constants C and m of plain-tube banks by Reynolds range (Re <= 300,
// 300 < Re <= 2E5, Re > 2E5) and layout (column 1 any layout but in-line,
// column 2 in-line).
constexpr float kC[3][2] = {{1.309f, 0.742f}, {0.273f, 0.211f}, {0.124f, 0.116f}};
constexpr float kM[3][2] = {{0.36f, 0.431f}, {0.635f, 0.651f}, {0.7f, 0.7f}};

// Row factors of rows 1 to 12 (row-correction mode 0).
constexpr float kRowFactor[12][2] = {
    {0.65f, 0.73f}, {0.88f, 0.89f}, {1.01f, 0.97f}, {1.06f, 1.01f}, {1.08f, 1.04f}, {1.08f, 1.06f},
    {1.07f, 1.07f}, {1.07f, 1.08f}, {1.06f, 1.08f}, {1.06f, 1.07f}, {1.05f, 1.06f}, {1.05f, 1.04f}};

// The coefficient of the bulk state alone, before the wall and row factors.
// The element's second pass changes only the wall's Prandtl number, so the
// last call's value is kept.
float bulkCoefficient(float Re, float Pr, float k, float D, int range, int column) {
  static LastCall<6, float> kept;
  const auto key = inputWords(Re, Pr, k, D, range, column);
  if (const float* h = kept.find(key)) return *h;
  const float h = k * kC[range][column] * std::pow(Re, kM[range][column]) * std::pow(Pr, 0.34f) / D;
  kept.keep(key, h);
  return h;
}

}  // namespace

void CXSF05(int mode, float W, float A, float Pr, float Prw, float D, float k, float mu, int layout,
            int N, float& h, float& m) {
  const int column = layout == 3 ? 1 : 0;
  if (!(mu > 0.0f) || !(A > 0.0f) || !(D > 0.0f)) {
    h = 0.0f;
    m = kM[0][column];
    return;
  }
  const float Re = W * D / (mu * A);
  int range = 0;
  if (Re > 300.0f) ++range;
  if (Re > 2.0e5f) ++range;
  m = kM[range][column];
  if (!(Re > 0.0f) || !(Pr > 0.0f)) {
    h = 0.0f;
    return;
  }
  h = bulkCoefficient(Re, Pr, k, D, range, column);
  const float fp = Prw > 0.0f ? std::pow(Pr / Prw, 0.26f) : 1.0f;
  float fr = 1.0f;
  if (N > 0) {
    if (mode == 0)
      fr = N >= 13 ? (column == 1 ? 1.02f : 1.04f) : kRowFactor[N - 1][column];
    else if (mode == 1)
      fr =
          N < 20 ? 1.356f * static_cast<float>(N) / (1.26f * static_cast<float>(N) + 1.0f) : 1.035f;
  }
  h = fp * h * fr;
}

void CXSF04(float& h, float hp, float W, float A, float mu, float k, float Pr, int layout,
            float& n) {
  const float dr = cxgeom.finRootDiameter;
  const float dt = cxgeom.finTipDiameter;
  const float s = cxgeom.finSpacing;
  const float H = cxgeom.finHeight;
  const float t = cxgeom.finThickness;
  if (!(A > 0.0f) || !(mu > 0.0f) || !(Pr > 0.0f) || !(dr > 0.0f) || !(dt > 0.0f) || !(s > 0.0f) ||
      !(H > 0.0f) || !(t > 0.0f)) {
    h = 0.0f;
    n = 0.0f;
    return;
  }
  const float Re = dr * W / (A * mu);
  n = 0.0346f * std::log(dt / s) + 0.585f;
  h = 0.0f;
  if (Re > 0.0f) {
    const float nu = 0.292f * std::pow(Re, n) * std::pow(s / dt, 1.115f) * std::pow(Pr, 0.3333f) *
                     std::pow(s / H, 0.257f) * std::pow(dt / dr, 0.473f) * std::pow(t / s, 0.666f) *
                     std::pow(dt / t, 0.7717f);
    h = nu * k / dr;
  }
  if (layout == 3) h = 0.666f * h;
  if (Re < 2000.0f) h = std::fmax(h, 0.7f * hp);
}

}  // namespace keld::engine
