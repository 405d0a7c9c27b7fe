/*
 * Turns values into ten-column fields, joins them behind a five-column label and writes the result
 * as one record, with an unset value carried through to the text as an asterisk.
 */
#include "engine/propdata/bank_lines.h"

#include <algorithm>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

float bankValue(float stored, float shown) { return VALSET(stored) ? shown : kUnset; }

std::string bankField(const BankValue& b) {
  if (!VALSET(b.value)) return "         *";
  static const Layout kFixed[6] = {Layout("F9.0"), Layout("F9.1"), Layout("F9.2"),
                                   Layout("F9.3"), Layout("F9.4"), Layout("F9.5")};
  static const Layout kExponent("E9.3");
  // Decimals drop until the number fits: 123456.789 with 3 overflows F9.3, then F9.2 gives
  // 123456.79. A negative count such as kBankExponent skips the loop and goes straight to E9.3.
  for (int d = std::min(b.decimals, 5); d >= 0; --d) {
    std::string field = formatInternalOrAsterisks(kFixed[d], {b.value});
    if (field.find('*') == std::string::npos) return " " + field;
  }
  return " " + formatInternal(kExponent, {b.value});
}

void writeBankLine(int unit, const std::string& label, const std::vector<BankValue>& values) {
  std::string line = fixedText(label, 5);
  for (const BankValue& b : values)
    line += bankField(b);
  static const Layout kText("A");
  writeFormatted(unit, kText, {line});
}

std::vector<BankValue> withDecimals(const std::vector<float>& values, int decimals) {
  std::vector<BankValue> out;
  out.reserve(values.size());
  for (float x : values)
    out.push_back({x, decimals});
  return out;
}

}  // namespace keld::engine
