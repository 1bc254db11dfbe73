// Where a run stands, and the counts and facts of a run that the game's parts share.
#pragma once

#include <cstdint>

namespace vorlen {

// Where a run stands, as the player meets it. The game holds one and changes
// it only through RunPhase's named steps; DESIGN.md has the table of them.
enum class Phase {
  kTitle,        // no run on the field
  kStartBlink,   // "GAME  START" blinks
  kPlay,         // the player has the paddle
  kPause,        // F3
  kLevelPassed,  // the last brick went: "GAME  PASS", then the next level
  kVictory,      // level 15 passed: the victory text, then the prompt
  kBallLost,     // the ball fell; it comes back in 2 s
  kGameOver,     // the last ball fell: "GAME  OVER", then the prompt
  kOverTime,     // the hour is up: "OVER TIME", then "GAME  OVER" and the prompt
  kEscMenu,      // the Esc menu is over the field
  kEndPrompt,    // the run is over and its prompt is over the field
};

// The phase of the run, with what the pause and the Esc menu bring back when
// they end. Each step names the phases it is taken from.
class RunPhase {
 public:
  Phase Now() const { return now_; }
  // The phase the Esc menu lies over (play or the pause); otherwise Now().
  Phase UnderMenu() const { return now_ == Phase::kEscMenu ? underMenu_ : now_; }
  // Whether the ball flew and a power-up fell when the pause began.
  bool BallWasMoving() const { return ballWasMoving_; }
  bool PowerUpWasFalling() const { return powerUpWasFalling_; }

  // From any phase: the window's load, F4, "返回" on the menu or the prompt.
  void EnterTitle() { now_ = Phase::kTitle; }
  // From the title, a level passed, the menu's "重新开始" or the prompt's "继续".
  void EnterStartBlink() { now_ = Phase::kStartBlink; }
  // From the start blink's end, a lost ball's return, or the pause's end.
  void EnterPlay() { now_ = Phase::kPlay; }
  // From play, keeping what moved.
  void EnterPause(bool ballWasMoving, bool powerUpWasFalling) {
    now_ = Phase::kPause;
    ballWasMoving_ = ballWasMoving;
    powerUpWasFalling_ = powerUpWasFalling;
  }
  // From play: the last brick went, or the level skip was caught.
  void EnterLevelPassed() { now_ = Phase::kLevelPassed; }
  // From level 15 passed, when the victory text shows.
  void EnterVictory() { now_ = Phase::kVictory; }
  // From play: a ball fell, `last` when it was the run's last.
  void EnterBallLost(bool last) { now_ = last ? Phase::kGameOver : Phase::kBallLost; }
  // From any phase of a run in which the run clock runs.
  void EnterOverTime() { now_ = Phase::kOverTime; }
  // From play or the pause.
  void EnterEscMenu() {
    underMenu_ = now_;
    now_ = Phase::kEscMenu;
  }
  // "取消" on the menu: back to the phase under it.
  void LeaveEscMenu() { now_ = underMenu_; }
  // From the victory, the game over or the over time, at their ends.
  void EnterEndPrompt() { now_ = Phase::kEndPrompt; }

 private:
  Phase now_ = Phase::kTitle;
  Phase underMenu_ = Phase::kPlay;
  bool ballWasMoving_ = false;
  bool powerUpWasFalling_ = false;
};

// Everything starts at zero or false; the window's load gives the start values.
struct GameState {
  RunPhase phase;
  bool paddleLive = false;    // the paddle follows the mouse
  bool ballLaunched = false;  // the ball has left the paddle; otherwise it rides on it
  int16_t lives = 0;          // balls left, the one in play included
  int16_t level = 0;          // the level being played, 1..15
  int32_t score = 0;          // points of the run
};

}  // namespace vorlen
