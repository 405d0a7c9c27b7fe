#pragma once
// The engine's numbered errors and warnings.
//
// A raising site stores the values of the fault into the message's record and
// then, by the message's severity, prints it at once (fatal) or counts it for
// the counted-messages pass (warning); raiseMessage() does both steps. Each
// message prints a heading and six lines: REASON, PROGRAM RESPONSE and ACTION
// REQUIRED, two lines each, with the values of the last occurrence written
// into the text's placeholders in the unit set of their input block.

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/common/commons.h"

namespace keld::engine {

// Severity of a message number: 1 fatal error, 2 warning, 0 not in use.
struct MessageEntry {
  int number;
  int severity;
  const char* text;  // six lines joined by "/", at most 252 characters
};

// The entry of a number in the message table, or nullptr outside all ranges.
const MessageEntry* messageEntry(int number);
// Position of a number's record in messageRecords (ascending number order), or -1.
int messageIndex(int number);
// Message range 1 to 9 of a number, or 0 outside all ranges.
int messageRange(int number);
// Every entry of the table, in ascending number order (kMessageRecordCount entries).
const MessageEntry* messageTable();

// Counting: 0 clears every count, -1 the counts of the calculation messages,
// -2 prints every counted message; a number raises its occurrence count.
void MSGREC(int number);
// Prints one message: kind 1 fatal, 2 warning, any other the neutral heading.
// An occurrence count of 0 prints as 1.
void MSGPRT(int number, int count, int kind);
// Writes `value` into the placeholder `field` (its width is the field's size)
// by placeholder kind: 1 fixed-point, 2 exponent, 3 integer, 4 unit text (the
// value is then the unit kind). The value is taken in double precision so that
// integer values pass exactly; a single-precision real widens exactly.
void MSGTXT(double value, std::string& field, int kind, int unitSet);

// A real value of a message with its unit kind (0 = no conversion).
struct MessageReal {
  float value;
  int unitKind = 0;
};

// Stores the values into the record of `number` and prints or counts it by its
// severity. Values beyond four reals or four integers are dropped. The slot
// count becomes the number of placeholders of the text, in order, that the
// given values fill: a real placeholder takes the next real, an integer
// placeholder the next integer, a unit placeholder the unit of the last real;
// counting stops at the first placeholder whose value was not given, so that
// placeholder and those after it print as they stand. A number outside the
// table is counted as unrecognised.
void raiseMessage(int number, std::initializer_list<MessageReal> reals = {},
                  std::initializer_list<int> ints = {}, int unitSet = 0);

// raiseMessage for a routine with a status word: the status word takes the
// severity of `number` (1 fatal, also for a number outside the table; 2
// warning), except that a warning never clears a fatal status raised before
// it. The values print in the output unit set JUNOPQ unless `unitSet` names
// another.
void raiseStatusMessage(int number, int& status, std::initializer_list<MessageReal> reals = {},
                        std::initializer_list<int> ints = {}, int unitSet = -1);

// Stores the values into the record of `number` as raiseMessage does, without
// printing or counting it: for a site that records a message by MSGREC
// whatever its severity in the table. A number outside the table is ignored.
void storeMessage(int number, std::initializer_list<MessageReal> reals = {},
                  std::initializer_list<int> ints = {}, int unitSet = 0);

}  // namespace keld::engine
