// What a recording notes of the game it watches: a hash of what the player
// sees, the look a checkpoint takes once a second, and what a run has come
// to. The recorder and the replay look at the game in the same way, so that
// a recording played again sees what was seen when it was made.
#pragma once

#include <cstdint>
#include <optional>

#include "core/game.h"
#include "core/player_input.h"
#include "core/scene.h"
#include "recording/recording.h"

namespace vorlen {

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

// The pointer moves only the paddle (and a ball resting on it): what the run
// has come to is looked at before anything else the player does. The recorder
// and the replay look at the same moments, or they could note different
// clocks: the run's clock ticks on for 2 s after the last ball is lost.
inline bool LookBefore(const PlayerInput& input) {
  return input.kind != PlayerInput::Kind::kPointer;
}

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

}  // namespace vorlen
