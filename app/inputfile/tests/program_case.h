#pragma once
// The program started as it starts for its user, for the deck tests and the
// reader's fuzz target: KELDDB.DAT and PPPDB.DAT copied into a program folder
// of the test's own, then the start-up's initialisation (sb_InitProgram: the
// unit tables, the compiled databank with its material lists, the property
// databank, the sized property tables and the reset to a new case). Every
// read after it starts from the shell's reset (sb_ResetInputData).

#include <filesystem>
#include <string>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/shell/databanks.h"
#include "app/shell/input_reset.h"
#include "app/shell/program_init.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"

namespace keld::app::testing {

// Copies the two databanks into `folder`, makes it the program folder and
// starts the program there; false when the start-up failed.
inline bool startProgram(const std::string& folder, const std::string& bank,
                         const std::string& ppp) {
  namespace fs = std::filesystem;
  gsProgramName = "KELD";
  gsProgPrefix = "KD";
  gsProgramFolder = folder;
  gsUserINI = folder + "/NORV.ini";
  gbHasPropertyBlocks = true;
  fs::copy_file(bank, programDatabankPath(), fs::copy_options::overwrite_existing);
  fs::copy_file(ppp, folder + "/PPPDB.DAT", fs::copy_options::overwrite_existing);
  sb_InitProgram();
  return !gbQuitProgram && fn_objItems()->Count() > 0;
}

// The shell state the start-up leaves, back to its start values.
inline void resetProgramStart() {
  resetDatabankGroups();
  resetInputResetState();
  resetProgramInit();
}

}  // namespace keld::app::testing
