// Fuzz target of the page set-up's margin texts: any text read as a margin
// must give -1 or a finite margin of at least 0 points; a margin shown in a
// row must read back within a hundredth of a centimetre below it, and its
// scroll value must lie on the bar.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/files/page_margins.h"

namespace {
void require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const float m = keld::app::fn_fMarginFromText(text);
  require(m == -1.0f || (std::isfinite(m) && m >= 0));
  if (m < 0) return 0;
  const keld::app::MarginRow row = keld::app::marginRow(m);
  require(row.scrollValue >= 0 && row.scrollValue <= keld::app::kMarginScrollMin);
  const float back = keld::app::fn_fMarginFromText(row.text);
  require(back >= 0);
  // The text is cut to two decimals of a centimetre: at most 0.01 cm below
  // (0.2835 points), less the rounding of single precision.
  const double tolerance = 0.2835 + 1e-5 * static_cast<double>(m);
  require(static_cast<double>(back) <= static_cast<double>(m) + 1e-4 * (1 + m));
  require(static_cast<double>(m) - static_cast<double>(back) <= tolerance);
  return 0;
}
