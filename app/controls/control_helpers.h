#pragma once
// Control helpers of the program: the width of a text in a control, the
// drop-down width of a combo box, the main window's state while the stream
// property input is open, and the widget layer's services for the Qt-free
// libraries.

#include <string>

class QWidget;

namespace keld::app::controls {

class ComboBox;

// The width in pixels of the text in the control's font.
int mlStringLenInControl(const QWidget& control, const std::string& text);
// Widens the combo box's drop-down list to its widest item, plus 2, plus the
// style's scroll-bar width and 4 when the style has one; returns the width.
int sb_SetComboDropWidth(ComboBox& combo);
// Before the stream property input opens: unloads every form but the main
// window (with gbClosingAllForms set meanwhile), disables every toolbar
// button and leaves only the menu items MenuFile, FileSave, FileSaveAs and
// FileExit enabled (separators keep their state).
void sb_LockForPropertyInput();
// Installs the desktop prompt and lets the Qt-free libraries run pending
// window events.
void installWidgetServices();

}  // namespace keld::app::controls
