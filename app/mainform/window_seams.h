#pragma once
// What the main window reaches in other parts of the program: interfaces that
// those parts' windows implement, and seams for the operations that come with
// later parts. An empty seam is a part not in this build: a command that needs
// it says so in an information box, a start-up step in the trace and the
// status panel.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app::mainform {

// A tabbed input window: stores the values of its current tab when the main
// window loses the focus.
class TabbedInputWindow {
 public:
  virtual ~TabbedInputWindow() = default;
  virtual void frmTabLostFocus() = 0;
};

// The stream physical-property input window (its caption holds "NORV Thermo").
class StreamDataInputWindow {
 public:
  virtual ~StreamDataInputWindow() = default;
  virtual bool Initialized() const = 0;
  virtual bool DataStored() const = 0;
  // True when the window's data went into the case.
  virtual bool StoreData() = 0;
  virtual void Activate() = 0;
};

struct MainFormSeams {
  // The shell's start-up that touches no widget.
  std::function<void()> sb_InitProgram;
  std::function<void(bool bBuildMenu)> sb_InitTabbedForms;
  std::function<void()> sb_ResetInputData;
  // The input mode: TANLOMode set to another value, Toggle and the two
  // availability settings.
  std::function<void(std::int32_t mode)> changeInputMode;
  std::function<void()> Toggle;
  std::function<void(bool)> ThermalModeAvailable;
  std::function<void(bool)> MechanicalModeAvailable;

  // Case files, input reading, the property windows, results, welcome.
  std::function<void(const std::string& path)> sb_ReadInputCards;  // sets gbReadFailed
  std::function<void()> sb_FileNew;
  std::function<bool()> sb_FileSave;  // true when the case was written
  std::function<void()> sb_SelectFirstInputPage;
  // kind 0: a process-stream file; 1 a simulator case; 2 the other package.
  std::function<void(int kind)> sb_OpenInterfaceFile;
  std::function<void(std::int16_t code)> sb_ShowResults;
  // Brings up the stream property window (its Activate) and activates it.
  std::function<void()> showStreamDataInput;
  // Loads, shows and activates the old-style property window.
  std::function<void()> showOldStylePropertyInput;
  // Shows the welcome dialog modal: at start-up with its close button
  // captioned "&Quit " and the program key, from the frame's double click
  // with its Close button enabled.
  std::function<void(bool atStartUp)> showWelcome;
};
MainFormSeams& mainFormSeams();
void resetMainFormSeams();

// The part of the program initialisation this build has, which the
// executable installs as sb_InitProgram until the shell's own is installed:
// the unit tables, the compiled and the physical-property databanks, the
// file extensions (the sizing of the value tables, the case reset, the page
// defaults and the recent files are not in it).
void interimProgramInitialisation();

// The box of a command whose part is not in this build, naming the command
// and its handler.
std::string notInThisBuildText(const std::string& command, const std::string& handler);
void showNotInThisBuild(const std::string& command, const std::string& handler);

}  // namespace keld::app::mainform
