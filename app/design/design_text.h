#pragma once
// The number texts of the design window, always with a point as the decimal
// separator whatever the user's locale: the number at the start of a text,
// the general form of a single, and a rounding through a number pattern.

#include <string>

namespace keld::app::design {

// The number at the start of the text (blanks, tabs and line breaks before it
// skipped; a sign, digits, one point, an exponent with E or D); 0 when the
// text does not begin with a number. "1,5" reads as 1.
double numberWithPoint(const std::string& text);
// The text begins with a number beyond the range of a single (1E400).
bool numberBeyondSingle(const std::string& text);
// The general form of a single (at most seven significant digits, exponent
// form for very large or small values), point, no blank.
std::string generalTextWithPoint(float value);
// The value formatted with the pattern ("0.000") and read back.
double roundedByPattern(double value, const std::string& pattern);
// The value formatted with the pattern, with a point.
std::string patternTextWithPoint(double value, const std::string& pattern);

}  // namespace keld::app::design
