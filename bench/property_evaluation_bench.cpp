// Cost of one evaluation of the property-point record (PPEVAL) and of the
// T-H-X kernel (PPTHXE) on the two-phase mixture store: two levels at 5 and
// 10 bar, evaluated at one level and between the two.

#include <benchmark/benchmark.h>

#include <array>

#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

// States through the liquid, the two-phase range and the vapour.
constexpr std::array<float, 8> kTemperatures = {270.0f, 295.0f, 312.0f, 328.0f,
                                                344.0f, 358.0f, 372.0f, 405.0f};

void setUpStore() {
  static const bool done = [] {
    setTableKernel(nullptr);
    fixtures::buildTwoLevelMixture();
    return true;
  }();
  (void)done;
}

void BM_PPEVAL(benchmark::State& state) {
  setUpStore();
  const int option = static_cast<int>(state.range(0));
  const float p = state.range(1) == 0 ? fixtures::kMixP1 : 7.5e5f;
  PropertyPoint r;
  r.fill(0.0f);
  std::size_t k = 0;
  for (auto _ : state) {
    r(21) = p;
    r(22) = kTemperatures[k++ % kTemperatures.size()];
    int status = 0;
    PPEVAL(1, option, kThxLiquidEnd, 0, 0, r, status);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_PPEVAL)
    ->ArgNames({"option", "between"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({2, 0})
    ->Args({2, 1});

void BM_PPTHXE(benchmark::State& state) {
  setUpStore();
  const int mode = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  const float p = state.range(2) == 0 ? fixtures::kMixP1 : 7.5e5f;
  std::size_t k = 0;
  for (auto _ : state) {
    const float t0 = kTemperatures[k++ % kTemperatures.size()];
    float t = t0;
    float h = (t0 - 300.0f) * 2000.0f;
    float x = 0.0f;
    float slope = 0.0f;
    int status = 0;
    PPTHXE(1, order, mode, p, t, h, x, slope, status);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_PPTHXE)
    ->ArgNames({"mode", "order", "between"})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Args({1, 1, 1})
    ->Args({4, 0, 1});

}  // namespace
}  // namespace keld::engine
