#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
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

std::string lineText(const std::string& line) { return "line \"" + line + "\""; }

std::string deckField(const std::string& line, int first, int width) {
  if (first < 1 || width <= 0) return {};
  const std::size_t from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  return line.substr(from, static_cast<std::size_t>(width));
}

std::optional<int> engineKeyword(const std::string& text, std::int16_t record) {
  if (text.empty() || deckNumber(text) != 0 || text.find_first_of("0123456789") == 0) return {};
  std::string k = text.substr(0, 3);
  // Letters after a blank, "/" or "," count as blanks.
  const std::size_t cut = k.find_first_of(" /,");
  if (cut != std::string::npos) k.resize(cut);
  std::string u = k;
  for (char& c : u)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (k == "Yes" || k == "yes" || u == "YES" || u == "Y") return 1;
  if (k == "No" || k == "no" || u == "NO" || u == "N") return 2;
  if (u == "S" || u == "F") return 1;
  if (u == "B") return 2;
  if (u == "M" || u == "I") return 3;
  if (record == 160) {
    if (u == "A") return 1;
    if (u == "C") return 3;
    if (u == "D") return 4;
    if (u == "K") return 5;
    return {};
  }
  if (record == 102) {
    if (u == "A") return 1;
    if (u == "V") return 2;
    return {};
  }
  if (u == "T") return 1;
  if (u == "G") return 2;
  if (u == "D") return 3;
  if (u == "W") return 4;
  if (u == "X") return 5;
  return {};
}

std::string startLineInEngineColumns(const std::string& line) {
  std::size_t at = 5;
  auto skipBlanks = [&](std::size_t most) {
    for (std::size_t n = 0; n < most && at < line.size() && line[at] == ' '; ++n)
      ++at;
  };
  auto take = [&](std::size_t width) {
    std::string t = at < line.size() ? line.substr(at, width) : std::string();
    at = std::min(line.size(), at + width);
    t.resize(width, ' ');
    return t;
  };
  skipBlanks(3);
  const std::string tag = take(5);
  skipBlanks(3);
  const std::string format = take(3);
  while (at < line.size() && line[at] != ' ')
    ++at;  // the rest of the format word
  skipBlanks(3);
  const std::string letter = take(1);
  skipBlanks(3);
  const std::string run = take(5);
  while (at < line.size() && line[at] != ' ')
    ++at;  // the rest of the run-type word
  skipBlanks(10);
  const std::string id = take(4);
  std::string out = "START " + tag + " " + format + " " + letter + " " + run + " " + id;
  // Columns after the run identifier keep their places.
  if (line.size() > out.size()) out += line.substr(out.size());
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

std::int16_t streamFieldIndex(std::string& line, bool letters, char second, bool rightAligned) {
  const std::string f = trimBlanks(deckField(line, 5, 10));
  auto rewrite = [&](char digit) {
    if (line.size() < 14) line.resize(14, ' ');
    line.replace(4, 10, rightAligned ? std::string(9, ' ') + digit : digit + std::string(9, ' '));
  };
  if (letters) {
    if (f == "T") {
      rewrite('1');
      return 0;
    }
    if (f == std::string(1, second)) {
      rewrite('2');
      return 1;
    }
  }
  return round16(deckNumber(f) - 1, lineText(line));
}

}  // namespace keld::datamodel
