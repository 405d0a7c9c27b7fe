#include "engine/correlations/ctbeul.h"

#include <algorithm>
#include <cmath>

namespace keld::engine {

namespace {

// Euler number per row of a plain-tube bank, Eu = sum c_k z^k (k = 0..4)
// with z = 1 / Re, or z = Re where `inRe` is set, over lowRe <= Re < highRe:
// Zukauskas, A. and Ulinskas, R., "Efficiency parameters for heat transfer in
// tube banks", Heat Transfer Engineering 5 (1983), and their tables for
// in-line banks with equal pitches (a = b) and staggered banks in equilateral
// triangles, as given in the Heat Exchanger Design Handbook, section 2.2.4.
struct EulerRange {
  float lowRe;
  float highRe;
  bool inRe;
  double c[5];
};

struct EulerTable {
  float ratio;
  int count;
  EulerRange range[3];
};

constexpr EulerTable kInLine[4] = {
    {1.25f,
     2,
     {{3.0f, 2.0e3f, false, {0.272, 0.207e3, 0.102e3, -0.286e3, 0.0}},
      {2.0e3f, 2.0e6f, false, {0.267, 0.249e4, -0.927e7, 0.10e11, 0.0}}}},
    {1.5f,
     2,
     {{3.0f, 2.0e3f, false, {0.263, 0.867e2, -0.202e1, 0.0, 0.0}},
      {2.0e3f, 2.0e6f, false, {0.235, 0.197e4, -0.124e8, 0.312e11, -0.274e14}}}},
    {2.0f,
     2,
     {{7.0f, 800.0f, false, {0.188, 0.566e2, -0.646e3, 0.601e4, -0.183e5}},
      {800.0f, 2.0e6f, true, {0.247, -0.595e-6, 0.150e-12, -0.137e-19, 0.396e-27}}}},
    {2.5f, 1, {{600.0f, 2.0e6f, false, {0.177, 0.311e3, -0.385e5, 0.193e7, -0.348e8}}}},
};

constexpr EulerTable kStaggered[4] = {
    {1.25f,
     2,
     {{3.0f, 1.0e3f, false, {0.795, 0.247e3, 0.335e3, -0.155e4, 0.241e4}},
      {1.0e3f, 2.0e6f, false, {0.245, 0.339e4, -0.984e7, 0.132e11, -0.599e13}}}},
    {1.5f,
     2,
     {{3.0f, 1.0e3f, false, {0.683, 0.111e3, -0.973e2, 0.426e3, -0.574e3}},
      {1.0e3f, 2.0e6f, false, {0.203, 0.248e4, -0.758e7, 0.104e11, -0.482e13}}}},
    {2.0f,
     3,
     {{7.0f, 100.0f, false, {0.713, 0.448e2, -0.126e3, -0.582e3, 0.0}},
      {100.0f, 1.0e4f, false, {0.343, 0.303e3, -0.717e5, 0.880e7, -0.380e9}},
      {1.0e4f, 2.0e6f, false, {0.162, 0.181e4, 0.792e8, -0.165e13, 0.872e16}}}},
    {2.5f,
     2,
     {{100.0f, 5.0e3f, false, {0.330, 0.989e2, -0.148e5, 0.192e7, -0.862e8}},
      {5.0e3f, 2.0e6f, false, {0.119, 0.498e4, -0.507e8, 0.251e12, -0.463e15}}}},
};

// Euler number of one table at Re (within its limits).
double eulerNumber(const EulerTable& t, float Re) {
  int k = 0;
  while (k + 1 < t.count && Re >= t.range[k].highRe)
    ++k;
  const EulerRange& r = t.range[k];
  const double z = r.inRe ? static_cast<double>(Re) : 1.0 / static_cast<double>(Re);
  double sum = 0.0;
  for (int i = 4; i >= 0; --i)
    sum = sum * z + r.c[i];
  return sum;
}

// In-line arrangement correction at the ratio parameter r = (a - 1) / (b -
// 1): Zukauskas's forms at Re 1E3, 1E4, 1E5 and 1E6, linear in log Re between
// them and held outside.
float inLineCorrection(float Re, float r) {
  const float k[4] = {1.009f * std::pow(r, -0.744f), 1.007f * std::pow(r, -0.655f),
                      1.004f * std::pow(r, -0.539f), 1.218f - 0.297f * r + 0.0265f * r * r};
  const float position = std::clamp(std::log10(Re) - 3.0f, 0.0f, 3.0f);
  const int i = std::min(static_cast<int>(position), 2);
  const float t = position - static_cast<float>(i);
  return k[i] + t * (k[i + 1] - k[i]);
}

// Staggered arrangement correction at r = a / b: 1 below 1.25, else 0.93
// r^0.48 (Zukauskas's form for the wider-than-equilateral banks).
float staggeredCorrection(float r) { return r < 1.25f ? 1.0f : 0.93f * std::pow(r, 0.48f); }

}  // namespace

void CTBEUL(float W, float A, float rho, float mu, float muW, float d, float pT, float pL, int N,
            int arrangement, int heating, float& dP, int& status, float& value, float& low,
            float& high) {
  dP = value = low = high = 0.0f;
  status = kEulerInputRefused;
  const bool inLine = arrangement == kInLineBank;
  if (!inLine && arrangement != kStaggeredBank) return;
  if (!(W >= 0.0f) || !(A > 0.0f) || !(rho > 0.0f) || !(mu > 0.0f) || !(muW > 0.0f) ||
      !(d > 0.0f) || !(pL > 0.0f) || N < 0)
    return;

  // 1. Velocity, Reynolds number and pitch ratios.
  const float u = W / (A * rho);
  const float Re = u * rho * d / mu;
  const float a = pT / d;
  const float b = pL / d;

  // 2. Validity of the pitch ratios.
  auto outOfPitch = [&](float ratio) {
    if (ratio >= 1.25f && ratio <= 2.5f) return false;
    status = kEulerPitchOutOfRange;
    value = ratio;
    low = 1.25f;
    high = 2.5f;
    return true;
  };
  if (outOfPitch(a) || (inLine && outOfPitch(b))) return;

  // 3. The tables bracketing the ratio and the Reynolds range they share.
  const EulerTable* tables = inLine ? kInLine : kStaggered;
  int j = 0;
  while (j < 2 && a > tables[j + 1].ratio)
    ++j;
  const EulerTable& t1 = tables[j];
  const EulerTable& t2 = tables[j + 1];
  const bool single = a <= t1.ratio || a >= t2.ratio;
  const EulerTable& only = a >= t2.ratio ? t2 : t1;
  const float lowRe = single ? only.range[0].lowRe : std::max(t1.range[0].lowRe, t2.range[0].lowRe);
  const float highRe = 2.0e6f;
  if (!(Re >= lowRe) || !(Re <= highRe)) {
    status = kEulerReynoldsOutOfRange;
    value = Re;
    low = lowRe;
    high = highRe;
    return;
  }
  double Eu = 0.0;
  if (single) {
    Eu = eulerNumber(only, Re);
  } else {
    const double e1 = eulerNumber(t1, Re);
    const double e2 = eulerNumber(t2, Re);
    if (!(e1 > 0.0) || !(e2 > 0.0)) {
      status = kEulerReynoldsOutOfRange;
      value = Re;
      low = lowRe;
      high = highRe;
      return;
    }
    const double s = std::log(a / t1.ratio) / std::log(t2.ratio / t1.ratio);
    Eu = std::exp(std::log(e1) + s * (std::log(e2) - std::log(e1)));
  }

  // 4. Arrangement correction.
  float k = inLine ? inLineCorrection(Re, (a - 1.0f) / (b - 1.0f)) : staggeredCorrection(a / b);

  // 5. Viscosity correction, by the direction of the heat flow.
  const float p = heating == 1 ? 0.776f * std::exp(-0.545f * std::pow(Re, 0.256f))
                               : 0.968f * std::exp(-1.076f * std::pow(Re, 0.196f));
  k *= std::pow(muW / mu, p);

  // 6. Pressure drop.
  dP = static_cast<float>(N) * static_cast<float>(Eu) * k * rho * u * u / 2.0f;
  status = kEulerValid;
}

}  // namespace keld::engine
