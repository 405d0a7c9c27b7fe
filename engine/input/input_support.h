#pragma once
// Small helpers of the input transfer and the X-side user databank.

#include <initializer_list>

#include "engine/control/deck_line.h"
#include "engine/control/messages.h"

namespace keld::engine {

// The integer value of an input field: value + 0.00001, truncated toward zero
// (saturating far outside the integer range).
inline int ival(float v) { return integerPart(v + 0.00001f); }

// Raises an input message with integer values and sets the status word to 1
// when the message is fatal; a warning leaves the status word as it was, so a
// fatal finding of the case is never undone.
inline void raiseInput(int number, int& status, std::initializer_list<int> ints = {}) {
  raiseMessage(number, {}, ints, 0);
  const MessageEntry* entry = messageEntry(number);
  if (entry != nullptr && entry->severity == 1) status = 1;
}

}  // namespace keld::engine
