// Bytes as a currency table file through the reader; when every row could be
// saved, the written file reads back as the same table, undamaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/core/exchange_file.h"

using namespace keld::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CurrencyFile file = parseCurrencyFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (file.entries.empty() || !isWritableText(file.source)) return 0;
  for (const CurrencyEntry& e : file.entries) {
    if (e.symbol.empty() || !e.factor || !isWritableText(e.country) || !isWritableText(e.currency) ||
        !isWritableText(e.symbol)) {
      return 0;
    }
  }
  const std::string bytes = formatCurrencyFile(static_cast<int16_t>(file.entries.size()), file.source, file.entries);
  const CurrencyFile back = parseCurrencyFile(bytes);
  if (!back.damage.empty() || back.source != file.source ||
      back.entries.size() != file.entries.size()) {
    std::abort();
  }
  for (size_t i = 0; i < file.entries.size(); ++i) {
    const CurrencyEntry &a = file.entries[i], &b = back.entries[i];
    if (a.country != b.country || a.currency != b.currency || a.symbol != b.symbol || a.factor != b.factor) {
      std::abort();
    }
  }
  return 0;
}
