#include "app/propoutput/intout_item.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

#include "app/util/number_text.h"
#include "app/util/program_state.h"

namespace keld::app {

namespace {

// The text as the user's locale reads it, when the whole of it (blanks
// around allowed) is one number: the locale's decimal separator, no
// grouping, an optional sign and exponent.
std::optional<double> localNumber(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const std::string& sep = gsDecimalSep.empty() ? std::string(".") : gsDecimalSep;
  if (sep != ".") {
    if (text.find('.') != std::string::npos) return std::nullopt;
    const std::size_t at = text.find(sep);
    if (at != std::string::npos) text.replace(at, sep.size(), ".");
  }
  // Digits, one point, an exponent: nothing strtod would read besides
  // (no "inf", "nan" or hexadecimal).
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return std::nullopt;
  }
  if (!digit) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  if (errno == ERANGE && std::isinf(v)) return std::numeric_limits<double>::infinity();
  return v;
}

}  // namespace

IntoutItem::Result IntoutItem::Value() const {
  if (isNumber_) return number_;
  return text_;
}

void IntoutItem::Value(const Argument& value) {
  std::optional<double> number;
  std::string text;
  if (const double* d = std::get_if<double>(&value)) number = *d;
  else if (const std::string* s = std::get_if<std::string>(&value)) {
    text = *s;
    if (!s->empty()) number = localNumber(*s);
  }
  if (number) {
    if (!std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max())
      throw std::overflow_error("Overflow");
    isNumber_ = true;
    number_ = static_cast<float>(*number);
    return;
  }
  isNumber_ = false;
  text_ = std::move(text);
}

std::string IntoutItem::Text() const { return isNumber_ ? generalNumberText(number_) : text_; }

}  // namespace keld::app
