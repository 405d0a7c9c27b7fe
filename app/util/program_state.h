#pragma once
// The desktop program's program-wide state: the globals its start-up, main
// window, input windows and services share. Unguarded, as the program runs on
// its user-interface thread. resetProgramState() returns every one to its
// start value, so tests begin clean.
//
// Several windows name one variable differently; each is one variable here,
// under the name of the owning service, the other names in its comment.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::app {

// ---- program identity, folders and files ----
extern std::string gsProgramName;    // the program key, "KELD"
extern std::string gsProgPrefix;     // the two-letter prefix, "KD"
extern std::string gsProgramFolder;  // without a trailing "/"; also gsProgDir
extern std::string gsUserINI;        // the user INI file in the Windows folder
extern std::string gsWindowsDir;     // also gsWinDir
extern std::string gsTempFolder;     // also gsWorkDir, gsWorkFolder
extern std::string gsHelpFile;
extern std::string gsCasePath;
extern std::string gsCaseFile;  // the case file as rebuilt from its folder and name
extern std::string gsSUDBName;  // stream user databank; also gsStreamUDBName
extern std::string gsCUDBName;  // component user databank; also gsCompUDBName, gsCompUserDBName
// The user's decimal and thousands separators: one character each, which in
// UTF-8 may be several bytes (a narrow no-break space).
extern std::string gsDecimalSep;
extern std::string gsThousandSep;
// The engines configuration: engine name -> server name, in the order read.
extern std::vector<std::pair<std::string, std::string>> gcolEngines;
// The line break of the program's messages.
inline const std::string kCrLf = "\r\n";

// ---- case and mode state ----
extern std::int16_t giCalcMode;  // 1 to 8
// Availability masks of the modes, mode m at position m - 1; also
// giCalcModeMask, giModeMask.
extern std::array<std::int16_t, 8> giCalcModeMasks;
// Display names of the modes, mode m at position m - 1; also gsModeNames.
extern std::array<std::string, 8> gsCalcModeNames;
extern std::array<std::string, 8> gsCalcModeCodes;  // also gsModeCodes
extern std::int16_t giNumCalcModes;                 // also giModeCount
extern std::int16_t giCalcType;                     // 1 design, 2 checking, 3 simulation
extern std::int16_t giBasicMode;                    // 1 in basic mode; also gbBasicInput
extern bool gbFinBlocks;
extern bool gbNeedPPP;
// Process streams; also giNumStreams, giNumberOfStreams.
extern std::int16_t giStreamCount;
// Components (at most 20); also giNumComponents, giNumberOfComponents.
extern std::int16_t giComponentCount;
// Pressure levels per stream 0 to 15; also giStreamPressureLevels,
// giNumberOfPressureLevels, giPressureLevels.
extern std::array<std::int16_t, 16> giPressureLevelCounts;
extern std::int16_t giPressureLevel;  // 1-based
// The stream (0-based) of the stream form's data set a sub-form works on.
extern std::int16_t giStream;
extern bool gbFatalErrorFound;
extern bool gbReadQRI;
extern std::int16_t giRecord180Count;
// Record-710 lines per fin 0 to 20, -1 for a fin without; also giFinSetState.
extern std::array<std::int16_t, 21> giFin710Lines;
// Unit set per value set 0 to 70 and record group 0 to 8; also giBlockUnits,
// giBlockUnitSet.
extern std::array<std::array<std::int16_t, 9>, 71> giUnitsCurrentBlocks;
extern std::int16_t giDataUnitSet;  // 1 SI, 2 British, 3 Metric: the data under check
// Contexts without expected-range warnings (1 file read, 2 viewing a tab,
// 4 file save); also giSuppressWarnings.
extern std::int16_t giSuppressWarningMessages;
// The context of the current check (1, 2, 4 or 0); also giWarningContext,
// giFileActivity.
extern std::int16_t giSuppressWarningsCurrent;
// Reply of the last box of the record lookup or an item check; also
// giLastMessageAnswer.
extern std::int16_t giMsgBoxReply;
// Start-up problems: 1 temporary folder, 8 program databank, 16 PPPDB.DAT,
// 32 and 64 the stream and component user databanks.
extern std::int16_t giInitProblems;
extern bool gbInputChanged;
// The case was changed since it was opened or saved: the inlet distribution
// form's store sets it; the case reset clears it.
extern bool gbCaseModified;
// A case file was opened by the file-open commands (read by the item range
// checks).
extern bool gbFileOpened;
// The case read last has fatal input errors: the deck reader sets it (none
// does yet); every read, the deck writer, opening a case and the reset to
// defaults clear it. No run starts while it is set.
extern bool gbInputFatal;
// The last run's status text reported a fatal error.
extern bool gbRunErrorsFlagged;
// The last completed run ended fatally: set and cleared by every run's
// status check, so the data sheets show no values of a fatal run.
extern bool gbLastRunFatal;
// Physical-property input changed; also gbFormDataEdited, gbPPDataChanged.
extern bool gbPropertyDataChanged;
// The stream (from 0) and pressure level (from 1) whose physical properties
// the stream property windows edit; the main stream property window sets
// them before it opens one.
extern std::int16_t giCurrentStream;
extern std::int16_t giCurrentPressureLevel;
// The degree, square and cube signs in unit labels; also gbSuperscriptUnits.
extern bool gbStdUnitChars;
extern bool gbClosingAllForms;
// Help context of the last value fetched; also glItemHelpContext.
extern std::int32_t glHelpIndex;
// Facts about the item the last value get read: input width, quantity index
// of its unit, item-definition index, display text of its choice.
extern std::int16_t giInputSize;
extern std::int16_t giPositionInTable;
extern std::int16_t giItemIndex;
extern std::string gsEnumDisplayValue;
// List index found by the combo fill; also giFoundListIndex.
extern std::int16_t giComboListIndex;

