// Cost of one element (QACALC) with the real tube-side element, wall,
// fouling and correlation routines: hot water cooled by dry air in a finned
// tube, and humid air condensing on a chilled one, marched over the four steps
// of a pass.

#include <benchmark/benchmark.h>

#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/element.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/tests/element_fixtures.h"

namespace keld::engine {
namespace {

void BM_QACALC(benchmark::State& state) {
  const bool humid = state.range(0) == 1;
  resetCommons();
  resetElementState();
  resetElementCallees();
  fixtures::buildLiquidWater();
  element_test::finnedTubeGroup(1);
  qcntrl.JPHTSQ = 1;
  qcntrl.JPHARQ = humid ? 2 : 1;
  qcntrl.JSTHTQ = humid ? 1 : 2;
  qtfoul.JTFSWQ = 1;
  upunit.GFARBU = 12.0f;
  ElementInputs in;
  in.GFTSR = 0.3f;
  in.GXARL = 1.0f;
  in.PSARL = 101325.0f;
  in.PSTSL = fixtures::kWaterP;
  in.TTARL = humid ? 308.15f : 280.0f;
  in.GHARL = humid ? 0.018f : 0.0f;
  in.JITMX = 2;
  in.KTSPS = 1;
  in.KTURW = 1;
  in.KTUSPI = 1;
  in.KTUSPO = 4;
  const float enthalpies[4] = {300.0e3f, 200.0e3f, 112.6e3f, 28.81e3f};
  ElementResults out;
  StepTable table;
  StepMarks marks;
  float ZDTUS = 0.0f;
  int k = 0;
  int failed = 0;
  for (auto _ : state) {
    in.KTUSP = k % 4 + 1;
    in.SHTSL = humid ? 28.81e3f : enthalpies[k % 4];
    int status = 2;
    QACALC(in, ZDTUS, table, marks, out, status);
    benchmark::DoNotOptimize(out.HUARB);
    failed += status == 1 ? 1 : 0;
    ++k;
  }
  if (failed > 0) state.SkipWithError("an element failed");
  state.counters["GXALL"] = out.GXALL;
}
BENCHMARK(BM_QACALC)->Arg(0)->Arg(1);

}  // namespace
}  // namespace keld::engine
