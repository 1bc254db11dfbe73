// What interrupts a run (the F3 pause, the Esc menu, the return to the title
// screen) and what the keys do on the main window.
#include "core/game.h"

namespace vorlen {

void Game::StopWhatMoves() {
  ballTimer.SetEnabled(false);
  runClockTimer.SetEnabled(false);
  powerUpFallTimer.SetEnabled(false);
}

void Game::PauseGame() {
  state.ballWasMoving = ballTimer.Enabled();
  state.powerUpWasFalling = powerUpFallTimer.Enabled();
  state.savedLaunched = state.ballLaunched;
  StopWhatMoves();
  pauseCaption.Visible = true;
  state.paddleLive = false;
  state.ballLaunched = false;
}

void Game::ResumeGame() {
  ballTimer.SetEnabled(state.ballWasMoving);
  pauseCaption.Visible = false;
  state.paddleLive = true;
  state.ballLaunched = state.savedLaunched;
  powerUpFallTimer.SetEnabled(state.powerUpWasFalling);
  runClockTimer.SetEnabled(true);
}

void Game::SuspendForMenu() {
  SetGameCursor(-1);
  ReleaseCursor();
  StopWhatMoves();
  state.savedPaddleLive = state.paddleLive;
  state.paddleLive = false;
}

void Game::ResumeFromMenu() {
  ClipCursorToPaddleBand();
  SetGameCursor(0);
  const bool running = !state.paused && !state.gameOver && !state.levelCleared;
  if (running && state.ballLaunched) ballTimer.SetEnabled(true);
  if (running && fallingPowerUp.Visible) powerUpFallTimer.SetEnabled(true);
  state.paddleLive = state.savedPaddleLive;
  if (!state.paused) runClockTimer.SetEnabled(true);
}

void Game::ReturnToTitle() {
  state.gameStarted = false;
  state.paused = false;
  state.paddleLive = false;
  ballTimer.SetEnabled(false);
  startButton.Enabled = true;
  paddle.Visible = false;
  ball.Visible = false;
  titleFrame.Visible = true;
  titleCaption.Visible = true;
  titleButtons.Visible = true;
  fallingPowerUp.Visible = false;
  pauseCaption.Visible = false;
  // The game-over and level-passed sequences have removed the bricks already.
  if (!state.gameOver && !state.levelCleared) ClearBricks();
  pointerBandTimer.SetEnabled(false);
  state.runEnded = false;
  ClearStatus();
  state.level = 1;
  state.score = 0;
  ResetEffects();
}

void Game::KeyDown(int keyCode) {
  // A pop-up window over the field holds the keyboard.
  if (AnyFormOpen()) return;
  const GameState& s = state;
  // Keys that act on a run do nothing while no run is on the field (the title screen).
  const bool playing = s.gameStarted && !s.sequenceRunning && !s.gameOver;
  switch (keyCode) {
    case kKeyEscape:
      if (!s.sequenceRunning && s.gameStarted) OpenEscMenu();
      break;
    case kKeyF2:
      if (startButton.Enabled) StartButton_Click();
      break;
    case kKeyF3:
      if (!playing) break;
      state.paused = !state.paused;
      if (state.paused)
        PauseGame();
      else
        ResumeGame();
      break;
    case kKeyF4:
      if (!s.sequenceRunning && s.gameStarted) {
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
      if (playing && !s.paused) StepLook(keyCode);
      break;
    default:
      break;
  }
}

void Game::StepLook(int keyCode) {
  // Up and Down step the ball colour (1..6), Left and Right the paddle style (1..10).
  const bool colour = keyCode == kKeyUp || keyCode == kKeyDown;
  const int step = (keyCode == kKeyDown || keyCode == kKeyRight) ? 1 : -1;
  int16_t& value = colour ? state.ballColor : state.boardStyle;
  const int next = value + step;
  if (next < 1 || next > (colour ? kBallColours : kPaddleStyles)) return;
  value = static_cast<int16_t>(next);
  if (colour)
    ball.Picture = ballPictures.at(value).Picture;
  else
    paddle.Picture = paddlePictures.at(value).Picture;
}

void Game::TitlePictureKeyDown(int keyCode) {
  if (keyCode == kKeyF2 && startButton.Enabled && !AnyFormOpen()) StartButton_Click();
}

}  // namespace vorlen
