#include "datamodel/writer/check_value_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

// |v| with up to `decimals` decimals, "#" digits only where significant: no
// leading zero before the point, no trailing zeros after it, the point kept.
// A single times a power of ten up to 10^4 is exact in a double, so a
// half-way digit rounds away from zero exactly.
std::string hashFixed(double v, int decimals) {
  const double scaled = std::floor(std::fabs(v) * std::pow(10.0, decimals) + 0.5);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", scaled);
  std::string digits = buf;
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
  std::string s = digits.substr(0, digits.size() - d) + "." + digits.substr(digits.size() - d);
  while (s.back() == '0')
    s.pop_back();
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return s;
}

// |v| as a mantissa of up to `decimals` "#" decimals and an exponent of at
// least two digits that carries a sign only when negative ("E-00"). The
// digits are rounded on the single's exact decimal expansion, half away from
// zero.
std::string hashExponent(double v, int decimals) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.80e", std::fabs(v));
  const std::string s = buf;
  const std::size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  const std::string all = s.substr(0, 1) + s.substr(2, e - 2);
  const std::size_t keep = static_cast<std::size_t>(decimals) + 1;
  std::string digits = all.substr(0, keep);
  if (all[keep] >= '5') {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9')
      digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, "1");
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
  while (mantissa.back() == '0')
    mantissa.pop_back();
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "E%s%02d", exponent < 0 ? "-" : "", std::abs(exponent));
  return mantissa + ebuf;
}

std::string formatted(const float& value, bool pointFound) {
  std::string s = trimBlanks(generalText(value));
  std::size_t n = s.size();
  bool negative = value < 0;
  if (value == 0 || !std::isfinite(value) || (!negative && n <= 4) || (negative && n <= 5))
    return s;
  std::string sign = negative ? "-" : "";
  if (s.find('E') != std::string::npos)
    return negative ? "(" + hashExponent(value, 3) + ")" : hashExponent(value, 4);
  std::size_t dot = s.find('.');
  int p = dot == std::string::npos || !pointFound ? 0 : static_cast<int>(dot) + 1;
  if (negative && p > 0) --p;
  if (p >= 5 && p <= 10) return sign + hashFixed(value, 0);
  if (p >= 1 && p <= 4) return sign + hashFixed(value, 5 - p);
  return sign + hashExponent(value, 3);
}

}  // namespace

std::string fn_sFormatCheckValue(const float& value, const std::string& decimalSeparator) {
  std::string s = formatted(value, decimalSeparator == ".");
  if (decimalSeparator == ".") return s;
  if (std::size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, decimalSeparator);
  return s;
}

}  // namespace keld::datamodel
