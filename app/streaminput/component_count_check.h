#pragma once
// The check that the component rows of the case match what its streams ask
// for (fn_vCheckPPDataSetCount).

#include <array>
#include <cstdint>

namespace keld::app {

// The 402 rows of each component (index = component number - 1).
extern std::array<std::int16_t, 20> giCompStreamRows;

// True to go on, false when the user chose to correct the data. Streams built
// from their components (data source 3, code 0, at level 1) need one row per
// component; one component named as a built-in databank entry other than the
// first needs none. Message 57 when components are defined but none are
// needed (Yes sets the count to zero), 58 when the rows differ (Yes stops).
bool fn_vCheckPPDataSetCount();

}  // namespace keld::app
