#pragma once
// Bubble and dew points of a stream's feed at a pressure, followed from the
// last solved pressure in steps of ln P.

#include <span>

#include "engine/common/farray.h"

namespace keld::engine {

// Modes of PPBDPT.
inline constexpr int kBubbleOnly = 1;
inline constexpr int kDewOnly = 2;
inline constexpr int kBubbleAndDew = 3;

// Added to a point's status when it was placed at the other point offset by
// the two-phase width.
inline constexpr int kBdReplaced = 10;

// Bubble temperature, dew temperature, the incipient phases and the slopes of
// both temperatures with respect to ln P of the feed z (indexed by component
// number, element 1 first) at p, into /PPBUDW/. The block keeps the results
// of the last pressure solved (PBDLST): from there the bubble and dew lines
// are followed to p in steps of at most 5E5 N/m2, each predicted along the
// ln P slopes and corrected by PPBUBT / PPDEWT; without a previous pressure
// (PBDLST of 1 or less) the shortcut estimates of PPBDIN start it from
// min(0.9 p, 1E5). status(1), status(2): bubble and dew status, 0 converged
// (-1 converged with a possible trivial solution), else the failure code of
// the last step, plus 10 when the point was replaced by the other one offset
// by the two-phase width.
//
// A call at the pressure solved last returns the results and statuses of that
// solve at once, but only when they were solved here for the same feed,
// components, method and points; results left by anything else (another
// feed, a caller's reset of the block) are never taken as this call's: the
// points are then solved afresh.
void PPBDPT(int first, int last, int mode, int method, float p, std::span<const float> z,
            FArray<int, 2>& status);

// The saved working values of the last PPBDPT call that stepped: the number of
// pressure values n, the first of them and the step.
struct BubbleDewSteps {
  int count = 0;
  float firstPressure = 0.0f;
  float step = 0.0f;
};
const BubbleDewSteps& bubbleDewSteps();

}  // namespace keld::engine
