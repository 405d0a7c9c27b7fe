#include "app/streaminput/stream_data_window.h"

namespace keld::app {

std::unique_ptr<StreamDataInputWindow>& frmStreamDataInput() {
  static std::unique_ptr<StreamDataInputWindow> window;
  return window;
}

void sb_UnloadStreamDataInput() {
  std::unique_ptr<StreamDataInputWindow>& window = frmStreamDataInput();
  if (!window) return;
  window->Unload();
  window.reset();
}

}  // namespace keld::app
