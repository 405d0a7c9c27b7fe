#pragma once
// Entries of XSUSER.DAT as the engine writes them, for the databank window's
// tests: a header (I10, A10, 4E9.3, A1) and lines of six E9.3 fields.

#include <array>
#include <cmath>
#include <string>

namespace keld::app::xsidedb::testing {

// A value as an E9.3 field: "0.254E-01", a negative one without its leading
// zero ("-.300E+00").
inline std::string e93(float v) {
  if (v == 0) return "0.000E+00";
  if (v < 0) return "-" + e93(-v).substr(1);
  int e = static_cast<int>(std::floor(std::log10(static_cast<double>(v)))) + 1;
  long digits = std::lround(static_cast<double>(v) / std::pow(10.0, e) * 1000);
  if (digits >= 1000) digits /= 10, ++e;
  return "0." + std::to_string(digits + 1000).substr(1) + "E" + (e < 0 ? "-" : "+") +
         std::to_string(100 + std::abs(e)).substr(1);
}

// Entry n with elements 1 to 28 (e[0] unused) of kind 'E' (five lines) or
// 'N' (four, the last of four values); any other letter is written as E's.
inline std::string entryText(int n, const std::string& identity, const std::array<float, 29>& e,
                             char kind) {
  const std::string number = std::to_string(n);
  std::string id = identity;
  id.resize(10, ' ');
  std::string out = std::string(10 - number.size(), ' ') + number + id;
  for (int k = 1; k <= 4; ++k) out += e93(e[static_cast<std::size_t>(k)]);
  out += kind;
  out += "\n";
  const int last = kind == 'N' ? 20 : 28;
  for (int k = 5; k <= last; ++k) {
    out += e93(e[static_cast<std::size_t>(k)]);
    if ((k - 4) % 6 == 0 || k == last) out += "\n";
  }
  return out;
}

}  // namespace keld::app::xsidedb::testing
