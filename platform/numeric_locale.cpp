/*
 * Answers from the installed source when there is one, else from a locale object built from the
 * environment on each call, so a changed variable is seen by the next call.
 */
#include "platform/numeric_locale.h"

#include <langinfo.h>
#include <locale.h>

namespace keld::platform {

namespace {
SeparatorSource& currentSource() {
  static SeparatorSource source;
  return source;
}

NumericSeparators fromEnvironment() {
  NumericSeparators out;
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return out;  // an unknown locale: the defaults
  // The strings are copied before freelocale, since the returned pointers may not be used after
  // it.
  out.decimal = nl_langinfo_l(RADIXCHAR, loc);
  out.thousands = nl_langinfo_l(THOUSEP, loc);
  freelocale(loc);
  return out;
}
}  // namespace

NumericSeparators numericSeparators() {
  if (currentSource()) return currentSource()();
  return fromEnvironment();
}

// Handing the returned source back in restores the earlier state.
SeparatorSource setSeparatorSource(SeparatorSource source) {
  SeparatorSource old = std::move(currentSource());
  currentSource() = std::move(source);
  return old;
}

}  // namespace keld::platform
