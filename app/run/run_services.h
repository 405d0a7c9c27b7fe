#pragma once
// What the calculation run reaches outside itself: the status window, the
// error log, the open windows, the main window, and the main thread's event
// queue and its wait for the end of a run. The main window fills these (the
// run forms fill the status window's and the error log's members); tests fill
// them with recorders. An empty member is a window that is not there: setting
// it does nothing and reading it gives an empty or zero value.
//
// The engine runs on a worker thread. Whatever the worker has to say to the
// windows it posts to the main thread, in order; the main thread waits in
// waitForRunEnd until the end of the run has arrived behind every line.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/inputfile/deck_writer.h"

namespace keld::app {

// A window's placement, twips.
struct RunRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// One window of the program's open-window list (the main window first).
struct OpenWindow {
  std::string caption;
  std::string tag;
  std::function<void()> unload;
};

struct RunWindowServices {
  // ---- the status window Status ----
  // Loads the window when needed and shows it modeless.
  std::function<void()> showStatus;
  std::function<void()> unloadStatus;
  // The progress box txtProgress: its whole text (line breaks as CR LF),
  // replacing it, the caret, and the window's repaint at once.
  std::function<std::string()> statusText;
  std::function<void(const std::string&)> setStatusText;
  std::function<void(int)> setStatusSelStart;
  std::function<void()> refreshStatus;
  // The captions lab_Progress (step), Lab_FileName (file), lblProgress.
  std::function<void(const std::string&)> setStepCaption;
  std::function<void(const std::string&)> setFileCaption;
  std::function<void(const std::string&)> setProgressCaption;
  std::function<RunRect()> statusRect;

  // ---- the error log ErrorLog ----
  std::function<RunRect()> errorLogRect;
  std::function<void(const RunRect&)> moveErrorLog;
  std::function<void(std::uint32_t colour)> errorLogBackColor;  // 0xBBGGRR
  std::function<void()> showErrorLog;
  // Puts the error log behind every other child window.
  std::function<void()> errorLogToBack;

  // ---- the open windows, the main window first ----
  std::function<std::vector<OpenWindow>()> openWindows;
  // Unloads the design window, which carries no results tag, unless the run
  // is the window's own.
  std::function<void()> unloadDesignWindow;

  // ---- the main window ----
  std::function<void(bool)> mainEnabled;
  std::function<int()> mainClientHeight;
  std::function<void(bool busy)> busyPointer;
  std::function<void()> beep;
  // The Output menu's frame (results menus and the results read).
  std::function<void()> OP_Click;
  // Saves the case; true when it was written. The main window's file dialog
  // then holds its path (caseFilePath).
  std::function<bool()> sb_FileSave;
  std::function<std::string()> caseFilePath;
  // Carries out a close of the main window that was asked for during the run.
  std::function<void(int unloadMode)> closeMain;

  // ---- the main thread ----
  // Queues a call to the main thread; callable from any thread, calls run in
  // the order posted. Empty: the run's own queue (RunEventQueue).
  std::function<void(std::function<void()>)> post;
  // Runs the main thread's events until done() is true. Empty: the run's own
  // queue is worked off.
  std::function<void(const std::function<bool()>& done)> waitForRunEnd;
};
RunWindowServices& runWindowServices();
void resetRunWindowServices();

// The run's own event queue, for a host without an event loop: post from any
// thread, and runUntil on the main thread runs the posted calls in order
// until done() holds.
class RunEventQueue {
 public:
  void post(std::function<void()> call);
  void runUntil(const std::function<bool()>& done);

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> calls_;
};
RunEventQueue& runEventQueue();

// Posts through the services, or the run's own queue.
void postToMainThread(std::function<void()> call);
void waitOnMainThread(const std::function<bool()>& done);

// What the run preparation calls that a test may stand in for: the
// temporary folder and the deck writer.
struct RunSeams {
  std::function<std::string()> tempDir;
  std::function<DeckWriteResult(const std::string& path)> writeRunDeck;
};
RunSeams& runSeams();
void resetRunSeams();

}  // namespace keld::app
