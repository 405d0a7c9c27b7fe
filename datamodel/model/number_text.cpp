#include "datamodel/model/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
std::size_t numberLength(const std::string& s, std::size_t i) {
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

double parseNumber(const std::string& s, std::size_t start, std::size_t length) {
  std::string digits = s.substr(start, length);
  double v = std::strtod(digits.c_str(), nullptr);
  if (std::isinf(v)) v = v < 0 ? -DBL_MAX : DBL_MAX;
  return v;
}

}  // namespace

float clampedSingle(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

double readLeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  std::size_t length = numberLength(text, i);
  if (length == 0) return 0.0;
  return parseNumber(text, i, length);
}

bool isNumericText(const std::string& text) {
  std::string t = trimBlanks(text);
  if (t.empty()) return false;
  return numberLength(t, 0) == t.size();
}

std::string_view trimmedBlanks(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Item texts are padded with blanks to their width: the blanks are passed
  // eight at a time.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  const auto eightBlanks = [](const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word == kEightBlanks;
  };
  while (end - begin >= 8 && eightBlanks(begin)) begin += 8;
  while (begin != end && *begin == ' ') ++begin;
  while (end - begin >= 8 && eightBlanks(end - 8)) end -= 8;
  while (end != begin && end[-1] == ' ') --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::string trimBlanks(const std::string& text) { return std::string(trimmedBlanks(text)); }

std::string padTo(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ' ');
}

}  // namespace keld::datamodel
