#include "app/inputfile/fix_input_line.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/inputfile/read_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;

constexpr std::size_t kField = 10;
// Text positions of the line are 16-bit in the card form.
constexpr std::size_t kLongestLine = 32767;

std::string rightAligned(const std::string& text) {
  return text.size() >= kField ? text : std::string(kField - text.size(), ' ') + text;
}

// The deck's reading of a head: blanks between digits ignored, the longest
// leading number taken.
double headValue(const std::string& head) {
  std::string packed;
  for (char c : head)
    if (c != ' ') packed += c;
  return datamodel::readLeadingNumber(packed);
}

bool isHeaderRecord(double v) {
  static constexpr std::array<double, 15> kKept = {1, 2, 3, 4, 5, 101, 201, 301, 401, 501, 601,
                                                   701, 801, 901, 9999};
  for (double k : kKept)
    if (v == k) return true;
  return false;
}

// "1.2346E+12" style: the mantissa's digits after the point given, the
// exponent signed with at least two digits.
std::string exponentText(float value, int decimals) {
  std::array<char, 40> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*E", decimals, static_cast<double>(value));
  std::string text = buffer.data();
  // printf writes at least two exponent digits already; drop a trailing point.
  return text;
}

std::string fixedText(float value, int decimals) {
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, static_cast<double>(value));
  return buffer.data();
}

// The number of significant digits a text of a number keeps.
int significantDigits(const std::string& text) {
  int digits = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'E' || c == 'e') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

// The card form of one field; false when the field cannot be written.
bool fieldText(const std::string& field, bool last, std::string& out) {
  if (field == "/") {
    out += rightAligned("*");
    return true;
  }
  if (field.size() < kField || (last && field.size() == kField)) {
    out += rightAligned(field);
    return true;
  }
  if (!datamodel::isNumericText(field)) {
    // Ten characters fit their field; a longer text that is no number would
    // shift every later field.
    if (field.size() == kField) {
      out += field;
      return true;
    }
    return false;
  }
  if (field.size() == kField) {
    // A number that fills its field keeps every digit.
    out += field;
    return true;
  }
  const double value = datamodel::readLeadingNumber(field);
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
  out += rightAligned(fitNumberInTenColumns(static_cast<float>(value)));
  return true;
}

}  // namespace

std::string fitNumberInTenColumns(float value) { return fitNumberInColumns(value, kField); }

std::string fitNumberInColumns(float value, std::size_t width) {
  std::array<char, 32> buffer{};
  const auto shortest = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), shortest.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  if (text.size() <= width) return text;
  // The candidate that keeps the most significant digits in the columns.
  std::string best;
  int bestDigits = -1;
  for (int decimals = 9; decimals >= 0; --decimals) {
    for (const std::string& candidate : {exponentText(value, decimals), fixedText(value, decimals)}) {
      if (candidate.size() > width) continue;
      const int digits = significantDigits(candidate);
      // A fixed text that rounds a small value to zero keeps nothing.
      if (value != 0.0F && datamodel::readLeadingNumber(candidate) == 0.0) continue;
      if (digits > bestDigits) {
        best = candidate;
        bestDigits = digits;
      }
    }
  }
  return best;
}

std::string fn_sFixInputLine(std::string& line) {
  const std::string text = trimBlanks(line);
  if (text.size() > kLongestLine) {
    gbReadError = true;
    return "";
  }
  const std::string head = text.substr(0, 4);
  if (head == "STAR") {
    std::string upper = text;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t found = upper.find("FRE");
    const std::size_t p = found == std::string::npos ? 0 : found + 1;  // 1-based, 0 none
    std::string result = text;
    // A short line is widened to take FIX in full.
    if (result.size() < 16) result.resize(16, ' ');
    result.replace(12, 4, "FIX ");
    std::string tail = result.size() >= p + 4 ? result.substr(p + 3) : std::string();
    tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size()
                                                                  : tail.find_first_not_of(' '));
    // The line keeps its length: the tail is written over column 17 onwards.
    const std::size_t room = result.size() - 16;
    result.replace(16, std::min(room, tail.size()), tail.substr(0, std::min(room, tail.size())));
    line = result;
    return result;
  }
  if (headValue(head) == 0.0) return "";
  if (isHeaderRecord(headValue(head))) return text;

  std::string result = head;
  if (result.size() < 4) result.resize(4, ' ');
  std::string rest = text.size() > 4 ? trimBlanks(text.substr(4)) : std::string();
  for (;;) {
    const std::size_t blank = rest.find(' ');
    const bool last = blank == std::string::npos;
    const std::string field = last ? rest : rest.substr(0, blank);
    if (!fieldText(field, last, result)) {
      gbReadError = true;
      return "";
    }
    if (last) break;
    rest = trimBlanks(rest.substr(blank + 1));
  }
  return result;
}

}  // namespace keld::app
