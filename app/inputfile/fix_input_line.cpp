#include "app/inputfile/fix_input_line.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "app/util/case_shape.h"
#include "datamodel/model/number_fit.h"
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

std::string fitNumberInTenColumns(float value) {
  return datamodel::fitNumberInColumns(value, kField);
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
