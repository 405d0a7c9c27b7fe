#pragma once
// The case-file commands of the main window (module FILEMGMT): File New, File
// Open with the imports of older input files (".K5I"), plate-fin input files
// (".PXI") and older output files (".K5W", through the file converter), File
// Save and File Save As, and the handlers of the File menu that call them.
// The current case is the path the main window's file dialog holds
// (MainWindowServices::CaseFilePath); the commands leave the path of the
// current case in it.
//
// A save that did not write the case changes nothing: the changed state, the
// name, the caption and the recent-file list stay as they were, and a command
// that asked for the save first (New, Open) ends there.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app {

// What the commands reach in the windows above them. An empty member is a
// window not in this build: the command goes on without it (the input
// diagram says so in the status panel).
struct CaseFileServices {
  // The main window's File New (a cancelled open with no case open starts one).
  std::function<void()> FileNew_Click;
  // Shows the input diagram of the exchanger (ViewDiagram_Click).
  std::function<void()> ViewDiagram_Click;
  // Releases the main window's results viewer (objViewer) and full-results
  // report object (objFullResults).
  std::function<void()> releaseResultsViewer;
  std::function<void()> releaseFullResults;
  // Empties the thermodynamics configuration text of the case.
  std::function<void()> clearThermoConfiguration;
  // Closes the run's windows (the status window and the error log), which
  // belong to the case whose run they show.
  std::function<void()> closeRunWindows;
  // Closes every window that shows the last run's results (the summary,
  // the full results, the detailed results, the output viewers, ...).
  std::function<void()> closeResultWindows;
};
CaseFileServices& caseFileServices();
void resetCaseFileServices();

// The identifier of the converter of older output files.
inline constexpr const char* kFileConverterId = "KELD.Fileconverter";
// The status text while no input diagram can be shown.
inline constexpr const char* kNoInputDiagramText = "Input diagram: not available yet";

// The untitled case of the work folder: gsTempFolder & "/Untitled.KDI".
std::string untitledCasePath();
// The input extension, "." & prefix & "I".
std::string inputExtension();
// True when the path's extension is the input extension in any letter case.
bool hasInputExtension(const std::string& path);

void sb_FileNew();
// Opens a case: " " asks for the file with the dialog, any other text is the
// path to open.
void sb_FileOpen(const std::string& sFileName);
// True when the case was written (under its name or, through Save As, a new one).
bool sb_FileSave();
enum class SaveAsOutcome { Written, Cancelled, Failed };
SaveAsOutcome sb_FileSaveAs();
// Shows the input diagram after a case was opened.
void sb_ShowInputDiagram();

// The File menu's handlers. FileNew_Click asks about unsaved changes (a
// save that does not write the case ends it) and starts the guided input.
void FileNew_Click();
void FileOpen_Click();
void FileSave_Click();
void FileSaveAs_Click();
// Opens the recent-file entry Index (1 to 10) by its caption.
void FileControlArray_Click(std::int16_t Index);

// The test whether a case file can be written that creates nothing: an
// existing file is tried for writing, a missing one by its folder.
bool fn_bCaseFileWritable(const std::string& path);

}  // namespace keld::app
