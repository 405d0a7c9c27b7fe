#include "engine/propcalc/ppeval.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppcopy.h"
#include "engine/propcalc/ppphas.h"
#include "engine/propcalc/ppphen.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptpsl.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

constexpr float kLiquidOnly = 1.0e-5f;
constexpr float kVapourOnly = 0.99999f;

}  // namespace

// Steps: the state (completed by the T-H-X evaluation unless given); the
// phase temperatures by option; vapour and liquid properties; the expansion
// and viscosity slopes; the two-phase curve quantities, stream type and
// mixture factor; for options 2 and 3 the phase enthalpies, the phase
// fractions and the phase-component data.
void PPEVAL(int stream, int option, int mode, int /*unused*/, int depth, PropertyPoint& r,
            int& status) {
  status = 0;
  auto report = [&status](int st) {
    if (st != 0) status = st;
  };
  if (mode != 0) {
    int st = 0;
    PPTVAL(stream, 1, mode, r(21), r(22), r(23), r(24), r(25), st);
    report(st);
  }
  // Words 1 to 30 cleared but for the state, 21 to 25 (two blocks, so that
  // each is one store sequence).
  std::fill(&r(1), &r(20) + 1, 0.0f);
  std::fill(&r(26), &r(30) + 1, 0.0f);
  const bool known = validStream(stream);
  if (known && r(24) > kLiquidOnly && ppstrd.ISUBFL(stream) == 1)
    r(22) = ppstrd.MIXREF(2, stream, 2);

  const float p = r(21);
  const float t = r(22);
  const float x = r(24);
  float tl = t;
  float tv = t;
  if (option == kEvalPhaseFractions) {
    r(31) = 0.0f;
    r(32) = 0.0f;
  } else if (option == kEvalOffsets) {
    tl = t + r(31);
    tv = tl + r(32);
  } else if (option == kEvalSaturatedEnds) {
    float te = 0.0f, he = 0.0f, xe = 0.0f, se = 0.0f;
    int st = 0;
    if (x > kVapourOnly) {
      PPTVAL(stream, 1, 5, p, te, he, xe, se, st);
      report(st);
      if (st == 0) tl = te;
    } else if (x < kLiquidOnly) {
      PPTVAL(stream, 1, 4, p, te, he, xe, se, st);
      report(st);
      if (st == 0) tv = te;
    }
  }

  // Vapour first: without a vapour table both sets are the liquid's, and a
  // liquid table stands in for neither.
  float cpSlope = 0.0f;
  int st = 0;
  tableProperties(stream, 2, tv, p, r(11), r(12), r(13), r(14), cpSlope, st);
  r(20) = 24.0f;
  if (st == kPptintNoTable) {
    // Nothing to evaluate: the record holds only the state.
    report(kEvalNoTable);
    return;
  }
  if (st > 0) {
    // The liquid table stood in for the missing vapour table: its fifth
    // result is the liquid's surface tension, which belongs in slot 5, and
    // a stream without vapour data has no vapour specific-heat slope.
    for (int k = 1; k <= 4; ++k)
      r(k) = r(k + 10);
    r(5) = cpSlope;
    cpSlope = 0.0f;
  } else {
    int stl = 0;
    tableProperties(stream, 1, tl, p, r(1), r(2), r(3), r(4), r(5), stl);
    if (stl == 0) r(11) = std::min(r(11), 0.99f * r(1));
  }
  if (depth == 1) return;

  if (x < kVapourOnly) {
    float rho = r(1), mu = r(3), unused = 0.0f;
    int stl = 0;
    PPTINT(stream, 0, 1, tl - 1.0f, p, 1, 0, 1, 0, 0, rho, unused, mu, unused, unused, stl);
    r(7) = std::fabs(2.0f * (rho - r(1)) / (rho + r(1)));
    r(29) = std::log(r(3) / mu);
  }
  if (x > kLiquidOnly) {
    float rho = r(11), unused = 0.0f;
    int stv = 0;
    PPTINT(stream, 0, 2, tv - 1.0f, p, 1, 0, 0, 0, 0, rho, unused, unused, unused, unused, stv);
    r(17) = std::fabs(2.0f * (rho - r(11)) / (rho + r(11)));
  }
  if (depth == 2) return;

  int sts = 0;
  PPTPSL(stream, p, t, r, sts);
  report(sts);
  r(15) = cpSlope * r(25) * r(26);
  r(20) = 30.0f;
  std::array<int, kPpStreams> types{};
  std::array<float, kPpStreams> unusedReals{};
  PPCOPY(8, stream, 0, types, unusedReals);
  r(10) = static_cast<float>(types[static_cast<std::size_t>(stream - 1)]);
  const int special = ppstrd.ISUBFL(stream);
  r(30) = special >= 1 && special <= 3 ? ppstrd.MIXPAR(stream) : 1.0f;
  if (option != kEvalPhaseFractions && option != kEvalOffsets) return;

  r(20) = 45.0f;
  for (int k = 33; k <= 50; ++k)
    r(k) = 0.0f;
  float hl = 0.0f, hv = 0.0f;
  float tlp = tl, tvp = tv;
  int sth = 0;
  PPPHEN(stream, 1, kPhenTemperatures, p, tlp, tvp, hl, hv, sth);
  report(sth);
  r(35) = hl;
  r(36) = hv;

  if (option == kEvalOffsets) {
    r(34) = x;
    if (std::fabs(r(36) - r(35)) > 1.0f) r(34) = (r(23) - r(35)) / (r(36) - r(35));
    r(34) = std::clamp(r(34), 0.0f, 1.0f);
    r(33) = 1.0f - r(34);
  } else {
    r(33) = 1.0f - x;
    r(34) = x;
  }
  if (special == 11) {
    const float m = ppstrd.MIXPAR(stream) - 1.0f;
    r(33) = m - 1.0f + x;
    r(34) = x;
    r(30) = r(33) + r(34);
    r(24) = std::clamp(x / r(30), 0.0f, 1.0f);
  }

  float q = 0.0f;
  PhaseComponentData pa;
  int stp = 0;
  PPPHAS(stream, 1, t, p, q, pa, stp);
  r(37) = pa(1);
  r(38) = pa(2);
  r(41) = pa(6);
  r(42) = pa(16);
  r(43) = pa(4);
  r(44) = pa(7);
  r(45) = q;
  r(40) = static_cast<float>(special);
}

}  // namespace keld::engine
