#include "platform/deck_number.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace keld::platform {

namespace {

constexpr int kMaxDigits = 20;
constexpr int kMaxExponent = 37;
// A negative exponent is read to its end but kept below this (the value is 0
// long before it), so that 20 exponent digits cannot overflow the count.
constexpr int kExponentCap = 100000;

char columnOf(std::string_view line, int c) {
  return c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
}

// The value of a decimal number given by its digits (integer and fraction
// digits in order) and the power of ten that scales them, read by the
// library from its text: the general case, and the reference of the one
// below.
float printedDecimalValue(std::string_view digits, int power) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*se%d", static_cast<int>(digits.size()),
                              digits.data(), power);
  float v = 0.0f;
  std::from_chars(text, text + n, v);
  return v;
}

// The most digits whose value the one double operation below takes (more
// may lie beyond 2^53).
constexpr std::size_t kExactDigits = 16;

// The float nearest to m x 10^power where one double operation decides it
// (false where it does not): m below 2^53 is an exact double and so is a
// power of ten up to 10^22, so that their product or quotient is the exact
// value rounded once to a double. That double rounds to the float nearest
// to the exact value unless it is itself halfway between two floats (the
// exact value may then lie on either side); a double one step from a
// halfway point still has the exact value on its own side, as the rounding
// error is below half a step. Those cases, subnormal floats and everything
// beyond take the printed form.
bool quickDecimalValue(std::uint64_t m, int power, float& value) {
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (power < -22 || power > 22 || m >= kExactLimit) return false;
  if (m == 0) {
    value = 0.0f;
    return true;
  }
  const double exact = static_cast<double>(m);
  const double r = power >= 0 ? exact * kPowersOfTen[power] : exact / kPowersOfTen[-power];
  // The 29 bits of the double below a float's 24: the halfway pattern is
  // their top bit alone.
  constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  const std::uint64_t low = std::bit_cast<std::uint64_t>(r) & kBelowFloat;
  const bool nearHalfway = low + 1 >= kHalfway && low <= kHalfway + 1;
  if (nearHalfway || !(r >= static_cast<double>(std::numeric_limits<float>::min())) ||
      !(r < static_cast<double>(std::numeric_limits<float>::max()))) {
    return false;
  }
  value = static_cast<float>(r);
  return true;
}

// The value of the digits scaled by the power of ten: by the one double
// operation where that decides it, else by the printed form.
float decimalValue(std::string_view digits, int power) {
  if (digits.size() <= kExactDigits) {
    std::uint64_t m = 0;
    for (const char c : digits)
      m = 10 * m + static_cast<std::uint64_t>(c - '0');
    if (float v = 0.0f; quickDecimalValue(m, power, v)) return v;
  }
  return printedDecimalValue(digits, power);
}

}  // namespace

namespace {

// The first column from c to last of the text that is not blank, or
// last + 1 (columns count from 1); eight columns at a time where eight remain.
int firstNotBlank(std::string_view line, int c, int last) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    for (; c + 7 <= last; c += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, line.data() + (c - 1), sizeof word);
      if (const std::uint64_t other = word ^ kBlanks; other != 0)
        return c + std::countr_zero(other) / 8;
    }
  }
  while (c <= last && line[static_cast<std::size_t>(c - 1)] == ' ')
    ++c;
  return c;
}

// The number as most fields give it: blanks, an optional sign, digits with
// at most one decimal point, then a blank, ",", "/" or the end of the
// columns. Reads what the general scan below reads, and gives up (false) on
// anything else, which the general scan then reads from the start.
bool scanPlainNumber(std::string_view line, int start, int end, DeckNumber& out) {
  if (start < 1) return false;
  if (end < start) {
    // No columns to scan.
    out = DeckNumber{};
    out.last = start;
    return true;
  }
  // Columns beyond the text are blank; p and textEnd count from 0 here.
  const std::size_t textEnd = static_cast<std::size_t>(std::min(end, static_cast<int>(line.size())));
  const char* text = line.data();
  std::size_t p = static_cast<std::size_t>(firstNotBlank(line, start, static_cast<int>(textEnd)) - 1);
  if (p >= textEnd) {
    // Blank to the end of the columns: nothing given.
    out = DeckNumber{};
    out.last = std::max(start, end);
    return true;
  }
  const bool negative = text[p] == '-';
  if (negative || text[p] == '+') ++p;
  const auto digit = [text](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[at])) - '0';
  };
  // The integer digits, then after a point the fraction digits.
  std::uint64_t m = 0;  // the digits' value, while they are few enough to matter
  const std::size_t first = p;
  for (; p < textEnd && digit(p) <= 9; ++p)
    m = 10 * m + digit(p);
  std::size_t point = textEnd;
  if (p < textEnd && text[p] == '.') {
    point = p++;
    for (; p < textEnd && digit(p) <= 9; ++p)
      m = 10 * m + digit(p);
  }
  const std::size_t digits = p - first - (point < p ? 1 : 0);
  if (digits == 0 || digits > static_cast<std::size_t>(kMaxDigits)) return false;
  // p is the column (from 1) of the character after the number.
  int last = static_cast<int>(p) + 1;
  if (p >= textEnd) {
    // The number reaches the last column of the text: the columns after it,
    // up to the end of the scan, are blank.
    last = last > end ? end : last;
  } else if (text[p] != ' ' && text[p] != ',' && text[p] != '/') {
    return false;
  }
  const int fractionDigits = point < p ? static_cast<int>(p - point - 1) : 0;
  float magnitude = 0.0f;
  if (digits > kExactDigits || !quickDecimalValue(m, -fractionDigits, magnitude)) {
    char mantissa[kMaxDigits];
    std::size_t n = 0;
    for (std::size_t k = first; k < p; ++k)
      if (k != point) mantissa[n++] = text[k];
    magnitude = printedDecimalValue(std::string_view(mantissa, n), -fractionDigits);
  }
  out.given = true;
  out.value = negative ? -magnitude : magnitude;
  out.last = last;
  out.error = 0;
  return true;
}

}  // namespace

