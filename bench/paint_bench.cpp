// The cost of painting the playfield: one whole frame at 740 x 600, on the
// title screen and in play with a full level of bricks; one tick's repaint of
// only what changed (the ball and the paddle, old and new places, over the
// kept picture of the bricks) and the comparison that finds it; and what the
// start-up pays for pictures: the window icon and the first frame of the title.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/game.h"
#include "model_rig.h"
#include "platform/qt/qt_fonts.h"
#include "ui/artwork.h"
#include "ui/field_snapshot.h"
#include "ui/playfield_view.h"

namespace {

using namespace vorlen;

// The model's benchmark rig measuring text with the real fonts; no settings file.
const TextMeasurer& RealFonts() {
  static const QtTextMeasurer measurer;  // made once the application exists
  return measurer;
}
struct Rig : ModelRig {
  Rig() : ModelRig(RealFonts(), 1) {}
};

void PaintFrames(benchmark::State& st, bool inPlay, qreal dpr) {
  Rig rig;
  if (inPlay) {
    Probe(rig.game).StartLevel(2);
    rig.scheduler.AdvanceBy(2000);  // past the start blink
  }
  PlayfieldView view(rig.game);
  QImage target(QSize(740, 600) * dpr, QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(dpr);
  {
    QPainter warm(&target);  // the pictures are drawn once, on first use
    view.PaintField(warm, dpr);
  }
  for (auto _ : st) {
    QPainter p(&target);
    view.PaintField(p, dpr);
  }
}

void BM_PaintTitleScreen(benchmark::State& st) {
  PaintFrames(st, false, 1.0);
}
void BM_PaintLevelInPlay(benchmark::State& st) {
  PaintFrames(st, true, 1.0);
}
void BM_PaintLevelInPlayHiDpi(benchmark::State& st) {
  PaintFrames(st, true, 2.0);
}
BENCHMARK(BM_PaintTitleScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLevelInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLevelInPlayHiDpi)->Unit(benchmark::kMicrosecond);

// A typical tick in play: the ball flies 4 px and the paddle slides 10 px;
// the window finds what changed and repaints those places only.
struct TickRig : Rig {
  TickRig() {
    Probe(game).StartLevel(2);
    scheduler.AdvanceBy(2100);  // past the start blink
    game.Launch();
  }
  int n = 0;
  void Step() {
    const float dir = (n++ / 40) % 2 == 0 ? 1.0f : -1.0f;  // back and forth, never off the field
    Ball& ball = Probe(game).ball();
    ball.PlaceAt(ball.Sprite().place.x + 60 * dir, ball.Sprite().place.y - 45 * dir);
    Paddle& paddle = Probe(game).paddle();
    paddle.SetPlace(paddle.Sprite().place.x + 150 * dir, paddle.Width());
  }
};

void RepaintChanged(benchmark::State& st, qreal dpr) {
  TickRig rig;
  PlayfieldView view(rig.game);
  QImage target(QSize(740, 600) * dpr, QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(dpr);
  {
    QPainter warm(&target);
    view.PaintField(warm, dpr);
  }
  // As the window does: the scene filled once, handed to the view, and the
  // places it asks for painted.
  Scene scene;
  int64_t pixels = 0;
  for (auto _ : st) {
    rig.Step();
    rig.game.FillScene(scene);
    const QRegion dirty = view.UpdateChanged(scene);
    QPainter p(&target);
    view.PaintRegion(p, dirty, dpr);
    for (const QRect& r : dirty) pixels += static_cast<int64_t>(r.width()) * r.height();
  }
  st.counters["px_per_frame"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
void BM_RepaintChangedArea(benchmark::State& st) {
  RepaintChanged(st, 1.0);
}
void BM_RepaintChangedAreaHiDpi(benchmark::State& st) {
  RepaintChanged(st, 2.0);
}
BENCHMARK(BM_RepaintChangedArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintChangedAreaHiDpi)->Unit(benchmark::kMicrosecond);

// Only the comparison of the game with what was shown, 97 bricks included.
void BM_FindChangedArea(benchmark::State& st) {
  TickRig rig;
  FieldShot shown, now;
  Scene scene;
  rig.game.FillScene(scene);
  shown.Capture(scene);
  for (auto _ : st) {
    rig.Step();
    rig.game.FillScene(scene);
    now.Capture(scene);
    benchmark::DoNotOptimize(FieldDirtyRegion(shown, now));
    std::swap(shown, now);
  }
}
BENCHMARK(BM_FindChangedArea)->Unit(benchmark::kMicrosecond);

// Start-up costs: the window icon, and the title's first frame with every
// picture drawn from nothing.
void BM_WindowIcon(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(WindowIcon());
}
BENCHMARK(BM_WindowIcon)->Unit(benchmark::kMillisecond);

void BM_FirstTitleFrame(benchmark::State& st) {
  Rig rig;
  QImage target(740, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    PlayfieldView view(rig.game);
    QPainter p(&target);
    view.PaintField(p, 1.0);
  }
}
BENCHMARK(BM_FirstTitleFrame)->Unit(benchmark::kMillisecond);

// The first frame of a level in play, every picture (bricks, ball, paddle)
// drawn from nothing: what a click on "start" would wait for if the pictures
// were not drawn ahead.
void BM_FirstLevelFrame(benchmark::State& st) {
  Rig rig;
  Probe(rig.game).StartLevel(static_cast<int16_t>(st.range(0)));
  rig.scheduler.AdvanceBy(2000);
  QImage target(740, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    PlayfieldView view(rig.game);
    QPainter p(&target);
    view.PaintField(p, 1.0);
  }
}
BENCHMARK(BM_FirstLevelFrame)->Arg(1)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
