/*
 * Builds the static pressure balance of the air through the unit from a fan sizing pass and a pass
 * over the row drops of each iteration. PXAINL settles the fan diameter, the areas and the default
 * depths and leaves them in the shared fan block, from which PXAOUT and PXBUOY later take them, so
 * it has to run before PXACAL. XsideField::size has to come before both the march and PXACAL, as
 * it gives the arrays their shape. PXACAL reduces the row drops and outlet states to weighted
 * means, derives the outlet density, has the outlet-side terms formed from those means, and closes
 * the balance with the fan term or, without fans, with the outlet pressure.
 */
#include "engine/thermal/xside_pressure_field.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <span>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"

namespace keld::engine {

namespace {

// A loss coefficient of the input: one not given (the unset marker) adds no
// loss, so the marker never enters a pressure drop.
float givenCoefficient(float k) { return VALSET(k) == 1 ? k : 0.0f; }

constexpr int kLength = 1;  // unit kinds of the message values
constexpr int kPressureDrop = 27;
constexpr float kDegrees = 3.14159f / 180.0f;
constexpr int kColumnsMax = 6;

// x^2 / (2 rho), 0 for a density that is not positive.
float head(float g, float rho) { return rho > 0.0f ? g * g / (2.0f * rho) : 0.0f; }

// A zero denominator gives 0, so an average over an empty weight sum or a flux through a zero area
// becomes 0 instead of an infinity that would spread through the balance.
float ratio(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

// lambda is the length to width ratio Lp / Wp; it stays 0 for a plenum that is not valid, which
// spares the division by a zero width.
struct Plenum {
  float Lp = 0.0f;  // plenum length per fan, m
  float Wp = 0.0f;  // plenum width, m
  float Ap = 0.0f;  // plenum face per fan, m2
  float lambda = 0.0f;
  float Wb = 0.0f;  // bay width, m
  bool valid = false;
};

// Formed anew from the input blocks at each call, so the inlet and outlet sides work with the same
// plenum without storing it. Without fans per bay the defaults come back with valid false.
Plenum plenumGeometry() {
  Plenum p;
  const float theta = qgunit.ANARFQ;
  const int fans = qgunit.NFABYQ;
  if (fans <= 0) return p;
  const float perFan = qgbund.DDBNLQ / static_cast<float>(fans);
  // An angle of exactly 0 or 90 degrees meets neither cosine branch and keeps the full length per
  // fan. A length of 12 m with 2 fans gives 6 m per fan, and at 60 degrees Lp = 0.5 * 6 = 3 m.
  p.Lp = perFan;
  if (theta > 0.0f && theta < 90.0f) p.Lp = std::cos(theta * kDegrees) * perFan;
  if (theta > 90.0f && theta < 180.0f) p.Lp = std::cos((180.0f - theta) * kDegrees) * perFan;
  // This replaces the length chosen above. Twice the length goes with half the width below, so the
  // face Ap stays that of a single slope while lambda becomes four times as large. An angle above
  // 90 degrees makes Lp negative here and so leaves the plenum not valid.
  if (qgunit.JSHFAQ >= 3) p.Lp = 2.0f * std::cos(theta * kDegrees) * perFan;
  p.Wp = static_cast<float>(qgunit.NBNBYQ) * qgbund.DDBNWQ;
  p.Wb = static_cast<float>(qgunit.NBNBYQ) * (qgbund.DDBNWQ + 0.1524f);
  if (qgunit.JSHFAQ >= 3) {
    p.Wp *= 0.5f;
    p.Wb *= 0.5f;
  }
  p.Ap = p.Lp * p.Wp;
  p.valid = p.Lp > 0.0f && p.Wp > 0.0f;
  p.lambda = p.valid ? p.Lp / p.Wp : 0.0f;
  return p;
}

// Louvre loss coefficient in velocity heads; `valid` false for a louvre
// angle of 90 degrees or more, where the formula has no finite value.
float louvreCoefficient(bool& valid) {
  valid = true;
  const int type = qfanhw.JTPLVQ;
  if (type <= 0) return 0.0f;
  // The given coefficient is returned before the angle is looked at, so an angle of 90 degrees or
  // more does not stop types 5 and above.
  if (type >= 5) return qfanhw.PKLVIQ;
  const float angle = qfanhw.ANLVOQ;
  if (angle >= 90.0f) {
    valid = false;
    return 0.0f;
  }
  // The returns above leave types 1 to 4, so the subscript type - 1 stays within 0 to 3. At angle
  // 0 the other terms cancel (900 / 90 - 10) and the type term is the whole loss; type 2 at 30
  // degrees gives 15 + 0.35 - 3.3 - 10 = 2.05.
  constexpr float kTypeTerm[4] = {0.25f, 0.35f, 0.41f, 0.05f};
  return 900.0f / (90.0f - angle) + kTypeTerm[type - 1] - 0.11f * angle - 10.0f;
}

// Symmetric in its two counts: 1 by 2 and 2 by 1 both give 3. The result is never 0, which PXAINL
// needs because it divides by it and by its root.
float sidesFromTable(int bays, int fans) {
  if (bays == 1 && fans == 1) return 4.0f;
  if ((bays == 1 && fans == 2) || (bays == 2 && fans == 1)) return 3.0f;
  if ((bays == 1 && fans >= 3) || (bays >= 3 && fans == 1) || (bays == 2 && fans == 2)) {
    return 2.0f;
  }
  if ((bays == 2 && fans >= 3) || (bays >= 3 && fans == 2)) return 1.0f;
  return 0.5f;
}

// Loss in velocity heads at the inlet density; a type outside 1 to 6 gets 0.5, the largest value
// of the table.
float fanInletForced(int type) {
  switch (type) {
  case 1: return 0.0f;
  case 2: return 0.3f;
  case 3: return 0.25f;
  case 4: return 0.2f;
  case 5: return 0.1f;
  case 6: return 0.0f;
  default: return 0.5f;
  }
}

// The induced-draught counterpart, applied by PXAOUT to the fan head at the outlet density because
// the fan then handles the heated air.
float fanInletInduced(int type) {
  switch (type) {
  case 1: return 0.0f;
  case 2: return 0.2f;
  case 3: return 0.15f;
  case 4: return 0.1f;
  case 5: return 0.05f;
  case 6: return 0.0f;
  default: return 0.3f;
  }
}

// Relative inlet mass flux of inlet element b in column j for the row
// averages: the grid value itself (1 with a uniform inlet).
float elementFactor(int b, int j) {
  // A uniform inlet returns before the grid is touched, so GXARI need not be filled in that case.
  if (qairdv.JIDARQ == 2) return 1.0f;
  return qairdv.GXARI.flat(gridIndex(qairdv.NBNDIQ, b, j));
}

float columnTubes(int j) {
  // A column outside 1 to 6 counts as having no tubes. Callers test for 0 before they divide by
  // this number.
  const int n = (j >= 1 && j <= kColumnsMax) ? qairdv.NTUDSQ(j) : 0;
  return static_cast<float>(n);
}

// A group of row r with its tubes, inlet column and the tube positions of
// that column; `present` false beyond the last group of the row.
struct GroupWeight {
  bool present;
  int j;
  float tubes;
  float col;
};

GroupWeight groupWeight(int g, int r) {
  const int tubes = tubeGroups.group(g, r, 2);
  // The inlet column is looked up only for a group that has tubes; an absent group carries column
  // 0, which must not be used as a subscript.
  if (tubes <= 0) return {false, 0, 0.0f, 0.0f};
  const int j = tubeGroups.feed(g, r, 2);
  return {true, j, static_cast<float>(tubes), columnTubes(j)};
}

// The plenum penalty PDARX(7) for the penalty exponent e and the sum of the
// terms it scales; r = DHPNAQ / DHPNMQ, no penalty for r >= 1.
void plenumPenalty(float e, float sum, FArray<float, 13>& PDARX, int& IERFTL) {
  const float dmin = qfanhw.DHPNMQ;
  // A recommended depth of 0 is the mark that none could be formed, set by PXAOUT and
  // noRecommendedDepth; testing it first also keeps the division below defined.
  if (dmin <= 0.0f || qfanhw.DHPNAQ >= dmin) {
    PDARX(7) = 0.0f;
    return;
  }
  const float r = qfanhw.DHPNAQ / dmin;
  if (r <= 0.0f) {
    PDARX(7) = 0.0f;
    return;
  }
  // With r below 1 a negative exponent lifts f above 1: r = 0.5 and e = -0.2 give f = 1.149, a
  // penalty of 0.149 times the sum.
  const float f = std::pow(r, e);
  if (f > 1.05f) {
    PDARX(7) = (f - 1.0f) * sum;
    raiseStatusMessage(4502, IERFTL, {{qfanhw.DHPNAQ, kLength}, {qfanhw.DHPNMQ, kLength}});
  }
}

// The recommended plenum depth cannot be formed: no penalty, with 3078.
void noRecommendedDepth(float a, float kt, FArray<float, 13>& PDARX, int& IERFTL) {
  qfanhw.DHPNMQ = 0.0f;
  PDARX(7) = 0.0f;
  raiseStatusMessage(3078, IERFTL, {{a}, {kt}});
}

void inputTrace(float GDARI, float GFARF, float PSARI, const XsideField& f) {
  writeTraceBlock("S/R PXACAL INPUT TRACE", {{"GDARI", GDARI}, {"GFARF", GFARF}, {"PSARI", PSARI}});
  const int unit = qdvice.MONTRQ;
  const int nb = f.NBNDH - f.NBNDL + 1;
  // Values in one level of the step arrays, whose last subscript is the level. With 10 steps and 2
  // groups a level holds 20 values and level 3 begins at element 60; this has to agree with
  // stepIndex.
  const std::size_t stepLevel = static_cast<std::size_t>(f.NTUSP) * f.NTUGM;
  const std::size_t rowLevel = static_cast<std::size_t>(nb) * f.NTUGM;
  for (int k = 0; k <= f.NTURW; ++k) {
    writeTraceBlock("GHARS", {}, {{"LEVEL", k}});
    DARRPC(std::span<const float>(f.ghars().data() + stepLevel * k, stepLevel), 1, f.NTUSP, f.NTUSP,
           1, f.NTUGM, f.NTUGM, unit);
  }
  for (int k = 0; k <= f.NTURW; ++k) {
    writeTraceBlock("PDARL", {}, {{"LEVEL", k}});
    DARRPC(std::span<const float>(f.pdarl().data() + rowLevel * k, rowLevel), f.NBNDL, f.NBNDH,
           f.NBNDH, 1, f.NTUGM, f.NTUGM, unit);
  }
  for (int k = 0; k <= f.NTURW; ++k) {
    writeTraceBlock("TTARS", {}, {{"LEVEL", k}});
    DARRPC(std::span<const float>(f.ttars().data() + stepLevel * k, stepLevel), 1, f.NTUSP, f.NTUSP,
           1, f.NTUGM, f.NTUGM, unit);
  }
  writeTraceBlock("", {},
                  {{"JIDARQ", qairdv.JIDARQ},
                   {"JSCIDQ", qfanhw.JSCIDQ},
                   {"JTPFAQ", qgunit.JTPFAQ},
                   {"NBNDIQ", qairdv.NBNDIQ},
                   {"NBNDJQ", qairdv.NBNDJQ},
                   {"NBNDLQ", qairdv.NBNDLQ},
                   {"NBNDHQ", qairdv.NBNDHQ},
                   {"NTURMQ", qgbund.NTURMQ},
                   {"NTURWQ", qgbund.NTURWQ},
                   {"NTUSPQ", qgtube.NTUSPQ},
                   {"NTUGM", tubeGroups.NTUGM}});
}

void monitorOutput(const XsideField& f, int IERFTL) {
  const bool level10 = qmontr.JMNTRQ(10) == 1;
  const bool level11 = qmontr.JMNTRQ(11) == 1;
  writeTraceBlock("S/R PXACAL MONITOR OUTPUT", {});
  if (level10) writeTraceBlock("", {{"GHARO", f.GHARO}, {"TTARO", f.TTARO}});
  if (level11) {
    writeTraceBlock("", {{"PSAR7", f.PSAR7}, {"PSARO", f.PSARO}});
    DARRPC(f.PDARX, 13, qdvice.MONTRQ);
    const int nb = f.NBNDH - f.NBNDL + 1;
    // The call comes at the end of PXACAL, when PSARL holds pressures again and no longer the path
    // drops it carries in between.
    DARRPC(std::span<const float>(f.psarl().data(), static_cast<std::size_t>(nb) * f.NTUGM),
           f.NBNDL, f.NBNDH, f.NBNDH, 1, f.NTUGM, f.NTUGM, qdvice.MONTRQ);
  }
  writeTraceBlock("", {}, {{"IERFTL", IERFTL}});
}

}  // namespace

// --- working set -------------------------------------------------------------

void XsideField::size(int& IERFTL) {
  // Everything is emptied before the case is checked, so a refused case cannot leave values of an
  // earlier one behind. PSARO starts at 0, for which PXACAL takes the inlet density as outlet
  // density.
  pdarl_.clear();
  psarl_.clear();
  ghars_.clear();
  ttars_.clear();
  PDARX.fill(0.0f);
  PSAR7 = PSARO = GHARO = TTARO = 0.0f;
  NBNDL = qairdv.NBNDLQ;
  NBNDH = qairdv.NBNDHQ;
  NTUGM = tubeGroups.NTUGM;
  NTURW = qgbund.NTURWQ;
  NTUSP = qgtube.NTUSPQ;
  const int NBNDI = qairdv.NBNDIQ;
  // The row count must equal that of the tube groups, since the feed lookups of PXACAL walk the
  // groups by the rows of this field.
  bool ok = NBNDL >= 1 && NBNDH >= NBNDL && NBNDH <= NBNDI && NTUGM >= 1 && NTURW >= 1 &&
            NTUSP >= 1 && NTUGM <= tubeGroups.NTURM && NTURW == tubeGroups.NTURW;
  for (int r = 1; ok && r <= NTURW; ++r) {
    // The groups of a row are numbered without gaps from 1, so the first count of 0 ends the row.
    for (int g = 1; g <= NTUGM && tubeGroups.group(g, r, 2) != 0; ++g) {
      const int j = tubeGroups.feed(g, r, 2);
      // A uniform inlet reads no grid, so only the column limit applies. With a distribution the
      // column must also exist in the grid, and NBNDI * j must stay within its storage.
      const int columns = qairdv.JIDARQ == 2 ? kColumnsMax : std::max(qairdv.NBNDJQ, 1);
      if (j < 1 || j > columns || (qairdv.JIDARQ != 2 && NBNDI * j > kDistributionElements)) {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    // An upper element below the lower one and zero counts make the loops over elements, groups
    // and steps run zero times, which matches the empty arrays.
    NBNDH = NBNDL - 1;
    NTUGM = NTURW = NTUSP = 0;
    raiseStatusMessage(3535, IERFTL, {}, {qairdv.NBNDLQ, qairdv.NBNDHQ, NBNDI, tubeGroups.NTUGM});
    return;
  }
  const std::size_t nb = static_cast<std::size_t>(NBNDH - NBNDL + 1);
  // One level more than there are rows, because level 0 belongs to the steam-coil row. Elements 5
  // to 14, 2 groups and 4 rows give 10 * 2 * 5 = 100 row drops.
  const std::size_t levels = static_cast<std::size_t>(NTURW) + 1;
  pdarl_.assign(nb * NTUGM * levels, 0.0f);
  psarl_.assign(nb * NTUGM, 0.0f);
  ghars_.assign(static_cast<std::size_t>(NTUSP) * NTUGM * levels, 0.0f);
  ttars_.assign(static_cast<std::size_t>(NTUSP) * NTUGM * levels, 0.0f);
}

// The element runs fastest, then the group, then the row, with the element counted from NBNDL. For
// elements 5 to 14 and 2 groups, (7, 2, 3) lies at 2 + 10 * (1 + 2 * 3) = 72. The level slices of
// inputTrace rely on this order, and the range check is an assert, absent when NDEBUG is defined.
std::size_t XsideField::pdarlIndex(int b, int g, int r) const {
  assert(b >= NBNDL && b <= NBNDH && g >= 1 && g <= NTUGM && r >= 0 && r <= NTURW);
  const std::size_t nb = static_cast<std::size_t>(NBNDH - NBNDL + 1);
  return static_cast<std::size_t>(b - NBNDL) +
         nb * (static_cast<std::size_t>(g - 1) + static_cast<std::size_t>(NTUGM) * r);
}

std::size_t XsideField::psarlIndex(int b, int g) const {
  assert(b >= NBNDL && b <= NBNDH && g >= 1 && g <= NTUGM);
  const std::size_t nb = static_cast<std::size_t>(NBNDH - NBNDL + 1);
  return static_cast<std::size_t>(b - NBNDL) + nb * static_cast<std::size_t>(g - 1);
}

// --- inlet factor of a tube step ---------------------------------------------

float outletMixWeight(int g, int r, int s) {
  const GroupWeight gw = groupWeight(g, r);
  if (!gw.present) return 0.0f;
  // Only JIDARQ = 1 brings the flux into the outlet mixture; for other values each step of a group
  // weighs as much as the group has tubes.
  if (qairdv.JIDARQ != 1) return gw.tubes;
  // Ten tubes in a column of 20 positions with a flux factor of 1.2 weigh 10 * 1.2 / 20 = 0.6.
  return gw.col > 0.0f ? gw.tubes * inletFluxFactor(s, 0.0f, gw.j) / gw.col : 0.0f;
}

float inletFluxFactor(int s, float offset, int j) {
  if (qairdv.JIDARQ == 2) return 1.0f;
  const int NBNDI = qairdv.NBNDIQ;
  const int NTUSP = qgtube.NTUSPQ;
  if (NBNDI < 1 || NTUSP < 1) return 1.0f;
  // Step s covers s - 1 to s in step units, so its middle is s - 0.5. The position is then scaled
  // to elements and rounded up to the element that holds it; the clamp keeps a middle at or beyond
  // the ends inside the grid.
  const float mid = static_cast<float>(s) + offset - 0.5f;
  const float x = static_cast<float>(NBNDI) * mid / static_cast<float>(NTUSP);
  int i = static_cast<int>(std::lround(x + 0.5f));
  i = std::clamp(i, 1, NBNDI);
  const float perElement = static_cast<float>(NTUSP) / static_cast<float>(NBNDI);
  const float d1 = mid - static_cast<float>(i - 1) * perElement;
  const float d2 = static_cast<float>(i) * perElement - mid;
  // At the first and last element the missing neighbour is replaced by the element itself. As the
  // two mixing weights sum to 1, the mix then returns the plain element value.
  auto g = [&](int e) { return qairdv.GXARI.flat(gridIndex(NBNDI, std::clamp(e, 1, NBNDI), j)); };
  // The weights are the shares of the step on either side of the element edge. With 3 elements and
  // 4 steps, step 2 has its middle at 1.5 and the edge at 1.333, so d1 = 0.167 and the result is
  // 0.667 g(2) + 0.333 g(1). The limit just under 0.5 lets a step that ends on an edge take one
  // element in spite of rounding.
  if (d1 < 0.49999f) return (d1 + 0.5f) * g(i) + (0.5f - d1) * g(i - 1);
  if (d2 < 0.49999f) return (d2 + 0.5f) * g(i) + (0.5f - d2) * g(i + 1);
  return g(i);
}

// --- inlet side --------------------------------------------------------------

void PXAINL(float GDARI, float GFARF, FArray<float, 13>& PDARX, int& IERFTL) {
  bool louvreValid = true;
  const float KL = louvreCoefficient(louvreValid);
  if (!louvreValid) {
    raiseStatusMessage(5505, IERFTL, {{qfanhw.ANLVOQ}, {0.0f, kLength}});
    return;
  }
  if (qgunit.JTPFAQ > 2) return;

  // 1. Plenum geometry; a fan case needs a plenum face.
  const Plenum p = plenumGeometry();
  if (!p.valid) {
    raiseStatusMessage(5505, IERFTL, {{qfanhw.ANLVOQ}, {p.Lp, kLength}});
    return;
  }

  // 2. Fan size for 40 % coverage of the bundle face when none fits the bay.
  QFANHW& hw = qfanhw;
  if (hw.DIFAEQ <= 1e-20f || hw.DIFAEQ >= p.Wb) {
    // With JSHFAQ of 3 or more Wp is already halved, so 0.8 of the half width is the same 40 % of
    // the full one.
    const float coverage = qgunit.JSHFAQ >= 3 ? 0.8f : 0.4f;
    // Solves fans * pi * D^2 / 4 = coverage * length * width for D. A length of 10 m, a width of 3
    // m and 2 fans give 2 * sqrt(12 / 6.283) = 2.76 m.
    const float D = 2.0f * std::sqrt(coverage * qgbund.DDBNLQ * p.Wp /
                                     (static_cast<float>(qgunit.NFABYQ) * 3.14159f));
    if (D > p.Wb) {
      raiseStatusMessage(4520, IERFTL, {{D, kLength}, {p.Wb, kLength}, {0.9f * p.Wb, kLength}});
      hw.DIFAEQ = 0.9f * p.Wb;
    } else {
      // Raised before the assignment, so the message still shows the diameter that was replaced.
      raiseStatusMessage(4519, IERFTL, {{hw.DIFAEQ, kLength}, {p.Wb, kLength}, {D, kLength}});
      hw.DIFAEQ = D;
    }
  }
  // 3. The fan must fit the plenum length per fan.
  if (hw.DIFAEQ > p.Lp) {
    raiseStatusMessage(4521, IERFTL,
                       {{hw.DIFAEQ, kLength}, {p.Lp, kLength}, {0.99f * p.Lp, kLength}},
                       {qgunit.NFABYQ});
    hw.DIFAEQ = 0.99f * p.Lp;
  }
  // 4. Areas and inlet heads.
  hw.ACFAFQ = 0.7853975f * hw.DIFAEQ * hw.DIFAEQ;
  // The same mass flow passes the fan and the plenum face, so the flux at the face is a times the
  // fan flux and its head a^2 times the fan head; a = 0.4 leaves 0.16 of it. The plenum check
  // above ensures that Ap is not 0.
  hw.ACRTPQ = hw.ACFAFQ / p.Ap;
  const float a = hw.ACRTPQ;
  const float GF = ratio(GFARF, hw.ACFAFQ);
  const float HFi = head(GF, GDARI);
  const float HBi = a * a * HFi;
  // 5. Defaults.
  if (hw.DHUNCQ <= 1e-20f) hw.DHUNCQ = 1.5f * hw.DIFAEQ;
  if (hw.DHPNAQ <= 1e-20f) hw.DHPNAQ = 0.4f * hw.DIFAEQ;
  // 6. Open sides from which a fan draws air.
  float ns = sidesFromTable(qgunit.NBYUNQ, qgunit.NFABYQ);
  // A number of open sides given in the input wins over the table; the warning comes only when the
  // two differ.
  if (hw.SDFANQ > 1e-5f && std::fabs(ns - hw.SDFANQ) > 1e-5f) {
    raiseStatusMessage(4526, IERFTL, {{hw.SDFANQ}, {ns}});
    ns = hw.SDFANQ;
  }
  const float rootNs = std::sqrt(ns);
  const float h = hw.DHUNCQ;
  if (qgunit.JTPFAQ == 1) {
    // 7. Forced draught.
    const float D = hw.DIFAEQ;
    float KG = 0.0f;
    // The limit is the height at which the bracket of KG reaches 0, so the loss fades out without
    // a jump. For ns = 4 and D = 2 m the limit is 1.2 m, and h = 1 m gives 2.55 * 2 * (0.36 -
    // 0.25) = 0.561.
    const bool low = h <= 1.2f * D / rootNs;
    if (low) KG = 2.55f * rootNs * (1.44f / ns - (h / D) * (h / D));
    PDARX(1) = KG * HFi;
    // The test of low is still needed: with ns = 0.5 the height D / ns is 2 D, above the limit of
    // 1.697 D, where the loss is already 0.
    if (low && h <= D / ns)
      raiseStatusMessage(4501, IERFTL, {{h, kLength}, {PDARX(1), kPressureDrop}});
    PDARX(2) = hw.PKFAGQ * HFi;
    PDARX(3) = fanInletForced(hw.JTPFIQ) * HFi;
    PDARX(4) = hw.PKFASQ * HFi;
    // Can be negative, which is a pressure recovery: a = 0.4 gives 0.16 + 0.792 - 1 = -0.048
    // heads. It vanishes at a = 1.
    PDARX(6) = (a * a + 2.2f * (1.0f - a) * (1.0f - a) - 1.0f) * HFi;
    return;
  }
  // 8. Induced draught.
  float KG = 0.0f;
  // The same scheme on the plenum length, with the bundle-face head because no fan stands at the
  // inlet. 0.583^2 is about 0.34, so KG again runs out near 0; ns = 4, Lp = 6 m and h = 1.2 m give
  // 31.8 * (0.085 - 0.04) = 1.43.
  const bool low = h <= 0.583f * p.Lp / rootNs;
  if (low) KG = 15.9f * rootNs * (0.34f / ns - (h / p.Lp) * (h / p.Lp));
  PDARX(1) = KG * HBi;
  if (low && h <= 0.583f * p.Lp / ns) {
    raiseStatusMessage(4501, IERFTL, {{h, kLength}, {PDARX(1), kPressureDrop}});
  }
  PDARX(10) = KL * HBi;
}

// --- outlet side -------------------------------------------------------------

void PXAOUT(float rhoI, float rhoM, float rhoO, float GFARF, FArray<float, 13>& PDARX,
            int& IERFTL) {
  bool louvreValid = true;
  const float KL = louvreCoefficient(louvreValid);
  if (!louvreValid) {
    raiseStatusMessage(5505, IERFTL, {{qfanhw.ANLVOQ}, {0.0f, kLength}});
    return;
  }
  if (qgunit.JTPFAQ > 2) {
    // Without fans the louvres see the bundle's own mass flux.
    const float g = ratio(upunit.GFARBU, qgbund.DDBNLQ * qgbund.DDBNWQ);
    PDARX(10) = KL * head(g, rhoO);
    return;
  }
  QFANHW& hw = qfanhw;
  const Plenum p = plenumGeometry();
  const float a = hw.ACRTPQ;
  const float GF = ratio(GFARF, hw.ACFAFQ);
  const float HFo = head(GF, rhoO);
  const float HBo = a * a * HFo;
  const float HBi = a * a * head(GF, rhoI);
  const float HBm = a * a * head(GF, rhoM);
  const float lambda = p.lambda;
  // Both heads divide pressure drops below; without flow or density there is no resistance to
  // express, and the recommended depth is set to 0.
  const bool flow = HBi > 0.0f && HBm > 0.0f;

  if (qgunit.JTPFAQ == 1) {
    PDARX(10) = KL * HBo;
    PDARX(11) = -givenCoefficient(hw.PKUNEQ) * HBo;
    if (!flow) {
      hw.DHPNMQ = 0.0f;
      PDARX(7) = 0.0f;
      return;
    }
    // The resistance in velocity heads, each drop over the head at the density it belongs to. A
    // bundle drop of 60 Pa at a mean head of 6 Pa with KL = 2 and no coil gives KT = 12.
    const float KT = PDARX(8) / HBi + PDARX(9) / HBm + KL;
    // Above a = 1 the depth would turn negative, and KT stands under a root below.
    if (a > 1.0f || KT <= 0.0f) {
      noRecommendedDepth(a, KT, PDARX, IERFTL);
      return;
    }
    const float v = ratio(a * GF, rhoI);
    hw.DHPNMQ = 0.57f * hw.DIFAEQ * (1.0f - a) / std::sqrt(a) * v / std::sqrt(KT) * lambda;
    // Terms 10 and 11 enter the sum, so they are set above. The exponent is negative, and a
    // shallow plenum penalised, only while KT is below about 37; KT = 12 gives -0.176.
    plenumPenalty(0.007f * KT - 0.26f, PDARX(6) + PDARX(8) + PDARX(9) + PDARX(10) + PDARX(11),
                  PDARX, IERFTL);
    return;
  }

  PDARX(6) = 0.0f;
  // The louvres sit ahead of the bundle here, so PXAINL formed their drop at the inlet density and
  // it is divided by the inlet head.
  const float KT = flow ? PDARX(8) / HBi + PDARX(9) / HBm + PDARX(10) / HBi : 0.0f;
  const float v = ratio(a * GF, rhoO);
  if (!flow || v <= 0.0f) {
    hw.DHPNMQ = 0.0f;
    PDARX(7) = 0.0f;
  } else if (a > 1.0f) {
    noRecommendedDepth(a, KT, PDARX, IERFTL);
  } else {
    hw.DHPNMQ = 0.253f * hw.DIFAEQ * (1.0f - a) * lambda / std::sqrt(v);
    plenumPenalty(0.011f * KT - 0.31f, PDARX(6) + PDARX(8) + PDARX(9) + PDARX(10), PDARX, IERFTL);
  }
  // An induced-draught fan moves the outlet air, so these terms follow the outlet density and are
  // renewed at each call. The exit recovery uses the fan head too, where the forced case uses the
  // bundle-face head.
  PDARX(3) = fanInletInduced(hw.JTPFIQ) * HFo;
  PDARX(4) = givenCoefficient(hw.PKFASQ) * HFo;
  PDARX(2) = givenCoefficient(hw.PKFAGQ) * HFo;
  PDARX(11) = -givenCoefficient(hw.PKUNEQ) * HFo;
}

void PXBUOY(float rhoI, float rhoM, float rhoO, float GFARF, FArray<float, 13>& PDARX,
            int& /*IERFTL*/) {
  if (qgunit.JTPFAQ > 2) return;
  const float GB = ratio(qfanhw.ACRTPQ * GFARF, qfanhw.ACFAFQ);
  // Positive when the air gets lighter on its way: a flux of 3 with densities 1.2 in and 1.0 out
  // gives 9 * (1 - 0.833) = 1.5 Pa.
  PDARX(12) = GB * GB * (ratio(1.0f, rhoO) - ratio(1.0f, rhoI));
  const float c = std::cos(qgunit.ANARFQ * kDegrees);
  const float h1 = c * qgbund.DDBNHQ;
  const float h2 = c * std::fabs(qfanhw.DHBNEQ);
  // The weight of the warm columns h1 and h2 against the same height of inlet air; a negative
  // result helps the flow. With h1 = 1, h2 = 4 and densities 1.2, 1.1 and 1.0 it is -9.81 * (6 -
  // 1.1 - 4) = -8.83 Pa.
  const float B = -9.81f * ((h1 + h2) * rhoI - h1 * rhoM - h2 * rhoO);
  PDARX(13) = std::fabs(B) <= 1e-5f ? 0.0f : B;
}

// --- the field of one iteration ----------------------------------------------

void PXACAL(float GDARI, float GFARF, float PSARI, XsideField& f, int& IERFTL) {
  if (qmontr.JMNTRQ(19) == 1) inputTrace(GDARI, GFARF, PSARI, f);
  const TubeGroups& tg = tubeGroups;
  FArray<float, 13>& PDARX = f.PDARX;
  const int last = f.NTURW;

  // 2. Steam coil: the row-0 drops under the groups of row 1.
  PDARX(8) = 0.0f;
  if (qfanhw.JSCIDQ == 1) {
    float sum = 0.0f;
    float S = 0.0f;
    for (int g = 1; g <= f.NTUGM && tg.group(g, 1, 2) != 0; ++g) {
      const int j = tg.feed(g, 1, 2);
      const float tubes = static_cast<float>(tg.group(g, 1, 2));
      const float col = columnTubes(j);
      if (col <= 0.0f) continue;
      for (int b = f.NBNDL; b <= f.NBNDH; ++b) {
        // The group's share of its column times the relative flux of the element: 5 of 20 tubes at
        // a factor of 1.2 weigh 0.3. Step 3 weights in the same way.
        const float w = tubes * elementFactor(b, j) / col;
        sum += w * f.PDARL(b, g, 0);
        S += w;
      }
    }
    PDARX(8) = ratio(sum, S);
  }

  // 3. Bundle: each air path back through every row to the inlet.
  {
    float sum = 0.0f;
    float S = 0.0f;
    for (int g = 1; g <= f.NTUGM; ++g) {
      const GroupWeight gw = groupWeight(g, last);
      if (!gw.present) continue;
      for (int b = f.NBNDL; b <= f.NBNDH; ++b) {
        float path = 0.0f;
        int gr = g;
        for (int r = last; r >= 1; --r) {
          path += f.PDARL(b, gr, r);
          // The feed names the group of the row before that supplies this one; row 1 has none,
          // hence the test. Row 0 stays out of the path because its drop is counted in term 8.
          if (r > 1) gr = tg.feed(gr, r, 1);
        }
        // PSARL holds the path drop until step 9 turns it into a pressure. It is stored ahead of
        // the column test so that step 9 finds a drop for each group with tubes.
        f.PSARL(b, g) = path;
        if (gw.col <= 0.0f) continue;
        const float w = gw.tubes * elementFactor(b, gw.j) / gw.col;
        sum += w * path;
        S += w;
      }
    }
    PDARX(9) = ratio(sum, S);
  }

  // 4. Mixed state of the air leaving the last row.
  {
    float gh = 0.0f;
    float tt = 0.0f;
    float S = 0.0f;
    for (int g = 1; g <= f.NTUGM; ++g) {
      if (!groupWeight(g, last).present) continue;
      for (int s = 1; s <= f.NTUSP; ++s) {
        const float w = outletMixWeight(g, last, s);
        gh += w * f.GHARS(s, g, last);
        tt += w * f.TTARS(s, g, last);
        S += w;
      }
    }
    f.GHARO = ratio(gh, S);
    f.TTARO = ratio(tt, S);
  }

  // 5. Outlet density at the outlet pressure on entry.
  float rhoO = GDARI;
  // If no weight was found TTARO is 0 and the inlet density stands. Without fans PSARO is the
  // value left by the previous call, as step 8 renews it only later.
  if (f.TTARO > 0.0f && f.PSARO > 0.0f) {
    float rhoL = 0, cp = 0, cpL = 0, mu = 0, muL = 0, k = 0, kL = 0;
    float rho = 0.0f;
    // A separate status keeps the outcome of the property call out of IERFTL; the density is
    // judged by its value alone.
    int st = 2;
    AIRPRP(f.GHARO, f.PSARO, f.TTARO, rho, rhoL, cp, cpL, mu, muL, k, kL, qcntrl.JPHARQ, st);
    if (rho > 0.0f && std::isfinite(rho)) rhoO = rho;
  }
  const float rhoM = 0.5f * (rhoO + GDARI);

  PXAOUT(GDARI, rhoM, rhoO, GFARF, PDARX, IERFTL);
  PXBUOY(GDARI, rhoM, rhoO, GFARF, PDARX, IERFTL);

  // 8. Balance by the fan arrangement.
  const int arrangement = qgunit.JTPFAQ;
  if (arrangement == 1) {
    // Worked back from the outlet, with the fan term taking up what is left. With equal inlet and
    // outlet pressures of 100000 Pa, terms 8 to 13 of 120, 1 to 4 of 20 and 6 and 7 of 10, PSAR7
    // is 100120 and the fan term -150, a pressure rise.
    f.PSAR7 = f.PSARO + PDARX(13) + PDARX(12) + PDARX(11) + PDARX(10) + PDARX(9) + PDARX(8);
    PDARX(5) = PSARI - PDARX(1) - PDARX(2) - PDARX(3) - PDARX(4) - f.PSAR7 - PDARX(7) - PDARX(6);
  } else if (arrangement == 2) {
    // Worked forward from the inlet, since only the clearance and the louvres lie ahead of the
    // tube rows; the fan then closes the rest up to the outlet.
    f.PSAR7 = PSARI - PDARX(1) - PDARX(10);
    PDARX(5) = f.PSAR7 - PDARX(8) - PDARX(9) - PDARX(6) - PDARX(7) - PDARX(4) - f.PSARO -
               PDARX(13) - PDARX(12) - PDARX(11) - PDARX(2) - PDARX(3);
  } else {
    f.PSAR7 = PSARI;
    f.PSARO = PSARI - PDARX(8) - PDARX(9) - PDARX(10);
  }

  // 9. Pressures behind the last row.
  for (int g = 1; g <= f.NTUGM; ++g) {
    if (tg.group(g, last, 2) <= 0) continue;
    for (int b = f.NBNDL; b <= f.NBNDH; ++b) {
      // Replaces the drop by a pressure in place, so it may run only once after each step 3. A
      // PSAR7 of 100120, a coil drop of 20 and a path of 60 give 100040 Pa.
      f.PSARL(b, g) = f.PSAR7 - PDARX(8) - f.PSARL(b, g);
    }
  }

  if (qmontr.JMNTRQ(10) == 1 || qmontr.JMNTRQ(11) == 1) monitorOutput(f, IERFTL);
}

}  // namespace keld::engine