DeckNumber scanDeckNumber(std::string_view line, int start, int end) {
  if (DeckNumber plain; scanPlainNumber(line, start, end, plain)) return plain;
  return scanDeckNumberGeneral(line, start, end);
}

DeckNumber scanDeckNumberGeneral(std::string_view line, int start, int end) {
  enum class Part { Integer, Fraction, Exponent };
  Part part = Part::Integer;
  char mantissa[kMaxDigits];
  int mantissaDigits = 0;
  int fractionDigits = 0;
  int digits = 0;
  int exponent = 0;
  int exponentSign = 1;
  bool negative = false;
  bool signAllowed = true;
  bool star = false;
  int lastDigit = start;

  DeckNumber out;
  out.last = start;
  const auto fail = [&](int c) {
    out.given = false;
    out.value = 0.0f;
    out.error = c;
    return out;
  };

  for (int c = start; c <= end; ++c) {
    const char ch = columnOf(line, c);
    if (star) {
      if (ch != '*') break;
      out.last = c;
      continue;
    }
    out.last = c;
    if (ch == ' ') {
      if (digits > 0) break;
      continue;
    }
    if (ch == '*') {
      star = true;
      continue;
    }
    if (ch >= '0' && ch <= '9') {
      if (++digits > kMaxDigits) return fail(c);
      lastDigit = c;
      if (part == Part::Exponent) {
        exponent = std::min(10 * exponent + (ch - '0'), kExponentCap);
        // The range limits guard the single against overflow, which only a
        // positive exponent can cause: a negative one gives the nearest
        // single however small (a subnormal, or 0 below the subnormals).
        if (exponent > kMaxExponent && exponentSign > 0) return fail(c);
      } else {
        mantissa[mantissaDigits++] = ch;
        if (part == Part::Fraction) ++fractionDigits;
      }
      signAllowed = false;
      continue;
    }
    if (ch == 'E') {
      if (part == Part::Exponent) return fail(c);
      part = Part::Exponent;
      signAllowed = true;
      continue;
    }
    if (ch == '+' || ch == '-') {
      if (signAllowed) {
        if (part == Part::Exponent) {
          exponentSign = ch == '-' ? -1 : 1;
        } else {
          negative = ch == '-';
        }
        signAllowed = false;
        continue;
      }
      if (digits > 0 && part != Part::Exponent) {
        part = Part::Exponent;
        exponentSign = ch == '-' ? -1 : 1;
        continue;
      }
      return fail(c);
    }
    if (ch == '.') {
      if (part != Part::Integer) return fail(c);
      part = Part::Fraction;
      continue;
    }
    if (ch == ',' || ch == '/') break;
    return fail(c);
  }

  if (digits == 0) return out;
  if (exponent != 0 && exponentSign > 0 && exponent + digits + 1 > kMaxExponent)
    return fail(lastDigit);
  const float magnitude =
      mantissaDigits == 0
          ? 0.0f
          : decimalValue(std::string_view(mantissa, static_cast<std::size_t>(mantissaDigits)),
                         exponentSign * exponent - fractionDigits);
  out.given = true;
  out.value = negative ? -magnitude : magnitude;
  return out;
}

DeckNumber deckFieldNumber(std::string_view field) {
  return scanDeckNumber(field, 1, static_cast<int>(field.size()));
}

int deckKeyword(int record, std::string_view key) {
  if (key.size() != 3) return 0;
  struct Keyword {
    char text[4];
    int value;
  };
  static constexpr Keyword kCommon[] = {
      {"Yes", 1}, {"yes", 1}, {"YES", 1}, {"Y  ", 1}, {"y  ", 1}, {"No ", 2}, {"no ", 2},
      {"NO ", 2}, {"N  ", 2}, {"n  ", 2}, {"S  ", 1}, {"s  ", 1}, {"B  ", 2}, {"b  ", 2},
      {"M  ", 3}, {"m  ", 3}, {"F  ", 1}, {"f  ", 1}, {"I  ", 3}, {"i  ", 3},
  };
  for (const Keyword& k : kCommon) {
    if (key[0] == k.text[0] && key[1] == k.text[1] && key[2] == k.text[2]) return k.value;
  }
  if (key[1] != ' ' || key[2] != ' ') return 0;
  const char letter =
      key[0] >= 'a' && key[0] <= 'z' ? static_cast<char>(key[0] - 'a' + 'A') : key[0];
  const std::string_view letters = record == 160 ? "A CDK" : record == 102 ? "AV" : "TGDWX";
  const std::size_t at = letters.find(letter);
  return at == std::string_view::npos || letter == ' ' ? 0 : static_cast<int>(at) + 1;
}

}  // namespace keld::platform
