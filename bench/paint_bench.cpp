// The cost of painting the playfield: one whole frame at 740 x 600, on the
// title screen and in play with a full level of bricks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/game.h"
#include "platform/qt/qt_fonts.h"
#include "ui/playfield_view.h"

namespace {

using namespace vorlen;

struct Rig {
  Scheduler scheduler;
  SeededRandom random{1};
  QtTextMeasurer measurer;
  NullCursor cursor;
  NullSound sound;
  struct : FormHost {
    void ShowEscMenu() override {}
    void ShowEndPrompt() override {}
    void ShowSettings() override {}
    void ShowAbout() override {}
    void CloseMainWindow() override {}
    void Refresh() override {}
  } forms;
  Game game{Services{scheduler, random, measurer, cursor, sound, forms, "/nonexistent"}};
  Rig() { game.Load(); }
};

void PaintFrames(benchmark::State& st, bool inPlay, qreal dpr) {
  Rig rig;
  if (inPlay) {
    rig.game.StartLevel(2);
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

void BM_PaintTitleScreen(benchmark::State& st) { PaintFrames(st, false, 1.0); }
void BM_PaintLevelInPlay(benchmark::State& st) { PaintFrames(st, true, 1.0); }
void BM_PaintLevelInPlayHiDpi(benchmark::State& st) { PaintFrames(st, true, 2.0); }
BENCHMARK(BM_PaintTitleScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLevelInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLevelInPlayHiDpi)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
