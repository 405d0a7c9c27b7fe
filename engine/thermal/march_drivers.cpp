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

void MFITAA(int& IERFTL) { missing("MFITAA", IERFTL); }
void MBITAA(int& IERFTL) { missing("MBITAA", IERFTL); }
void MCITAA(int& IERFTL) { missing("MCITAA", IERFTL); }

}  // namespace keld::engine
