// Fuzz target of the results reader: an interface file read into the
// results store and the property store (every box answered at once); after
// every read each count of the stores must lie inside the table it indexes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/logic/pp_output.h"
#include "app/propoutput/logic/property_store.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "app/util/string_resources.h"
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
    setStringResourceReader([](int) { return std::string("text"); });
    sb_InitPPOutputCaptions();
    sb_InitPPOutputFormats();
    installPropertySectionReaders();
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
  const PropertyStore& p = gPropStore;
  within(p.giPropStreamCount, 0, kPropMaxStreams);
  within(p.giPropSetCount, 0, kPropMaxSets);
  within(p.giPropMaxPoints, 0, kPropMaxTwoPhasePoints);
  within(giFracSectionCount, 0, kPropMaxSets);
  for (const auto* counts : {&p.giPropLiquidPoints, &p.giPropVapourPoints, &p.giPropTwoPhasePoints})
    for (std::int16_t n : *counts)
      within(n, 0, p.giPropMaxPoints);
  for (std::int16_t s : p.giPropSetStream)
    within(s, 0, p.giPropStreamCount);
  if (!p.gfPropData.empty())
    within(static_cast<int>(p.gfPropData.size1()), p.giPropMaxPoints + 1, p.giPropMaxPoints + 1);
  return 0;
}
