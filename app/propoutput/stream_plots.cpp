// The stream property and heat-release plots, drawn through the plot
// container of a new plot window.

#include <algorithm>
#include <array>
#include <stdexcept>

#include "app/propoutput/plot_support.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_tables.h"
#include "app/util/number_text.h"
#include "app/util/string_resources.h"

namespace keld::app {

namespace {

using namespace plotsupport;
constexpr const auto& kLevelColours = kCurveColours;
// The relative plot's colours (10 entries, repeating five).
constexpr std::array<std::uint32_t, 5> kRelativeColours = {
    rgb(0, 0, 255), rgb(0, 255, 0), rgb(255, 0, 0), rgb(128, 64, 0), rgb(128, 128, 128)};
constexpr std::uint32_t kInterpolatedGrey = rgb(192, 192, 192);

// The float limits are widened to double because the plotted values are doubles. Both ends are
// excluded, and zero and negative numbers count as given: 1e-20 lies in the band, 0 does not.
bool inUnsetBand(double v) { return v > double(1.0e-21f) && v < double(1.0e-19f); }

double temperatureShown(float kelvin, int requestedSet) {
  return shownValue(kelvin, 2, 1, requestedSet);
}

// The value of a quantity shown by its unit quantity.
double converted(float v, int unit, int displaySet, int requestedSet) {
  return shownValue(v, unit, displaySet, requestedSet);
}

// A quantity of unit 0 gets its bare name. Unit 2 switches to kelvin for requested sets above 3:
// set 4 gives "(deg K)", set 3 the display set's label. A code outside either table throws through
// at().
std::string axisTitle(int code, int displaySet, int requestedSet) {
  const int unit = giPropUnitQty.at(std::size_t(code));
  const std::string& name = gsPropQuantityNames.at(std::size_t(code));
  if (unit == 0) return name;
  if (unit == 2 && requestedSet > 3) return name + " (deg K)";
  return name + " (" + resultUnitLabel(unit, displaySet) + ")";
}

std::string levelName(int set, int displaySet) {
  const double pressure = double(setPressure(set) * resultUnitFactor(3, displaySet));
  return fn_sResString(1046) + formatShown(pressure, gsPressureFormats.at(std::size_t(displaySet))) +
         " " + resultUnitLabel(3, displaySet);
}

std::vector<int> setsOf(int stream) {
  std::vector<int> sets;
  for (int s = 1; s <= gPropStore.giPropSetCount; ++s)
    if (streamOfSet(s) == stream) sets.push_back(s);
  return sets;
}

// The axes run point, column, set here, while propValue takes point, set, code; swapping them
// could read a wrong but valid entry. Signs are tested before the casts, since a negative index
// would turn into a huge size_t.
std::optional<float> curveValue(int point, int column, int set) {
  const auto& t = gPropStore.gfSTHXCurve;
  if (point < 0 || column < 0 || set < 0 || std::size_t(point) >= t.size1() ||
      std::size_t(column) >= t.size2() || std::size_t(set) >= t.size3())
    return std::nullopt;
  return t.at(std::size_t(point), std::size_t(column), std::size_t(set));
}

}  // namespace

// The settings are written before the point count is tested: a plot refused for too few points has
// already stored its unit set, set and giPropCurrentSet, but leaves the window untouched because
// newGraph comes later.
void NORVStreamPropOutput::Plot(PlotWindowView& window, std::int16_t choice, std::int16_t stream,
                                std::int16_t& set, std::int16_t /*allChoice*/,
                                std::int16_t displaySet, std::int16_t requestedSet, bool show,
                                const PlotGeometry& geometry, bool storeUnits,
                                bool useStoredUnits) {
  // 1, 2. The unit set and the choice.
  if (storeUnits) plotUnitSet_ = displaySet;
  const int d = useStoredUnits ? plotUnitSet_ : displaySet;
  const int u = requestedSet;
  int chosen = 0;
  // choice counts plottable codes, not codes. If codes 1, 2 and 4 were the first plottable ones,
  // choice 3 would stop at code 4. A choice of 0 or past the last plottable code matches nothing,
  // leaves chosen at 0 and so selects the relative plot.
  for (int code = 1, position = 0; code <= kPropCodeCount; ++code) {
    if (!giPropPlottable[std::size_t(code)]) continue;
    if (++position == choice) {
      chosen = code;
      break;
    }
  }
  const bool relative = chosen == 0;
  const bool liquid = !relative && chosen <= 6;

  // 3. The level of the relative plot.
  const std::vector<int> sets = setsOf(stream);
  if (relative && set == 0) set = firstSetOfStream(stream);
  giPropCurrentSet = set;

  // 4, 5. Enough points?
  int most = 0;
  // One phase decides for a single property, both for the relative plot. One level with two points
  // is enough to go on; a stream without sets leaves most at 0 and ends here.
  for (int s : sets) {
    if (relative || liquid) most = std::max<int>(most, liquidPoints(s));
    if (relative || !liquid) most = std::max<int>(most, vapourPoints(s));
  }
  if (most <= 1) {
    showPropOutputMessage(gsPPMessages[2]);
    return;
  }

  // 6 to 10. The graph, the caption and the titles.
  PlotGraph& graph = newGraph(window);
  std::string caption = fn_sResString(1006) + signedNumberText(stream);
  if (relative) caption += levelName(set, d);
  window.Caption(caption);
  graph.Title(fn_sResString(relative ? 1049 : liquid ? 1043 : 1044));
  if (!relative) {
    graph.Title(graph.Title() + "/" + gsPropQuantityNames.at(std::size_t(chosen)));
    graph.Title(graph.Title() + fn_sResString(1045) + signedNumberText(stream));
  }
  graph.Axes().Item(1).Title().Text(relative ? std::string() : axisTitle(chosen, d, u));
  graph.Axes().Item(0).Title().Text(
      fn_sResString(1011) + (u > 3 ? std::string(" (deg K)") : " (" + resultUnitLabel(2, d) + ")"));

  // 11. The largest value of each code over the stream's levels.
  std::array<float, kPropCodeCount + 1> largest{};
  // Scaling uses the maximum over the stream's levels, not the level shown, so relative curves of
  // different levels stay comparable: if a quantity peaks at 4 on another level, a 3 here is drawn
  // at 0.75. A code with no positive value keeps 0.
  if (relative) {
    for (int code = 1; code <= kPropCodeCount; ++code) {
      if (!giPropPlottable[std::size_t(code)]) continue;
      for (int s : sets) {
        const int n = code <= 6 ? liquidPoints(s) : vapourPoints(s);
        for (int p = 1; p <= n; ++p)
          if (const auto v = propValue(p, s, code)) largest[std::size_t(code)] = std::max(largest[std::size_t(code)], *v);
      }
    }
  }

  // 12. The curves.
  auto addPoints = [&](PlotCurve& curve, int pointSet, int code, int n, bool scaled) {
    // Each phase brings its own temperatures: codes 1 to 6 are plotted over code 1, the later ones
    // over code 7.
    const int temperatureCode = code <= 6 ? 1 : 7;
    for (int p = 1; p <= n; ++p) {
      const auto t = propValue(p, pointSet, temperatureCode);
      const auto v = propValue(p, pointSet, code);
      if (!t || !v) continue;
      const double x = temperatureShown(*t, u);
      double y;
      if (scaled) {
        const float m = largest[std::size_t(code)];
        if (!(m > 0)) return;  // nothing to scale by: the curve stays without points
        y = double(*v) / double(m);
      } else {
        const int unit = giPropUnitQty.at(std::size_t(code));
        y = unit != 0 ? double(*v * resultUnitFactor(unit, d)) : double(*v);
      }
      // A point is dropped only when both coordinates lie in the band; one outside it is enough to
      // keep the point.
      if (inUnsetBand(x) && inUnsetBand(y)) continue;
      curve.Points().Add(x, y, 0, 0, 0, "");
    }
  };
  int c = 0;
  if (relative) {
    for (int code = 1; code <= kPropCodeCount; ++code) {
      if (!giPropPlottable[std::size_t(code)]) continue;
      const int n = code <= 6 ? liquidPoints(set) : vapourPoints(set);
      // Skipped before c is counted, so the drawn curves take colours without gaps: with no liquid
      // at this level, the first vapour curve gets colour 1.
      if (n <= 1) continue;
      ++c;
      PlotCurve& curve = graph.AddCurve();
      curve.LinePattern(kSolid);
      curve.Colour(1, colourOf(kRelativeColours, c));
      curve.LinePattern(c <= 5 ? kSolidWide : kDashed);
      curve.Name(fn_sResString(code <= 6 ? 1043 : 1044));
      curve.Name(curve.Name() + " " + gsPropQuantityNames.at(std::size_t(code)));
      addPoints(curve, set, code, n, true);
    }
  } else {
    for (int s : sets) {
      ++c;
      PlotCurve& curve = graph.AddCurve();
      curve.LinePattern(kSolid);
      curve.Colour(1, colourOf(kLevelColours, c));
      curve.LinePattern(c <= 8 ? kSolidWide : kDashed);
      curve.Name(levelName(s, d));
      addPoints(curve, s, chosen, liquid ? liquidPoints(s) : vapourPoints(s), false);
    }
  }

  // 13 to 15.
  for (PlotButton* b : {&window.bNextStream(), &window.bPrevStream(), &window.bNextPressure(),
                        &window.bPrevPressure()}) {
    // The four buttons start shown and disabled, and the tests below enable those with somewhere
    // to go. The pressure pair stays off for a single property, whose plot already holds the
    // stream's levels together.
    b->Visible(true);
    b->Enabled(false);
  }
  if (relative) {
    for (int s : sets) {
      if (s > set) window.bNextPressure().Enabled(true);
      if (s < set) window.bPrevPressure().Enabled(true);
    }
  }
  if (stream > 1) window.bPrevStream().Enabled(true);
  if (stream < gPropStore.giPropStreamCount) window.bNextStream().Enabled(true);
  window.PlotControl().Refresh(true, true);
  if (show) applyGeometry(window, geometry);
}

void NORVTHXOutput::Plot(PlotWindowView& window, std::int16_t xColumn, std::int16_t yColumn,
                         std::int16_t stream, std::int16_t displaySet, std::int16_t requestedSet,
                         bool show, const PlotGeometry& geometry, bool storeUnits,
                         bool useStoredUnits) {
  // Refused before any state or window is touched. When both columns are wrong the message names
  // the x column: x 5 with y 0 reports 5.
  if (xColumn < 1 || xColumn > 3 || yColumn < 1 || yColumn > kThxColumnCount)
    throw std::out_of_range("The heat-release plot has no column " +
                            std::to_string(xColumn < 1 || xColumn > 3 ? xColumn : yColumn) + ".");
  if (storeUnits) plotUnitSet_ = displaySet;
  const int d = useStoredUnits ? plotUnitSet_ : displaySet;
  const int u = requestedSet;
  const std::vector<int> sets = setsOf(stream);
  const bool latent = yColumn == 4;
  const int xCode = giPPTwoPhaseColumn[std::size_t(xColumn)];
  const int yCode = giPPTwoPhaseColumn[std::size_t(yColumn)];
  const int xUnit = giPropUnitQty.at(std::size_t(xCode)), yUnit = giPropUnitQty.at(std::size_t(yCode));

  PlotGraph& graph = newGraph(window);
  window.Caption(fn_sResString(1006) + signedNumberText(stream));
  graph.Title(gsPropQuantityNames.at(std::size_t(yCode)) + "/" +
              gsPropQuantityNames.at(std::size_t(xCode)) + " " + fn_sResString(1008));
  graph.Title(graph.Title() + fn_sResString(1045) + signedNumberText(stream));
  graph.Axes().Item(1).Title().Text(axisTitle(yCode, d, u));
  graph.Axes().Item(0).Title().Text(axisTitle(xCode, d, u));

  // The grey curves are added in the first pass and the markers in the second, so with three sets
  // curves 1 to 3 are grey and 4 to 6 are markers. A latent plot has no interpolated curves and
  // runs one pass.
  const int passes = latent ? 1 : 2;
  int c = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    // Restarts with each pass while c runs on, so the markers of the first of three sets get
    // colour 1, not colour 4.
    int ordinal = 0;
    for (int s : sets) {
      ++ordinal;
      ++c;
      PlotCurve& curve = graph.AddCurve();
      curve.LinePattern(kSolidWide);
      const bool interpolated = !latent && pass == 1;
      if (latent) {
        curve.Colour(1, colourOf(kLevelColours, c));
        curve.Name(levelName(s, d));
        if (c >= 9) curve.LinePattern(kDotted);
      } else if (interpolated) {
        curve.Colour(1, kInterpolatedGrey);
        curve.Name(fn_sResString(1047));
      } else {
        curve.Colour(1, colourOf(kLevelColours, ordinal));
        curve.Name(levelName(s, d));
        curve.MarkerKind(4);
        curve.MarkerSize(0.25f);
        curve.LinePattern(0);
      }
      // The interpolated curve has a fixed number of points. The latent line stops at the set's
      // last latent point, the same limit past which the table leaves column 4 empty.
      const int n = interpolated ? kPropCurvePoints : latent ? lastLatentPoint(s) : twoPhasePoints(s);
      for (int p = 1; p <= n; ++p) {
        const auto xv = interpolated ? curveValue(p, xColumn, s) : propValue(p, s, xCode);
        const auto yv = interpolated ? curveValue(p, yColumn, s) : propValue(p, s, yCode);
        if (!xv || !yv) continue;
        const double x = converted(*xv, xUnit, d, u);
        const double y = converted(*yv, yUnit, d, u);
        // Only y decides here, tested after conversion, unlike addPoints, which wants both
        // coordinates in the band.
        if (inUnsetBand(y)) continue;
        curve.Points().Add(x, y, 0, 0, 0, "");
      }
    }
  }

  window.bNextStream().Visible(true);
  window.bNextStream().Enabled(stream < gPropStore.giPropStreamCount);
  window.bPrevStream().Visible(true);
  window.bPrevStream().Enabled(stream > 1);
  window.bNextPressure().Visible(false);
  window.bPrevPressure().Visible(false);
  window.PlotControl().Refresh(true, true);
  if (show) applyGeometry(window, geometry);
}

}  // namespace keld::app
