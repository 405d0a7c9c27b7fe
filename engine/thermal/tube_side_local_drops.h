#pragma once
// Local pressure drops of the tube-side stream outside the tubes' own length:
// the inlet nozzles and inlet header (PTINLT), the outlet header and outlet
// nozzles (PTOUTL), the change from one pass to the next in an intermediate
// header (PTPASS), the entry into a tube (PTUINL) and the exit from it
// (PTUOUT). Two-phase states are treated as homogeneous.
//
// SI units: kg/s, Pa, J/kg, kg/m3, Pa s, m. Every result is a pressure drop,
// positive when the pressure falls. Geometry is read from /QGUNIT/, /QGBUND/,
// /QGTUBE/ and /QTFOUL/; only the nozzle counts and diameters are written.
// The status word is 2 on entry and 1 after a fatal message; the result of a
// routine that stops is 0. Fatal messages shared by the routines: 4524 the
// tube-side properties at the state could not be evaluated (a failed property
// call, or a density or viscosity that is not positive in a phase the state
// needs); 3536 a header, pass-compartment or pitch-cell area, or a header
// hydraulic diameter, that is zero or negative (header section given);
// 4525 a tube flow area that is zero or negative once the fouling layer is
// deducted (fin type and layer thickness given).
//
// Monitor output: the input trace "S/R <name> INPUT TRACE" at level 19 of
// JMNTRQ, the results "S/R <name> MONITOR OUTPUT" at level 17.

namespace keld::engine {

// Vapour mass qualities below this are pure liquid, above 1 - this pure vapour.
inline constexpr float kSinglePhaseQuality = 1.0e-5f;

// Homogeneous density and viscosity of a state of quality x from the phase
// values: the liquid values below 1E-5, the vapour values above 0.99999, else
// 1/((1-x)/rho_l + x/rho_g) and 1/((1-x)/mu_l + x/mu_g). False (rho and mu
// 0) when a phase that the quality needs has a value that is not positive.
bool homogeneousProperties(float rhoG, float rhoL, float muG, float muL, float x, float& rho,
                           float& mu);

// Inlet nozzles and inlet header for the total mass flow GFTHI at the phase
// densities GDTGI, GDTLI, viscosities VDTGI, VDTLI and quality XGTSI:
// PDTS1 = (sigma^2 + 0.05) Gn^2/(2 rho) over the nozzles and
// PDTS2 = (1 - 4 f L/((3 - 0.05) Dh)) Gh^2/(2 rho) along the header, with
// sigma = An/Ah, An the area of the NNZINQ nozzles, Ah = 2 NNZINQ ACHDPQ(0),
// Dh = DIHDIQ, L = DDPSHQ(1)/(2 NNZINQ), f = 0.022/Re_h^0.05. A nozzle count
// of 0 becomes 1 and an unset diameter DINZIQ (1E-5 m or less) is sized
// (nozzleDiameter) and stored. rho v^2 of 9025 Pa or more in the nozzles
// counts warning 4515 with the velocity. No flow (GFTHI <= 0) has no drops.
void PTINLT(float GDTGI, float GDTLI, float GFTHI, float VDTGI, float VDTLI, float XGTSI,
            float& PDTS1, float& PDTS2, int& status);

// Outlet header and outlet nozzles, as PTINLT with the outlet fields
// (NNZOTQ, DINZOQ, ACHDPQ(NTSPSQ), DIHDOQ, DDPSHQ(NTSPSQ)):
// PDTS3 = (1 + 4 f L/((3 - 0.05) Dh)) Gh^2/(2 rho) along the header and
// PDTS4 = (1.5 - sigma^2) Gn^2/(2 rho) over the nozzles; warning 4518.
void PTOUTL(float GDTGO, float GDTLO, float GFTHO, float VDTGO, float VDTLO, float XGTSO,
            float& PDTS3, float& PDTS4, int& status);

// Nozzle inside diameter (m) for the mass flow W through N nozzles at the
// density rho: the first of 0.05, 0.10, ..., 1.00 m whose rho v^2 is at most
// 6000 Pa, else 1.00 m.
float nozzleDiameter(float W, int N, float rho);

// Pass change at connection m = KTSPS + offset (offset 0 from the forward
// scheme, -1 from the backward one) for the pass mass flow GFTSI at the
// enthalpy SHTSPI and pressure PSTSPO; `row` selects the fin zone whose tube
// area counts. Through U-bends (JTPPCQ(m) = 1)
// PDTSC = 0.4 (NRPBNQ W/ACHDPQ(m))^2/(2 rho); through a header the turn,
// outflow and inflow coefficients of the two passes and the pass plate
// coefficient PKPPPQ. m must lie in 1..NTSPSQ-1.
void PTPASS(float GFTSI, float SHTSPI, float PSTSPO, float& PDTSC, int offset, int row, int KTSPS,
            int& status);

// Tube entry for the mass flow of one tube GFTSRT at the enthalpy SHTSL and
// pressure PSTSPI: PDTSTI = (Kc + 1 - sigma^2) G^2/(2 rho) with
// Kc = 0.6 (1 - sigma^1.3), sigma = A/(XDTUPQ YDTUPQ), G = GFTSRT/A, A the
// tube flow area of the row's fin zone (reduced by the fouling layer when
// JTFSPQ = 1). 0 for a pass m > 1 reached through U-bends (JTPPCQ(m-1) = 1).
// KTUGT is only printed.
void PTUINL(float GFTSRT, float SHTSL, float PSTSPI, float& PDTSTI, int row, int pass, int KTUGT,
            int& status);

// Tube exit: PDTSTO = -sigma (1 - sigma) G^2/rho (a recovery), as PTUINL but
// the fouled area is 0.7853975 (DITUIQ - 2 DDTFLQ)^2 for every tube shape;
// 0 when the pass continues through U-bends (JTPPCQ(pass) = 1).
void PTUOUT(float GFTSRT, float SHTSL, float PSTSL, float& PDTSTO, int row, int pass, int KTUGT,
            int& status);

// Liquid (phase 1) or vapour (phase 2) density and viscosity of the tube-side
// stream at (t, p) from its property tables. False after fatal message 4524
// (status 1, rho and mu 0) when the tables give nothing or a value that is not
// positive.
bool tubeSidePhaseProperties(int phase, float t, float p, float& rho, float& mu, int& status);

// Temperature t (K) and vapour mass quality x of the tube-side stream at the
// pressure p and enthalpy h from its T-H-X curve. False after fatal message
// 4524 (status 1, t and x 0) when the curve gives no state.
bool tubeSideState(float p, float h, float& t, float& x, int& status);

// Fatal message 4524 for the tube-side state at the pressure p (status 1).
void tubeSidePropertiesFailed(float p, int& status);

// Property phases of the tube-side tables.
inline constexpr int kTubeLiquidPhase = 1;
inline constexpr int kTubeVapourPhase = 2;

}  // namespace keld::engine
