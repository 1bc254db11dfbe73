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
    state.lives = 6;
    state.score = 0;
    state.clockText = "00:00";
  }
  IMGNowFun.Visible = false;
  isButton1.Enabled = false;
  for (Label* label : {&Label1, &Label7, &Label8, &Label9, &Label4, &Label5})
    label->Visible = false;
  Frame1.Visible = false;
  Frame2.Visible = false;
  ImgBD.Left = (Width - ImgBD.Width) / 2 - 50;
  ImgBD.Top = Height - 1500;
  ball.Left = ImgBD.Left + (ImgBD.Width - ball.Width) / 2 + 5;
  ball.Top = ImgBD.Top - ball.Height;
  ball.Visible = true;
  ImgBD.Visible = true;
  BuildLevel(level);
  Timer1.SetInterval(10);
  state.sequenceRunning = true;
  ShowLevelAndLives();
  ShowScore();
  ShowClock();
  ClipCursorToPaddleBand();
  SetGameCursor(0);
  Timer2.SetEnabled(true);
  Timer3.SetEnabled(true);
}

void Game::Timer2_Tick() {
  ++startBlinkTicks;
  Label1.Visible = !Label1.Visible;
  if (startBlinkTicks == 4) {  // 2 s: the player takes over
    state.sequenceRunning = false;
    CenterCursor();
    Label1.Visible = false;
    state.paddleLive = true;
    startBlinkTicks = 0;
    Timer2.SetEnabled(false);
    TMUseTime.SetEnabled(true);
  }
}

void Game::Launch() {
  if (Timer1.Enabled() || state.paused || state.gameOver || state.levelCleared ||
      state.sequenceRunning)
    return;
  // With no run on the field (the title screen) or a pop-up over it there is nothing to launch.
  if (!state.gameStarted || AnyFormOpen()) return;
  PlaySound(1);
  ServeBall();
  state.ballLaunched = true;
  Timer1.SetEnabled(true);
}

void Game::NextTest() {
  if (state.runEnded) return;
  TMFun.SetEnabled(false);
  IMGNowFun.Visible = false;
  ResetEffects();
  state.sequenceRunning = true;
  TMNext.SetInterval(500);
  TMNext.SetEnabled(true);
}

void Game::TMNext_Tick() {
  ++passTicks;
  if (passTicks == 2) {  // 1 s: GAME PASS, paddle and ball to the centre
    Label8.Visible = true;
    state.paddleLive = false;
    RestBallOnPaddle();
  } else if (passTicks == 6) {  // 3 s
    Label8.Visible = false;
    ClearBricks();
    ClearStatus();
    if (state.level != 15) {
      passTicks = 0;
      TMNext.SetEnabled(false);
      state.sequenceRunning = false;
      state.level = static_cast<int16_t>(state.level + 1);
      StartLevel(state.level);
    } else {  // victory: the text shows and TMNext ticks on to the prompt
      TMUseTime.SetEnabled(false);
      ball.Visible = false;
      ImgBD.Visible = false;
      state.gameWon = true;
      Label9.SetCaption(VictoryText(state.score));
      Label9.Left = (Width - Label9.Width()) / 2;
      Label9.Top = (Height - Label9.Height()) / 2 - 500;
      Label9.Visible = true;
    }
  } else if (passTicks == 12) {  // 6 s, after the victory
    passTicks = 0;
    TMNext.SetEnabled(false);
    state.runEnded = true;
    state.sequenceRunning = false;
    Label9.Visible = false;
    OpenEndPrompt();
  }
}

void Game::GameNext() {
  if (state.runEnded) return;
  TMFun.SetEnabled(false);
  IMGNowFun.Visible = false;
  ResetEffects();
  state.sequenceRunning = true;
  // Setting the interval again restarts a running TMsleep; its count goes on.
  TMsleep.SetInterval(1000);
  TMsleep.SetEnabled(true);
}

void Game::TMsleep_Tick() {
  ++lostTicks;
  if (lostTicks == 2 && !state.gameOver) {  // 2 s: the ball comes back to the player
    lostTicks = 0;
    TMsleep.SetEnabled(false);
    state.sequenceRunning = false;
    state.ballLaunched = false;
    CenterCursor();
    ShowLevelAndLives();
  } else if (lostTicks == 2) {  // 2 s after the last ball: GAME OVER
    TMUseTime.SetEnabled(false);
    ClearStatus();
    state.lives = 6;
    state.paddleLive = false;
    if (state.timeOver) Label2.Visible = false;
    Label7.Visible = true;
    ImgBD.Visible = false;
    ball.Visible = false;
    ClearBricks();
  } else if (lostTicks == 6) {  // 6 s: the end-of-run prompt
    lostTicks = 0;
    TMsleep.SetEnabled(false);
    state.runEnded = true;
    state.sequenceRunning = false;
    Label7.Visible = false;
    OpenEndPrompt();
  }
}

void Game::RestBallOnPaddle() {
  ImgBD.Left = (Width - ImgBD.Width) / 2;
  ball.Left = ImgBD.Left + (ImgBD.Width - 250) / 2;
  ball.Top = ImgBD.Top - 250;
}

void Game::StopSequencesForOverTime() {
  // The run ends in one game over: a start blink or a level-passed or
  // ball-lost sequence stops where it stands, so that it neither clears the
  // bricks a second time nor hands the paddle, the clock or the ball back.
  Timer2.SetEnabled(false);
  startBlinkTicks = 0;
  Label1.Visible = false;
  TMNext.SetEnabled(false);
  passTicks = 0;
  Label8.Visible = false;
  TMsleep.SetEnabled(false);
  lostTicks = 0;
}

}  // namespace vorlen
