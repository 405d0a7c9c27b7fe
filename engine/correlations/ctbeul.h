#pragma once
// Pressure drop across a bank of plain tubes from the Euler-number
// correlations of Zukauskas for in-line and staggered banks. Kept for the
// exchanger types other than the air cooler; nothing in this program calls
// it.

namespace keld::engine {

// Arrangements of CTBEUL.
inline constexpr int kInLineBank = 1;
inline constexpr int kStaggeredBank = 2;

// Status of CTBEUL.
inline constexpr int kEulerValid = 0;
inline constexpr int kEulerInputRefused = 1;        // flow, area, properties or d not positive,
                                                    // or an unknown arrangement
inline constexpr int kEulerPitchOutOfRange = 2;     // value = the ratio, low/high = 1.25/2.5
inline constexpr int kEulerReynoldsOutOfRange = 3;  // value = Re, low/high its limits

// Pressure drop dP (Pa, positive) of the flow W (kg/s) through the minimum
// free-flow area A of a bank of N rows of plain tubes of diameter d with the
// transverse and longitudinal pitches pT and pL, density rho, bulk and wall
// viscosities mu and muW; heating 1 when the fluid is heated (any other value:
// cooled). dP = N Eu k rho u^2 / 2 with u = W / (A rho), Eu the Euler number
// of the bank at Re = u rho d / mu interpolated between the tabulated pitch
// ratios 1.25, 1.5, 2.0 and 2.5 (in log Eu against log ratio), and k the
// product of the arrangement correction and the viscosity correction. The
// transverse pitch ratio must lie within 1.25 to 2.5 (for in-line banks the
// longitudinal one too), and Re within the range of the bracketing tables;
// otherwise dP = 0 and the status, the offending value and its range are
// returned.
void CTBEUL(float W, float A, float rho, float mu, float muW, float d, float pT, float pL, int N,
            int arrangement, int heating, float& dP, int& status, float& value, float& low,
            float& high);

}  // namespace keld::engine
