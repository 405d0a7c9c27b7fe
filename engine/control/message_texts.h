#pragma once
// The texts and severities of the engine's numbered messages, in two tables:
// the deck reader and input checks (numbers 1-20 and 501-620), and the
// calculation phases (3001-3080, 3501-3542, 4001-4035, 4501-4530, 5001-5020,
// 5501-5510, 6001-6032). Each table lists every number of its ranges once, in
// ascending order. A text is six lines joined by "/" (REASON two lines, PROGRAM
// RESPONSE two, ACTION REQUIRED two), upper case, at most 252 characters, no
// line longer than 61 characters; placeholders are "$" followed by "R", ".",
// "E", "I" or "U" characters.

#include <span>

#include "engine/control/messages.h"

namespace keld::engine {

std::span<const MessageEntry> inputMessageEntries();
std::span<const MessageEntry> calculationMessageEntries();

}  // namespace keld::engine
