/*
 * Keeps the pointer to the installed window without owning it: replacing it deletes nothing and
 * hands back the old one.
 */
#include "app/util/stream_property_window.h"

namespace keld::app {

namespace {
StreamPropertyWindow* gStreamDataInput = nullptr;
}

StreamPropertyWindow* frmStreamDataInput() { return gStreamDataInput; }

StreamPropertyWindow* setStreamDataInput(StreamPropertyWindow* window) {
  StreamPropertyWindow* old = gStreamDataInput;
  gStreamDataInput = window;
  return old;
}

}  // namespace keld::app
