// One rating of each case of the example deck with the assembled engine, and
// the output phase of each case:
// the case is read and its initial calculations run through the engine entry
// once, outside the timing; the main calculations then rate it again and
// again (the standard simulation: the counter-current scheme for both cases,
// whose passes run against the X-side flow; and the forward scheme of the
// tube-side outlet option). Each rating starts from the stream states that
// the initial calculations left.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/commons.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;

// Case n of the example deck, its START line with the run type `type`.
test::Lines exampleCase(int n, const char* type) {
  test::Lines out =
      test::caseOf(test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"), n);
  out.front().replace(out.front().find("SIMU "), 5, type);
  return out;
}

// Runs case `number` of the example deck with run type `type` through the
// engine entry in a folder of its own, `hook` given the seams first; a skip
// when `reached` is not set by then.
template <typename Hook>
void runExampleCase(benchmark::State& state, const char* name, int number, const char* type,
                    const bool& reached, const Hook& hook) {
  const fs::path folder =
      fs::temp_directory_path() / ("keld-" + std::string(name) + "-bench-" + std::to_string(number));
  fs::create_directories(folder);
  const std::string deck = (folder / "CASE.KDI").string();
  test::writeLines(deck, exampleCase(number, type));
  test::startAssembledEngine(true);
  hook(engineSeams());
  test::runDeck(deck, folder.string());
  platform::closeAllUnits();
  resetSeams();
  resetCalcSeams();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!reached) state.SkipWithError("the case did not reach the timed phase");
}

void BM_Rating(benchmark::State& state) {
  const char* type = state.range(1) == 9 ? "SIMU " : "SIM0 ";
  bool rated = false;
  runExampleCase(state, "march", static_cast<int>(state.range(0)), type, rated,
                 [&](EngineSeams& s) {
                   s.UACALC = [](int&) {};
                   s.WOUTPT = [](int&, int&, RunControl&) {};
                   const auto mainsw = s.MAINSW;
                   s.MAINSW = [&, mainsw](int& status) {
                     const UTSINL inl = utsinl;
                     const UTSOUT out = utsout;
                     const UARINL airIn = uarinl;
                     for (auto _ : state) {
                       utsinl = inl;
                       utsout = out;
                       uarinl = airIn;
                       status = 2;
                       mainsw(status);
                       if (status != 2) {
                         state.SkipWithError("the rating stopped with a fatal status");
                         break;
                       }
                     }
                     rated = true;
                   };
                 });
}

// The output phase of a case (its pages, the interface file and the errors
// file), again and again after one rating of the standard simulation.
void BM_OutputPhase(benchmark::State& state) {
  bool written = false;
  runExampleCase(state, "output", static_cast<int>(state.range(0)), "SIMU ", written,
                 [&](EngineSeams& s) {
                   const auto woutpt = s.WOUTPT;
                   s.WOUTPT = [&, woutpt](int& ncase, int& status, RunControl& rc) {
                     for (auto _ : state) {
                       status = 2;
                       woutpt(ncase, status, rc);
                       if (status != 2) {
                         state.SkipWithError("the output phase stopped with a fatal status");
                         break;
                       }
                     }
                     written = true;
                   };
                 });
}

BENCHMARK(BM_OutputPhase)->ArgName("case")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Arguments: the case of the deck, the option (9 standard simulation, 0
// tube-side outlet).
BENCHMARK(BM_Rating)
    ->ArgNames({"case", "option"})
    ->Args({1, 9})
    ->Args({2, 9})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keld::engine
