#pragma once
// Common data blocks of the physical-property data: the forty-component
// databank's records and mixture working set, and the water and steam
// formulation's state.

namespace keld::engine {

// Returns the physical-property data blocks to their start values.
void resetPropdataBlocks();

}  // namespace keld::engine
