// The power-ups: the random drop from a hit brick, the fall, the catch, and
// which lasting effect is in force. What a caught power-up does to the ball,
// the paddle and the run is the game's to carry out.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/random.h"
#include "platform/scheduler.h"

namespace vorlen {

// The six kinds, numbered as their pictures; kNoPowerUp before the first drop.
enum PowerUpKind : int16_t {
  kNoPowerUp = 0,
  kExtraBall = 1,
  kLevelSkip = 2,
  kLongPaddle = 3,
  kStickyPaddle = 4,
  kSlowBall = 5,
  kBallLoss = 6,
};

inline constexpr int16_t kPowerUpKinds = 6;

// The lasting effects; kNoEffect when none is in force.
inline constexpr int16_t kNoEffect = 0;

// A power-up is a square of this side, twips.
inline constexpr float kPowerUpSize = 480;

// The power-up in the air. It keeps its kind after it is caught or lost; the
// drawing takes its picture from its kind. It counts as shown from the start,
// but with no kind it has nothing to draw until the first drop.
struct FallingPowerUp {
  PowerUpKind kind = kNoPowerUp;
  Place place{6510, 2730};  // its top left corner
  bool shown = true;
};

class PowerUps {
 public:
  explicit PowerUps(Timer& fallTimer) : fall_(fallTimer) {}
  PowerUps(const PowerUps&) = delete;
  PowerUps& operator=(const PowerUps&) = delete;

  const FallingPowerUp& Falling() const { return falling_; }
  // The kind shown falling, kNoPowerUp when none is shown.
  PowerUpKind FallingKind() const { return falling_.shown ? falling_.kind : kNoPowerUp; }
  // The last draw made for a drop (1..50), or the kind it gave.
  int16_t LastDraw() const { return lastDraw_; }
  // The lasting effect in force: kLongPaddle, kStickyPaddle, kSlowBall or kNoEffect.
  int16_t Effect() const { return effect_; }
  bool Sticky() const { return sticky_; }

  // A brick at (left, top) was hit in `level`: a draw decides whether a power-up falls from it.
  void MaybeDrop(Random& random, float brickLeft, float brickTop, int16_t level);

  struct FallStep {
    bool dropSound = false;           // the drop's sound is due now
    PowerUpKind caught = kNoPowerUp;  // the kind the paddle caught
  };
  // One step of the fall: caught by the paddle, or gone past `floor`, or one step lower.
  FallStep StepFall(const Sprite& paddle, float floor);

  // The falling power-up is taken off the field (its fall timer is the caller's).
  void Hide() { falling_.shown = false; }
  // Shows a power-up of `kind` at (left, top); its fall starts with the timer.
  void Show(PowerUpKind kind, float left, float top);
  void SetEffect(int16_t effect) { effect_ = effect; }
  void SetSticky(bool sticky) { sticky_ = sticky; }

 private:
  Timer& fall_;
  FallingPowerUp falling_;
  int16_t lastDraw_ = 0;
  int16_t effect_ = kNoEffect;
  bool sticky_ = false;
  bool dropSoundPending_ = false;
};

}  // namespace vorlen
