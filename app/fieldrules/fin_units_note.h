#pragma once
// The note on the units of the fin performance data values 'htc' and
// 'pd/row': the program does not convert them when the unit system changes,
// so the note names the units they are in and the factors that convert them
// by hand to the two other unit systems. Lines are separated by "\r".

#include <cstdint>
#include <string>

namespace keld::app::fieldrules {

// The note for unit-set code `code` (0 SI, 1 British/US, 2 Metric, -1 taken
// as SI) with `squareMark` after the squared length units ("²" or "2"). A
// code outside -1 to 2 names no units: the note is its first paragraph.
std::string composeFinDataUnitsNote(std::int16_t code, const std::string& squareMark);

// The note for the case: the process unit set of the X side (record 201,
// item 2, stream index 1) and the program's square sign.
std::string caseFinDataUnitsNote();

}  // namespace keld::app::fieldrules
