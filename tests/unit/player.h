// A game driven the way a player drives it: mouse moves, clicks, keys and the
// passing of time on the virtual clock. Every state of a run is reached from
// the title screen through these inputs alone, so that the tests see the state
// the game itself produces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "fakes.h"

namespace vorlen::testing {

// The states of a run, as a player meets them.
enum class RunState {
  kTitle,               // at start-up
  kTitleAfterFlight,    // F4 with the ball in flight
  kTitleAfterGameOver,  // "返回" on the prompt after a game over
  kStartBlink,
  kBallOnPaddle,
  kInFlight,
  kPause,  // paused with the ball in flight
  kLevelPassed,
  kBallLost,
  kGameOver,  // inside the first 2 s, before GAME OVER shows
  kOverTime,  // inside the first 2 s, OVER TIME shown
  kVictory,
  kEndPrompt,
  kEscMenu,  // opened with the ball in flight
};

inline const char* Name(RunState s) {
  switch (s) {
    case RunState::kTitle:
      return "title";
    case RunState::kTitleAfterFlight:
      return "title after F4 in flight";
    case RunState::kTitleAfterGameOver:
      return "title after a game over";
    case RunState::kStartBlink:
      return "start blink";
    case RunState::kBallOnPaddle:
      return "ball on paddle";
    case RunState::kInFlight:
      return "ball in flight";
    case RunState::kPause:
      return "pause";
    case RunState::kLevelPassed:
      return "level passed";
    case RunState::kBallLost:
      return "ball lost";
    case RunState::kGameOver:
      return "game over";
    case RunState::kOverTime:
      return "over time";
    case RunState::kVictory:
      return "victory";
    case RunState::kEndPrompt:
      return "end-of-run prompt";
    case RunState::kEscMenu:
      return "Esc menu";
  }
  return "?";
}

// The state the game stands in: the game's own phase, with play told apart by
// whether the ball flies. The three title states read alike.
inline RunState Classify(const Game& g) {
  switch (g.CurrentPhase()) {
    case Phase::kEscMenu:
      return RunState::kEscMenu;
    case Phase::kEndPrompt:
      return RunState::kEndPrompt;
    case Phase::kTitle:
      return RunState::kTitle;
    case Phase::kStartBlink:
      return RunState::kStartBlink;
    case Phase::kVictory:
      return RunState::kVictory;
    case Phase::kLevelPassed:
      return RunState::kLevelPassed;
    case Phase::kGameOver:
      return RunState::kGameOver;
    case Phase::kOverTime:
      return RunState::kOverTime;
    case Phase::kBallLost:
      return RunState::kBallLost;
    case Phase::kPause:
      return RunState::kPause;
    case Phase::kPlay:
      break;
  }
  return Probe(g).ballTimer().Enabled() ? RunState::kInFlight : RunState::kBallOnPaddle;
}

// Everything of the game a player could see change, as name → value.
using Snapshot = std::map<std::string, std::string>;

struct Player {
  TestRig rig;
  Game& game = rig.game;
  GameState& s = Probe(game).state();

  Player() { game.StartUp(); }

  void Wait(int64_t ms) { rig.scheduler.AdvanceBy(ms); }
  float BallCentre() const { return Probe(game).ball().Sprite().place.x + 125; }
  // The paddle under the ball, or as far from it as the field allows.
  void Follow() { game.MouseMove(BallCentre()); }
  void Avoid() { game.MouseMove(BallCentre() < kWindowWidth / 2 ? kWindowWidth : 0); }
  // The kind (1..6) of the power-up shown falling, 0 when none is shown.
  int FallingKind() const { return Probe(game).powerUps().FallingKind(); }
  // The paddle under the falling power-up's centre.
  void CatchPowerUp() { game.MouseMove(Probe(game).powerUps().Falling().place.x + 240); }
  // A button of a pop-up: the game's handler runs, and once no pop-up is left
  // the desktop brings the game window back in front.
  template <typename Choice>
  void Choose(Choice choice) {
    game.Choose(choice);
    if (!game.AnyPopupOpen()) rig.cursor.BringToFront();
  }
  Phase phase() const { return game.CurrentPhase(); }
  bool ControlIsOurs() const { return phase() == Phase::kPlay; }

  // Plays in steps of one main tick with the paddle steered by `steer`, until
  // `done` holds or `limitMs` has passed; launches a ball resting on the paddle.
  // Returns whether `done` came in time.
  bool Play(int64_t limitMs, const std::function<bool()>& done, void (Player::*steer)()) {
    const int64_t end = rig.scheduler.Now() + limitMs;
    while (!done()) {
      if (rig.scheduler.Now() >= end) return false;
      (this->*steer)();
      if (ControlIsOurs() && !Probe(game).ballTimer().Enabled()) game.Launch();
      Wait(10);
    }
    return true;
  }

