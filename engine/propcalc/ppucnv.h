#pragma once
// The units table of the engine and conversion of values between units
// systems: 1 SI, 2 British, 3 metric; 4, 5, 6 the same with temperatures in
// kelvin; 0 the internal SI base units. A value in system s is internal
// value / factor(kind, s) (temperatures: less the offset, then divided).

#include <span>
#include <string>

namespace keld::engine {

// Quantity kinds of the table.
inline constexpr int kUnitKinds = 29;

// The value of the given kind converted from one units system to another.
// Unchanged for a kind outside 1-29, a system outside 0-6, equal systems, an
// unset value, and (except temperatures) between a system and its kelvin form.
float PPUCNV(int kind, int from, int to, float value);

// The factors and labels of kinds 1-25 of a units system (1-6): factor 1 and
// 2 are the temperature scale and offset (offset 0 for 4-6); labels are ten
// characters, right-justified, or left-justified with left = 1; lengths are
// the label lengths (0 for a blank label).
void PPUNTB(int system, int left, std::span<float> factors, std::span<std::string> labels,
            std::span<int> lengths);

}  // namespace keld::engine
