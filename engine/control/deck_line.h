#pragma once
// The line tokenizer of the input deck: line kinds, record number and
// sub-record letter, the six fields of a record line in fixed or free format,
// the deck's own number conversion, keywords and the names of records 250 and
// 258.
//
// Columns are counted from 1 as on the card image. A line whose column 1 is
// blank is indented by one column: every column of the layout moves one to the
// right (the block titles of key lines excepted).

#include <string>
#include <string_view>

#include "engine/common/farray.h"

namespace keld::engine {

// Width of the line buffer.
inline constexpr int kLineWidth = 80;
// Fields of a record line.
inline constexpr int kFieldCount = 6;
// Line status of RDLINE at end of file.
inline constexpr int kEndOfDeck = 100;

// Line-kind codes of the first character of a line (column 1, or 2 when
// column 1 is blank), from the code table "1234567890SECF *": digits 0-9,
// then these; -1 for any other character.
inline constexpr int kCodeStart = 11;
inline constexpr int kCodeExec = 12;
inline constexpr int kCodeChan = 13;
inline constexpr int kCodeFinish = 14;
inline constexpr int kCodeBlank = 15;
inline constexpr int kCodeComment = 16;

// Read-width words: before the START line of a case, and after it.
inline constexpr int kWidthBeforeStart = 80;
inline constexpr int kWidthFixed = 2;
inline constexpr int kWidthFree = 1;

// Columns read from a line for a read-width word: the word clamped to 64..80.
int columnsRead(int readWidth);
// Whether a read-width word stands for fixed ten-column fields.
inline bool fixedFormat(int readWidth) { return readWidth == kWidthFixed; }

// The character in column c (1-based) of a line buffer; blank outside it.
inline char column(std::string_view line, int c) {
  return c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
}

// The integer part of a deck value (truncation toward zero), held within the
// range of int so that no value of a deck can overflow the conversion.
int integerPart(float value);

// Reads one field of the line buffer from column `start`: the value (1E-20
// when not given), the last column used, and the column of the character that
// could not be read (0 when none; the value is then 1E-20).
//
// A number has an optional sign, at most 20 digits in all with at most one
// decimal point, and an optional exponent introduced by "E" or by a sign after
// the digits ("1.5-3" is 1.5E-3). Blanks before the first digit are skipped; a
// blank, "," or "/" after the digits ends the number. A run of "*" is a value
// not given. An exponent above 37, or one whose size with the digit count
// reaches past 37 (exponent + digits + 1 > 37), is an error; so is "D".
// In fixed format the field is ten columns; in free format the scan may run
// to the last column read. The value is the float nearest to the decimal
// number written; a number too small in size for a normal single (below
// about 1.18E-38, whose nearest float is a subnormal) reads as 0, a value
// the engine's arithmetic can always take.
void RDNUMB(int readWidth, std::string_view line, int start, int& last, float& value, int& error);

// The same, and whether the number was one too small for a normal single
// that reads as 0.
void readDeckField(int readWidth, std::string_view line, int start, int& last, float& value,
                   int& error, bool& tooSmall);

// Value of a keyword of three characters (blank-filled) on a line of the
// record, or 0 when the text is no keyword.
int keywordValue(int record, std::string_view key);

// One line split as RDLINE leaves it.
struct DeckLine {
  std::string text = std::string(kLineWidth, ' ');  // columns beyond the read width blank
  int code1 = -1;
  int code2 = -1;
  int code3 = -1;
  int record = 0;     // 1-999 on a record line, else 0
  int subRecord = 0;  // 0 blank, 1-26 A-Z
  FArray<float, kFieldCount> values;
  // -1 column 1 blank and no field error, 0 no field error, otherwise the
  // column at which a field could not be read.
  int status = 0;
  // The first field (1-6) that held something other than a number or a
  // keyword (a name item of lines 250 and 258 aside), and the column at which
  // it could not be read; 0 when none. The field reads as not given.
  int unreadField = 0;
  int unreadColumn = 0;
  // The first field (1-6) whose number was too small in size for a normal
  // single and reads as 0, and the column at which it begins; 0 when none.
  int tinyField = 0;
  int tinyColumn = 0;
  // The deck record's length when it holds more than blanks beyond column 80
  // (those columns are never read), else 0.
  std::size_t longLength = 0;
  // A line of the markup around the deck of a file in the XML form: no line
  // of the deck, passed over unread.
  bool markup = false;
};

// Splits one record of the deck (the part of RDLINE after the read): line
// kind codes, record number and sub-record index, and on a record line the
// six fields. The name items of records 250 and 258 replace names 1-4.
void splitDeckLine(std::string_view record, int readWidth, FArray<std::string, 4>& names,
                   DeckLine& line);

}  // namespace keld::engine
