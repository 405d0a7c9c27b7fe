#pragma once
// The run-time evaluation entries of the property package, as the rest of the
// engine reaches them: the seam of the run control through which the
// correlation package's property selector asks the stream property tables.

namespace keld::engine {

// Sets engineSeams().PPTINT (engine/control/seams.h) to the stream property
// table interpolation PPTINT of this library.
void installPropertyEvaluationSeams();

}  // namespace keld::engine
