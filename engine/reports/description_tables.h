#pragma once
// The 48 numbered description tables of option texts that the input echo,
// the result pages and the message texts print for coded options, and their
// look-up OPTTXT.

#include <span>
#include <string>
#include <string_view>

namespace keld::engine {

inline constexpr int kDescriptionTableCount = 48;
// Width of the text that OPTTXT returns.
inline constexpr int kOptionTextWidth = 45;

// One description table: its text width and its texts by code from 0 (the
// last accepted code is texts.size() - 1). Texts are stored without trailing
// blanks; leading blanks belong to the text.
struct DescriptionTable {
  int width;
  std::span<const std::string_view> texts;
};

// Table 1 to 48, or nullptr for any other number.
const DescriptionTable* descriptionTable(int table);

// Option text of `code` in description table `table`. The table number is
// replaced by its absolute value (in the caller's variable too). A table
// number above 48 (or 0) records message 5501 and gives 45 blanks with the
// length 45, leaving the code alone. A code below 0 or above the table's last
// accepted code records message 5502 and is set to 0 in the caller's variable;
// the code-0 text is then returned. `text` becomes the table's text padded to
// 45 characters and `length` the position of its last non-blank character (1
// for a blank text).
void OPTTXT(int& code, int& table, std::string& text, int& length);

}  // namespace keld::engine
