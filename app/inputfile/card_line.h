#pragma once
// What the deck's record writers share: the 64-column card line and its
// columns, the whole number of a value's text, and the text of a real that
// fits its field.

#include <cstddef>
#include <cstdint>
#include <string>

namespace keld::app {

// One card line: 64 columns, addressed from 1.
class CardLine {
 public:
  static constexpr int kWidth = 64;

  // A blank line with the label in columns 1 onwards.
  explicit CardLine(const std::string& label = {});
  void start(const std::string& label);
  // True when columns first to last (inside the line) hold only blanks.
  bool blank(int first, int last) const;
  // Writes the text from column `first`; a text that would start before
  // column 1 or end after column 64 is the data model's out-of-range error.
  void put(int first, const std::string& text);
  void letter(char c) { text_[3] = c; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A number rounded to a 16-bit integer with halves to the even neighbour;
// beyond 16 bits the data model's overflow error.
std::int16_t wholeNumberOf(double value);
// The leading number of a text, read with "." as the decimal point (0 when
// there is none), as a whole number.
std::int16_t wholeNumber(const std::string& text);

// The text of a real for a field of `width` columns, its first column left
// blank wherever that costs no digit (datamodel::fitNumberInField): `text`
// itself when it fits, else the value in the form that keeps the most significant digits in
// the field (never a form that rounds a non-zero value to zero). A value that
// no form fits is the data model's out-of-range error.
std::string fittedRealText(const std::string& text, float value, std::size_t width);
// The deck text of a real held as `text` (trimmed, possibly with the local
// decimal separator): the text with "." as its decimal point, fitted to the
// field as fittedRealText fits it, in upper case (the library's rule).
std::string deckRealText(const std::string& text, float value, std::size_t width);

}  // namespace keld::app
