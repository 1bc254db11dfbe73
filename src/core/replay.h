// A run kept as it was played: what the player did, each at its moment on the
// game's clock, the chance the game drew and a look at what the player saw
// once a second. Recorded while the run is played (RunRecorder), played again
// on the same parts of a game (RunReplay), and checked without a display
// (CheckRecording). The file is plain text; core/replay_text.h reads and
// writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"

namespace vorlen {

// One thing the player did, as the game takes it.
struct PlayerInput {
  enum class Kind : uint8_t {
    kPointer,         // the pointer over the field, x in client twips
    kKey,             // a GameKey
    kLaunch,          // a click on the field
    kTitleButton,     // a TitleButton
    kEscMenu,         // an EscMenuChoice
    kEndPrompt,       // an EndPromptChoice
    kSettings,        // "确定" in the settings dialog: the settings it set
    kSettingsClosed,  // the settings dialog went
    kAboutClosed,     // the about box went
  };
  Kind kind = Kind::kPointer;
  float x = 0;     // kPointer
  int choice = 0;  // the enum's value for kKey, kTitleButton, kEscMenu, kEndPrompt
  Settings settings;
  friend bool operator==(const PlayerInput&, const PlayerInput&) = default;

  static PlayerInput Of(Kind kind, int choice = 0) {
    PlayerInput in;
    in.kind = kind;
    in.choice = choice;
    return in;
  }
  static PlayerInput Pointer(float x) {
    PlayerInput in;
    in.x = x;
    return in;
  }
  static PlayerInput Key(GameKey key) { return Of(Kind::kKey, static_cast<int>(key)); }
  static PlayerInput Button(TitleButton b) { return Of(Kind::kTitleButton, static_cast<int>(b)); }
  static PlayerInput Menu(EscMenuChoice c) { return Of(Kind::kEscMenu, static_cast<int>(c)); }
  static PlayerInput Prompt(EndPromptChoice c) { return Of(Kind::kEndPrompt, static_cast<int>(c)); }
  static PlayerInput Chosen(const Settings& settings) {
    PlayerInput in = Of(Kind::kSettings);
    in.settings = settings;
    return in;
  }
};

// Hands the input to the game.
void Apply(Game& game, const PlayerInput& input);

// How a run came to its end.
enum class RunEnd : uint8_t {
  kVictory,   // level 15 passed, then the prompt's choice or the window closed
  kGameOver,  // the last ball lost
  kOverTime,  // the hour ran out
  kLeft,      // F4 or "返回" in the middle of the run
  kRestart,   // "重新开始" from the game menu
  kClosed,    // the window closed in the middle of the run
};

// What a run came to: its level, score, lives and clock as the status bar
// showed them last, and how it ended.
struct RunResult {
  int level = 1;
  int64_t score = 0;
  int lives = 0;  // balls left after the one in play, as the status bar says
  std::string clock = "00:00";
  RunEnd end = RunEnd::kClosed;
  friend bool operator==(const RunResult&, const RunResult&) = default;
};

// A look at what the player sees, once a second.
struct Checkpoint {
  int64_t ms = 0;     // on the run's clock: milliseconds since it started
  uint64_t hash = 0;  // SeenHash
  int level = 0;
  int64_t score = 0;
  int lives = 0;
  std::string clock;
  friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
};

// One event of a recording, at its moment on the run's clock.
struct ReplayEvent {
  enum class Kind : uint8_t {
    kInput,
    kLateTicks,  // the clock ran the ticks due from `due` on only at `ms`, in one batch
  };
  int64_t ms = 0;
  Kind kind = Kind::kInput;
  int64_t due = 0;
  PlayerInput input;
  friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

// A whole recording as the file holds it.
struct Recording {
  std::string gameVersion;
  std::string recordedAt;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  Settings settings;       // in force when the run started
  int startLevel = 1;
  std::string startedBy;  // the input that started it, in the file's words
  std::vector<ReplayEvent> events;
  std::vector<double> draws;  // the game's random draws, in order
  std::vector<Checkpoint> checkpoints;
  std::optional<int64_t> endMs;  // none when the file stops before the end (the game was killed)
  RunResult result;
};

inline constexpr int kCheckpointMs = 1000;

// A hash of what the player sees: the ball, the paddle, the bricks, a falling
// power-up, the captions' texts, the status bar (score, lives, level, clock)
// and the phase. The captions' places depend on the fonts the desktop
// measures with, so only their texts count.
uint64_t SeenHash(const Game& game);
// The same, with the scene filled into `scene`: a scene kept from one look
// to the next keeps its lists' room and lists the bricks only when they changed.
uint64_t SeenHash(const Game& game, Scene& scene);

// A scene whose bricks are listed at its first fill.
inline Scene FreshScene() {
  Scene scene;
  scene.brickRevision = ~uint64_t{0};
  return scene;
}

// The values a checkpoint shows beside its hash.
Checkpoint LookAt(const Game& game, int64_t ms, Scene& scene);

// Keeps what a run has come to, from the inputs and checkpoints it sees.
class RunWatch {
 public:
  // Notes the game's level, score, lives and clock while a run is on the
  // field, and how it ended once its end shows.
  void See(const Game& game);
  RunResult Result(RunEnd ifNoneSeen) const;

 private:
  RunResult last_;
  std::optional<RunEnd> ended_;
};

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

 private:
  std::unique_ptr<Random> inner_;
  std::function<void(double)> onDraw_;
};

// The draws of a recording, given back in order; 0.5 once they run out (a
// run that went another way than the one recorded).
class ReplayRandom final : public Random {
 public:
  void Load(std::vector<double> draws) {
    draws_ = std::move(draws);
    next_ = 0;
  }
  double Draw() override { return next_ < draws_.size() ? draws_[next_++] : 0.5; }
  void Reseed() override {}

 private:
  std::vector<double> draws_;
  size_t next_ = 0;
};

// Where a recorder puts a run's text: a file per run (core/replay_folder.h),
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

// Records every run of a game as it is played. Every input passes through
// Input, which hands it to the game; the recorder's checkpoint timer, made
// after the game's own timers, looks at the game once a second of a run.
class RunRecorder {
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
  ~RunRecorder();

  // The player's input: recorded while a run is on, and handed to the game.
  void Input(const PlayerInput& input);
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

// Plays a recording on the parts of a game: its clock, its chance (a
// ReplayRandom) and the game itself. From the title screen (kFromTitle) the
// recording's settings are put in force and its run started as "开始游戏"
// starts it; a run the caller has just started itself (kStarted, its random
// draws loaded first) is taken on from there. Then AdvanceTo moves it along,
// and each checkpoint is compared with the recording's.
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
  // Plays it to its end (or to its last event and checkpoint when the file has none).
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
  std::optional<std::pair<Checkpoint, Checkpoint>> difference_;
  RunWatch watch_;
  Scene scene_ = FreshScene();  // the checkpoints' look at the game
};

// A recording checked with no desktop: played as fast as the model goes.
struct CheckReport {
  RunResult result;  // as played now
  int checkpoints = 0;
  std::optional<std::pair<Checkpoint, Checkpoint>> difference;  // recorded, played
  bool resultMatches = true;  // the end the file names is the one played
};
CheckReport CheckRecording(const Recording& recording);

// The words a report uses.
const char* RunEndWords(RunEnd end);

}  // namespace vorlen
