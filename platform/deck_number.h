#pragma once
// The number rule of the input deck, shared by every reader of a deck (the
// engine's line tokenizer and the data model's reader), so that a field
// reads to one value whoever reads it.
//
// A number has an optional sign, at most 20 digits in all with at most one
// decimal point, and an optional exponent introduced by "E" or by a sign after
// the digits ("1.5-3" is 1.5E-3). Blanks before the first digit are skipped; a
// blank, "," or "/" after the digits ends the number. A run of "*" is a value
// not given. A positive exponent above 37, or one whose size with the digit
// count reaches past 37 (exponent + digits + 1 > 37), is an error; so is any
// other character ("D", a lower-case "e"). The value is the float nearest to
// the decimal number written: a negative exponent of any size gives it too
// (1E-40 a subnormal, 1E-310 zero).

#include <string_view>

namespace keld::platform {

struct DeckNumber {
  bool given = false;  // digits were read and no error found
  float value = 0.0f;  // the value when given, else 0
  int last = 0;        // the last column the scan used
  int error = 0;       // the column of the character that cannot be read, 0 when none
};

// Scans columns `start` to `end` (1-based; a column beyond the text is
// blank) of `line` for one number.
DeckNumber scanDeckNumber(std::string_view line, int start, int end);
// The same by the general scan alone. scanDeckNumber reads the plain fields
// (blanks, a sign, digits and a point) by a shorter path and the rest by this
// one; both read every field alike, which the tests compare.
DeckNumber scanDeckNumberGeneral(std::string_view line, int start, int end);

// One fixed-format field (its columns 1 to its size) as the engine reads it:
// the first number of the field; what follows a blank, "," or "/" after it
// is not read.
DeckNumber deckFieldNumber(std::string_view field);

// The value of a keyword of three characters (blank-filled) that a deck may
// give where a number is read ("Yes", "N", a unit letter, a fluid letter of
// the record), or 0 when the text is no keyword.
int deckKeyword(int record, std::string_view key);

}  // namespace keld::platform
