#include "app/shell/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app {

bool gbCaseFromFile = false;
bool gbReadFailed = false;
bool gbUseStorage = false;
bool gbCommandsEnabled = false;

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Runs a service, or reports it as not in this build.
void run(const std::function<void()>& service, const char* name) {
  if (service) {
    service();
  } else if (commandLineServices().notInThisBuild) {
    commandLineServices().notInThisBuild(name);
  }
}

// A bare file name names a file of the current folder: it is given that
// folder, so that the case has a folder as a path with one has.
std::string withFolder(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return name;
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  if (error || current.empty()) return "./" + name;
  return current == "/" ? "/" + name : current + "/" + name;
}

// The name ends in the program's own input extension (the prefix and "I").
bool ownInputFile(const std::string& name) {
  const std::string extension = "." + upper(gsProgPrefix + "I");
  return name.size() >= extension.size() &&
         upper(name.substr(name.size() - extension.size())) == extension;
}

void setDialogFileName(const std::string& name) {
  if (commandLineServices().setDialogFileName) commandLineServices().setDialogFileName(name);
}

void setCaption(const std::string& name) {
  if (commandLineServices().setMainCaption)
    commandLineServices().setMainCaption(name);
  else
    sb_SetMainCaption(name, "");
}

void readInputCards(const std::string& path) {
  CommandLineServices& s = commandLineServices();
  if (s.sb_ReadInputCards) {
    s.sb_ReadInputCards(path);
  } else {
    if (s.notInThisBuild) s.notInThisBuild("sb_ReadInputCards");
    gbReadFailed = true;
  }
}

// The name of a new case that has no file yet: the dialog's file name in the
// work folder and the window's title.
void nameUntitledCase() {
  setDialogFileName(gsTempFolder + "/Untitled." + gsProgPrefix + "I");
  setCaption("Untitled." + gsProgPrefix + "I");
}

}  // namespace

CommandLineServices& commandLineServices() {
  static CommandLineServices services;
  return services;
}

bool isCommandLineSwitch(const std::string& token) {
  const std::string t = lower(token);
  for (const char* sw : {"/debug", "/trace", "/winprint", "/forceexe", "/embedding", "-embedding",
                         "/automation", "-automation"})
    if (t == sw) return true;
  return false;
}

std::string fn_sCaseArgument(const std::string& line) {
  std::string caseArg;
  if (line.empty() || line.size() > 32000) return caseArg;
  std::int16_t position = 1;
  for (;;) {
    const std::int16_t before = position;
    const std::string token = fn_sGetNextToken(line, position);
    if (token.empty()) break;
    if (isCommandLineSwitch(token)) continue;
    if (token.front() == '"') {
      // From the opening mark to the next one, which may lie beyond blanks.
      const std::size_t open = line.find('"', static_cast<std::size_t>(before - 1));
      const std::size_t close = line.find('"', open + 1);
      const std::size_t end = close == std::string::npos ? line.size() : close;
      caseArg = line.substr(open + 1, end - open - 1);
      position = static_cast<std::int16_t>(std::min(end + 2, line.size() + 1));
    } else {
      // Taken as written: on this file system another letter case names
      // another file.
      caseArg = token;
    }
  }
  return caseArg;
}

bool ParseCommandLine(const std::string& line) {
  CommandLineServices& s = commandLineServices();
  bool bCaseLoaded = false;
  const std::string sCaseArg = withFolder(fn_sCaseArgument(line));
  if (!sCaseArg.empty()) {
    setDialogFileName(sCaseArg);
    if (upper(sCaseArg).find(gsProgPrefix + "I") != std::string::npos) {
      run(s.sb_LoadCompiledDatabank, "sb_LoadCompiledDatabank");
      if (gbHasPropertyBlocks) run(s.sb_LocateDatabanks, "sb_LocateDatabanks");
      run(s.sb_ResetInputData, "sb_ResetInputData");
      run(s.sb_ClearSpecialFlag, "sb_ClearSpecialFlag");
      run(s.sb_EnableInputMenus67, "sb_EnableInputMenus67");
      bCaseLoaded = true;
      gbCaseFromFile = true;
      gbReadFailed = false;
      gbUseStorage = false;
      // A case file of the program's own: its yes/no and enumeration values
      // are checked (and so resolved to their entries) as they are read.
      gbReadQRI = true;
      readInputCards(sCaseArg);
      if (gbReadFailed) {
        if (s.showNormalPointer) s.showNormalPointer();
        // The case that could not be read is not the window's case: the
        // window is named as the new case is, and neither its title nor the
        // dialog's file name keeps the failed file (a later save must not
        // write over it).
        nameUntitledCase();
        run(s.sb_FileNew, "sb_FileNew");
        return false;
      }
      gbCommandsEnabled = true;
    } else {
      ShowMessage(26, 0);
    }
  }
  if (bCaseLoaded) {
    gsCaseFile = sCaseArg;
    if (!fn_bSplitFileName(sCaseArg)) {
      platform::messageBox("Error extracting file names", kProgramTitle, platform::kMbOk);
      return true;
    }
    setCaption(gsCaseName + "." + gsProgPrefix + "I");
    run(s.LoadPosFromINI, "LoadPosFromINI");
    run(s.sb_SelectFirstInputPage, "sb_SelectFirstInputPage");
    return true;
  }
  if (!gsDefaultFile.empty() && fn_bFileExists(gsDefaultFile)) {
    setDialogFileName(gsDefaultFile);
    if (!fn_bSplitFileName(gsDefaultFile)) {
      platform::messageBox("Error extracting file names", kProgramTitle, platform::kMbOk);
      return false;
    }
    setCaption(gsCaseName);
    gbCaseFromFile = true;
    gbUseStorage = false;
    gbReadFailed = false;
    gbReadQRI = ownInputFile(gsDefaultFile);
    readInputCards(gsDefaultFile);
    if (!gbReadFailed) {
      gbCommandsEnabled = true;
      run(s.sb_SelectFirstInputPage, "sb_SelectFirstInputPage");
      return true;
    }
    return false;
  }
  nameUntitledCase();
  return false;
}

void resetCommandLine() {
  gbCaseFromFile = false;
  gbReadFailed = false;
  gbUseStorage = false;
  gbCommandsEnabled = false;
  commandLineServices() = CommandLineServices{};
}

}  // namespace keld::app
