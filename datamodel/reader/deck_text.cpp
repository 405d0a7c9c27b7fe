#include <cmath>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::datamodel {

double deckNumber(const std::string& text) {
  std::string packed;
  packed.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t') packed += c;
  return readLeadingNumber(packed);
}

std::int16_t round16(double value, const std::string& what) {
  if (!std::isfinite(value) || value < -32768.5 || value > 32767.5)
    raise(ErrorKind::Overflow, "Overflow: " + what);
  const double r = std::nearbyint(value);  // the default rounding: halves to even
  if (r < -32768.0 || r > 32767.0) raise(ErrorKind::Overflow, "Overflow: " + what);
  return static_cast<std::int16_t>(r);
}

std::string deckField(const std::string& line, int first, int width) {
  if (first < 1 || width <= 0) return {};
  const std::size_t from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  return line.substr(from, static_cast<std::size_t>(width));
}

}  // namespace keld::datamodel
