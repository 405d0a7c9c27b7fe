/*
 * Compares stream temperatures with the span of the property tables and raises a message for each
 * one outside it. The range lookup merges the table levels of a stream, the warning routine tests
 * one temperature against that range, and the check routine applies it to the states handed in and
 * then to those read from the common blocks at call time. Which states count as given depends on
 * the calculation option.
 */
#include "engine/thermal/property_table_range.h"

#include <algorithm>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {

namespace {

constexpr int kTemperature = 3;  // unit kind of a temperature
constexpr int kBeyondTables = 3541;
constexpr int kDesignOption = 10;
// The property tables find a temperature to 0.01 K; closer than that to an
// end a state is still on the table.
constexpr float kTableTolerance = 0.01f;

bool streamNumber(int s) { return s >= 1 && s <= kPpStreams; }
bool levelNumber(int l) { return l >= 1 && l <= kPpLevels; }

}  // namespace

// False leaves lo and hi untouched, so a caller may use them only after true.
bool propertyTableRange(int stream, float& lo, float& hi) {
  if (!streamNumber(stream)) return false;
  int s = stream;
  // A stream served by another's curves is evaluated on those (as the
  // T-H-X evaluation does).
  if (ppstrd.ISUBFL(s) != 0 && streamNumber(ppstrd.ISUBST(s))) s = ppstrd.ISUBST(s);
  const int first = ppstrd.LEVRNG(1, s);
  const int last = ppstrd.LEVRNG(2, s);
  if (!levelNumber(first) || !levelNumber(last)) return false;
  bool found = false;
  // Level limits may come in either order. Levels spanning 300 to 350 and 340 to 360 merge to 300
  // to 360; a gap between levels would go unnoticed.
  for (int level = std::min(first, last); level <= std::max(first, last); ++level) {
    const int n = std::min(pplevd.IBUBDW(3, level), decltype(pptabs.THXTAB)::extent(0));
    if (n < 1) continue;
    // Only the first and last rows are read, so the result is the full span only if temperature
    // rises or falls steadily along the level.
    const float a = pptabs.THXTAB(1, 1, level);
    const float b = pptabs.THXTAB(n, 1, level);
    const float low = std::min(a, b);
    const float high = std::max(a, b);
    lo = found ? std::min(lo, low) : low;
    hi = found ? std::max(hi, high) : high;
    found = true;
  }
  return found;
}

void warnBeyondPropertyTables(int stream, float t, int& status) {
  float lo = 0.0f;
  float hi = 0.0f;
  if (!propertyTableRange(stream, lo, hi)) return;
  if (t >= lo - kTableTolerance && t <= hi + kTableTolerance) return;
  const int unitSet = qcntrl.JUNIT(stream == 1 ? 3 : 4);
  raiseStatusMessage(kBeyondTables, status,
                     {{t, kTemperature}, {lo, kTemperature}, {hi, kTemperature}}, {stream},
                     unitSet);
}

namespace {

// Options whose tube-side outlet is given (1) or the target (3, 4, 5, the
// design).
bool outletGiven(int option) {
  return option == 1 || option == 3 || option == 4 || option == 5 || option == kDesignOption;
}

}  // namespace

GivenTableStates givenTableStates() {
  GivenTableStates g;
  const int option = qcntrl.JOPTNQ;
  if (option != 1) g.tubeInlet = utsinl.TTTSIU;
  if (outletGiven(option)) g.tubeOutlet = utsout.TTTSOU;
  if (qcntrl.JPHARQ >= 3) g.xsideInlet = uarinl.TTARIU;
  return g;
}

void checkStatesAgainstPropertyTables(const GivenTableStates& given, int& status) {
  const int option = qcntrl.JOPTNQ;
  // Zero or negative means not given and is skipped.
  if (given.tubeInlet > 0.0f) warnBeyondPropertyTables(1, given.tubeInlet, status);
  if (given.tubeOutlet > 0.0f) warnBeyondPropertyTables(1, given.tubeOutlet, status);
  if (given.xsideInlet > 0.0f) warnBeyondPropertyTables(2, given.xsideInlet, status);
  if (option == kDesignOption) return;
  if (option == 1) {
    warnBeyondPropertyTables(1, utsinl.TTTSIU, status);
  } else if (!outletGiven(option)) {
    warnBeyondPropertyTables(1, utsout.TTTSOU, status);
  }
  if (qcntrl.JPHARQ >= 3) warnBeyondPropertyTables(2, uarout.TTAROU, status);
}

}  // namespace keld::engine
