/*
 * Carries out window commands through program-wide globals and installable callbacks. A cell click
 * moves giSelectedDesign, which closing the window later hands to sb_MechHookArg before the case
 * is saved, while cancelling puts gsSavedCaseName back as the case path. The redistributor, fin
 * and profile commands unload the window held in a global slot, obtain a new one, store it in the
 * slot and let a table or plot object fill it; a null window ends the command quietly. The table
 * and the profile plot take their units from giResultsUnitSet when it is above 0, else from the
 * unit set of their own kind.
 */
#include "app/propoutput/spread_modes.h"

#include "app/propoutput/profile_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/stream_tables.h"
#include "app/results/results_store.h"
#include "app/shell/special_code.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"

namespace keld::app {

// One instance, made on first use, is returned by reference so that installed callbacks stay in
// force. Callers test a member before calling it, because calling an empty std::function throws.
DesignAdoptionSeam& designAdoptionSeam() {
  static DesignAdoptionSeam seam;
  return seam;
}

namespace {

void columnColour(ResultsSheet& sheet, int col, std::uint32_t colour) {
  // Col and Row choose what BackColor acts on, so they come first; row -1 stands for the whole
  // column.
  sheet.Col(col);
  sheet.Row(-1);
  sheet.BackColor(colour);
}

}  // namespace

void spreadCellClick(ResultsSpreadWindow& w, SpreadWindowState& s, int col, int /*row*/) {
  // Columns 1 and 2 hold labels and units, so design 1 is in column 3 and a click on column 5
  // selects design 3.
  if (!s.selectsDesign || !gbDesignSelectOn || col <= 2 || col - 2 == giSelectedDesign) return;
  ResultsSheet& sheet = w.ssVranSpread();
  // The old column is found from giSelectedDesign, so it is turned white before that value
  // changes.
  if (giSelectedDesign >= 1) columnColour(sheet, giSelectedDesign + 2, kWhiteColour);
  giSelectedDesign = std::int16_t(col - 2);
  const std::size_t index = std::size_t(giSelectedDesign);
  // The title shows the design's own number from designNumbers; a missing entry or a 0 falls back
  // to the position of the column.
  const std::int16_t number = index < s.designNumbers.size() ? s.designNumbers[index] : 0;
  w.tbTitle("To select a design click on the corresponding column\r\n"
            "The currently selected design is number " +
            signedNumberText(number != 0 ? number : giSelectedDesign));
  columnColour(sheet, col, kSelectedDesignColour);
}

bool spreadClose(ResultsSpreadWindow& /*w*/, SpreadWindowState& s) {
  if (!s.selectsDesign) return true;
  DesignAdoptionSeam& seam = designAdoptionSeam();
  giCalcMode = 2;
  if (seam.setMainCaption) seam.setMainCaption(gsCasePath, gsSavedCaseName);
  if (seam.updateRecentFiles) seam.updateRecentFiles();
  gbResultsRead = false;
  // Only this step can keep the window open: a failed split returns before the forms are unloaded,
  // the design is passed on and the case is saved.
  if (seam.splitFileName && !seam.splitFileName(gsCasePath)) {
    showPropOutputMessage("Error extracting file names");
    return false;
  }
  if (seam.unloadResultsForms) seam.unloadResultsForms();
  sb_MechHookArg(giSelectedDesign);
  if (seam.fileSave) seam.fileSave();
  return true;
}

void spreadCancel(SpreadWindowState& /*s*/) {
  // With the flag off, spreadCellClick ignores further clicks.
  gbDesignSelectOn = false;
  if (designAdoptionSeam().setMainCaption) designAdoptionSeam().setMainCaption(gsSavedCaseName, gsCasePath);
  gsCasePath = gsSavedCaseName;
}

std::string gsRedistributorCaption;
std::int16_t giRedistributorCount = 0;
NORVSpreadUtils::Items gobjRedistributorItems;
std::vector<std::int16_t> giRedistributorUnitQty;
NORVSpreadUtils::Formats gsRedistributorFormats;
std::vector<std::string> gsRedistributorRowLabels;
// InitSpread shows a row only if its element here exists and is not 0, so a list that is empty or
// too short hides rows.
std::vector<std::int16_t> giRedistributorInclude;

void spreadRedistributors(SpreadWindowState& s) {
  if (!s.norvSpread) return;
  NORVSpreadUtils& table = *s.norvSpread;
  unloadPropertyWindow(gfrmRedistributorSpread);
  if (!propertyWindowSeam().newSpreadWindow) {
    showWindowNotInThisBuild("results spreadsheet");
    return;
  }
  const std::int16_t requested = giResultsUnitSet >= 1 ? giResultsUnitSet : giRedistributorUnitSet;
  const std::int16_t display = displayUnitSet(requested);
  // The two extra columns are for the row labels and units.
  ResultsSpreadWindow* w = propertyWindowSeam().newSpreadWindow(
      std::int16_t(giRedistributorCount + 2), 21, 3000, display);
  if (!w) return;
  gfrmRedistributorSpread = w;
  w->Caption(gsRedistributorCaption);
  // A heading of " " tells InitSpread to leave out the heading row, so the data starts in sheet
  // row 1.
  const std::vector<std::string> headings(std::size_t(std::max<int>(0, giRedistributorCount)) + 1, " ");
  const auto height = std::int16_t(w->bClose().Top() - 4 * w->bClose().Height());
  const auto width = std::int16_t(w->ScaleWidth() - 500);
  table.InitSpread(*w, w->ssVranSpread(), display, requested, 3000, giRedistributorCount, 21, 21,
                   headings, gobjRedistributorItems, giRedistributorUnitQty, gsRedistributorFormats,
                   gsRedistributorRowLabels, giRedistributorInclude, height, width, 250, 225,
                   false);
  if (propertyWindowSeam().showSpreadWindow) propertyWindowSeam().showSpreadWindow(w);
}

std::int16_t requestedUnitSetOf(std::int16_t kindUnitSet) {
  return giResultsUnitSet > 0 ? giResultsUnitSet : kindUnitSet;
}

void spreadFinPlot(const SpreadWindowState& /*s*/, const PlotGeometry& geometry) {
  // The slot is overwritten below, so the earlier window is unloaded while the slot still refers
  // to it.
  unloadPropertyWindow(gfrmFinPlotWindow);
  PlotWindowView* plot = newPlotWindowOfKind(true, false, false, false);
  if (!plot) return;
  gfrmFinPlotWindow = plot;
  gobjFinOutput().Plot(*plot, geometry);
}

void spreadProfilePlot(const SpreadWindowState& s, const PlotGeometry& geometry) {
  const int property = s.profileProp;
  // The profile plot windows hold properties 2 to 16.
  if (property < 2 || property > 16) return;
  // Property 2 uses slot 0 and property 16 slot 14, so each property keeps a plot window of its
  // own.
  void*& slot = gfrmProfilePlotWindows[std::size_t(property - 2)];
  unloadPropertyWindow(slot);
  giPlotProfileProp = std::int16_t(property);
  PlotWindowView* plot = newPlotWindowOfKind(false, true, false, false);
  if (!plot) return;
  slot = plot;
  // With giResultsUnitSet 5 the requested set is 5 and the display set 2: British units, but
  // temperatures in kelvin.
  const std::int16_t requested = requestedUnitSetOf(giProfileUnitSet);
  gobjProfileOutput().Plot(*plot, std::int16_t(property), s.profileWallShown, giProfileTempMode,
                           displayUnitSet(requested), requested, geometry);
}

}  // namespace keld::app
