/*
 * Expands the one variable list twice, into definitions and into resets, so a variable added to
 * the list is also cleared.
 */
#include "app/results/results_store.h"

#include "app/util/program_state.h"

namespace keld::app {

#define KELD_DEFINE_RESULT(type, name) type name{};
KELD_RESULTS_STORE(KELD_DEFINE_RESULT)
#undef KELD_DEFINE_RESULT

void clearResultsStore() {
#define KELD_CLEAR_RESULT(type, name) name = type{};
  KELD_RESULTS_STORE(KELD_CLEAR_RESULT)
#undef KELD_CLEAR_RESULT
  giBundleType = 0;
  // Outside the list, so each needs its own reset.
  gbGeomRead = false;
  gbProcRead.fill(false);
  gbStreamTablesRead.fill(false);
  giCompositionTableCount = 0;
}

}  // namespace keld::app
