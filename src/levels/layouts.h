// The fifteen built-in brick layouts: for every level, how many grid rows it
// uses, how many bricks must go for it to be passed, and which brick stands in
// each cell (kind, armour, hit counter).
#pragma once

#include <array>
#include <cstdint>

#include "levels/grid.h"

namespace vorlen {

// The brick kinds there is a picture for: 1 to 19, all but 7.
constexpr bool BrickKindHasPicture(int kind) {
  return kind >= 1 && kind <= 19 && kind != 7;
}

// One cell of a layout.
struct LaidBrick {
  int8_t kind = 0;        // the brick's kind (its picture); 0 = no brick in this cell
  bool armoured = false;  // the first hit may only crack it
  bool counter = false;   // laid with its hit counter at 1

  friend constexpr bool operator==(const LaidBrick&, const LaidBrick&) = default;
};

struct LevelLayout {
  int16_t rowCount;       // grid rows 1..rowCount are created for the level
  int16_t bricksToClear;  // the number of bricks laid
  std::array<std::array<LaidBrick, kGridColumns>, kGridMaxRows> cells;  // cells[r-1][c-1]

  // The cell in row r (1..12) and column c (1..8).
  constexpr const LaidBrick& At(int row, int col) const { return cells[row - 1][col - 1]; }
};

// The layout of a level; a level of 1 or less gives level 1's; nullptr for a level above 15.
const LevelLayout* LayoutFor(int level);

}  // namespace vorlen
