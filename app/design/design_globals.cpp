/*
 * Holds the storage behind the screening's shared variables, the function that puts them back to
 * their start values, and the checked access to the bay layout table. The variables are plain
 * mutable globals without locking, so procedures that use them concurrently must be kept apart by
 * their callers. Start values stand twice, at the definition and in resetDesignGlobals, and both
 * places must change together.
 */
#include "app/design/design_globals.h"

#include "app/design/calc_guard.h"

namespace keld::app {

std::int16_t giDesignStatus = 2;
bool gbDesignCalcError = false;
bool gbDesignCheckFailed = false;
double gdSelWidth = kNoPointSelected, gdSelTubeLength = kNoPointSelected;

float gfDesMaxTubeLength = 0, gfDesMinTubeLength = 0;
std::int16_t giDesMaxPasses = 0, giDesMinPasses = 0;
float gfDesAirPressDrop = 0, gfDesMaxPressDrop = 0;
float gfDesMaxVelocity = 0, gfDesMinVelocity = 0, gfDesMaxRhoV2 = 0, gfDesMinRhoV2 = 0;
std::int16_t giDesFlowOrient = 0;
std::int16_t giDesPasses = 0, giDesRows = 0;
float gfDesTubeID = 0, gfDesTubeOD = 0, gfDesTubePitch = 0, gfDesTubeFlow = 0;
float gfDesTubeInT = 0, gfDesTubeOutT = 0, gfDesAirInT = 0;

FCorrTable gfFCorrCoef{};

std::int16_t giCurvePoints = 0;
std::array<float, kCurveSize + 1> gfCurveEnthalpy{}, gfCurveTemp{};
float gfMeanCp = 0, gfThermalDuty = 0, gfTubeHtcRef = 0, gfAirOutTLow = 0, gfAirOutTHigh = 0;
// Candidate arrays count from 0, so candidate 1 is element 0 and candidate 40 is element 39. The
// ranking and alternative design arrays below are one longer and start at 1; an index cannot be
// carried from one kind to the other unchanged.
std::array<float, kCandidates> gfCandAirOutT{}, gfCandMTD{}, gfCandMTDCo{}, gfCandFFactor{},
    gfCandTubesPerRow{};
std::array<std::int16_t, kCandidates> giCandStatus{};
std::array<double, kCandidates> gdCandWidth{}, gdCandTubeLength{}, gdCandWidthMaxDp{};
double gdWidthMinVelocity = 0, gdWidthMaxVelocity = 0;

float gfMaxBundleWidth = 0, gfMinBundleWidth = 0, gfSideFrameWidth = 0, gfFanDiaAllowance = 0,
      gfCutOffAreaRatio = 0, gfMaxFanCoverage = 0, gfMinFanCoverage = 0;
std::array<float, 4> gfFanDia{};

std::array<std::int16_t, 4> giFansPerBayOfFan{};
std::array<float, 4> gfBayWidthMinFan{}, gfBayWidthMaxFan{};
float gfBayWidthMin = 0, gfBayWidthMax = 0;
std::int16_t giBundleTubesMin = 0, giBundleTubesMax = 0, giBayPitchesMin = 0, giBayPitchesMax = 0;
// Starts with its last bounds below its first ones, so every subscript counts as outside until the
// table is given its dimensions.
BundlesPerBayTable gfBundlesPerBay;

std::array<float, kRankingSize + 1> gfListAreaRatio{}, gfListCoverage{};
std::array<std::int16_t, kRankingSize + 1> giListBundleTubes{}, giListBayPitches{}, giListFan{};
std::array<float, 5> gfFanCoverage{};
std::array<std::array<std::int16_t, 8>, kAltDesigns + 1> giAltDesign{};
std::array<std::array<float, 4>, kAltDesigns + 1> gfAltDesign{};

std::int16_t giSelTubesPerRow = 0;
float gfSelPressDrop = 0, gfSelArea = 0, gfSelTubeHtcRef = 0, gfSelTubeHtc = 0, gfSelAirHtc = 0,
      gfSelResistance = 0, gfSelOverallHtc = 0, gfSelActualWidth = 0, gfSelWidthRatio = 0;
float gfSelAirFlow = 0;

std::array<std::array<std::string, kFanDBEntries>, 2> gsFanDBText;
std::array<std::array<float, kFanDBEntries>, 4> gfFanDBDiameters{};

// Both bounds are inclusive. Only the subscripts are checked, not the size of cells, so whoever
// sets the bounds must also size cells to rows times columns. The returned reference is lost once
// cells is resized or the table is reset.
float& BundlesPerBayTable::at(int t, int b) {
  if (t < tFirst || t > tLast || b < bFirst || b > bLast) design::calcError();
  // Cells lie row after row. With tFirst 10, bFirst 4 and bLast 6 a row has 3 cells, and at(12, 5)
  // reads cell 2 * 3 + 1 = 7.
  const auto row = static_cast<std::size_t>(t - tFirst);
  const auto width = static_cast<std::size_t>(bLast - bFirst + 1);
  return cells[row * width + static_cast<std::size_t>(b - bFirst)];
}

// Nothing here is automatic: a variable added above keeps its value from the previous run unless
// it is also added to this list.
void resetDesignGlobals() {
  giDesignStatus = 2;
  gbDesignCalcError = gbDesignCheckFailed = false;
  // The marker is restored rather than 0, because a width or length of 0 would not compare equal
  // to kNoPointSelected and would pass as a selection.
  gdSelWidth = gdSelTubeLength = kNoPointSelected;
  gfDesMaxTubeLength = gfDesMinTubeLength = 0;
  giDesMaxPasses = giDesMinPasses = 0;
  gfDesAirPressDrop = gfDesMaxPressDrop = 0;
  gfDesMaxVelocity = gfDesMinVelocity = gfDesMaxRhoV2 = gfDesMinRhoV2 = 0;
  giDesFlowOrient = giDesPasses = giDesRows = 0;
  gfDesTubeID = gfDesTubeOD = gfDesTubePitch = gfDesTubeFlow = 0;
  gfDesTubeInT = gfDesTubeOutT = gfDesAirInT = 0;
  gfFCorrCoef = {};
  giCurvePoints = 0;
  gfCurveEnthalpy = {};
  gfCurveTemp = {};
  gfMeanCp = gfThermalDuty = gfTubeHtcRef = gfAirOutTLow = gfAirOutTHigh = 0;
  // The empty braces zero the last array and the others are copied from it in turn, which works
  // only while all arrays in the chain have the same type and size.
  gfCandAirOutT = gfCandMTD = gfCandMTDCo = gfCandFFactor = gfCandTubesPerRow = {};
  giCandStatus = {};
  gdCandWidth = gdCandTubeLength = gdCandWidthMaxDp = {};
  gdWidthMinVelocity = gdWidthMaxVelocity = 0;
  gfMaxBundleWidth = gfMinBundleWidth = gfSideFrameWidth = gfFanDiaAllowance = 0;
  gfCutOffAreaRatio = gfMaxFanCoverage = gfMinFanCoverage = 0;
  gfFanDia = {};
  giFansPerBayOfFan = {};
  gfBayWidthMinFan = gfBayWidthMaxFan = {};
  gfBayWidthMin = gfBayWidthMax = 0;
  giBundleTubesMin = giBundleTubesMax = giBayPitchesMin = giBayPitchesMax = 0;
  // Restores the empty bounds along with dropping the cells, so an access before the next
  // dimensioning reaches the check in at() instead of old layouts.
  gfBundlesPerBay = {};
  gfListAreaRatio = gfListCoverage = {};
  giListBundleTubes = giListBayPitches = giListFan = {};
  gfFanCoverage = {};
  giAltDesign = {};
  gfAltDesign = {};
  giSelTubesPerRow = 0;
  gfSelPressDrop = gfSelArea = gfSelTubeHtcRef = gfSelTubeHtc = gfSelAirHtc = 0;
  gfSelResistance = gfSelOverallHtc = gfSelActualWidth = gfSelWidthRatio = 0;
  gfSelAirFlow = 0;
  for (auto& column : gsFanDBText)
    column.fill(std::string());
  gfFanDBDiameters = {};
}

}  // namespace keld::app
