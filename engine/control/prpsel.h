#pragma once
// Property selector of the correlation package.

namespace keld::engine {

// Fluid properties for the correlations: r1 to r4 are set to 0 first. Stream 1
// (inside the tubes) hands all sixteen arguments unchanged to the stream
// property-table interpolation PPTINT; any other stream takes density,
// specific heat, viscosity and thermal conductivity of the X-side stream at
// pressure p and temperature t from the humid-air property set, whatever the
// phase and flags (r5 and the status are then not written).
void PRPSEL(int& stream, int& order, int& phase, float& t, float& p, int& f1, int& f2, int& f3,
            int& f4, int& f5, float& r1, float& r2, float& r3, float& r4, float& r5, int& status);

}  // namespace keld::engine