// ---- results of the current case ----
// True while the results store holds the results of the current case's
// results file; a new case, a run, Open and Save As set it False, and
// whatever next needs results reads the file again.
extern bool gbResultsAvailable;
// A geometry section, and the n-th process section, was read by the last read.
extern bool gbGeomRead;
extern std::array<bool, 21> gbProcRead;
// The results file of the current case was read; also gbResultsLoaded.
inline bool& gbResultsRead = gbResultsAvailable;
// The results reader's flags of the property sections: the last read found
// a "%%PROP" (element 1), a "%%FRAC" (2) and a "%%STHX" (3) section, and this
// many "%%FRAC" sections; the shell's names for them below.
extern std::array<bool, 4> gbStreamTablesRead;
extern std::int16_t giCompositionTableCount;
inline bool& gbPropSectionRead = gbStreamTablesRead[1];
inline bool& gbSthxSectionRead = gbStreamTablesRead[3];
inline std::int16_t& giFracSections = giCompositionTableCount;
// The error count of the last read's "%%DIAG" section.
extern std::int16_t giDiagErrors;
// The last run's status reported fatal errors or warnings.
extern bool gbRunError;
// The stem of the case being run (empty when no run is in progress).
extern std::string gsRunStem;
// The number of recently used case files; also giRecentCount.
extern std::int16_t giOpenFiles;
// A case has been read (File Open sets it, File New clears it).
extern bool gbCaseLoaded;
// Non-zero while Save As runs for the main window's Export Case As.
extern std::int32_t gbExportCaseAs;
// The viewer slot the next viewer window loads its file from.
extern std::int16_t giViewerSlot;

// ---- tabbed input forms ----
// The tabbed form last opened from the Input menu (0 at start); also
// gtOpenTabForms' current entry.
extern std::int16_t giCurrentTabForm;
// Set before a tabbed form is unloaded by the window manager; the Input
// menu, the form's Next button and the find-item dialog clear it; also
// gbTabFormRestore.
extern bool gbFormsClosing;

// ---- copies of the governing input values (the input field rules) ----
// R20.1, the application: above 0 a case for which design mode does not apply.
extern std::int16_t giRec20Item1;
// R250.1 less one (0 air, 1 water, 2 a process stream; -1 the program
// default), and whether the X side is a process stream (the code 2).
extern std::int16_t giXSideFluidCode;
extern bool gbXSideStream;
// The program serves a simulator link (an automation client started it for
// one); no start sets it in this build.
extern bool gbSimulatorLinkMode;
// R240.1, the tube-side fouling option.
extern std::int16_t giRec240Item1;
// The fin performance data set (1 to 4) whose format of input data changed
// last: the X-side user databank window copies its entry into that set.
extern std::int16_t giXsdbSource;

// ---- old-style physical-property tables ----
struct PropertyGroup {
  std::shared_ptr<datamodel::RecordTypes> records = std::make_shared<datamodel::RecordTypes>();
  std::shared_ptr<datamodel::ItemTypes> items = std::make_shared<datamodel::ItemTypes>();
  std::shared_ptr<datamodel::EnumTypes> enums = std::make_shared<datamodel::EnumTypes>();
  // Values [stream 0 to 15, position]; sized by the input reset.
  std::shared_ptr<datamodel::DataTypes> data = std::make_shared<datamodel::DataTypes>();
};
// gxtPropertyRecords, gxtPropertyItems, gxtPropertyEnums, gxtPropertyData
extern PropertyGroup gxtProperty;
// gxtCompRecords, gxtCompItems, gxtCompEnums, gxtCompData
extern PropertyGroup gxtComp;
// A property table of one float per cell [stream 0 to 15, position].
struct SpreadsheetGroup {
  std::shared_ptr<datamodel::RecordTypes> records = std::make_shared<datamodel::RecordTypes>();
  std::shared_ptr<datamodel::ItemTypes> items = std::make_shared<datamodel::ItemTypes>();
  std::shared_ptr<datamodel::EnumTypes> enums = std::make_shared<datamodel::EnumTypes>();
  std::shared_ptr<datamodel::SingleTypes> data = std::make_shared<datamodel::SingleTypes>();
};
// gxtMixtureSprdShtRecords, gxtMixtureSprdShtItems, gxtMixtureSprdShtEnums, gfMixtureSprdShtData
extern SpreadsheetGroup gxtMixtureSprdSht;
// gxtCompSprdShtRecords, gxtCompSprdShtItems, gxtCompSprdShtEnums, gfCompSprdShtData
extern SpreadsheetGroup gxtCompSprdSht;
// Records per group; also giPropertyRecCount, giCompRecCount.
extern std::int16_t giPropertyRecordCount;
extern std::int16_t giCompRecordCount;
extern std::int16_t giPropertyItemCount;  // items per pressure level
extern std::int16_t giCompItemCount;      // items per component

// The mask of the current mode (entry giCalcMode - 1 of giCalcModeMasks), 0
// when giCalcMode is outside 1 to 8.
std::int16_t currentModeMask();
// True when a definition of this mode mask applies in the current mode.
bool appliesInCurrentMode(std::int16_t modeMask);

void resetProgramState();

}  // namespace keld::app
