/*
 * Sorts typed text into not given, number or invalid, behind a filter that judges one key at a
 * time and so lets unfinished texts such as "-" through to the reading.
 */
#include "app/streaminput/typed_number.h"

#include <cctype>

#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

bool numberKeyAllowed(const std::string& character) {
  if (character.size() == 1) {
    const char c = character[0];
    if (c == kBackspace || (c >= '0' && c <= '9') || c == '-' || c == 'E' || c == 'e' ||
        c == '*' || c == ' ')
      return true;
  }
  // Compared as a whole string, so a separator longer than one character passes too; an empty text
  // is refused.
  return !character.empty() && character == gsDecimalSep;
}

TypedNumber typedNumber(const std::string& text) {
  const std::string t = datamodel::trimBlanks(text);
  TypedNumber n;
  if (t.empty() || t == "*") return n;
  // A number has a digit before any exponent.
  bool digit = false;
  // "E5" stops at the E without a digit and stays NotGiven, while "-.5E3" meets the 5 and goes on
  // to conversion.
  for (char c : t) {
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') break;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
      break;
    }
  }
  if (!digit) return n;
  try {
    n.value = CIntlSafeSng(t);
    n.kind = TypedNumber::Number;
  } catch (const datamodel::DatabaseError&) {
    // The throw comes before the assignment, so value keeps its 0.
    n.kind = TypedNumber::Invalid;
  }
  return n;
}

void showInvalidInput() { platform::messageBox(kInvalidInput, gsProgramName, platform::kMbOk); }

}  // namespace keld::app
