#pragma once
// The program's reference to the thermodynamics input window
// (frmStreamDataInput), which the deck reader and writer, the run and File
// New use. The window (app/streaminput/forms) sets it when the property-input
// command first opens it; until then it is empty.

#include <memory>
#include <string>

namespace keld::app {

class StreamDataInputWindow {
 public:
  virtual ~StreamDataInputWindow() = default;
  virtual bool Initialized() const = 0;  // the window has been set up
  virtual bool DataStored() const = 0;   // its data have been stored into the input
  // Stores the window's data into the input; true when that succeeded.
  virtual bool StoreData() = 0;
  // Discards the window without its close check: a new case or the reading
  // of a case leaves the edits of the case before.
  virtual void Unload() = 0;
  // Whether the window is shown; Activate brings it up and refreshes it.
  virtual bool Visible() const = 0;
  virtual void Activate() = 0;
  // The definitions of its thermodynamics control as XML text (the XML form
  // of the case file keeps them); none by default.
  virtual std::string DefinitionsXML() const { return {}; }
};

// The loaded window, or nothing.
std::unique_ptr<StreamDataInputWindow>& frmStreamDataInput();
// The loaded old-style stream property form (fPPP), or nothing: the same
// interface (Initialized: loaded; DataStored: no unstored edit; StoreData:
// the shown panel saved, the input marked changed, stored).
std::unique_ptr<StreamDataInputWindow>& frmOldStyleProperties();
// Unloads both windows where loaded (the old-style form as cancelled,
// without its component check) and sets the references to nothing.
void sb_UnloadStreamDataInput();

}  // namespace keld::app
