#pragma once
// Summary queries about the streams of the property table store.

#include <span>

namespace keld::engine {

// Answers one question for streams 1..n (element s - 1 of iout or rout holds
// stream s), or for the one stream `stream` (modes 6 and 7):
//   1      iout(s): 1 when surface tension is available
//   2, -2  rout(s): mass (2) or mole (-2) fraction of the incondensable gases
//   3, -3  rout(s): the same of water (molar mass within 0.2 of 18)
//   9, -9  rout(s): the same of carbon dioxide (NEL40 code 13, or molar mass
//          within 0.2 of 44 for a component from elsewhere)
//   4      iout(s): phase of the first level (0 liquid, 1 vapour, 2 two-phase;
//          -1 no data)
//   5      iout(s): minus the number of T-H-X points of the first level, plus
//          1 for a bubble point below min(rout) - 0.01 and 1 for a dew point
//          above max(rout) + 0.01, the sign reversed for tables from input or
//          T-H-X codes above 2; 0 without data (rout(1), rout(2) are read)
//   6      rout(1), rout(2): lowest and highest temperature limit of the
//          stream's first and last level (0 without data)
//   7      rout(1), rout(2): pressures, iout(1), iout(2): pressure modes of
//          the first and last level (all 0 without data)
//   8      iout(s): stream type of the first level (0 without data)
// Any other mode does nothing. Streams beyond the store's 15, or beyond the
// arrays given, are not answered.
void PPCOPY(int mode, int n, int stream, std::span<int> iout, std::span<float> rout);

// Table status of a stream, as the input phase reads it after the property
// package driver to set the tube-side phase state of the case (no table: the
// liquid state 1; one: the vapour state 3; more: the two-phase state 2) and
// to refuse a liquid-only process stream on the X-side. It is the phase of
// the stream's first level that mode 4 of PPCOPY gives: no vapour table (a
// liquid-only stream, or one without data), a vapour table only, or the
// liquid, vapour and two-phase tables of a two-phase stream.
inline constexpr int kNoVapourTable = 0;
inline constexpr int kVapourTableOnly = 1;
inline constexpr int kTwoPhaseTables = 2;
int streamTableStatus(int stream);

}  // namespace keld::engine
