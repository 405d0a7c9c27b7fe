#include "engine/propdata/numeric_kernels.h"

#include <cmath>
#include <utility>

namespace keld::engine {

namespace {

constexpr float kTiny = 1.0e-35f;

// Roots 2 and 3 from x^2 + q x + p = 0 beside root 1; sorts all three when
// they are real.
void quadratic(float q, float p, std::span<float> r, int& count) {
  const float d = q * q - 4.0f * p;
  if (d < 0.0f) {
    r[1] = -q / 2.0f;
    r[2] = std::sqrt(-d) / 2.0f;
    count = 1;
    return;
  }
  r[2] = -(std::sqrt(d) + std::fabs(q)) * (q >= 0.0f ? 0.5f : -0.5f);
  r[1] = std::fabs(r[2]) > kTiny ? p / r[2] : 0.0f;
  if (r[0] > r[1]) std::swap(r[0], r[1]);
  if (r[1] > r[2]) {
    const float t = r[2];
    r[2] = r[1];
    if (t < r[0]) {
      r[1] = r[0];
      r[0] = t;
    } else {
      r[1] = t;
    }
  }
  count = 3;
}

}  // namespace

// The cubic is brought to y^3 + 3Q y + R = 0 with x = y - a. With three real
// roots the first comes from the trigonometric form; with one, from Cardano's
// form with one Newton step on the cube root. The other two follow from the
// quadratic left after dividing the first one out.
void CUBSLV(std::span<const float> c, std::span<float> r, int& count) {
  const float c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
  if (std::fabs(c3) < kTiny) {
    if (std::fabs(c2) < kTiny) {
      r[0] = std::fabs(c1) > kTiny ? -c0 / c1 : kNoRoot;
      r[1] = kNoRoot;
      r[2] = kNoRoot;
      count = 3;
      return;
    }
    r[0] = kNoRoot;
    quadratic(c1 / c2, c0 / c2, r, count);
    return;
  }
  if (std::fabs(c0) < kTiny) {
    r[0] = 0.0f;
    quadratic(c2 / c3, c1 / c3, r, count);
    return;
  }

  const float a = c2 / (3.0f * c3);
  const float b = c1 / (3.0f * c3);
  const float cc = c0 / c3;
  const float Q = b - a * a;
  const float R = cc - a * (2.0f * Q + b);
  const float D = 4.0f * Q * Q * Q + R * R;

  float x1 = 0.0f;
  if (D < 0.0f) {
    const float r1 = -2.0f * std::sqrt(-Q);
    const float rr = R / (Q * r1);
    float phi = (2.0f / 3.0f) * std::atan2(std::sqrt(1.0f - rr), std::sqrt(1.0f + rr));
    if (a < 0.0f) phi += 2.0943952f;
    x1 = r1 * std::cos(phi) - a;
  } else {
    const float S = std::sqrt(D);
    const float T = (std::fabs(R) + S) / 2.0f;
    float u = std::cbrt(T);
    if (!(u > 0.0f)) {
      r[0] = r[1] = r[2] = -a;
      count = 3;
      return;
    }
    u = u - (u * u * u - T) / (3.0f * u * u);
    const float W = std::fabs(Q) + u * u;
    const float Z = 1.0f / ((Q / u) * (Q / u) + W);
    float V = 0.0f;
    float P = 0.0f;
    if (Q >= 0.0f) {
      V = W / u;
      P = R * Z;
    } else {
      V = S * Z;
      P = (R < 0.0f ? -1.0f : 1.0f) * W / u;
    }
    if (P * a < 0.0f) {
      r[1] = P / 2.0f - a;
      r[2] = 0.8660254f * std::fabs(V);
      r[0] = -cc / (r[1] * r[1] + r[2] * r[2]);
      count = 1;
      return;
    }
    x1 = -(P + a);
  }

  r[0] = x1;
  const float p = -cc / x1;
  const float q = std::fabs(cc) >= std::fabs(x1 * x1 * x1) ? 3.0f * a + x1 : (p - 3.0f * b) / x1;
  quadratic(q, p, r, count);
}

}  // namespace keld::engine
