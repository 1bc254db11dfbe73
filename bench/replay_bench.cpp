// What recording a run costs on the 10 ms tick, and how fast a recording is
// checked.
//
// BM_PlayAMinute/0 and /1: a minute of play on level 1 and on, the ball in
// flight and the pointer moved on every tick (a 100 Hz mouse), every third
// tick run 1 ms late as a busy desktop runs it; /1 records it all into a
// file of the player's kind (a line per input, draw and late tick, a
// checkpoint and a write each second). The difference per tick, over the
// time of a tick without recording, is the cost.
//
// BM_CheckRun/1: a whole run recorded as above, played to the victory and
// checked from its recording alone; its counters give the minutes of play
// it holds. BM_CheckRun/0: the run of an hour to its end (over time), the
// ball left on the paddle and the pointer moved on every tick.
//
// BM_JumpInAnHour: a jump while that hour is watched, to its picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/game_probe.h"
#include "model_rig.h"
#include "recording/recorder.h"
#include "recording/replay.h"
#include "recording/replay_folder.h"
#include "recording/replay_text.h"
#include "recording/watched_run.h"

namespace vorlen {
namespace {

namespace fs = std::filesystem;

// The program folder of the benchmarks' games, the check's among them: one
// that holds no settings.
fs::path NoConfigFolder() {
  return fs::temp_directory_path() / "vorlen-bench-no-config";
}

// Each run recorded as text, kept only for the check's benchmark.
class KeptShelf final : public RunShelf {
 public:
  void Begin(const std::string& header) override { text = header; }
  void Add(const std::string& lines) override { text += lines; }
  void End(const std::string& lines, const RunResult&) override { text += lines; }
  std::string text;
};

// A game played by a steady hand: the paddle under the ball on every tick.
struct Player {
  Player(bool record, RunShelf& shelf)
      : random(std::make_unique<SeededRandom>(2024)),
        game(Services{scheduler, random, FixedMeasurer::Instance(), cursor, sound, windows,
                      NoConfigFolder()}) {
    game.StartUp();
    if (record) {
      recorder = std::make_unique<RunRecorder>(game, scheduler, random, shelf,
                                               RunRecorder::Moments{"bench", UtcNow});
      scheduler.SetOnLateRun([this](int64_t due, int64_t now) { recorder->LateTicks(due, now); });
    }
    In(PlayerInput::Button(TitleButton::kStart));
  }
  void In(const PlayerInput& input) {
    if (recorder)
      recorder->Input(input);
    else
      Apply(game, input);
  }
  // One tick of the ball's timer, with the pointer moved just before it.
  void Tick() {
    const float ball = Probe(game).ball().Sprite().place.x + 125;
    In(PlayerInput::Pointer(ball));
    if (launch && game.CurrentPhase() == Phase::kPlay && !game.State().ballLaunched)
      In(PlayerInput::Of(PlayerInput::Kind::kLaunch));
    next += 10;
    // Every third wake-up comes 1 ms after its tick fell due.
    scheduler.RunDue(next + (next % 30 == 0 ? 1 : 0));
  }
  void Close() {
    if (recorder) recorder->Close();
  }

  Scheduler scheduler;
  RecordingRandom random;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  Game game;
  std::unique_ptr<RunRecorder> recorder;
  int64_t next = 0;
  bool launch = true;  // false: the ball rests on the paddle
};

void BM_PlayAMinute(benchmark::State& st) {
  const bool record = st.range(0) != 0;
  const fs::path folder = fs::temp_directory_path() / "vorlen-bench-replays";
  for (auto _ : st) {
    st.PauseTiming();
    fs::remove_all(folder);
    ReplayFolder shelf(folder);
    auto player = std::make_unique<Player>(record, shelf);
    st.ResumeTiming();
    for (int tick = 0; tick < 6000; ++tick) player->Tick();
    player->Close();
    benchmark::ClobberMemory();
    st.PauseTiming();
    player.reset();
    st.ResumeTiming();
  }
  st.counters["ticks"] = benchmark::Counter(6000.0 * static_cast<double>(st.iterations()));
  fs::remove_all(folder);
}
BENCHMARK(BM_PlayAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A run played to its end prompt: with the ball in flight, to the victory;
// with the ball left on the paddle, to the hour's end.
Recording RecordedRun(bool launch) {
  KeptShelf shelf;
  Player player(true, shelf);
  player.launch = launch;
  while (player.game.CurrentPhase() != Phase::kEndPrompt && player.next < 3'700'000) player.Tick();
  player.Close();
  Recording r;
  std::string why;
  if (!ParseRecording(shelf.text, r, why)) std::abort();
  return r;
}

void BM_CheckRun(benchmark::State& st) {
  static const Recording victory = RecordedRun(true);
  static const Recording hour = RecordedRun(false);
  const Recording& recording = st.range(0) != 0 ? victory : hour;
  for (auto _ : st) {
    const CheckReport report = CheckRecording(recording, NoConfigFolder());
    if (report.difference) st.SkipWithError("the recording does not check clean");
    benchmark::DoNotOptimize(report.checkpoints);
  }
  st.counters["run_minutes"] = static_cast<double>(*recording.endMs) / 60000.0;
  st.counters["events"] = static_cast<double>(recording.events.size());
  st.counters["level"] = recording.result.level;
}
BENCHMARK(BM_CheckRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A game a recording is watched on, made afresh for each jump back, as the window does.
struct WatchedGame {
  WatchedGame() { Fresh(); }
  Game& Fresh() {
    game.reset();
    scheduler.DropTimers();
    game = std::make_unique<Game>(Services{scheduler, random, FixedMeasurer::Instance(), cursor,
                                           sound, windows, NoConfigFolder()});
    game->StartUp();
    return *game;
  }
  Scheduler scheduler;
  ReplayRandom random;
  NullCursor cursor;
  NullSound sound;
  NullWindows windows;
  std::unique_ptr<Game> game;
};

// A jump while the hour's run is watched, to the moment's picture (the scene
// filled as the window fills it to paint):
//   /0 back from its end to 10 s before it: the whole hour played again;
//   /1 ten seconds ahead from the middle;
//   /2 back to the start, from the end.
void BM_JumpInAnHour(benchmark::State& st) {
  static const Recording hour = RecordedRun(false);
  const int64_t end = *hour.endMs;
  const int64_t from = st.range(0) == 1 ? end / 2 : end;
  const int64_t to = st.range(0) == 0 ? end - 10'000 : st.range(0) == 1 ? end / 2 + 10'000 : 0;
  Scene scene = FreshScene();
  for (auto _ : st) {
    st.PauseTiming();
    auto watched = std::make_unique<WatchedGame>();
    WatchedRun run(*watched->game, watched->scheduler, watched->random, hour,
                   [&]() -> Game& { return watched->Fresh(); });
    run.JumpTo(from);
    st.ResumeTiming();
    run.JumpTo(to);
    run.CurrentGame().FillScene(scene);
    benchmark::DoNotOptimize(scene);
    st.PauseTiming();
    run.JumpTo(end);  // the replay keeps the run's checks: it is the run recorded
    if (run.Replay().FirstDifference()) st.SkipWithError("the jump showed another run");
    st.ResumeTiming();
  }
  st.counters["run_minutes"] = static_cast<double>(end) / 60000.0;
}
BENCHMARK(BM_JumpInAnHour)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlen

BENCHMARK_MAIN();
