// The cost of one tick of ballTimer, the 10 ms heartbeat of play, with the ball
// in the brick band of a laid-out level: passing through an empty cell, and
// hitting a brick (lookup, score, hit rule, sound, rebound).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model_rig.h"

// The tick lives in the model library, out of the optimiser's sight, so it is
// never elided; ClobberMemory keeps its writes. (DoNotOptimize is not used on
// the game's float fields: with GCC 12 it reads them back wrongly.)

namespace vorlen {
namespace {

// A level laid out and the ball in flight.
struct Field : ModelRig {
  explicit Field(int16_t level) {
    probe.StartLevel(level);
    probe.state().paddleLive = true;
    probe.state().ballLaunched = true;
    probe.ballTimer().SetEnabled(true);
  }

  void Place(float left, float top, int16_t dx, int16_t dy) {
    probe.ball().PlaceAt(left, top);
    probe.ball().SetStep(dx, dy);
  }

  GameProbe probe = Probe(game);
};

// Level 7, the empty cell in row 3, column 1: the lookup finds nothing there.
void BM_BallStepThroughAnEmptyCell(benchmark::State& st) {
  Field field(7);
  for (auto _ : st) {
    field.Place(300, 1100, 100, 100);
    field.probe.StepBall();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BallStepThroughAnEmptyCell);

// Level 10, the counter brick of kind 14 in row 1, column 4: every tick hits
// it, counts the hit and rebounds. Its counter goes back to "1" each time, so
// it never goes and every tick does the same work.
void BM_BallStepHittingABrick(benchmark::State& st) {
  Field field(10);
  Brick& brick = field.probe.bricks().MutableAt(1, 4);
  const float left = 3 * 1360 + 80 + 555;
  const float top = 735 - 200;
  for (auto _ : st) {
    brick.hits = 1;
    field.Place(left, top, 100, 100);
    field.probe.StepBall();
    benchmark::ClobberMemory();
  }
  if (brick.kind == 0 || field.game.State().score <= 0) st.SkipWithError("the brick was not hit");
}
BENCHMARK(BM_BallStepHittingABrick);

// For comparison: the ball in open field below the bricks.
void BM_BallStepInOpenField(benchmark::State& st) {
  Field field(1);
  for (auto _ : st) {
    field.Place(5000, 5000, 100, -100);
    field.probe.StepBall();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BallStepInOpenField);

}  // namespace
}  // namespace vorlen
