/*
 * Keeps both window references as function-local statics, empty until a caller sets them, and
 * unloads the loaded ones; Unload comes before reset because reset destroys the window object it
 * runs on.
 */
#include "app/streaminput/stream_data_window.h"

namespace keld::app {

std::unique_ptr<StreamDataInputWindow>& frmStreamDataInput() {
  static std::unique_ptr<StreamDataInputWindow> window;
  return window;
}

std::unique_ptr<StreamDataInputWindow>& frmOldStyleProperties() {
  static std::unique_ptr<StreamDataInputWindow> window;
  return window;
}

void sb_UnloadStreamDataInput() {
  for (std::unique_ptr<StreamDataInputWindow>* reference :
       {&frmStreamDataInput(), &frmOldStyleProperties()}) {
    if (!*reference) continue;
    (*reference)->Unload();
    reference->reset();
  }
}

}  // namespace keld::app
