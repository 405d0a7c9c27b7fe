#pragma once
// The currency table as the server window's grid holds it: cell texts by row
// and column (row 0 the headings, currency i in row i, columns 1 to 4), the
// grid's own row count (currency rows, the heading row apart), the current
// cell and the source text; and the conversion of a factor between a single
// and the text of a cell in the user's number format.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numeric_locale.h"

namespace keld::exchange {

inline constexpr int kColumns = 4;
inline constexpr int kColumnWidthsTwips[kColumns] = {1400, 1470, 600, 900};

class CurrencyTable {
 public:
  CurrencyTable();  // the headings and one empty row

  int rowCount() const { return static_cast<int>(rows_.size()) - 1; }
  void setRowCount(int count);  // below 0 counts as 0
  bool hasRow(int row) const { return row >= 0 && row <= rowCount(); }
  // Empty for a cell outside the grid.
  const std::string& cell(int row, int column) const;
  // Ignored for a cell outside the grid.
  void setCell(int row, int column, std::string text);
  void removeRow(int row);  // a currency row; the rows below move up

  int currentRow() const { return currentRow_; }
  int currentColumn() const { return currentColumn_; }
  void setCurrent(int row, int column) {
    currentRow_ = row;
    currentColumn_ = column;
  }

  std::string source;

 private:
  std::vector<std::array<std::string, kColumns>> rows_;
  int currentRow_ = 1, currentColumn_ = 1;
};

// A factor as a cell shows it: the shortest text that reads back as the same
// single, with the decimal separator given ("1,5"; "1E+20").
std::string formatFactor(float value, std::string_view decimalSeparator);
// A cell's text as a factor in the given number format: the whole text
// (blanks around it aside) must be a number within the single's range.
std::optional<float> parseFactor(std::string_view text, const platform::NumericSeparators& separators);
// The leading decimal number of a file's factor field (period, optional
// exponent: "12abc" is 12; "abc" and an empty field are 0); nothing when the
// number is beyond the single's range.
std::optional<float> leadingFactor(std::string_view text);

}  // namespace keld::exchange
