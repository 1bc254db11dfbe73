// The main tick: the ball against the paddle, the walls, the bricks and the floor.
#include <cstdlib>

#include "core/brick_sounds.h"
#include "core/game.h"

namespace vorlen {

void Game::StepBall() {
  const Sprite& ball = ball_.Sprite();
  const Sprite& paddle = paddle_.Sprite();
  Random& random = services_.random;

  // Paddle: the ball's span meets the paddle's, and its top edge lies between
  // the paddle's top less 125 and one vertical step, and the paddle's top plus 125.
  const float ballCX = ball_.CentreX();
  const bool overPaddle =
      ballCX + 125 >= paddle.place.x && ballCX - 125 <= paddle.place.x + paddle.size.width;
  const bool atPaddle = ball.place.y + 125 >= paddle.place.y - std::abs(ball_.DY()) &&
                        ball.place.y - 125 <= paddle.place.y;
  if (overPaddle && atPaddle) {
    ball_.ReAim(Axis::kVertical, -1, random);
    if (powerUps_.Sticky()) {
      ballTimer_.SetEnabled(false);
      ball_.RestOn(paddle);
      state_.ballLaunched = false;
      return;
    }
    sound_.Play(Sound::kPaddle);
  } else {
    // Hard mode: one of the two bases is drawn afresh in every tick.
    if (settings_.gameMode == 1) ball_.RedrawOneBase(random, powerUps_.Effect() == kSlowBall);
    if (ball.place.x <= 0) {
      ball_.ReAim(Axis::kHorizontal, +1, random);
      sound_.Play(Sound::kWall);
    } else if (ball.place.x >= kWindowWidth - kBallSize - 100) {
      ball_.ReAim(Axis::kHorizontal, -1, random);
      sound_.Play(Sound::kWall);
    } else if (ball.place.y <= 0) {
      ball_.ReAim(Axis::kVertical, +1, random);
      sound_.Play(Sound::kWall);
    } else if (!(ball.place.y >= BrickField::kFirstTop - kBallSize &&
                 ball.place.y <= BrickField::TopOf(bricks_.RowCount() + 1) && BrickStep()) &&
               ball.place.y > kWindowHeight + 100) {
      // Below the floor: the ball is lost where it stands.
      sound_.Play(Sound::kBallLost);
      ballTimer_.SetEnabled(false);
      state_.lives = static_cast<int16_t>(state_.lives - 1);
      if (BeginBallLost()) state_.phase.EnterBallLost(state_.lives == 0);
      return;
    }
  }
  ball_.Advance();
}

bool Game::BrickStep() {
  const Sprite& ball = ball_.Sprite();
  Cell cell;
  if (!bricks_.Reach(ball.place.x, ball.place.y, ball_.DX(), ball_.DY(), cell)) return false;
  if (bricks_.At(cell).kind == 0) return true;
  const float left = BrickField::LeftOf(cell.col);
  const float top = BrickField::TopOf(cell.row);

  if (!powerUpFallTimer_.Enabled())  // one power-up in the air at a time
    powerUps_.MaybeDrop(services_.random, left, top, state_.level);

  state_.score += 10;
  status_.ShowScore(state_.score);
  sound_.Play(SoundOf(bricks_.Hit(state_.level, cell).sound));

  // Rebound from the face struck; the first test that holds decides.
  const float ballCX = ball_.CentreX();
  const float ballCY = ball_.CentreY();
  const int dx = std::abs(ball_.DX());
  const int dy = std::abs(ball_.DY());
  Random& random = services_.random;
  if (ballCX + 125 <= left + dx)
    ball_.ReAim(Axis::kHorizontal, -1, random);
  else if (ballCX - 125 >= left + BrickField::kBrickWidth - 200 - dx)
    ball_.ReAim(Axis::kHorizontal, +1, random);
  else if (ballCY + 125 <= top + dy)
    ball_.ReAim(Axis::kVertical, -1, random);
  else if (ballCY - 125 >= top - dy)
    ball_.ReAim(Axis::kVertical, +1, random);

  if (bricks_.AllCleared()) {
    ballTimer_.SetEnabled(false);
    BeginLevelPassed();
  }
  return true;
}

}  // namespace vorlen
