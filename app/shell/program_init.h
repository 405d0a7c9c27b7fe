#pragma once
// The program's initialisation at start-up: the unit tables, the compiled
// databank with its material lists, the physical-property databank, the sized value tables of the
// property groups with the reset to a new case, the page defaults, the file
// extensions and the recent-file list.

#include <array>
#include <functional>
#include <string>

namespace keld::app {

// Carriage return and line feed, set by sb_InitProgram. (gbSuperscriptUnits
// is gbStdUnitChars of app/util/program_state.h.)
extern std::string gsCrLf;
// The four margins of the graph page set-up.
extern std::array<float, 4> gfPageMargins;

// What sb_InitProgram reaches in parts of the program not in this build yet;
// an empty member is reported through the command line's notInThisBuild.
struct InitProgramServices {
  std::function<void()> sb_LoadRecentFiles;  // the File menu's recent-file list
};
InitProgramServices& initProgramServices();

// The start-up's initialisation. When the program's compiled databank
// (message 85) or the physical-property databank (message 55) cannot be
// loaded it sets gbQuitProgram and stops there: the start-up ends through
// its normal return path, and nothing else is changed.
void sb_InitProgram();
// Sizes the six property value tables for the loaded property databank,
// discarding their contents, then resets the input (sb_ResetInputData).
void sb_DimInputArrays();
// No streams or components; each page margin 72.
void sb_InitPageDefaults();

void resetProgramInit();

}  // namespace keld::app
