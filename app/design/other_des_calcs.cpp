/*
 * Works out the performance of one chosen width and tube length from the design globals and stores
 * it in the gfSel results. The steps build on each other: tube count, then area and coefficients,
 * then resistance and overall coefficient. The first alternative design must be in giAltDesign
 * before the call.
 */
#include "app/design/other_des_calcs.h"

#include "app/design/calc_guard.h"
#include "app/design/design_globals.h"
#include "app/results/results_store.h"

namespace keld::app {

void sb_SelectedDesignResults() {
  using design::divide;
  using design::power;
  using design::single;
  design::guarded([] {
    constexpr double kPi = 3.14159;
    const double Ws = gdSelWidth, Ls = gdSelTubeLength, pt = gfDesTubePitch;
    const double p = giDesPasses, Nr = giDesRows, W = gfDesTubeFlow;
    const double di = gfDesTubeID, dout = gfDesTubeOD, nh = gfDesignValue10;
    giSelTubesPerRow = design::roundEven(divide(Ws, pt));
    // The mass flux with Ws / pt tubes per row, unrounded.
    const double ai = kPi * di * di / 4.0;
    gfSelPressDrop =
        single(p * Ls * gfDesignValue2 * power(divide(W * pt * p, Nr * Ws * ai), gfDesignValue9));
    gfSelArea = single(Ls * giSelTubesPerRow * Nr * kPi * dout);
    gfSelTubeHtcRef =
        single(gfDesignValue3 * power(divide(4.0 * W, kPi * Nr * di * di), nh) * divide(dout, di));
    gfSelTubeHtc = single(gfSelTubeHtcRef * power(divide(p, giSelTubesPerRow), nh));
    gfSelAirHtc = gfDesignValue11;
    // The resistances add up, so the smaller coefficient dominates: 2000 and 50 give 0.0205 and an
    // overall 48.8.
    gfSelResistance = single(divide(1.0, gfSelTubeHtc) + divide(1.0, gfSelAirHtc));
    gfSelOverallHtc = single(divide(1.0, gfSelResistance));
    const auto& first = giAltDesign[1];
    // Entries 2, 3 and 40 give 6 bundles and 240 pitches, so a pitch of 0.06 makes the width 14.4.
    const std::int16_t bundles = design::int16(static_cast<double>(first[2]) * first[3]);
    const std::int16_t pitches = design::int16(static_cast<double>(bundles) * first[4]);
    gfSelActualWidth = single(pitches * pt);
    gfSelWidthRatio = single(divide(gfSelActualWidth, Ws));
  });
}

}  // namespace keld::app
