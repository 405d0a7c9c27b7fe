/*
 * Defines the shared globals and gives them their start values in one place, resetProgramState. A
 * constant below the definitions runs that reset during static initialisation, and a later call
 * puts a used program back into the same state. The mode globals feed currentModeMask, from which
 * appliesInCurrentMode decides whether a definition counts in the current mode.
 */
#include "app/util/program_state.h"

#include "app/util/outside_components.h"

namespace keld::app {

// The strings and containers must stay above kStarted: globals of one source file are constructed
// in the order they are written, and the reset assigns to these.
std::string gsProgramName, gsProgPrefix, gsProgramFolder, gsUserINI, gsWindowsDir, gsTempFolder,
    gsHelpFile, gsCasePath, gsCaseFile, gsSUDBName, gsCUDBName, gsDecimalSep, gsThousandSep;
std::vector<std::pair<std::string, std::string>> gcolEngines;

std::int16_t giCalcMode;
std::array<std::int16_t, 8> giCalcModeMasks;
std::array<std::string, 8> gsCalcModeNames, gsCalcModeCodes;
std::int16_t giNumCalcModes, giCalcType, giBasicMode;
bool gbFinBlocks, gbNeedPPP;
std::int16_t giStreamCount, giComponentCount;
std::array<std::int16_t, 16> giPressureLevelCounts;
std::int16_t giPressureLevel;
std::int16_t giStream;
bool gbFatalErrorFound, gbReadQRI;
std::int16_t giRecord180Count;
std::array<std::int16_t, 21> giFin710Lines;
std::array<std::array<std::int16_t, 9>, 71> giUnitsCurrentBlocks;
std::int16_t giDataUnitSet, giSuppressWarningMessages, giSuppressWarningsCurrent, giMsgBoxReply,
    giInitProblems;
bool gbInputFatal, gbRunErrorsFlagged, gbLastRunFatal;
bool gbInputChanged, gbCaseModified, gbFileOpened, gbPropertyDataChanged, gbStdUnitChars,
    gbClosingAllForms;
std::int16_t giCurrentStream = 0, giCurrentPressureLevel = 1;
std::int32_t glHelpIndex;
std::int16_t giComboListIndex;
std::int16_t giInputSize, giPositionInTable, giItemIndex;
std::string gsEnumDisplayValue;
std::int16_t giCurrentTabForm;
bool gbFormsClosing;
std::int16_t giRec20Item1, giXSideFluidCode, giRec240Item1;
std::int16_t giXsdbSource;
bool gbXSideStream;
bool gbSimulatorLinkMode;
bool gbResultsAvailable, gbGeomRead;
// The header binds gbPropSectionRead and gbSthxSectionRead to elements 1 and 3, so moving an
// element changes what those names refer to.
std::array<bool, 4> gbStreamTablesRead{};
std::int16_t giCompositionTableCount = 0;
bool gbRunError = false;
std::int16_t giDiagErrors = 0, giOpenFiles = 0;
std::string gsRunStem;
bool gbCaseLoaded = false;
std::int32_t gbExportCaseAs = 0;
std::int16_t giViewerSlot = 0;
std::array<bool, 21> gbProcRead;
PropertyGroup gxtProperty, gxtComp;
SpreadsheetGroup gxtMixtureSprdSht, gxtCompSprdSht;
std::int16_t giPropertyRecordCount, giCompRecordCount, giPropertyItemCount, giCompItemCount;

namespace {
// Runs the reset before main, so the globals hold their start values from the first use.
const bool kStarted = (resetProgramState(), true);
}  // namespace

std::int16_t currentModeMask() {
  // Without this check mode 0 would index position -1, far outside the array once cast to an
  // unsigned size.
  if (giCalcMode < 1 || giCalcMode > 8) return 0;
  return giCalcModeMasks[static_cast<std::size_t>(giCalcMode - 1)];
}

bool appliesInCurrentMode(std::int16_t modeMask) {
  // A mask of 0 means no restriction. With the start masks, 5 (1 + 4) applies in modes 1 and 3,
  // but not in mode 2, where 5 & 2 is 0. When giCalcMode is out of range, only unrestricted
  // definitions apply.
  return modeMask == 0 || (modeMask & currentModeMask()) != 0;
}

// A global added above needs its start value here too, or a second reset leaves the old value in
// it.
void resetProgramState() {
  (void)kStarted;
  resetOutsideComponents();
  gsProgramName = "KELD";
  gsProgPrefix = "KD";
  gsProgramFolder.clear(), gsUserINI.clear(), gsWindowsDir.clear(), gsTempFolder.clear();
  gsHelpFile.clear(), gsCasePath.clear(), gsCaseFile.clear();
  gsSUDBName.clear(), gsCUDBName.clear();
  gsDecimalSep = ".", gsThousandSep = ",";
  gcolEngines.clear();
  giCalcMode = 1;
  // One bit per mode, so that masks can be combined: mode 1 gets 1, mode 4 gets 8 and mode 8 gets
  // 128.
  for (std::size_t m = 0; m < 8; ++m)
    giCalcModeMasks[m] = static_cast<std::int16_t>(1 << m);
  gsCalcModeNames.fill(""), gsCalcModeCodes.fill("");
  giNumCalcModes = 0, giCalcType = 1, giBasicMode = 0;
  gbFinBlocks = false, gbNeedPPP = false;
  giStreamCount = 0, giComponentCount = 0;
  giPressureLevelCounts.fill(0);
  giPressureLevel = 1;
  giStream = 0;
  gbFatalErrorFound = false, gbReadQRI = false;
  giRecord180Count = 0;
  giFin710Lines.fill(0);
  for (auto& row : giUnitsCurrentBlocks)
    row.fill(1);
  giDataUnitSet = 1, giSuppressWarningMessages = 0, giSuppressWarningsCurrent = 0;
  giMsgBoxReply = 0, giInitProblems = 0;
  gbInputFatal = false, gbRunErrorsFlagged = false, gbLastRunFatal = false;
  gbInputChanged = false, gbCaseModified = false, gbFileOpened = false;
  gbPropertyDataChanged = false, gbStdUnitChars = true;
  giCurrentStream = 0, giCurrentPressureLevel = 1;
  gbClosingAllForms = false;
  glHelpIndex = 0, giComboListIndex = 0;
  giInputSize = 0, giPositionInTable = 0, giItemIndex = 0;
  gsEnumDisplayValue.clear();
  giCurrentTabForm = 0, gbFormsClosing = false;
  giRec20Item1 = 0, giXSideFluidCode = 0, gbXSideStream = false, giRec240Item1 = 0;
  gbSimulatorLinkMode = false;
  giXsdbSource = 0;
  gbResultsAvailable = false, gbGeomRead = false;
  gbStreamTablesRead.fill(false), giCompositionTableCount = 0, gbRunError = false;
  giDiagErrors = 0, giOpenFiles = 0;
  gsRunStem.clear();
  gbCaseLoaded = false;
  gbExportCaseAs = 0;
  giViewerSlot = 0;
  gbProcRead.fill(false);
  // New groups bring newly allocated tables instead of emptying the old ones; a shared pointer
  // copied earlier still holds the old table.
  gxtProperty = PropertyGroup{}, gxtComp = PropertyGroup{};
  gxtMixtureSprdSht = SpreadsheetGroup{}, gxtCompSprdSht = SpreadsheetGroup{};
  giPropertyRecordCount = 0, giCompRecordCount = 0, giPropertyItemCount = 0, giCompItemCount = 0;
}

}  // namespace keld::app
