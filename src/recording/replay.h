// A recording played again on the parts of a game (RunReplay), and checked
// without a display (CheckRecording): each checkpoint the game shows now is
// compared with the one the recording holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/player_input.h"
#include "core/scene.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "recording/recording.h"
#include "recording/seen.h"

namespace vorlen {

// The draws of a recording, given back in order; 0.5 once they run out (a
// run that went another way than the one recorded).
class ReplayRandom final : public Random {
 public:
  void Load(std::vector<double> draws) {
    draws_ = std::move(draws);
    next_ = 0;
  }
  double Draw() override {
    if (next_ < draws_.size()) return draws_[next_++];
    return live_ ? live_->Draw() : 0.5;
  }
  void Reseed() override {
    if (live_) live_->Reseed();
  }
  // How many of the recording's draws the game has had.
  size_t Drawn() const { return next_; }
  // The player takes the run over: the draws the recording holds beyond
  // those had are the recorded run's future, not this one's; `live` draws
  // from here on.
  void GoOnWith(std::unique_ptr<Random> live) {
    draws_.resize(next_);
    live_ = std::move(live);
  }

 private:
  std::vector<double> draws_;
  size_t next_ = 0;
  std::unique_ptr<Random> live_;
};

// Plays a recording on the parts of a game: its clock, its chance (a
// ReplayRandom) and the game itself. From the title screen (kFromTitle) the
// recording's settings are put in force and its run started as "开始游戏"
// starts it; a run the caller has just started itself (kStarted, its random
// draws loaded first) is taken on from there. Then AdvanceTo moves it along,
// and each checkpoint is compared with the recording's. The run is played
// under the rules the recording names (Recording::rules).
class RunReplay {
 public:
  enum class Start { kFromTitle, kStarted };
  RunReplay(Game& game, Scheduler& scheduler, ReplayRandom& random, const Recording& recording,
            Start start = Start::kFromTitle);
  RunReplay(const RunReplay&) = delete;
  RunReplay& operator=(const RunReplay&) = delete;
  ~RunReplay() { checkpointTimer_.SetEnabled(false); }

  // Plays the run up to `ms` on its clock (never past its end, never back);
  // the inputs recorded at `ms` itself only when `inputsThere`.
  void AdvanceTo(int64_t ms, bool inputsThere = true);
  // Hands the game the next input of the recording when it was made at the
  // moment the replay has come to (Now()); false when it holds none there.
  bool NextInputNow();
  // Plays it to its end (or, in a file cut off, to the last moment it names).
  void Finish() { AdvanceTo(EndMs()); }
  int64_t EndMs() const;
  // How far the replay has come on the run's clock. The game's own clock may
  // stand a little before it, while a batch of late ticks waits for its moment.
  int64_t Now() const { return at_; }
  bool Done() const { return at_ >= EndMs(); }

  // The first checkpoint that differs from the recording's, and what the game
  // showed there instead; none while all match.
  const std::optional<std::pair<Checkpoint, Checkpoint>>& FirstDifference() const {
    return difference_;
  }
  int CheckpointsCompared() const { return compared_; }
  // How many of the recording's events the game has been given.
  size_t EventsGiven() const { return next_; }
  // When the run started, on the game's clock.
  int64_t StartMs() const { return startMs_; }
  // When the next look at the run falls due, on the run's clock: a second
  // after the last, or later where the recorded run's clock ran late.
  int64_t NextCheckpointMs() const { return checkpointTimer_.Due() - startMs_; }
  // What the run has shown of its level, score, lives and end so far.
  const RunWatch& Watch() const { return watch_; }
  // Every checkpoint as played here, in order.
  const std::vector<Checkpoint>& Played() const { return played_; }
  // What the run came to as played here.
  RunResult Result() const;

 private:
  void Give(const PlayerInput& input);
  void OnCheckpoint();

  Game& game_;
  Scheduler& scheduler_;
  const Recording& recording_;
  Timer& checkpointTimer_;
  int64_t startMs_ = 0;
  int64_t at_ = 0;   // how far the replay has come, on the run's clock
  size_t next_ = 0;  // the next event
  int compared_ = 0;
  std::vector<Checkpoint> played_;
  std::optional<std::pair<Checkpoint, Checkpoint>> difference_;
  RunWatch watch_;
  Scene scene_ = FreshScene();  // the checkpoints' look at the game
};

// A recording checked with no desktop: played as fast as the model goes.
struct CheckReport {
  RunResult result;  // as played now
  int checkpoints = 0;
  std::optional<std::pair<Checkpoint, Checkpoint>> difference;  // recorded, played
  bool resultMatches = true;       // the end the file names is the one played
  std::vector<Checkpoint> played;  // every checkpoint as played now, in order
};
// `programFolder` is where the check's game keeps its settings (as Services
// says): it reads them at start-up, the recording's are then put in force,
// and nothing is saved.
CheckReport CheckRecording(const Recording& recording, const std::filesystem::path& programFolder);

}  // namespace vorlen
