// What interrupts a run (the F3 pause, the Esc menu, the return to the title
// screen) and what the keys do on the main window.
#include "core/game.h"

namespace vorlen {

void Game::PauseGame() {
  state.savedTimer1 = Timer1.Enabled();
  Timer1.SetEnabled(false);
  Label5.Visible = true;
  state.paddleLive = false;
  state.savedLaunched = state.ballLaunched;
  state.savedTMFun = TMFun.Enabled();
  state.ballLaunched = false;
  TMUseTime.SetEnabled(false);
  TMFun.SetEnabled(false);
}

void Game::ResumeGame() {
  Timer1.SetEnabled(state.savedTimer1);
  Label5.Visible = false;
  state.paddleLive = true;
  state.ballLaunched = state.savedLaunched;
  TMFun.SetEnabled(state.savedTMFun);
  TMUseTime.SetEnabled(true);
}

void Game::SuspendForMenu() {
  SetGameCursor(-1);
  ReleaseCursor();
  Timer1.SetEnabled(false);
  state.savedPaddleLive = state.paddleLive;
  state.paddleLive = false;
  TMUseTime.SetEnabled(false);
  TMFun.SetEnabled(false);
}

void Game::ResumeFromMenu() {
  ClipCursorToPaddleBand();
  SetGameCursor(0);
  const bool running = !state.paused && !state.gameOver && !state.levelCleared;
  if (running && state.ballLaunched) Timer1.SetEnabled(true);
  if (running && IMGNowFun.Visible) TMFun.SetEnabled(true);
  state.paddleLive = state.savedPaddleLive;
  if (!state.paused) TMUseTime.SetEnabled(true);
}

void Game::ReturnToTitle() {
  state.gameStarted = false;
  state.paused = false;
  state.paddleLive = false;
  Timer1.SetEnabled(false);
  isButton1.Enabled = true;
  ImgBD.Visible = false;
  ball.Visible = false;
  Frame1.Visible = true;
  Label4.Visible = true;
  Frame2.Visible = true;
  IMGNowFun.Visible = false;
  Label5.Visible = false;
  // The game-over and level-passed sequences have removed the bricks already.
  if (!state.gameOver && !state.levelCleared) ClearBricks();
  Timer3.SetEnabled(false);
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
      if (isButton1.Enabled) StartButton_Click();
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
  if (next < 1 || next > (colour ? 6 : 10)) return;
  value = static_cast<int16_t>(next);
  if (colour)
    ball.Picture = IMball.at(value).Picture;
  else
    ImgBD.Picture = BIM.at(value).Picture;
}

void Game::Picture1_KeyDown(int keyCode) {
  if (keyCode == kKeyF2 && isButton1.Enabled && !AnyFormOpen()) StartButton_Click();
}

}  // namespace vorlen
