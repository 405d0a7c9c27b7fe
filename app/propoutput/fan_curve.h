#pragma once
// The fan curve window's point sets: fan power and static pressure against
// volume flow from the fan section of the results file (gfFanCurve,
// gfFanOperatingPoint, giFanCurveMode), with the system resistance and two
// lines through the operating point, one down to zero and one back to zero
// flow. Values are the stored SI values times the factor of their quantity
// in the chosen unit set (30 volume flow, 28 power, 21 static pressure).

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

inline constexpr int kFanCurvePoints = 12;
// The chart's line styles of a set.
inline constexpr std::int16_t kFanLineSolid = 1, kFanLineMarked = 3, kFanLineDashed = 13;

struct FanCurvePoint {
  float x = 0.0f;
  float y = 0.0f;
  // The point is left out of its line (the resistance curve past its cut-off).
  bool leftOut = false;
};

struct FanCurveSet {
  std::string legend;  // empty: the set has no legend
  std::int16_t colour = 0;
  std::int16_t lineStyle = kFanLineSolid;
  std::vector<FanCurvePoint> points;  // kFanCurvePoints of them
};

struct FanCurveGraph {
  std::string xTitle;
  std::string yTitle;
  std::vector<FanCurveSet> sets;
};

// The unit set of the detailed results window's units list position: the
// position + 1, a set outside 1 to 3 taken as 1 (SI).
std::int16_t fanCurveUnitSet(int listIndex);
// "Fan operating point" when the results name the fan's point, else
// "Exchanger operating point".
std::string fanOperatingPointLegend();
// Volume flow against fan power: the fan's curve and the two lines through
// the operating point (the downward one 0.001 above its exact values).
FanCurveGraph fanPowerCurves(std::int16_t unitSet);
// Volume flow against static pressure: the fan's curve, the system
// resistance (cut off once it rises above both the operating pressure and
// the fan's first pressure) and the two lines through the operating point.
FanCurveGraph fanPressureCurves(std::int16_t unitSet);
// "File: " and the current case's folder and name.
std::string fanCurveFileCaption();

}  // namespace keld::app
