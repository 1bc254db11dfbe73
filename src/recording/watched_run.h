// A recording watched: played on a game the watcher's window shows, and moved
// to any moment of the run. A jump ahead plays the run on to that moment; a
// jump back plays it again from its start on a fresh game, which the owner of
// the game makes (on the same clock and chance), so that every moment shows
// exactly what the run showed then, however it was reached.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/game.h"
#include "platform/scheduler.h"
#include "recording/recorder.h"
#include "recording/recording.h"
#include "recording/replay.h"

namespace vorlen {

class WatchedRun {
 public:
  // Makes the game afresh on the same clock and chance, started up as at the
  // program's start, and gives it back; the one before is gone.
  using FreshGame = std::function<Game&()>;
  // Near a level's start, a jump back goes on to the level before.
  static constexpr int64_t kBackToPreviousMs = 2000;

  // Watches `recording` on `game`, started up and on the title screen.
  WatchedRun(Game& game, Scheduler& scheduler, ReplayRandom& random, const Recording& recording,
             FreshGame fresh);
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;

  Game& CurrentGame() { return *game_; }
  RunReplay& Replay() { return *replay_; }
  const RunReplay& Replay() const { return *replay_; }
  // Where the run stands and how long it is, on its clock.
  int64_t Now() const { return replay_->Now(); }
  int64_t EndMs() const { return replay_->EndMs(); }

  // What a player taking the run over from here takes: the run as watched up to now.
  WatchedPart Part() const;

  // Moves the run to `ms`, held to its start and end.
  void JumpTo(int64_t ms);
  // The start of the level after the one in play; none when the run reaches no other.
  std::optional<int64_t> NextLevelStart();
  // The start of the level in play, or of the one before it within
  // kBackToPreviousMs of its start (the run's start for the first).
  int64_t ThisOrPreviousLevelStart();

 private:
  void PlayAgainFromTheStart();
  // The moment the run's level first stood at `level` or above; none when it never did.
  std::optional<int64_t> LevelStart(int level);
  int LevelNow() const;

  Game* game_;
  Scheduler& scheduler_;
  ReplayRandom& random_;
  const Recording& recording_;
  FreshGame fresh_;
  std::unique_ptr<RunReplay> replay_;
  std::map<int, std::optional<int64_t>> levelStarts_;  // found so far
};

}  // namespace vorlen
