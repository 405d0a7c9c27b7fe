#pragma once
// Number texts and string helpers of the program: tokens of a line, short
// texts of numbers, numbers read from text whatever the user's regional
// settings, and texts cut at their first NUL. The separators are the
// program's gsDecimalSep and gsThousandSep (one character each, possibly
// several bytes in UTF-8).

#include <cstdint>
#include <string>

namespace keld::app {

// Sets gsDecimalSep and gsThousandSep from the user's numeric locale ("." and
// "," where it gives none).
void sb_ReadLocaleSeparators();

// The next blank-separated token of the line from position (1-based); a
// carriage return or line feed ends the line. Position is left on the
// character that ended the token.
std::string fn_sGetNextToken(const std::string& line, std::int16_t& position);
// A text of at most ten characters for the value.
std::string FormatSignificant(float value);
std::int16_t fn_vMin(std::int16_t a, std::int16_t b);
std::int16_t fn_vMax(std::int16_t a, std::int16_t b);
// Replaces the first "." by the local decimal separator (when that is not ".").
void sb_ToLocalDecimal(std::string& text);
// The number at the start of the text as the user writes it: thousands
// separators dropped, the local decimal separator read as the point; blanks,
// tabs and line feeds skipped; an exponent with E or D; "&H" and "&O" for
// hexadecimal and octal integers. No number gives 0.
double CIntlSafeDbl(const std::string& text);
// CIntlSafeDbl narrowed to single precision; a number beyond the single range
// is the data model's overflow error.
float CIntlSafeSng(const std::string& text);
std::string fn_sTrimAtNull(const std::string& text);
std::string fn_sTrimAtNull2(const std::string& text);

// The general text of a single: up to seven significant digits, exponent form
// below 1E-4 and from 1E7 ("1.5E-05"), the local decimal separator.
std::string generalNumberText(float value);
// The value in a number-format pattern: "#" a digit shown when significant,
// "0" a digit always shown, "." the local decimal separator (always printed),
// "E-00"/"E+00" an exponent of at least as many digits (its sign always with
// "+", only when negative with "-"); a second part after ";" formats negative
// values by magnitude with its own literal text. Other characters are
// literals.
std::string formatNumberPattern(double value, const std::string& pattern);
// A number as captions and messages carry it: a leading blank when it is not
// negative (" 1", "-1", " 2.5"), "." the decimal separator whatever the
// locale, up to 15 significant digits, no digit grouping.
std::string signedNumberText(double value);
// The number of characters (not bytes) of a UTF-8 text.
std::size_t characterCount(const std::string& text);

}  // namespace keld::app

namespace keld::app {

// The text of a range limit in the check messages: the general text when it
// is short (below 5 characters, 6 for a negative value) or 0, otherwise a
// pattern chosen by the position of its point ("####." for 1234.5678); the
// data model's one implementation, with the user's decimal separator.
std::string fn_sFormatCheckValue(float value);

}  // namespace keld::app
