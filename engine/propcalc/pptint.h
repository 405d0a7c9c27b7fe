#pragma once
// Single-phase properties of a stream from its liquid and vapour property
// tables.

namespace keld::engine {

// Status words of PPTINT.
inline constexpr int kPptintDone = 0;        // evaluated in the phase asked for
inline constexpr int kPptintLiquidUsed = 1;  // vapour asked for, the liquid table used
inline constexpr int kPptintVapourUsed = 2;  // liquid asked for, the vapour table used
inline constexpr int kPptintNoTable = 3;     // no table of either phase: results untouched

// Properties of stream `stream` in phase 1 (liquid) or 2 (vapour; any other
// value counts as vapour) at temperature t (K) and pressure |p| (N/m2; below
// 0.001 no pressure is given and the stream's first level is used).
// Slot k (r1..r5) is evaluated only when flag fk is exactly 1; other slots keep
// what they held (with no flag 1 the call gives its status alone):
//   liquid: density, specific heat, viscosity, thermal conductivity, surface tension;
//   vapour: density (scaled to the pressure), specific heat, viscosity,
//           thermal conductivity, slope of the specific heat with temperature.
// order 0 interpolates linearly (viscosity of the liquid in logarithms,
// vapour density as 1 / (rho (T + c)), extrapolation limited to 100 interval
// widths) and bounds every result from below; any other order is handed to
// the table kernel as its mode. Between two pressure levels the results are
// linear in pressure; beyond the levels of the stream the end level is used.
// When the stream has no table of the phase asked for at the bracketing
// levels, the other phase's table is used (status 1 or 2).
void PPTINT(int stream, int order, int phase, float t, float p, int f1, int f2, int f3, int f4,
            int f5, float& r1, float& r2, float& r3, float& r4, float& r5, int& status);

// PPTINT of order 0 with all five flags 1.
void tableProperties(int stream, int phase, float t, float p, float& r1, float& r2, float& r3,
                     float& r4, float& r5, int& status);

// PPTINT of order 0 with flag f3 alone 1: the viscosity in r3, which keeps
// what it held when the status is kPptintNoTable.
void tableViscosity(int stream, int phase, float t, float p, float& viscosity, int& status);

}  // namespace keld::engine
