#pragma once
// The program-wide variables of the local design screening: the screening's
// flags, the design parameters, the crossflow correction table, the heat
// release curve and the 40 candidates with the limit lines, the fan and
// bundle data of the design data file, the fan and bay limits, the bay
// layouts and the alternative designs with the results of the selected point,
// and the fan databank's tables. All lengths, temperatures and flows in SI
// (m, K, kg/s, Pa).
//
// The engine's design correlations are read where the results reader put
// them (app/results/results_store.h): gfDesignValue2 the factor of the
// tube-side pressure gradient dp/dz = factor x G^exponent, 3 the factor of
// the tube-side coefficient h = factor x G^exponent, 8 the design air mass
// flux, 9 the pressure-gradient exponent, 10 the coefficient exponent, 11
// the air-side coefficient, 12 the air's specific heat, 13 the tube-side
// density, 14 the air density at the bundle inlet, 15 to 17 the weights of
// the low, middle and high enthalpy zone, gvDesignValue18 and 19 the upper
// and the lower zone limit; gfHeatCurve and giHeatCurvePoints the stream
// curves (point, property, stream).
//
// Arrays keep the system's subscripts: an array declared "1 To n" has an
// unused element 0.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

// ---- flags of every screening procedure ----
extern std::int16_t giDesignStatus;  // 2 go on, 1 a check stopped with its message
extern bool gbDesignCalcError;       // a run-time error ended a working procedure
extern bool gbDesignCheckFailed;     // a fan, bay or bundle check stopped
// The selected point (m); 1e-10 stands for no point selected.
extern double gdSelWidth, gdSelTubeLength;
inline constexpr double kNoPointSelected = 1e-10;

// ---- design parameters of the case ----
extern float gfDesMaxTubeLength, gfDesMinTubeLength;
extern std::int16_t giDesMaxPasses, giDesMinPasses;
extern float gfDesAirPressDrop, gfDesMaxPressDrop;
extern float gfDesMaxVelocity, gfDesMinVelocity, gfDesMaxRhoV2, gfDesMinRhoV2;
extern std::int16_t giDesFlowOrient;  // 1 counter-current, 0 crossflow, -1 co-current
extern std::int16_t giDesPasses, giDesRows;
extern float gfDesTubeID, gfDesTubeOD, gfDesTubePitch, gfDesTubeFlow;
extern float gfDesTubeInT, gfDesTubeOutT, gfDesAirInT;

// ---- crossflow correction coefficients C(set, power, multiple) ----
using FCorrTable = std::array<std::array<std::array<float, 5>, 5>, 9>;  // (1 To 8, 1 To 4, 1 To 4)
extern FCorrTable gfFCorrCoef;

// ---- heat-release curve and candidates ----
inline constexpr int kCandidates = 40;  // candidate i at subscript i - 1
inline constexpr int kCurveSize = 100;  // positions 0 To 100
extern std::int16_t giCurvePoints;
extern std::array<float, kCurveSize + 1> gfCurveEnthalpy, gfCurveTemp;
extern float gfMeanCp, gfThermalDuty, gfTubeHtcRef, gfAirOutTLow, gfAirOutTHigh;
extern std::array<float, kCandidates> gfCandAirOutT, gfCandMTD, gfCandMTDCo, gfCandFFactor,
    gfCandTubesPerRow;
extern std::array<std::int16_t, kCandidates> giCandStatus;
extern std::array<double, kCandidates> gdCandWidth, gdCandTubeLength, gdCandWidthMaxDp;
extern double gdWidthMinVelocity, gdWidthMaxVelocity;

// ---- fan and bundle data of the design data file ----
extern float gfMaxBundleWidth, gfMinBundleWidth, gfSideFrameWidth, gfFanDiaAllowance,
    gfCutOffAreaRatio, gfMaxFanCoverage, gfMinFanCoverage;
extern std::array<float, 4> gfFanDia;  // 0 To 3

// ---- fan and bay limits ----
// The fans of each diameter that fit along the tube length (giFansPerBay of
// the checks; the results store has a giFansPerBay of its own).
extern std::array<std::int16_t, 4> giFansPerBayOfFan;  // 0 To 3
extern std::array<float, 4> gfBayWidthMinFan, gfBayWidthMaxFan;
extern float gfBayWidthMin, gfBayWidthMax;
extern std::int16_t giBundleTubesMin, giBundleTubesMax, giBayPitchesMin, giBayPitchesMax;

// The bundles per bay by tubes per bundle row t and bay pitches b, with the
// bounds it was dimensioned with; a subscript outside them is the
// procedure's run-time error.
struct BundlesPerBayTable {
  std::int16_t tFirst = 0, tLast = -1, bFirst = 0, bLast = -1;
  std::vector<float> cells;
  float& at(int t, int b);
};
extern BundlesPerBayTable gfBundlesPerBay;
inline constexpr long kMaxBayLayoutCells = 1000000;

// ---- ranking list (1 To 15) and alternative designs (1 To 10) ----
inline constexpr int kRankingSize = 15;
inline constexpr int kAltDesigns = 10;
extern std::array<float, kRankingSize + 1> gfListAreaRatio, gfListCoverage;
extern std::array<std::int16_t, kRankingSize + 1> giListBundleTubes, giListBayPitches, giListFan;
extern std::array<float, 5> gfFanCoverage;  // 1 To 4
// giAltDesign(row, column): 1 fans + bundles, 2 bays per unit, 3 bundles per
// bay, 4 tubes per row per bundle, 5 bundle type, 6 fans per bay, 7 inside
// (1) or beyond (-1) the cut-off area ratio. gfAltDesign(row, column): 1 face
// area ratio, 2 fan coverage, 3 fan diameter (m).
extern std::array<std::array<std::int16_t, 8>, kAltDesigns + 1> giAltDesign;
extern std::array<std::array<float, 4>, kAltDesigns + 1> gfAltDesign;

// ---- results of the selected point ----
extern std::int16_t giSelTubesPerRow;
extern float gfSelPressDrop, gfSelArea, gfSelTubeHtcRef, gfSelTubeHtc, gfSelAirHtc, gfSelResistance,
    gfSelOverallHtc, gfSelActualWidth, gfSelWidthRatio;
// The X-side mass flow of the selected point (kg/s), set by the chart's pick.
extern float gfSelAirFlow;

// ---- fan databank (entries 0 To 50) ----
inline constexpr int kFanDBEntries = 51;
extern std::array<std::array<std::string, kFanDBEntries>, 2>
    gsFanDBText;                                                          // (0 unit, 1 identity; e)
extern std::array<std::array<float, kFanDBEntries>, 4> gfFanDBDiameters;  // (diameter, e)

// Every variable above back to its start value (0, empty; the status 2).
void resetDesignGlobals();

}  // namespace keld::app
