#include "app/util/number_text.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/writer/check_value_format.h"
#include "platform/numeric_locale.h"

namespace keld::app {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// One part of a pattern.
struct PatternPart {
  std::string prefix, suffix;
  int intMin = 0, decMax = 0, decMin = 0;
  bool point = false;
  bool exponent = false, exponentPlus = false;
  int expDigits = 0;
};

PatternPart parsePart(std::string_view p) {
  PatternPart part;
  std::size_t k = 0;
  auto placeholder = [](char c) { return c == '#' || c == '0' || c == '.'; };
  while (k < p.size() && !placeholder(p[k]))
    part.prefix += p[k++];
  for (; k < p.size() && (p[k] == '#' || p[k] == '0'); ++k)
    if (p[k] == '0') ++part.intMin;
  if (k < p.size() && p[k] == '.') {
    part.point = true;
    for (++k; k < p.size() && (p[k] == '#' || p[k] == '0'); ++k) {
      ++part.decMax;
      if (p[k] == '0') part.decMin = part.decMax;
    }
  }
  if (k + 1 < p.size() && (p[k] == 'E' || p[k] == 'e') && (p[k + 1] == '-' || p[k + 1] == '+')) {
    part.exponent = true;
    part.exponentPlus = p[k + 1] == '+';
    for (k += 2; k < p.size() && p[k] == '0'; ++k)
      ++part.expDigits;
  }
  part.suffix = std::string(p.substr(k));
  return part;
}

// A non-negative value in one part. A value halfway between two texts goes
// to the larger one, as the number patterns round.
std::string formatPart(double v, const PatternPart& part) {
  v *= 1.0 + 4 * DBL_EPSILON;
  int exponent = 0;
  if (part.exponent && v != 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", part.decMax, v);
    std::string s = buffer;
    std::size_t e = s.find('e');
    exponent = std::stoi(s.substr(e + 1));
    v = std::stod(s.substr(0, e));
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", part.decMax, v);
  std::string digits = buffer;
  std::string whole = digits, decimals;
  if (std::size_t dot = digits.find('.'); dot != std::string::npos)
    whole = digits.substr(0, dot), decimals = digits.substr(dot + 1);
  while (static_cast<int>(decimals.size()) > part.decMin && !decimals.empty() &&
         decimals.back() == '0')
    decimals.pop_back();
  if (whole == "0" && part.intMin == 0) whole.clear();
  while (static_cast<int>(whole.size()) < part.intMin)
    whole = "0" + whole;
  std::string text = part.prefix + whole;
  if (part.point) text += gsDecimalSep + decimals;
  if (part.exponent) {
    std::string e = std::to_string(std::abs(exponent));
    while (static_cast<int>(e.size()) < part.expDigits)
      e = "0" + e;
    text += "E";
    if (exponent < 0)
      text += "-";
    else if (part.exponentPlus)
      text += "+";
    text += e;
  }
  return text + part.suffix;
}

// The invariant text of the number at the start of a text: blanks, tabs and
// line feeds skipped anywhere, a sign, digits, one point, an exponent with E
// or D. Returns false for a hexadecimal or octal integer, read into `integer`.
bool leadingNumberText(const std::string& text, std::string& number, long long& integer) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    integer = 0;
    for (std::size_t k = 2; k < s.size(); ++k) {
      int d = std::isdigit(static_cast<unsigned char>(s[k])) ? s[k] - '0'
              : (base == 16 && std::isxdigit(static_cast<unsigned char>(s[k])))
                  ? std::tolower(static_cast<unsigned char>(s[k])) - 'a' + 10
                  : -1;
      if (d < 0 || d >= base || integer > (1LL << 40)) break;
      integer = integer * base + d;
    }
    return false;
  }
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) number += s[k++];
  bool digits = false, point = false;
  for (; k < s.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(s[k])))
      number += s[k], digits = true;
    else if (s[k] == '.' && !point)
      number += '.', point = true;
    else
      break;
  }
  if (digits && k < s.size() && (s[k] == 'E' || s[k] == 'e' || s[k] == 'D' || s[k] == 'd')) {
    std::string e = "E";
    std::size_t j = k + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
    bool expDigits = false;
    for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j)
      e += s[j], expDigits = true;
    if (expDigits) number += e;
  }
  if (!digits) number.clear();
  return true;
}

}  // namespace

