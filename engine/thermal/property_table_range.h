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

// The temperatures a case gives and its option works from, taken before
// the main calculations overwrite them: the tube-side inlet (every option
// but 1, which computes it), the tube-side outlet where it is the option's
// given end or target (options 1, 3, 4, 5 and the design) and, for an X-side
// stream given by its own property data, the X-side inlet; 0 where not given.
struct GivenTableStates {
  float tubeInlet = 0.0f;
  float tubeOutlet = 0.0f;
  float xsideInlet = 0.0f;
};
GivenTableStates givenTableStates();

// The check after the main calculations (their last sweep's messages are
// the ones reported): each given temperature, then each computed end that
// no given one stands for (the tube-side inlet of option 1, the outlet of
// the options that compute it and, for an X-side stream of its own data
// outside the design, the X-side outlet). A given value beyond the tables
// is extrapolated as a computed one is, and says so alike.
void checkStatesAgainstPropertyTables(const GivenTableStates& given, int& status);

}  // namespace keld::engine
