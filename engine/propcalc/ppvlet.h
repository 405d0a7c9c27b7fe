#pragma once
// Phase-equilibrium table of a pressure level: bubble and dew points, the
// temperature grid and the phase split at every grid point, into /PPGRID/.

#include <span>

#include "engine/common/farray.h"

namespace keld::engine {

// Packages of a level's phase equilibrium.
inline constexpr int kVleOwn = 0;
inline constexpr int kVleNel40 = 1;
inline constexpr int kVleExternal = 2;

// Status left at a point that the external package was asked for and did not
// answer.
inline constexpr int kVleNotAnswered = 9;

using GridStatus = FArray<int, 24>;

// Fills /PPGRID/ for a level at pressure p of the stream with components
// first..last and feed z (indexed by component number, element 1 first):
// - npts >= 0: a grid of npts points (24 when below 2 or above 24) laid out by
//   PPTGRD between tlow and thigh around the bubble and dew points;
//   npts < 0: the first -npts temperatures already in TGRID (at most 24),
//   which for a two-phase level gain the dew and the bubble point and are
//   sorted;
// - bubble and dew points by PPBDPT for a two-phase level (phase type 2),
//   otherwise /PPBUDW/ is reset for a single-phase level;
// - at every point the vapour fraction and the phase compositions: the feed on
//   both sides outside the two-phase range, an isothermal flash (PPFLSH with
//   the K-value method) inside it, started from values interpolated between
//   the bubble and dew points; a failed flash leaves those start values.
// status(k) receives the bubble status at the bubble point, the dew status at
// the dew point, the flash status at two-phase points and 0 elsewhere.
//
// package 0 and 1 use the package's own equilibrium. Package 2 names the
// external property package: it is asked only while that package is active
// (its flag in the package file record is 2), and a point it leaves
// unanswered keeps status 9 rather than passing for a solved one. This engine
// carries no external package, so a level of package 2 otherwise (a level of
// data source 6, "own phase equilibrium") is solved by the own equilibrium.
// handle is passed to the external package only.
void PPVLET(int first, int last, int npts, int handle, int package, int method, int phaseType,
            float p, float tlow, float thigh, std::span<const float> z, GridStatus& status);

}  // namespace keld::engine
