/*
 * Splits a list file's text into values in one forward scan, and turns a single value into a
 * number on request. The scan skips blanks and line ends, reads one quoted or plain value,
 * consumes the one delimiter after it and repeats until the bytes end. The first error abandons
 * the whole list. A line counter moves with the scan, so that values and errors can name their
 * line.
 */
#include "app/datasheets/list_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace keld::app {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Moves past one line end (CR LF, CR or LF) at i.
std::size_t pastLineEnd(std::string_view b, std::size_t i) {
  // Both bytes are optional and taken in this order, so CR LF counts as one line end but LF CR as
  // two.
  if (i < b.size() && b[i] == '\r') ++i;
  if (i < b.size() && b[i] == '\n') ++i;
  return i;
}

bool isControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and so count as control characters
  // without this cast.
  unsigned char u = static_cast<unsigned char>(c);
  return u < 32 && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

std::optional<std::vector<ListValue>> readListValues(std::string_view b, ListReadError& error) {
  if (b.size() > kListFileMaxBytes) {
    error = {0, "the file is larger than 1 MB"};
    return std::nullopt;
  }
  std::vector<ListValue> values;
  int line = 1;
  std::size_t i = 0;
  auto countLineEnd = [&](std::size_t at) {
    std::size_t next = pastLineEnd(b, at);
    ++line;
    return next;
  };
  while (i < b.size()) {
    // Blanks and empty lines before a value.
    while (i < b.size() && (isBlank(b[i]) || isLineEnd(b[i]))) {
      if (isLineEnd(b[i])) {
        i = countLineEnd(i);
        if (line > kListFileMaxLines) {
          error = {line, "the file has more than 100000 lines"};
          return std::nullopt;
        }
      } else {
        ++i;
      }
    }
    if (i >= b.size()) break;
    ListValue value;
    value.iLine = line;
    if (b[i] == '"') {
      std::size_t close = b.find('"', i + 1);
      std::size_t lineEnd = b.find_first_of("\r\n", i + 1);
      // The closing quote must come before the next line end, so a text cannot span lines.
      if (close == std::string_view::npos || (lineEnd != std::string_view::npos && lineEnd < close)) {
        error = {line, "a text has no closing quote"};
        return std::nullopt;
      }
      value.bQuoted = true;
      value.sText = std::string(b.substr(i + 1, close - i - 1));
      for (char c : value.sText) {
        if (isControl(c)) {
          error = {line, "a text holds a control character"};
          return std::nullopt;
        }
      }
      i = close + 1;
      while (i < b.size() && isBlank(b[i])) ++i;
      if (i < b.size() && b[i] != ',' && !isLineEnd(b[i])) {
        error = {line, "a text is followed by something other than a comma or a line end"};
        return std::nullopt;
      }
    } else {
      // A comma met here at once gives an empty value: 1,,2 reads as 1, an empty value and 2. A
      // line end after a comma is skipped as blank space instead, so a comma that ends a line adds
      // no empty value.
      std::size_t start = i;
      while (i < b.size() && b[i] != ',' && !isLineEnd(b[i])) {
        if (isControl(b[i]) || b[i] == '"') {
          error = {line, "a value holds a quote or a control character"};
          return std::nullopt;
        }
        ++i;
      }
      std::string_view raw = b.substr(start, i - start);
      std::size_t first = raw.find_first_not_of(" \t");
      std::size_t last = raw.find_last_not_of(" \t");
      value.sText = first == std::string_view::npos ? std::string()
                                                    : std::string(raw.substr(first, last - first + 1));
    }
    // The delimiter that directly follows the value.
    if (i < b.size()) {
      if (b[i] == ',') {
        ++i;
      } else {
        i = countLineEnd(i);
      }
    }
    // One line end after the last value still leaves this true; a further blank or empty line
    // makes it false.
    value.bEndsFile = i >= b.size();
    values.push_back(std::move(value));
  }
  return values;
}

std::optional<double> listNumber(const ListValue& value) {
  if (value.bQuoted || value.sText.empty()) return std::nullopt;
  const std::string& t = value.sText;
  // Shuts out the inf, nan, hexadecimal and leading spaces that strtod would take. Text such as
  // 1-2 passes here but fails below, because strtod stops before its end.
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  }
  // strtod sets errno on a range error but does not clear it, so an ERANGE left from earlier would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string listQuoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace keld::app
