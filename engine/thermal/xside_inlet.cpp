#include "engine/thermal/march_state.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/element_monitor.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/xside_pressure_field.h"

// The X-side set-up of a rating: the capacity check, the cleared working set
// and the first estimate of the X-side field (MFITAC), then the inlet density,
// the inlet-side pressure terms and the pressure entering the rows (MFITAE).

namespace keld::engine {

namespace {

constexpr int kNTUGMA = kTubeGroupsMax / NTURWA;  // groups per row the arrays were laid out for

// Element row along the tube (1..NBNDI) whose inlet temperature tube step i
// of NTUSP takes: the nearest integer to NBNDI (i - 0.5) / NTUSP + 0.5, halves
// away from zero.
int elementRow(int i, int NBNDI, int NTUSP) {
  const float x =
      static_cast<float>(NBNDI) * (static_cast<float>(i) - 0.5f) / static_cast<float>(NTUSP) + 0.5f;
  return std::clamp(static_cast<int>(std::lround(x)), 1, NBNDI);
}

void inputTrace(const MarchCase& mc, int IERFTL) {
  writeTraceBlock("S/R MFITAC INPUT TRACE", {{"GHARIU", mc.GHARIU}, {"TTARIU", mc.TTARIU}},
                  {{"IERFTL", IERFTL},
                   {"JIDAR", mc.JIDAR},
                   {"MONTR", mc.MONTR},
                   {"NBNDI", mc.NBNDI},
                   {"NBNDJ", mc.NBNDJ},
                   {"NTUGM", mc.NTUGM},
                   {"NTUGMA", kNTUGMA},
                   {"NTURW", mc.NTURW},
                   {"NTURWA", NTURWA},
                   {"NTUSP", mc.NTUSP},
                   {"NTUSPA", NTUSPA}});
  const int unit = monitorUnit();
  const TubeGroups& tg = tubeGroups;
  if (unit <= 0) return;
  if (mc.NTUGM >= 1 && mc.NTURW >= 1 && tg.NTUGM == mc.NTUGM &&
      static_cast<long long>(mc.NTUGM) * mc.NTURW <= kGroupFeedWords) {
    writeTraceBlock("NTUSG(1:NTUGM,1:NTURW,1)", {});
    DARRPB(std::span<const int>(tg.NTUSG.data(), static_cast<std::size_t>(mc.NTUGM) * mc.NTURW), 1,
           mc.NTUGM, mc.NTUGM, 1, mc.NTURW, mc.NTURW, unit);
  }
  if (mc.NBNDI >= 1 && mc.NBNDJ >= 1 && mc.NBNDI * mc.NBNDJ <= kDistributionElements) {
    writeTraceBlock("TTARI(1:NBNDI,1:NBNDJ)", {});
    DARRPC(
        std::span<const float>(qairdv.TTARI.data(), static_cast<std::size_t>(mc.NBNDI) * mc.NBNDJ),
        1, mc.NBNDI, mc.NBNDI, 1, mc.NBNDJ, mc.NBNDJ, unit);
  }
}

// Level 0 of TTARS or GHARS as an array (1:NTUSP, 1:NTUGM).
void writeEntryLevel(const char* what, const std::vector<float>& a, int NTUSP, int NTUGM,
                     int unit) {
  writeTraceBlock(std::string("X-STREAM ") + what + " BEFORE THE " + "FIRST TUBE ROW", {});
  DARRPC(std::span<const float>(a.data(), static_cast<std::size_t>(NTUSP) * NTUGM), 1, NTUSP, NTUSP,
         1, NTUGM, NTUGM, unit);
}

void outputTrace(const MarchWorkingSet& ws) {
  const auto first = [](const auto& v) { return v.empty() ? 0.0f : static_cast<float>(v.front()); };
  const auto last = [](const auto& v) { return v.empty() ? 0.0f : static_cast<float>(v.back()); };
  // The node arrays share one shape: their first and last nodes.
  const bool nodes = !ws.shtss().empty();
  const auto node = [&](float (MarchWorkingSet::*a)(int, int, int) const, bool end) {
    if (!nodes) return 0.0f;
    return end ? (ws.*a)(ws.NTUSP, ws.NTUGM, ws.NTURW) : (ws.*a)(0, 1, 1);
  };
  const XsideField& f = ws.field;
  writeTraceBlock("S/R MFITAC TRACE OUTPUT",
                  {{"DFTSSH(1)", node(&MarchWorkingSet::DFTSSH, false)},
                   {"DFTSSH(MX)", node(&MarchWorkingSet::DFTSSH, true)},
                   {"SHTSS(1)", first(ws.shtss())},
                   {"SHTSS(MX)", last(ws.shtss())},
                   {"SHTSU(1)", node(&MarchWorkingSet::SHTSU, false)},
                   {"SHTSU(MX)", node(&MarchWorkingSet::SHTSU, true)},
                   {"IITCN(1)", first(ws.iitcn())},
                   {"IITCN(MX)", last(ws.iitcn())},
                   {"PDARL(1)", first(f.pdarl())},
                   {"PDARL(LX)", last(f.pdarl())},
                   {"PSARL(1)", first(f.psarl())},
                   {"PSARL(NX)", last(f.psarl())}},
                  {{"MX", static_cast<int>(ws.shtss().size())},
                   {"LX", static_cast<int>(f.pdarl().size())},
                   {"NX", static_cast<int>(f.psarl().size())}});
}

}  // namespace

// In this order: the capacity check (3501, before anything changes), the
// X-side field sized and its arrays and terms cleared, the node arrays and
// GFTSRG cleared, the temperature field (uniform, or from the inlet grid
// level by level so that every value copied has been set in this call) with
// its extremes TTARNU and TTARXU, and the humidity GHARIU everywhere.
void MFITAC(const MarchCase& mc, MarchWorkingSet& ws, int& IERFTL) {
  if (mc.JMNTR(5) == 1) inputTrace(mc, IERFTL);

  const long long nodes = static_cast<long long>(mc.NTUSP + 1) * mc.NTUGM * mc.NTURW;
  if (nodes > kNodeStorage) {
    raiseStatusMessage(3501, IERFTL);
    return;
  }
  // Sizing clears the whole field; the station pressures and the outlet
  // state are the driver's (PSARO starts at the inlet pressure) and stay.
  XsideField& f = ws.field;
  const float kept[4] = {f.PSAR7, f.PSARO, f.GHARO, f.TTARO};
  f.size(IERFTL);
  if (IERFTL != 2) return;
  f.PSAR7 = kept[0];
  f.PSARO = kept[1];
  f.GHARO = kept[2];
  f.TTARO = kept[3];
  ws.sizeNodes(mc.NTUSP, mc.NTUGM, mc.NTURW, mc.NTUGT);

  float TTARNU = mc.TTARIU;
  float TTARXU = mc.TTARIU;
  const int NTUSP = f.NTUSP;
  const int NTUGM = f.NTUGM;
  const int NTURW = f.NTURW;
  if (mc.JIDAR == 2) {
    for (int k = 0; k <= NTURW; ++k)
      for (int j = 1; j <= NTUGM; ++j)
        for (int i = 1; i <= NTUSP; ++i)
          f.TTARS(i, j, k) = mc.TTARIU;
  } else {
    const TubeGroups& tg = tubeGroups;
    const int NBNDI = std::max(mc.NBNDI, 1);
    const auto note = [&](float t) {
      TTARNU = std::min(TTARNU, t);
      TTARXU = std::max(TTARXU, t);
    };
    // A position without a group (or without a feed) is never marched; it
    // keeps the uniform value so that no element outside the grid is read.
    for (int j = 1; j <= NTUGM; ++j) {
      const int column = tg.feed(j, 1, 1);
      const bool fed = column >= 1 && column <= mc.NBNDJ && NBNDI * column <= kDistributionElements;
      for (int i = 1; i <= NTUSP; ++i) {
        const float t =
            fed ? qairdv.TTARI.flat(gridIndex(NBNDI, elementRow(i, NBNDI, NTUSP), column))
                : mc.TTARIU;
        f.TTARS(i, j, 0) = t;
        f.TTARS(i, j, 1) = t;
        note(t);
      }
    }
    for (int k = 2; k <= NTURW; ++k)
      for (int j = 1; j <= NTUGM; ++j) {
        const int from = tg.feed(j, k, 1);
        const bool fed = from >= 1 && from <= NTUGM;
        for (int i = 1; i <= NTUSP; ++i) {
          const float t = fed ? f.TTARS(i, from, k - 1) : mc.TTARIU;
          f.TTARS(i, j, k) = t;
          note(t);
        }
      }
  }
  uarinl.TTARNU = TTARNU;
  uarinl.TTARXU = TTARXU;
  for (int k = 0; k <= NTURW; ++k)
    for (int j = 1; j <= NTUGM; ++j)
      for (int i = 1; i <= NTUSP; ++i)
        f.GHARS(i, j, k) = mc.GHARIU;

  if (mc.JMNTR(10) == 1) {
    if (const int unit = monitorUnit(); unit > 0) {
      writeEntryLevel("TEMPERATURES", f.ttars(), NTUSP, NTUGM, unit);
      writeEntryLevel("HUMIDITIES", f.ghars(), NTUSP, NTUGM, unit);
    }
  }
  if (mc.JMNTR(5) == 1) outputTrace(ws);
}

// The inlet density at the X-side inlet state, the inlet-side terms of the
// pressure field and the static pressure entering the rows: below the inlet
// by the ground-clearance and louvre terms with induced draught, the inlet
// pressure otherwise.
void MFITAE(const MarchCase& mc, MarchWorkingSet& ws, float& GDARI, int& IERFTL) {
  if (mc.JMNTR(5) == 1) {
    writeTraceBlock(
        "S/R MFITAE INPUT TRACE",
        {{"GFARF", mc.GFARF}, {"GHARIU", mc.GHARIU}, {"PSARIU", mc.PSARIU}, {"TTARIU", mc.TTARIU}},
        {{"JTPFA", mc.JTPFA},
         {"MONTR", mc.MONTR},
         {"IERFTL", IERFTL},
         {"JMNTR(5)", mc.JMNTR(5)},
         {"JMNTR(11)", mc.JMNTR(11)},
         {"JMNTR(12)", mc.JMNTR(12)}});
  }
  float rhoL = 0.0f, cp = 0.0f, cpL = 0.0f, mu = 0.0f, muL = 0.0f, k = 0.0f, kL = 0.0f;
  GDARI = 0.0f;
  AIRPRP(mc.GHARIU, mc.PSARIU, mc.TTARIU, GDARI, rhoL, cp, cpL, mu, muL, k, kL, mc.JPHAR, IERFTL);
  if (IERFTL != 2) return;
  XsideField& f = ws.field;
  PXAINL(GDARI, mc.GFARF, f.PDARX, IERFTL);
  if (IERFTL != 2) return;
  f.PSAR7 = mc.JTPFA == 2 ? mc.PSARIU - f.PDARX(1) - f.PDARX(10) : mc.PSARIU;

  if (mc.JMNTR(11) == 1 || mc.JMNTR(12) == 1) {
    writeTraceBlock("S/R MFITAE MONITOR OUTPUT", {{"PDARX(1)", f.PDARX(1)},
                                                  {"PDARX(2)", f.PDARX(2)},
                                                  {"PDARX(3)", f.PDARX(3)},
                                                  {"PDARX(4)", f.PDARX(4)},
                                                  {"PDARX(6)", f.PDARX(6)},
                                                  {"PDARX(10)", f.PDARX(10)},
                                                  {"PSAR7", f.PSAR7}});
    if (mc.JMNTR(12) == 1) writeTraceBlock("", {{"GDARI", GDARI}});
  }
}

}  // namespace keld::engine
