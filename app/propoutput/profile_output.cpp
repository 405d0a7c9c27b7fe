/*
 * Turns the stored profile and fin performance results into spreadsheet tables and plots. The data
 * lie in global vectors counted from 1 by point, stream or fin, and are read through
 * bounds-checked helpers, so an absent entry becomes an empty cell or a skipped point. The table
 * classes work on a selection the caller owns: a button command changes its step or stream and
 * then rebuilds the whole sheet from it. The plots fill a new graph and show the window last.
 * Captions, messages and the distance and wall property numbers come from the property output
 * tables, which must be initialised before.
 */
#include "app/propoutput/profile_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/propoutput/plot_support.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_tables.h"
#include "app/util/number_text.h"
#include "app/util/string_resources.h"

namespace keld::app {

// Code 23 suppresses the wall temperature column of the profile table.
std::int16_t giRunEngineCode = 21;

std::int16_t giProfilePointCount = 0;
std::vector<float> gfProfileDistance;
std::vector<float> gfProfileWallTemp;
// By stream: the stream covers the points from its first to its last number, both included.
std::vector<std::int16_t> giProfileFirstPoint, giProfileLastPoint;
// By stream: 0 puts no end marks on the performance headings, -1 swaps the two marks.
std::vector<std::int16_t> giProfileStreamDirection;
// Indexed by point, stream and property; a cell is empty, a number or a text.
GrowTable3<ProfileCell> gvProfileData;
// By stream number; the entry after the last stream belongs to the wall temperature curve of the
// plot.
std::vector<bool> gbProfileCurveShown;
// Rebuilt by SetupSelection and read by SetupProperties to decide which points get a row.
std::vector<bool> gbProfilePointShown;
std::array<std::int16_t, kProfilePropCount + 1> giProfileUnitQty{};
std::array<std::array<std::string, 4>, kProfilePropCount + 1> gsProfileFormats;
std::array<std::string, kProfilePropCount + 1> gsProfileQuantityNames;
std::int16_t giProfileTempMode = 1;
std::vector<std::vector<IntoutItem>> gobjStreamResultItems;
std::int16_t giPerfVisiblePoints = 8;
std::string gsPerfTitle;

std::int16_t giFinTypeCount = 0;
std::vector<std::int16_t> giFinPerfPoints;
std::int16_t giFinPerfMaxPoints = 0;
// Indexed by fin, quantity and point. Quantity 1 is the plot's horizontal value, 2 the friction
// factor, 3 the Colburn factor.
GrowTable3<float> gfFinPerfData;
std::vector<bool> gbFinCurveShown;
bool gbFinPlotFriction = false, gbFinPlotColburn = false;

// Empties the vectors together with the point count, so that no loop over points meets data of an
// earlier run. Unit quantities, formats and names stay.
void sb_ClearProfileStore() {
  gfProfileDistance.clear();
  gfProfileWallTemp.clear();
  giProfileFirstPoint.clear();
  giProfileLastPoint.clear();
  giProfileStreamDirection.clear();
  gvProfileData.clear();
  gbProfileCurveShown.clear();
  gbProfilePointShown.clear();
  giProfilePointCount = 0;
}

// The two flags that choose the plotted factors keep their values.
void sb_ClearFinStore() {
  giFinTypeCount = 0;
  giFinPerfPoints.clear();
  giFinPerfMaxPoints = 0;
  gfFinPerfData.clear();
  gbFinCurveShown.clear();
}

namespace {

using namespace plotsupport;

// Null when the index is outside the vector. The pointer holds until the vector is next resized or
// cleared.
template <typename T> const T* element(const std::vector<T>& v, int i) {
  return i >= 0 && std::size_t(i) < v.size() ? &v[std::size_t(i)] : nullptr;
}
template <typename T> T valueAt(const std::vector<T>& v, int i) {
  const T* e = element(v, i);
  return e ? *e : T{};
}
// std::vector<bool> packs its elements and cannot hand out a pointer to one, hence this separate
// reader; outside the vector the flag counts as off.
bool flagAt(const std::vector<bool>& v, int i) {
  return i >= 0 && std::size_t(i) < v.size() && v[std::size_t(i)];
}
void setFlag(std::vector<bool>& v, int i, bool on) {
  if (i >= 0 && std::size_t(i) < v.size()) v[std::size_t(i)] = on;
}
bool pointInStore(int p) { return p >= 1 && p <= giProfilePointCount; }

// The product is tested as an int before narrowing: 16383 still doubles to 32766, while 16384
// throws.
std::int16_t doubled(std::int16_t step) {
  if (int(step) * 2 > std::numeric_limits<std::int16_t>::max())
    throw std::overflow_error("Overflow: the step between points is too large.");
  return std::int16_t(step * 2);
}

// A profile value as the table shows it: texts unchanged, numbers by the
// property's unit quantity and format; Empty stays empty.
std::string shownCell(const ProfileCell* v, int property, int displaySet, int requestedSet) {
  // Null is what profileValue returns outside the store. With empty and text ruled out, the number
  // is the alternative left for std::get.
  if (!v || std::holds_alternative<std::monostate>(*v)) return {};
  if (const auto* text = std::get_if<std::string>(v)) return *text;
  const float x = std::get<float>(*v);
  const int q = profileUnitQty(property);
  return formatShown(shownValue(x, q, displaySet, requestedSet), profileFormat(property, displaySet));
}

// Shared by the headings and the cells, so both reserve the wall column under the same condition.
bool wallColumn(bool showWall) { return showWall && giRunEngineCode != 23; }

}  // namespace

bool profileCurveShown(int i) { return flagAt(gbProfileCurveShown, i); }

// Returns a pointer into the store, or null when an index lies outside it, which shownCell
// displays as an empty cell and Plot skips.
const ProfileCell* profileValue(int point, int stream, int property) {
  if (point < 0 || stream < 0 || property < 0 || std::size_t(point) >= gvProfileData.size1() ||
      std::size_t(stream) >= gvProfileData.size2() ||
      std::size_t(property) >= gvProfileData.size3())
    return nullptr;
  return &gvProfileData.at(std::size_t(point), std::size_t(stream), std::size_t(property));
}

int profileUnitQty(int property) {
  return property >= 0 && property <= kProfilePropCount ? giProfileUnitQty[std::size_t(property)]
                                                         : 0;
}

// Returns a reference, so the out-of-range case needs a static empty string that outlives the
// call.
const std::string& profileFormat(int property, int displaySet) {
  static const std::string none;
  if (property < 0 || property > kProfilePropCount || displaySet < 0 || displaySet > 3) return none;
  return gsProfileFormats[std::size_t(property)][std::size_t(displaySet)];
}

// Sets 1 and 3 give Celsius, set 2 Fahrenheit, other sets leave kelvin. 300 K becomes 26.85 in set
// 1 and 300 x 9 / 5 - 459.67 = 80.33 in set 2.
double temperatureInSet(double kelvin, int requestedSet) {
  if (requestedSet == 2) return kelvin * 9.0 / 5.0 - 459.67;
  if (requestedSet == 1 || requestedSet == 3) return kelvin - 273.15;
  return kelvin;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The clamp keeps the result within 16 bits.
std::int16_t roundHalfEven16(double v) {
  const double r = std::nearbyint(v);
  return std::int16_t(std::clamp(r, -32768.0, 32767.0));
}

// ---- the profile table ----

void NORVProfileOutput::SetupSelection(ResultsSpreadWindow& window, ProfileSelection& s) {
  // The sheet is hidden until it is filled and shown again near the end.
  ResultsSheet& sheet = window.ssVranSpread();
  // 1.
  sheet.Visible(false);
  gobjSpreadUtils().SetSpreadProps(sheet, 700);
  // 2, 3.
  const int streams = gPropStore.giPropStreamCount;
  int n = 0;
  for (int st = 1; st <= streams; ++st)
    if (profileCurveShown(st)) ++n;
  const bool wall = wallColumn(s.showWall);
  // Point number and distance, the wall column if wanted, then one column per shown stream: three
  // streams with the wall make 6.
  const int cols = n + (wall ? 3 : 2);
  sheet.maxCols(cols);
  sheet.ColWidth(1, 800);
  sheet.ColWidth(2, 1200);
  // 4.
  {
    // Counts the columns that fit, allowing 15 per column and 15 at the start. With widths 800,
    // 1200, 880, 880 and a limit of 3000 the sums are 830, 2045, 2940 and 3835, so three are
    // visible.
    long sum = 15;
    int visible = cols;
    for (int c = 1; c <= cols; ++c) {
      sum += sheet.ColWidth(c) + 15;
      if (sum > s.largestWidth) {
        visible = c - 1;
        break;
      }
    }
    sheet.VisibleCols(visible);
  }
  // 6. The rows, in passes; a step below 1 would never advance.
  if (s.step < 1) s.step = 1;
  const int count = giProfilePointCount;
  // One element more than there are points, so that a point number is its own index.
  gbProfilePointShown.assign(std::size_t(std::max(0, count)) + 1, false);
  // How many rows fit, as a fraction, taking the height of row 1 for each row: 4000 / (225 + 15) =
  // 16.67.
  const double fit = double(s.largestHeight) / double(sheet.RowHeight(1) + 15);
  int m = 0, previous = 0;
  // Each pass marks the points for the current step and compares the count with the room. For
  // points 1 to 100, one stream and room for 16.67 rows, steps 1, 2, 4 and 8 mark 100, 51, 26 and
  // 14 points; 14 plus the heading fits and is fewer than before, so the loop ends at step 8.
  // Comparing with the previous count stops it from swinging between two steps, or from doubling
  // on when only the fixed end points remain.
  for (;;) {
    std::fill(gbProfilePointShown.begin(), gbProfilePointShown.end(), false);
    // The counter is wider than the 16-bit fields, so a last point near 32767 plus the step still
    // ends the loop.
    for (long p = s.first; p <= s.last; p += s.step)
      setFlag(gbProfilePointShown, int(p), pointInStore(int(p)));
    // The step may jump over the last point of the selection; it is marked regardless.
    if (pointInStore(s.last)) setFlag(gbProfilePointShown, s.last, true);
    for (int st = 1; st <= streams; ++st) {
      if (!profileCurveShown(st)) continue;
      // The end points of a shown stream keep their rows at whatever step, even outside the
      // selected range.
      for (int p : {int(valueAt(giProfileFirstPoint, st)), int(valueAt(giProfileLastPoint, st))})
        if (pointInStore(p)) setFlag(gbProfilePointShown, p, true);
    }
    m = int(std::count(gbProfilePointShown.begin(), gbProfilePointShown.end(), true));
    // The added 1 is the heading row.
    if (s.fit && m + 1 > fit && m != previous) {
      s.step = doubled(s.step);
    } else if (s.fit && m + 1 < fit && m > previous) {
      // Halving step 1 gives 0.5, which rounds to 0 and is put back to 1; the next pass then finds
      // the same count and stops.
      s.step = roundHalfEven16(s.step / 2.0);
      if (s.step == 0) s.step = 1;
    } else {
      break;
    }
    previous = m;
  }
  // 7. Sized before the headings are written: the sheet drops text beyond.
  sheet.MaxRows(m + 1);
  sheet.VisibleRows(m + 1 > fit ? roundHalfEven16(fit) : m + 1);
  // 5. The headings.
  sheet.SetText(1, 1, fn_sResString(1009));
  sheet.SetText(2, 1, fn_sResString(1010) + " (" +
                          resultUnitLabel(profileUnitQty(giProfileDistanceProp), s.displaySet) + ")");
  int col = 2;
  if (wall) sheet.SetText(++col, 1, fn_sResString(1012));
  for (int st = 1; st <= streams; ++st)
    if (profileCurveShown(st)) sheet.SetText(++col, 1, fn_sResString(1006) + " " + signedNumberText(st));
  // 8 to 10.
  SetupProperties(sheet, s);
  window.bMorePoints().Enabled(false);
  if (s.step > 1) window.bMorePoints().Enabled(true);
  sheet.Visible(true);
  if (s.resize) fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 0);
}

void NORVProfileOutput::SetupProperties(ResultsSheet& sheet, const ProfileSelection& s) {
  const bool wall = wallColumn(s.showWall);
  const int distanceUnit = profileUnitQty(giProfileDistanceProp);
  sheet.Col(1);
  // Row 1 holds the headings, so the first marked point lands on row 2. The stream loop below
  // counts rows by the same marks, which keeps its values beside the right distances.
  int row = 1;
  for (int p = 1; p <= giProfilePointCount; ++p) {
    if (!flagAt(gbProfilePointShown, p)) continue;
    ++row;
    sheet.SetText(1, row, signedNumberText(p));
    // A missing distance leaves its cell unwritten, but the row has already advanced.
    if (const float* d = element(gfProfileDistance, p))
      sheet.SetText(2, row,
                    formatShown(double(*d * resultUnitFactor(distanceUnit, s.displaySet)),
                                profileFormat(giProfileDistanceProp, s.displaySet)));
    if (wall) {
      if (const float* t = element(gfProfileWallTemp, p))
        sheet.SetText(3, row, formatShown(temperatureInSet(*t, s.requestedSet),
                                          profileFormat(giProfileWallProp, s.displaySet)));
    }
  }
  // Stream columns begin after the fixed ones, in the order SetupSelection wrote their headings.
  int col = wall ? 3 : 2;
  for (int st = 1; st <= gPropStore.giPropStreamCount; ++st) {
    if (!profileCurveShown(st)) continue;
    ++col;
    row = 1;
    for (int p = 1; p <= giProfilePointCount; ++p) {
      if (!flagAt(gbProfilePointShown, p)) continue;
      ++row;
      sheet.SetText(col, row,
                    shownCell(profileValue(p, st, s.property), s.property, s.displaySet,
                              s.requestedSet));
    }
  }
}

void NORVProfileOutput::FewerPoints(ResultsSpreadWindow& window, ProfileSelection& s) {
  window.bFewerPoints().Enabled(false);
  // A step below 1 counts as 1. When the selection asks for fitting, SetupSelection may change the
  // doubled step again.
  s.step = doubled(std::max<std::int16_t>(s.step, 1));
  window.bMorePoints().Enabled(true);
  SetupSelection(window, s);
  // Offered again while the step is no longer than the range: for points 1 to 100, step 64 enables
  // it and 128 does not.
  if (s.step <= s.last - s.first + 1) window.bFewerPoints().Enabled(true);
}

void NORVProfileOutput::MorePoints(ResultsSpreadWindow& window, ProfileSelection& s) {
  window.bMorePoints().Enabled(false);
  // Whole-number halving: 5 gives 2, and 1 gives 0, which SetupSelection raises to 1.
  s.step = std::int16_t(s.step / 2);
  window.bFewerPoints().Enabled(true);
  SetupSelection(window, s);
  if (s.step != 1) window.bMorePoints().Enabled(true);
}

void NORVProfileOutput::Plot(PlotWindowView& window, std::int16_t property, bool showWall,
                             std::int16_t tempMode, std::int16_t displaySet,
                             std::int16_t requestedSet, const PlotGeometry& geometry) {
  // 1, 2.
  const int streams = gPropStore.giPropStreamCount;
  // In mode 1 the wall is one extra curve, numbered after the streams. In mode 2 it is subtracted
  // from each stream instead and has no curve of its own.
  const int n = streams + ((showWall && tempMode == 1) ? 1 : 0);
  int k = 0;
  for (int i = 1; i <= n; ++i)
    if (profileCurveShown(i)) ++k;
  // Tested before the graph is made, so with nothing selected the plot window is left untouched.
  if (k == 0) {
    showPropOutputMessage(gsPPMessages[1]);
    return;
  }
  // 3, 4, 5.
  PlotGraph& graph = newGraph(window);
  const int q = profileUnitQty(property);
  const std::string& name =
      property >= 0 && property <= kProfilePropCount ? gsProfileQuantityNames[std::size_t(property)]
                                                      : gsProfileQuantityNames[0];
  std::string caption;
  if (showWall) {
    if (tempMode == 1 || tempMode == 2) caption = gsProfileTempCaptions[std::size_t(tempMode)];
  } else {
    caption = name;
  }
  if (q != 0) {
    // Quantity 2 is temperature. Above set 3 temperatureInSet leaves kelvin, so the label must say
    // so instead of using the display set.
    if (q == 2 && requestedSet > 3) caption += " (deg K)";
    else caption += " (" + resultUnitLabel(q, displaySet) + ")";
  }
  window.Caption(caption);
  graph.Title("");
  graph.Axes().Item(1).Title().Text(caption);
  graph.Axes().Item(0).Title().Text(gsProfileQuantityNames[1] + " (" +
                                    resultUnitLabel(profileUnitQty(1), displaySet) + ")");
  // 6.
  const float distanceFactor = resultUnitFactor(profileUnitQty(giProfileDistanceProp), displaySet);
  int c = 0;
  for (int i = 1; i <= n; ++i) {
    if (!profileCurveShown(i)) continue;
    // Counts drawn curves, not stream numbers, so hidden streams use up no colour. The eight
    // colours repeat from curve 9, which is blue like curve 1 but dashed.
    ++c;
    PlotCurve& curve = graph.AddCurve();
    curve.Colour(1, colourOf(kCurveColours, c));
    curve.LinePattern(c > 8 ? kDashed : kSolidWide);
    PlotPointList& points = curve.Points();
    if (i > streams) {
      curve.Name(fn_sResString(1012));
      // The wall curve runs over all points, not over one stream's range.
      for (int p = 1; p <= giProfilePointCount; ++p) {
        const float* d = element(gfProfileDistance, p);
        const float* t = element(gfProfileWallTemp, p);
        if (d && t) points.Add(double(distanceFactor * *d), temperatureInSet(*t, requestedSet), 0, 0, 0, "");
      }
      continue;
    }
    std::string curveName = fn_sResString(1006) + signedNumberText(i);
    if (q == 2) {
      // Element 4 of the stream's result items, if present, is appended to the name of a
      // temperature curve.
      const std::vector<IntoutItem>* items = element(gobjStreamResultItems, i);
      if (const IntoutItem* item = items ? element(*items, 4) : nullptr)
        curveName += " " + item->Text();
    }
    curve.Name(curveName);
    // A stream without a stored range gives 0 to 0, and pointInStore rejects point 0, so the curve
    // stays empty.
    for (int p = valueAt(giProfileFirstPoint, i); p <= valueAt(giProfileLastPoint, i); ++p) {
      if (!pointInStore(p)) continue;
      // An Empty or text value gives no point.
      const ProfileCell* xv = profileValue(p, i, 1);
      const ProfileCell* yv = profileValue(p, i, property);
      if (!xv || !yv || !std::holds_alternative<float>(*xv) || !std::holds_alternative<float>(*yv))
        continue;
      // The horizontal value is the stream's own property 1, whereas the wall curve uses the
      // common distance list.
      const double x = double(distanceFactor * std::get<float>(*xv));
      const float v = std::get<float>(*yv);
      double y = 0;
      if (q == 0) {
        y = v;
      } else if (q == 2 && tempMode == 2 && showWall) {
        const float* wallT = element(gfProfileWallTemp, p);
        if (!wallT) continue;
        y = double(v) - double(*wallT);
        // A temperature difference is scaled without an offset: 10 K become 18 degrees in set 2.
        // temperatureInSet would wrongly subtract 459.67 here.
        if (requestedSet == 2) y = y * 9.0 / 5.0;
      } else if (q == 2) {
        y = temperatureInSet(v, requestedSet);
      } else {
        // Other quantities convert by a factor alone.
        y = double(resultUnitFactor(q, displaySet) * v);
      }
      points.Add(x, y, 0, 0, 0, "");
    }
  }
  // 7 to 9.
  hideSteps(window);
  window.PlotControl().Refresh(true, true);
  // Comes last because it also shows the window, by then completely drawn.
  applyGeometry(window, geometry);
}

// ---- the fin performance output ----

void NORVFinOutput::SetupSpread(ResultsSpreadWindow& window,
                                const std::array<std::string, 4>& formats, int largestHeight,
                                int largestWidth) {
  ResultsSheet& sheet = window.ssVranSpread();
  // 1.
  sheet.Visible(false);
  gobjSpreadUtils().SetSpreadProps(sheet, 0);
  sheet.RowsFrozen(2);
  sheet.ColsFrozen(0);
  // 2, 3.
  const int fins = std::max<int>(0, giFinTypeCount);
  // Two heading rows above the points of the fin with the most of them.
  sheet.MaxRows(giFinPerfMaxPoints + 2);
  sheet.maxCols(3 * fins);
  // Returns how many rows or columns fit within the limit, adding 15 for each as the profile table
  // does; 0 if even the first is too large. The size function lets one loop serve both directions.
  auto visibleCount = [](int count, int largest, auto size) {
    long sum = 15;
    for (int i = 1; i <= count; ++i) {
      sum += size(i) + 15;
      if (sum > largest) return i - 1;
    }
    return count;
  };
  sheet.VisibleRows(visibleCount(sheet.MaxRows(), largestHeight, [&](int r) { return sheet.RowHeight(r); }));
  sheet.VisibleCols(visibleCount(sheet.maxCols(), largestWidth, [&](int c) { return sheet.ColWidth(c); }));
  // 4, 5.
  for (int i = 1; i <= fins; ++i) {
    // Three columns per fin: fin 2 has base 3 and fills columns 4 to 6, with its name over the
    // middle one.
    const int base = 3 * (i - 1);
    sheet.SetText(base + 1, 1, "");
    sheet.SetText(base + 2, 1, fn_sResString(1013) + signedNumberText(i));
    sheet.SetText(base + 3, 1, "");
    sheet.SetText(base + 1, 2, fn_sResString(1018));
    sheet.SetText(base + 2, 2, fn_sResString(1019));
    sheet.SetText(base + 3, 2, fn_sResString(1020));
    // An unknown fin has 0 points; the upper bound keeps the rows within the size set above.
    const int points = std::min<int>(valueAt(giFinPerfPoints, i), giFinPerfMaxPoints);
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= points; ++k) {
        if (std::size_t(i) >= gfFinPerfData.size1() || std::size_t(k) >= gfFinPerfData.size3() ||
            gfFinPerfData.size2() <= 3)
          continue;
        // Point k goes below the two heading rows; formats is read from element 1, matching the
        // quantity number.
        sheet.SetText(base + j, k + 2,
                      formatShown(gfFinPerfData.at(std::size_t(i), std::size_t(j), std::size_t(k)),
                                  formats[std::size_t(j)]));
      }
  }
  // 6.
  for (int c : {1, 2}) {
    sheet.Col(c);
    sheet.Row(-1);
    sheet.BackColor(kWhiteColour);
  }
  sheet.Col(-1);
  sheet.Row(2);
  sheet.BackColor(kButtonFaceColour);
  // 7.
  sheet.Visible(true);
  fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 0);
}

