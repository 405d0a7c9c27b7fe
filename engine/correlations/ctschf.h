#pragma once
// Critical heat flux of a fluid boiling in a channel, by scaling the fluid
// onto water and reading the package's water table (CCHFLK): the entry
// CTSCHF, the scaling CCHFSC, the equivalent water state CWATEQ, the channel
// correction factors CCHFKF and the critical superficial velocities of the
// horizontal-flow factor CVGCRT (vapour) and CVLCRT (liquid).
//
// Logical flags are -1 (true) and 0 (false).

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Critical heat flux qc (W/m2) of the stream of `record` (slots 1, 5, 8, 11,
// 18, 22, 24) boiling in a channel of diameter d and heated length L, flow
// direction s (sine of the inclination: 1 up, -1 down, 0 horizontal; |s| below
// 0.01 counts as upward), mass flux G, subcooling enthalpy dh (liquid
// specific heat times the subcooling; the table quality is -dh / hfg when the
// stream is more than 0.1 K below its bubble point). A liquid/vapour density
// ratio outside 2.9 to 1623.3 raises package message 20 and goes on.
void CTSCHF(float L, float d, float s, float G, const PropertyPoint& record, float dh, float& qc);

// The scaling: water state of the same density ratio, water mass flux
// G Sw / sqrt(sigma rhoL), table value at (Pw, Gw, xe) times
// F = G hfg / (Gw hw) (hfg / hw at G = 0), corrected by CCHFKF. x the
// quality, xe the table quality (negative when subcooled).
void CCHFSC(float d, float rhoV, float rhoL, float s, float hfg, float L, float G, float x,
            float xe, float sigma, float& qc);

// Water with the density ratio r = rhoL / rhoV: latent heat hw (J/kg),
// pressure Pw (Pa) and Sw = sqrt(sigma rhoL) of water at Pw.
void CWATEQ(float r, float& hw, float& Pw, float& Sw);

// qc (read and written) times the diameter factor, the horizontal-flow
// factor (|s| <= 1E-6), the low-flow downflow factor (s < -1E-6, G <= 400)
// and the short heated-length factor (L / d <= 5). F the scale factor of
// CCHFSC, Pw the equivalent water pressure.
void CCHFKF(float d, float rhoV, float rhoL, float s, float L, float G, float x, float F, float Pw,
            float& qc);

// Critical vapour superficial velocity vc of the horizontal-flow factor;
// flags: the vapour superficial velocity is above 1.5 vc (high), below
// 0.67 vc (low), or neither (mid).
void CVGCRT(float d, float rhoV, float rhoL, float G, float x, int& fhigh, int& flow, int& fmid,
            float& vc);

// Critical liquid superficial velocity vc of the horizontal-flow factor;
// flags: the liquid superficial velocity is above 2 vc (high), below 0.5 vc
// (low), or neither (mid).
void CVLCRT(float d, float rhoV, float rhoL, float G, float x, int& fhigh, int& flow, int& fmid,
            float& vc);

}  // namespace keld::engine
