#pragma once
// The results of the selected point (module Other_des_calcs): tubes per row,
// tube-side pressure drop, bare tube area, the tube-side, air-side and
// overall coefficients, and the width of the first alternative design over
// the selected width.

namespace keld::app {

void sb_SelectedDesignResults();

}  // namespace keld::app
