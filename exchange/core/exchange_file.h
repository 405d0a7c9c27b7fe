#pragma once
// The currency table file EXCHANGE.DAT: line 1 the currency count, line 2
// "Source" and the source text, then one line per currency (country,
// currency, symbol as quoted texts, the factor as a number with a period).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keld::exchange {

inline constexpr const char* kDataFileName = "EXCHANGE.DAT";

struct CurrencyEntry {
  std::string country, currency, symbol;
  std::optional<float> factor;  // nothing: the field held no number
};

struct CurrencyFile {
  // No file (or one that cannot be read): the table is the default row.
  bool useDefault = false;
  std::string source;
  // The complete entries of the announced count with a country and a
  // currency, in file order.
  std::vector<CurrencyEntry> entries;
  bool extraRows = false;  // rows after the announced count, ignored
  bool truncated = false;  // the file ends before the announced rows
  // What makes the file damaged ("it is empty", "it ends after 1 of the 3
  // currencies it announces", ...); empty for a sound file. A damaged file
  // gives the entries read before the damage, none when no count was read.
  std::string damage = {};
};

CurrencyEntry defaultCurrency();  // "U.K.", "Pounds", "GBP", 1

// The file's bytes as UTF-8: UTF-8 when they are valid UTF-8, else read as
// Windows-1252.
std::string decodeFileText(std::string_view bytes);

// Reads the file's text. Fields end at a comma or a line end (CR LF or LF);
// a field that starts with a double quote runs to the next one, and what
// follows up to the next comma or line end is skipped; blanks before a field
// are skipped. The count is capped by the complete rows present and a
// negative one reads as 0. An empty file, a first field that is no number, a
// count beyond 32767 or below 0, and a file that ends (or leaves a quoted
// text open) before the announced rows are damage.
CurrencyFile parseCurrencyFile(std::string_view bytes);

// Why a text cannot be written into the file: it holds a double quote or a
// line break, which the format cannot escape.
bool isWritableText(std::string_view text);

// The file's bytes for the count, the source and the rows (UTF-8, CR LF).
// Every text must be writable and every factor present.
std::string formatCurrencyFile(int16_t count, std::string_view source,
                               const std::vector<CurrencyEntry>& rows);

}  // namespace keld::exchange
