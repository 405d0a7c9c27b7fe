// The exports of the PtrWatch library: one watch per process, whose messages
// go to the target window as X11 client messages on the library's own
// display connection.

#include "ptrwatch/ptrwatch.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "ptrwatch/core/ptrwatch_core.h"

extern "C" {
int32_t nPtrWatch = 0;
}

namespace {

// The library's display connection, opened at the first use from DISPLAY and
// closed when the library is unloaded. No connection: nothing is sent.
class Connection {
 public:
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }

  Display* display() {
    if (!tried_) {
      tried_ = true;
      if (std::getenv("DISPLAY")) display_ = XOpenDisplay(nullptr);
      if (display_) {
        atom_ = XInternAtom(display_, "_PTRWATCH_MESSAGE", False);
        const KeySym keys[] = {XK_Control_L, XK_Control_R, XK_Alt_L, XK_Alt_R};
        for (KeySym k : keys) modifierCodes_[modifierCount_++] = XKeysymToKeycode(display_, k);
      }
    }
    return display_;
  }

  // Sends on the XCB side of the connection and waits for its check, so
  // that an error (a destroyed target) comes back here and drops the
  // message instead of reaching the host's error handler.
  void send(unsigned long window, int32_t message) {
    Display* d = display();
    if (!d) return;
    xcb_connection_t* c = XGetXCBConnection(d);
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(window);
    ev.type = static_cast<xcb_atom_t>(atom_);
    ev.data.data32[0] = static_cast<uint32_t>(message);
    ev.data.data32[1] = 0;
    ev.data.data32[2] = 0;
    xcb_void_cookie_t cookie = xcb_send_event_checked(c, 0, static_cast<xcb_window_t>(window), 0,
                                                      reinterpret_cast<const char*>(&ev));
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    xcb_flush(c);
  }

  bool ctrlOrAltHeld() {
    Display* d = display();
    if (!d) return false;
    char keys[32];
    XQueryKeymap(d, keys);
    for (int i = 0; i < modifierCount_; ++i) {
      const unsigned code = modifierCodes_[i];
      if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) return true;
    }
    return false;
  }

 private:
  bool tried_ = false;
  Display* display_ = nullptr;
  Atom atom_ = 0;
  KeyCode modifierCodes_[4] = {};
  int modifierCount_ = 0;
};

Connection& connection() {
  static Connection c;
  return c;
}

keld::ptrwatch::Watch& watch() {
  static keld::ptrwatch::Watch w(
      [](unsigned long window, int32_t message) { connection().send(window, message); },
      [] { return connection().ctrlOrAltHeld(); });
  return w;
}

}  // namespace

extern "C" {

int32_t SetHandleAndScreenRes(unsigned long window, int16_t screenWidth, int16_t screenHeight) {
  return watch().setHandleAndScreenRes(window, screenWidth, screenHeight);
}

void SetCurrentBoundingRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  watch().setCurrentBoundingRect(left, top, width, height);
}

intptr_t PtrWatchHookProc(int32_t, uintptr_t, intptr_t record) {
  if (record != 0) {
    const auto* r = reinterpret_cast<const PtrWatchPointerRecord*>(record);
    watch().pointerEvent(r->x, r->y);
  }
  return 0;
}

intptr_t PtrWatchHookKeyProc(int32_t, uintptr_t, intptr_t record) {
  if (record != 0) {
    const auto* r = reinterpret_cast<const PtrWatchKeyRecord*>(record);
    watch().keyEvent(r->vkCode);
  }
  return 0;
}

}  // extern "C"
