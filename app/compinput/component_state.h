#pragma once
// The program-wide state of the component property input: what the
// component list, the property table, its plot and the composition grid hand
// to one another. Unguarded, as the forms run on the user-interface thread.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app {

// True from the end of the component list's load to its unload.
extern bool gbCompFormLoaded;
// The component (1-based) whose table, constants or search is open.
extern std::int16_t giCurrentComponent;
// Where the plot reads its grid: 0 the stream property table, else the
// component property table.
extern std::int16_t giGraphSource;
extern std::string gsGraphXTitle;
extern std::string gsGraphYTitle;
// The stream columns of the composition grid, and the composition type of
// each (by column ordinal, 1-based: 0 mass, 1 mole, -1 not set), as its load
// found them.
extern std::int16_t giCompositionColumns;
extern std::array<std::int16_t, 16> giCompositionType;

void resetComponentState();

}  // namespace keld::app
