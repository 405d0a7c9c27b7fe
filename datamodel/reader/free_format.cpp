// Free-format record lines into the fixed form: the record number in columns
// 1 to 4, then one 10-column field per blank-separated value.

#include <cmath>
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
// leading-number rule, as both deck readers read) to the same single; empty
// when there is none.
std::string fittingNumber(const std::string& token, std::size_t width) {
  const float target = static_cast<float>(readLeadingNumber(token));
  if (!std::isfinite(target)) return {};
  auto readsBack = [&](const std::string& t) {
    return static_cast<float>(readLeadingNumber(t)) == target;
  };
  std::string best;
  auto consider = [&](std::string t) {
    if (t.size() <= width && readsBack(t) && (best.empty() || t.size() < best.size())) best = t;
  };
  char buffer[64];
  for (int digits = 1; digits <= 9; ++digits) {
    // Plain form without trailing zeros.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(target));
    std::string g = buffer;
    if (g.find('e') == std::string::npos) {
      if (g.find('.') == std::string::npos) g += ".";
      consider(g);
    }
    // Exponent form, exponent without "+" and leading zeros.
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, static_cast<double>(target));
    std::string e = buffer;
    const std::size_t at = e.find('E');
    std::string mantissa = e.substr(0, at);
    std::string exponent = e.substr(at + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    consider(mantissa + "E" + sign + exponent);
    if (!best.empty()) break;
  }
  return best;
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
        const std::string fit = fittingNumber(s, 10);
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
