/*
 * Puts made-up profile and fin data in the global stores and opens the table and plot windows on
 * them. The table openers share one course: one mode flag is turned on, the property windows' seam
 * makes the window, the window is given its state or table, the output or table class fills the
 * sheet, and the window is shown last. The plot openers only set the globals, let the table's own
 * plot function make the window, and then look it up through its global view. The profile,
 * performance and fin openers read counts from the stores, so a store has to be filled before they
 * are called.
 */
#include "app/propoutput/forms/testing/mode_openers.h"

#include <cmath>

#include "app/propoutput/forms/plotter_form.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/propoutput/forms/vran_spread_form.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_modes.h"
#include "app/results/results_store.h"

namespace keld::app::propoutput::modeopeners {

namespace {

// Exactly one mode may be on. The caller passes the flag of its mode by reference; a local
// variable passed instead leaves all seven flags off, which is how the generic table is opened.
void spreadMode(bool& own) {
  gbSpreadShowsPerformance = gbSpreadShowsComposition = gbSpreadShowsFins =
      gbSpreadShowsProfile = gbSpreadShowsStreamProps = gbSpreadShowsTHX =
          gbSpreadSelectsDesign = false;
  // Has to come after the clearing, since `own` is usually one of the flags just cleared.
  own = true;
}

// Null when no window maker is installed. The arguments are, in order, the sheet's columns and
// rows, the width of its first column and the unit set.
fVranSpread* newSpread(std::int16_t maxCols, std::int16_t maxRows, std::int16_t width0,
                       std::int16_t units) {
  if (!propertyWindowSeam().newSpreadWindow) return nullptr;
  return spreadWindowOf(propertyWindowSeam().newSpreadWindow(maxCols, maxRows, width0, units));
}

// Goes from the stored set of one kind of output to the requested set, and from that to the set
// the sheet displays.
std::int16_t unitsOf(std::int16_t kindSet) { return displayUnitSet(requestedUnitSetOf(kindSet)); }

}  // namespace

// Points are numbered from 1 straight through all streams: with 3 streams of 10 points, stream 2
// owns points 11 to 20. Entry 0 of the arrays is unused, hence the "+ 1" in the sizes. The counts
// are stored in 16 bits, so streams * points may not pass 32767.
void fillProfileStore(int streams, int points) {
  sb_ClearProfileStore();
  gPropStore.giPropStreamCount = std::int16_t(streams);
  const int count = streams * points;
  giProfilePointCount = std::int16_t(count);
  gfProfileDistance.assign(std::size_t(count) + 1, 0);
  gfProfileWallTemp.assign(std::size_t(count) + 1, 0);
  // Indexed by point, stream and property, in that order. A point has values only under its own
  // stream.
  gvProfileData.assign(std::size_t(count) + 1, std::size_t(streams) + 1, kProfilePropCount + 1);
  giProfileFirstPoint.assign(std::size_t(streams) + 1, 0);
  giProfileLastPoint.assign(std::size_t(streams) + 1, 0);
  giProfileStreamDirection.assign(std::size_t(streams) + 1, 1);
  for (int s = 1; s <= streams; ++s) {
    const int first = (s - 1) * points + 1;
    giProfileFirstPoint[std::size_t(s)] = std::int16_t(first);
    giProfileLastPoint[std::size_t(s)] = std::int16_t(first + points - 1);
    for (int k = 0; k < points; ++k) {
      const int p = first + k;
      // Spreads the points evenly from 0 to 2; a single point sits at 0, which avoids dividing by
      // zero. With 10 points the step is 2/9, about 0.222.
      const float x = points > 1 ? 2.0f * float(k) / float(points - 1) : 0.0f;
      // Each stream starts 10 K below the one before and loses 50 K along the tube: stream 1 runs
      // from 350 to 300 K, stream 3 from 330 to 280 K.
      const float t = 360.0f - 10.0f * float(s) - 25.0f * x;
      gfProfileDistance[std::size_t(p)] = x;
      // Holds the same values as property 4 below, so the wall reads alike from either place: 300
      // K at the start and 310 K at the end.
      gfProfileWallTemp[std::size_t(p)] = 300.0f + 5.0f * x;
      auto cell = [&](int property) -> ProfileCell& {
        return gvProfileData.at(std::size_t(p), std::size_t(s), std::size_t(property));
      };
      cell(1) = x;
      cell(2) = t;
      cell(3) = 1.0f - 0.4f * x;
      cell(4) = 300.0f + 5.0f * x;
      cell(5) = 5.0e5f - 2.0e4f * x;
    }
  }
  // One entry more than the streams need: the plot window's wall box comes right after the last
  // stream, as number 4 when there are three streams.
  gbProfileCurveShown.assign(std::size_t(streams) + 2, true);
  gbProfileCurveShown[0] = false;
  // Properties 2 and 4 are both temperatures and share quantity 2. Property 3 is a plain fraction
  // and keeps 0.
  giProfileUnitQty = {};
  giProfileUnitQty[1] = 18;
  giProfileUnitQty[2] = 2;
  giProfileUnitQty[4] = 2;
  giProfileUnitQty[5] = 3;
  for (auto& f : gsProfileFormats)
    f = {"", "", "", ""};
  // The same formats serve all three unit sets, so changing the set changes the numbers but not
  // their decimals.
  for (std::size_t set = 1; set <= 3; ++set) {
    gsProfileFormats[1][set] = "##0.000";
    gsProfileFormats[2][set] = "##0.0";
    gsProfileFormats[3][set] = "0.000";
    gsProfileFormats[4][set] = "##0.0";
    gsProfileFormats[5][set] = "##0.000";
  }
  gsProfileQuantityNames = {};
  gsProfileQuantityNames[1] = "Distance";
  gsProfileQuantityNames[2] = "Temperature";
  gsProfileQuantityNames[3] = "Quality";
  gsProfileQuantityNames[4] = "Wall temperature";
  gsProfileQuantityNames[5] = "Pressure";
}

// Every fin gets the same number of points. The second index of the data is 1 for the Reynolds
// number, 2 for friction and 3 for Colburn j.
void fillFinStore(int fins, int points) {
  sb_ClearFinStore();
  giFinTypeCount = std::int16_t(fins);
  giFinPerfPoints.assign(std::size_t(fins) + 1, std::int16_t(points));
  giFinPerfMaxPoints = std::int16_t(points);
  gfFinPerfData.assign(std::size_t(fins) + 1, 4, std::size_t(points) + 1);
  for (int i = 1; i <= fins; ++i)
    for (int k = 1; k <= points; ++k) {
      // Grows by a factor of 1.6 per point, which spaces the points evenly on a logarithmic axis:
      // 1000, 1600, 2560 and so on. Fin 1 starts with a friction factor of 0.9 * 1000^-0.3, about
      // 0.113.
      const double re = 1000.0 * std::pow(1.6, k - 1);
      gfFinPerfData.at(std::size_t(i), 1, std::size_t(k)) = float(re);
      gfFinPerfData.at(std::size_t(i), 2, std::size_t(k)) = float((0.8 + 0.1 * i) * std::pow(re, -0.3));
      gfFinPerfData.at(std::size_t(i), 3, std::size_t(k)) = float((0.15 + 0.02 * i) * std::pow(re, -0.4));
    }
  gbFinCurveShown.assign(std::size_t(fins) + 1, true);
  gbFinCurveShown[0] = false;
}

// The three extra columns hold the point number, the distance and the wall; the streams follow
// from column 4. The extra row is for the headings.
fVranSpread* openProfileTable(const ProfileSelection& selection) {
  spreadMode(gbSpreadShowsProfile);
  giPlotProfileProp = selection.property;
  gbProfileWallShown = selection.showWall;
  fVranSpread* w = newSpread(std::int16_t(gPropStore.giPropStreamCount + 3),
                             std::int16_t(giProfilePointCount + 1), 700, unitsOf(giProfileUnitSet));
  if (!w) return nullptr;
  ResultsSpreadWindow& view = w->view();
  // A reference into the window's own state: what is set here is what the window's buttons later
  // step from.
  ProfileSelection& s = w->state().profileTable;
  s = selection;
  const std::int16_t requested = requestedUnitSetOf(giProfileUnitSet);
  s.requestedSet = requested;
  s.displaySet = displayUnitSet(requested);
  // Zero means that the caller gave no limit, so the sheet may grow to four button heights above
  // the Close button and to 500 less than the window's width.
  if (s.largestHeight == 0) s.largestHeight = view.bClose().Top() - 4 * view.bClose().Height();
  if (s.largestWidth == 0) s.largestWidth = view.ScaleWidth() - 500;
  s.resize = true;
  for (SpreadControl* c : {&view.bPlot(), &view.bMorePoints(), &view.bFewerPoints()})
    c->Visible(true);
  gobjProfileOutput().SetupSelection(view, s);
  w->Show();
  return w;
}

// Two leading columns come before the points, so the first point stands in column 3. The step
// between points is worked out from the stream and the number of columns and kept in the state
// with them.
fVranSpread* openPerformanceTable(std::int16_t stream, std::int16_t columns) {
  spreadMode(gbSpreadShowsPerformance);
  giPlotStream = stream;
  giPerfVisiblePoints = columns;
  fVranSpread* w = newSpread(std::int16_t(columns + 2), 15, 3400, unitsOf(giProfileUnitSet));
  if (!w) return nullptr;
  ResultsSpreadWindow& view = w->view();
  PerformanceSelection& s = w->state().performanceTable;
  s.stream = stream;
  s.columns = columns;
  s.step = NORVPerformanceOutput::stepFor(stream, columns);
  s.rows = 6;
  s.requestedSet = requestedUnitSetOf(giProfileUnitSet);
  s.displaySet = displayUnitSet(s.requestedSet);
  s.fit = true;
  for (SpreadControl* c : {&view.bNextStream(), &view.bPrevStream(), &view.bMorePoints(),
                           &view.bFewerPoints()})
    c->Visible(true);
  gobjPerformanceOutput().SetupSpread(view, s);
  w->Show();
  return w;
}

// Three columns per fin, one for each stored value; the formats are in the same order, with entry
// 0 unused. The row count passed here covers the points only; the sheet ends up with two heading
// rows more.
fVranSpread* openFinTable() {
  spreadMode(gbSpreadShowsFins);
  fVranSpread* w = newSpread(std::int16_t(3 * giFinTypeCount), std::int16_t(giFinPerfMaxPoints),
                             0, unitsOf(giFinUnitSet));
  if (!w) return nullptr;
  ResultsSpreadWindow& view = w->view();
  view.bPlot().Visible(true);
  gobjFinOutput().SetupSpread(view, {"", "####0", "0.0000", "0.00000"},
                              view.bClose().Top() - 4 * view.bClose().Height(),
                              view.ScaleWidth() - 500);
  w->Show();
  return w;
}

// The table must not be null, as its size is read before the window is made. Entry i of
// designNumbers belongs to sheet column i + 2.
fVranSpread* openDesignSelection(std::shared_ptr<NORVSpreadUtils> table,
                                 const std::vector<std::int16_t>& designNumbers,
                                 const std::string& savedCaseName) {
  spreadMode(gbSpreadSelectsDesign);
  gbDesignSelectOn = true;
  giSelectedDesign = 0;
  // Cancelling the selection puts this name back as the case path.
  gsSavedCaseName = savedCaseName;
  fVranSpread* w = newSpread(std::int16_t(table->Cols() + 2), table->Rows(), table->Col0Width(), 0);
  if (!w) return nullptr;
  // The numbers and the table are both in the window before ChangeUnits fills the sheet and before
  // a click can ask for a design.
  for (std::size_t i = 0; i < designNumbers.size(); ++i)
    w->DesignNumber(int(i), designNumbers[i]);
  w->NORVSpread(table);
  w->Tag = "AltDesigns";
  ResultsSpreadWindow& view = w->view();
  view.tbTitle("To select a design click on the corresponding column");
  w->tbTitle->setVisible(true);
  w->bCancel->setVisible(true);
  table->ChangeUnits(view, view.ssVranSpread(), 1, 1);
  w->Show();
  return w;
}

fVranSpread* openGenericTable(std::shared_ptr<NORVSpreadUtils> table, const std::string& tag) {
  bool noMode = false;
  spreadMode(noMode);
  fVranSpread* w = newSpread(std::int16_t(table->Cols() + 2), table->Rows(), table->Col0Width(),
                             unitsOf(0));
  if (!w) return nullptr;
  w->NORVSpread(table);
  w->Tag = tag;
  ResultsSpreadWindow& view = w->view();
  // A results unit set of 0 or less counts as set 1.
  const std::int16_t requested = giResultsUnitSet > 0 ? giResultsUnitSet : std::int16_t(1);
  table->ChangeUnits(view, view.ssVranSpread(), displayUnitSet(requested), requested);
  w->Show();
  return w;
}

// Properties 2 to 16 have a window slot each, at index property - 2, so the temperature, property
// 2, is in slot 0. The range check guards only that lookup; the plot function has run by then.
fPlotterControl* openProfilePlot(std::int16_t property, bool showWall, std::int16_t tempMode) {
  SpreadWindowState s;
  s.profileProp = property;
  s.profileWallShown = showWall;
  gbProfileWallShown = showWall;
  giProfileTempMode = tempMode;
  spreadProfilePlot(s);
  if (property < 2 || property > 16) return nullptr;
  fPlotterControl* w = plotWindowOfView(gfrmProfilePlotWindows[std::size_t(property - 2)]);
  return w && w->isVisible() ? w : nullptr;
}

// The two flags choose the curve families, one curve per shown fin in each. A window that is
// missing or not visible is reported as null.
fPlotterControl* openFinPlot(bool friction, bool colburn) {
  gbFinPlotFriction = friction;
  gbFinPlotColburn = colburn;
  spreadFinPlot({});
  fPlotterControl* w = plotWindowOfView(gfrmFinPlotWindow);
  return w && w->isVisible() ? w : nullptr;
}

}  // namespace keld::app::propoutput::modeopeners
