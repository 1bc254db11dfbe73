// The brick field: the bricks of the level on a grid of 8 columns and up to
// 12 rows, how many of them must go, and what a hit does to one of them.
#pragma once

#include <array>
#include <cstdint>

#include "levels/grid.h"
#include "levels/hit_rules.h"
#include "platform/numeric.h"

namespace vorlen {

struct Brick {
  int8_t kind = 0;        // its picture; 0 = no brick in the cell
  bool armoured = false;  // the next hit may only crack the armour
  int16_t hits = 0;       // the hit counter, from 1 up; 0 = a brick without one
  friend bool operator==(const Brick&, const Brick&) = default;
};

// A cell of the grid, rows 1..12 from the top, columns 1..8 from the left.
struct Cell {
  int16_t row = 0, col = 0;
};

class BrickField {
 public:
  static constexpr float kBrickWidth = 1360;
  static constexpr float kBrickHeight = 330;
  static constexpr float kFirstLeft = 80;  // left of column 1
  static constexpr float kFirstTop = 735;  // top of row 1
  static float LeftOf(int col) { return static_cast<float>(col - 1) * kBrickWidth + kFirstLeft; }
  static float TopOf(int row) { return static_cast<float>(row - 1) * kBrickHeight + kFirstTop; }

  // Lays out a level's bricks; a level above 15 lays out nothing.
  BrickField() { Touch(); }
  void Build(int16_t level);
  // Takes the bricks of the rows in use away.
  void Clear();
  // A level's bricks are on the field (between Build and Clear).
  bool OnField() const { return onField_; }
  // How often Clear ran with no level on the field (never, in a sound game).
  int EmptyFieldClears() const { return emptyFieldClears_; }

  int16_t RowCount() const { return rowCount_; }
  int16_t ToClear() const { return toClear_; }
  int16_t Cleared() const { return cleared_; }
  bool AllCleared() const { return cleared_ == toClear_; }
  // The brick in row 1..12 and column 1..8.
  const Brick& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  const Brick& At(Cell cell) const { return At(cell.row, cell.col); }

  // The cell the ball's leading edges reach, from the ball's place and heading.
  // The row is rounded (halves to even), so a brick is met early from above
  // and late from below; the column is truncated. A component of 0 leaves its
  // index as it was. False when the cell lies outside the level's grid.
  bool Reach(float ballLeft, float ballTop, int16_t dx, int16_t dy, Cell& cell);
  // The last cell Reach looked at.
  Cell LastCell() const { return last_; }

  // A hit on the brick in `cell` under the rules of `level`: the brick turns
  // into the outcome's kind, then goes, cracks or counts.
  HitOutcome Hit(int16_t level, Cell cell);

  // A brick to change in place (tests and benchmarks set up a brick just so).
  Brick& MutableAt(int row, int col) {
    Touch();
    return cells_[row - 1][col - 1];
  }
  // Changes whenever a brick does, and is never the same for two fields:
  // whoever keeps a picture of the bricks redraws it only when this moves.
  uint64_t Revision() const { return revision_; }
  // The count of bricks to remove is cut (a level passed early).
  void SetToClear(int16_t n) { toClear_ = n; }
  // The counts start again for a new level.
  void ResetCounts() { cleared_ = toClear_ = 0; }

 private:
  Brick& Mutable(Cell cell) { return cells_[cell.row - 1][cell.col - 1]; }
  void Touch();

  std::array<std::array<Brick, kGridColumns>, kGridMaxRows> cells_{};
  int16_t rowCount_ = 0;
  int16_t toClear_ = 0;
  int16_t cleared_ = 0;
  Cell last_;
  bool onField_ = false;
  int emptyFieldClears_ = 0;
  uint64_t revision_ = 0;
};

// Inline: it runs in every tick the ball spends in the brick band.
inline bool BrickField::Reach(float ballLeft, float ballTop, int16_t dx, int16_t dy, Cell& cell) {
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

}  // namespace vorlen