void NORVFinOutput::Plot(PlotWindowView& window, const PlotGeometry& geometry) {
  // 1, 2.
  endings_ = {"", " Friction factor", " Colburn j factor"};
  const int fins = std::max<int>(0, giFinTypeCount);
  int f = 0;
  for (int i = 1; i <= fins; ++i)
    if (flagAt(gbFinCurveShown, i)) ++f;
  if (f == 0) {
    showPropOutputMessage("No fins selected");
    return;
  }
  const int factors = (gbFinPlotFriction ? 1 : 0) + (gbFinPlotColburn ? 1 : 0);
  if (factors == 0) {
    showPropOutputMessage("No quantities selected");
    return;
  }
  // 3. At most 16 curves.
  if (factors * f > 16) {
    // With both factors a fin takes two curves: 10 selected fins would make 20, so the first 8
    // stay and give 16. The surplus flags are cleared in the shared store and remain off for later
    // plots.
    const int limit = factors == 2 ? 8 : 16;
    for (int i = 1, selected = 0; i <= fins; ++i) {
      if (!flagAt(gbFinCurveShown, i)) continue;
      if (++selected > limit) setFlag(gbFinCurveShown, i, false);
    }
  }
  // 4 to 6.
  PlotGraph& graph = newGraph(window);
  std::string caption;
  // Joins the parts in order: friction, the connecting text when both are drawn, Colburn, then the
  // common ending.
  if (gbFinPlotFriction) caption += fn_sResString(1000);
  if (factors == 2) caption += fn_sResString(1002);
  if (gbFinPlotColburn) caption += fn_sResString(1001);
  caption += fn_sResString(1003);
  window.Caption(caption);
  graph.Title("");
  graph.Axes().Item(1).Title().Text(caption);
  graph.Axes().Item(0).Title().Text("Reynold's number");
  for (int axis : {1, 0}) {
    graph.Axes().Item(axis).ScaleKind(1);
    graph.Axes().Item(axis).Flag(2, true);
  }
  // 7.
  int c = 0;
  // Draws the friction curves of the selected fins first, then the Colburn curves, while the
  // colour count runs on. With 3 fins the Colburn curves therefore start at colour 4.
  for (int q = 1; q <= 2; ++q) {
    if ((q == 1 && !gbFinPlotFriction) || (q == 2 && !gbFinPlotColburn)) continue;
    for (int i = 1; i <= fins; ++i) {
      if (!flagAt(gbFinCurveShown, i)) continue;
      ++c;
      PlotCurve& curve = graph.AddCurve();
      curve.Colour(1, colourOf(kCurveColours, c));
      curve.LinePattern(c > 8 ? kDashed : kSolidWide);
      curve.Name(fn_sResString(1013) + signedNumberText(i) + endings_[std::size_t(q)]);
      PlotPointList& points = curve.Points();
      const int n = std::min<int>(valueAt(giFinPerfPoints, i), giFinPerfMaxPoints);
      for (int k = 1; k <= n; ++k) {
        if (std::size_t(i) >= gfFinPerfData.size1() || std::size_t(k) >= gfFinPerfData.size3() ||
            gfFinPerfData.size2() <= 3)
          break;
        // Quantity q + 1 holds the factor: 2 for friction, 3 for Colburn.
        points.Add(gfFinPerfData.at(std::size_t(i), 1, std::size_t(k)),
                   gfFinPerfData.at(std::size_t(i), std::size_t(q + 1), std::size_t(k)), 0, 0, 0, "");
      }
    }
  }
  // 8 to 10.
  hideSteps(window);
  window.PlotControl().Refresh(true, true);
  applyGeometry(window, geometry);
}

