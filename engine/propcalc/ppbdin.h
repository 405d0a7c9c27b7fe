#pragma once
// Shortcut estimate of the bubble and dew points of a feed.

#include <span>

namespace keld::engine {

// Closed-form first estimates of the dew temperature td and the bubble
// temperature tb (K) of the feed z at pressure p (N/m2): each component's
// vapour-pressure curve is replaced by a Clausius-Clapeyron line through its
// saturation temperature at p, all lines get the feed-weighted mean slope, and
// the dew and bubble conditions are then solved exactly. Components without a
// vapour pressure are non-condensable (nnc counts those present in the feed);
// with any present, the bubble state is the one with 99 % of the condensable
// material liquid, at vapour fraction vb (0 otherwise).
//
// The component range is |first|..last; the compositions xd (liquid at the
// dew point), xb and yb (the phases of the bubble state) are written only
// when first is positive. Arrays are indexed by component number (element 1
// first).
void PPBDIN(int first, int last, float p, std::span<const float> z, std::span<float> xd,
            std::span<float> xb, std::span<float> yb, float& td, float& tb, float& vb, int& nnc);

}  // namespace keld::engine
