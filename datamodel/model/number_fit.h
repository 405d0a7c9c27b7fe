#pragma once
// A single written into a deck field of a given width, with "." as the
// decimal point: the readers of a deck (the engine's and the data model's)
// read it back to the value rounded to the digits it keeps. The library's
// and the program's deck writers both use it, so a value is written the same
// way whoever writes the deck.

#include <cstddef>
#include <string>

namespace keld::datamodel {

// The text of `value` in at most `width` columns:
// - the text with the fewest significant digits that reads back to the same
//   single, when one fits;
// - otherwise the text that keeps the most significant digits: at least five
//   in ten columns for a single from 1E-25 to 1E+29 in size (a positive one
//   from 1E-29), fewer beyond, where the engine's deck reader takes fewer.
// Only forms the engine's deck reader reads are taken (at most 20 digits, and
// an exponent that with the count of every digit, its own included, stays
// within 37), unless none holds the value (sizes from about 1E+34 and below
// about 1E-33, which the engine reads in no form). Forms, in order of
// preference for the same digits: the plain fixed form or the exponent form
// "1.2346E-05", whichever is shorter (fixed on a tie); the exponent without
// "+" and leading zeros ("1.23457E-5"); an integer mantissa ("-12346E-16");
// a fixed form without its leading zero ("-.12345678"). "0" for zero; empty
// for a value that is not finite or a width of 0.
std::string fitNumberInColumns(float value, std::size_t width);

// The text of a value for a field `width` wide that keeps a blank before it
// (so that it does not run into the field before it): the fitting of all
// but the field's first column, when it reads back as close to the value as
// the fitting of the whole field; else, for a value whose last digit needs
// the whole field, that fitting.
std::string fitNumberInField(float value, std::size_t width);
// True when `shorter` reads back at least as close to the value as `whole`.
bool asCloseAs(const std::string& shorter, const std::string& whole, float value);

}  // namespace keld::datamodel
