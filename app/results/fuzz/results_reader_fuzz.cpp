// Fuzz target of the results reader: an interface file read into the
// results store and the property store (every box answered at once); after
// every read each count of the stores must lie inside the table it indexes,
// and the property, heat-release and composition tables and both stream
// plots are drawn for every stream and set (and one beyond each end) over
// recording windows: a refusal is an exception of the standard library,
// anything read outside a table a sanitizer's finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/stream_commands.h"
#include "app/propoutput/stream_tables.h"
#include "app/propoutput/tests/plot_fakes.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "app/util/string_resources.h"
#include "platform/ui.h"

namespace {

void within(int v, int lo, int hi) {
  if (v < lo || v > hi) std::abort();
}

template <typename Draw> void refusedOrDone(Draw&& draw) {
  try {
    draw();
  } catch (const std::exception&) {
    // A number outside the unit tables or a plot column refused plainly.
  }
}

// The tables and plots of every stream and set the store holds.
void drawEveryTable() {
  using namespace keld::app;
  const int streams = gPropStore.giPropStreamCount, sets = gPropStore.giPropSetCount;
  const std::int16_t all = allPropertiesChoice();
  for (int stream = 0; stream <= streams + 1; ++stream) {
    for (int set = 0; set <= sets + 1; ++set) {
      for (std::int16_t units : {1, 5}) {
        const SpreadDraw draw{displayUnitSet(units), units, {}, true, false};
        keld::app::test::FakeSpreadWindow props, thx;
        refusedOrDone([&] {
          NORVStreamPropOutput().SetupSpread(props, std::int16_t(stream), std::int16_t(set), 6, 6,
                                             draw);
        });
        refusedOrDone([&] {
          NORVTHXOutput().SetupSpread(thx, std::int16_t(stream), std::int16_t(set), draw);
        });
      }
    }
    keld::app::test::FakeSpreadWindow comp;
    refusedOrDone([&] {
      NORVStreamCompOutput().SetupSpread(comp, std::int16_t(stream), SpreadDraw{1, 1, {}, true, false});
    });
    for (std::int16_t choice : {std::int16_t(1), std::int16_t(5), all}) {
      keld::app::test::FakePlotWindow plot;
      std::int16_t set = 0;
      refusedOrDone([&] {
        NORVStreamPropOutput().Plot(plot, choice, std::int16_t(stream), set, all, 1, 1, true, {},
                                    true, false);
      });
    }
    for (std::int16_t y : {std::int16_t(1), std::int16_t(4)}) {
      keld::app::test::FakePlotWindow plot;
      refusedOrDone([&] {
        NORVTHXOutput().Plot(plot, 2, y, std::int16_t(stream), 2, 2, true, {}, true, false);
      });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  static const bool started = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int) {
      return keld::platform::kIdOk;
    });
    sb_InitUnitTables();
    sb_InitUnitLabelList();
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
  drawEveryTable();
  return 0;
}
