#include "datamodel/model/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace keld::datamodel {

namespace {

// Drops trailing zeros of the fraction (and a point left alone) of a fixed text.
std::string stripFraction(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// An exponent written as the system writes it: "E", a sign and at least two digits.
std::string exponentPart(int exponent) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return buffer;
}

std::string applySeparator(std::string text, char decimalSeparator) {
  if (decimalSeparator != '.')
    for (char& c : text)
      if (c == '.') c = decimalSeparator;
  return text;
}

}  // namespace

namespace {

// The shortest text of up to `digits` significant digits, in exponent form
// when the decimal exponent is below -4 or not below `digits`.
std::string shortestText(double v, int digits, char decimalSeparator) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0.0) return "0";
  char buffer[64];
  // The significant digits fix the decimal exponent of the rounded value.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, v);
  std::string e(buffer);
  std::size_t pos = e.find('e');
  int exponent = std::atoi(e.c_str() + pos + 1);
  std::string text;
  if (exponent < -4 || exponent > digits - 1) {
    std::string mantissa = stripFraction(e.substr(0, pos));
    text = mantissa + exponentPart(exponent);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*f", digits - 1 - exponent, v);
    text = stripFraction(buffer);
  }
  return applySeparator(text, decimalSeparator);
}

}  // namespace

std::string generalText(float value, char decimalSeparator) {
  return shortestText(value, 7, decimalSeparator);
}

std::string doubleText(double value) { return shortestText(value, 15, '.'); }

std::string fixed3Text(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
  return buffer;
}

std::string exponent3Text(float value) {
  double v = value;
  if (v == 0.0) return "0.000E+00";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3e", v);
  std::string e(buffer);
  std::size_t pos = e.find('e');
  int exponent = std::atoi(e.c_str() + pos + 1);
  return e.substr(0, pos) + exponentPart(exponent);
}

std::string upTo7DecimalsText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7f", static_cast<double>(value));
  std::string text = stripFraction(buffer);
  if (text == "-0") text = "0";
  return text;
}

std::string integerText(long long value) { return std::to_string(value); }

std::string signedNumberText(long long value) {
  return (value >= 0 ? " " : "") + std::to_string(value);
}

namespace {

// Length of the number at the start of `s` from `i` (0 when there is none).
std::size_t numberLength(std::string_view s, std::size_t i) {
  std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9')
    ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
      ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9')
      ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i - start;
}

// The double of a number of at most 15 significant digits and a decimal
// exponent of at most 22 either way, by one operation on two exact doubles:
// the double nearest to the decimal number, as strtod gives it. False for
// any other number (`s` is a whole number as numberLength takes it).
bool exactDecimal(std::string_view s, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::uint64_t mantissa = 0;
  int significant = 0, scale = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (point) --scale;
    if (mantissa == 0 && c == '0') continue;
    if (++significant > 15) return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (i < s.size()) {  // the exponent
    ++i;
    bool minus = false;
    if (s[i] == '+' || s[i] == '-') minus = s[i++] == '-';
    int exponent = 0;
    for (; i < s.size(); ++i) {
      if (exponent > 999) return false;
      exponent = exponent * 10 + (s[i] - '0');
    }
    scale += minus ? -exponent : exponent;
  }
  double v;
  if (mantissa == 0) {
    v = 0.0;
  } else if (scale >= 0 && scale <= 22) {
    v = static_cast<double>(mantissa) * kPowers[scale];
  } else if (scale < 0 && scale >= -22) {
    v = static_cast<double>(mantissa) / kPowers[-scale];
  } else {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

// The number `s` (a whole number as numberLength takes it) as a double.
double parseNumber(std::string_view s) {
  double v;
  if (exactDecimal(s, v)) return v;
  const std::string digits(s);
  v = std::strtod(digits.c_str(), nullptr);
  if (std::isinf(v)) v = v < 0 ? -DBL_MAX : DBL_MAX;
  return v;
}

}  // namespace

float clampedSingle(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

double readLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  std::size_t length = numberLength(text, i);
  if (length == 0) return 0.0;
  return parseNumber(text.substr(i, length));
}

bool isNumericText(std::string_view text) {
  const std::string_view t = trimmedBlanks(text);
  if (t.empty()) return false;
  return numberLength(t, 0) == t.size();
}

bool numericValue(std::string_view text, double& value) {
  const std::string_view t = trimmedBlanks(text);
  if (t.empty() || numberLength(t, 0) != t.size()) return false;
  value = parseNumber(t);
  return true;
}

std::string trimBlanks(const std::string& text) { return std::string(trimmedBlanks(text)); }

std::string padTo(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ' ');
}

}  // namespace keld::datamodel
