// The flow of a run: starting a level, the start blink, the launch, the run
// clock, and the level-passed, ball-lost, game-over and victory sequences.
#include "core/game.h"
#include "core/text.h"

namespace vorlen {

void Game::StartLevel(int16_t level) {
  PlaceRunCaptions();
  ball_.Serve(services_.random);  // its direction is drawn again at the launch; nothing of it lasts
  GameState& s = state_;
  s.phase.EnterStartBlink();
  s.ballLaunched = false;
  s.level = level;
  bricks_.ResetCounts();
  ResetEffects();
  if (level == 1) {  // a new run
    s.lives = kBallsPerRun;
    s.score = 0;
    clock_.Restart();
  }
  powerUps_.Hide();
  WindowLook& w = look_;
  w.startButton.enabled = false;
  for (Caption* caption : {&w.startCaption, &w.gameOverCaption, &w.levelPassedCaption,
                           &w.victoryCaption, &w.titleCaption, &w.pauseCaption})
    caption->shown = false;
  w.titleFrame.shown = false;
  w.titleButtons.shown = false;
  paddle_.PlaceForStart(kWindowWidth, kWindowHeight);
  const Sprite& paddle = paddle_.Sprite();
  ball_.PlaceAt(paddle.place.x + (paddle.size.width - kBallSize) / 2 + 5,
                paddle.place.y - kBallSize);
  ball_.SetShown(true);
  paddle_.SetShown(true);
  bricks_.Build(level);
  ShowLevelAndLives();
  status_.ShowScore(s.score);
  status_.ShowClock(clock_.Text());
  ClipCursorToPaddleBand();
  SetGameCursor(true);
  startBlink_.Run();
  pointerBandTimer_.SetEnabled(true);
}

void Game::StepStartBlink() {
  const int16_t tick = startBlink_.Step();
  Caption& caption = look_.startCaption;
  caption.shown = !caption.shown;
  if (tick == 4) {  // 2 s: the player takes over
    state_.phase.EnterPlay();
    CenterCursor();
    caption.shown = false;
    state_.paddleLive = true;
    startBlink_.End();
    runClockTimer_.SetEnabled(true);
  }
}

void Game::Launch() {
  // Only in play, with the ball resting on the paddle and no pop-up over the field.
  if (CurrentPhase() != Phase::kPlay || ballTimer_.Enabled() || AnyPopupOpen()) return;
  sound_.Play(Sound::kPaddle);
  ball_.Serve(services_.random);
  state_.ballLaunched = true;
  ballTimer_.SetEnabled(true);
}

void Game::StepRunClock() {
  if (clock_.Tick()) {
    status_.ShowClock(clock_.Text());
    return;
  }
  // OVER TIME: the clock stays at 59:59 and the run ends in a game over.
  ballTimer_.SetEnabled(false);
  runClockTimer_.SetEnabled(false);
  state_.paddleLive = false;
  look_.timeOverCaption.shown = true;
  StopSequencesForOverTime();
  if (BeginBallLost()) state_.phase.EnterOverTime();
}

void Game::EndPlayForSequence() {
  powerUpFallTimer_.SetEnabled(false);
  powerUps_.Hide();
  ResetEffects();
}

void Game::BeginLevelPassed() {
  if (state_.phase.Now() == Phase::kEndPrompt) return;
  EndPlayForSequence();
  state_.phase.EnterLevelPassed();
  levelPassed_.Restart();
}

void Game::StepLevelPassed() {
  WindowLook& w = look_;
  switch (levelPassed_.Step()) {
    case 2:  // 1 s: GAME PASS, paddle and ball to the centre
      w.levelPassedCaption.shown = true;
      state_.paddleLive = false;
      RestBallOnPaddle();
      break;
    case 6:  // 3 s
      w.levelPassedCaption.shown = false;
      ClearBricks();
      status_.Clear();
      if (state_.level != kLevelCount) {
        levelPassed_.End();
        state_.level = static_cast<int16_t>(state_.level + 1);
        StartLevel(state_.level);
      } else {  // victory: the text shows and the sequence goes on to the prompt
        runClockTimer_.SetEnabled(false);
        ball_.SetShown(false);
        paddle_.SetShown(false);
        state_.phase.EnterVictory();
        w.victoryCaption.SetText(VictoryText(state_.score));
        w.victoryCaption.place.x = (kWindowWidth - w.victoryCaption.Width()) / 2;
        w.victoryCaption.place.y = (kWindowHeight - w.victoryCaption.Height()) / 2 - 500;
        w.victoryCaption.shown = true;
      }
      break;
    case 12:  // 6 s, after the victory
      levelPassed_.End();
      w.victoryCaption.shown = false;
      OpenEndPrompt();
      break;
    default:
      break;
  }
}

bool Game::BeginBallLost() {
  if (state_.phase.Now() == Phase::kEndPrompt) return false;
  EndPlayForSequence();
  // Starting it again restarts a running sequence's timer; its count goes on.
  ballLost_.Restart();
  return true;
}

void Game::StepBallLost() {
  const int16_t tick = ballLost_.Step();
  if (tick == 2 && state_.phase.Now() == Phase::kBallLost) {  // 2 s: the ball comes back
    ballLost_.End();
    state_.phase.EnterPlay();
    state_.ballLaunched = false;
    CenterCursor();
    ShowLevelAndLives();
  } else if (tick == 2) {  // 2 s after the last ball: GAME OVER
    runClockTimer_.SetEnabled(false);
    status_.Clear();
    state_.lives = kBallsPerRun;
    state_.paddleLive = false;
    if (state_.phase.Now() == Phase::kOverTime) look_.timeOverCaption.shown = false;
    look_.gameOverCaption.shown = true;
    paddle_.SetShown(false);
    ball_.SetShown(false);
    ClearBricks();
  } else if (tick == 6) {  // 6 s: the end-of-run prompt
    ballLost_.End();
    look_.gameOverCaption.shown = false;
    OpenEndPrompt();
  }
}

void Game::RestBallOnPaddle() {
  paddle_.CentreIn(kWindowWidth);
  ball_.RestOn(paddle_.Sprite());
}

void Game::ClearBricks() {
  bricks_.Clear();
  services_.windows.Refresh();
}

void Game::StopSequencesForOverTime() {
  // The run ends in one game over: a start blink or a level-passed or
  // ball-lost sequence stops where it stands, so that it neither clears the
  // bricks a second time nor hands the paddle, the clock or the ball back.
  startBlink_.End();
  look_.startCaption.shown = false;
  levelPassed_.End();
  look_.levelPassedCaption.shown = false;
  ballLost_.End();
}

}  // namespace vorlen
