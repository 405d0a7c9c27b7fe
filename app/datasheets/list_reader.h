#pragma once
// The list syntax of the sheet's text files (the layout file APIVB.TXT and
// the free-text side file): values separated by commas or line ends, numbers
// written plainly, texts in double quotes (a quoted text may hold commas;
// there is no escape, a text ends at its next quote). Line breaks carry no
// meaning of their own and empty lines are skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keld::app {

// Limits of one file: larger files, or files of more lines, are refused whole.
inline constexpr std::size_t kListFileMaxBytes = 1024 * 1024;
inline constexpr int kListFileMaxLines = 100000;

struct ListValue {
  bool bQuoted = false;  // a quoted text
  std::string sText;     // the text, or the number's characters trimmed
  int iLine = 0;         // 1-based line of the value's first character
  // Nothing follows the value and the one delimiter (comma or line end) that
  // directly follows it: the file ends there.
  bool bEndsFile = false;
};

struct ListReadError {
  int iLine = 0;  // 0: the file as a whole
  std::string sWhat;
};

// Splits the bytes into values; nullopt and the error for a text that is not
// terminated, text after a closing quote, a NUL or other control byte, or a
// file beyond the limits.
std::optional<std::vector<ListValue>> readListValues(std::string_view bytes, ListReadError& error);

// The number a value holds: a plain decimal number ("12", "-3.5", "35.5",
// "1E-3"), nothing else around it. nullopt for a quoted text, an empty value
// or anything else.
std::optional<double> listNumber(const ListValue& value);

// One list line as the sequential text output writes it: the values joined
// by commas, texts in quotes, the line ended by CR LF.
std::string listQuoted(const std::string& text);

}  // namespace keld::app
