#pragma once
// What the stream property windows share in building their controls: a
// named control, the key filter of their number fields and cells, and the
// help context a control's tag holds.

#include <QApplication>
#include <QString>
#include <string>
#include <utility>

#include "app/streaminput/typed_number.h"

namespace keld::app::streamforms {

// A control of the window, named as the program names it.
template <class T, class... A> T* namedControl(QWidget* parent, const char* name, A&&... args) {
  T* w = new T(std::forward<A>(args)..., parent);
  w->setObjectName(name);
  return w;
}

// The number key filter: a refused character beeps and is swallowed.
inline void filterNumberKey(int& keyAscii) {
  if (keyAscii == 0) return;
  const std::string c =
      keyAscii == 8 ? std::string(1, '\b') : QString(QChar(keyAscii)).toStdString();
  if (!numberKeyAllowed(c)) {
    QApplication::beep();
    keyAscii = 0;
  }
}

// The help context in a control's tag, 0 when it holds none.
inline int helpOfTag(const std::string& tag) {
  try {
    return std::stoi(tag);
  } catch (...) {
    return 0;
  }
}

}  // namespace keld::app::streamforms
