/*
 * Locates a flow on one of two maps from its Martinelli parameter and dimensionless vapour
 * velocity u. Xtt selects a band, and within it u is compared with boundary polynomials in y =
 * 1/Xtt to choose the pattern code. Where a band supplies a boundary velocity ub, it replaces the
 * default of 20. The definition of u is then inverted to turn ub back into the mass velocity Gb.
 * No state is kept between calls.
 */
#include "engine/correlations/csfmap.h"

#include <algorithm>
#include <cmath>

namespace keld::engine {

namespace {
constexpr float kGravity = 9.81f;
// Xtt of a stream without vapour, far beyond the maps.
constexpr float kLiquidXtt = 1.0e30f;

// Boundary curves of the two maps in y = 1/Xtt.
float B1(float y) {
  return 0.22433f * y + 0.02056f - 0.008630219f * y * y + 0.000150667f * y * y * y -
         9.14939e-7f * y * y * y * y;
}
float B2(float y) { return 18.8054f * y - 4.2369f - 23.5816f * y * y + 10.3684f * y * y * y; }
float B3(float y) { return 2.0733f * y - 2.823328f * y * y + 2.41898f * y * y * y; }
float B4(float y) { return 0.1793f * y + 1.2244f - 0.00864747f * y * y + 0.000128097f * y * y * y; }
float H1(float y) { return 0.86506f * y - 0.03013f - 0.10834f * y * y + 0.00786774f * y * y * y; }
float H2(float y) { return 106.67f - 63.883f * y + 13.0204f * y * y - 0.88554f * y * y * y; }
float H3(float y) {
  return 2.73729f - 0.205223f * y + 0.0091001f * y * y - 0.0001377247f * y * y * y;
}
}  // namespace

void CSFMAP(float G, float x, const PropertyPoint& record, float L, float& Gb, int orientation,
            int& pattern, FArray<int, 6>& flags, int& status) {
  // 1-3. Martinelli parameter and dimensionless vapour velocity.
  status = 0;
  flags.fill(0);
  const float rhoL = record(1);
  const float muL = record(3);
  const float rhoV = record(11);
  const float muV = record(13);
  float Xtt = kLiquidXtt;
  if (x >= 1.0f) {
    Xtt = 0.0f;
  } else if (x > 0.0f && rhoL > 0.0f && rhoV > 0.0f && muV > 0.0f && muL > 0.0f) {
    // With x = 0.5, rhoV/rhoL = 0.01 and muL/muV = 10 this gives 1 * 0.1 * 1.259 = 0.126, so y is
    // about 7.9.
    Xtt = std::pow((1.0f - x) / x, 0.9f) * std::sqrt(rhoV / rhoL) * std::pow(muL / muV, 0.1f);
  }
  // The floor keeps y finite at 1.0e6 for a stream of vapour alone, where Xtt is 0.
  const float y = 1.0f / std::max(Xtt, 1.0e-6f);
  const float scale2 = 2.0f * L * kGravity * rhoV * (rhoL - rhoV);
  // A zero scale, as when rhoL does not exceed rhoV, makes u 0 and leaves Gb unwritten.
  const float scale = scale2 > 0.0f ? std::sqrt(scale2) : 0.0f;
  const float u = scale > 0.0f ? x * G / scale : 0.0f;

  // 4-6. The map; within a region a later test overrides an earlier one.
  float ub = 20.0f;
  if (orientation == kBundleMapVertical) {
    // Range flags do not stop the search; the bands below still assign a pattern.
    if (Xtt < 0.013f || Xtt > 14.1f) flags(1) = 1;
    if (u > 3.2f) flags(2) = 1;
    if (Xtt < 0.026f) {
      pattern = u > B1(y) ? 1 : 3;
    } else if (Xtt < 0.78f) {
      if (u >= B4(y)) pattern = 1;
      if (u <= B1(y)) pattern = 3;
      if (u > B1(y) && u < B4(y)) pattern = 2;
    } else if (Xtt < 1.03f) {
      // At Xtt = 0.9 the curves B1, B4 and B2 are about 0.26, 1.41 and 1.77, so rising u passes
      // through patterns 3, 2, 1 and 4.
      if (u >= B2(y)) pattern = 4;
      if (u <= B1(y)) pattern = 3;
      if (u > B1(y) && u < B4(y)) {
        pattern = 2;
        ub = B2(y);
      }
      if (u > B4(y) && u < B2(y)) {
        pattern = 1;
        ub = B2(y);
      }
    } else if (Xtt < 1.7f) {
      if (u <= B1(y)) pattern = 3;
      if (u >= B2(y)) pattern = 4;
      if (u > B1(y) && u < B2(y)) {
        pattern = 2;
        ub = B2(y);
      }
    } else if (Xtt < 2.0f) {
      if (u > B2(y)) {
        pattern = 4;
      } else {
        pattern = 2;
        ub = B2(y);
      }
    } else if (u > B3(y)) {
      pattern = 4;
    } else {
      // A liquid stream with x = 0 ends here, since u = 0 stays below the tiny positive
      // B3(1.0e-30).
      pattern = 2;
      ub = B3(y);
    }
  } else if (orientation == kBundleMapHorizontal) {
    if (Xtt < 0.033f || Xtt > 2.3f) flags(1) = 1;
    if (u > 3.2f) flags(2) = 1;
    if (Xtt < 0.17f) {
      if (u >= H3(y)) {
        pattern = 1;
      } else {
        pattern = 5;
        flags(3) = 1;
      }
    } else if (Xtt < 0.24f) {
      if (u >= H2(y)) {
        pattern = 1;
      } else {
        pattern = 5;
        flags(3) = 1;
      }
    } else if (Xtt < 0.26f) {
      if (u >= H2(y)) pattern = 1;
      if (u <= H1(y)) {
        pattern = 5;
        ub = H1(y);
        flags(3) = 1;
      }
      if (u > H1(y) && u < H2(y)) pattern = 4;
    } else if (u >= H1(y)) {
      pattern = 4;
    } else {
      pattern = 5;
      ub = H1(y);
      flags(3) = 1;
    }
  }

  // 7, 8.
  if (x > 1.0e-6f && scale > 0.0f) Gb = ub * scale / x;
  for (int i = 1; i <= 6; ++i)
    if (flags(i) != 0) status = 1;
}

}  // namespace keld::engine
