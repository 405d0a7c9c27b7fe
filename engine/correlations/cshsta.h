#pragma once
// Shell-side flow analysis of the shell-and-tube exchanger types that the
// package serves besides the air cooler, on the geometry that CSHGIN and
// CSHSTG store (shell_geometry.h): CSHSTA divides the crossflow between the
// seven streams, CSHLKC gives heat-transfer correction factors of its two
// leakage-affected streams, CSHLFS splits a longitudinal flow between two
// parallel channels. Nothing in this program calls them. Pressure drops are
// positive here (Pa).

#include "engine/common/farray.h"
#include "engine/common/shell_geometry.h"

namespace keld::engine {

// Second status word of CSHSTA and the status of CSHLFS.
inline constexpr int kShellFlowConverged = 0;
inline constexpr int kShellFlowNotConverged = 1;  // after the pass limit
inline constexpr int kShellFlowOff10 = 2;         // CSHSTA: the last change above 10 per cent
                                                  // (CSHLFS: 5 per cent)
inline constexpr int kShellFlowOff30 = 3;         // CSHSTA: above 30 per cent (CSHLFS: 15)
inline constexpr int kShellFlowRefused = 4;       // input the analysis cannot use

// Stream analysis of the crossflow W (kg/s) at quality x with the phase
// properties, phase code (0, 1, 2) and duty code (CTSFTP). The flow per
// division is W over the stored flow divisions; each pass finds the
// friction of every stream with an area (channel kind = stream number),
// combines the conductances and moves the flows halfway to the new split,
// for at most 40 passes. Reaching the limit sets status(2) to 1, or 2 / 3
// when the last change of the drop exceeded 10 / 30 per cent, in every mode;
// in mode 1 the drop is then the mean of the last two (for 1 and 2). status(1): 1 when stream 1
// carries under 30 per cent, 2 when stream 5 carries over 35 per cent, 3 both. Results: the flows
// of the seven streams (per division), the window drop W4^2 / (rho C4^2) and the rest of the drop.
// For x above 0.99 the heat-transfer correction factors of streams 1 and 2 come from CSHLKC with
// the Prandtl number Pr and the heated lengths L (1 and 2); otherwise both factors are 1. Refused
// (status(2) = 4, flows and drops 0): no stored geometry, a flow or density of 0 or less, a stream
// whose friction cannot be evaluated, or no crossflow conductance.
void CSHSTA(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, int duty,
            int mode, float Pr, const FArray<float, 2>& L, ShellStreamTable& flows,
            float& windowDrop, float& restDrop, FArray<float, 2>& corrections,
            FArray<int, 2>& status);

// Heat-transfer correction factors of streams 1 and 2 with the flows W,
// areas A, hydraulic diameters D, viscosity mu, Prandtl number Pr and heated
// lengths L: with the friction factor f of the stream (CTSF01, kinds 1 and
// 2, at the stream's Reynolds number) the Colburn analogy gives the number
// of transfer units NTU = (f / 2) Pr^(-2/3) 4 L / D; with e = 1 / NTU (at
// least 0.000001, 1 / e limited to 50) the factor is 1 / (1 - (1 -
// exp(-1/e)) e), at least 1. A stream without area, flow or friction keeps
// the factor 1.
void CSHLKC(const FArray<float, 2>& W, const FArray<float, 2>& A, const FArray<float, 2>& D,
            float mu, float Pr, const FArray<float, 2>& L, FArray<float, 2>& factor);

// Split of a longitudinal flow W between two parallel channels of areas A1,
// A2, hydraulic diameters D1, D2 and friction lengths L1, L2 (plain-channel
// friction, kind 0) to equal drops, for at most 40 passes (damped from the
// 22nd), and the drop W1^2 K1 / (2 rho A1^2) plus, unless the stored tube
// type is 3, the further loss W^2 Eu g / (2 rho b^2) with Eu = (48732
// exp(-6.8915 b / c) / Re' + 1.2053 exp(-1.6229 b / c)) F, Re' = a W / (mu
// b), F = 1 + 0.22 exp(-0.02015 (dd / ee - 1)^2) held to 1 to 1.25 and g
// = 1 / count (a, b, c, dd, ee, count as given; without a positive b, c, ee,
// count or Re' there is no further loss). status 0; 1, 2 or 3 after 40
// passes (the last change within 5, 15 per cent or beyond); 4 refused (A1,
// a density or viscosity of 0 or less, friction that cannot be evaluated),
// with W1 = W, W2 = 0 and the drop 0 (a negative W likewise; W = 0 gives
// the drop 0 with status 0). A channel 2 without area takes no flow.
void CSHLFS(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, int duty,
            float A1, float A2, float D1, float D2, float L1, float L2, float a, float b, float c,
            float dd, float ee, float count, float& dP, float& W1, float& W2, int& status);

}  // namespace keld::engine
