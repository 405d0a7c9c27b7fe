#include "app/mainform/window_seams.h"

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/shell/databanks.h"
#include "app/shell/shell_state.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::mainform {

MainFormSeams& mainFormSeams() {
  static MainFormSeams seams;
  return seams;
}

void resetMainFormSeams() { mainFormSeams() = MainFormSeams{}; }

void interimProgramInitialisation() {
  app::MainForm().StatusCaption("Initializing...");
  sb_InitUnitTables();
  sb_LoadCompiledDatabank();
  if (gbHasPropertyBlocks) sb_LocateDatabanks();
  sb_SetFileExtensions();
  app::MainForm().StatusCaption("");
}

std::string notInThisBuildText(const std::string& command, const std::string& handler) {
  return "The command \"" + command + "\" (" + handler + ") is not in this build.";
}

void showNotInThisBuild(const std::string& command, const std::string& handler) {
  platform::messageBox(notInThisBuildText(command, handler),
                       gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

}  // namespace keld::app::mainform