// ---- the performance points table ----

namespace {

int firstOf(int stream) { return valueAt(giProfileFirstPoint, stream); }
int lastOf(int stream) { return valueAt(giProfileLastPoint, stream); }

}  // namespace

// The smallest step that shows the stream in the given number of point columns, its last point
// included. For points 1 to 60 in 8 columns, 60 / 7 gives 8, but 1 + 8 x 7 = 57 falls short of 60,
// so the step is 9: 1, 10, 19, 28, 37, 46, 55 and 60. At least 2 columns are assumed, which also
// avoids a division by zero.
std::int16_t NORVPerformanceOutput::stepFor(int stream, int columns) {
  columns = std::max(columns, 2);
  const int n = lastOf(stream) - firstOf(stream) + 1;
  int s = n / (columns - 1);
  if (firstOf(stream) + s * (columns - 1) < lastOf(stream)) ++s;
  if (s <= 0) s = 1;
  return std::int16_t(std::min(s, 32767));
}

void NORVPerformanceOutput::SetupSpread(ResultsSpreadWindow& window, PerformanceSelection& s) {
  ResultsSheet& sheet = window.ssVranSpread();
  const int stream = s.stream;
  const int first = firstOf(stream), last = lastOf(stream);
  // A stream or range outside the store has no point columns.
  const bool inStore = stream >= 1 && stream <= gPropStore.giPropStreamCount && first >= 1 &&
                       last <= giProfilePointCount;
  // With no points the sheet keeps just its two label columns.
  const int n = inStore ? last - first + 1 : 0;
  if (s.step < 1) s.step = 1;
  // 1, 2.
  window.Caption(gsPerfTitle + signedNumberText(stream));
  window.bPrevStream().Enabled(true);
  window.bNextStream().Enabled(true);
  if (stream <= 1) window.bPrevStream().Enabled(false);
  if (stream >= gPropStore.giPropStreamCount) window.bNextStream().Enabled(false);
  // 3, 4.
  sheet.Visible(false);
  gobjSpreadUtils().SetSpreadProps(sheet, 3400);
  // Counts the heading row too; the limit keeps the property number r inside the name table.
  const int rows = std::clamp<int>(s.rows, 1, kProfilePropCount + 1);
  sheet.MaxRows(rows);
  // 7 before the texts: the sheet drops text beyond its size.
  int cols = 2;
  if (n > 0) {
    if (s.step == 1) {
      cols = n + 2;
    } else {
      // Two label columns, the first point and the whole steps after it, plus one more if the last
      // point is not reached. For points 1 to 60 at step 9 that is 6 + 3 = 9, and 55 < 60 makes it
      // 10.
      cols = n / s.step + 3;
      if ((cols - 3) * s.step + first < last) ++cols;
    }
  }
  sheet.maxCols(cols);
  sheet.SetText(1, 1, fn_sResString(1004));
  sheet.SetText(2, 1, fn_sResString(1005));
  // 5.
  for (int r = 1; r <= rows - 1; ++r) {
    sheet.SetText(1, r + 1, gsProfileQuantityNames[std::size_t(r)]);
    const int code = profileUnitQty(r);
    if (code != 0) sheet.SetText(2, r + 1, shownUnitLabel(code, s.displaySet, s.requestedSet));
  }
  // 6.
  sheet.ColWidth(1, 2300);
  sheet.ColWidth(2, (s.displaySet == 3 && gbSpreadShowsPerformance) ? 1000 : 800);
  // 8. The point columns.
  const int direction = valueAt(giProfileStreamDirection, stream);
  if (n > 0) {
    int col = 3;
    // Must produce as many columns as computed above. The final advance is cut to the last point,
    // as from 55 to 60 at step 9, and the loop leaves after writing it.
    for (int i = first;; ++col) {
      sheet.ColWidth(col, 880);
      std::string heading = signedNumberText(i);
      // The two ends carry opposite marks, exchanged for direction -1. A stream of a single point
      // gets both.
      if (i == first && direction != 0) heading += fn_sResString(direction == -1 ? 1034 : 1033);
      if (i == last && direction != 0) heading += fn_sResString(direction == -1 ? 1033 : 1034);
      sheet.SetText(col, 1, heading);
      for (int r = 1; r <= rows - 1; ++r)
        sheet.SetText(col, r + 1, shownCell(profileValue(i, stream, r), r, s.displaySet, s.requestedSet));
      if (i >= last) break;
      i = std::min(i + int(s.step), last);
    }
  }
  // 9, 10.
  if (sheet.maxCols() > sheet.VisibleCols()) sheet.LeftCol(s.leftPoint + 2);
  window.bMorePoints().Enabled(false);
  window.bFewerPoints().Enabled(false);
  if (s.step > 1) window.bMorePoints().Enabled(true);
  // More than 6 columns means more than four point columns.
  if (sheet.maxCols() > 6) window.bFewerPoints().Enabled(true);
  // 11.
  sheet.Visible(true);
  if (s.fit) fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 0);
}

