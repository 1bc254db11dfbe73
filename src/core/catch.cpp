// What a caught power-up does to the ball, the paddle and the run, and the
// end of the lasting effects.
#include "core/game.h"

namespace vorlen {

namespace {
constexpr int32_t kSlowSpeedSquared = 15000;
constexpr int16_t kSlowSpread = 40;
constexpr int16_t kExtraBallNoticeTicks = 2;
}  // namespace

void Game::StepPowerUpFall() {
  const PowerUps::FallStep step = powerUps_.StepFall(paddle_.Sprite(), kWindowHeight);
  if (step.dropSound) sound_.Play(Sound::kPowerUpDrop);
  if (step.caught != kNoPowerUp) ApplyPowerUp(step.caught);
}

void Game::ApplyPowerUp(PowerUpKind kind) {
  // Every kind but the extra ball ends the effect in force, except that the
  // long paddle is not cut short by the skip or by another long paddle.
  if (kind != kExtraBall) {
    if (powerUps_.Effect() != kLongPaddle) ResetEffects();
    if (kind != kLevelSkip && kind != kLongPaddle)
      paddle_.StartShrinking(powerUps_.Effect() == kLongPaddle);
  }

  switch (kind) {
    case kExtraBall:
      state_.lives = static_cast<int16_t>(state_.lives + 1);
      ShowLevelAndLives();
      look_.extraBallNotice.shown = true;
      extraBallShown_.Run();  // a notice already showing keeps its count
      break;
    case kLevelSkip:
      // The bricks left stay until the level-passed sequence clears the field.
      ballTimer_.SetEnabled(false);
      state_.paddleLive = false;
      BeginLevelPassed();
      break;
    case kLongPaddle:
      if (paddle_.Width() == kPaddleWidth) {  // long, growing or shrinking: nothing
        paddle_.StartGrowing();
        powerUps_.SetEffect(kLongPaddle);
      }
      break;
    case kStickyPaddle:
      powerUps_.SetSticky(true);
      powerUps_.SetEffect(kStickyPaddle);
      break;
    case kSlowBall:
      ball_.SetSpeed(kSlowSpeedSquared, kSlowSpread);
      powerUps_.SetEffect(kSlowBall);
      break;
    case kBallLoss:
      // One twip past the floor: the next tick loses it.
      ball_.PlaceAt(ball_.Sprite().place.x, kWindowHeight + 101);
      break;
    case kNoPowerUp:
      break;
  }
  sound_.Play(Sound::kPowerUpCaught);
}

void Game::ResetEffects() {
  powerUps_.SetSticky(false);
  if (const PictureRef style = Pictures::Of(pictures_.paddles, settings_.boardStyle))
    paddle_.SetPicture(style);
  ball_.SetSpeed(kNormalSpeedSquared, kNormalSpread);
  paddle_.StartShrinking(powerUps_.Effect() == kLongPaddle);
  powerUps_.SetEffect(kNoEffect);
}

void Game::StepExtraBallNotice() {
  if (extraBallShown_.Step() == kExtraBallNoticeTicks) {
    extraBallShown_.End();
    look_.extraBallNotice.shown = false;
  }
}

}  // namespace vorlen
