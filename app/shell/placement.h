#pragma once
// The main window's placement between runs (keys "App." in the program's
// section of NORV.ini) and its close and unload: a close during a run is
// refused unless the debug setting allows it, unsaved input is asked about,
// and unloading saves the placement and lets the engine and work files go.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app {

// The placement side of the main window, in twips; states 0 normal,
// 1 minimised, 2 maximised.
class PlacedWindow {
 public:
  virtual ~PlacedWindow() = default;
  virtual std::int16_t WindowState() const = 0;
  virtual void WindowState(std::int16_t state) = 0;
  virtual std::int32_t Width() const = 0;
  virtual void Width(std::int32_t twips) = 0;
  virtual std::int32_t Height() const = 0;
  virtual void Height(std::int32_t twips) = 0;
  virtual std::int32_t Top() const = 0;
  virtual void Top(std::int32_t twips) = 0;
  virtual std::int32_t Left() const = 0;
  virtual void Left(std::int32_t twips) = 0;
  // The screen's width in twips and its twips per pixel.
  virtual std::int32_t ScreenWidth() const = 0;
  virtual std::int32_t TwipsPerPixelX() const = 0;
  virtual std::int32_t TwipsPerPixelY() const = 0;
};

// The case being calculated; not empty while a run is in progress.
extern std::string gsRunningFile;
// The unload mode of a close that came during a run, which the run carries
// out when it has ended; -1 when none is waiting.
extern int giCloseAfterRun;
// Set by a request to end from the system (SIGTERM, SIGINT), which waits on
// no user: the close then asks nothing, and an unsaved case is not saved.
extern bool gbEndWithoutQuestions;

std::string fn_sINIPosPrefix();
void LoadPosFromINI(PlacedWindow& window);
// Whether the user file holds a placement of the main window ("App.Width"
// not negative): false on a first start.
bool fn_bSavedWindowPos();
void sb_DefaultWindowPos(PlacedWindow& window);
void sb_SavePosToINI(const PlacedWindow& window);

// What the close and unload reach in other parts of the program; an empty
// member is skipped (a save that is not in this build fails).
struct CloseServices {
  std::function<void()> unloadOtherWindows;  // all but the main and the properties window
  // The stream property window: initialised and not stored; its store's result.
  std::function<bool()> streamDataUnstored;
  std::function<bool()> storeStreamData;
  std::function<bool()> sb_FileSave;  // true when the case was written
  std::function<void()> unloadAllWindows;
  std::function<void()> releaseStorage;  // LocalStorage, trace and TraceStorage
  std::function<void()> hideBudgetCost;
};
CloseServices& closeServices();

// Returns the cancel flag: true keeps the program open. unloadMode 0 is the
// user's close from the title bar or control menu. During a run the user's
// close is refused with a box; any other close (the session's end, SIGTERM)
// waits in giCloseAfterRun for the run to end, as the engine cannot be cut
// short. With gbEndWithoutQuestions set, no question is asked (an unsaved
// case is not saved).
bool MDIForm_QueryUnload(std::int16_t unloadMode);
void MDIForm_Unload(const PlacedWindow& window);

void resetCloseServices();  // gsRunningFile cleared too

}  // namespace keld::app
