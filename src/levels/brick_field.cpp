// Laying a level's bricks out, finding the cell the ball reaches, hitting the
// brick there, and taking the bricks away again.
#include "levels/brick_field.h"

#include "levels/layouts.h"
#include "platform/numeric.h"

namespace vorlen {

void BrickField::Touch() {
  // One count for every field of the program, so that no two fields, nor two
  // states of one field, share a revision.
  static uint64_t last = 0;
  revision_ = ++last;
}

void BrickField::Build(int16_t level) {
  const LevelLayout* layout = LayoutFor(level);
  if (!layout) return;  // no such level: nothing is laid out
  rowCount_ = layout->rowCount;
  toClear_ = layout->bricksToClear;
  Touch();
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
  Touch();
  for (int r = 1; r <= rowCount_; ++r)
    for (int c = 1; c <= kGridColumns; ++c) cells_[r - 1][c - 1] = Brick{};
  onField_ = false;
}

HitOutcome BrickField::Hit(int16_t level, Cell cell) {
  Touch();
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
