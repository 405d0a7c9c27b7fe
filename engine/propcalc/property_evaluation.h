#pragma once
// The run-time evaluation entries of the property package, as the rest of the
// engine reaches them: the seam of the run control through which the
// correlation package's property selector asks the stream property tables.

#include "engine/control/seams.h"
#include "engine/propcalc/pptint.h"

namespace keld::engine {

// The entry installed: PPTINT with the selector's sixteen arguments.
void packageTableInterpolation(int& stream, int& order, int& phase, float& t, float& p, int& f1,
                               int& f2, int& f3, int& f4, int& f5, float& r1, float& r2, float& r3,
                               float& r4, float& r5, int& status);

// Sets engineSeams().PPTINT (engine/control/seams.h) to the stream property
// table interpolation PPTINT of this library.
void installPropertyEvaluationSeams();

// Whether the entry in use is this library's own, so that a caller may call
// PPTINT directly (a test may have installed another).
inline bool packageTableInterpolationInstalled() {
  using Routine = decltype(&packageTableInterpolation);
  const Routine* routine = engineSeams().PPTINT.target<Routine>();
  return routine != nullptr && *routine == &packageTableInterpolation;
}

}  // namespace keld::engine
