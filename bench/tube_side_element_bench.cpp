// Cost of the tube-side element routine QTSHTC with the correlation
// package's element iteration: hot water in bare tubes cooled by air (the
// plain-tube bank correlation outside, the single-phase coefficient inside),
// and the condensing mixture of the property tests in the same tubes.

#include <benchmark/benchmark.h>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/tests/plain_tube_element.h"
#include "engine/thermal/tube_side_element.h"

namespace keld::engine {
namespace {

using plain_tube::kDi;
using plain_tube::kDo;

// Sets the shared state that the element routine reads, for one of the two fluids. The reset comes
// first, because run later it would clear what the fixture and the tube set-up have stored.
void setUpElement(bool condensing) {
  resetCommons();
  if (condensing) {
    fixtures::buildTwoLevelMixture();
  } else {
    fixtures::buildLiquidWater();
  }
  plain_tube::setPlainTubeElement();
  // Assigned after the tube set-up, so these two values hold whatever that call stores in the same
  // block.
  qcntrl.JPHTSQ = condensing ? 2 : 1;
  qcntrl.JSWXSQ = 1;
}

void BM_QTSHTC(benchmark::State& state) {
  const bool condensing = state.range(0) == 1;
  setUpElement(condensing);
  PropertyPoint PROPH, PROPC;
  // Slots 21 and 22 are the pressure and temperature at which PPEVAL evaluates the record, so they
  // must be filled before the call.
  PROPH(21) = condensing ? fixtures::kMixP1 : 101325.0f;
  PROPH(22) = condensing ? 330.0f : 340.0f;
  PROPH(24) = condensing ? 0.6f : 0.0f;
  int st = 0;
  PPEVAL(1, kEvalAtState, condensing ? 0 : kThxLiquidEnd, 0, 0, PROPH, st);
  float rhoL, cpL, muL, kL;
  // PPEVAL was entered with status 0; the air routine and the element are entered with 2, which is
  // also the value that counts as success below.
  st = 2;
  AIRPRP(0.0f, 101325.0f, 300.0f, PROPC(11), rhoL, PROPC(12), cpL, PROPC(13), muL, PROPC(14), kL, 1,
         st);
  PROPC(21) = 101325.0f;
  PROPC(22) = 300.0f;
  PROPC(24) = 1.0f;
  FArray<int, 2> streams;
  streams(1) = 1;
  streams(2) = 2;
  FArray<float, 4> ESARS;
  float HTARB = 500.0f, HTTSB = 1000.0f, HTTSI = condensing ? 2000.0f : 0.0f;
  float HUARB = 0.0f;
  int status = 2;
  const auto element = [&] {
    float angle, EFFNS, GXARS, HRTFS, HRXFS, PGTSA, PGTSF, PGTSG, TTARF, TTTSF;
    float abscissa, ordinate, fouling = 0.0f;
    int IPHASC = 1, IPHASH = condensing ? 2 : 0, code, JWTUSP;
    // Both are reset on each call, so no call starts from the coefficient or status that the
    // previous one left.
    HUARB = 0.0f;
    status = 2;
    QTSHTC(angle, 3.14159f * kDo, 0.3f, 0.2f, PROPC, PROPH, 1.0f, PROPH(24), 300.0f, PROPH(22),
           300.0f, 360.0f, 0.5f, 1, 2, IPHASC, IPHASH, streams, 1, 2, 1, 4, HTARB, HTTSB, HTTSI,
           ESARS, EFFNS, GXARS, HRTFS, HRXFS, HUARB, PGTSA, PGTSF, PGTSG, TTARF, TTTSF, abscissa,
           ordinate, code, JWTUSP, 2, 1, fouling, status);
  };
  // One untimed call proves that the case computes before anything is measured.
  element();
  // The negated comparison also rejects a NaN, which HUARB <= 0 would let through.
  if (status != 2 || !(HUARB > 0.0f)) {
    state.SkipWithError("the element did not compute");
    return;
  }
  for (auto _ : state) {
    element();
    benchmark::DoNotOptimize(HUARB);
  }
  // Reports the last call's coefficient beside the time, so a change in the result shows along
  // with a change in speed.
  state.counters["U"] = HUARB;
}
// Argument 0 is the hot water, 1 the condensing mixture.
BENCHMARK(BM_QTSHTC)->Arg(0)->Arg(1);

}  // namespace
}  // namespace keld::engine
