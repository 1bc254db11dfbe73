// The status bar's texts: the key help, the level, the balls left, the score
// and the run clock, in five panels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"

namespace vorlen {

// The status bar's panels by what they show, left to right (StatusBar::Panel's numbers).
enum StatusPanelOf : int {
  kKeyHelpPanel = 1,
  kLevelPanel,
  kLivesPanel,
  kScorePanel,
  kClockPanel,
};

class StatusTexts {
 public:
  // The panels' widths and the key help; the other panels start empty.
  void SetUp();
  const StatusBar& Bar() const { return bar_; }

  // `lives` counts the ball in play; the panel shows the balls left after it.
  void ShowLevelAndLives(int16_t level, int16_t lives);
  void ShowScore(int32_t score);
  void ShowClock(const std::string& clock);
  // Every panel but the key help goes blank.
  void Clear();

 private:
  StatusBar bar_;
};

}  // namespace vorlen
