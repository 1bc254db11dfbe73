// The time from a pointer move to the paddle (or the bar of bench/bar_window)
// drawn at its place, seen from outside the program as the X server sees it.
//
// Usage: paint_latency <window id> <row> <y> <cadence ms: N or LO-HI> <moves> <seed> <out file>
//                      [relaunch]
//
// One thread sends pointer moves through XTest on a fixed schedule on the
// monotonic clock, whatever the window does, as a mouse sends them: N ms
// apart, or LO to HI ms apart drawn at random from `seed`. They walk along
// pointer row `y` (window pixels) 4 pixels at a time from x 100 to 640 and
// start again, so that the moves of the last 135 stand at different places.
// With `relaunch` a click goes with a move every half second (in the game it
// launches the ball again whenever it lies on the paddle).
//
// The other thread waits for XDamage to report drawing on the window and,
// after each report, reads back the window's pixel row `row` (the middle of the
// paddle) and finds the paddle in it: the longest run of pixels unlike the
// ground. Its middle, less the offset measured before the moves start (the
// pointer held still), tells which move it shows. A move counts as shown when
// the paddle is first read at its place or at a newer move's place; its
// latency is that moment less the moment the move was sent. A move that no
// read ever shows at or after its place is counted apart.
//
// Prints "latency <moves> moves <shown> shown: p50 <ms> p90 <ms> p99 <ms>" and
// writes each shown move's latency in ms, one a line, to <out file>.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long kBillion = 1000000000L;
constexpr int kFirstX = 100, kLastX = 640, kStep = 4;
constexpr double kTolerance = 1.6;  // pixels between the paddle's middle and a move's place

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / kBillion;
}

void SleepUntil(double when) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(when);
  t.tv_nsec = static_cast<long>((when - static_cast<double>(t.tv_sec)) * kBillion);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
}

int XOfMove(long i) {
  const long places = (kLastX - kFirstX) / kStep + 1;
  return kFirstX + static_cast<int>(i % places) * kStep;
}

struct Screen {
  xcb_connection_t* x = nullptr;
  xcb_window_t root = 0;
  int left = 0, top = 0;  // the window's origin on the root

  bool Open(xcb_window_t window) {
    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return false;
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
    if (!origin) return false;
    left = origin->dst_x;
    top = origin->dst_y;
    free(origin);
    return true;
  }
  void Move(int wx, int wy) {
    xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<int16_t>(left + wx), static_cast<int16_t>(top + wy), 0);
  }
  void Click() {
    xcb_test_fake_input(x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
};

// The middle of the longest run of pixels unlike the ground in row `row` of
// `window`, or NAN when the row shows nothing but ground.
double PaddleMiddle(xcb_connection_t* x, xcb_window_t window, int row, int width) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      x,
      xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, static_cast<int16_t>(row),
                    static_cast<uint16_t>(width), 1, ~0u),
      nullptr);
  if (!image) return NAN;
  const auto* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
  const int n = std::min(width, xcb_get_image_data_length(image) / 4);
  auto unlike = [](uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
      d += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
    return d > 48;
  };
  const uint32_t ground = px[2];
  int best = 0, bestStart = 0, start = -1;
  for (int i = 0; i <= n; ++i) {
    const bool in = i < n && unlike(px[i], ground);
    if (in && start < 0) start = i;
    if (!in && start >= 0) {
      if (i - start > best) {
        best = i - start;
        bestStart = start;
      }
      start = -1;
    }
  }
  free(image);
  return best >= 20 ? bestStart + (best - 1) / 2.0 : NAN;
}

