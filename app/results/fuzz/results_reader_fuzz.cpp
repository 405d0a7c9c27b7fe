// Fuzz target of the results reader: an interface file read into the
// results store (every box answered at once); after every read each count
// of the store must lie inside the table it indexes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace {

void within(int v, int lo, int hi) {
  if (v < lo || v > hi) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  static const bool started = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int) {
      return keld::platform::kIdOk;
    });
    sb_InitUnitTables();
    return true;
  }();
  (void)started;
  gbResultsAvailable = true;
  sb_ReadOutputText(std::string(reinterpret_cast<const char*>(data), size));
  within(giResultsUnitSet, 0, 3);
  within(giNumPasses, 0, kMaxPasses);
  within(giTubeRows, 0, kMaxTubeRows);
  within(giTubeTypeCount, 0, kMaxTubeTypes);
  within(giIntervalCount, 0, kMaxIntervalBlocks);
  within(giIntervalSteps, 0, kMaxIntervalSteps);
  for (std::size_t s = 0; s <= kMaxStreamSlots; ++s) {
    within(giLiqPropPoints[s], 0, kMaxTablePoints);
    within(giVapPropPoints[s], 0, kMaxTablePoints);
    within(giHeatCurvePoints[s], 0, kMaxTablePoints);
  }
  return 0;
}
