#pragma once
// The controls of the shell's dialogs are laid out in twips.

#include <QWidget>

#include "app/controls/screen.h"

namespace keld::app::shellforms {

// Names the control and puts it at the rectangle, twips of its parent.
template <class C> C* atTwips(C* control, const char* name, int left, int top, int width,
                              int height) {
  control->setObjectName(name);
  control->setGeometry(controls::Screen::toPixelsX(left), controls::Screen::toPixelsY(top),
                       controls::Screen::toPixelsX(width), controls::Screen::toPixelsY(height));
  return control;
}

}  // namespace keld::app::shellforms
