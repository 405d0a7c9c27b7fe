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

void MFITDE(const MarchCase&, MarchWorkingSet&, const SweepControl&, const GroupPosition&,
            ElementCarry&, int& IERFTL) {
  missing("MFITDE", IERFTL);
}
void MBITDE(const MarchCase&, MarchWorkingSet&, const SweepControl&, const GroupPosition&,
            ElementCarry&, int& IERFTL) {
  missing("MBITDE", IERFTL);
}
void MFITGA(int, int, int, int, int, float& GFARSP, float& share) {
  GFARSP = 0.0f;
  share = 0.0f;
}

}  // namespace keld::engine
