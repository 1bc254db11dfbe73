// The game's fixed numbers, each in one place. Sizes and places are twips.
// The levels' grid and the ball's size are in levels/grid.h, the ranges of
// the ball colours and paddle styles with the settings (settings/config.h).
#pragma once

#include <cstdint>

#include "levels/grid.h"
#include "settings/config.h"

namespace vorlen {

// The game window's outer size, its frame included; the walls, the floor and
// the paddle's reach are measured against it.
inline constexpr float kWindowWidth = 11100;
inline constexpr float kWindowHeight = 9000;

inline constexpr int16_t kBallsPerRun = 6;   // the one in play included
inline constexpr float kPaddleWidth = 1300;  // without the long paddle
inline constexpr float kPaddleHeight = 225;

// The ball's speed: the square of its step per tick, and the spread of a
// re-aimed component's random part; the slow ball has its own.
inline constexpr int32_t kNormalSpeedSquared = 30000;
inline constexpr int16_t kNormalSpread = 60;

// The number of the game's rules: how a run goes from the player's inputs and
// the chance it draws (speeds, bounces, scores, levels, power-ups, the
// sequences and their lengths). Raised with every change that would make a
// recorded run play otherwise, so that each recording names the rules it was
// played under. This game plays the rules from kOldestRulesVersion up to
// kRulesVersion, and refuses a recording made under any other.
inline constexpr int kRulesVersion = 1;
inline constexpr int kOldestRulesVersion = 1;

}  // namespace vorlen
