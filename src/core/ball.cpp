// Ball motion: the serve, the re-aim rule of every rebound and the main tick.
#include <cmath>

#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

namespace {

int16_t Sgn(int16_t v) {
  return static_cast<int16_t>((v > 0) - (v < 0));
}

// The magnitude of the partner of a drawn component m, so that the speed is
// at most the square root of speedSquared. A slow ball on high bases can draw
// m with m * m above speedSquared, where no real partner exists; the partner
// then keeps a magnitude of 1 so that it never becomes 0 (a zero component
// would trap the ball, shuttling in one column or one row for ever).
int16_t PartnerMagnitude(int32_t speedSquared, int m) {
  const double rest = static_cast<double>(speedSquared) - static_cast<double>(m) * m;
  if (rest < 1) return 1;
  return static_cast<int16_t>(Floor(std::sqrt(rest)));
}

}  // namespace

void Game::ReAim(Axis axis, int direction) {
  const double r = services.random.Draw();
  const int16_t base = axis == Axis::kHorizontal ? state.baseX : state.baseY;
  const auto m = static_cast<int16_t>(Floor(state.angleSpread * r + base));
  int16_t& drawn = axis == Axis::kHorizontal ? state.ballDX : state.ballDY;
  int16_t& other = axis == Axis::kHorizontal ? state.ballDY : state.ballDX;
  drawn = static_cast<int16_t>(direction * m);
  other = static_cast<int16_t>(PartnerMagnitude(state.speedSquared, m) * Sgn(other));
}

void Game::ServeBall() {
  services.random.Reseed();
  const double r = services.random.Draw();
  state.ballDX = static_cast<int16_t>(Floor(state.angleSpread * r + state.baseX));
  state.ballDY = static_cast<int16_t>(-PartnerMagnitude(state.speedSquared, state.ballDX));
  const double side = services.random.Draw();
  if (Floor(side * 2) == 0) state.ballDX = static_cast<int16_t>(-state.ballDX);
  ball.Move(ball.Left + state.ballDX, ball.Top + state.ballDY);
}

void Game::StepBall() {
  ballCX = ball.Left + 125;
  ballCY = ball.Top + 125;

  // Paddle: the ball's span meets the paddle's, and its top edge lies between
  // the paddle's top less 125 and one vertical step, and the paddle's top plus 125.
  const bool overPaddle = ballCX + 125 >= paddle.Left && ballCX - 125 <= paddle.Left + paddle.Width;
  const bool atPaddle =
      ball.Top + 125 >= paddle.Top - std::abs(state.ballDY) && ball.Top - 125 <= paddle.Top;
  if (overPaddle && atPaddle) {
    ReAim(Axis::kVertical, -1);
    if (state.stickyPaddle) {
      ballTimer.SetEnabled(false);
      PutBallOnPaddle();
      state.ballLaunched = false;
      return;
    }
    PlaySound(Sound::kPaddle);
  } else {
    if (state.gameMode == 1) {
      // Hard mode: one of the two bases is drawn afresh in every tick.
      const bool slow = state.activeEffect == 5;
      if (Floor(services.random.Draw() * 2) == 0)
        state.baseX = static_cast<int16_t>(Floor(services.random.Draw() * (slow ? 61 : 101)) + 10);
      else
        state.baseY = static_cast<int16_t>(Floor(services.random.Draw() * (slow ? 51 : 91)) + 20);
    }
    if (ball.Left <= 0) {
      ReAim(Axis::kHorizontal, +1);
      PlaySound(Sound::kWall);
    } else if (ball.Left >= Width - 250 - 100) {
      ReAim(Axis::kHorizontal, -1);
      PlaySound(Sound::kWall);
    } else if (ball.Top <= 0) {
      ReAim(Axis::kVertical, +1);
      PlaySound(Sound::kWall);
    } else if (!(ball.Top >= 485 && ball.Top <= state.rowCount * 330 + 735 && BrickStep()) &&
               ball.Top > Height + 100) {
      // Below the floor: the ball is lost where it stands.
      PlaySound(Sound::kBallLost);
      ballTimer.SetEnabled(false);
      state.lives = static_cast<int16_t>(state.lives - 1);
      if (state.lives == 0) state.gameOver = true;
      BeginBallLost();
      return;
    }
  }
  ball.Move(ball.Left + state.ballDX, ball.Top + state.ballDY);
}

}  // namespace vorlen
