#include "datamodel/writer/check_value_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

// |v| with up to `decimals` decimals, "#" digits only where significant: no
// leading zero before the point, no trailing zeros after it, the point kept.
std::string hashFixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  std::string s = buf;
  if (s.find('.') == std::string::npos) s += '.';
  while (s.back() == '0') s.pop_back();
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return s;
}

// |v| as a mantissa of up to `decimals` "#" decimals and an exponent of at
// least two digits that carries a sign only when negative ("E-00").
std::string hashExponent(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", decimals, std::fabs(v));
  std::string s = buf;
  std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  int exponent = std::atoi(s.c_str() + e + 1);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  while (mantissa.back() == '0') mantissa.pop_back();
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "E%s%02d", exponent < 0 ? "-" : "", std::abs(exponent));
  return mantissa + ebuf;
}

}  // namespace

std::string fn_sFormatCheckValue(const float& value) {
  std::string s = trimBlanks(generalText(value));
  std::size_t n = s.size();
  bool negative = value < 0;
  if (value == 0 || (!negative && n <= 4) || (negative && n <= 5)) return s;
  std::string sign = negative ? "-" : "";
  if (s.find('E') != std::string::npos)
    return negative ? "(" + hashExponent(value, 3) + ")" : hashExponent(value, 4);
  std::size_t dot = s.find('.');
  int p = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
  if (negative && p > 0) --p;
  if (p >= 5 && p <= 10) return sign + hashFixed(value, 0);
  if (p >= 1 && p <= 4) return sign + hashFixed(value, 5 - p);
  return sign + hashExponent(value, 3);
}

}  // namespace keld::datamodel
