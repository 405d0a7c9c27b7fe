#pragma once
// The fan, bay and bundle checks of a selected point (module bbdsgscr): the
// fans that fit along the tube length and the bay widths they allow, the
// tubes per bundle row and the bay widths in tube pitches, the bay layouts
// ranked by how well a whole number of bays fills the selected width, a fan
// for each, and up to ten alternative designs. A failing check shows its
// warning, sets giDesignStatus to 1 and gbDesignCheckFailed.

#include <cstdint>

namespace keld::app {

// giDesignStatus 2, the limits, and while the status is 2 the bay layouts
// (which end with the sort of the alternatives).
void sb_CheckBaysAndBundles();
void sb_CheckFanAndBayLimits();
void sb_EnumerateBayLayouts();
// The valid fan with the smallest coverage above 0.1 for nb bundles per bay
// of t tubes per row; fan 0 and coverage 10 when none fits.
void sb_SelectFan(double nb, double t, std::int16_t& fan, float& coverage);
// The rows inside the cut-off ratio by fans + bundles, equal values in their
// order.
void sb_SortAltDesigns();

}  // namespace keld::app
