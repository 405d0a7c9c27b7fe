#pragma once
// What the main window reaches in other parts of the program: the interface
// the tabbed input windows implement (the stream property input window is
// the program's reference frmStreamDataInput, app/streaminput), and seams for
// the operations that come with later parts. An empty seam is a part not in
// this build: a command that needs it says so in an information box, a
// start-up step in the trace and the status panel.

#include <cstdint>
#include <functional>
#include <string>

#include "app/results/results_reader.h"
#include "app/shell/input_reset.h"
#include "app/shell/program_init.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/forms/child_windows.h"

namespace keld::app::mainform {

// The tabbed input windows' interface (app/util/forms/child_windows.h).
using forms::TabbedInputWindow;

// The shell's start-up steps run through these, so that tests can stand in
// for them; they are the shell's own (app/shell) unless replaced. The Input
// menu's windows are reached through the shell's InputWindowServices
// (app/shell/tabbed_forms.h), which the main window fills.
// The program's deck reader as the command line calls it: the read-error
// flag cleared, the case file read, and a failed read (or a file that is no
// input deck) reported in gbReadFailed.
void readCaseFile(const std::string& path);

// What Save As did.
enum class SaveAsResult { Written, Cancelled, Failed };

// The program's welcome dialog (frmWelcome) over the main window in force.
void showWelcomeDialog(bool atStartUp);

struct MainFormSeams {
  std::function<void()> sb_InitProgram = app::sb_InitProgram;
  std::function<void(bool bBuildMenu)> sb_InitTabbedForms = app::sb_InitTabbedForms;
  std::function<void()> sb_ResetInputData = app::sb_ResetInputData;

  // Case files, input reading, the welcome dialog.
  std::function<void(const std::string& path)> sb_ReadInputCards = readCaseFile;  // sets gbReadFailed
  std::function<void()> sb_FileNew;
  std::function<bool()> sb_FileSave;  // true when the case was written
  // The results menus brought in step with the case's results; until they
  // are built, the results are read when the store does not hold them.
  std::function<void()> sb_EnableResultsMenus = sb_EnsureResultsRead;
  std::function<void()> sb_SelectFirstInputPage;
  // Shows the welcome dialog: at start-up modal, with its close button
  // captioned "&Quit " and the program key; otherwise (Start Project, the
  // frame's double click) modeless, with its Close button enabled and
  // captioned "Cancel". The program's frmWelcome unless replaced.
  std::function<void(bool atStartUp)> showWelcome = showWelcomeDialog;

  // Case files and text output.
  // Opens the named case; a single blank " " asks for the file first.
  std::function<void(const std::string& name)> sb_FileOpen;
  std::function<SaveAsResult()> sb_FileSaveAs;
  // Shows the text viewer of the slot (0 to 7) without modality and brings
  // it to the front; readAgain unloads an instance first so that it reads
  // its file anew.
  std::function<void(std::int16_t slot, bool readAgain)> showTextViewer;
  // The print-files dialog, modal.
  std::function<void()> showPrintFiles;

  // Preferences: the dialog shown modally; true when the input windows must
  // be refreshed (its FormRefreshNeeded).
  std::function<bool()> showPreferences;

  // The calculation run: a run in the mode (1 Calculate All, 2 Check Data
  // Only, 3 Check Heat Load); the error log window, red when the run
  // reported errors; the run status window.
  std::function<void(std::int16_t mode)> sb_RunCalculation;
  std::function<void(bool errors)> showErrorLog;
  std::function<void()> showStatusWindow;

  // Results: the stream property, heat-release and composition tables (the
  // results menus are sb_EnableResultsMenus above).
  std::function<void()> sb_ShowStreamPropOutput;
  std::function<void()> sb_ShowStreamTHXOutput;
  std::function<void()> sb_ShowStreamCompOutput;
};
MainFormSeams& mainFormSeams();
void resetMainFormSeams();

// The box of a command whose part is not in this build, naming the command
// and its handler.
std::string notInThisBuildText(const std::string& command, const std::string& handler);
void showNotInThisBuild(const std::string& command, const std::string& handler);

}  // namespace keld::app::mainform
