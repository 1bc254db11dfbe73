// A whole run of the model on the virtual clock: from the Start button through
// all fifteen levels to the victory, with the paddle kept under the ball.
// Reports how many times faster than real time the run goes.
#include <benchmark/benchmark.h>

#include "model_rig.h"

namespace {

using namespace vorlen;

void BM_WholeRunToTheVictory(benchmark::State& st) {
  int64_t playedMs = 0;
  for (auto _ : st) {
    ModelRig rig;
    Game& game = rig.game;
    Scheduler& scheduler = rig.scheduler;
    game.Click(TitleButton::kStart);
    const int64_t limit = 60LL * 60 * 1000;
    bool won = false;
    while (game.CurrentPhase() != Phase::kEndPrompt && scheduler.Now() < limit) {
      game.MouseMove(Probe(game).ball().Sprite().place.x + 125);
      if (game.CurrentPhase() == Phase::kPlay && !Probe(game).ballTimer().Enabled()) game.Launch();
      scheduler.AdvanceBy(10);
      won = won || game.CurrentPhase() == Phase::kVictory;
    }
    if (!won) st.SkipWithError("the run did not reach the victory");
    playedMs += scheduler.Now();
  }
  st.counters["played_s"] = benchmark::Counter(static_cast<double>(playedMs) / 1000.0,
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRunToTheVictory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
