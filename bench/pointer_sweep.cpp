// Sweeps the pointer back and forth along a row of a window at a steady rate,
// as a mouse moved by a player would report it, through the XTest extension
// (the server takes each move as a real pointer motion).
//
// Usage: pointer_sweep <window id> <x0> <x1> <y> <moves per second> <seconds>
//
// x0, x1 and y are in the window's coordinates. The moves follow a fixed
// schedule on the monotonic clock (a late move does not push the later ones
// back). At the end it prints the rate achieved and the latest a move was:
//   sweep <moves> moves in <s> s: <rate> moves/s, latest <ms> ms late
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr long kBillion = 1000000000L;

timespec Plus(timespec t, long ns) {
  t.tv_nsec += ns;
  t.tv_sec += t.tv_nsec / kBillion;
  t.tv_nsec %= kBillion;
  return t;
}

double Seconds(const timespec& a, const timespec& b) {
  return static_cast<double>(b.tv_sec - a.tv_sec) +
         static_cast<double>(b.tv_nsec - a.tv_nsec) / kBillion;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: pointer_sweep <window id> <x0> <x1> <y> <moves/s> <seconds>\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int x0 = std::atoi(argv[2]), x1 = std::atoi(argv[3]), y = std::atoi(argv[4]);
  const double rate = std::atof(argv[5]), seconds = std::atof(argv[6]);
  if (rate <= 0 || seconds <= 0 || x1 <= x0) return 2;

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "pointer_sweep: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
      x, xcb_translate_coordinates(x, window, screen->root, 0, 0), nullptr);
  if (!origin) {
    std::fprintf(stderr, "pointer_sweep: no window %s\n", argv[1]);
    return 1;
  }
  const int left = origin->dst_x, top = origin->dst_y;
  free(origin);

  const long period = static_cast<long>(kBillion / rate);
  const long moves = static_cast<long>(rate * seconds);
  int px = x0, step = 4;
  double latest = 0;
  timespec start{}, due{}, now{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  due = start;
  for (long i = 0; i < moves; ++i) {
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    clock_gettime(CLOCK_MONOTONIC, &now);
    latest = std::max(latest, Seconds(due, now));
    xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                        static_cast<int16_t>(left + px), static_cast<int16_t>(top + y), 0);
    xcb_flush(x);
    px += step;
    if (px >= x1 || px <= x0) step = -step;
    due = Plus(due, period);
  }
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The time of the last move counts one period: n moves span n periods.
  const double took = Seconds(start, now) + 1.0 / rate;
  std::printf("sweep %ld moves in %.2f s: %.1f moves/s, latest %.1f ms late\n", moves, took,
              moves / took, latest * 1000);
  free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
  xcb_disconnect(x);
  return 0;
}
