// The tests' way into a game's parts. GameView reads what the desktop has no
// need of (the parts, the timers, the window's look, the pointer band); with
// GameProbe a scenario that is slow or chancy to reach through the player's
// input alone (a ball placed just so, a power-up let fall on a given frame)
// is set up, and single steps of the game's own procedures are run one at a time.
#pragma once

#include <string>

#include "core/game.h"

namespace vorlen::testing {

struct GameView {
  const Game& view;

  const WindowLook& Look() const { return view.look_; }
  const Ball& ball() const { return view.ball_; }
  const Paddle& paddle() const { return view.paddle_; }
  const BrickField& bricks() const { return view.bricks_; }
  const PowerUps& powerUps() const { return view.powerUps_; }
  const RunClock& clock() const { return view.clock_; }
  PixelRect PointerBand() const { return view.band_; }
  std::filesystem::path ConfigPath() const { return view.store_.Path(); }
  bool AboutOpen() const { return view.aboutOpen_; }

  const Timer& ballTimer() const { return view.ballTimer_; }
  const Timer& startBlinkTimer() const { return view.startBlinkTimer_; }
  const Timer& levelPassedTimer() const { return view.levelPassedTimer_; }
  const Timer& ballLostTimer() const { return view.ballLostTimer_; }
  const Timer& pointerBandTimer() const { return view.pointerBandTimer_; }
  const Timer& runClockTimer() const { return view.runClockTimer_; }
  const Timer& powerUpFallTimer() const { return view.powerUpFallTimer_; }
  const Timer& paddleGrowTimer() const { return view.paddleGrowTimer_; }
  const Timer& paddleShrinkTimer() const { return view.paddleShrinkTimer_; }
  const Timer& extraBallNoticeTimer() const { return view.extraBallNoticeTimer_; }

  const Sequence& startBlink() const { return view.startBlink_; }
  const Sequence& levelPassed() const { return view.levelPassed_; }
  const Sequence& ballLost() const { return view.ballLost_; }
  const Sequence& extraBallShown() const { return view.extraBallShown_; }
  const WindowPlace& place() const { return view.window_; }
};

struct GameProbe : GameView {
  explicit GameProbe(Game& game) : GameView{game}, g(game) {}
  Game& g;

  GameState& state() { return g.state_; }
  Settings& settings() { return g.settings_; }
  WindowLook& look() { return g.look_; }
  Ball& ball() { return g.ball_; }
  Paddle& paddle() { return g.paddle_; }
  BrickField& bricks() { return g.bricks_; }
  PowerUps& powerUps() { return g.powerUps_; }
  RunClock& clock() { return g.clock_; }
  Timer& ballTimer() { return g.ballTimer_; }
  Timer& powerUpFallTimer() { return g.powerUpFallTimer_; }
  Timer& levelPassedTimer() { return g.levelPassedTimer_; }
  Timer& pointerBandTimer() { return g.pointerBandTimer_; }
  // The run clock made to stand `seconds` into a run, counted up from 00:00.
  void SetClock(int seconds) {
    g.clock_.Restart();
    while (g.clock_.Seconds() < seconds) g.clock_.Tick();
  }
  // The same from its text, "MM:SS".
  void SetClock(const std::string& text) {
    SetClock(std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2)));
  }
  // The window's place, as the desktop reports it.
  void SetPlace(float left, float top, float clientTop, float clientHeight) {
    g.SetWindowPlace({left, top, clientTop, clientHeight});
  }

  // The game's own procedures, one step at a time.
  void StartLevel(int16_t level) { g.StartLevel(level); }
  void StepBall() { g.StepBall(); }
  bool BrickStep() { return g.BrickStep(); }
  void StepPowerUpFall() { g.StepPowerUpFall(); }
  void BuildLevel(int16_t level) { g.bricks_.Build(level); }
  void ClearBricks() { g.ClearBricks(); }
  void BeginLevelPassed() { g.BeginLevelPassed(); }
  void ReturnToTitle() { g.ReturnToTitle(); }
  void ResetEffects() { g.ResetEffects(); }
  void ShowScore() { g.status_.ShowScore(g.state_.score); }
  void ShowLevelAndLives() { g.ShowLevelAndLives(); }
  void ClearStatus() { g.status_.Clear(); }
  void ClipCursorToPaddleBand() { g.ClipCursorToPaddleBand(); }
  void CenterCursor() { g.CenterCursor(); }
  void SetGameCursor(bool game) { g.SetGameCursor(game); }
  void ServeBall() { g.ball_.Serve(g.services_.random); }
  void ReAim(Axis axis, int direction) { g.ball_.ReAim(axis, direction, g.services_.random); }
  void MaybeDropPowerUp(float brickLeft, float brickTop) {
    g.powerUps_.MaybeDrop(g.services_.random, brickLeft, brickTop, g.state_.level);
  }
  // A power-up of `kind` shown falling from (left, top), its fall timer running.
  void DropPowerUp(int kind, float left, float top) {
    g.powerUps_.Show(static_cast<PowerUpKind>(kind), left, top);
    g.powerUpFallTimer_.SetEnabled(true);
  }
};

