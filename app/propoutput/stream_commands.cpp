/*
 * Opens the stream property, heat-release and composition tables for stream 1, and carries out the
 * buttons and unit list of the results window and the steps of the plot windows. An opener unloads
 * its old window, sets the global mode flags and stream, creates the window and lets the table
 * object fill it. SpreadWindowState::copyAtLoad takes those globals into the window's own state,
 * so they have to be set before the window loads. Later commands work on that state and go to the
 * table object of the window's mode, while plot windows are re-plotted from a copy of their fields
 * plus the shared plot globals.
 */
#include "app/propoutput/stream_commands.h"

#include <algorithm>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_modes.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_tables.h"
#include "app/results/menu/results_menu.h"
#include "app/results/results_store.h"
#include "app/util/number_text.h"
#include "app/util/string_resources.h"

namespace keld::app {

namespace {

// The results windows' unit set over the one the data bring.
std::int16_t sourceUnitSet(std::int16_t dataSet) {
  // A positive giResultsUnitSet wins: with 3 there and 1 from the data the result is 3, with 0
  // there it is 1.
  return giResultsUnitSet > 0 ? giResultsUnitSet : dataSet;
}

// The argument is a reference to one of the seven flags cleared here, so it must be set after the
// clearing; the other order would leave no mode on.
void setModeFlags(bool& own) {
  gbSpreadShowsPerformance = gbSpreadShowsComposition = gbSpreadShowsFins =
      gbSpreadShowsProfile = gbSpreadShowsStreamProps = gbSpreadShowsTHX =
          gbSpreadSelectsDesign = false;
  own = true;
}

// Returns null, after a message, when no window factory is installed. Callers must test for it
// before they store or fill the window.
ResultsSpreadWindow* newSpreadWindow(std::int16_t maxCols, std::int16_t maxRows,
                                     std::int16_t widthColumn0, std::int16_t units) {
  if (!propertyWindowSeam().newSpreadWindow) {
    showWindowNotInThisBuild("results spreadsheet");
    return nullptr;
  }
  return propertyWindowSeam().newSpreadWindow(maxCols, maxRows, widthColumn0, units);
}

// Does nothing for a null window or when the program installs no show hook.
void showSpreadWindow(ResultsSpreadWindow* window) {
  if (window && propertyWindowSeam().showSpreadWindow) propertyWindowSeam().showSpreadWindow(window);
}

// The navigation buttons of a window opened on stream 1.
void openingButtons(ResultsSpreadWindow& w, std::int16_t stream) {
  for (SpreadControl* c : {&w.bNextStream(), &w.bPrevStream(), &w.bNextPressure(),
                           &w.bPrevPressure(), &w.bPlot()})
    c->Visible(true);
  w.bPrevStream().Enabled(true);
  w.bNextStream().Enabled(true);
  // The table opens at the stream's first set, so there is no earlier pressure to go back to.
  w.bPrevPressure().Enabled(false);
  w.bNextPressure().Enabled(true);
  // The two stream tests are independent: with a single stream both hold, and both stream buttons
  // end up disabled.
  if (stream == 1) w.bPrevStream().Enabled(false);
  if (stream == gPropStore.giPropStreamCount) w.bNextStream().Enabled(false);
  if (setsOfStream(stream) == 1) w.bNextPressure().Enabled(false);
}

// The height is the room from the window's top down to the reference control, less the allowance.
// A button at 6000 twips with an allowance of 1500 leaves 4500 for the sheet.
SpreadLayout layoutBelow(const SpreadControl& reference, int allowance, int width) {
  SpreadLayout l;
  l.SpaceForSSHeight = std::int16_t(reference.Top() - allowance);
  l.SpaceForSSWidth = std::int16_t(width);
  l.SSLeft = 250;
  l.SSTop = 225;
  return l;
}

}  // namespace

// The result is a list position, not a property code: with five plottable codes from 3 upward it
// is 2 + 5 = 7. It moves whenever the plottable flags change, so it is worked out again at each
// opening of the property table.
std::int16_t allPropertiesChoice() {
  std::int16_t n = 2;
  for (int code = 3; code <= kPropCodeCount; ++code)
    if (giPropPlottable[std::size_t(code)]) ++n;
  return n;
}

// Both the table and its plot window go first, even when the stream then turns out to have no
// data.
void sb_ShowStreamPropOutput() {
  unloadPropertyWindow(gfrmStreamPropSpread);
  unloadPropertyWindow(gfrmPlotWindow);
  const std::int16_t stream = 1;
  const std::int16_t source = sourceUnitSet(fn_iPropUnitSet());
  const std::int16_t display = displayUnitSet(source);
  // Equal values make the first plot start at "all properties"; the two are kept apart because the
  // plot choice can differ from that position later.
  giPlotAllChoice = giPlotChoice = allPropertiesChoice();
  giPropCurrentSet = 0;
  // Leaving here keeps giPropCurrentSet at 0 and the mode flags as they were, and no window is
  // created.
  if (setsOfStream(stream) == 0) {
    showPropOutputMessage(noDataForStreamText(stream));
    return;
  }
  giPropCurrentSet = firstSetOfStream(stream);

  // Flags, stream and current set come before the window is created, because copyAtLoad reads them
  // from the globals.
  setModeFlags(gbSpreadShowsStreamProps);
  giPlotStream = stream;
  // Liquid and vapour can have different numbers of points, so the longer one sizes the columns: 8
  // and 11 points give 11 + 2 = 13 columns.
  const int points = std::max(liquidPoints(giPropCurrentSet), vapourPoints(giPropCurrentSet));
  ResultsSpreadWindow* w = newSpreadWindow(std::int16_t(points + 2), 12, 3600, display);
  if (!w) return;
  gfrmStreamPropSpread = w;
  w->Caption(streamPressureCaption(stream, giPropCurrentSet, display));
  openingButtons(*w, stream);

  NORVStreamPropOutput& out = gobjStreamPropOutput();
  out.Stream(stream);
  // Four button heights are kept free above the button row. The layout is stored in the table
  // object and also handed over in the draw request below.
  out.layout() = layoutBelow(w->bNextStream(), 4 * w->bNextStream().Height(), w->Width() - 500);
  out.SetupSpread(*w, stream, giPropCurrentSet, 6, 6,
                  SpreadDraw{display, source, out.layout(), false, true});
  showSpreadWindow(gfrmStreamPropSpread);
}

// Unlike the property table, this one opens without a message for a stream that has no sets. The
// plot axes return to 2 and 1 each time the table is opened.
void sb_ShowStreamTHXOutput() {
  unloadPropertyWindow(gfrmTHXSpread);
  unloadPropertyWindow(gfrmThxPlotWindow);
  const std::int16_t stream = 1;
  const std::int16_t source = sourceUnitSet(fn_iPropUnitSet());
  const std::int16_t display = displayUnitSet(source);
  giThxPlotX = 2;
  giThxPlotY = 1;
  const std::int16_t set = firstSetOfStream(stream);

  setModeFlags(gbSpreadShowsTHX);
  giPlotStream = stream;
  ResultsSpreadWindow* w = newSpreadWindow(4, 12, 0, display);
  if (!w) return;
  gfrmTHXSpread = w;
  w->Caption(streamPressureCaption(stream, set, display));
  openingButtons(*w, stream);

  NORVTHXOutput& out = gobjTHXOutput();
  out.Stream(stream);
  out.Pressure(set);
  out.layout() = layoutBelow(w->bNextStream(), 450, w->Width() - 500);
  out.SetupSpread(*w, stream, set, SpreadDraw{display, source, out.layout(), false, true});
  showSpreadWindow(gfrmTHXSpread);
}

// Composition belongs to a stream and not to a pressure level, so no property set is looked up and
// only the stream buttons are shown.
void sb_ShowStreamCompOutput() {
  unloadPropertyWindow(gfrmCompSpread);
  const std::int16_t stream = 1;
  const std::int16_t source = sourceUnitSet(fn_iPropUnitSet());
  const std::int16_t display = displayUnitSet(source);

  setModeFlags(gbSpreadShowsComposition);
  giPlotStream = stream;
  // A list too short to hold the stream counts as 0 instead of being read past its end.
  const auto component = [](const std::vector<std::int16_t>& v) {
    return v.size() > std::size_t(stream) ? int(v[std::size_t(stream)]) : 0;
  };
  // One row per component plus one more: first 3 and last 7 give 5 + 1 = 6 rows. A last component
  // well below the first would make the count negative, so it is held at 0 and one row remains.
  const int rows =
      std::max(0, component(gPropStore.giFracLastComp) - component(gPropStore.giFracFirstComp) + 1) + 1;
  ResultsSpreadWindow* w = newSpreadWindow(7, std::int16_t(rows), 0, display);
  if (!w) return;
  gfrmCompSpread = w;
  w->Caption(fn_sResString(1006) + signedNumberText(stream) + fn_sResString(1050));
  w->bNextStream().Visible(true);
  w->bPrevStream().Visible(true);

  NORVStreamCompOutput& out = gobjStreamCompOutput();
  out.Stream(stream);
  out.layout() = layoutBelow(w->bClose(), 4 * w->bClose().Height(), w->ScaleWidth() - 500);
  out.SetupSpread(*w, stream, SpreadDraw{display, source, out.layout(), false, true});
  showSpreadWindow(gfrmCompSpread);
}

// ---- the window's commands ----

void SpreadWindowState::copyAtLoad() {
  performance = gbSpreadShowsPerformance;
  composition = gbSpreadShowsComposition;
  fins = gbSpreadShowsFins;
  profile = gbSpreadShowsProfile;
  streamProps = gbSpreadShowsStreamProps;
  thx = gbSpreadShowsTHX;
  selectsDesign = gbSpreadSelectsDesign;
  stream = giPlotStream;
  set = giPropCurrentSet;
  allChoice = giPlotAllChoice;
  plotChoice = giPlotChoice;
  profileWallShown = gbProfileWallShown;
  profileProp = giPlotProfileProp;
  // Design selection has no units of its own, so both sets stay 0 and even giResultsUnitSet is not
  // applied.
  if (selectsDesign) {
    displaySet = requestedSet = 0;
    return;
  }
  // The data's set depends on the mode, and giResultsUnitSet may then replace it. A fin window
  // with giFinUnitSet 2 requests 2, or 5 when giResultsUnitSet is 5. The display set is derived
  // last, from the final request.
  std::int16_t u = 0;
  if (performance || profile) u = giProfileUnitSet;
  else if (composition || streamProps || thx) u = fn_iPropUnitSet();
  else if (fins) u = giFinUnitSet;
  u = sourceUnitSet(u);
  requestedSet = u;
  displaySet = displayUnitSet(u);
}

namespace {

// The unit sets a command passes: the unit list's choice while it shows;
// while it is hidden, the sets the window opened with.
SpreadDraw commandDraw(ResultsSpreadWindow& w, const SpreadWindowState& s, int heightSpace,
                       int widthSpace) {
  SpreadDraw d;
  if (w.ComboUnits().Visible()) {
    // List positions count from 0 and unit sets from 1, so the first entry requests set 1.
    d.requestedSet = std::int16_t(w.ComboUnits().ListIndex() + 1);
    d.displaySet = displayUnitSet(d.requestedSet);
  } else {
    d.requestedSet = s.requestedSet;
    d.displaySet = s.displaySet;
  }
  d.layout.SpaceForSSHeight = std::int16_t(heightSpace);
  d.layout.SpaceForSSWidth = std::int16_t(widthSpace);
  d.layout.SSLeft = 250;
  d.layout.SSTop = 225;
  // Commands redraw inside a window the user may have sized.
  d.resize = false;
  return d;
}

// Performance and composition windows measure from bClose, the others from bNextStream. For
// composition and stream properties this is the same height rule as at opening, so a stream step
// keeps the room for the sheet.
SpreadDraw streamDraw(ResultsSpreadWindow& w, const SpreadWindowState& s) {
  SpreadControl& ref = (s.performance || s.composition) ? w.bClose() : w.bNextStream();
  return commandDraw(w, s, ref.Top() - 4 * ref.Height(), w.ScaleWidth() - 500);
}

// Pressure steps keep a fixed 500 twips above bNextStream instead of four button heights, so their
// room for the sheet can differ from that of a stream step.
SpreadDraw pressureDraw(ResultsSpreadWindow& w, const SpreadWindowState& s) {
  return commandDraw(w, s, w.bNextStream().Top() - 500, w.ScaleWidth() - 450);
}

}  // namespace

namespace {

// The performance table's stream step in the command's unit sets; the
// window keeps the stream reached.
void performanceStreamStep(ResultsSpreadWindow& w, SpreadWindowState& s, const SpreadDraw& d,
                           int step) {
  // The performance table steps the stream inside its own selection, so the unit sets go in before
  // the call and the stream is copied out after it. Without the copy the window state would still
  // name the old stream.
  PerformanceSelection& t = s.performanceTable;
  t.displaySet = d.displaySet;
  t.requestedSet = d.requestedSet;
  if (step > 0) gobjPerformanceOutput().NextStream(w, t);
  else gobjPerformanceOutput().PreviousStream(w, t);
  s.stream = t.stream;
}

}  // namespace

// At most one branch runs. The stream and set are handed over from the window's state for the
// table object to step; fin, profile and design windows match no branch and stay as they are.
void spreadNextStream(ResultsSpreadWindow& w, SpreadWindowState& s) {
  const SpreadDraw d = streamDraw(w, s);
  if (s.performance) {
    performanceStreamStep(w, s, d, 1);
  } else if (s.composition) gobjStreamCompOutput().NextStream(w, s.stream, d);
  else if (s.streamProps) gobjStreamPropOutput().NextStream(w, s.stream, s.set, d);
  else if (s.thx) gobjTHXOutput().NextStream(w, s.stream, s.set, d);
}

void spreadPrevStream(ResultsSpreadWindow& w, SpreadWindowState& s) {
  const SpreadDraw d = streamDraw(w, s);
  if (s.performance) {
    performanceStreamStep(w, s, d, -1);
  } else if (s.composition) gobjStreamCompOutput().PreviousStream(w, s.stream, d);
  else if (s.streamProps) gobjStreamPropOutput().PreviousStream(w, s.stream, s.set, d);
  else if (s.thx) gobjTHXOutput().PreviousStream(w, s.stream, s.set, d);
}

// Only stream properties and heat release have pressure levels to step through; other modes fall
// through unchanged.
void spreadNextPressure(ResultsSpreadWindow& w, SpreadWindowState& s) {
  const SpreadDraw d = pressureDraw(w, s);
  if (s.streamProps) gobjStreamPropOutput().NextPressure(w, s.stream, s.set, d);
  else if (s.thx) gobjTHXOutput().NextPressure(w, s.stream, s.set, d);
}

void spreadPrevPressure(ResultsSpreadWindow& w, SpreadWindowState& s) {
  const SpreadDraw d = pressureDraw(w, s);
  if (s.streamProps) gobjStreamPropOutput().PreviousPressure(w, s.stream, s.set, d);
  else if (s.thx) gobjTHXOutput().PreviousPressure(w, s.stream, s.set, d);
}

namespace {

// The point buttons pass the room below bClose; the unit sets as the other
// commands do.
void pointsCommand(ResultsSpreadWindow& w, SpreadWindowState& s, bool fewer) {
  const SpreadDraw d =
      commandDraw(w, s, w.bClose().Top() - 4 * w.bClose().Height(), w.ScaleWidth() - 500);
  if (s.performance) {
    PerformanceSelection& t = s.performanceTable;
    t.displaySet = d.displaySet;
    t.requestedSet = d.requestedSet;
    // The column count lives in a global shared by performance windows, not in this window. At
    // least 2 go in, so a count still at 0 starts from 2.
    t.columns = std::max<std::int16_t>(giPerfVisiblePoints, 2);
    if (fewer) gobjPerformanceOutput().FewerPoints(w, t);
    else gobjPerformanceOutput().MorePoints(w, t);
    // Written back so that the next press continues from the count just reached.
    giPerfVisiblePoints = t.columns;
  } else if (s.profile) {
    ProfileSelection& t = s.profileTable;
    t.displaySet = d.displaySet;
    t.requestedSet = d.requestedSet;
    // The profile table takes its size limits from its own selection, so the room worked out above
    // has to be copied in.
    t.largestHeight = d.layout.SpaceForSSHeight;
    t.largestWidth = d.layout.SpaceForSSWidth;
    if (fewer) gobjProfileOutput().FewerPoints(w, t);
    else gobjProfileOutput().MorePoints(w, t);
  }
}

}  // namespace

void spreadFewerPoints(ResultsSpreadWindow& w, SpreadWindowState& s) { pointsCommand(w, s, true); }
void spreadMorePoints(ResultsSpreadWindow& w, SpreadWindowState& s) { pointsCommand(w, s, false); }

// The state is not updated with the new set; later commands read the choice from the list again
// while it shows. Performance, profile and fin windows are not handled here.
void spreadChangeUnits(ResultsSpreadWindow& w, SpreadWindowState& s) {
  const std::int16_t requested = std::int16_t(w.ComboUnits().ListIndex() + 1);
  // The tag is tested before the mode flags. These tables receive the requested set as the display
  // set too, without a pass through displayUnitSet.
  if (s.tag == "Nozzles" || s.tag == "AltDesigns" || s.tag == "Integration") {
    // The generic table's own unit change; nothing without one.
    if (s.norvSpread) s.norvSpread->ChangeUnits(w, w.ssVranSpread(), requested, requested);
    return;
  }
  if (s.composition) gobjStreamCompOutput().ChangeUnits(requested);
  else if (s.streamProps) gobjStreamPropOutput().ChangeUnits(requested);
  else if (s.thx) gobjTHXOutput().ChangeUnits(requested);
}

namespace {

PlotWindowView* newPlotWindow(bool thx) { return newPlotWindowOfKind(false, false, thx, !thx); }

}  // namespace

// Integration, fin and profile windows leave early for their own plots; the rest handles stream
// properties and heat release. In both, the old plot window is unloaded before the new one is
// made, and the global pointer is set only once a window exists.
void spreadPlot(ResultsSpreadWindow& w, SpreadWindowState& s) {
  if (s.tag == "Integration") {
    sb_ResultsPlotHook();
    return;
  }
  if (s.fins) {
    spreadFinPlot(s);
    return;
  }
  if (s.profile) {
    spreadProfilePlot(s);
    return;
  }
  // The unit sets: the list's choice while it shows, else the window's own;
  // either is kept for the plot window's own re-plots.
  const bool listShown = w.ComboUnits().Visible();
  const std::int16_t requested =
      listShown ? std::int16_t(w.ComboUnits().ListIndex() + 1) : s.requestedSet;
  const std::int16_t display = listShown ? displayUnitSet(requested) : s.displaySet;
  if (s.streamProps) {
    unloadPropertyWindow(gfrmPlotWindow);
    if (setsOfStream(s.stream) == 0) {
      showPropOutputMessage(noDataForStreamText(s.stream));
      return;
    }
    PlotWindowView* plot = newPlotWindow(false);
    if (!plot) return;
    gfrmPlotWindow = plot;
    giPlotStream = s.stream;
    giPlotAllChoice = s.allChoice;
    gobjStreamPropOutput().Plot(*plot, s.plotChoice, s.stream, s.set, s.allChoice, display,
                                requested, true, {}, true, false);
  } else if (s.thx) {
    unloadPropertyWindow(gfrmThxPlotWindow);
    // In contrast to stream properties, this does not stop after the message: the window goes back
    // to the stream in giPlotStream and plots that one.
    if (setsOfStream(s.stream) == 0) {
      showPropOutputMessage(noDataForStreamText(s.stream));
      s.stream = giPlotStream;
    }
    PlotWindowView* plot = newPlotWindow(true);
    if (!plot) return;
    gfrmThxPlotWindow = plot;
    giPlotStream = s.stream;
    giThxPlotX = 2;
    giThxPlotY = 1;
    gobjTHXOutput().Plot(*plot, giThxPlotX, giThxPlotY, s.stream, display, requested, true, {},
                         true, false);
  }
}

// The kind flags are set before the factory runs, so a window can read its kind while it is being
// created. They stay changed even when null is returned.
PlotWindowView* newPlotWindowOfKind(bool fin, bool profile, bool thx, bool streamProp) {
  gbPlotKindFin = fin;
  gbPlotKindProfile = profile;
  gbPlotKindThx = thx;
  gbPlotKindStreamProp = streamProp;
  if (!propertyWindowSeam().newPlotWindow) {
    showWindowNotInThisBuild("plot selection");
    return nullptr;
  }
  return propertyWindowSeam().newPlotWindow();
}

std::int16_t plotRequestedUnitSet() { return sourceUnitSet(fn_iPropUnitSet()); }

// Takes the highest latent point over the stream's sets, so one set with such a point is enough
// for false. A stream without sets gives true.
bool StreamHasNoLatentHeat(std::int16_t stream) {
  int most = 0;
  for (int set = 1; set <= gPropStore.giPropSetCount; ++set)
    if (streamOfSet(set) == stream) most = std::max<int>(most, lastLatentPoint(set));
  return most == 0;
}

void replotPropertyWindow(const PlotWindowFields& f, std::int16_t set) {
  if (f.fin) {
    // Element 0 is unused and f.selected holds 21 entries, so 20 is the highest usable index. The
    // global list only grows: 3 fin types need at least 4 elements.
    const int fins = std::clamp<int>(giFinTypeCount, 0, 20);
    if (gbFinCurveShown.size() < std::size_t(fins) + 1) gbFinCurveShown.resize(std::size_t(fins) + 1);
    for (int i = 1; i <= fins; ++i) gbFinCurveShown[std::size_t(i)] = f.selected[std::size_t(i)];
    spreadFinPlot({});
    return;
  }
  if (f.profile) {
    SpreadWindowState s;
    s.profileProp = f.profileProp;
    giPlotProfileProp = f.profileProp;
    // Must be known before the curves are counted, since the wall adds one: 4 streams with the
    // wall shown give 5 entries, the fifth being the wall.
    gbProfileWallShown = giPlotProfileProp == giProfileWallProp;
    const int n = std::clamp<int>(gPropStore.giPropStreamCount + (gbProfileWallShown ? 1 : 0), 0, 20);
    if (gbProfileCurveShown.size() < std::size_t(n) + 1) gbProfileCurveShown.resize(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) gbProfileCurveShown[std::size_t(i)] = f.selected[std::size_t(i)];
    s.profileWallShown = gbProfileWallShown;
    spreadProfilePlot(s, f.geometry);
    return;
  }
  const std::int16_t requested = plotRequestedUnitSet();
  const std::int16_t display = displayUnitSet(requested);
  if (f.thx) {
    unloadPropertyWindow(gfrmThxPlotWindow);
    PlotWindowView* plot = newPlotWindow(true);
    if (!plot) return;
    gfrmThxPlotWindow = plot;
    // The stream comes from giPlotStream, not from f.stream, and `set` is not used, so a caller
    // that changes the stream must write the global first.
    gobjTHXOutput().Plot(*plot, giThxPlotX, giThxPlotY, giPlotStream, display, requested, true,
                         f.geometry, false, true);
  } else if (f.streamProps) {
    unloadPropertyWindow(gfrmPlotWindow);
    giPlotStream = f.stream;
    giPlotAllChoice = f.allChoice;
    // Makes the level reached the current set, which a results window loaded later copies.
    giPropCurrentSet = set;
    PlotWindowView* plot = newPlotWindow(false);
    if (!plot) return;
    gfrmPlotWindow = plot;
    gobjStreamPropOutput().Plot(*plot, giPlotChoice, f.stream, giPropCurrentSet, f.allChoice,
                                display, requested, true, f.geometry, false, true);
  }
}

void plotWindowPressureStep(const PlotWindowFields& f, int step) {
  if (!f.streamProps) return;
  if (setsOfStream(f.stream) == 0) {
    showPropOutputMessage(noDataForStreamText(f.stream));
    return;
  }
  // Stays at the present set when no further level exists, and the plot is then simply drawn
  // again.
  std::int16_t set = f.set;
  if (step > 0) {
    // Runs downward so that the last match is the nearest higher set. If the stream owns sets 4, 5
    // and 6 and 4 is shown, the loop meets 6, then 5, and ends with 5. The loop for the previous
    // level runs upward for the same reason.
    for (int s = gPropStore.giPropSetCount; s >= f.set + 1; --s)
      if (streamOfSet(s) == f.stream) set = std::int16_t(s);
  } else {
    for (int s = 1; s <= f.set - 1; ++s)
      if (streamOfSet(s) == f.stream) set = std::int16_t(s);
  }
  giPlotStream = f.stream;
  replotPropertyWindow(f, set);
}

void plotWindowStreamStep(const PlotWindowFields& f, int step) {
  // The fields passed in are constant, so the step is made on a copy; geometry and the
  // all-properties position carry over to the new window.
  PlotWindowFields next = f;
  next.stream = std::int16_t(f.stream + step);
  giPlotStream = next.stream;
  if (f.thx) {
    // Without latent heat a Y choice of 4 is changed to 3 before plotting. The change is to the
    // global, so it remains for later streams that do have latent heat.
    if (StreamHasNoLatentHeat(next.stream) && giThxPlotY == 4) giThxPlotY = 3;
    replotPropertyWindow(next, 0);
  } else if (f.streamProps) {
    // A new stream starts at its first set; 0 means it has none, and the current set is then
    // passed on instead.
    const std::int16_t first = firstSetOfStream(next.stream);
    replotPropertyWindow(next, first != 0 ? first : giPropCurrentSet);
  }
}

}  // namespace keld::app
