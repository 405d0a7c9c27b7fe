// A host of the library as a program uses it, on a virtual display
// (xvfb-run): it listens with XInput 2 for the motion and raw key events of
// the master devices on the root window, reads the pointer with XQueryPointer, hands the records to
// the two hook procedures, and is itself the target of the messages. xdotool
// moves the pointer and presses the keys, one step at a time with a pause
// after each; the messages received during each step are checked.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ptrwatch/ptrwatch.h"

namespace {

// The key numbers the library knows: the arrows and the numeric pad's
// arrows (without Num Lock, as with it); every other key is 0.
uint32_t keyNumber(KeySym sym) {
  switch (sym) {
    case XK_Left: return 37;
    case XK_Up: return 38;
    case XK_Right: return 39;
    case XK_Down: return 40;
    case XK_KP_Left: case XK_KP_4: return 100;
    case XK_KP_Right: case XK_KP_6: return 102;
    case XK_KP_Up: case XK_KP_8: return 104;
    case XK_KP_Down: case XK_KP_2: return 98;
    case XK_Control_L: case XK_Control_R: return 17;
    case XK_Alt_L: case XK_Alt_R: return 18;
    default: return 0;
  }
}

class Host {
 public:
  Display* display = nullptr;
  Window target = 0;
  Atom messageType = 0;
  int xiOpcode = 0;

  bool open() {
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event, error;
    if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error)) return false;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success) return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // A device's motion comes as a raw event; xdotool warps the pointer,
    // which gives a motion event only, delivered to the root window since no
    // window below selects it. Either way the position is read anew.
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_Motion);
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    target = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 20, 20, 0, 0, 0);
    messageType = XInternAtom(display, "_PTRWATCH_MESSAGE", False);
    XSync(display, False);
    return true;
  }

  // Serves the events for `ms` milliseconds; returns the messages received.
  std::vector<long> serve(int ms) {
    std::vector<long> received;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      while (XPending(display)) handle(received);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
      XSync(display, False);
    }
    return received;
  }

 private:
  void handle(std::vector<long>& received) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == ClientMessage) {
      if (e.xclient.window == target && e.xclient.message_type == messageType && e.xclient.format == 32)
        received.push_back(e.xclient.data.l[0]);
      return;
    }
    if (e.type != GenericEvent || e.xcookie.extension != xiOpcode || !XGetEventData(display, &e.xcookie)) return;
    const int type = e.xcookie.evtype;
    if (type == XI_RawMotion || type == XI_Motion) {
      Window root, child;
      int x, y, wx, wy;
      unsigned int buttons;
      if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &buttons)) {
        PtrWatchPointerRecord record{x, y};
        if (PtrWatchHookProc(0, 0, reinterpret_cast<intptr_t>(&record)) != 0) ++passedOnFailures;
      }
    } else if (type == XI_RawKeyPress || type == XI_RawKeyRelease) {
      const auto* raw = static_cast<XIRawEvent*>(e.xcookie.data);
      const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(raw->detail), 0, 0);
      PtrWatchKeyRecord record{keyNumber(sym)};
      if (PtrWatchHookKeyProc(0, 0, reinterpret_cast<intptr_t>(&record)) != 0) ++passedOnFailures;
    }
    XFreeEventData(display, &e.xcookie);
  }

 public:
  int passedOnFailures = 0;
};

std::string text(const std::vector<long>& messages) {
  std::string s;
  for (long m : messages) s += (s.empty() ? "" : " ") + std::to_string(m);
  return "{" + s + "}";
}

}  // namespace

int main() {
  Host host;
  if (!host.open()) {
    std::fprintf(stderr, "no display with XInput 2: run under xvfb-run\n");
    return 1;
  }
  int failures = 0;
  const auto expect = [&](const char* step, const std::vector<long>& got, const std::vector<long>& want) {
    const bool ok = got == want;
    std::printf("%s %s: %s\n", ok ? "ok    " : "FAILED", step, text(got).c_str());
    if (!ok) {
      std::printf("       expected %s\n", text(want).c_str());
      ++failures;
    }
  };
  // One step: xdotool's commands, then the pause in which the host serves
  // what they caused.
  // xdotool runs beside the host, which serves the events as they come (a
  // key's modifiers are read while they are held).
  const auto step = [&](const std::string& commands) {
    std::vector<long> received;
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl("/bin/sh", "sh", "-c", ("exec xdotool " + commands).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = -1;
    while (child > 0 && ::waitpid(child, &status, WNOHANG) == 0) {
      for (long m : host.serve(20)) received.push_back(m);
    }
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("FAILED xdotool %s\n", commands.c_str());
      ++failures;
    }
    for (long m : host.serve(400)) received.push_back(m);
    return received;
  };

  // The pointer away from the rectangle's zones before the library knows it.
  step("mousemove 700 300");
  SetHandleAndScreenRes(host.target, 1024, 768);
  SetCurrentBoundingRect(0, 100, 200, 400);  // docked on the left
  expect("the rectangle set, the pointer unknown", host.serve(200), {});
  expect("(100, 300) after the set", step("mousemove 100 300"), {1067});
  expect("(221, 300)", step("mousemove 221 300"), {1066});
  expect("(500, 300)", step("mousemove 500 300"), {});
  expect("(15, 300)", step("mousemove 15 300"), {1067});
  expect("(220, 300)", step("mousemove 220 300"), {});
  expect("Ctrl+Right", step("keydown ctrl sleep 0.3 key Right sleep 0.3 keyup ctrl"), {1069, 1069});
  expect("Right", step("key Right"), {});
  // The numeric pad's 4, which is KP_Left while Num Lock is off.
  expect("Alt+numeric pad 4", step("keydown alt sleep 0.3 key KP_Left sleep 0.3 keyup alt"), {1070, 1070});

  // The target destroyed: the host goes on, and what the library sends to
  // the window that is gone is dropped.
  XDestroyWindow(host.display, host.target);
  XSync(host.display, False);
  expect("out of the rectangle with the target gone", step("mousemove 400 300"), {});
  expect("Ctrl+Up with the target gone", step("keydown ctrl sleep 0.3 key Up sleep 0.3 keyup ctrl"), {});
  if (host.passedOnFailures != 0) {
    std::printf("FAILED a hook procedure returned other than 0 (%d times)\n", host.passedOnFailures);
    ++failures;
  }
  XCloseDisplay(host.display);
  std::printf(failures == 0 ? "all steps ok\n" : "%d steps failed\n", failures);
  return failures == 0 ? 0 : 1;
}
