// Laying a level's bricks out, finding the cell the ball reaches, hitting the
// brick there, and taking the bricks away again.
#include "levels/brick_field.h"

#include "levels/layouts.h"
#include "platform/numeric.h"

namespace vorlen {

void BrickField::Build(int16_t level) {
  const LevelLayout* layout = LayoutFor(level);
  if (!layout) return;  // no such level: nothing is laid out
  rowCount_ = layout->rowCount;
  toClear_ = layout->bricksToClear;
  for (int r = 1; r <= rowCount_; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      const LaidBrick& laid = layout->At(r, c);
      cells_[r - 1][c - 1] = Brick{laid.kind, laid.kind != 0 && laid.armoured,
                                   static_cast<int16_t>(laid.kind != 0 && laid.counter ? 1 : 0)};
    }
  }
  onField_ = true;
}

void BrickField::Clear() {
  if (!onField_) ++emptyFieldClears_;
  for (int r = 1; r <= rowCount_; ++r)
    for (int c = 1; c <= kGridColumns; ++c) cells_[r - 1][c - 1] = Brick{};
  onField_ = false;
}

bool BrickField::Reach(float ballLeft, float ballTop, int16_t dx, int16_t dy, Cell& cell) {
  if (dy > 0)
    last_.row = static_cast<int16_t>(
        RoundHalfEven(Floor(ballTop + kBallSize - kFirstTop) / kBrickHeight + 1));
  else if (dy < 0)
    last_.row = static_cast<int16_t>(RoundHalfEven(Floor(ballTop - kFirstTop) / kBrickHeight + 1));
  if (dx > 0)
    last_.col = static_cast<int16_t>(Floor((ballLeft + kBallSize) / kBrickWidth) + 1);
  else if (dx < 0)
    last_.col = static_cast<int16_t>(Floor(ballLeft / kBrickWidth) + 1);
  cell = last_;
  return last_.row >= 1 && last_.row <= rowCount_ && last_.col >= 1 && last_.col <= kGridColumns;
}

HitOutcome BrickField::Hit(int16_t level, Cell cell) {
  Brick& brick = Mutable(cell);
  const HitOutcome outcome =
      ApplyHitRule({level, cell.row, cell.col, brick.kind, brick.armoured, brick.hits});
  if (outcome.newKind != 0) brick.kind = outcome.newKind;
  switch (outcome.action) {
    case HitAction::kRemove:
      brick = Brick{};
      cleared_ = static_cast<int16_t>(cleared_ + 1);
      break;
    case HitAction::kCrack:
      brick.armoured = false;
      break;
    case HitAction::kCount:
      brick.hits = static_cast<int16_t>(brick.hits + 1);
      break;
  }
  return outcome;
}

}  // namespace vorlen
