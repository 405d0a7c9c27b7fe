#pragma once
// Isothermal flash of a feed at a temperature and pressure.

#include <span>

namespace keld::engine {

// Status words of PPFLSH (a K-value call may leave -1, a possible trivial
// solution, to which the codes below are added).
inline constexpr int kFlashNotConverged = 1;  // added after 20 iterations
inline constexpr int kFlashBadInput = 3;      // t outside 5..1000 K or p outside
                                              // 100..1E8 N/m2 (nothing changed);
                                              // added for a feed not summing to 1
                                              // or a failed K-value call

// Splits the feed z at (t, p) into liquid x and vapour y (both normalised)
// with molar vapour fraction v, by Newton's method on the Rachford-Rice
// function. x, y and v are read as start values (v outside 0..1 starts from
// 0.5). The K-values k come from PPKVAL at the start compositions; methods 3
// and above re-evaluate them at every iteration, so the ideal and RKS methods
// split with the K-values of the start compositions throughout. At most 20
// iterations. Arrays are indexed by component number (element 1 first).
void PPFLSH(int first, int last, int method, float t, float p, std::span<const float> z,
            std::span<float> x, std::span<float> y, float& v, std::span<float> k, int& status);

}  // namespace keld::engine
