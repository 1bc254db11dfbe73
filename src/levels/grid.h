// The levels and the grid their bricks stand on, and the ball's size, by
// which the grid finds the cells the ball reaches. Sizes are twips.
#pragma once

namespace vorlen {

inline constexpr int kLevelCount = 15;
inline constexpr int kGridColumns = 8;
inline constexpr int kGridMaxRows = 12;

inline constexpr float kBallSize = 250;

}  // namespace vorlen
