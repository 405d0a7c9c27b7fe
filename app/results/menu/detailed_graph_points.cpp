/*
 * Builds plain line data from averaged results: titles first, then guards that may return with no
 * line, then one line per pass or row. Values come through a callback whose sets and slots count
 * from 1, while the increment count, tube length, inlet state and file version are read from
 * shared globals.
 */
#include "app/results/menu/detailed_graph_points.h"

#include <algorithm>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/number_text.h"

namespace keld::app {

namespace {
constexpr int kLengthQuantity = 6;
constexpr int kPressureQuantity = 3;
constexpr int kColours = 15;
constexpr int kDefaultColour = 7;  // left as the chart has it
}  // namespace

DetGraph detailedGraph(int index, bool byRow, std::int16_t unitSet, const DetAverages& averages) {
  DetGraph g;
  const bool unitSetKnown = unitSet >= 0 && unitSet <= 3;
  const auto u = static_cast<std::size_t>(unitSetKnown ? unitSet : 0);
  if (unitSetKnown) g.xTitle = "Tube length, " + gsResultUnitLabels[kLengthQuantity][u];
  if (index < 0 || index > 10) return g;
  const int unitCode = giQuantityUnitCodes[static_cast<std::size_t>(index)];
  const bool unitKnown = unitCode >= 0 && unitCode <= 30;
  g.yTitle = gsQuantityShortNames[static_cast<std::size_t>(index)] + ", " +
             (unitKnown && unitSetKnown ? gsResultUnitLabels[static_cast<std::size_t>(unitCode)][u]
                                        : std::string());
  const int n = giIntervalSteps;
  if (!unitKnown || !unitSetKnown || n < 1 || n > kMaxIntervalSteps || !averages.value) return g;

  const int wanted = byRow ? giTubeRows : giNumPasses;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; with 4
  // passes wanted and 2 sets averaged, two lines are drawn.
  const int sets = std::clamp(wanted, 0, std::max(averages.sets, 0));
  const bool nodes = index <= 2;
  g.pointCount = nodes ? n + 1 : n;
  const float length = gfTubeLength2;
  const float dx = length / static_cast<float>(n);
  const float lengthFactor = gfResultUnitFactors[kLengthQuantity][u];
  // Written as a negated comparison, so a version that is not a number also counts as an old file.
  const bool oldFile = !(gfResultsVersion > 6.29f);
  const int slot = index + 1;

  for (int s = 0; s < sets; ++s) {
    DetGraphLine line;
    const int c = s % kColours;
    // Lines s = 7, 22 and so on keep colour -1.
    if (c != kDefaultColour) line.colour = c;
    line.legend = (byRow ? "Row " : "Pass ") + signedNumberText(s + 1);
    const int set = s + 1;
    const bool mirrored = !byRow && set % 2 == 0;
    for (int p = 1; p <= g.pointCount; ++p) {
      float x;
      int node;
      // With L = 6 and N = 3, dx is 2: node values sit at 0, 2, 4, 6, end values at 2, 4, 6 and
      // middle values at 1, 3, 5.
      if (nodes) x = static_cast<float>(p - 1) * dx, node = p - 1;
      else if (index <= 6) x = static_cast<float>(p) * dx, node = p;
      else x = (static_cast<float>(p) - 0.5f) * dx, node = p;
      if (mirrored) x = length - x;
      float value = averages.value(set, node, slot);
      if (oldFile && nodes) {
        if (!byRow && set == 1 && p == 1) {
          if (index == 0) value = gfInletPressure[1] * gfResultUnitFactors[kPressureQuantity][u];
          else if (index == 1) value = gfInletQuality[1];
          else {
            value = static_cast<float>(static_cast<double>(gfInletTemp[1]) - 273.15);
            // Temperature needs an offset as well as a factor: 373.15 becomes 100 above, then 212
            // in unit set 2.
            if (unitSet == 2) value = value * 1.8f + 32.0f;
          }
        } else if (p == 1) {
          value = averages.value(set, 1, slot);
        }
      }
      line.points.emplace_back(x * lengthFactor, value);
    }
    g.lines.push_back(std::move(line));
  }
  return g;
}

}  // namespace keld::app
