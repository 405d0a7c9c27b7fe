// The time from a program's start to the mapping of its window whose title
// holds a text, on the X display of DISPLAY: the program is started RUNS
// times, each ended (killed) once its window is mapped, and for each start
// the time and the processor time the program had used by then (user and
// system, read when it has ended) are printed in milliseconds, one start a
// line. Run by bench/startup.sh.
//
//   keld_bench_startup RUNS TITLE PROGRAM [ARGUMENT...]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string titleOf(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_property_cookie_t cookie =
      xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (!reply) return {};
  std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return title;
}

struct Start {
  double ms = -1;   // to the window's mapping; negative: none mapped in time
  double cpuMs = 0;  // the program's processor time
};

Start oneStart(char** program, const std::string& title) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "keld_bench_startup: no display\n");
    std::exit(2);
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(program[0], program);
    std::perror("execv");
    _exit(127);
  }
  double ms = -1;
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (ms < 0) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      if (poll(&fd, 1, 20000) <= 0) break;
      continue;
    }
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
      const auto at = std::chrono::steady_clock::now();
      if (!map->override_redirect && titleOf(c, map->window).find(title) != std::string::npos)
        ms = std::chrono::duration<double, std::milli>(at - start).count();
    }
    std::free(e);
  }
  kill(pid, SIGKILL);
  rusage usage{};
  wait4(pid, nullptr, 0, &usage);
  xcb_disconnect(c);
  const auto millis = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms, millis(usage.ru_utime) + millis(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: keld_bench_startup RUNS TITLE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string title = argv[2];
  for (int r = 0; r < runs; ++r) {
    const Start start = oneStart(argv + 3, title);
    if (start.ms < 0) {
      std::fprintf(stderr, "keld_bench_startup: no window titled with \"%s\"\n", title.c_str());
      return 1;
    }
    std::printf("%.2f %.2f\n", start.ms, start.cpuMs);
    std::fflush(stdout);
  }
  return 0;
}
