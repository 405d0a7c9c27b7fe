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

void MFITAC(const MarchCase&, MarchWorkingSet&, int& IERFTL) { missing("MFITAC", IERFTL); }
void MFITAE(const MarchCase&, MarchWorkingSet&, float&, int& IERFTL) { missing("MFITAE", IERFTL); }

}  // namespace keld::engine
