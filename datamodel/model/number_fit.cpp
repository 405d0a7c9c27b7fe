#include "datamodel/model/number_fit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

// A value rounded to `digits` significant digits: its sign, the digits and
// the decimal exponent of the first digit.
struct Rounded {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Rounded roundedTo(float value, int digits) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, static_cast<double>(value));
  const std::string e = buffer;
  Rounded r;
  r.negative = e[0] == '-';
  const std::size_t at = e.find('E');
  for (std::size_t k = r.negative ? 1 : 0; k < at; ++k)
    if (e[k] != '.') r.digits += e[k];
  r.exponent = std::atoi(e.c_str() + at + 1);
  return r;
}

std::string exponentText(int exponent, bool compact) {
  char buffer[16];
  if (compact)
    std::snprintf(buffer, sizeof buffer, "E%d", exponent);
  else
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return buffer;
}

// The forms of one rounding, in order of preference.
void formsOf(const Rounded& r, std::string (&out)[5]) {
  const std::string sign = r.negative ? "-" : "";
  const std::string& D = r.digits;
  const int d = static_cast<int>(D.size());
  const int e = r.exponent;
  std::string fixed, bare;
  if (e >= d - 1) {
    fixed = D + std::string(static_cast<std::size_t>(e - (d - 1)), '0');
  } else if (e >= 0) {
    fixed = D.substr(0, static_cast<std::size_t>(e + 1)) + "." +
            D.substr(static_cast<std::size_t>(e + 1));
  } else {
    bare = "." + std::string(static_cast<std::size_t>(-e - 1), '0') + D;
    fixed = "0" + bare;
  }
  const std::string mantissa = D.substr(0, 1) + (d > 1 ? "." + D.substr(1) : "");
  const std::string standard = mantissa + exponentText(e, false);
  const bool fixedFirst = fixed.size() <= standard.size();
  out[0] = sign + (fixedFirst ? fixed : standard);
  out[1] = sign + (fixedFirst ? standard : fixed);
  out[2] = sign + mantissa + exponentText(e, true);
  out[3] = sign + D + exponentText(e - (d - 1), true);
  out[4] = bare.empty() ? std::string() : sign + bare;
}

// The engine's deck reader takes at most 20 digits in all and refuses an
// exponent above 37 or one whose size with the digit count passes 37
// (exponent + digits + 1 > 37).
bool engineReads(const std::string& text) {
  int digits = 0, exponent = 0;
  bool inExponent = false;
  for (char c : text) {
    if (c == 'E') inExponent = true;
    if (c < '0' || c > '9') continue;
    ++digits;
    if (inExponent) exponent = 10 * exponent + (c - '0');
  }
  if (digits > 20 || exponent > 37) return false;
  return exponent == 0 || exponent + digits + 1 <= 37;
}

bool readsBackTo(const std::string& text, float value) {
  return static_cast<float>(readLeadingNumber(text)) == value;
}

}  // namespace

std::string fitNumberInColumns(float value, std::size_t width) {
  if (!std::isfinite(value) || width == 0) return {};
  if (value == 0.0F) return "0";
  // Forms the engine reads first; a value no such form holds (beyond about
  // 1E+36) gets the form this library reads.
  for (bool forTheEngine : {true, false}) {
    std::string best;
    // A single needs nine significant digits at most to read back exactly.
    for (int digits = 1; digits <= 9; ++digits) {
      std::string forms[5];
      formsOf(roundedTo(value, digits), forms);
      std::string fitting;
      for (const std::string& form : forms)
        if (!form.empty() && form.size() <= width && (!forTheEngine || engineReads(form))) {
          fitting = form;
          break;
        }
      if (fitting.empty()) continue;
      if (readsBackTo(fitting, value)) return fitting;
      best = fitting;
    }
    if (!best.empty()) return best;
  }
  return {};
}

bool asCloseAs(const std::string& shorter, const std::string& whole, float value) {
  if (shorter.empty()) return false;
  const double v = value;
  return std::fabs(readLeadingNumber(shorter) - v) <= std::fabs(readLeadingNumber(whole) - v);
}

std::string fitNumberInField(float value, std::size_t width) {
  std::string whole = fitNumberInColumns(value, width);
  if (width > 1 && whole.size() == width) {
    std::string shorter = fitNumberInColumns(value, width - 1);
    if (asCloseAs(shorter, whole, value)) return shorter;
  }
  return whole;
}

}  // namespace keld::datamodel