  // From the title screen: Start, then the 2 s blink.
  void StartRun() { game.Click(TitleButton::kStart); }
  void ToBallOnPaddle() {
    StartRun();
    Wait(2000);
    Follow();
  }
  // Launches and keeps the ball in play for `ms`.
  void Fly(int64_t ms) {
    game.Launch();
    Play(
        ms, [] { return false; }, &Player::Follow);
  }
  // The level's count is cut to one more brick, so the next brick broken passes it;
  // the paddle keeps the ball in play until then.
  void PassLevel() {
    ASSERT_EQ(phase(), Phase::kPlay);
    Probe(game).bricks().SetToClear(static_cast<int16_t>(Probe(game).bricks().Cleared() + 1));
    ASSERT_TRUE(Play(
        120'000, [this] { return phase() == Phase::kLevelPassed; }, &Player::Follow))
        << "level " << s.level;
  }
  // Plays through levels 1 to 15 that way, up to the moment the last brick goes.
  void PassLevelsUpTo15() {
    for (int level = 1; level <= 15; ++level) {
      ASSERT_EQ(s.level, level);
      Wait(2000);  // the start blink
      PassLevel();
      if (level < 15) Wait(3000);
    }
  }
  // Launches if need be and lets the ball fall past the paddle; returns at the loss.
  void LoseBall() {
    const int16_t lives = s.lives;
    ASSERT_TRUE(Play(
        60'000, [&] { return s.lives < lives; }, &Player::Avoid));
  }
  // Loses every ball of the run; returns at the loss of the last.
  void LoseAllBalls() {
    while (phase() != Phase::kGameOver) {
      LoseBall();
      if (phase() != Phase::kGameOver) Wait(2000);  // control comes back
    }
  }

  void Reach(RunState target) {
    switch (target) {
      case RunState::kTitle:
        break;
      case RunState::kTitleAfterFlight:
        Reach(RunState::kInFlight);
        game.KeyDown(GameKey::kF4);
        break;
      case RunState::kTitleAfterGameOver:
        Reach(RunState::kEndPrompt);
        Choose(EndPromptChoice::kReturn);
        break;
      case RunState::kStartBlink:
        StartRun();
        Wait(700);
        break;
      case RunState::kBallOnPaddle:
        ToBallOnPaddle();
        break;
      case RunState::kInFlight:
        ToBallOnPaddle();
        Fly(300);
        break;
      case RunState::kPause:
        Reach(RunState::kInFlight);
        game.KeyDown(GameKey::kF3);
        break;
      case RunState::kLevelPassed:
        ToBallOnPaddle();
        PassLevel();
        Wait(1200);
        break;
      case RunState::kBallLost:
        ToBallOnPaddle();
        LoseBall();
        Wait(500);
        break;
      case RunState::kGameOver:
        StartRun();
        LoseAllBalls();
        Wait(1000);
        break;
      case RunState::kOverTime:
        ToBallOnPaddle();
        Probe(game).SetClock(59 * 60 + 59);
        Wait(1000 + 500);
        break;
      case RunState::kVictory:
        StartRun();
        PassLevelsUpTo15();
        Wait(3500);
        break;
      case RunState::kEndPrompt:
        StartRun();
        LoseAllBalls();
        Wait(6000);
        break;
      case RunState::kEscMenu:
        Reach(RunState::kInFlight);
        game.KeyDown(GameKey::kEscape);
        break;
    }
    ASSERT_EQ(Classify(game),
              target == RunState::kTitleAfterFlight || target == RunState::kTitleAfterGameOver
                  ? RunState::kTitle
                  : target)
        << Name(target);
  }

  int Shown(const std::string& form) const {
    return static_cast<int>(std::count(rig.windows.shown.begin(), rig.windows.shown.end(), form));
  }

  Snapshot Take() const {
    const Game& g = game;
    Snapshot m;
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    m["phase"] = std::string(PhaseName(s.phase.Now())) + " over " + PhaseName(s.phase.UnderMenu());
    m["paddleLive"] = b(s.paddleLive);
    m["ballLaunched"] = b(s.ballLaunched);
    m["level"] = std::to_string(s.level);
    m["lives"] = std::to_string(s.lives);
    m["score"] = std::to_string(s.score);
    m["clockText"] = Probe(game).clock().Text();
    m["ballColor"] = std::to_string(game.CurrentSettings().ballColor);
    m["boardStyle"] = std::to_string(game.CurrentSettings().boardStyle);
    m["ball"] = std::to_string(Probe(game).ball().DX()) + "," +
                std::to_string(Probe(game).ball().DY()) + " at " +
                std::to_string(Probe(g).ball().Sprite().place.x) + "," +
                std::to_string(Probe(g).ball().Sprite().place.y) + " shown " +
                b(Probe(g).ball().Sprite().shown);
    m["paddle"] = std::to_string(Probe(g).paddle().Sprite().place.x) + "," +
                  std::to_string(Probe(g).paddle().Sprite().place.y) + " shown " +
                  b(Probe(g).paddle().Sprite().shown);
    m["ballPicture"] = Probe(g).ball().Sprite().picture
                           ? std::to_string(Probe(g).ball().Sprite().picture->index)
                           : "-";
    m["paddlePicture"] = Probe(g).paddle().Sprite().picture
                             ? std::to_string(Probe(g).paddle().Sprite().picture->index)
                             : "-";
    m["paddleWidth"] = std::to_string(Probe(g).paddle().Sprite().size.width);
    m["settings"] = std::to_string(game.CurrentSettings().soundEffect) + " " +
                    std::to_string(game.CurrentSettings().gameMode);
    m["effect"] = std::to_string(Probe(game).powerUps().Effect()) + " sticky " +
                  b(Probe(game).powerUps().Sticky()) + " speed " +
                  std::to_string(Probe(game).ball().SpeedSquared()) + "/" +
                  std::to_string(Probe(game).ball().Spread());
    m["power-up"] = std::to_string(FallingKind()) + " at " +
                    std::to_string(Probe(g).powerUps().Falling().place.x) + "," +
                    std::to_string(Probe(g).powerUps().Falling().place.y) + " notice " +
                    b(Probe(g).Look().extraBallNotice.shown);
    for (const Timer* t :
         {&Probe(g).ballTimer(), &Probe(g).startBlinkTimer(), &Probe(g).levelPassedTimer(),
          &Probe(g).ballLostTimer(), &Probe(g).pointerBandTimer(), &Probe(g).runClockTimer(),
          &Probe(g).powerUpFallTimer(), &Probe(g).paddleGrowTimer(), &Probe(g).paddleShrinkTimer(),
          &Probe(g).extraBallNoticeTimer()})
      m["timer " + t->Name()] = b(t->Enabled());
    const std::pair<const char*, const Caption*> labels[] = {
        {"startCaption", &Probe(g).Look().startCaption},
        {"timeOverCaption", &Probe(g).Look().timeOverCaption},
        {"titleCaption", &Probe(g).Look().titleCaption},
        {"pauseCaption", &Probe(g).Look().pauseCaption},
        {"gameOverCaption", &Probe(g).Look().gameOverCaption},
        {"levelPassedCaption", &Probe(g).Look().levelPassedCaption},
        {"victoryCaption", &Probe(g).Look().victoryCaption}};
    for (const auto& [name, label] : labels) m[name] = b(label->shown);
    m["title"] = b(Probe(g).Look().titleFrame.shown) + b(Probe(g).Look().titleButtons.shown) +
                 b(Probe(g).Look().startButton.enabled);
    std::string shown;
    for (const auto& f : rig.windows.shown) shown += f + " ";
    m["pop-ups shown"] = shown;
    m["pop-ups open"] =
        b(g.EscMenuOpen()) + b(g.EndPromptOpen()) + b(g.SettingsOpen()) + b(Probe(g).AboutOpen());
    m["bricks"] = b(Probe(g).bricks().OnField()) + " " + std::to_string(BricksLeft(g)) + " rows " +
                  std::to_string(Probe(g).bricks().RowCount()) + " cleared " +
                  std::to_string(Probe(game).bricks().Cleared()) + " empty-field clears " +
                  std::to_string(Probe(g).bricks().EmptyFieldClears());
    m["sounds"] = std::to_string(rig.sound.played.size());
    m["draws"] = std::to_string(rig.random.Draws());
    const RecordingCursor& c = rig.cursor;
    const PixelRect band = c.Band();
    m["pointer"] = std::to_string(c.Position().x) + "," + std::to_string(c.Position().y) +
                   (c.gamePointer ? " game picture" : " default picture");
    m["band"] = c.Held() ? std::to_string(band.left) + "," + std::to_string(band.top) + " to " +
                               std::to_string(band.right) + "," + std::to_string(band.bottom)
                         : "free";
    m["game window in front"] = b(c.GameWindowInFront());
    for (int n = 1; n <= g.Status().Count(); ++n)
      m["panel " + std::to_string(n)] = g.Status().Panel(n).text;
    return m;
  }
};

// The entries in which two snapshots differ, one per line.
inline std::string Differences(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& [key, value] : before) {
    auto it = after.find(key);
    const std::string now = it == after.end() ? "<none>" : it->second;
    if (now != value) out += key + ": " + value + " -> " + now + "\n";
  }
  return out;
}

}  // namespace vorlen::testing
