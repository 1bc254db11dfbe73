// Times one start of a program on the X display in $DISPLAY, from the moment
// it is started to the moment its window is mapped (seen by the X server,
// without polling) and, for a program that reports it, to its first paint.
//
// Usage: launch_timer [--wait-shown] <program> [arguments...]
//
// Prints, in milliseconds after the start:
//   mapped <ms>   the first top-level window mapped on the display (the
//                 display is expected to hold no other program that maps one)
//   shown <ms>    with --wait-shown: the program's own "shown <epoch seconds>"
//                 line on its stdout (the game and the reference window print
//                 it once their first frame is painted)
//   <step> <ms>   any other "<step> <epoch seconds>" line the program printed
//                 before "shown" (the game's VORLEN_TRACE_STARTUP steps)
//   cpu <ms>      with --wait-shown: the CPU time the program's main thread
//                 had used when "shown" was read (less prone than the wall
//                 clock to other work on the machine)
// then ends the program (SIGTERM) and exits 0; exits 1 when either has not
// come within 20 s.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Milliseconds the main thread of `pid` has run on a CPU (-1 when unknown).
double MainThreadCpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = -1;
  return stat >> ns ? ns / 1e6 : -1;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char* argv[]) {
  int first = 1;
  bool waitShown = false;
  if (first < argc && std::strcmp(argv[first], "--wait-shown") == 0) {
    waitShown = true;
    ++first;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: launch_timer [--wait-shown] <program> [arguments...]\n");
    return 2;
  }

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "launch_timer: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
  // A round trip, so the server listens before the program starts.
  free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return 1;
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  close(out[1]);

  double mapped = 0, shown = 0, cpu = -1;
  std::string text;
  const double giveUp = start + 20;
  pollfd fds[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {out[0], POLLIN, 0}};
  while ((mapped == 0 || (waitShown && shown == 0)) && Now() < giveUp) {
    while (std::unique_ptr<xcb_generic_event_t, decltype(&free)> e{xcb_poll_for_event(x), &free}) {
      if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e.get());
      if (!map->override_redirect && mapped == 0) mapped = Now();
    }
    if (xcb_connection_has_error(x)) break;
    if (poll(fds, 2, 100) < 0) break;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buf[256];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) {
        fds[1].fd = -1;  // the program closed its stdout
      } else {
        text.append(buf, static_cast<size_t>(n));
        const size_t at = text.find("shown ");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
          shown = std::strtod(text.c_str() + at + 6, nullptr);
          cpu = MainThreadCpuMs(child);
        }
      }
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  xcb_disconnect(x);
  if (mapped == 0 || (waitShown && shown == 0)) {
    std::fprintf(stderr, "launch_timer: %s did not %s within 20 s\n", argv[first],
                 mapped == 0 ? "map a window" : "report its first paint");
    return 1;
  }
  std::printf("mapped %.2f\n", (mapped - start) * 1000);
  if (!waitShown) return 0;
  // Every "<step> <epoch seconds>" line, "shown" among them.
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string step;
    double at = 0;
    if (fields >> step >> at && at > start - 60)
      std::printf("%s %.2f\n", step.c_str(), (at - start) * 1000);
  }
  if (cpu >= 0) std::printf("cpu %.2f\n", cpu);
  return 0;
}
