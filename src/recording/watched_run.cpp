/*
 * Plays a recording on a live game and lets the watcher move it to any moment. Jumps forward
 * advance the current RunReplay. Jumps back drop it, get a new game from the FreshGame callback
 * and replay from the start, so the game, scheduler and random source must all restart together.
 * Level starts are searched between recorded checkpoints one millisecond at a time and cached in
 * levelStarts_.
 */
#include "recording/watched_run.h"

#include <algorithm>
#include <vector>

namespace vorlen {

WatchedRun::WatchedRun(Game& game, Scheduler& scheduler, ReplayRandom& random,
                       const Recording& recording, FreshGame fresh)
    : game_(&game),
      scheduler_(scheduler),
      random_(random),
      recording_(recording),
      fresh_(std::move(fresh)),
      replay_(std::make_unique<RunReplay>(game, scheduler, random, recording)) {}

WatchedPart WatchedRun::Part() const {
  return WatchedPart{&recording_,        replay_->EventsGiven(),
                     random_.Drawn(),    static_cast<size_t>(replay_->CheckpointsCompared()),
                     replay_->StartMs(), replay_->NextCheckpointMs(),
                     replay_->Watch()};
}

void WatchedRun::JumpTo(int64_t ms) {
  const int64_t to = std::clamp<int64_t>(ms, 0, EndMs());
  // A replay only moves forward, so an earlier moment is reached only by replaying from the start.
  if (to < Now()) PlayAgainFromTheStart();
  replay_->AdvanceTo(to);
}

void WatchedRun::PlayAgainFromTheStart() {
  // The replay's timer goes with it, before the game's and its clock's.
  replay_.reset();
  game_ = &fresh_();
  replay_ = std::make_unique<RunReplay>(*game_, scheduler_, random_, recording_);
}

int WatchedRun::LevelNow() const {
  return game_->State().level;
}

std::optional<int64_t> WatchedRun::LevelStart(int level) {
  if (level <= recording_.startLevel) return 0;
  if (const auto known = levelStarts_.find(level); known != levelStarts_.end())
    return known->second;
  // The looks once a second name the level: the start lies after the last
  // look at an earlier one, and is found there to the millisecond.
  const std::vector<Checkpoint>& looks = recording_.checkpoints;
  const auto first = std::find_if(looks.begin(), looks.end(),
                                  [level](const Checkpoint& c) { return c.level >= level; });
  std::optional<int64_t> start;
  if (first != looks.end()) {
    // The search begins at the last checkpoint below the level, or at 0 when the first checkpoint
    // already shows it.
    const int64_t from = first == looks.begin() ? 0 : std::prev(first)->ms;
    JumpTo(from);
    // With checkpoints at 3000 ms (level 2) and 4000 ms (level 3), LevelStart(3) jumps to 3000 and
    // steps through 3001, 3002 and on until the level reads 3.
    for (int64_t ms = from + 1; ms <= first->ms && !start; ++ms) {
      replay_->AdvanceTo(ms);
      if (LevelNow() >= level) start = ms;
    }
    if (!start) start = first->ms;  // a run played otherwise than recorded
  }
  // A missing start is cached too, so a level the run never reaches is not searched for again.
  levelStarts_[level] = start;
  return start;
}

std::optional<int64_t> WatchedRun::NextLevelStart() {
  const int64_t now = Now();
  const std::optional<int64_t> next = LevelStart(LevelNow() + 1);
  // When there is no later level, the run is put back where it stood.
  if (!next) JumpTo(now);
  return next;
}

int64_t WatchedRun::ThisOrPreviousLevelStart() {
  const int64_t now = Now();
  const int level = LevelNow();
  const int64_t start = LevelStart(level).value_or(0);
  // With level 4 started at 30000 ms and now at 31500 ms, 1500 is within kBackToPreviousMs, so the
  // result is level 3's start.
  if (now - start > kBackToPreviousMs || level <= recording_.startLevel) return start;
  return LevelStart(level - 1).value_or(0);
}

}  // namespace vorlen
