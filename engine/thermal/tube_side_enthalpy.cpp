/*
 * Picks a property-table mode from the phase setting and quality, makes one lookup, and passes the
 * enthalpy on only if the result is usable.
 */
#include "engine/thermal/tube_side_enthalpy.h"

#include <cmath>

#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/stream_tables.h"

namespace keld::engine {

namespace {
constexpr int kFromTemperature = 1;  // property modes of the tables
constexpr int kVapourFromTemperature = -1;
constexpr int kFromQuality = 3;
}  // namespace

void MAZTHX(float P, float T, float X, float& H, const FArray<int, 24>& JMNTRQ, int JPHTSQ,
            int device, int& IERFTL) {
  if (JMNTRQ(5) == 1) {
    writeTraceBlock("S/R MAZTHX INPUT TRACE", {{"P", P}, {"T", T}, {"X", X}},
                    {{"IERFTL", IERFTL}, {"JPHTSQ", JPHTSQ}, {"MONTR", device}});
  }
  int mode = kFromTemperature;
  // With JPHTSQ = 2, X = 0.5 selects mode 3 and X = 0.999995 mode -1; a NaN X fails both
  // comparisons and stays in mode 1.
  if (JPHTSQ == 2) {
    if (X >= 0.99999f) {
      mode = kVapourFromTemperature;
    } else if (X > 1e-5f) {
      mode = kFromQuality;
    }
  }
  // The lookup works on copies, so the caller's H changes only after the check below.
  float t = T;
  float h = H;
  float x = X;
  float w = 0.0f;
  int flag = 0;
  streamTableServices().PPTVAL(1, 0, mode, P, t, h, x, w, flag);
  // A zero flag alone is not enough: a NaN or infinite enthalpy or temperature also counts as
  // failure.
  if (flag != 0 || !std::isfinite(h) || !std::isfinite(t)) {
    IERFTL = 1;
    return;
  }
  IERFTL = 2;
  H = h;
  if (JMNTRQ(15) == 1) writeTraceBlock("S/R MAZTHX MONITOR OUTPUT", {{"H", H}});
  if (JMNTRQ(16) == 1) {
    // The title is blank when level 15 has already printed it.
    writeTraceBlock(JMNTRQ(15) == 1 ? "" : "S/R MAZTHX MONITOR OUTPUT", {{"T", t}});
  }
}

}  // namespace keld::engine
