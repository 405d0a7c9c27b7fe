#pragma once
// The temperature range of a stream's property tables, and the warning for a
// calculated state beyond it: outside its T-H-X curves the property package
// extrapolates the enthalpy and the properties without a word of its own.

namespace keld::engine {

// The lowest and highest temperature (K) of the T-H-X curves of `stream` (or
// of the stream that serves it) over all its pressure levels; false when the
// stream has no curve. A temperature outside [lo, hi] is extrapolated at
// every pressure.
bool propertyTableRange(int stream, float& lo, float& hi);

// Warning 3541 (counted) when the calculated temperature `t` (K) of `stream`
// (1 tube side, 2 X-side) lies outside the range of its property tables by
// more than 0.01 K, the tolerance of the tables' own temperature searches. The
// values print in the unit set of the stream's process block. A stream
// without tables raises nothing.
void warnBeyondPropertyTables(int stream, float t, int& status);

// The check after a rating: the tube-side end that the calculation computed
// (the inlet for option 1, the outlet otherwise) and, for an X-side stream
// given by its own property data, the X-side outlet.
void checkRatedStatesAgainstPropertyTables(int& status);

}  // namespace keld::engine