struct Read {
  double when;
  double middle;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 8 && argc != 9) {
    std::fprintf(stderr,
                 "usage: paint_latency <window id> <row> <y> <cadence ms: N or LO-HI> <moves> "
                 "<seed> <out file> [relaunch]\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const int row = std::atoi(argv[2]), y = std::atoi(argv[3]);
  double lo = std::atof(argv[4]), hi = lo;
  if (const char* dash = std::strchr(argv[4], '-')) hi = std::atof(dash + 1);
  const long moves = std::atol(argv[5]);
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[6], nullptr, 0));
  const std::string outFile = argv[7];
  const bool relaunch = argc == 9 && std::string(argv[8]) == "relaunch";
  if (lo <= 0 || hi < lo || moves <= 0) return 2;

  Screen reader, mover;
  if (!reader.Open(window) || !mover.Open(window)) {
    std::fprintf(stderr, "paint_latency: cannot open the display or find window %s\n", argv[1]);
    return 1;
  }
  xcb_connection_t* x = reader.x;
  const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damageExt || !damageExt->present) {
    std::fprintf(stderr, "paint_latency: the X server has no DAMAGE extension\n");
    return 1;
  }
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
  if (!geometry) return 1;
  const int width = geometry->width;
  free(geometry);

  // The paddle's middle with the pointer held still, against the pointer's x.
  mover.Move(370, y);
  xcb_flush(mover.x);
  SleepUntil(Now() + 0.4);
  const double still = PaddleMiddle(x, window, row, width);
  if (std::isnan(still)) {
    std::fprintf(stderr, "paint_latency: no paddle in row %d\n", row);
    return 1;
  }
  const double offset = still - 370;

  const xcb_damage_damage_t damage = xcb_generate_id(x);
  xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  xcb_damage_subtract(x, damage, XCB_NONE, XCB_NONE);
  xcb_flush(x);

  std::vector<double> sent(static_cast<size_t>(moves));
  std::atomic<bool> done{false};
  std::thread sender([&] {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> gap(lo, hi);
    double due = Now() + 0.05, nextClick = due;
    for (long i = 0; i < moves; ++i) {
      SleepUntil(due);
      sent[static_cast<size_t>(i)] = Now();
      mover.Move(XOfMove(i), y);
      if (relaunch && due >= nextClick) {
        mover.Click();
        nextClick = due + 0.5;
      }
      xcb_flush(mover.x);
      due += gap(random) / 1000;
    }
    SleepUntil(Now() + 0.25);  // the last moves drawn
    done = true;
    // Wakes the reader with one drawing more.
    mover.Move(XOfMove(0), y);
    xcb_flush(mover.x);
  });

  std::vector<Read> reads;
  reads.reserve(static_cast<size_t>(moves) * 4);
  while (!done) {
    xcb_generic_event_t* event = xcb_wait_for_event(x);
    if (!event) break;
    const bool damaged =
        (event->response_type & 0x7f) == damageExt->first_event + XCB_DAMAGE_NOTIFY;
    free(event);
    if (!damaged) continue;
    while ((event = xcb_poll_for_event(x)) != nullptr) free(event);
    const double when = Now();
    xcb_damage_subtract(x, damage, XCB_NONE, XCB_NONE);
    reads.push_back({when, PaddleMiddle(x, window, row, width) - offset});
  }
  sender.join();
  xcb_damage_destroy(x, damage);
  xcb_disconnect(x);
  xcb_disconnect(mover.x);

  // The newest move each read shows: the latest sent by then that stands at its place.
  std::vector<long> shows(reads.size(), -1);
  long latest = -1;
  for (size_t k = 0; k < reads.size(); ++k) {
    while (latest + 1 < moves && sent[static_cast<size_t>(latest + 1)] <= reads[k].when) ++latest;
    if (std::isnan(reads[k].middle)) continue;
    for (long j = latest; j >= 0 && j > latest - 120; --j)
      if (std::abs(XOfMove(j) - reads[k].middle) <= kTolerance) {
        shows[k] = j;
        break;
      }
  }
  std::vector<double> latencies;
  size_t k = 0;
  for (long i = 0; i < moves; ++i) {
    while (k < reads.size() && shows[k] < i) ++k;
    if (k == reads.size()) break;
    latencies.push_back((reads[k].when - sent[static_cast<size_t>(i)]) * 1000);
  }
  if (FILE* out = std::fopen(outFile.c_str(), "a")) {
    for (double ms : latencies) std::fprintf(out, "%.4f\n", ms);
    std::fclose(out);
  }
  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) {
    if (sorted.empty()) return std::nan("");
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p / 100 * sorted.size()))];
  };
  std::printf("latency %ld moves %zu shown (%zu reads): p50 %.2f p90 %.2f p99 %.2f ms\n", moves,
              latencies.size(), reads.size(), pct(50), pct(90), pct(99));
  return 0;
}