void NORVPerformanceOutput::changeColumns(ResultsSpreadWindow& window, PerformanceSelection& s,
                                          bool fewer) {
  (fewer ? window.bFewerPoints() : window.bMorePoints()).Enabled(false);
  const int oldStep = s.step < 1 ? 1 : s.step;
  // Reads the scroll position and turns it into a point number with the old step; this has to
  // happen before the sheet is rebuilt.
  const int left = window.ssVranSpread().LeftCol() - 2;
  const int point = firstOf(s.stream) + oldStep * (left - 1);
  // Halves or doubles the wanted columns, kept between 2 and the 16-bit maximum.
  const int columns = fewer ? s.columns / 2 : std::min(int(s.columns) * 2, 32767);
  s.columns = std::int16_t(std::max(columns, 2));
  const std::int16_t step = stepFor(s.stream, s.columns);
  // Keeps the view near the same point. For points 1 to 60 at step 9, left column 5 is point 19;
  // doubling 8 columns to 16 gives step 4, and 18 / 4 + 1 = 5 puts point 17 at the left.
  s.leftPoint = std::int16_t((point - firstOf(s.stream)) / step + 1);
  s.step = step;
  SetupSpread(window, s);
}

void NORVPerformanceOutput::FewerPoints(ResultsSpreadWindow& window, PerformanceSelection& s) {
  changeColumns(window, s, true);
}

