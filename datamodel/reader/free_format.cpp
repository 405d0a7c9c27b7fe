// Free-format record lines into the fixed form: the record number in columns
// 1 to 4, then one 10-column field per blank-separated value.

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::datamodel {

namespace {

std::string rightJustified(const std::string& token, std::size_t width) {
  return token.size() >= width ? token : std::string(width - token.size(), ' ') + token;
}

bool isWholeNumber(const std::string& token) { return isNumericText(token); }

// The shortest text of at most `width` characters that reads back (by the
// leading-number rule, as both deck readers read) to the same single. When no
// such text fits (a negative value with a small exponent that needs eight or
// nine digits), the text of the most digits that fits, the nearest value
// that ten columns can hold. Empty when nothing fits.
std::string fittingNumber(const std::string& token, std::size_t width) {
  const double wanted = readLeadingNumber(token);
  const float target = static_cast<float>(wanted);
  if (!std::isfinite(target)) return {};
  auto readsBack = [&](const std::string& t) {
    return static_cast<float>(readLeadingNumber(t)) == target;
  };
  std::string nearest;
  char buffer[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::vector<std::string> candidates;
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(target));
    std::string g = buffer;
    if (g.find('e') == std::string::npos) {
      if (g.find('.') == std::string::npos) g += ".";
      candidates.push_back(g);
    }
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, static_cast<double>(target));
    const std::string e = buffer;
    const std::size_t at = e.find('E');
    std::string mantissa = e.substr(0, at);
    const int exponent = std::atoi(e.c_str() + at + 1);
    std::string sign;
    if (mantissa[0] == '-') sign = "-", mantissa.erase(0, 1);
    std::string point = mantissa;  // d.ddd
    if (point.find('.') != std::string::npos) {
      while (point.back() == '0') point.pop_back();
      if (point.back() == '.') point.pop_back();
    }
    candidates.push_back(sign + point + "E" + std::to_string(exponent));
    std::string whole = mantissa;  // dddd, the exponent moved by the digits after the point
    whole.erase(std::remove(whole.begin(), whole.end(), '.'), whole.end());
    candidates.push_back(sign + whole + "E" + std::to_string(exponent - (digits - 1)));
    std::string best;
    for (const std::string& t : candidates) {
      if (t.size() > width) continue;
      nearest = t;
      if (readsBack(t) && (best.empty() || t.size() < best.size())) best = t;
    }
    if (!best.empty()) return best;
  }
  return nearest;
}

bool copiedUnchanged(long v, const std::string& program) {
  switch (v) {
    case 1: case 2: case 3: case 4: case 5: case 101: case 201: case 301: case 401: case 501:
    case 601: case 701: case 801: case 901: case 9999:
      return true;
    default:
      return false;
  }
  (void)program;
}

}  // namespace

std::string convertFreeToFixedOrRaise(std::string& sLine, const std::string& program) {
  const std::string t = trimBlanks(sLine);
  const std::string k = t.substr(0, 4);
  if (k == "STAR" || k == "star" || k == "Star") {
    std::string line = sLine;
    std::string u = line;
    for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (line.size() < 17) raise(ErrorKind::File, "START line too short for free format");
    const std::size_t p = u.find("FRE");
    std::string rest;
    if (p != std::string::npos) {
      rest = p + 4 <= line.size() ? line.substr(p + 4) : std::string();
    } else {
      // Neither "FIX" nor "FRE": the format word at columns 13 to 15 gives way
      // to "FIX" and the rest keeps its place.
      rest = line.substr(16);
    }
    const std::size_t lead = rest.find_first_not_of(' ');
    rest = lead == std::string::npos ? std::string() : rest.substr(lead);
    line.replace(12, 4, "FIX ");
    for (std::size_t i = 0; i < rest.size() && 16 + i < line.size(); ++i) line[16 + i] = rest[i];
    sLine = line;
    return line;
  }
  std::string key = k;
  const double v0 = readLeadingNumber(key);
  long v = std::isfinite(v0) && std::fabs(v0) < 1e9 ? static_cast<long>(v0) : 0;
  if ((program == "VRAN" && v == 110) || (program == "WESK" && (v == 111 || v == 121 || v == 131)))
    v = 9999;
  if (v == 0) return {};
  if (copiedUnchanged(v, program)) return t;

  std::string result = k;
  if (result.size() < 4) result.resize(4, ' ');
  std::string s = t.size() > 4 ? trimBlanks(t.substr(4)) : std::string();
  for (;;) {
    const std::size_t blank = s.find(' ');
    if (blank == std::string::npos) {
      if (s.size() > 10) {
        const std::string fit = isWholeNumber(s) ? fittingNumber(s, 10) : std::string();
        if (fit.empty()) raise(ErrorKind::File, "value \"" + s + "\" does not fit its field");
        s = fit;
      }
      result += rightJustified(s, 10);
      break;
    }
    const std::string token = s.substr(0, blank);
    std::string field;
    if (token.size() <= 9) {
      field = rightJustified(token, 10);
    } else if (isWholeNumber(token)) {
      // Too wide: the shortest form that reads back to the same single.
      const std::string fit = fittingNumber(token, 10);
      if (fit.empty()) raise(ErrorKind::File, "value \"" + token + "\" does not fit its field");
      field = rightJustified(fit, 10);
    } else {
      raise(ErrorKind::File, "value \"" + token + "\" does not fit its field");
    }
    if (trimBlanks(field) == "/") field = std::string(9, ' ') + "*";
    result += field;
    s = trimBlanks(s.substr(blank));
  }
  return result;
}

void sb_ConvertFreeToFixed(std::string& sLine, std::string& sResult, DBDataSet& dataSet) {
  try {
    sResult = convertFreeToFixedOrRaise(sLine, dataSet.ProgramName());
  } catch (const DatabaseError&) {
    dataSet.ErrorReadingInputFile = true;
  }
}

}  // namespace keld::datamodel
