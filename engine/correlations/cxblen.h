#pragma once
// Boiling outside the tubes of a shell or bundle: the entry CXBLEN, which
// iterates the wall temperature or the heat flux with the coefficient of a
// geometry branch and gives the bundle's critical heat flux; the branch of
// crossflow bundles blended by the flow pattern CXBPAT; and the branch of
// horizontal shells with flow along the tubes CXBAXS.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Modes of CXBLEN.
inline constexpr int kIterateWallTemperature = 1;  // Tw from q
inline constexpr int kIterateHeatFlux = 2;         // q from Tw
inline constexpr int kIterateBoth = 3;             // both, from To and Uo
inline constexpr int kSingleEvaluation = 4;

// Passes of the CXBLEN iteration (reached: flag 1 and package message 16).
inline constexpr int kShellBoilingPasses = 11;

// Coefficient of a stream boiling outside the tubes.
// class: 1, 2 crossflow bundles (CXBOIL); 5, 6 crossflow bundles blended by
// the flow pattern (CXBPAT; 6 without the blend); 7, 8 horizontal shells with
// flow along the tubes (CXBAXS); 3, 4 compute no coefficient (results as
// given). Classes 2, 4, 6, 8 take the channel critical heat flux as
// vertical. method: the boiling method code (CXBOIL, CTSBOI). mode: 1-4
// above. mapOrientation: of CSFMAP (1 horizontal, 2 vertical). arrangement,
// branchCode: shell arrangement and further code of CXBAXS (arrangements 2
// and 3 double the tube count of the critical heat flux). G, T, P, x: mass
// flux, temperature, pressure, quality; unused11, unused12 not read; record
// slots 1-3, 11, 13, 18, 24, 25 here; Tw, q: wall temperature and heat flux,
// read and written; To, Uo: the other side's temperature and the
// coefficient to it (mode 3); kf, hV0, hL0, e, c, nPrime: as CXBOIL; D the
// tube outside diameter; flowAreaLength field 7 of /CXGEOM/ (the length of
// the flow-pattern map, the void-fraction diameter); bundleMassFlux the mass
// flux of the map; hydraulicDiameter of the bundle; pitch, layout; Ds the
// shell diameter; area the area of CPLCHF; heatedLength; N the tube count;
// h1, h2 the heights of the top and bottom shell segments; shellDh the
// shell's hydraulic diameter.
// Written: results (six, as CXBOIL), qc the critical heat flux,
// tubesInLiquid (CXBAXS), computed 1 when the branch computed a boiling
// coefficient, flags (ten, cleared first): 1 iteration failed (11 passes,
// package message 16; the last values returned), 5 the last nonzero status of
// CXBAXS's single-phase in-tube calls, 6 a limited mixture correction of
// CXBOIL, 7 liquid level below the tubes (package message 8), 8 the status
// of CXBAXS's channel boiling call.
void CXBLEN(int cls, int method, int mode, int mapOrientation, int arrangement, int branchCode,
            float G, float T, float P, float x, float unused11, float unused12,
            const PropertyPoint& record, float& Tw, float& q, float To, float Uo, float kf,
            float hV0, float hL0, float e, float c, float nPrime, float D, float flowAreaLength,
            float bundleMassFlux, float hydraulicDiameter, float pitch, int layout, float Ds,
            float area, float heatedLength, int N, float h1, float h2, float shellDh,
            FArray<float, 6>& results, float& qc, int& tubesInLiquid, int& computed,
            FArray<int, 10>& flags);

// Classes 5 and 6: the CXBOIL coefficient, for class 5 blended with the
// two-phase mixture coefficient by the flow pattern of CSFMAP (map length and
// void-fraction diameter flowAreaLength, mass flux bundleMassFlux, map
// orientation mapOrientation). Arguments as CXBLEN and CXBOIL; status and
// flag those of CXBOIL.
void CXBPAT(int cls, int method, float G, float T, float P, float x, const PropertyPoint& record,
            float Tw, float q, float kf, float hV0, float hL0, float e, float c, float nPrime,
            float D, int layout, float flowAreaLength, float bundleMassFlux, int mapOrientation,
            FArray<float, 6>& results, int& status, int& flag);

// Classes 7 and 8: horizontal shell with flow along the tubes. With more
// than one tube and branch code 3 (or 1 with arrangement 1 or 2) the liquid
// level splits the tubes into vapour-blanketed ones (single-phase vapour)
// and submerged ones (the larger of single-phase liquid and pool boiling by
// CXBOIL at G = 0); otherwise the shell is a channel of diameter shellDh
// (CTSBOI with the CXBLEN mode, 2 for modes 3 and 4, method 10 for 101).
// Written: results, tubesInLiquid, status 1 when a coefficient was computed
// (else 0), flags 5 (single-phase status), 6 (mixture flag of CXBOIL), 7
// (liquid level below the tubes, package message 8) and 8 (CTSBOI status).
void CXBAXS(int mode, int method, int arrangement, int branchCode, float G, float T, float P,
            float x, const PropertyPoint& record, float& Tw, float& q, float kf, float hV0,
            float hL0, float e, float c, float nPrime, float D, int layout, int N, float Ds,
            float h1, float h2, float shellDh, FArray<float, 6>& results, int& tubesInLiquid,
            int& status, FArray<int, 10>& flags);

}  // namespace keld::engine
