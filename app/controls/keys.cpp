/*
 * Translates Qt key events into the numeric key codes, shift masks and character codes that key
 * handlers compare with. The functions keep no state, and 0 means that a key has no code here.
 */
#include "app/controls/keys.h"

#include <QKeyEvent>

namespace keld::app::controls {

int vbKeyCode(int key) {
  // Qt numbers letters, digits and function keys consecutively, so an offset is enough: F5 gives
  // 112 + 4 = 116.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return 112 + (key - Qt::Key_F1);
  switch (key) {
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Shift: return 16;
  case Qt::Key_Control: return 17;
  case Qt::Key_Alt: return 18;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Space: return 32;
  case Qt::Key_PageUp: return 33;
  case Qt::Key_PageDown: return 34;
  case Qt::Key_End: return 35;
  case Qt::Key_Home: return 36;
  case Qt::Key_Left: return 37;
  case Qt::Key_Up: return 38;
  case Qt::Key_Right: return 39;
  case Qt::Key_Down: return 40;
  case Qt::Key_Insert: return 45;
  case Qt::Key_Delete: return 46;
  case Qt::Key_Period: return 190;
  case Qt::Key_Comma: return 188;
  case Qt::Key_Minus: return 189;
  default: return 0;
  }
}

int vbShiftState(Qt::KeyboardModifiers m) {
  // Held modifiers combine, so Shift with Ctrl gives both masks; others, such as Meta, are
  // dropped.
  return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
         (m & Qt::AltModifier ? vbAltMask : 0);
}

int vbKeyAscii(const QKeyEvent& event) {
  // These keys are answered by key, whatever text the event carries.
  switch (event.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: return 13;
  case Qt::Key_Backspace: return 8;
  case Qt::Key_Escape: return 27;
  case Qt::Key_Tab: return 9;
  default: break;
  }
  const QString text = event.text();
  if (text.size() != 1) return 0;
  const char16_t c = text.front().unicode();
  // Control characters other than these four give 0, so character 1 from Ctrl+A is dropped.
  if (c == 127 || (c < 32 && c != 8 && c != 9 && c != 13 && c != 27)) return 0;
  // Characters up to 255 keep their Unicode number, so é gives 233, while the euro sign (8364)
  // gives 0.
  return c < 256 ? static_cast<int>(c) : 0;
}

}  // namespace keld::app::controls
