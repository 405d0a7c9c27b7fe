#include "app/design/calc_guard.h"

#include <cfloat>
#include <cmath>

namespace keld::app::design {

void calcError() { throw CalcError{}; }

double finite(double v) {
  if (!std::isfinite(v)) calcError();
  return v;
}

double divide(double a, double b) {
  if (b == 0.0) calcError();
  return finite(a / b);
}

double logOf(double x) {
  if (!(x > 0.0)) calcError();
  return finite(std::log(x));
}

double rootOf(double x) {
  if (!(x >= 0.0)) calcError();
  return finite(std::sqrt(x));
}

double power(double base, double exponent) {
  finite(base);
  finite(exponent);
  if (base < 0.0 && exponent != std::floor(exponent)) calcError();
  if (base == 0.0 && exponent < 0.0) calcError();
  return finite(std::pow(base, exponent));
}

float single(double v) {
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX)) calcError();
  return static_cast<float>(v);
}

std::int16_t int16(double v) {
  if (!std::isfinite(v) || v < -32768.0 || v > 32767.0) calcError();
  return static_cast<std::int16_t>(v);
}

std::int16_t intDown(double v) { return int16(std::floor(finite(v))); }

std::int16_t roundEven(double v) { return int16(std::nearbyint(finite(v))); }

}  // namespace keld::app::design
