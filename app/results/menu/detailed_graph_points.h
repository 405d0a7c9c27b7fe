#pragma once
// The points of the detailed results graph: one line per tube pass or per
// tube row of one detailed quantity along the tube, with its legend and
// colour, and the axis titles. Touches no widget.
//
// Quantities 0 to 2 are node values (N + 1 points from the inlet end),
// 3 to 6 values at the downstream end of each of the N increments, 7 to 10
// at their middle; dx = L / N. Per pass the even passes run from the far end
// back (x = L - x). Files of version 6.29 and before carry no node 0: there
// the first point of the first pass of quantities 0 to 2 is the tube-side
// inlet state, and the first point of every other line repeats its second.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace keld::app {

struct DetGraphLine {
  std::string legend;
  int colour = -1;  // the chart's colour index; -1 leaves the chart's own
  std::vector<std::pair<float, float>> points;  // (x in the shown length unit, value)
};

struct DetGraph {
  std::string yTitle, xTitle;
  int pointCount = 0;  // per line
  std::vector<DetGraphLine> lines;
};

// The averages in display units: value(set, node, slot), sets from 1 to
// `sets`, nodes 0 to 20, slot = quantity index + 1.
struct DetAverages {
  std::function<float(int set, int node, int slot)> value;
  int sets = 0;
};

// The graph of quantity `index` (0 to 10), per row when byRow, in unit set
// `unitSet` (giResultsUnitSet), from the results store and the averages.
// An index, unit code or unit set outside its table, or an increment count
// outside 1 to 20, gives the titles it can and no line; the line count stops
// at the averages' sets.
DetGraph detailedGraph(int index, bool byRow, std::int16_t unitSet, const DetAverages& averages);

}  // namespace keld::app
