/*
 * Keeps one shared set of replaceable routines for the table generation, filled at first use with
 * defaults that only print a line on the run monitor.
 */
#include "engine/propcalc/table_generation_seams.h"

#include <string>
#include <string_view>

#include "engine/control/seams.h"

namespace keld::engine {

namespace {

void notAvailable(std::string_view routine, std::string_view what) {
  MonitorPrintLine(std::string(" ") + std::string(routine) + ": " + std::string(what) +
                   " is not available in this build");
}

TableGenerationSeams defaultSeams() {
  TableGenerationSeams s;
  s.PPPRPT = [](int, const FArray<float, 20>&, const FArray<float, 20>&) {
    notAvailable("PPPRPT", "the grid properties of a level");
  };
  return s;
}

}  // namespace

TableGenerationSeams& tableGenerationSeams() {
  // Built on the first call, so it is ready even for callers that run during static
  // initialisation.
  static TableGenerationSeams seams = defaultSeams();
  return seams;
}

// Assigns into the existing object, so references obtained earlier stay valid and see the
// defaults.
void resetTableGenerationSeams() { tableGenerationSeams() = defaultSeams(); }

}  // namespace keld::engine
