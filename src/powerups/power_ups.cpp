// Power-ups: the random drop from a hit brick, the fall and the catch.
#include "powerups/power_ups.h"

#include "levels/grid.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {

// A draw of 1..50: the first two sixes drop a power-up, one of each kind per
// six; anything above drops nothing.
constexpr int16_t kDrawRange = 50;
constexpr int16_t kDroppingDraws = 2 * kPowerUpKinds;

constexpr float kFallStep = 70;  // also the height of the catch band
constexpr float kDropOffset = 350;

// Draws 7..12 give the same kinds as 1..6; kNoPowerUp when nothing drops.
PowerUpKind KindOfDraw(int16_t draw) {
  if (draw < 1 || draw > kDroppingDraws) return kNoPowerUp;
  return static_cast<PowerUpKind>((draw - 1) % kPowerUpKinds + 1);
}

}  // namespace

void PowerUps::Show(PowerUpKind kind, float left, float top) {
  falling_.kind = kind;
  falling_.place = {left, top};
  falling_.shown = true;
}

void PowerUps::MaybeDrop(Random& random, float brickLeft, float brickTop, int16_t level) {
  random.Reseed();
  lastDraw_ = RoundToInt16(Floor(kDrawRange * random.Draw() + 1));
  if (falling_.shown) return;  // one power-up in the air at a time
  const PowerUpKind kind = KindOfDraw(lastDraw_);
  if (kind == kNoPowerUp) return;
  lastDraw_ = kind;
  if (kind == kLevelSkip && level == kLevelCount) return;  // the last level is played out

  Show(kind, brickLeft + kDropOffset, brickTop);
  dropSoundPending_ = true;
  fall_.SetEnabled(true);
}

PowerUps::FallStep PowerUps::StepFall(const Sprite& paddle, float floor) {
  FallStep step;
  step.dropSound = dropSoundPending_;
  dropSoundPending_ = false;

  // Caught when the power-up's centre is over the paddle and its bottom edge
  // lies in the band of one fall step below the paddle's top; a power-up over
  // the paddle cannot step past that band.
  const float centre = falling_.place.x + kPowerUpSize / 2;
  const float bottom = falling_.place.y + kPowerUpSize;
  const bool overPaddle = centre >= paddle.place.x && centre <= paddle.place.x + paddle.size.width;
  const bool atPaddle = bottom >= paddle.place.y && bottom <= paddle.place.y + kFallStep;
  if (overPaddle && atPaddle) {
    fall_.SetEnabled(false);
    falling_.shown = false;
    step.caught = falling_.kind;
  }
  if (falling_.place.y > floor) {  // gone past the floor
    fall_.SetEnabled(false);
    falling_.shown = false;
  }
  falling_.place.y += kFallStep;
  return step;
}

}  // namespace vorlen
