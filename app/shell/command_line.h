#pragma once
// The command line: its switches and ParseCommandLine, which opens the case it
// names, or else the default case, or else names a new untitled case.

#include <functional>
#include <string>

namespace keld::app {

// The reader's flags and the command state the opened case sets.
extern bool gbCaseFromFile;
extern bool gbReadFailed;
extern bool gbUseStorage;
extern bool gbCommandsEnabled;

// What ParseCommandLine reaches in other parts of the program. An empty member
// is a part not in this build: the call says so through notInThisBuild, and a
// missing reader counts as a failed read.
struct CommandLineServices {
  std::function<void(const std::string&)> setDialogFileName;  // vbx_CommonDialog.FileName
  std::function<void()> sb_LoadCompiledDatabank;
  std::function<void()> sb_LocateDatabanks;
  std::function<void()> sb_ResetInputData;
  std::function<void()> sb_ClearSpecialFlag;
  std::function<void()> sb_EnableInputMenus67;
  std::function<void(const std::string& path)> sb_ReadInputCards;  // sets gbReadFailed
  std::function<void()> sb_FileNew;
  std::function<void(const std::string& name)> setMainCaption;  // sb_SetMainCaption's
  std::function<void()> LoadPosFromINI;
  std::function<void()> sb_SelectFirstInputPage;
  std::function<void()> showNormalPointer;
  // Reports a part that is not in this build (the trace and the status panel).
  std::function<void(const std::string& part)> notInThisBuild;
};
CommandLineServices& commandLineServices();

// The switches that ParseCommandLine skips.
bool isCommandLineSwitch(const std::string& token);
// The case name of the command line: the last name; one in double quotation
// marks is taken as written up to the closing mark, and so is an unquoted one.
std::string fn_sCaseArgument(const std::string& commandLine);

// Returns true when a case was opened from the command line or the default
// case, which keeps the welcome dialog closed.
bool ParseCommandLine(const std::string& commandLine);

void resetCommandLine();

}  // namespace keld::app
