#include "app/shell/placement.h"

#include <filesystem>

#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ini.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

std::int32_t readKey(const char* word) {
  return platform::getProfileInt(gsUserINI, gsINISection, fn_sINIPosPrefix() + word, -1);
}

void writeKey(const char* word, std::int64_t value) {
  platform::writeProfileString(gsUserINI, gsINISection, fn_sINIPosPrefix() + word,
                               std::to_string(value));
}

}  // namespace

std::string gsRunningFile;
int giCloseAfterRun = -1;
bool gbEndWithoutQuestions = false;

std::string fn_sINIPosPrefix() { return "App."; }

void sb_DefaultWindowPos(PlacedWindow& window) {
  const std::int32_t perPixelX = window.TwipsPerPixelX() > 0 ? window.TwipsPerPixelX() : 15;
  const std::int32_t perPixelY = window.TwipsPerPixelY() > 0 ? window.TwipsPerPixelY() : 15;
  if (window.ScreenWidth() / perPixelX <= 800) {
    window.WindowState(2);
    return;
  }
  window.WindowState(0);
  window.Height(500 * perPixelY);
  window.Width(700 * perPixelX);
}

bool fn_bSavedWindowPos() { return readKey("Width") >= 0; }

void LoadPosFromINI(PlacedWindow& window) {
  const std::int32_t width = readKey("Width");
  if (width < 0) {
    sb_DefaultWindowPos(window);
    return;
  }
  switch (readKey("State")) {
  case 0:
    window.WindowState(0);
    window.Width(width);
    window.Height(readKey("Height"));
    window.Top(readKey("Top"));
    window.Left(readKey("Left"));
    window.WindowState(0);
    break;
  case 1: sb_DefaultWindowPos(window); break;
  case 2:
    sb_DefaultWindowPos(window);
    window.WindowState(2);
    break;
  default: break;
  }
}

void sb_SavePosToINI(const PlacedWindow& window) {
  writeKey("Width", window.Width());
  writeKey("Height", window.Height());
  writeKey("Top", window.Top());
  writeKey("Left", window.Left());
  writeKey("State", window.WindowState());
}

CloseServices& closeServices() {
  static CloseServices services;
  return services;
}

bool MDIForm_QueryUnload(std::int16_t unloadMode) {
  CloseServices& s = closeServices();
  if (!gsRunningFile.empty() && unloadMode == 0) {
    std::string text = gsProgramName + " cannot be closed down while a calculation is in progress.";
    int flags = platform::kMbOkCancel;
    if (iMechDebug != 0) {
      text += "\r\rDevelopment mode override: Force shutdown?";
      flags = platform::kMbYesNo;
    }
    text += "\r";
    if (platform::messageBox(text, gsProgramName, flags) != platform::kIdYes) return true;
  }
  if (!gsRunningFile.empty()) {
    giCloseAfterRun = unloadMode;
    return true;
  }
  if (s.unloadOtherWindows) s.unloadOtherWindows();
  if (s.streamDataUnstored && s.streamDataUnstored()) {
    if (s.storeStreamData && s.storeStreamData()) {
      gbInputChanged = true;
    } else {
      gbInputChanged = !gbEndWithoutQuestions &&
                       platform::messageBox("Physical Property data has not been properly stored - save anyway",
                                            gsProgramName, platform::kMbYesNo) == platform::kIdYes;
    }
  }
  if (gbInputChanged && !gbEndWithoutQuestions) {
    const std::int16_t answer = ShowMessage(4, 3);
    if (answer == platform::kIdCancel) return true;
    // A save that fails keeps the program open with its case.
    if (answer == platform::kIdYes && !(s.sb_FileSave && s.sb_FileSave())) return true;
  }
  if (s.unloadAllWindows) s.unloadAllWindows();
  return false;
}

void MDIForm_Unload(const PlacedWindow& window) {
  CloseServices& s = closeServices();
  sb_SavePosToINI(window);
  if (s.releaseStorage) s.releaseStorage();
  engine.reset();
  if (s.hideBudgetCost) {
    try {
      s.hideBudgetCost();
    } catch (...) {
    }
  }
  for (const char* name : {"~TSP.svg", "~TTL.svg"}) {
    const std::string path = gsTempFolder + "/" + name;
    if (fn_bFileExists(path)) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }
}

void resetCloseServices() {
  closeServices() = CloseServices{};
  gsRunningFile.clear();
  giCloseAfterRun = -1;
  gbEndWithoutQuestions = false;
}

}  // namespace keld::app
