#pragma once
// The decimal and thousands separators of the user's numeric locale, as the
// environment sets it (LC_ALL, LC_NUMERIC, LANG), read without changing the
// process's own locale. Tests replace the source.

#include <functional>
#include <string>

namespace keld::platform {

struct NumericSeparators {
  std::string decimal;  // as the locale gives it; empty when it gives none
  std::string thousands;
};

using SeparatorSource = std::function<NumericSeparators()>;

NumericSeparators numericSeparators();
// Installs a source and returns the one it replaces (empty: the environment's).
SeparatorSource setSeparatorSource(SeparatorSource source);

}  // namespace keld::platform
