// Records every run of a game as it is played: the player's input, the
// game's random draws and a checkpoint once a second, as the lines of the
// recording's text (recording/replay_text.h), handed to a RunShelf.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/player_input.h"
#include "core/scene.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "recording/recording.h"
#include "recording/seen.h"

namespace vorlen {

// The game's chance, recorded: every draw of the generator it wraps is told to `onDraw`.
class RecordingRandom final : public Random {
 public:
  explicit RecordingRandom(std::unique_ptr<Random> inner) : inner_(std::move(inner)) {}
  double Draw() override {
    const double value = inner_->Draw();
    if (onDraw_) onDraw_(value);
    return value;
  }
  void Reseed() override { inner_->Reseed(); }
  void SetOnDraw(std::function<void(double)> onDraw) { onDraw_ = std::move(onDraw); }
  Random& Inner() { return *inner_; }

 private:
  std::unique_ptr<Random> inner_;
  std::function<void(double)> onDraw_;
};

// Where a recorder puts a run's text: a file per run (recording/replay_folder.h),
// or a string in the tests.
class RunShelf {
 public:
  virtual ~RunShelf() = default;
  // A run starts; `header` is its first lines.
  virtual void Begin(const std::string& header) = 0;
  // More lines of the run, handed on at least once a second.
  virtual void Add(const std::string& lines) = 0;
  // The run ended; `lines` are its last.
  virtual void End(const std::string& lines, const RunResult& result) = 0;
};

// A run watched from a recording, up to the moment the player took it over.
struct WatchedPart {
  const Recording* recording = nullptr;
  size_t events = 0;                         // the recording's events the game was given
  size_t draws = 0;                          // its draws the game had
  size_t checkpoints = 0;                    // its looks at the game, all alike
  int64_t startMs = 0;                       // when the run started, on the game's clock
  int64_t nextCheckpointMs = kCheckpointMs;  // the next look's moment, on the run's clock
  RunWatch watch;                            // what the run had shown of itself
};

// Records every run of a game as it is played. Every input passes through
// Input, which hands it to the game; the recorder's checkpoint timer, made
// after the game's own timers, looks at the game once a second of a run.
class RunRecorder final : public InputSink {
 public:
  struct Moments {
    std::string gameVersion;
    std::function<std::string()> utcNow;  // "YYYY-MM-DDTHH:MM:SSZ"
  };
  // `random` is the game's chance (its draws are recorded), `scheduler` its clock.
  RunRecorder(Game& game, Scheduler& scheduler, RecordingRandom& random, RunShelf& shelf,
              Moments moments);
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;
  ~RunRecorder() override;

  // The player's input: recorded while a run is on, and handed to the game.
  void Input(const PlayerInput& input) override;
  // The player takes over a run watched from a recording: from here it is
  // recorded as a run of its own, which holds what was watched up to now and
  // looks at the game on the watched run's seconds.
  void TakeOver(const WatchedPart& part);
  // The clock ran the ticks due since `due` only at `now`, in one batch.
  void LateTicks(int64_t due, int64_t now);
  // The window closes: a run on the field ends here.
  void Close();
  bool RunOn() const { return on_; }

 private:
  void Begin(const PlayerInput& input);
  void End(RunEnd end);
  void Line(std::string line);
  void OnCheckpoint();
  int64_t RunMs() const { return scheduler_.Now() - startMs_; }

  Game& game_;
  Scheduler& scheduler_;
  RecordingRandom& random_;
  RunShelf& shelf_;
  Moments moments_;
  Timer& checkpointTimer_;
  bool on_ = false;
  int64_t startMs_ = 0;
  std::string lines_;
  std::vector<double> drawsOfInput_;  // made while the input that may start a run was handled
  bool inInput_ = false;
  RunWatch watch_;
  Scene scene_ = FreshScene();  // the checkpoints' look at the game
};

}  // namespace vorlen
