/*
 * Turns a units-system code into display factors and labels, and does page accounting in the
 * caller's control record, whose line count carries over from one call to the next. The remaining
 * helpers are stateless conversions.
 */
#include "engine/propdata/printout_support.h"

#include <cmath>
#include <cstdlib>

#include "engine/common/format.h"
#include "engine/propdata/property_printouts.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine::printout {

// Code 5, for example, gives system 2, temperature index 3, tag "*" and letter K. The clamp must
// come first because the code indexes the tag string.
void unitsFor(int code, Units& units) {
  if (code < 1 || code > 6) code = 1;
  units.code = code;
  units.system = code > 3 ? code - 3 : code;
  units.tempIndex = code > 3 ? 3 : (code == 2 ? 2 : 1);
  static constexpr const char* kTags = "SBM4*6";
  units.tag = std::string(1, kTags[code - 1]);
  static constexpr const char* kLetters = "CFK";
  units.tempLetter = std::string(1, kLetters[units.tempIndex - 1]);
  std::array<int, 25> lengths{};
  propertySeams().PPUNTB(code, 0, units.factor, units.label, lengths);
}

void reserve(std::span<int> control, int n) { propertySeams().PPWLIN(control, n); }

// Does nothing without a positive print unit. With a limit of 60, a count of 59 becomes 60, while
// 60 skips the line.
void closeBlock(std::span<int> control) {
  if (word(control, 1) <= 0 || word(control, 4) >= word(control, 3)) return;
  static const Layout kSeparator(R"L(2X,77("-"))L");
  writeFormatted(word(control, 1), kSeparator);
  addLines(control, 1);
}

std::string cardLabel(int mode, const char* label) {
  return mode == kPrintResults ? std::string(7, ' ') : std::string(label);
}

// Sign and higher digits are dropped: -1234 gives 2, 3, 4.
std::array<int, 3> codeDigits(int code) {
  const int c = std::abs(code);
  return {(c / 100) % 10, (c / 10) % 10, c % 10};
}

// Halves round away from zero, so -2.5 gives -3.
int nearest(float x) { return static_cast<int>(std::lround(x)); }

}  // namespace keld::engine::printout
