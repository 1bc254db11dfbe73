// A run kept as it was played: what the player did, each at its moment on the
// game's clock, the chance the game drew and a look at what the player saw
// once a second. These are the values a recording holds; it is recorded while
// the run is played (recording/recorder.h), played again and checked
// (recording/replay.h), and kept as plain text (recording/replay_text.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/player_input.h"
#include "settings/config.h"

namespace vorlen {

// How a run came to its end.
enum class RunEnd : uint8_t {
  kVictory,   // level 15 passed, then the prompt's choice or the window closed
  kGameOver,  // the last ball lost
  kOverTime,  // the hour ran out
  kLeft,      // F4 or "返回" in the middle of the run
  kRestart,   // "重新开始" from the game menu
  kClosed,    // the window closed in the middle of the run
};

// The words a report and a recording's end line use.
const char* RunEndWords(RunEnd end);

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
  uint64_t hash = 0;  // SeenHash (recording/seen.h)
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

// Where a file that stops before its run's end was cut off: the game killed,
// the disk full or the power gone while the run was written.
struct CutOff {
  size_t wholeLines = 0;    // the lines before the cut, each with its line end
  int64_t ms = 0;           // the latest moment those lines name (0 when none names one)
  bool insideLine = false;  // the cut fell inside the next line, which is left unread
  friend bool operator==(const CutOff&, const CutOff&) = default;
};

// A whole recording as the file holds it.
struct Recording {
  std::string gameVersion;
  // The game's rules the run was played under (core/constants.h).
  int rules = kRulesVersion;
  std::string recordedAt;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  Settings settings;       // in force when the run started
  int startLevel = 1;
  std::string startedBy;  // the input that started it, in the file's words
  std::vector<ReplayEvent> events;
  std::vector<double> draws;    // the game's random draws, in order
  std::vector<int64_t> drawMs;  // the moment of each draw, as its line names it
  std::vector<Checkpoint> checkpoints;
  std::optional<int64_t> endMs;  // none when the file stops before the end (the game was killed)
  RunResult result;              // as the end line names it; nothing to go by without one
  std::optional<CutOff> cutOff;  // read from a file with no end line: where it stops
};

inline constexpr int kCheckpointMs = 1000;

}  // namespace vorlen
