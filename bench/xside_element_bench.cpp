// Cost of one X-side row pressure drop (PXTUBE, a high-fin row by the
// bundle correlation) and of one dehumidification of a wet element (QXDHUM,
// plain tubes in air at 30 C over water at 10 C), as the element marching
// calls them for every row and step.

#include <benchmark/benchmark.h>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/thermal/dehumidification.h"
#include "engine/thermal/tests/dehumidification_cases.h"
#include "engine/thermal/xside_row_pressure.h"

namespace keld::engine {
namespace {

void setUpRow() {
  resetCommons();
  qcntrl.JPHARQ = 2;
  qcntrl.JSWXSQ = 2;
  qgtube.XDTUPQ = 0.052f;
  qgtube.YDTUPQ = 0.060f;
  qgtube.JLYTUQ = 2;
  qgtube.NTUSPQ = 10;
  qgtube.ZDTUEQ = 9.0f;
  qgbund.NTURWQ = 4;
  qgbund.NTURMQ = 30;
  qgbund.JTPBNQ = 4;
  qgbund.ACBNFQ = 1.0f;
  for (int k = 0; k <= 4; ++k) {
    qgtube.ACBNSQ(k) = 0.5f;
    qgbund.DIBNHQ(k) = 0.012f;
    qgtube.NFNLRQ(k) = k == 0 ? 0 : 4;
  }
  qgtube.DITUEQ(1) = 0.0254f;
  qgtube.DIFNRQ(1) = 0.0254f;
  qgtube.DIFNTQ(1) = 0.0572f;
  qgtube.ZDFNTQ(1) = 0.0004f;
  qgtube.ZDFNFQ(1) = 394.0f;
  qgtube.JTPFNQ(1) = 1;
}

void BM_PXTUBE(benchmark::State& state) {
  setUpRow();
  float dp = 0.0f;
  int status = 2;
  int row = 1;
  for (auto _ : state) {
    PXTUBE(2.5f, 0.01f, 101325.0f, 300.0f, dp, 1, 1, row, status);
    benchmark::DoNotOptimize(dp);
    row = row % 4 + 1;
  }
}
BENCHMARK(BM_PXTUBE);

void BM_QXDHUM(benchmark::State& state) {
  resetCommons();
  const DehumidificationInput in = xside_test::plainElement();
  DehumidificationState carried;
  int status = 2;
  for (auto _ : state) {
    DehumidificationResult out;
    out.HTARBV = 60.0f;
    out.HUARB = 58.0f;
    QXDHUM(in, out, carried, status);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_QXDHUM);

}  // namespace
}  // namespace keld::engine
