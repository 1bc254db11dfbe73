// The game: the parts of a run (ball, paddle, brick field, power-ups, run
// clock, status texts, sequences) and what the main window shows, coordinated
// behind the player's input, the timers and a read-only view. Free of any
// toolkit: the Qt layer feeds it input, drives its timers and draws what it shows.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio/sound_player.h"
#include "core/ball.h"
#include "core/choices.h"
#include "core/constants.h"
#include "core/game_state.h"
#include "core/paddle.h"
#include "core/pictures.h"
#include "core/run_clock.h"
#include "core/sequence.h"
#include "core/status_texts.h"
#include "levels/brick_field.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/services.h"
#include "powerups/power_ups.h"
#include "settings/config.h"
#include "settings/settings_store.h"

namespace vorlen {

// What the main window shows (core/scene.h): the game fills it (scene.cpp).
struct Scene;
struct SceneItem;

// What the game needs from outside. All references must outlive the game.
struct Services {
  Scheduler& scheduler;
  Random& random;
  const TextMeasurer& measurer;
  CursorService& cursor;
  SoundService& sound;
  WindowService& windows;
  std::filesystem::path programFolder;
};

// Where the main window stands on the screen, in twips: its outer top left,
// and the top and height of its client area (the window manager's frame
// takes the rest of the outer size).
struct WindowPlace {
  float left = 0, top = 0;
  float clientTop = 0, clientHeight = kWindowHeight;
};

// What the main window shows besides the sprites and the bricks: its colour,
// the title screen and the captions over the field.
struct WindowLook {
  Color back;
  Box titleFrame;  // holds titlePicture
  Sprite titlePicture;
  Box titleButtons;  // holds the four buttons
  Button startButton, settingsButton, aboutButton, exitButton;
  Caption startCaption, timeOverCaption, extraBallNotice, titleCaption, pauseCaption,
      gameOverCaption, levelPassedCaption, victoryCaption;
};

namespace testing {
struct GameView;
struct GameProbe;
}  // namespace testing

class Game {
 public:
  explicit Game(Services services);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- Start-up and shutdown ----
  void StartUp();   // the settings are read and the title screen set up
  bool ShutDown();  // the settings are saved; false when they could not be

  // ---- The player's input ----
  void MouseMove(float x);  // client twips
  void KeyDown(GameKey key);
  void Launch();  // a click on the field, or Space
  void Click(TitleButton button);
  void Choose(EscMenuChoice choice);
  void Choose(EndPromptChoice choice);
  void SettingsClosed() { settingsOpen_ = false; }
  void AboutClosed() { aboutOpen_ = false; }
  // "确定" in the settings dialog: the ball and paddle take their new pictures
  // at once; the mode changes only while no run is on the field.
  void ChangeSettings(const Settings& settings);
  // The desktop reports where the window stands.
  void SetWindowPlace(const WindowPlace& place) { window_ = place; }

  // ---- What the desktop reads ----
  // (Tests and benchmarks read the parts, the timers and the rest through
  // tests/common/game_probe.h.)
  // What the main window shows, in drawing order; `scene` is refilled (its
  // storage is kept from one call to the next).
  void FillScene(Scene& scene) const;
  Phase CurrentPhase() const { return state_.phase.Now(); }
  const GameState& State() const { return state_; }
  const Settings& CurrentSettings() const { return settings_; }
  const StatusBar& Status() const { return status_.Bar(); }
  const Pictures& pictures() const { return pictures_; }
  bool EscMenuOpen() const { return CurrentPhase() == Phase::kEscMenu; }
  bool EndPromptOpen() const { return CurrentPhase() == Phase::kEndPrompt; }
  bool SettingsOpen() const { return settingsOpen_; }
  bool AboutOpen() const { return aboutOpen_; }
  // A pop-up window is over the main window; the main window takes no input then.
  bool AnyPopupOpen() const {
    return EscMenuOpen() || EndPromptOpen() || settingsOpen_ || aboutOpen_;
  }
  // The timers that step the ball and a falling power-up: the window draws
  // them between their last two steps, so it needs to know when those fell.
  std::array<const Timer*, 2> MotionTimers() const { return {&ballTimer_, &powerUpFallTimer_}; }

 private:
  friend struct testing::GameView;
  friend struct testing::GameProbe;

  // Start-up (game.cpp)
  void PlaceCaptions();
  void PlaceRunCaptions();
  void PutSpritesAway();
  void CentreCaption(Caption& caption, float top);
  void ShowSettingsPictures();
  void FillBricks(std::vector<SceneItem>& items) const;  // scene.cpp

  // The main tick and the bricks (play.cpp)
  void StepBall();
  bool BrickStep();  // true when the cell the ball reaches lies inside the grid

  // The flow of a run (flow.cpp)
  void StartLevel(int16_t level);
  void StepStartBlink();
  void BeginLevelPassed();
  void StepLevelPassed();
  bool BeginBallLost();  // false once the run has ended
  void StepBallLost();
  void RestBallOnPaddle();
  void StopSequencesForOverTime();
  void EndPlayForSequence();
  void ClearBricks();
  void StepRunClock();
  void ShowLevelAndLives() { status_.ShowLevelAndLives(state_.level, state_.lives); }

  // Power-ups caught and their effects (catch.cpp)
  void StepPowerUpFall();
  void ApplyPowerUp(PowerUpKind kind);
  void ResetEffects();
  void StepExtraBallNotice();

  // The pointer and its band (pointer.cpp)
  void ClipCursorToPaddleBand();
  void CenterCursor();
  void SetGameCursor(bool game);
  void ReleaseCursor();
  void RenewPointerBand();

  // Pause, menus, keys (keys.cpp, menus.cpp)
  void StopWhatMoves();
  void PauseGame();
  void ResumeGame();
  void SuspendForMenu();
  void ResumeFromMenu();
  void ReturnToTitle();
  void StepLook(GameKey key);
  void StartButtonClick();
  void OpenEscMenu();
  void OpenEndPrompt();
  bool EscMenuTakesInput() const { return EscMenuOpen() && !settingsOpen_; }

  Services services_;
  GameState state_;
  Settings settings_;
  SettingsStore store_;
  SoundPlayer sound_;
  Pictures pictures_;
  WindowLook look_;
  WindowPlace window_;
  PixelRect band_;  // the pointer band asked for last, screen pixels

  Timer& ballTimer_;
  Timer& startBlinkTimer_;
  Timer& levelPassedTimer_;
  Timer& ballLostTimer_;
  Timer& pointerBandTimer_;
  Timer& runClockTimer_;
  Timer& powerUpFallTimer_;
  Timer& paddleGrowTimer_;
  Timer& paddleShrinkTimer_;
  Timer& extraBallNoticeTimer_;

  Ball ball_;
  Paddle paddle_;
  BrickField bricks_;
  PowerUps powerUps_;
  RunClock clock_;
  StatusTexts status_;
  Sequence startBlink_;
  Sequence levelPassed_;
  Sequence ballLost_;
  Sequence extraBallShown_;

  bool runCaptionsPlaced_ = false;
  bool settingsOpen_ = false;
  bool aboutOpen_ = false;
};

}  // namespace vorlen
