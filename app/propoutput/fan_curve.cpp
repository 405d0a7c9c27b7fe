#include "app/propoutput/fan_curve.h"

#include "app/propoutput/spread_utils.h"
#include "app/results/results_store.h"
#include "app/util/services/case_names.h"

namespace keld::app {

namespace {

constexpr int kVolumeFlow = 30, kPower = 28, kStaticPressure = 21;

float curve(int point, int column) { return gfFanCurve[std::size_t(point)][std::size_t(column)]; }

FanCurveSet makeSet(std::string legend, std::int16_t colour, std::int16_t lineStyle) {
  FanCurveSet set;
  set.legend = std::move(legend);
  set.colour = colour;
  set.lineStyle = lineStyle;
  set.points.reserve(kFanCurvePoints);
  return set;
}

// Point p (1 to 12) of the even steps from value down to zero.
float stepDown(float value, int p) { return value - float(p - 1) * value / 11.0f; }

// The fan's own curve of the Y column.
FanCurveSet fanSet(int yColumn, float fx, float fy) {
  FanCurveSet set = makeSet("Actual fan performance", 11, kFanLineMarked);
  for (int p = 1; p <= kFanCurvePoints; ++p)
    set.points.push_back({curve(p, 10) * fx, curve(p, yColumn) * fy});
  return set;
}

// The vertical line from the operating point down to zero (lifted by lift)
// and the horizontal one back to zero flow.
void operatingLines(FanCurveGraph& graph, float flow, float value, float fx, float fy, float lift) {
  FanCurveSet down = makeSet(fanOperatingPointLegend(), 9, kFanLineSolid);
  FanCurveSet back = makeSet("", 9, kFanLineSolid);
  for (int p = 1; p <= kFanCurvePoints; ++p) {
    down.points.push_back({flow * fx, stepDown(value, p) * fy + lift});
    back.points.push_back({stepDown(flow, p) * fx, value * fy});
  }
  graph.sets.push_back(std::move(down));
  graph.sets.push_back(std::move(back));
}

}  // namespace

std::int16_t fanCurveUnitSet(int listIndex) {
  const int u = listIndex + 1;
  return std::int16_t(u >= 1 && u <= 3 ? u : 1);
}

std::string fanOperatingPointLegend() {
  return giFanCurveMode == 1 ? "Fan operating point" : "Exchanger operating point";
}

FanCurveGraph fanPowerCurves(std::int16_t unitSet) {
  const float fx = resultUnitFactor(kVolumeFlow, unitSet);
  const float fy = resultUnitFactor(kPower, unitSet);
  FanCurveGraph graph;
  graph.xTitle = "Volume Flow," + resultUnitLabel(kVolumeFlow, unitSet);
  graph.yTitle = "Power," + resultUnitLabel(kPower, unitSet);
  graph.sets.push_back(fanSet(12, fx, fy));
  operatingLines(graph, gfFanOperatingPoint[1], gfFanOperatingPoint[9], fx, fy, 0.001f);
  return graph;
}

FanCurveGraph fanPressureCurves(std::int16_t unitSet) {
  const float fx = resultUnitFactor(kVolumeFlow, unitSet);
  const float fy = resultUnitFactor(kStaticPressure, unitSet);
  const float opPressure = gfFanOperatingPoint[2];
  FanCurveGraph graph;
  graph.xTitle = "Volume Flow," + resultUnitLabel(kVolumeFlow, unitSet);
  graph.yTitle = "St.Pressure," + resultUnitLabel(kStaticPressure, unitSet);
  graph.sets.push_back(fanSet(11, fx, fy));

  // The resistance is drawn while it has not yet risen above both the
  // operating pressure (two points earlier) and the fan's first pressure.
  FanCurveSet resistance = makeSet("System resistance", 12, kFanLineDashed);
  for (int p = 1; p <= kFanCurvePoints; ++p) {
    FanCurvePoint point{curve(p, 10) * fx, curve(p, 14) * fy};
    if (p >= 3 && curve(p - 2, 14) > opPressure && curve(p, 14) > curve(1, 11)) {
      point.y = 0.0f;
      point.leftOut = true;
    }
    resistance.points.push_back(point);
  }
  graph.sets.push_back(std::move(resistance));

  operatingLines(graph, gfFanOperatingPoint[1], opPressure, fx, fy, 0.0f);
  return graph;
}

std::string fanCurveFileCaption() { return "File: " + gsCaseStem; }

}  // namespace keld::app
