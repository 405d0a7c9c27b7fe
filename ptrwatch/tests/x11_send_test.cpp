// The library's X11 side: a host window receives the messages as client
// messages, and a destroyed target leaves the host running. Run under
// xvfb-run; the records are handed to the hook procedures directly.

#include <X11/Xlib.h>
#include <time.h>

#include <cstdio>
#include <vector>

#include "ptrwatch/ptrwatch.h"

namespace {

int failures = 0;
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

std::vector<long> drain(Display* d, Atom type) {
  XSync(d, False);
  std::vector<long> got;
  for (int tries = 0; tries < 20; ++tries) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ClientMessage && e.xclient.message_type == type && e.xclient.format == 32) {
        got.push_back(e.xclient.data.l[0]);
        if (e.xclient.data.l[1] != 0 || e.xclient.data.l[2] != 0) ++failures;
      }
    }
    struct timespec ts {0, 10 * 1000 * 1000};
    nanosleep(&ts, nullptr);
    XSync(d, False);
  }
  return got;
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  const Atom type = XInternAtom(d, "_PTRWATCH_MESSAGE", False);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XSync(d, False);

  SetHandleAndScreenRes(w, 1024, 768);
  SetCurrentBoundingRect(0, 100, 200, 400);
  PtrWatchPointerRecord at{100, 300}, out{221, 300}, edge{15, 300};
  check(PtrWatchHookProc(0, 0, reinterpret_cast<intptr_t>(&at)) == 0, "the hook passes the event on");
  PtrWatchHookProc(0, 0, reinterpret_cast<intptr_t>(&out));
  PtrWatchHookProc(0, 0, reinterpret_cast<intptr_t>(&edge));
  check(PtrWatchHookProc(0, 0, 0) == 0, "a null record is passed on");
  check(drain(d, type) == std::vector<long>{1067, 1066, 1067}, "1067, 1066, 1067 in order");

  // A destroyed target: the sends are dropped and the host goes on.
  XDestroyWindow(d, w);
  XSync(d, False);
  PtrWatchHookProc(0, 0, reinterpret_cast<intptr_t>(&out));
  PtrWatchKeyRecord key{39};
  check(PtrWatchHookKeyProc(0, 0, reinterpret_cast<intptr_t>(&key)) == 0, "the key hook passes the event on");
  check(nPtrWatch == 0, "nPtrWatch stays 0");
  XCloseDisplay(d);
  if (failures == 0) std::printf("ok\n");
  return failures == 0 ? 0 : 1;
}
