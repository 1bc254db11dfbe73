// Every variable of the game that lives as long as the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace vorlen {

// The fields in their declaration order. Integers are 16-bit, speedSquared
// 32-bit; the score and positions are floats. Everything starts at zero,
// false or the empty text; the window's load gives the start values.
struct GameState {
  int32_t speedSquared = 0;        // square of the ball's speed, twips per tick
  int16_t angleSpread = 0;         // width of the random part of a re-aimed component
  int16_t baseX = 0;               // least magnitude of a re-aimed horizontal component
  int16_t baseY = 0;               // least magnitude of a re-aimed vertical component
  bool paddleLive = false;         // the paddle follows the mouse
  bool ballLaunched = false;       // the ball is in flight; otherwise it rides on the paddle
  bool gameOver = false;           // the run is lost
  bool levelCleared = false;       // the level is passed
  bool gameWon = false;            // level 15 has been passed
  bool gameStarted = false;        // a run is on the field
  bool paused = false;             // the F3 pause is on
  int16_t bricksCleared = 0;       // bricks removed in this level
  int16_t lives = 0;               // balls left, the one in play included
  int16_t level = 0;               // the level being played, 1..15
  int16_t bricksToClear = 0;       // bricks to remove to pass the level
  int16_t rowCount = 0;            // rows of the level's layout, at most 12
  float score = 0;                 // points of the run
  std::string clockText;           // time played in the run, "MM:SS"
  bool timeOver = false;           // the run ended at 60 minutes
  bool sequenceRunning = false;    // a scripted sequence runs and input is locked
  bool runEnded = false;           // BeginLevelPassed and BeginBallLost refuse to start while set
  int16_t activeEffect = 0;        // power-up effect in force: 0 none, 3 long, 4 sticky, 5 slow
  int16_t dropKind = 0;            // the last power-up draw
  float dropLeft = 0;              // left of the brick whose hit may release a power-up
  float dropTop = 0;               // top of that brick
  bool stickyPaddle = false;       // the paddle catches the ball
  int16_t ballColor = 0;           // 1..6
  int16_t boardStyle = 0;          // 1..10
  int16_t gameMode = 0;            // 0 simple, 1 hard
  int16_t ballDX = 0;              // horizontal step of the ball per tick, + to the right
  int16_t ballDY = 0;              // vertical step of the ball per tick, + downward
  bool savedPaddleLive = false;    // paddleLive kept while the Esc menu is open
  bool ballWasMoving = false;      // whether ballTimer ran when the pause began
  bool savedLaunched = false;      // ballLaunched when the pause began
  bool powerUpWasFalling = false;  // whether powerUpFallTimer ran when the pause began
  bool dropSoundPending = false;   // the sound of a new power-up drop is still to play
  int16_t soundEffect = 0;         // 1 sound on, 0 off
  PixelRect clipRect;              // the cursor band, screen pixels
};

}  // namespace vorlen
