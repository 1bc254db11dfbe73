// The game: the main window's controls and variables, the shared state and
// every procedure of the game. Free of any toolkit: the Qt layer feeds it
// input (mouse, keys, clicks), drives its timers and draws its controls.
//
// The procedures are grouped by subject in their own source files:
//   core/game.cpp      start-up and shutdown
//   core/ball.cpp      ball motion, rebounds and the main tick
//   core/bricks.cpp    brick hits
//   core/flow.cpp      starting levels, the launch and the scripted sequences
//   core/paddle.cpp    the paddle, the pointer and its band
//   core/status.cpp    the status bar and the run clock
//   core/keys.cpp      pause, the Esc-menu hooks, return to the title, keys
//   core/menus.cpp     title buttons, Esc menu and end-of-run prompt handlers
//   levels/build.cpp   laying out and removing a level's bricks
//   powerups/powerups.cpp  drops, catches and effects
//   audio/play_sound.cpp   the sound table and PlaySound
//   settings/config_game.cpp  loading and saving Config.ini
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "audio/sound_table.h"
#include "core/constants.h"
#include "core/game_state.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/services.h"

namespace vorlen {

// Key codes the game reacts to.
enum Key : int {
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyF2 = 113,
  kKeyF3 = 114,
  kKeyF4 = 115,
};

enum class Axis { kHorizontal, kVertical };

// What the game needs from outside. All references must outlive the game.
struct Services {
  Scheduler& scheduler;
  Random& random;
  const TextMeasurer& measurer;
  CursorService& cursor;
  SoundService& sound;
  FormHost& forms;
  std::filesystem::path programFolder;
};

// Bank of pictures: hidden images whose pictures are handed to the sprites.
using PictureBank = std::map<int, Image>;

// The element of `bank` whose picture is `picture` itself (by identity), 0 for none.
int BankIndexOf(const PictureBank& bank, const PictureRef& picture);

class Game {
 public:
  explicit Game(Services services);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- Start-up and shutdown ----
  void Load();
  void Unload();

  // ---- Ball motion ----
  void ServeBall();
  void ReAim(Axis axis, int direction);
  void StepBall();

  // ---- Brick hits ----
  // Returns true when the looked-up cell lies inside the grid.
  bool BrickStep();

  // ---- Flow of a run ----
  void StartLevel(int16_t level);
  void StepStartBlink();
  void Launch();  // a click on the playfield, or Space
  void BeginLevelPassed();
  void StepLevelPassed();
  void BeginBallLost();
  void StepBallLost();
  void RestBallOnPaddle();

  // ---- Paddle and pointer ----
  void MouseMove(float x, float y);  // client twips
  void ClipCursorToPaddleBand();
  void CenterCursor();
  void SetGameCursor(int16_t mode);
  void ReleaseCursor();
  void RenewPointerBand();

  // ---- Status bar and clock ----
  void SetupStatusBar();
  void ShowLevelAndLives();
  void ShowScore();
  void ShowClock();
  void ClearStatus();
  void StepRunClock();

  // ---- Pause, menu hooks and keys ----
  void PauseGame();
  void ResumeGame();
  void SuspendForMenu();
  void ResumeFromMenu();
  void ReturnToTitle();
  void KeyDown(int keyCode);
  void TitlePictureKeyDown(int keyCode);

  // ---- Levels ----
  void BuildLevel(int16_t level);
  void ClearBricks();

  // ---- Power-ups ----
  void MaybeDropPowerUp();
  void ResetEffects();
  void StartGrowPaddle();
  void StartShrinkPaddle();
  void StepPowerUpFall();
  void StepPaddleGrow();
  void StepPaddleShrink();
  void StepExtraBallNotice();

  // ---- Sound ----
  void PlaySound(int16_t n);  // a number outside 1..11 stops the sound in progress
  void PlaySound(Sound sound) { PlaySound(static_cast<int16_t>(sound)); }

  // ---- Configuration ----
  void LoadConfig();
  void SaveConfig();
  std::filesystem::path ConfigPath() const;

