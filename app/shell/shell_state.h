#pragma once
// The application shell's own globals: the start procedure's, the settings
// that the start-up reads (those shared with the services live in
// app/util/program_state.h) and the file extensions. resetShellState() gives
// every one its start value, so tests begin clean.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/server/interfaces.h"
#include "platform/unknown.h"

namespace keld::app {

// The program's title, key and version (major, minor, build as revision, and
// a comment that may say "beta" or "pre-release").
inline constexpr const char* kProgramTitle = "KELD";
// The two letters the file extensions are formed from.
inline constexpr const char* kProgramPrefix = "KD";
inline constexpr std::int16_t kVersionMajor = KELD_VERSION_MAJOR;
inline constexpr std::int16_t kVersionMinor = KELD_VERSION_MINOR;
inline constexpr std::int32_t kVersionBuild = KELD_VERSION_BUILD;
inline constexpr const char* kVersionComment = KELD_VERSION_COMMENT;

// ---- start procedure ----
extern std::string gsNullText60;  // 60 NUL characters
extern bool gbQuitProgram;        // the start-up asked the program to end
extern std::int32_t glSplashTimer;

// ---- settings ----
extern std::int16_t iMechDebug;
extern std::string gsDataDir;
extern std::string gsINISection;  // "M" & program key
extern bool gbHasPropertyBlocks;
extern std::string gsLinkHelpFile;
extern std::string gsDefaultFile;
extern std::string gsViewerFontName;
extern std::string gsViewerFontSize;
extern std::int16_t giTabOrientation;
// The tab orientation the preferences dialog showed when it opened; its
// storing compares the orientation stored with it.
extern std::int16_t giTabOrientationShown;
extern std::string gsDipprPath;
extern std::int32_t glOutputAfterCalc;
// The mechanical-design preferences, in the order the preferences dialog
// keeps them. Read and written only while the mechanical-design link is
// active, which it never is in this program.
struct MechPrefs {
  bool bCustomItemNumbers = false;
  bool bSyncSketch = false;
  bool bMechAutoRun = false;
  bool bThermalCopyWarning = false;
  bool bSettingPlanAfterRun = false;
  bool bCodeCase22xx = false;
  std::int32_t lStartModeNew = 0;
  std::int32_t lStartModeLoad = 0;
  bool bDisableThermal = false;
  bool bThermalUnavailable = false;
  std::int32_t lRunSettingPlan = 0;
};
extern MechPrefs gtMechPrefs;
extern std::string sEngineId;  // the identifier stem of the program's own engine
// The program's own engine (engine-run interface), empty when not created.
using EngineRef = platform::Ref<engine::server::IEngineRun>;
extern EngineRef engine;

// ---- file extensions ----
extern std::string gsInputExt;        // ".KDI"
extern std::string gsLinePrinterExt;  // ".KDL"
extern std::string gsColumn80Ext;     // ".KDT"
extern std::string gsErrorExt;        // ".KDE"
extern std::string gsPropOutExt;      // ".KDP"
extern std::string gsInterfaceExt;    // ".KDF"
extern std::string gsRunDeckExt;      // ".KDA"
extern std::string gsBriefExt;        // ".KDV"
extern bool gbReadingFile;
// Sets the eight extensions from the program prefix.
void sb_SetFileExtensions();

// The run monitor the settings create; its own methods are the run's.
class RunMonitor {
 public:
  void Initialise() {}
};
extern std::shared_ptr<RunMonitor> gobjRunMonitor;

// Creates an object by programmatic identifier (through the registry) and asks
// it for the engine-run interface; empty when that fails. Tests may replace the
// creator; an empty one restores the registry's.
using EngineCreator = std::function<EngineRef(const std::string& progId)>;
EngineCreator setEngineCreator(EngineCreator creator);
EngineRef createEngine(const std::string& progId);

// The development-environment test (fn_bInIDE unless a test replaces it).
std::function<bool()> setInIDETest(std::function<bool()> test);
bool runsInIDE();

void resetShellState();

}  // namespace keld::app
