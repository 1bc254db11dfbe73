// The flow of a run: starting a level, the start blink, the launch, and the
// level-passed, ball-lost, game-over and victory sequences.
#include "core/game.h"
#include "core/text.h"

namespace vorlen {

void Game::StartLevel(int16_t level) {
  ServeBall();  // its direction is drawn again at the launch; nothing of it lasts
  state.gameStarted = true;
  state.gameOver = state.ballLaunched = state.paused = state.runEnded = false;
  state.levelCleared = state.gameWon = state.timeOver = false;
  state.level = level;
  state.bricksCleared = 0;
  state.bricksToClear = 0;
  ResetEffects();
  if (level == 1) {  // a new run
    state.lives = kBallsPerRun;
    state.score = 0;
    state.clockText = "00:00";
  }
  fallingPowerUp.Visible = false;
  startButton.Enabled = false;
  for (Label* label : {&startCaption, &gameOverCaption, &levelPassedCaption, &victoryCaption,
                       &titleCaption, &pauseCaption})
    label->Visible = false;
  titleFrame.Visible = false;
  titleButtons.Visible = false;
  paddle.Left = (Width - paddle.Width) / 2 - 50;
  paddle.Top = Height - 1500;
  ball.Left = paddle.Left + (paddle.Width - ball.Width) / 2 + 5;
  ball.Top = paddle.Top - ball.Height;
  ball.Visible = true;
  paddle.Visible = true;
  BuildLevel(level);
  ballTimer.SetInterval(10);
  state.sequenceRunning = true;
  ShowLevelAndLives();
  ShowScore();
  ShowClock();
  ClipCursorToPaddleBand();
  SetGameCursor(0);
  startBlinkTimer.SetEnabled(true);
  pointerBandTimer.SetEnabled(true);
}

void Game::StepStartBlink() {
  ++startBlinkTicks;
  startCaption.Visible = !startCaption.Visible;
  if (startBlinkTicks == 4) {  // 2 s: the player takes over
    state.sequenceRunning = false;
    CenterCursor();
    startCaption.Visible = false;
    state.paddleLive = true;
    startBlinkTicks = 0;
    startBlinkTimer.SetEnabled(false);
    runClockTimer.SetEnabled(true);
  }
}

void Game::Launch() {
  if (ballTimer.Enabled() || state.paused || state.gameOver || state.levelCleared ||
      state.sequenceRunning)
    return;
  // With no run on the field (the title screen) or a pop-up over it there is nothing to launch.
  if (!state.gameStarted || AnyFormOpen()) return;
  PlaySound(Sound::kPaddle);
  ServeBall();
  state.ballLaunched = true;
  ballTimer.SetEnabled(true);
}

void Game::EndPlayForSequence() {
  powerUpFallTimer.SetEnabled(false);
  fallingPowerUp.Visible = false;
  ResetEffects();
  state.sequenceRunning = true;
}

void Game::BeginLevelPassed() {
  if (state.runEnded) return;
  EndPlayForSequence();
  levelPassedTimer.SetInterval(500);
  levelPassedTimer.SetEnabled(true);
}

void Game::StepLevelPassed() {
  ++passTicks;
  if (passTicks == 2) {  // 1 s: GAME PASS, paddle and ball to the centre
    levelPassedCaption.Visible = true;
    state.paddleLive = false;
    RestBallOnPaddle();
  } else if (passTicks == 6) {  // 3 s
    levelPassedCaption.Visible = false;
    ClearBricks();
    ClearStatus();
    if (state.level != kLevelCount) {
      passTicks = 0;
      levelPassedTimer.SetEnabled(false);
      state.sequenceRunning = false;
      state.level = static_cast<int16_t>(state.level + 1);
      StartLevel(state.level);
    } else {  // victory: the text shows and levelPassedTimer ticks on to the prompt
      runClockTimer.SetEnabled(false);
      ball.Visible = false;
      paddle.Visible = false;
      state.gameWon = true;
      victoryCaption.SetCaption(VictoryText(state.score));
      victoryCaption.Left = (Width - victoryCaption.Width()) / 2;
      victoryCaption.Top = (Height - victoryCaption.Height()) / 2 - 500;
      victoryCaption.Visible = true;
    }
  } else if (passTicks == 12) {  // 6 s, after the victory
    passTicks = 0;
    levelPassedTimer.SetEnabled(false);
    state.runEnded = true;
    state.sequenceRunning = false;
    victoryCaption.Visible = false;
    OpenEndPrompt();
  }
}

void Game::BeginBallLost() {
  if (state.runEnded) return;
  EndPlayForSequence();
  // Setting the interval again restarts a running ballLostTimer; its count goes on.
  ballLostTimer.SetInterval(1000);
  ballLostTimer.SetEnabled(true);
}

void Game::StepBallLost() {
  ++lostTicks;
  if (lostTicks == 2 && !state.gameOver) {  // 2 s: the ball comes back to the player
    lostTicks = 0;
    ballLostTimer.SetEnabled(false);
    state.sequenceRunning = false;
    state.ballLaunched = false;
    CenterCursor();
    ShowLevelAndLives();
  } else if (lostTicks == 2) {  // 2 s after the last ball: GAME OVER
    runClockTimer.SetEnabled(false);
    ClearStatus();
    state.lives = kBallsPerRun;
    state.paddleLive = false;
    if (state.timeOver) timeOverCaption.Visible = false;
    gameOverCaption.Visible = true;
    paddle.Visible = false;
    ball.Visible = false;
    ClearBricks();
  } else if (lostTicks == 6) {  // 6 s: the end-of-run prompt
    lostTicks = 0;
    ballLostTimer.SetEnabled(false);
    state.runEnded = true;
    state.sequenceRunning = false;
    gameOverCaption.Visible = false;
    OpenEndPrompt();
  }
}

void Game::RestBallOnPaddle() {
  paddle.Left = (Width - paddle.Width) / 2;
  PutBallOnPaddle();
}

void Game::PutBallOnPaddle() {
  ball.Left = paddle.Left + (paddle.Width - ball.Width) / 2;
  ball.Top = paddle.Top - ball.Height;
}

void Game::StopSequencesForOverTime() {
  // The run ends in one game over: a start blink or a level-passed or
  // ball-lost sequence stops where it stands, so that it neither clears the
  // bricks a second time nor hands the paddle, the clock or the ball back.
  startBlinkTimer.SetEnabled(false);
  startBlinkTicks = 0;
  startCaption.Visible = false;
  levelPassedTimer.SetEnabled(false);
  passTicks = 0;
  levelPassedCaption.Visible = false;
  ballLostTimer.SetEnabled(false);
  lostTicks = 0;
}

}  // namespace vorlen
