/*
 * Defines the shared mode flags, hand-over values and window variables of the property outputs,
 * and clears or unloads those windows. Unloading runs from sb_ClearPropertyOutput through each
 * variable to the function installed in the seam. forgetPropertyWindow covers the other direction,
 * when a window goes away by itself. A new window variable must be added to the lists in both
 * forgetPropertyWindow and unloadAllPropertyWindows.
 */
#include "app/propoutput/prop_windows.h"

#include <exception>

#include "app/propoutput/profile_output.h"

namespace keld::app {

bool gbSpreadShowsPerformance = false, gbSpreadShowsComposition = false,
     gbSpreadShowsFins = false, gbSpreadShowsProfile = false, gbSpreadShowsStreamProps = false,
     gbSpreadShowsTHX = false, gbSpreadSelectsDesign = false;
bool gbPlotKindFin = false, gbPlotKindProfile = false, gbPlotKindThx = false,
     gbPlotKindStreamProp = false;

std::int16_t giPropCurrentSet = 0;
std::int16_t giPlotAllChoice = 0;
std::int16_t giPlotChoice = 0;
std::int16_t giThxPlotX = 0;
std::int16_t giThxPlotY = 0;
std::int16_t giPlotProfileProp = 0;
bool gbProfileWallShown = false;
std::int16_t giProfileUnitSet = 0, giFinUnitSet = 0, giRedistributorUnitSet = 0;

bool gbDesignSelectOn = false;
std::int16_t giSelectedDesign = 0;
std::string gsSavedCaseName;

ResultsSpreadWindow* gfrmTHXSpread = nullptr;
ResultsSpreadWindow* gfrmStreamPropSpread = nullptr;
ResultsSpreadWindow* gfrmCompSpread = nullptr;
ResultsSpreadWindow* gfrmRedistributorSpread = nullptr;
void* gfrmPlotWindow = nullptr;
void* gfrmThxPlotWindow = nullptr;
void* gfrmFinPlotWindow = nullptr;
std::array<void*, 15> gfrmProfilePlotWindows{};

void forgetPropertyWindow(const void* window) {
  if (!window) return;
  // The scan goes on after a match, so a window named by several variables leaves none of them
  // dangling.
  for (ResultsSpreadWindow** slot :
       {&gfrmTHXSpread, &gfrmStreamPropSpread, &gfrmCompSpread, &gfrmRedistributorSpread})
    if (static_cast<const void*>(*slot) == window) *slot = nullptr;
  for (void** slot : {&gfrmPlotWindow, &gfrmThxPlotWindow, &gfrmFinPlotWindow})
    if (*slot == window) *slot = nullptr;
  for (void*& slot : gfrmProfilePlotWindows)
    if (slot == window) slot = nullptr;
}

PropertyWindowSeam& propertyWindowSeam() {
  static PropertyWindowSeam seam;
  return seam;
}

namespace {

void unloadOpaque(void* window) {
  if (!window || !propertyWindowSeam().unloadWindow) return;
  // Only exceptions derived from std::exception stop here; others reach the caller.
  try {
    propertyWindowSeam().unloadWindow(window);
  } catch (const std::exception&) {
    // A window that will not close is left to the user; the variable lets go.
  }
}

}  // namespace

void unloadPropertyWindow(ResultsSpreadWindow*& window) {
  ResultsSpreadWindow* old = window;
  // Nulled before the unload, so code that runs during the closing already finds the variable
  // empty, and a failure cannot leave the old pointer behind.
  window = nullptr;
  unloadOpaque(old);
}

// A separate overload because a typed pointer variable cannot bind to void*&.
void unloadPropertyWindow(void*& window) {
  void* old = window;
  window = nullptr;
  unloadOpaque(old);
}

void unloadAllPropertyWindows() {
  for (ResultsSpreadWindow** slot :
       {&gfrmTHXSpread, &gfrmStreamPropSpread, &gfrmCompSpread, &gfrmRedistributorSpread})
    unloadPropertyWindow(*slot);
  for (void** slot : {&gfrmPlotWindow, &gfrmThxPlotWindow, &gfrmFinPlotWindow})
    unloadPropertyWindow(*slot);
  for (void*& slot : gfrmProfilePlotWindows)
    unloadPropertyWindow(slot);
}

void sb_ClearPropertyOutput() {
  unloadAllPropertyWindows();
  sb_ClearProfileStore();
}

}  // namespace keld::app
