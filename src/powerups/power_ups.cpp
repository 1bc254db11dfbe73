// Power-ups: the random drop from a hit brick, the fall and the catch.
#include "powerups/power_ups.h"

#include "core/constants.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {

// A draw of 1..50: the first two sixes drop a power-up, one of each kind per
// six; anything above drops nothing.
constexpr int16_t kDrawRange = 50;
constexpr int16_t kDroppingDraws = 2 * kPowerUpKinds;

constexpr float kPowerUpSize = 480;
constexpr float kFallStep = 70;  // also the height of the catch band
constexpr float kDropOffset = 350;

// Draws 7..12 give the same kinds as 1..6; 0 when nothing drops.
int16_t KindOfDraw(int16_t draw) {
  if (draw < 1 || draw > kDroppingDraws) return 0;
  return static_cast<int16_t>((draw - 1) % kPowerUpKinds + 1);
}

}  // namespace

PowerUps::PowerUps(Timer& fallTimer, const PictureBank& pictures)
    : fall_(fallTimer), pictures_(pictures) {
  sprite_.Move(6510, 2730);
  ResetSize();
}

void PowerUps::ResetSize() {
  sprite_.Width = sprite_.Height = kPowerUpSize;
}

int PowerUps::FallingKind() const {
  return sprite_.Visible ? BankIndexOf(pictures_, sprite_.Picture) : 0;
}

void PowerUps::Show(int kind, float left, float top) {
  sprite_.Picture = Pictures::Of(pictures_, kind);
  sprite_.Left = left;
  sprite_.Top = top;
  sprite_.Visible = true;
}

void PowerUps::MaybeDrop(Random& random, float brickLeft, float brickTop, int16_t level) {
  random.Reseed();
  lastDraw_ = RoundToInt16(Floor(kDrawRange * random.Draw() + 1));
  if (sprite_.Visible) return;  // one power-up in the air at a time
  const int16_t kind = KindOfDraw(lastDraw_);
  if (kind == 0) return;
  lastDraw_ = kind;
  if (kind == kLevelSkip && level == kLevelCount) return;  // the last level is played out

  Show(kind, brickLeft + kDropOffset, brickTop);
  dropSoundPending_ = true;
  fall_.SetEnabled(true);
}

PowerUps::FallStep PowerUps::StepFall(const Image& paddle, float floor) {
  FallStep step;
  step.dropSound = dropSoundPending_;
  dropSoundPending_ = false;

  // Caught when the power-up's centre is over the paddle and its bottom edge
  // lies in the band of one fall step below the paddle's top; a power-up over
  // the paddle cannot step past that band.
  const float centre = sprite_.Left + kPowerUpSize / 2;
  const float bottom = sprite_.Top + kPowerUpSize;
  const bool overPaddle = centre >= paddle.Left && centre <= paddle.Left + paddle.Width;
  const bool atPaddle = bottom >= paddle.Top && bottom <= paddle.Top + kFallStep;
  if (overPaddle && atPaddle) {
    fall_.SetEnabled(false);
    sprite_.Visible = false;
    step.caught = BankIndexOf(pictures_, sprite_.Picture);
  }
  if (sprite_.Top > floor) {  // gone past the floor
    fall_.SetEnabled(false);
    sprite_.Visible = false;
  }
  sprite_.Top += kFallStep;
  return step;
}

}  // namespace vorlen
