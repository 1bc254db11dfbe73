// The ball's step from one drawn frame to the next, seen from outside the game
// as the X server sees it.
//
// Usage: frame_steps <window id> <seconds> <ball colour RRGGBB> <y> [steps file]
//
// XDamage reports each drawing on the window as it lands (one frame's drawing
// arrives together); after each frame the tool reads back the part of the
// window the frame drew and finds the ball in it by its colour (pixels within
// a small distance of <ball colour>, lying within a ball's size of each
// other; a frame that shows none, or more, is passed over). A click every half
// second at pointer row <y> launches the ball again whenever it lies on the
// paddle.
//
// The ball's step between two frames that both show it counts when it lies
// on a straight stretch: the step before it and the one after it go the same
// way (no bounce within the three). Prints the frames, the median step in
// pixels and the spread of the steps' length, 5th and 95th percentile over the
// mean:
//   frames <n> (<fps> a second), steps <n> on straight stretches: median <px> px,
//   p5 <ratio> p95 <ratio> of the mean; first steps: <px> <px> ...
// and writes each counted step's length over the mean, one a line, to [steps file].
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kBallMost = 24;  // the ball's size at most, pixels
constexpr int kColourDistance = 60;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
  void Add(int x, int y, int w, int h) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + w);
    y1 = std::max(y1, y + h);
  }
};

struct Place {
  double when, x, y;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5 && argc != 6) {
    std::fprintf(
        stderr, "usage: frame_steps <window id> <seconds> <ball colour RRGGBB> <y> [steps file]\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const double seconds = std::atof(argv[2]);
  const auto colour = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16));
  const int pointerY = std::atoi(argv[4]);
  const char* stepsFile = argc == 6 ? argv[5] : nullptr;

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "frame_steps: cannot open the display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_translate_coordinates_reply_t* origin =
      xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
  const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(x, &xcb_damage_id);
  if (!origin || !geometry || !damageExt || !damageExt->present) {
    std::fprintf(stderr, "frame_steps: no window %s, or no DAMAGE extension\n", argv[1]);
    return 1;
  }
  const int width = geometry->width, height = geometry->height;
  const int left = origin->dst_x, top = origin->dst_y;
  free(origin);
  free(geometry);
  free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  const xcb_damage_damage_t damage = xcb_generate_id(x);
  xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                      static_cast<int16_t>(left + width / 2), static_cast<int16_t>(top + pointerY),
                      0);
  xcb_flush(x);

  auto near = [colour](uint32_t p) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
      d += std::abs(static_cast<int>((p >> s) & 255) - static_cast<int>((colour >> s) & 255));
    return d <= kColourDistance;
  };

  std::vector<Place> places;
  const double start = Now(), end = start + seconds;
  double nextClick = start;
  const int fd = xcb_get_file_descriptor(x);
  while (Now() < end) {
    if (Now() >= nextClick) {
      xcb_test_fake_input(x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_flush(x);
      nextClick += 0.5;
    }
    // One frame's drawing: the reports that arrive together, until the
    // connection has stayed quiet for a millisecond.
    Box box;
    double when = 0;
    for (;;) {
      xcb_generic_event_t* event = xcb_poll_for_event(x);
      if (!event) {
        pollfd p{fd, POLLIN, 0};
        const int wait = box.Empty() ? 20 : 1;
        if (poll(&p, 1, wait) > 0) continue;
        if (!box.Empty() || Now() >= end || Now() >= nextClick) break;
        continue;
      }
      if ((event->response_type & 0x7f) == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
        const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (box.Empty()) when = Now();
        box.Add(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
      }
      free(event);
    }
    if (box.Empty()) continue;
    box.x0 = std::max(0, box.x0);
    box.y0 = std::max(0, box.y0);
    box.x1 = std::min(width, box.x1);
    box.y1 = std::min(height, box.y1);
    if (box.Empty()) continue;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(box.x0),
                      static_cast<int16_t>(box.y0), static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h), ~0u),
        nullptr);
    if (!image) continue;
    const auto* px = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    if (xcb_get_image_data_length(image) < w * h * 4) {
      free(image);
      continue;
    }
    long n = 0;
    double sx = 0, sy = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (near(px[j * w + i])) {
          ++n;
          sx += i;
          sy += j;
          minX = std::min(minX, i);
          maxX = std::max(maxX, i);
          minY = std::min(minY, j);
          maxY = std::max(maxY, j);
        }
    free(image);
    // The ball whole, and nothing else of its colour.
    if (n < 20 || maxX - minX >= kBallMost || maxY - minY >= kBallMost) continue;
    places.push_back({when, box.x0 + sx / n, box.y0 + sy / n});
  }
  xcb_damage_destroy(x, damage);
  xcb_disconnect(x);

  // Steps between frames; one counts when the steps either side go the same way.
  struct Step {
    double dx, dy;
  };
  std::vector<Step> steps;
  for (size_t k = 1; k < places.size(); ++k)
    steps.push_back({places[k].x - places[k - 1].x, places[k].y - places[k - 1].y});
  auto sign = [](double v) { return v > 0.5 ? 1 : v < -0.5 ? -1 : 0; };
  auto sameWay = [&](const Step& a, const Step& b) {
    return sign(a.dx) == sign(b.dx) && sign(a.dy) == sign(b.dy) && (sign(a.dx) || sign(a.dy));
  };
  std::vector<double> lengths;
  for (size_t k = 1; k + 1 < steps.size(); ++k)
    if (sameWay(steps[k - 1], steps[k]) && sameWay(steps[k], steps[k + 1]))
      lengths.push_back(std::hypot(steps[k].dx, steps[k].dy));
  if (lengths.size() < 10) {
    std::printf("frames %zu: too few steps on straight stretches (%zu)\n", places.size(),
                lengths.size());
    return 1;
  }
  const double mean = std::accumulate(lengths.begin(), lengths.end(), 0.0) / lengths.size();
  std::vector<double> sorted = lengths;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p / 100 * sorted.size()))];
  };
  const double span = places.back().when - places.front().when;
  std::printf(
      "frames %zu (%.1f a second), steps %zu on straight stretches: median %.1f px, p5 %.2f p95 "
      "%.2f of the mean; first steps:",
      places.size(), span > 0 ? (places.size() - 1) / span : 0.0, lengths.size(), pct(50),
      pct(5) / mean, pct(95) / mean);
  for (size_t k = 0; k < std::min<size_t>(12, lengths.size()); ++k)
    std::printf(" %.0f", lengths[k]);
  std::printf("\n");
  if (stepsFile)
    if (FILE* out = std::fopen(stepsFile, "a")) {
      for (double l : lengths) std::fprintf(out, "%.4f\n", l / mean);
      std::fclose(out);
    }
  return 0;
}
