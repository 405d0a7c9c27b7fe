#pragma once
// The desktop prompt: the Qt form of the platform prompt. Every box of the
// program goes through platform::messageBox; once this prompt is installed it
// shows a modal QMessageBox with the buttons, icon and default button of the
// flags and answers 1 OK, 2 Cancel, 6 Yes, 7 No. On a platform without a
// display (offscreen, minimal) it never waits: it answers as the headless
// prompt does.

#include <memory>
#include <string>

class QMessageBox;

namespace keld::app::controls {

// The box the prompt shows for these arguments, not yet shown (tests grab it);
// the active window is its parent.
// Carriage returns, alone or before a line feed, become line breaks.
std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, const std::string& title,
                                            int flags);
// The prompt itself.
int desktopPrompt(const std::string& text, const std::string& title, int flags);
// Installs desktopPrompt as the platform prompt.
void installDesktopPrompt();

}  // namespace keld::app::controls