  // ---- Title buttons and pop-up forms ----
  void StartButton_Click();     // "开始游戏"
  void SettingsButton_Click();  // "游戏设置"
  void AboutButton_Click();     // "关于游戏"
  void ExitButton_Click();      // "退出游戏"
  void OpenEscMenu();           // the Esc menu's load, then it shows
  void EscMenu_Restart();       // "重新开始"
  void EscMenu_Return();        // "返回"
  void EscMenu_Cancel();        // "取消"
  void EscMenu_Settings();      // "设置"
  void OpenEndPrompt();         // the end-of-run prompt's load, then it shows
  void EndPrompt_Continue();    // "继续"
  void EndPrompt_Return();      // "返回"
  bool EscMenuOpen() const { return escMenuOpen_; }
  bool EndPromptOpen() const { return endPromptOpen_; }
  bool SettingsOpen() const { return settingsOpen_; }
  bool AboutOpen() const { return aboutOpen_; }
  // A pop-up window is over the main window; the main window takes no input then.
  bool AnyFormOpen() const { return escMenuOpen_ || endPromptOpen_ || settingsOpen_ || aboutOpen_; }
  // The settings dialog and the About box report their closing.
  void SettingsClosed() { settingsOpen_ = false; }
  void AboutClosed() { aboutOpen_ = false; }

  // A level's bricks are on the field (between BuildLevel and ClearBricks).
  bool BricksOnField() const { return bricksOnField_; }
  // How often ClearBricks ran with no level on the field (never, in a sound game).
  int EmptyFieldClears() const { return emptyFieldClears_; }

  // ---- State ----
  Services services;
  GameState state;

  // ---- The main window ----
  // Outer place on the screen in twips; the Qt layer keeps it current.
  float Left = 0, Top = 0;
  const float Width = kFormWidth, Height = kFormHeight;
  // Where the client area stands on the screen and how high it is, in twips;
  // the frame the window manager draws takes the rest of the outer size.
  float ClientTop = 0, ClientHeight = kFormHeight;
  Color BackColor;

  Frame titleFrame;  // holds the title picture titlePicture
  Image titlePicture;
  Label startCaption, timeOverCaption, extraBallNotice, titleCaption, pauseCaption, gameOverCaption,
      levelPassedCaption, victoryCaption;
  Frame titleButtons;  // holds the four title buttons
  Button startButton, settingsButton, aboutButton, exitButton;
  StatusBar statusBar;
  Image ball, paddle, fallingPowerUp;
  ImageArray brickField;

  // Hidden picture banks: every picture a sprite shows is taken from one of them.
  PictureBank brickPictures;    // 1..6 and 8..19
  PictureBank ballPictures;     // 1..6
  PictureBank paddlePictures;   // 1..10
  PictureBank powerUpPictures;  // 1..6
  // The template brickField(0) carries its own copy of the wood picture.
  PictureRef templateBrickPicture;

  Timer& ballTimer;
  Timer& startBlinkTimer;
  Timer& levelPassedTimer;
  Timer& ballLostTimer;
  Timer& pointerBandTimer;
  Timer& runClockTimer;
  Timer& powerUpFallTimer;
  Timer& paddleGrowTimer;
  Timer& paddleShrinkTimer;
  Timer& extraBallNoticeTimer;

  // The window's own variables, written by the main tick.
  int16_t brickIndex = 0;
  int16_t brickRow = 0;
  int16_t brickCol = 0;
  float ballCX = 0;
  float ballCY = 0;
  std::string requiredHits;

  // Tick counters of the sequence handlers.
  int16_t startBlinkTicks = 0;
  int16_t passTicks = 0;
  int16_t lostTicks = 0;
  int16_t lifeLabelTicks = 0;

 private:
  void LayOutTitleScreen();
  void PlaceCaptions();
  void PutSpritesAway();
  void CentreLabel(Label& label, float top);
  void CreatePictureBanks();
  void StopSequencesForOverTime();
  // The ball, the run clock and a falling power-up stop where they are.
  void StopWhatMoves();
  // A scripted sequence takes over: the falling power-up goes, the effects
  // end and the player's input is locked.
  void EndPlayForSequence();
  // The ball sits on the middle of the paddle's top.
  void PutBallOnPaddle();
  void StepLook(int keyCode);
  // The Esc menu is open and no settings dialog lies over it.
  bool EscMenuTakesInput() const { return escMenuOpen_ && !settingsOpen_; }

  bool bricksOnField_ = false;
  int emptyFieldClears_ = 0;
  bool escMenuOpen_ = false;
  bool endPromptOpen_ = false;
  bool settingsOpen_ = false;
  bool aboutOpen_ = false;
  mutable std::filesystem::path configPath_;  // chosen at the first ConfigPath()
};

}  // namespace vorlen
