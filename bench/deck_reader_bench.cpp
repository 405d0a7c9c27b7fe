// The engine's deck reader alone: the cases of a deck of about 100 000 lines
// (the example deck's first case again and again) read one after another by
// RDCASE from a file unit, with the engine's routines installed as the
// engine entry installs them (the property package's line reader among
// them, which clears its input at every case); the echo goes to files beside
// the deck (DECK.unitNN), as in a run, emptied before each pass. The time per
// line compares with the time `wc -l` takes for the same file
// (bench/deck_reader.sh writes the deck and runs both). A second benchmark,
// BM_CopyDeck, only copies the deck's lines to the echo files: the floor of
// the reading and writing that any pass has.
//
//   keld_bench_deck_reader DECK [--benchmark_filter=BM_ReadDeck|BM_CopyDeck]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/control/deck_reader.h"
#include "engine/control/seams.h"
#include "engine/control/tests/deck_test_support.h"
#include "platform/fileio.h"

namespace {

using namespace keld::engine;
namespace platform = keld::platform;
using Harness = keld::engine::testing::DeckHarness;

std::string deckPath;

void openEchoUnits() {
  for (int u : {Harness::kEightyUnit, Harness::kPrinterUnit, Harness::kErrorsUnit})
    platform::openUnit(u, deckPath + ".unit" + std::to_string(u), platform::OpenStatus::Replace);
}

// Before a pass, outside its time: the echo files emptied and the deck
// opened at its first line; false (the benchmark skipped) when the deck
// cannot be opened.
bool startPass(benchmark::State& state) {
  state.PauseTiming();
  openEchoUnits();
  platform::closeUnit(Harness::kDeckUnit);
  if (!platform::openUnit(Harness::kDeckUnit, deckPath, platform::OpenStatus::Old)) {
    state.SkipWithError("the deck cannot be opened");
    return false;
  }
  state.ResumeTiming();
  return true;
}

// The deck reader's units and devices as its tests wire them, with the
// engine's routines in place of the tests' property line collector.
void setUp(Harness& harness) {
  harness.start();
  installEngineRoutines();
  engineSeams().WRTHDR = [](int, int, int) {};
}

void BM_ReadDeck(benchmark::State& state) {
  Harness harness;
  setUp(harness);
  std::int64_t lines = 0;
  for (auto _ : state) {
    if (!startPass(state)) return;
    int cases = 0;
    for (int jinput = 2; jinput == 2 && cases < 100000; ++cases) {
      int jexec = 2;
      int status = 2;
      RDCASE(jexec, jinput, status);
    }
    benchmark::DoNotOptimize(cases);
  }
  // The deck's lines, counted a block at a time (a character at a time they
  // would cost a fifth of a one-pass run's instructions).
  std::FILE* f = std::fopen(deckPath.c_str(), "rb");
  if (f != nullptr) {
    std::vector<char> block(1 << 16);
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), f)) > 0;) {
      const char* end = block.data() + n;
      for (const char* p = block.data();
           (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
           ++p)
        ++lines;
    }
    std::fclose(f);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadDeck)->Unit(benchmark::kMillisecond);

// The floor of a pass: the deck's lines read from the deck unit and each
// written, as the echo writes it (five blanks and columns 1-75), to the two
// echo files, with nothing read from the lines. A whole process of this
// (--benchmark_filter=BM_CopyDeck) costs what the files' reading and
// writing and the program's start cost, the reading of the fields aside.
void BM_CopyDeck(benchmark::State& state) {
  std::string record;
  std::string echo;
  for (auto _ : state) {
    if (!startPass(state)) return;
    while (platform::readRecordInto(Harness::kDeckUnit, record)) {
      echo.assign(5, ' ');
      echo.append(record, 0, 75);
      echo.resize(80, ' ');
      platform::writeRecord(Harness::kPrinterUnit, echo);
      platform::writeRecord(Harness::kEightyUnit, echo);
    }
  }
  platform::closeAllUnits();
}
BENCHMARK(BM_CopyDeck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: keld_bench_deck_reader DECK [benchmark options]\n");
    return 2;
  }
  deckPath = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
