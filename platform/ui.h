#pragma once
// What code below the desktop program needs of a user interface: one
// process-wide, replaceable prompt for message boxes, and the busy pointer.
// Library code never shows a box of its own; it calls the prompt.

#include <functional>
#include <string>

namespace keld::platform {

// Message-box styles as the standard flag values: buttons in the low nibble,
// the icon in the next one.
enum MessageBoxFlags : int {
  kMbOk = 0,
  kMbOkCancel = 1,
  kMbYesNoCancel = 3,
  kMbYesNo = 4,
  kMbIconStop = 16,
  kMbIconQuestion = 32,
  kMbIconExclamation = 48,
  kMbIconInformation = 64,
  // The default button when it is not the first.
  kMbDefButton2 = 0x100,
  kMbDefButton3 = 0x200,
};
// The buttons a box returns.
enum MessageBoxAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// A prompt shows the box (text, title, flags) and returns the button pressed.
using Prompt = std::function<int(const std::string& text, const std::string& title, int flags)>;

// Shows a box through the prompt in force.
int messageBox(const std::string& text, const std::string& title, int flags);
// Installs a prompt and returns the one it replaces (an empty one restores the default).
Prompt setPrompt(Prompt prompt);
// The default prompt of a headless host: writes the title and text to
// standard error and answers the box's default (first) button at once.
int headlessPrompt(const std::string& text, const std::string& title, int flags);
// The default button of a box with these flags.
int defaultButton(int flags);

// The busy (hourglass) pointer: shown while at least one holder is alive.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};
bool busyPointerShown();

}  // namespace keld::platform