void sb_ReadLocaleSeparators() {
  platform::NumericSeparators s = platform::numericSeparators();
  gsDecimalSep = s.decimal.empty() ? "." : s.decimal;
  gsThousandSep = s.thousands;
}

std::size_t characterCount(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string fn_sGetNextToken(const std::string& line, std::int16_t& position) {
  const long length = static_cast<long>(line.size());
  auto at = [&](long p) { return line[static_cast<std::size_t>(p - 1)]; };
  auto ends = [&](long p) { return at(p) == '\r' || at(p) == '\n'; };
  long p = position;
  if (p < 1 || p > length || ends(p)) return "";
  while (at(p) == ' ') {
    ++p;
    if (p > length || ends(p)) {
      position = datamodel::to16(p, "token position");
      return "";
    }
  }
  std::string token;
  while (p <= length && at(p) != ' ' && !ends(p))
    token += at(p++);
  position = datamodel::to16(p, "token position");
  return datamodel::trimBlanks(token);
}

std::string generalNumberText(float value) {
  std::string text = datamodel::generalText(value);
  replaceAll(text, ".", gsDecimalSep);
  return text;
}

std::string FormatSignificant(float value) {
  std::string text = generalNumberText(value);
  text.erase(0, text.find_first_not_of(' '));
  if (characterCount(text) <= 10) return text;
  std::size_t dot = text.find('.');
  std::string pattern;
  if (text.find('E') != std::string::npos) {
    pattern = "#.####E-00;-#.###E-00";
  } else {
    static const char* const kByPoint[] = {".#########", "#.########", "##.#######", "###.######",
                                           "####.#####", "#####.####", "######.###", "#######.##",
                                           "########.#", "#########."};
    std::size_t p = dot == std::string::npos ? 0 : dot + 1;
    pattern = (p >= 1 && p <= 10) ? kByPoint[p - 1] : "#.###E-00";
  }
  return datamodel::trimBlanks(formatNumberPattern(value, pattern));
}

std::string formatNumberPattern(double value, const std::string& pattern) {
  std::size_t semicolon = pattern.find(';');
  PatternPart positive = parsePart(std::string_view(pattern).substr(0, semicolon));
  if (value < 0) {
    if (semicolon != std::string::npos)
      return formatPart(-value, parsePart(std::string_view(pattern).substr(semicolon + 1)));
    return "-" + formatPart(-value, positive);
  }
  return formatPart(value, positive);
}

std::string signedNumberText(double value) {
  if (value == 0.0) value = 0.0;  // no "-0"
  char text[40];
  std::snprintf(text, sizeof text, "%.15G", value);
  return (value < 0.0 ? "" : " ") + std::string(text);
}

std::int16_t fn_vMin(std::int16_t a, std::int16_t b) { return b < a ? b : a; }
std::int16_t fn_vMax(std::int16_t a, std::int16_t b) { return b > a ? b : a; }

void sb_ToLocalDecimal(std::string& text) {
  if (gsDecimalSep == ".") return;
  std::size_t dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, gsDecimalSep);
}

double CIntlSafeDbl(const std::string& text) {
  std::string s = text;
  replaceAll(s, gsThousandSep, "");
  if (gsDecimalSep != ".") replaceAll(s, gsDecimalSep, ".");
  std::string number;
  long long integer = 0;
  if (!leadingNumberText(s, number, integer)) return static_cast<double>(integer);
  return number.empty() ? 0.0 : datamodel::readLeadingNumber(number);
}

float CIntlSafeSng(const std::string& text) {
  double v = CIntlSafeDbl(text);
  if (std::fabs(v) > 3.4028234663852886e38)
    datamodel::raise(datamodel::ErrorKind::Overflow,
                     "the number of \"" + text + "\" is beyond the single-precision range");
  return static_cast<float>(v);
}

std::string fn_sTrimAtNull(const std::string& text) { return text.substr(0, text.find('\0')); }
std::string fn_sTrimAtNull2(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace keld::app

namespace keld::app {

std::string fn_sFormatCheckValue(float x) {
  return datamodel::fn_sFormatCheckValue(x, gsDecimalSep);
}

}  // namespace keld::app
