// The X-side temperature from the enthalpy of humid air (XXTHG, mode 2) from
// a near estimate (0.5 K from the root, as the marching passes the previous
// step's temperature) and from none (an estimate outside the range); and one
// real in a G12.6 field, the interface file's form.

#include <benchmark/benchmark.h>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/thermal/humid_air.h"

namespace keld::engine {
namespace {

void BM_TemperatureFromEnthalpy(benchmark::State& state) {
  resetCommons();
  const float w = 0.0134f;
  const float p = 100000.0f;
  const float root = 310.0f;
  float h = 0.0f;
  float t = root;
  float hdew = 0.0f;
  float tdew = 0.0f;
  int status = 2;
  XXTHG(w, p, h, t, hdew, tdew, 2, 1, status);
  const float estimate = state.range(0) == 1 ? root + 0.5f : 0.0f;
  for (auto _ : state) {
    float target = h;
    t = estimate;
    XXTHG(w, p, target, t, hdew, tdew, 2, 2, status);
    benchmark::DoNotOptimize(t);
  }
}
// Argument: 1 a near estimate, 0 none.
BENCHMARK(BM_TemperatureFromEnthalpy)->ArgName("near")->Arg(1)->Arg(0);

void BM_GeneralField(benchmark::State& state) {
  static const Layout kValue("1X, G12.6");
  const float value = 318.591f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatInternal(kValue, {value}));
  }
}
BENCHMARK(BM_GeneralField);

}  // namespace
}  // namespace keld::engine
