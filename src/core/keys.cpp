// What interrupts a run (the F3 pause, the Esc menu, the return to the title
// screen) and what the keys do on the main window.
#include "core/game.h"

namespace vorlen {

void Game::StopWhatMoves() {
  ballTimer_.SetEnabled(false);
  runClockTimer_.SetEnabled(false);
  powerUpFallTimer_.SetEnabled(false);
}

// The pause keeps what moved, to set it going again at its end; the ball
// keeps whether it has left the paddle.
void Game::PauseGame() {
  state_.phase.EnterPause(ballTimer_.Enabled(), powerUpFallTimer_.Enabled());
  StopWhatMoves();
  look_.pauseCaption.shown = true;
  state_.paddleLive = false;
}

void Game::ResumeGame() {
  const RunPhase& phase = state_.phase;
  ballTimer_.SetEnabled(phase.BallWasMoving());
  look_.pauseCaption.shown = false;
  state_.paddleLive = true;
  powerUpFallTimer_.SetEnabled(phase.PowerUpWasFalling());
  runClockTimer_.SetEnabled(true);
  state_.phase.EnterPlay();
}

void Game::SuspendForMenu() {
  SetGameCursor(false);
  ReleaseCursor();
  StopWhatMoves();
  state_.paddleLive = false;
}

// Back to play or the pause the menu was opened over: play goes on where it
// stood; the pause stays, and its own end sets things going.
void Game::ResumeFromMenu() {
  ClipCursorToPaddleBand();
  SetGameCursor(true);
  const bool running = state_.phase.Now() == Phase::kPlay;
  if (running && state_.ballLaunched) ballTimer_.SetEnabled(true);
  if (running && powerUps_.Falling().shown) powerUpFallTimer_.SetEnabled(true);
  state_.paddleLive = running;
  if (running) runClockTimer_.SetEnabled(true);
}

void Game::ReturnToTitle() {
  GameState& s = state_;
  // The game-over and level-passed sequences have removed the bricks already.
  const bool bricksStand = s.phase.Now() != Phase::kEndPrompt;
  s.phase.EnterTitle();
  s.paddleLive = false;
  ballTimer_.SetEnabled(false);
  WindowLook& w = look_;
  w.startButton.enabled = true;
  paddle_.SetShown(false);
  ball_.SetShown(false);
  w.titleFrame.shown = true;
  w.titleCaption.shown = true;
  w.titleButtons.shown = true;
  powerUps_.Hide();
  w.pauseCaption.shown = false;
  if (bricksStand) ClearBricks();
  pointerBandTimer_.SetEnabled(false);
  status_.Clear();
  s.level = 1;
  s.score = 0;
  ResetEffects();
}

void Game::KeyDown(GameKey key) {
  const Phase phase = state_.phase.Now();
  // A pop-up window over the field holds the keyboard.
  if (AnyPopupOpen()) return;
  // Keys that act on a run act in play and in the pause only.
  const bool playing = phase == Phase::kPlay || phase == Phase::kPause;
  switch (key) {
    case GameKey::kEscape:
      if (playing) OpenEscMenu();
      break;
    case GameKey::kF2:
      if (phase == Phase::kTitle) StartButtonClick();
      break;
    case GameKey::kF3:
      if (phase == Phase::kPlay)
        PauseGame();
      else if (phase == Phase::kPause)
        ResumeGame();
      break;
    case GameKey::kF4:
      if (playing) {
        SuspendForMenu();
        ReturnToTitle();
      }
      break;
    case GameKey::kSpace:
      Launch();
      break;
    case GameKey::kUp:
    case GameKey::kDown:
    case GameKey::kLeft:
    case GameKey::kRight:
      if (phase == Phase::kPlay) StepLook(key);
      break;
    case GameKey::kOther:
      break;
  }
}

void Game::StepLook(GameKey key) {
  // Up and Down step the ball colour (1..6), Left and Right the paddle style (1..10).
  const bool colour = key == GameKey::kUp || key == GameKey::kDown;
  const int step = (key == GameKey::kDown || key == GameKey::kRight) ? 1 : -1;
  int16_t& value = colour ? settings_.ballColor : settings_.boardStyle;
  const int next = value + step;
  if (next < 1 || next > (colour ? kBallColours : kPaddleStyles)) return;
  value = static_cast<int16_t>(next);
  if (colour)
    ball_.SetPicture(Pictures::Of(pictures_.balls, value));
  else
    paddle_.SetPicture(Pictures::Of(pictures_.paddles, value));
}

}  // namespace vorlen
