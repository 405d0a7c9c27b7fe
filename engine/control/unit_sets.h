#pragma once
// The engine's unit-set table for input values and message values: for unit
// sets 1 (SI), 2 (British) and 3 (metric) and unit kinds 1 to 49, a label and a
// factor such that value in the unit set = value in internal units / factor.
// Kind 3 is temperature: value = (K - 273.15) / factor, plus 32 in set 2.
// Unit set 0 stands for internal units: factor 1 and no label (the temperature
// rule still applies, so a set-0 temperature shows in degrees C). Other unit
// sets are treated as set 0.

#include <string_view>

namespace keld::engine {

inline constexpr int kUnitKindCount = 49;

// Factor of a unit kind in a unit set (1 for set 0, kinds 40 to 49 and anything outside the table).
float unitFactor(int unitSet, int kind);
// Label of a unit kind, written as "(" label ")", e.g. "(BAR)"; "" for set 0
// and kinds without a label.
std::string_view unitLabel(int unitSet, int kind);

// A value in internal units shown in a unit set; a value in a unit set brought
// into internal units.
float toUnitSet(float internal, int unitSet, int kind);
float fromUnitSet(float shown, int unitSet, int kind);

}  // namespace keld::engine
