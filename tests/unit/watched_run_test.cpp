// A recording watched and moved about: every moment shows what the run
// showed then, however it was reached (played straight on, jumped to ahead,
// or played again from the start for a jump back), and the jumps to the
// levels' starts land on the moment the level was laid out.
#include "recording/watched_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/replay_inputs.h"
#include "common/watch_rig.h"
#include "recording/recorder.h"
#include "recording/replay_text.h"
#include "recording/seen.h"

namespace vorlen {
namespace {

using testing::WatchRig;

Recording Read(const std::string& path) {
  Recording recording;
  std::string why;
  EXPECT_TRUE(ReadRecordingFile(path, recording, why)) << why;
  return recording;
}

// What the run shows at `ms`, played straight on from its start.
uint64_t SeenStraightAt(const Recording& recording, int64_t ms) {
  WatchRig rig;
  RunReplay replay(*rig.game, rig.scheduler, rig.random, recording);
  replay.AdvanceTo(ms);
  return SeenHash(*rig.game);
}

class WatchedRunTest : public ::testing::Test {
 protected:
  explicit WatchedRunTest(std::string file = "/f2_run.vorlen-replay")
      : recording_(Read(std::string(VORLEN_GOLDEN_DIR) + file)),
        run_(*rig_.game, rig_.scheduler, rig_.random, recording_,
             [this]() -> Game& { return rig_.Fresh(); }) {}

