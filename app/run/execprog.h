#pragma once
// The calculation run (module EXECPROG): the run preparation that brings the
// case into a state the engine can run and hands the deck to the engine
// drive, and the drive that makes the one engine call of a run on a worker
// thread and decides what the user sees afterwards.
//
// Paths use "/": the case outputs are gsCaseStem and an extension, the
// numbered scratch files gsTempFolder & "/" & gsCaseName & ".KD0" to ".KD9".

#include <cstdint>
#include <string>

#include "engine/server/interfaces.h"

namespace keld::app {

// The caption of the thermodynamics input window, which a run closes.
inline constexpr const char* kThermoInputCaption = "NORV Thermo - Properties Input";
// The run mode handed to the engine: every output file is written.
inline constexpr std::int32_t kRunModeAllOutputs = 2;
inline constexpr std::uint32_t kErrorLogRed = 255;
// How far the error log lies below the status window's top after a run, twips.
inline constexpr int kErrorLogOffset = 600;

// Runs the current case (iRunRequest: the Run menu entry plus one, which
// only the deck writer would see). Returns at once while a run is in progress.
void sb_RunCalculation(std::int16_t iRunRequest);

// Refreshes gsTempFolder and tests it; false stops the run.
bool fn_bCheckWorkFolder();
// Deletes the case's numbered scratch files in the work folder.
void sb_DeleteScratchOutputs();
// Closes the results windows and removes the case's old output files; false
// stops the run.
bool fn_bUnloadResultsForms();
// Removes one old output file; false when it cannot or may not be removed.
bool fn_bRemoveOutputFile(const std::string& sFile);

// The one engine call of a run: true when the call returned, whatever the
// run's outcome; false when there was no engine or the call failed.
bool sb_RunEngine(engine::server::IEngineRun* objEngine, std::int32_t lRunMode,
                  const std::string& sDeckPath, bool bStreamBank, bool bCompBank);
// After a run that returned with success: the fatal-error test of the status
// text, the results, the error log's place, the databank merges.
void sb_CheckRunStatus(const std::string& sStatus, bool bStreamBank, bool bCompBank);

// The status text reports a fatal error (" FATAL" in its upper-case form).
bool fn_bStatusFatal(const std::string& sStatus);
// The results choice glOutputAfterCalc opens after a good run in the
// calculation mode, -1 for none.
std::int16_t fn_iResultsChoiceAfterRun(std::int32_t outputAfterCalc, std::int16_t calcMode);
// The box's text when the program has no engine.
std::string missingEngineText();

}  // namespace keld::app
