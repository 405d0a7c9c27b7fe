#include "app/shell/shell_state.h"


#include "app/util/program_state.h"
#include "app/util/services/file_helpers.h"
#include "platform/automation.h"

namespace keld::app {

std::string gsNullText60;
bool gbQuitProgram = false;
std::int32_t glSplashTimer = 0;

std::int16_t iMechDebug = 0;
std::string gsDataDir;
std::string gsINISection;
bool gbHasPropertyBlocks = true;
std::string gsLinkHelpFile;
std::string gsDefaultFile;
std::string gsViewerFontName;
std::string gsViewerFontSize;
std::int16_t giTabOrientation = 0;
std::int16_t giTabOrientationShown = 0;
std::string gsDipprPath;
std::int32_t glOutputAfterCalc = 0;
MechPrefs gtMechPrefs;
std::string sEngineId;
EngineRef engine;

std::string gsInputExt;
std::string gsLinePrinterExt;
std::string gsColumn80Ext;
std::string gsErrorExt;
std::string gsPropOutExt;
std::string gsInterfaceExt;
std::string gsRunDeckExt;
std::string gsBriefExt;
bool gbReadingFile = false;
std::shared_ptr<RunMonitor> gobjRunMonitor;

namespace {

EngineRef registryEngineCreator(const std::string& progId) {
  EngineRef created;
  if (platform::failed(platform::createObject(progId, created))) created.reset();
  return created;
}

EngineCreator& engineCreator() {
  static EngineCreator creator = registryEngineCreator;
  return creator;
}

std::function<bool()>& inIDETest() {
  static std::function<bool()> test = fn_bInIDE;
  return test;
}

}  // namespace

void sb_SetFileExtensions() {
  const std::string p = "." + gsProgPrefix;
  gsInputExt = p + "I";
  gsLinePrinterExt = p + "L";
  gsColumn80Ext = p + "T";
  gsErrorExt = p + "E";
  gsPropOutExt = p + "P";
  gsInterfaceExt = p + "F";
  gsRunDeckExt = p + "A";
  gsBriefExt = p + "V";
}

EngineCreator setEngineCreator(EngineCreator creator) {
  EngineCreator old = std::move(engineCreator());
  engineCreator() = creator ? std::move(creator) : EngineCreator(registryEngineCreator);
  return old;
}

EngineRef createEngine(const std::string& progId) { return engineCreator()(progId); }

std::function<bool()> setInIDETest(std::function<bool()> test) {
  std::function<bool()> old = std::move(inIDETest());
  inIDETest() = test ? std::move(test) : std::function<bool()>(fn_bInIDE);
  return old;
}

bool runsInIDE() { return inIDETest()(); }

void resetShellState() {
  gsNullText60.clear();
  gbQuitProgram = false;
  glSplashTimer = 0;
  iMechDebug = 0;
  gsDataDir.clear();
  gsINISection.clear();
  gbHasPropertyBlocks = true;
  gsLinkHelpFile.clear();
  gsDefaultFile.clear();
  gsViewerFontName.clear();
  gsViewerFontSize.clear();
  giTabOrientation = 0;
  giTabOrientationShown = 0;
  gsDipprPath.clear();
  glOutputAfterCalc = 0;
  gtMechPrefs = MechPrefs{};
  sEngineId.clear();
  engine.reset();
  for (std::string* ext : {&gsInputExt, &gsLinePrinterExt, &gsColumn80Ext, &gsErrorExt,
                           &gsPropOutExt, &gsInterfaceExt, &gsRunDeckExt, &gsBriefExt})
    ext->clear();
  gbReadingFile = false;
  gobjRunMonitor.reset();
}

}  // namespace keld::app
