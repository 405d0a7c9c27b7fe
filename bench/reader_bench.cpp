// The data model's input side: loading the compiled KELD and physical-
// property databanks into a data set with its defaults, and reading the
// example deck's first case into it.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "platform/ui.h"

namespace {

using keld::datamodel::DBDataSet;

std::unique_ptr<DBDataSet> loaded() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  const std::string dir = KELD_PROGRAM_DIR;
  ds->sb_ReadCompiledDatabank(dir + "/" + keld::datamodel::compiledDatabankName("KELD"));
  ds->NeedPPP(true);
  ds->sb_ReadPPPCompiledDataBank(dir + "/" + keld::datamodel::kPropertyDatabankName);
  return ds;
}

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
