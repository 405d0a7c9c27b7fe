#pragma once
// The engine assembled from its libraries: the seams through which a lower
// library calls a higher one (engine/control/seams.h, the property data's
// property_seams.h, the input phase's input_phase_seams.h) are set to the real
// routines of this build. A seam whose routine this build does not contain
// keeps its default, which says so when it is called.

namespace keld::engine {

// Installs every real routine behind its seam. Call it once before the first
// run; calling it again changes nothing.
void installEngineRoutines();

}  // namespace keld::engine
