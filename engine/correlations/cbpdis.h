#pragma once
// Bundle bypass flow split: a crossflow stream divided between the tube bundle
// (stream 1) and the two lanes beside it (stream 2, the clearance at the two
// sides; stream 3, the second clearance) so that all three see the same
// pressure drop. Kept for exchanger types other than the air cooler; nothing
// in this program calls it. Reads /CXGEOM/ (tube pitch, outside diameter,
// transverse and longitudinal pitch, the bundle value aB and the layout code).

#include "engine/common/farray.h"

namespace keld::engine {

// Status of CBPSPL and CBPDIS.
inline constexpr int kSplitConverged = 0;
inline constexpr int kSplitWithinTenPercent = 1;  // package message 17
inline constexpr int kSplitFailed = 2;            // package message 18
// CBPDIS only: no result defined (case code 1 with a weight other than 1, or
// a case code outside 1 to 3); every result is 0.
inline constexpr int kSplitUndefined = 3;

// Per-stream values of the three streams, 1 bundle, 2 and 3 the lanes.
using BypassStreams = FArray<float, 3>;

// Geometry of the three streams for the bundle width B, the bundle length L
// along the tubes, the clearances c1 and c2, the weight w and the case code:
// n tubes across (at least 2), areas A, hydraulic diameters D and the loss
// coefficients b (contraction) and a (friction lengths). unused1 and unused2
// are not read. An area of 0 gives a hydraulic diameter of 0.
void CBPGEO(float B, float L, float c1, float unused1, float unused2, float c2, float w,
            int caseCode, int& n, BypassStreams& A, BypassStreams& D, BypassStreams& b,
            BypassStreams& a);

// Split of the flow W (kg/s) at quality x between the three streams of CBPGEO
// so that their pressure drops agree, iterated for at most `limit` passes:
// flows W1 to W3 and the pressure drop dP (negative for a fall). status 0
// converged to 0.1 per cent; 1 within 10 per cent (message 17); 2 failed
// (message 18), also when the friction of a stream cannot be evaluated, the
// bundle has no area or the density is not positive (flows W / 3 and dP 0
// then). The last split is returned in every case.
void CBPSPL(float W, float x, float muL, float muG, float rhoL, float rhoG, int phase, int duty,
            const BypassStreams& A, const BypassStreams& D, const BypassStreams& b,
            const BypassStreams& a, int limit, float& W1, float& W2, float& W3, float& dP,
            int& status);

// The bypass split of a crossflow W at quality x: the first case with both
// clearances, for case code 2 a second case without the first clearance and
// for case code 3 without either, weighted by w (w the first case, 1 - w the
// second). Results: the pressure drop (negative for a fall), the flows W1 to
// W3, the stream-1 area A1 and the tubes across n of the last geometry.
// Case code 1 computes no second case, so it defines a result only for w = 1;
// with any other weight (or a case code outside 1 to 3) status is 3 and every
// result 0. Otherwise status is the worse of the two splits' statuses.
void CBPDIS(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, float L,
            float B, float w, float c1, int caseCode, float unused1, float unused2, float c2,
            int duty, float& dP, float& W1, float& W2, float& W3, float& A1, int& n, int& status);

}  // namespace keld::engine