void NORVPerformanceOutput::MorePoints(ResultsSpreadWindow& window, PerformanceSelection& s) {
  changeColumns(window, s, false);
}

void NORVPerformanceOutput::stepStream(ResultsSpreadWindow& window, PerformanceSelection& s,
                                       int step) {
  const int next = s.stream + step;
  // Beyond either end a message is shown, and the sheet and the selection stay as they were.
  if (next < 1 || next > gPropStore.giPropStreamCount) {
    showPropOutputMessage(noDataForStreamText(std::int16_t(next)));
    return;
  }
  // Works on a copy and writes it back after the sheet is built, so an exception from SetupSpread
  // leaves the caller's selection unchanged.
  PerformanceSelection shown = s;
  shown.stream = std::int16_t(next);
  // Streams differ in length, so the step is worked out anew while the wanted number of columns is
  // kept.
  shown.step = stepFor(next, s.columns);
  shown.leftPoint = 0;
  SetupSpread(window, shown);
  s.stream = shown.stream;
  s.step = shown.step;
  s.leftPoint = 0;
}

void NORVPerformanceOutput::NextStream(ResultsSpreadWindow& window, PerformanceSelection& s) {
  stepStream(window, s, 1);
}

void NORVPerformanceOutput::PreviousStream(ResultsSpreadWindow& window, PerformanceSelection& s) {
  stepStream(window, s, -1);
}

// This and the two functions below each create their object at the first call and return the same
// one afterwards; callers must not delete it.
NORVProfileOutput& gobjProfileOutput() {
  static NORVProfileOutput instance;
  return instance;
}
NORVFinOutput& gobjFinOutput() {
  static NORVFinOutput instance;
  return instance;
}
NORVPerformanceOutput& gobjPerformanceOutput() {
  static NORVPerformanceOutput instance;
  return instance;
}

}  // namespace keld::app
