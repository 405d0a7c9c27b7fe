/*
 * Reads one number by feeding the columns of a field, one at a time, to a small state machine that
 * moves from whole part to fraction to exponent. The lambda take updates the running mantissa,
 * exponent and signs and tells the scan loop whether to go on, stop or give up. Sign and power of
 * ten are applied only after the loop, so a bad column leaves just the unset marker in value.
 */
#include "engine/propcalc/pprnum.h"

#include <algorithm>
#include <cmath>

#include "engine/common/value_helpers.h"

namespace keld::engine {

void PPRNUM(int format, std::string_view line, int start, int& last, float& value, int& errpos) {
  enum class Part { Whole, Fraction, Exponent };

  // The mantissa is gathered in double precision and rounded to single once.
  double mantissa = 0.0;
  double weight = 0.1;
  double sign = 1.0;
  int exponent = 0;
  int exponentSign = 1;
  Part part = Part::Whole;
  int digits = 0;  // mantissa and exponent digits together
  int mantissaDigits = 0;
  int exponentDigits = 0;
  bool star = false;
  errpos = 0;

  const int width = std::max(format, 64);
  const int end = format == 2 ? std::min(start + 9, width) : width;
  // When start lies beyond end the loop is skipped, last stays one column before start and the
  // value is unset.
  last = std::max(start - 1, 0);

  auto bad = [&](int col) {
    value = kUnset;
    last = col;
    errpos = col;
  };

  // What one character does to the field.
  enum class Step { Next, EndOfNumber, Bad, EmptyField };
  auto take = [&](char ch) {
    if (ch >= '0' && ch <= '9') {
      const int d = ch - '0';
      if (++digits > 20) return Step::Bad;
      switch (part) {
      case Part::Whole:
        mantissa = 10.0 * mantissa + d;
        ++mantissaDigits;
        break;
      case Part::Fraction:
        // 1.25 is gathered as 1, then 2 * 0.1, then 5 * 0.01.
        mantissa += d * weight;
        weight *= 0.1;
        ++mantissaDigits;
        break;
      case Part::Exponent:
        exponent = 10 * exponent + d;
        ++exponentDigits;
        if (exponent > 37) return Step::Bad;
        break;
      }
      return Step::Next;
    }
    switch (ch) {
    // A blank directly after the E ends the number too: 1.5E 3 reads as 1.5.
    case ' ': return digits > 0 ? Step::EndOfNumber : Step::Next;
    case '*': star = true; return Step::Next;
    case 'E':
    case 'D':
      if (part == Part::Exponent) return Step::Bad;
      part = Part::Exponent;
      return Step::Next;
    case '+':
    case '-': {
      const int partDigits = part == Part::Exponent ? exponentDigits : mantissaDigits;
      if (partDigits == 0) {
        // The sign of the part being read.
        if (part == Part::Exponent) {
          exponentSign = ch == '-' ? -1 : 1;
        } else {
          sign = ch == '-' ? -1.0 : 1.0;
        }
        return Step::Next;
      }
      if (part == Part::Exponent) return Step::Bad;
      // A sign after the mantissa digits starts the exponent: 1.5-3 is 1.5E-3.
      part = Part::Exponent;
      exponentSign = ch == '-' ? -1 : 1;
      return Step::Next;
    }
    case '.':
      if (part != Part::Whole) return Step::Bad;
      part = Part::Fraction;
      return Step::Next;
    case ',':
    case '/': return digits > 0 ? Step::EndOfNumber : Step::EmptyField;
    default: return Step::Bad;
    }
  };

  for (int c = start; c <= end; ++c) {
    last = c;
    // Columns outside the text read as blanks, so the end of a short line ends its last number.
    const char ch =
        c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
    // After an asterisk the field ends at the first character that is not one.
    if (star && ch != '*') break;
    const Step step = take(ch);
    if (step == Step::Next) continue;
    if (step == Step::Bad) return bad(c);
    if (step == Step::EmptyField) {
      value = kUnset;
      return;
    }
    break;
  }

  if (digits == 0) {
    value = kUnset;
    return;
  }
  double v = sign * mantissa;
  if (exponent != 0) {
    // The digit count, exponent digits included, bounds the size of the mantissa, so the result
    // stays within single precision: 1E33 gives 33 + 3 + 1 = 37 and passes, 1E34 gives 38 and is
    // bad.
    if (exponent + digits + 1 >= 38) return bad(last);
    v *= std::pow(10.0, exponentSign * exponent);
  }
  value = static_cast<float>(v);
}

}  // namespace keld::engine
