// The data model's input side: loading the compiled KELD and physical-
// property databanks into a data set with its defaults, and reading the
// example deck's first case into it.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/loaded_data_set.h"
#include "datamodel/model/data_set.h"
#include "platform/ui.h"

namespace {

using keld::datamodel::DBDataSet;

std::unique_ptr<DBDataSet> loaded() { return keld::bench::loadedDataSet(); }

void quietBoxes() {
  keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
    return keld::platform::defaultButton(flags);
  });
}

void BM_LoadBothDatabanks(benchmark::State& state) {
  quietBoxes();
  for (auto _ : state) {
    auto ds = loaded();
    benchmark::DoNotOptimize(ds.get());
  }
}
BENCHMARK(BM_LoadBothDatabanks)->Unit(benchmark::kMillisecond);

void BM_ReadExampleDeck(benchmark::State& state) {
  quietBoxes();
  auto ds = loaded();
  const std::string deck = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";
  for (auto _ : state) {
    ds->fn_ReadInputFile(deck, nullptr);
    if (ds->ErrorReadingInputFile) state.SkipWithError("the example deck did not read");
  }
}
BENCHMARK(BM_ReadExampleDeck)->Unit(benchmark::kMillisecond);

}  // namespace
