// Power-ups: the random drop from a hit brick, the fall and the catch, the six
// effects, the end of the lasting ones, and the paddle growing and shrinking.
#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {

// The six kinds, numbered as the powerUpPictures bank.
enum PowerUp : int16_t {
  kExtraBall = 1,
  kLevelSkip = 2,
  kLongPaddle = 3,
  kStickyPaddle = 4,
  kSlowBall = 5,
  kBallLoss = 6,
};
constexpr int16_t kPowerUpKinds = 6;

// A draw of 1..50: the first two sixes drop a power-up, one of each kind per
// six; anything above drops nothing.
constexpr int16_t kDrawRange = 50;
constexpr int16_t kDroppingDraws = 2 * kPowerUpKinds;

constexpr float kPowerUpSize = 480;
constexpr float kFallStep = 70;  // also the height of the catch band
constexpr float kDropOffset = 350;

constexpr float kPaddleStep = 200;  // width change per growth or shrink tick
constexpr float kLongPaddleFrom = 1950;
constexpr int kPaddleTickMs = 10;

constexpr int32_t kSlowSpeedSquared = 15000;
constexpr int16_t kSlowSpread = 40;

constexpr int16_t kLifeNoticeTicks = 2;

// Draws 7..12 give the same kinds as 1..6; 0 when nothing drops.
int16_t KindOfDraw(int16_t draw) {
  if (draw < 1 || draw > kDroppingDraws) return 0;
  return static_cast<int16_t>((draw - 1) % kPowerUpKinds + 1);
}

}  // namespace

void Game::MaybeDropPowerUp() {
  services.random.Reseed();
  state.dropKind = RoundToInt16(Floor(kDrawRange * services.random.Draw() + 1));
  if (fallingPowerUp.Visible) return;  // one power-up in the air at a time
  const int16_t kind = KindOfDraw(state.dropKind);
  if (kind == 0) return;
  state.dropKind = kind;
  if (kind == kLevelSkip && state.level == kLevelCount) return;  // the last level is played out

  fallingPowerUp.Picture = powerUpPictures.at(kind).Picture;
  fallingPowerUp.Left = state.dropLeft + kDropOffset;
  fallingPowerUp.Top = state.dropTop;
  fallingPowerUp.Visible = true;
  state.dropSoundPending = true;
  powerUpFallTimer.SetEnabled(true);
}

void Game::StepPowerUpFall() {
  if (state.dropSoundPending) {
    PlaySound(Sound::kPowerUpDrop);
    state.dropSoundPending = false;
  }

  // Caught when the power-up's centre is over the paddle and its bottom edge
  // lies in the band of one fall step below the paddle's top; a power-up over
  // the paddle cannot step past that band.
  const float centre = fallingPowerUp.Left + kPowerUpSize / 2;
  const float bottom = fallingPowerUp.Top + kPowerUpSize;
  const bool overPaddle = centre >= paddle.Left && centre <= paddle.Left + paddle.Width;
  const bool atPaddle = bottom >= paddle.Top && bottom <= paddle.Top + kFallStep;
  if (overPaddle && atPaddle) {
    powerUpFallTimer.SetEnabled(false);
    fallingPowerUp.Visible = false;
    const int kind = BankIndexOf(powerUpPictures, fallingPowerUp.Picture);

    // Every kind but the extra ball ends the effect in force, except that the
    // long paddle is not cut short by the skip or by another long paddle.
    if (kind != kExtraBall) {
      if (state.activeEffect != kLongPaddle) ResetEffects();
      if (kind != kLevelSkip && kind != kLongPaddle) StartShrinkPaddle();
    }

    switch (kind) {
      case kExtraBall:
        state.lives = static_cast<int16_t>(state.lives + 1);
        ShowLevelAndLives();
        extraBallNotice.Visible = true;
        extraBallNoticeTimer.SetEnabled(true);  // a notice already showing keeps its count
        break;
      case kLevelSkip:
        // The bricks left stay until the level-passed sequence clears the field.
        state.levelCleared = true;
        ballTimer.SetEnabled(false);
        state.paddleLive = false;
        BeginLevelPassed();
        break;
      case kLongPaddle:
        if (paddle.Width == kPaddleWidth) {  // long, growing or shrinking: nothing
          StartGrowPaddle();
          state.activeEffect = kLongPaddle;
        }
        break;
      case kStickyPaddle:
        state.stickyPaddle = true;
        state.activeEffect = kStickyPaddle;
        break;
      case kSlowBall:
        state.speedSquared = kSlowSpeedSquared;
        state.angleSpread = kSlowSpread;
        state.activeEffect = kSlowBall;
        break;
      case kBallLoss:
        ball.Top = Height + 101;  // one twip past the floor: the next tick loses it
        break;
      default:
        break;
    }
    PlaySound(Sound::kPowerUpCaught);
  }

  if (fallingPowerUp.Top > Height) {  // gone past the floor
    powerUpFallTimer.SetEnabled(false);
    fallingPowerUp.Visible = false;
  }
  fallingPowerUp.Top += kFallStep;
}

void Game::ResetEffects() {
  state.stickyPaddle = false;
  if (const auto style = paddlePictures.find(state.boardStyle); style != paddlePictures.end())
    paddle.Picture = style->second.Picture;
  state.speedSquared = kNormalSpeedSquared;
  state.angleSpread = kNormalSpread;
  StartShrinkPaddle();
  state.activeEffect = 0;
}

void Game::StartGrowPaddle() {
  paddleGrowTimer.SetInterval(kPaddleTickMs);
  paddleGrowTimer.SetEnabled(true);
}

void Game::StartShrinkPaddle() {
  // Only a long or growing paddle shrinks. A paddle still growing stops
  // growing first, so that it always ends at the normal width whatever the
  // order in which the two timers tick; one caught before its first growth
  // tick is already at the normal width and needs no shrink.
  if (state.activeEffect != kLongPaddle && !paddleGrowTimer.Enabled()) return;
  paddleGrowTimer.SetEnabled(false);
  if (paddle.Width <= kPaddleWidth) return;
  paddleShrinkTimer.SetInterval(kPaddleTickMs);
  paddleShrinkTimer.SetEnabled(true);
}

void Game::StepPaddleGrow() {
  // Grows about its centre; the next mouse move brings it back inside the window.
  paddle.Width += kPaddleStep;
  paddle.Left -= kPaddleStep / 2;
  if (paddle.Width >= kLongPaddleFrom) paddleGrowTimer.SetEnabled(false);
}

void Game::StepPaddleShrink() {
  if (paddle.Width <= kPaddleWidth) return;
  paddle.Width -= kPaddleStep;
  paddle.Left += kPaddleStep / 2;
  if (paddle.Width <= kPaddleWidth) {
    paddle.Width = kPaddleWidth;
    paddleShrinkTimer.SetEnabled(false);
  }
}

void Game::StepExtraBallNotice() {
  lifeLabelTicks = static_cast<int16_t>(lifeLabelTicks + 1);
  if (lifeLabelTicks == kLifeNoticeTicks) {
    lifeLabelTicks = 0;
    extraBallNoticeTimer.SetEnabled(false);
    extraBallNotice.Visible = false;
  }
}

}  // namespace vorlen
