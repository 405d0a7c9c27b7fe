/*
 * Reads and writes numbers with a point whatever the locale. leadingNumber cuts the numeric start
 * out of a text, and numberWithPoint and numberBeyondSingle convert it. roundedByPattern formats a
 * value and reads the result back, so a held number equals the shown one.
 */
#include "app/design/design_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app::design {

namespace {

// The leading number of the text as numberWithPoint reads it, without its
// plus sign; empty when the text does not begin with a number.
std::string leadingNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return {};
  std::string number;
  auto digit = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  if (text[i] == '+' || text[i] == '-') number += text[i++];
  bool digits = false;
  while (digit(i)) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (digit(i)) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return {};
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // The exponent is taken only when a digit follows, so 1E+ reads as 1. A D is rewritten as e
    // because from_chars does not know it.
    std::size_t k = i + 1;
    std::string exponent = "e";
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
    if (digit(k)) {
      while (digit(k))
        exponent += text[k++];
      number += exponent;
    }
  }
  // from_chars accepts a minus sign but no plus sign.
  if (number.front() == '+') number.erase(0, 1);
  return number;
}

}  // namespace

double numberWithPoint(const std::string& text) {
  const std::string number = leadingNumber(text);
  if (number.empty()) return 0.0;
  double value = 0.0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number out of range gives 0, so 1E400 reads as 0 here; numberBeyondSingle tells the two
  // apart.
  if (r.ec != std::errc()) return 0.0;
  return value;
}

bool numberBeyondSingle(const std::string& text) {
  const std::string number = leadingNumber(text);
  if (number.empty()) return false;
  const double value = std::strtod(number.c_str(), nullptr);
  // strtod returns infinity for 1E400, which fails the comparison and so counts as beyond.
  return !(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()));
}

std::string generalTextWithPoint(float value) { return datamodel::generalText(value, '.'); }

std::string patternTextWithPoint(double value, const std::string& pattern) {
  std::string text = formatNumberPattern(value, pattern);
  // Only the first separator is replaced: 2,500 becomes 2.500.
  if (gsDecimalSep != ".") {
    const std::size_t at = text.find(gsDecimalSep);
    if (at != std::string::npos) text.replace(at, gsDecimalSep.size(), ".");
  }
  return text;
}

double roundedByPattern(double value, const std::string& pattern) {
  return numberWithPoint(patternTextWithPoint(value, pattern));
}

}  // namespace keld::app::design
