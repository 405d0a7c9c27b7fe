#pragma once
// The input value checks of the property package. Each check converts one
// value of a stream or component data set from the set's unit system to SI,
// sorts it into the bands of four limits (lowest permitted, lowest expected,
// highest expected, highest permitted; all in SI) and, outside the expected
// band or when the value is missing, prints a framed data message: error P1
// (missing), error P2 (outside the permitted range), warning P11 (outside the
// expected range), counted in the message counts. Element 2 of the counts
// receives the outcome: 0 accepted, -1 warning, 1 error, -2 treated as
// omitted (the value is unset then and the caller's default applies).
//
// The print control record supplies the two message units (words 1 and 2; 0
// or less = none), the page control words 3 to 6 and, in word 7, the unit
// system of the value (1 SI, 2 British, 3 metric; 4 to 6 the same with
// absolute temperatures).

#include <span>
#include <string_view>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// PPCHKV: converts `value` in place and checks it. quantity: the units table
// entry (0 none, 1 temperature, 8 pressure, 11 mass flow, ...). kind: |kind|
// names the line of the message (1-3 component property lines 410-430, 4-6
// stream property lines 310-330, 10 component, 11 stream, 12 interaction
// line); a negative kind makes the check lenient (a missing value or one
// beyond the permitted range becomes unset without an error). subLine,
// occurrence and position place the value on its deck line; set is the data
// set number printed.
void PPCHKV(std::span<int> control, int quantity, int kind, int subLine, int occurrence,
            int position, int set, float& value, float l1, float l2, float u2, float u1,
            MessageCounts& counts);

// PPCHKN: checks `input` (as entered) and writes the SI value to `output`,
// and its nearest integer to `outputInt` when that is at most 100000 in
// magnitude, on acceptance or warning only. kind: below 0 the value is
// optional; |kind| 2 or 4 count a zero as missing; |kind| above 2 clear the
// outputs of a missing value. unitKind: the units table entry, 0 none. level:
// the pressure level shown (0 none); line and item: the deck place; name: the
// quantity's name (30 characters). Small tolerances widen the limits.
void PPCHKN(std::span<int> control, int kind, int unitKind, int set, int level, int line, int item,
            float& input, float& output, int& outputInt, std::string_view name, float l1, float l2,
            float u2, float u1, MessageCounts& counts);

}  // namespace keld::engine
