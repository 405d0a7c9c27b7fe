#pragma once
// The results menu and the results dispatcher (module KELDResultsMenu): which
// entries of the main window's Output menu can be used for the current case,
// and the one entry through which every results window is opened.
//
// The windows themselves are reached through ResultsWindowServices, which
// the main window fills. A member left empty is a window not in this build:
// the dispatcher says so in an information box ("The <window> window is not
// in this build.") and opens nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app {

// The stream number that the property output windows show.
extern std::int16_t giPropOutputStream;

struct ResultsWindowServices {
  // Each shows its window (not modal), creating it on first use, and gives
  // it the focus.
  std::function<void()> SumPerfForm;  // the one-page performance summary
  std::function<void()> frmKELDOut;   // the detailed results window
  std::function<void()> frmDesign;    // the design results window
  // The main window's full results report.
  std::function<void()> sb_FullResults;
  // The interactive API data sheet: its input-mode setting (False: opened as
  // output, True: as input), then shown, not modal.
  std::function<void(bool bInputMode)> TemaVB;
  // Writes the case's data sheet into a word-processor document; a failure
  // is thrown (std::exception) with its description.
  std::function<void()> TEMAWordOutput;
  // The detailed-results graph window, one instance: showing it loads it
  // (it draws gvDetQuantity from the averages), unloading it discards the
  // graph; Sizing only stores the flag.
  struct DetResultsGraph {
    std::function<void()> Show;
    std::function<void()> Unload;
    std::function<void(bool)> Sizing;
  } frmDetResultsGraph;
  // The fan curve window, not modal.
  std::function<void()> frmFanCurve;
  // The caption and number-format tables of the property output, filled
  // before the first read of the results (skipped while empty).
  std::function<void()> sb_InitPPOutputCaptions;
  std::function<void()> sb_InitPPOutputFormats;
  // Unloads tabbed input form i of gfrmTabForms; an error is thrown and the
  // caller ignores it. Empty: there are no tabbed form windows to unload.
  std::function<void(std::int16_t i)> unloadTabForm;
};
ResultsWindowServices& resultsWindowServices();
// Every member back to empty (tests).
void resetResultsWindowServices();

// "The <window> window is not in this build."
std::string windowNotInThisBuildText(const std::string& window);
// The box of that text (information, OK).
void showWindowNotInThisBuild(const std::string& window);

// Sets the Output menu's entries from the results of the current case,
// reading them first when the store does not hold them.
void sb_EnableResultsMenus();
// Opens the window or starts the action of a results choice: 0 to 8 the
// entries of the Results sub-menu, 101 and 102 the service choices.
void sb_ShowResults(std::int16_t iChoice);
// Extension points that do nothing.
void sb_ResultsPlotHook();
void sb_AfterRunHook();
void sb_ResultsSubMenuHook(std::int16_t Index);

}  // namespace keld::app
