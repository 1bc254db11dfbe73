// The ball in the brick band: finding the cell it reaches and hitting the brick there.
#include <cstdlib>

#include "core/game.h"
#include "levels/hit_rules.h"
#include "levels/layouts.h"
#include "platform/numeric.h"

namespace vorlen {

bool Game::BrickStep() {
  // The cell the ball's leading edges reach. The row is rounded (halves to
  // even), so a brick is met early from above and late from below; the column
  // is truncated. A component of 0 leaves its index as it was.
  if (state.ballDY > 0)
    brickRow = static_cast<int16_t>(RoundHalfEven(Floor(ball.Top + 250 - 735) / 330 + 1));
  else if (state.ballDY < 0)
    brickRow = static_cast<int16_t>(RoundHalfEven(Floor(ball.Top - 735) / 330 + 1));
  if (state.ballDX > 0)
    brickCol = static_cast<int16_t>(Floor((ball.Left + 250) / 1360) + 1);
  else if (state.ballDX < 0)
    brickCol = static_cast<int16_t>(Floor(ball.Left / 1360) + 1);

  if (brickRow < 1 || brickRow > state.rowCount || brickCol < 1 || brickCol > kGridColumns)
    return false;
  brickIndex = static_cast<int16_t>(brickRow * 10 + brickCol);
  if (!brickField.Exists(brickIndex) || !brickField[brickIndex].Visible) return true;
  Image& brick = brickField[brickIndex];

  if (!powerUpFallTimer.Enabled()) {  // one power-up in the air at a time
    state.dropLeft = brick.Left;
    state.dropTop = brick.Top;
    MaybeDropPowerUp();
  }

  state.score += 10;
  ShowScore();

  if (state.level >= 13) requiredHits = std::string(RequiredHits(state.level, brickCol));
  const HitOutcome outcome =
      ApplyHitRule({state.level, brickRow, brickCol, BankIndexOf(brickPictures, brick.Picture),
                    !brick.Enabled, brick.ToolTipText});
  if (outcome.newKind != 0) brick.Picture = brickPictures.at(outcome.newKind).Picture;
  switch (outcome.action) {
    case HitAction::kRemove:
      brick.Visible = false;
      state.bricksCleared = static_cast<int16_t>(state.bricksCleared + 1);
      break;
    case HitAction::kCrack:
      brick.Enabled = true;
      break;
    case HitAction::kCount:
      brick.ToolTipText =
          std::to_string(static_cast<long long>(LeadingNumber(brick.ToolTipText)) + 1);
      break;
  }
  PlaySound(outcome.sound);

  // Rebound from the face struck; the first test that holds decides.
  const float left = brick.Left;
  const float top = brick.Top;
  const int dx = std::abs(state.ballDX);
  const int dy = std::abs(state.ballDY);
  if (ballCX + 125 <= left + dx)
    ReAim(Axis::kHorizontal, -1);
  else if (ballCX - 125 >= left + 1360 - 200 - dx)
    ReAim(Axis::kHorizontal, +1);
  else if (ballCY + 125 <= top + dy)
    ReAim(Axis::kVertical, -1);
  else if (ballCY - 125 >= top - dy)
    ReAim(Axis::kVertical, +1);

  if (state.bricksCleared == state.bricksToClear) {
    state.levelCleared = true;
    ballTimer.SetEnabled(false);
    BeginLevelPassed();
  }
  return true;
}

}  // namespace vorlen
