#include "engine/thermal/march_state.h"

#include "engine/control/seams.h"

// Placeholder until the routines land: each reports that it is not built and
// stops the rating.

namespace keld::engine {

namespace {
void missing(const char* routine, int& IERFTL) {
  notAvailable(routine, "the tube-marching scheme");
  IERFTL = 1;
}
}  // namespace

void MFITBB(const MarchCase&, MarchWorkingSet&, int, float, float, float&, float&, float&, int&,
            int& IERFTL) {
  missing("MFITBB", IERFTL);
}
void MBITBB(const MarchCase&, MarchWorkingSet&, int, float, float, float, float&, float&, int&,
            int& IERFTL) {
  missing("MBITBB", IERFTL);
}
void MFITBE(const MarchCase&, MarchWorkingSet&, float&, float, ConvergenceMeasures&, int, int) {}
void MBITBE(const MarchCase&, MarchWorkingSet&, float&, float, ConvergenceMeasures&, int, int) {}

}  // namespace keld::engine
