// The flags and counts of a run that the game's parts share.
#pragma once

#include <cstdint>

namespace vorlen {

// Everything starts at zero or false; the window's load gives the start values.
struct GameState {
  bool paddleLive = false;         // the paddle follows the mouse
  bool ballLaunched = false;       // the ball is in flight; otherwise it rides on the paddle
  bool gameOver = false;           // the run is lost
  bool levelCleared = false;       // the level is passed
  bool gameWon = false;            // level 15 has been passed
  bool gameStarted = false;        // a run is on the field
  bool paused = false;             // the F3 pause is on
  int16_t lives = 0;               // balls left, the one in play included
  int16_t level = 0;               // the level being played, 1..15
  float score = 0;                 // points of the run
  bool timeOver = false;           // the run ended at 60 minutes
  bool sequenceRunning = false;    // a scripted sequence runs and input is locked
  bool runEnded = false;           // the level-passed and ball-lost sequences refuse to start
  bool savedPaddleLive = false;    // paddleLive kept while the Esc menu is open
  bool ballWasMoving = false;      // whether the ball moved when the pause began
  bool savedLaunched = false;      // ballLaunched when the pause began
  bool powerUpWasFalling = false;  // whether a power-up fell when the pause began
};

// Where a run stands, as the player meets it; derived from the flags, the
// sequences and the pop-up windows.
enum class Phase {
  kTitle,        // no run on the field
  kStartBlink,   // "GAME  START" blinks
  kPlay,         // the player has the paddle
  kPause,        // F3
  kLevelPassed,  // "GAME  PASS", then the next level
  kBallLost,     // the ball fell; it comes back in 2 s
  kGameOver,     // the last ball fell, or the hour is up
  kVictory,      // level 15 passed
  kEscMenu,      // the Esc menu is over the field
  kEndPrompt,    // the end-of-run prompt is over the field
};

}  // namespace vorlen
