// The data model's input side: loading the compiled KELD and physical-
// property databanks into a data set with its defaults, and reading decks
// into it: the example deck's first case; a deck of about 100 000 lines made
// as bench/deck_reader.sh makes it (the example's first case again and
// again), of which the reader reads the first case; and one case of many
// lines (the first case's record lines again and again before its EXEC),
// every line of which the reader places.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

// The example's lines up to its second START line (its first case, EXEC and
// the comments after it).
std::vector<std::string> firstCase() {
  std::ifstream in(kExample);
  std::vector<std::string> lines;
  std::string line;
  int starts = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("START", 0) == 0 && ++starts == 2) break;
    if (line.rfind("FINISH", 0) == 0) break;
    lines.push_back(line);
  }
  return lines;
}

std::string written(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// The first case again and again, then FINISH: about `lines` lines.
std::string manyCases(std::size_t lines) {
  const std::vector<std::string> one = firstCase();
  std::ostringstream text;
  for (std::size_t copies = lines / one.size(); copies > 0; --copies)
    for (const auto& l : one) text << l << '\n';
  text << "FINISH\n";
  return written("keld_bench_reader_cases.KDI", text.str());
}

// One case: the first case up to its EXEC line, its record lines after the
// START line again and again up to about `lines` lines, EXEC and FINISH.
std::string oneCase(std::size_t lines) {
  const std::vector<std::string> one = firstCase();
  std::vector<std::string> head, body;
  bool started = false;
  for (const auto& l : one) {
    if (l.rfind("EXEC", 0) == 0) break;
    head.push_back(l);
    if (started) body.push_back(l);
    if (l.rfind("START", 0) == 0) started = true;
  }
  std::ostringstream text;
  std::size_t n = 0;
  for (const auto& l : head) text << l << '\n', ++n;
  while (n + body.size() + 2 <= lines)
    for (const auto& l : body) text << l << '\n', ++n;
  text << "EXEC\nFINISH\n";
  return written("keld_bench_reader_one_case.KDI", text.str());
}

void BM_LoadBothDatabanks(benchmark::State& state) {
  quietBoxes();
  for (auto _ : state) {
    auto ds = loaded();
    benchmark::DoNotOptimize(ds.get());
  }
}
BENCHMARK(BM_LoadBothDatabanks)->Unit(benchmark::kMillisecond);

void readEach(benchmark::State& state, const std::string& deck) {
  quietBoxes();
  auto ds = loaded();
  for (auto _ : state) {
    ds->fn_ReadInputFile(deck, nullptr);
    if (ds->ErrorReadingInputFile) state.SkipWithError("the deck did not read");
  }
}

void BM_ReadExampleDeck(benchmark::State& state) { readEach(state, kExample); }
BENCHMARK(BM_ReadExampleDeck)->Unit(benchmark::kMillisecond);

void BM_ReadFirstCaseOfManyCases(benchmark::State& state) {
  readEach(state, manyCases(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ReadFirstCaseOfManyCases)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadOneCaseOfManyLines(benchmark::State& state) {
  readEach(state, oneCase(static_cast<std::size_t>(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadOneCaseOfManyLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
