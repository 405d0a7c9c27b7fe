#pragma once
// Flow-boiling coefficient of a stream boiling in a channel (a tube, or a
// shell treated as one), iterated with the wall temperature or the heat flux.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Status of CTSBOI (besides -1, -2, -3: the mixture correction was limited).
inline constexpr int kChannelBoilingConverged = 0;
inline constexpr int kChannelBoilingFailed = 1;  // 12 passes, package message 2

// Boiling coefficient in a channel by method code: 10 Shah's chart form;
// other codes below 20 the package's convective form with the stratified
// correction; 20-29 Chen's superposition with Forster-Zuber nucleate boiling
// (21 with the exponential mixture factor); 30 and above a cube-root
// combination of a bubble-parameter nucleate term with a convective term
// (111, 112 with the nucleate power law c q^n'; 112 the nucleate term
// alone). Method 0 selects 31 when |s| >= 0.5, else 10.
// mode: 1 Tw follows from q, 2 q from Tw, other values both from To and Uo.
// G the mass flux, d the channel diameter, s the inclination term (|s| < 0.5
// horizontal); q and Tw read and written; hL the liquid-alone coefficient
// (below 1E-6 computed here, Dittus-Boelter), hV the vapour coefficient;
// record slots 1-6, 8, 11-14, 18, 19, 21, 22, 24, 25. g = 9.81 m/s2.
// results (words 1-5 written, word 6 left as it is): 1 h, 2 the nucleate
// part, 3 the convective part, 4 the mixture factor, 5 the vapour coefficient
// over the sensible-heat term (0 when not applied). A quality above 0.99
// returns h = max(3.66 kV / d, hV) at once.
// status: 0; -1, -2, -3 a limited mixture correction (-3: package message
// 6); 1 when 12 passes did not converge (package message 2, last values).
void CTSBOI(int mode, int method, float G, float d, float s, float& q, float& Tw, float To,
            float hL, float hV, float Uo, const PropertyPoint& record, float c, float nPrime,
            FArray<float, 6>& results, int& status);

}  // namespace keld::engine
