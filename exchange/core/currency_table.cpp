/*
 * Keeps the grid's cell texts and turns factors into text and back. Row 0 of rows_ holds the
 * headings, so currency rows count from 1 and the vector stays one longer than the row count. Both
 * parsers copy the characters they accept into a plain C-form string, then share toSingle for the
 * rounding and the range check. They differ in strictness: parseFactor demands that the whole text
 * be a number, while leadingFactor takes what it can from the front.
 */
#include "exchange/core/currency_table.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "exchange/core/string_table.h"

namespace keld::exchange {

namespace {

// cell() returns a reference, so its answer for a cell outside the grid needs an object that
// outlives the call.
const std::string kEmpty;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number in C form within the single's range, or nothing.
std::optional<float> toSingle(const std::string& number) {
  if (number.empty()) return std::nullopt;
  // Rounded once, straight to a single, so that the shortest text of a
  // single reads back as that single.
  char* end = nullptr;
  const float f = std::strtof(number.c_str(), &end);
  // The conversion must use up the whole string. A number such as 1e39 comes back infinite and
  // gives nothing, while one too small for a single, such as 1e-60, reads as 0.
  if (end != number.c_str() + number.size() || !std::isfinite(f)) return std::nullopt;
  return f;
}

}  // namespace

CurrencyTable::CurrencyTable() {
  rows_.resize(2);
  rows_[0] = {fnGetResourceText(11), fnGetResourceText(12), "", fnGetResourceText(13)};
}

void CurrencyTable::setRowCount(int count) {
  if (count < 0) count = 0;
  rows_.resize(static_cast<size_t>(count) + 1);
}

const std::string& CurrencyTable::cell(int row, int column) const {
  if (!hasRow(row) || column < 1 || column > kColumns) return kEmpty;
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column - 1)];
}

void CurrencyTable::setCell(int row, int column, std::string text) {
  if (!hasRow(row) || column < 1 || column > kColumns) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(column - 1)] = std::move(text);
}

void CurrencyTable::removeRow(int row) {
  if (row < 1 || row > rowCount()) return;
  // Row numbers equal vector positions because the headings sit at 0, so no offset is needed.
  rows_.erase(rows_.begin() + row);
}

std::string formatFactor(float value, std::string_view decimalSeparator) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out;
  for (const char* p = buffer; p != result.ptr; ++p) {
    if (*p == '.') {
      out += decimalSeparator.empty() ? std::string_view(".") : decimalSeparator;
    } else if (*p == 'e') {
      out += 'E';
    } else {
      out += *p;
    }
  }
  return out;
}

std::optional<float> parseFactor(std::string_view text, const platform::NumericSeparators& separators) {
  const std::string_view decimal = separators.decimal.empty() ? std::string_view(".") : separators.decimal;
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < n) {
    if (isDigit(text[i])) {
      number += text[i++];
      digits = true;
    } else {
      break;
    }
  }
  // Compared as a string, since the separator may be longer than one byte. With a comma as
  // separator, "1,5" is copied as "1.5" and ",5" as ".5".
  if (i < n && text.substr(i, decimal.size()) == decimal) {
    i += decimal.size();
    number += '.';
    while (i < n && isDigit(text[i])) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    number += text[i++];
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool exponentDigits = false;
    while (i < n && isDigit(text[i])) {
      number += text[i++];
      exponentDigits = true;
    }
    if (!exponentDigits) return std::nullopt;
  }
  // Grouping marks are not read: with a period as separator, "1,000" stops at the comma and the
  // whole text is refused.
  if (i != n) return std::nullopt;
  return toSingle(number);
}

std::optional<float> leadingFactor(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < n && isDigit(text[i])) {
    number += text[i++];
    digits = true;
  }
  if (i < n && text[i] == '.') {
    number += text[i++];
    while (i < n && isDigit(text[i])) {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0.0f;  // a field with no number reads as 0
  // An exponent counts only when digits follow it ("2E" is 2).
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    // Reads ahead with its own index and string, so an exponent without digits leaves the number
    // collected so far untouched.
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponentDigits = false;
    while (j < n && isDigit(text[j])) {
      exponent += text[j++];
      exponentDigits = true;
    }
    if (exponentDigits) number += exponent;
  }
  return toSingle(number);
}

}  // namespace keld::exchange
