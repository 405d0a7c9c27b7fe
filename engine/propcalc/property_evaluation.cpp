/*
 * Connects the run control's PPTINT seam to the stream table interpolation through a wrapper that
 * passes every argument on by reference, so results and status return straight to the caller.
 */
#include "engine/propcalc/property_evaluation.h"

#include "engine/control/seams.h"
#include "engine/propcalc/pptint.h"

namespace keld::engine {

void packageTableInterpolation(int& stream, int& order, int& phase, float& t, float& p, int& f1,
                               int& f2, int& f3, int& f4, int& f5, float& r1, float& r2, float& r3,
                               float& r4, float& r5, int& status) {
  PPTINT(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
}

// A plain function pointer is stored, not a lambda, because packageTableInterpolationInstalled()
// finds the entry by that pointer type and address.
void installPropertyEvaluationSeams() { engineSeams().PPTINT = &packageTableInterpolation; }

}  // namespace keld::engine
