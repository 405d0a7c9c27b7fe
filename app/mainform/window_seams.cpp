/*
 * Keeps the one table of replaceable operations behind the main window, and supplies the default
 * deck reading and the box for a command that has no operation.
 */
#include "app/mainform/window_seams.h"

#include "app/inputfile/deck_reader.h"
#include "app/shell/command_line.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::mainform {

MainFormSeams& mainFormSeams() {
  static MainFormSeams seams;
  return seams;
}

void resetMainFormSeams() { mainFormSeams() = MainFormSeams{}; }

void readCaseFile(const std::string& path) {
  // Cleared first, because a failure left from an earlier file would otherwise be copied into
  // gbReadFailed after a good read.
  gbReadError = false;
  app::sb_ReadInputCards(path);
  gbReadFailed = gbReadError;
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