  Recording recording_;
  WatchRig rig_;
  WatchedRun run_;
};

// A short run: F2, a launch, a pause, the Esc menu, F4 at 15 s.
TEST_F(WatchedRunTest, EveryMomentShowsWhatTheRunShowedHoweverItWasReached) {
  ASSERT_EQ(run_.EndMs(), *recording_.endMs);
  const int64_t end = run_.EndMs();
  for (const int64_t ms : {int64_t{7000}, int64_t{3000}, int64_t{12'345}, int64_t{500}, end,
                           int64_t{0}, int64_t{9999}}) {
    SCOPED_TRACE("at " + std::to_string(ms) + " ms");
    const int64_t before = run_.Now();
    const int made = rig_.made;
    run_.JumpTo(ms);
    EXPECT_EQ(run_.Now(), ms);
    EXPECT_EQ(&run_.CurrentGame(), rig_.game.get());
    EXPECT_EQ(SeenHash(run_.CurrentGame()), SeenStraightAt(recording_, ms));
    // Only a jump back plays the run again, on a game made afresh.
    EXPECT_EQ(rig_.made, made + (ms < before ? 1 : 0));
  }
  // Played on to its end after the jumps, the run checks as recorded.
  run_.JumpTo(end);
  EXPECT_FALSE(run_.Replay().FirstDifference().has_value());
  EXPECT_EQ(run_.Replay().Result(), recording_.result);
}

TEST_F(WatchedRunTest, AJumpStopsAtTheRunsStartAndEnd) {
  run_.JumpTo(5000);
  run_.JumpTo(-10'000);
  EXPECT_EQ(run_.Now(), 0);
  run_.JumpTo(run_.EndMs() + 3'600'000);
  EXPECT_EQ(run_.Now(), run_.EndMs());
  EXPECT_TRUE(run_.Replay().Done());
}

TEST_F(WatchedRunTest, InARunOfOneLevelThereIsNoNextLevelAndItsStartIsTheRunsStart) {
  run_.JumpTo(8000);
  EXPECT_FALSE(run_.NextLevelStart().has_value());
  EXPECT_EQ(run_.Now(), 8000) << "looking for the next level moved the run";
  EXPECT_EQ(run_.ThisOrPreviousLevelStart(), 0);
}

// The victory through all fifteen levels: Page Down goes from each level to
// the moment the next is laid out, Page Up back to the start of the level in
// play, or of the one before near its start; past the last, there is no next.
class LevelJumpTest : public WatchedRunTest {
 protected:
  LevelJumpTest() : WatchedRunTest("/../archive/0.1.0/victory_all_levels.vorlen-replay") {}
};

TEST_F(LevelJumpTest, PageDownAndUpGoToTheLevelsStarts) {
  std::vector<int64_t> starts{0};
  for (int level = 2; level <= 15; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::optional<int64_t> next = run_.NextLevelStart();
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, starts.back());
    run_.JumpTo(*next);
    EXPECT_EQ(run_.CurrentGame().State().level, level);
    EXPECT_EQ(run_.CurrentGame().CurrentPhase(), Phase::kStartBlink);
    starts.push_back(*next);
  }
  const int64_t at = run_.Now();
  EXPECT_FALSE(run_.NextLevelStart().has_value());
  EXPECT_EQ(run_.Now(), at);
  // Well into level 15, Page Up goes to its start; near it, to level 14's.
  run_.JumpTo(starts[14] + 5000);
  EXPECT_EQ(run_.ThisOrPreviousLevelStart(), starts[14]);
  run_.JumpTo(starts[14] + 1000);
  EXPECT_EQ(run_.ThisOrPreviousLevelStart(), starts[13]);
  run_.JumpTo(starts[1] + 500);
  EXPECT_EQ(run_.ThisOrPreviousLevelStart(), 0);
}

// The player takes the run over at a moment of the watched one: it is
// recorded as a run of its own that holds what was watched up to there (the
// same inputs, draws and looks), looks at the game on the watched run's
// seconds, goes on with the player's input and fresh chance, and checks clean.
TEST_F(WatchedRunTest, ARunTakenOverIsRecordedWithWhatWasWatchedAndChecksClean) {
  for (const int64_t at : {int64_t{4321}, int64_t{2000}, int64_t{0}}) {
    SCOPED_TRACE("taken over at " + std::to_string(at) + " ms");
    WatchRig rig;
    auto watched = std::make_unique<WatchedRun>(*rig.game, rig.scheduler, rig.random, recording_,
                                                [&rig]() -> Game& { return rig.Fresh(); });
    watched->JumpTo(9000);
    watched->JumpTo(at);
    const WatchedPart part = watched->Part();
    watched.reset();
    rig.random.GoOnWith(std::make_unique<SeededRandom>(9));
    testing::TextShelf shelf;
    RunRecorder recorder(*rig.game, rig.scheduler, rig.chance, shelf,
                         {"9.9.9", [] { return std::string("now"); }});
    recorder.TakeOver(part);
    // The player plays on, on a busy desktop's clock that wakes 3 ms late
    // for the first look at the run taken over, then on time: a pause, the
    // launch if the ball still rests, moves.
    rig.scheduler.SetOnLateRun(
        [&recorder](int64_t due, int64_t now) { recorder.LateTicks(due, now); });
    const int64_t firstLook = part.startMs + part.nextCheckpointMs;
    const auto runLate = [&](int64_t ms) {
      const int64_t until = rig.scheduler.Now() + ms;
      for (auto due = rig.scheduler.NextDue(); due && *due <= until; due = rig.scheduler.NextDue())
        rig.scheduler.RunDue(std::min(until, *due + (*due == firstLook ? 3 : 0)));
      rig.scheduler.RunDue(until);
    };
    recorder.Input(PlayerInput::Key(GameKey::kF3));
    runLate(700);
    recorder.Input(PlayerInput::Key(GameKey::kF3));
    for (int i = 0; i < 40; ++i) {
      runLate(97);
      recorder.Input(PlayerInput::Pointer(static_cast<float>(1000 + i * 200)));
      if (i == 5) recorder.Input(PlayerInput::Of(PlayerInput::Kind::kLaunch));
    }
    recorder.Close();

    ASSERT_EQ(shelf.runs.size(), 1u);
    Recording taken;
    std::string why;
    ASSERT_TRUE(ParseRecording(shelf.runs[0], taken, why)) << why;
    EXPECT_EQ(taken.gameVersion, "9.9.9");
    EXPECT_EQ(taken.settings, recording_.settings);
    EXPECT_EQ(taken.startedBy, recording_.startedBy);
    const auto upTo = [at](const auto& list) {
      size_t n = 0;
      while (n < list.size() && list[n].ms <= at) ++n;
      return n;
    };
    const size_t events = upTo(recording_.events), looks = upTo(recording_.checkpoints);
    ASSERT_GE(taken.events.size(), events);
    EXPECT_TRUE(std::equal(recording_.events.begin(), recording_.events.begin() + events,
                           taken.events.begin()));
    EXPECT_TRUE(std::equal(recording_.checkpoints.begin(), recording_.checkpoints.begin() + looks,
                           taken.checkpoints.begin()));
    ASSERT_GE(taken.draws.size(), part.draws);
    EXPECT_TRUE(std::equal(recording_.draws.begin(), recording_.draws.begin() + part.draws,
                           taken.draws.begin()));
    EXPECT_GT(taken.checkpoints.size(), looks + 3) << "no looks after the takeover";
    // Looked at first when the watched run would have been (a little later
    // where the clock woke late).
    EXPECT_GE(taken.checkpoints[looks].ms, part.nextCheckpointMs);
    EXPECT_LE(taken.checkpoints[looks].ms, part.nextCheckpointMs + 3);
    const CheckReport report = CheckRecording(taken, rig.folder.Path());
    EXPECT_FALSE(report.difference) << CheckpointText(report.difference->first) << "\n"
                                    << CheckpointText(report.difference->second);
    EXPECT_TRUE(report.resultMatches);
    EXPECT_EQ(report.result, shelf.results[0]);
  }
}

}  // namespace
}  // namespace vorlen
