// The game's fixed numbers, each in one place. Sizes and places are twips.
#pragma once

#include <cstdint>

namespace vorlen {

// Outer size of the main window; every test against the field uses these.
inline constexpr float kFormWidth = 11100;
inline constexpr float kFormHeight = 9000;

inline constexpr int kLevelCount = 15;
inline constexpr int kGridColumns = 8;
inline constexpr int kGridMaxRows = 12;

inline constexpr int kBallColours = 6;
inline constexpr int kPaddleStyles = 10;

inline constexpr int16_t kBallsPerRun = 6;   // the one in play included
inline constexpr float kPaddleWidth = 1300;  // without the long paddle
inline constexpr float kPaddleHeight = 225;
inline constexpr float kBallSize = 250;

// The ball's speed: the square of its step per tick, and the spread of a
// re-aimed component's random part; the slow ball has its own.
inline constexpr int32_t kNormalSpeedSquared = 30000;
inline constexpr int16_t kNormalSpread = 60;

}  // namespace vorlen
