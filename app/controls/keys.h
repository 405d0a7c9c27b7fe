#pragma once
// Key codes and shift states as the program's key events carry them: the
// Visual Basic key code of a key (65 for A, 13 for Enter, 112 for F1), the
// character code of a typed character, and the shift-state bits.

#include <Qt>

class QKeyEvent;

namespace keld::app::controls {

// Shift-state bits of key events.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// The Visual Basic key code of a Qt key (0 for a key without one).
int vbKeyCode(int qtKey);
// The shift-state bits of Qt's modifiers.
int vbShiftState(Qt::KeyboardModifiers modifiers);
// The character code of the character a key event types (Enter 13,
// Backspace 8, Escape 27, Tab 9), 0 when it types none.
int vbKeyAscii(const QKeyEvent& event);

}  // namespace keld::app::controls
