#pragma once
// Number texts of the data model, independent of the process's locale. The
// decimal separator is "." unless a caller passes another one.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace keld::datamodel {

// The general form of a single: the shortest text of up to seven significant
// digits, in exponent form ("1.5E-05", "1.234568E+07") when the decimal
// exponent is below -4 or above 6.
std::string generalText(float value, char decimalSeparator = '.');
// The same form of a double with up to fifteen significant digits ("." as
// the decimal point; exponent form when the exponent is below -4 or above 14).
std::string doubleText(double value);
// The pattern "0.000": three decimals.
std::string fixed3Text(float value);
// The pattern "0.000E+00": a three-decimal mantissa and a signed exponent of
// at least two digits.
std::string exponent3Text(float value);
// The pattern "0.#######": at least one digit before the point, up to seven
// decimals, no trailing zeros.
std::string upTo7DecimalsText(float value);
// The decimal text of an integer (a minus sign when negative, no blank).
std::string integerText(long long value);
// A signed number as the system writes it: a blank for a non-negative number,
// then its digits.
std::string signedNumberText(long long value);

// Reads the number at the start of the text in the invariant form: optional
// blanks, an optional sign, digits, "." as the decimal point, an optional
// exponent "E" or "e" with optional sign. Reading stops at the first character
// that cannot continue the number; a text that does not begin with a number
// gives 0. Values beyond the double range give the largest double.
double readLeadingNumber(std::string_view text);
// A number held as a single: one beyond the single range becomes the largest
// single of its sign (narrowing it would trap).
float clampedSingle(double value);
// True when the whole text, blanks aside, is one number in the invariant form.
bool isNumericText(std::string_view text);
// The same test, and the number's value when it passes (as readLeadingNumber
// reads it).
bool numericValue(std::string_view text, double& value);

// Text helpers of the system: trimming removes blanks (spaces) only.
std::string trimBlanks(const std::string& text);
// The part of the text that trimBlanks keeps, without a copy (a value's text
// is held padded to its field, and compared and tested trimmed on every
// store): the blanks at the end are passed eight at a time.
inline std::string_view trimmedBlanks(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && *begin == ' ') ++begin;
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  while (end - begin >= 8) {
    std::uint64_t word;
    std::memcpy(&word, end - 8, sizeof word);
    if (word != kEightBlanks) break;
    end -= 8;
  }
  while (end != begin && end[-1] == ' ') --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}
// The text left-aligned in a field of the width, padded with blanks or cut.
std::string padTo(const std::string& text, std::size_t width);

}  // namespace keld::datamodel
