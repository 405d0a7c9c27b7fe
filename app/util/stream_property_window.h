#pragma once
// The stream physical-property input window frmStreamDataInput as the
// program's services see it: whether it is set up, whether its data were
// stored into the input, the store itself, the thermodynamics definitions of
// its control and its unload. The window belongs to the stream-property
// windows, which are not in this build yet: until one is installed there is
// no window (frmStreamDataInput() gives nothing), and every caller takes that
// as "not loaded".

#include <string>

namespace keld::app {

class StreamPropertyWindow {
 public:
  virtual ~StreamPropertyWindow() = default;
  virtual bool Initialized() const = 0;
  virtual bool DataStored() const = 0;
  // Stores the window's data into the input; true when that succeeded.
  virtual bool StoreData() = 0;
  // The definitions of its thermodynamics control as XML text.
  virtual std::string DefinitionsXML() const = 0;
  virtual void Unload() = 0;
};

// The loaded window, or nothing.
StreamPropertyWindow* frmStreamDataInput();
// Installs the window (nullptr: none); returns the one replaced.
StreamPropertyWindow* setStreamDataInput(StreamPropertyWindow* window);

}  // namespace keld::app
