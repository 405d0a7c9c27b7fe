#pragma once
// The library's numbered message catalogue and its message display.

#include <array>
#include <cstdint>
#include <string>

namespace keld::datamodel {

// One catalogue per process, texts 0 to 90: constant texts, which each new
// data set fills in again, the same; line breaks inside a text are single
// carriage returns.
extern std::array<std::string, 91> gsMessages;

// Fills the catalogue (the data set calls it when it is created).
void LoadMessageTexts();
// Shows catalogue message `number` in a modal box of the style's buttons and
// icon and returns the button pressed (0 when the style shows no box). A
// number outside 0 to 90 is an out-of-range error.
std::int16_t ShowMessage(std::int16_t number, std::int16_t style);

}  // namespace keld::datamodel
