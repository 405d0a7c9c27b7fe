#pragma once
// The number field reader of the property package: reads one number from a
// line of characters, as the property line splitter and the bank-file reader
// take their lines apart field by field.

#include <string_view>

namespace keld::engine {

// Reads the number that starts at column `start` (1-based) of `line`.
// - format: 2 = fixed ten-column fields (columns start..start+9); any other
//   value is free format, and the scan runs to column max(format, 64).
// - Accepted: an optional sign, digits with one decimal point, an exponent
//   introduced by E or D or by a sign after the mantissa digits (1.5-3 is
//   1.5E-3); at most 20 digits in all; blanks before the first digit are
//   skipped; a blank, "," or "/" after the digits ends the number.
// - A blank field, a field of asterisks, or "," or "/" before any digit give
//   the unset marker 1E-20 without an error.
// - last: the last column looked at. errpos: 0, or the column at which the
//   field was found bad; value is then 1E-20. An exponent above 37, or one
//   that with the digit count reaches 38, is bad.
void PPRNUM(int format, std::string_view line, int start, int& last, float& value, int& errpos);

}  // namespace keld::engine
