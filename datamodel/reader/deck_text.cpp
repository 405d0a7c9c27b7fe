#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/deck_number.h"

namespace keld::datamodel {

double deckNumber(const std::string& text) {
  const platform::DeckNumber n = platform::deckFieldNumber(text);
  return n.given ? n.value : 0.0;
}

namespace {

// The field as the engine reads it, from the number rule's scan of it.
EngineField engineFieldOf(const platform::DeckNumber& n, const std::string& text,
                          std::int16_t record) {
  if (n.given) return {EngineField::Number, n.value};
  if (n.error == 0) return {EngineField::NotGiven, 0.0f};
  // The three characters at the column the number rule stopped at, where a
  // blank, "/" or "," and all after it count as blanks.
  char key[3] = {' ', ' ', ' '};
  for (int used = 0; used < 3; ++used) {
    const std::size_t at = static_cast<std::size_t>(n.error - 1 + used);
    const char ch = at < text.size() ? text[at] : ' ';
    if (ch == ' ' || ch == '/' || ch == ',') break;
    key[used] = ch;
  }
  if (const int k = platform::deckKeyword(record, std::string_view(key, 3)); k > 0)
    return {EngineField::Keyword, static_cast<float>(k)};
  return {EngineField::Unreadable, 0.0f};
}

}  // namespace

EngineField engineField(const std::string& text, std::int16_t record) {
  return engineFieldOf(platform::deckFieldNumber(text), text, record);
}

int keldRepeatLines(int record) {
  if (record == 108) return 27;
  if (record == 603 || record == 604) return 24;
  return 1;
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
  const EngineField f = engineField(text, record);
  if (f.kind != EngineField::Keyword) return {};
  return static_cast<int>(f.value);
}

std::string engineNumberText(const std::string& text, std::int16_t record, bool& unreadable,
                             double* number) {
  unreadable = false;
  const platform::DeckNumber n = platform::deckFieldNumber(text);
  // The deckNumber of a text held as given is the scan's.
  auto held = [&](std::string result, bool asGiven) {
    if (number != nullptr) *number = asGiven ? (n.given ? n.value : 0.0) : deckNumber(result);
    return result;
  };
  const EngineField f = engineFieldOf(n, text, record);
  switch (f.kind) {
    case EngineField::Number: {
      // A text that the library's readers take to the same single stays as
      // written; any other form of the number ("5.944+3", "1.5-3", "2,") is
      // held in a form every reader takes alike.
      double read = 0;
      if (numericValue(text, read) && clampedSingle(read) == f.value) return held(text, true);
      return held(fitNumberInColumns(f.value, 10), false);
    }
    case EngineField::Keyword:
      return held(integerText(static_cast<long long>(f.value)), false);
    case EngineField::Unreadable:
      // Only a text that another reader would take as a number is changed:
      // the engine takes it as not given ("1e2").
      if (readLeadingNumber(text) != 0 || text.find_first_of("0123456789") == 0) {
        unreadable = true;
        return held("*", false);
      }
      return held(text, true);
    case EngineField::NotGiven:
      return held(text, true);
  }
  return held(text, true);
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
