#pragma once
// The machinery that every section of the input echo shares: one record line
// of an input block fetched with its status codes and rounded values
// (ECHLIN), its seven-character record-line labels (ECHLAB), the work record
// of one printed line, and the 51-character echo entries built from an item
// text, a value and the description tables.
//
// Labels: fields 1 and 2 carry the record number, the sub-record letter ("."
// without one), the field digit, the status letter and the marker; fields 3
// to 6 three blanks, ".", the field digit, the letter and the marker. Status
// letters by code: 0 blank, 1 D default, 2 X user default, 3 C calculated, 4
// F fatal error, 5 U unused, 6 blank; code 7 gives a blank label.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/common/farray.h"
#include "engine/common/format.h"

namespace keld::engine {

inline constexpr int kEchoFields = 6;
inline constexpr std::size_t kEchoEntryWidth = 51;
inline constexpr std::size_t kEchoItemWidth = 39;
inline constexpr std::size_t kEchoLabelWidth = 7;

// One record line as a section prints it.
struct EchoLine {
  std::array<float, kEchoFields> values{};  // as stored, then in output units
  std::array<int, kEchoFields> status{};    // status codes of the input phase
  std::array<int, kEchoFields> rounded{};   // nearest integers of the stored values
  std::array<int, kEchoFields> types{};     // >0 quantity code, <0 description table, 0 plain
  std::array<char, kEchoFields> markers{' ', ' ', ' ', ' ', ' ', ' '};
  std::array<std::string, kEchoFields> labels;      // 7 characters
  std::array<std::string, kEchoFields> entries;     // 51 characters
  std::array<std::string, kEchoFields> unitLabels;  // blank-padded label of each field
  std::array<int, kEchoFields> unitLengths{};       // 1 for a blank label
  int texted = 0;                                   // fields with an item text
  int record = 0;                                   // record number of the line
};

// Nearest integer of a stored value, halves away from zero; values beyond
// the integer range are held at its ends.
int roundedValue(float value);

// Fetches record line `line` of a block (values and status codes of six
// fields a line): values, status codes, rounded values; markers blank.
template <int N>
void ECHLIN(const FArray<float, 6, N>& values, const FArray<int, 6, N>& status, int line,
            EchoLine& out) {
  for (int i = 1; i <= kEchoFields; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    out.values[k] = values(i, line);
    out.status[k] = status(i, line);
    out.rounded[k] = roundedValue(values(i, line));
    out.markers[k] = ' ';
  }
}

// A stored option code as the input phase reads it: the integer part of the
// value plus 0.00001 (0 for a value beyond the integer range).
int optionCode(float value);

// The six record-line labels of a line: `record` is the three-character
// record number, `subRecord` 1 to 26 a letter, anything else ".".
void ECHLAB(int subRecord, std::span<const int, kEchoFields> status, std::string_view record,
            std::span<const char, kEchoFields> markers, std::span<std::string, kEchoFields> labels);
// ECHLAB on the line's own status codes and markers.
void labelLine(EchoLine& line, int record, int subRecord);

// The item text of a field, "=" and eleven blanks (51 characters).
std::string plainEntry(std::string_view itemText);
// Fills the first `count` entries with plain entries of the item texts and
// blanks the rest.
void fillEntries(EchoLine& line, std::span<const std::string_view> itemTexts, int count);

// The values of the line converted into `units` by their types (ECHCNV,
// absolute temperatures) and their unit labels of `labelWidth` characters
// (ECHUNT).
void convertLine(EchoLine& line, int units, std::size_t labelWidth);

// Option text of `code` in description table `table` through OPTTXT, which
// records message 5502 and sets `code` to 0 for a code outside the table.
std::string optionText(int& code, int table, int& length);

// Coded-option entry: the head of `entry`, the code text of `shownCode`
// (ECHNUM, "(n)", "-" below 1; without one, `textCode` as OPTTXT leaves it),
// the gap and the option text of `textCode` in `table`. First form: the head keeps 51 - (gap + code
// + text) characters, so that a text of up to 12 characters ends in column 51; second form: the
// head keeps min(35, 50 - code - text) characters. `textCode` is passed through OPTTXT and comes
// back as OPTTXT leaves it.
enum class CodedForm { kFirst, kSecond };
std::string codedEntry(std::string_view entry, int table, int& textCode,
                       std::optional<int> shownCode, CodedForm form = CodedForm::kFirst);
// Code entry: the head of `entry`, 13 blanks and the code text of `code`
// ending in column 51.
std::string codeEntry(std::string_view entry, int code);
// Unit-labelled entry: the first 38 - n characters of `entry`, the unit label
// (its n characters) and characters 39 to 41 of `entry`; "=" in column 40.
std::string unitEntry(std::string_view entry, std::string_view unitLabel, int length);
// Cut unit entry of the geometry: the first 34 characters of `entry`, the unit
// label (at most 17 characters), the 39th character, "=" and a blank.
std::string cutUnitEntry(std::string_view entry, std::string_view unitLabel, int length);

// Ten characters of a real printed with `decimals` decimals, or, for a value
// that is not zero and would show fewer than two significant digits there, in
// the exponent form E10.4 (fouling resistances, small SI values).
std::string smallRealText(float value, int decimals);

// A write statement on the lineprinter output (MLNPRQ).
void echoWrite(const Layout& layout, const FmtValues& values);
void echoWrite(const Layout& layout, std::initializer_list<FmtValue> values = {});
// The page service before a block of `lines` lines in `section` (0 keeps the
// current one).
void echoHeader(int lines, int section);

// Section of the page header that every part of the echo names.
inline constexpr int kEchoSection = 3;

}  // namespace keld::engine
