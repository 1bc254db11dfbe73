// What interrupts a run (the F3 pause, the Esc menu, the return to the title
// screen) and what the keys do on the main window.
#include "core/game.h"

namespace vorlen {

void Game::StopWhatMoves() {
  ballTimer_.SetEnabled(false);
  runClockTimer_.SetEnabled(false);
  powerUpFallTimer_.SetEnabled(false);
}

void Game::PauseGame() {
  state_.ballWasMoving = ballTimer_.Enabled();
  state_.powerUpWasFalling = powerUpFallTimer_.Enabled();
  state_.savedLaunched = state_.ballLaunched;
  StopWhatMoves();
  look_.pauseCaption.Visible = true;
  state_.paddleLive = false;
  state_.ballLaunched = false;
}

void Game::ResumeGame() {
  ballTimer_.SetEnabled(state_.ballWasMoving);
  look_.pauseCaption.Visible = false;
  state_.paddleLive = true;
  state_.ballLaunched = state_.savedLaunched;
  powerUpFallTimer_.SetEnabled(state_.powerUpWasFalling);
  runClockTimer_.SetEnabled(true);
}

void Game::SuspendForMenu() {
  SetGameCursor(false);
  ReleaseCursor();
  StopWhatMoves();
  state_.savedPaddleLive = state_.paddleLive;
  state_.paddleLive = false;
}

void Game::ResumeFromMenu() {
  ClipCursorToPaddleBand();
  SetGameCursor(true);
  const GameState& s = state_;
  const bool running = !s.paused && !s.gameOver && !s.levelCleared;
  if (running && s.ballLaunched) ballTimer_.SetEnabled(true);
  if (running && powerUps_.Sprite().Visible) powerUpFallTimer_.SetEnabled(true);
  state_.paddleLive = s.savedPaddleLive;
  if (!s.paused) runClockTimer_.SetEnabled(true);
}

void Game::ReturnToTitle() {
  GameState& s = state_;
  s.gameStarted = false;
  s.paused = false;
  s.paddleLive = false;
  ballTimer_.SetEnabled(false);
  WindowLook& w = look_;
  w.startButton.Enabled = true;
  paddle_.SetVisible(false);
  ball_.SetVisible(false);
  w.titleFrame.Visible = true;
  w.titleCaption.Visible = true;
  w.titleButtons.Visible = true;
  powerUps_.Hide();
  w.pauseCaption.Visible = false;
  // The game-over and level-passed sequences have removed the bricks already.
  if (!s.gameOver && !s.levelCleared) ClearBricks();
  pointerBandTimer_.SetEnabled(false);
  s.runEnded = false;
  status_.Clear();
  s.level = 1;
  s.score = 0;
  ResetEffects();
}

void Game::KeyDown(int keyCode) {
  const Phase phase = CurrentPhase();
  // A pop-up window over the field holds the keyboard.
  if (AnyFormOpen()) return;
  // Keys that act on a run act in play and in the pause only.
  const bool playing = phase == Phase::kPlay || phase == Phase::kPause;
  switch (keyCode) {
    case kKeyEscape:
      if (playing) OpenEscMenu();
      break;
    case kKeyF2:
      if (look_.startButton.Enabled) StartButtonClick();
      break;
    case kKeyF3:
      if (!playing) break;
      state_.paused = !state_.paused;
      if (state_.paused)
        PauseGame();
      else
        ResumeGame();
      break;
    case kKeyF4:
      if (playing) {
        SuspendForMenu();
        ReturnToTitle();
      }
      break;
    case kKeySpace:
      Launch();
      break;
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight:
      if (phase == Phase::kPlay) StepLook(keyCode);
      break;
    default:
      break;
  }
}

void Game::StepLook(int keyCode) {
  // Up and Down step the ball colour (1..6), Left and Right the paddle style (1..10).
  const bool colour = keyCode == kKeyUp || keyCode == kKeyDown;
  const int step = (keyCode == kKeyDown || keyCode == kKeyRight) ? 1 : -1;
  int16_t& value = colour ? settings_.ballColor : settings_.boardStyle;
  const int next = value + step;
  if (next < 1 || next > (colour ? kBallColours : kPaddleStyles)) return;
  value = static_cast<int16_t>(next);
  if (colour)
    ball_.SetPicture(Pictures::Of(pictures_.balls, value));
  else
    paddle_.SetPicture(Pictures::Of(pictures_.paddles, value));
}

void Game::TitlePictureKeyDown(int keyCode) {
  if (keyCode == kKeyF2 && look_.startButton.Enabled && !AnyFormOpen()) StartButtonClick();
}

}  // namespace vorlen