inline GameProbe Probe(Game& game) {
  return GameProbe(game);
}
inline GameView Probe(const Game& game) {
  return GameView{game};
}

inline const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kTitle:
      return "title";
    case Phase::kStartBlink:
      return "start blink";
    case Phase::kPlay:
      return "play";
    case Phase::kPause:
      return "pause";
    case Phase::kLevelPassed:
      return "level passed";
    case Phase::kVictory:
      return "victory";
    case Phase::kBallLost:
      return "ball lost";
    case Phase::kGameOver:
      return "game over";
    case Phase::kOverTime:
      return "over time";
    case Phase::kEscMenu:
      return "Esc menu";
    case Phase::kEndPrompt:
      return "end-of-run prompt";
  }
  return "?";
}

inline const char* KeyName(GameKey key) {
  switch (key) {
    case GameKey::kEscape:
      return "Esc";
    case GameKey::kSpace:
      return "Space";
    case GameKey::kLeft:
      return "Left";
    case GameKey::kUp:
      return "Up";
    case GameKey::kRight:
      return "Right";
    case GameKey::kDown:
      return "Down";
    case GameKey::kF2:
      return "F2";
    case GameKey::kF3:
      return "F3";
    case GameKey::kF4:
      return "F4";
    case GameKey::kOther:
      return "another key";
  }
  return "?";
}

// A scripted sequence runs: the player has no control of the run.
inline bool InSequence(Phase phase) {
  switch (phase) {
    case Phase::kStartBlink:
    case Phase::kLevelPassed:
    case Phase::kVictory:
    case Phase::kBallLost:
    case Phase::kGameOver:
    case Phase::kOverTime:
      return true;
    default:
      return false;
  }
}

// The number of bricks standing on the field.
inline int BricksLeft(const Game& game) {
  int n = 0;
  for (int r = 1; r <= kGridMaxRows; ++r)
    for (int c = 1; c <= kGridColumns; ++c) n += Probe(game).bricks().At(r, c).kind != 0;
  return n;
}

}  // namespace vorlen::testing

namespace vorlen::testing {

// The element of `bank` whose picture is `picture` itself (by identity), 0 for
// none: what kind of brick, ball or power-up a sprite shows.
inline int BankIndexOf(const PictureBank& bank, const PictureRef& picture) {
  for (const auto& [index, banked] : bank)
    if (banked == picture) return index;
  return 0;
}

}  // namespace vorlen::testing

namespace vorlen {
using testing::BankIndexOf;
using testing::GameProbe;
using testing::InSequence;
using testing::KeyName;
using testing::PhaseName;
using testing::Probe;
}  // namespace vorlen
