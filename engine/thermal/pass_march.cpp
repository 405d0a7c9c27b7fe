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

void MFITCC(const MarchCase&, MarchWorkingSet&, const SweepControl&, float, float, float&, float&,
            int& IERFTL) {
  missing("MFITCC", IERFTL);
}
void MBITCC(const MarchCase&, MarchWorkingSet&, const SweepControl&, float, float, float&, float&,
            int& IERFTL) {
  missing("MBITCC", IERFTL);
}
void MFITDD(const MarchCase&, MarchWorkingSet&, const SweepControl&, const GroupPosition&, float,
            float&, float&, float&, int& IERFTL) {
  missing("MFITDD", IERFTL);
}
void MBITDD(const MarchCase&, MarchWorkingSet&, const SweepControl&, const GroupPosition&, float,
            float&, float&, float&, int& IERFTL) {
  missing("MBITDD", IERFTL);
}
void MFITCS(float, MarchWorkingSet&, float&, const GroupPosition&, int, int& IERFTL) {
  missing("MFITCS", IERFTL);
}

}  // namespace keld::engine
