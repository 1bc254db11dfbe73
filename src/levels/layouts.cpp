// The level grids are written out cell by cell below and parsed into
// LevelLayout records at compile time; a malformed grid stops the build.
//
// Cell notation: "." no brick; a number alone, a plain brick of that kind;
// "A" after the number, an armoured brick; "C", a counter brick; "AC", both.
#include "levels/layouts.h"

#include <stdexcept>
#include <string_view>

namespace vorlen {
namespace {

struct LevelText {
  int16_t rowCount;
  int16_t bricksToClear;
  std::array<std::string_view, kGridMaxRows> rows;  // rows 1..rowCount, 8 cells each
};

// clang-format off
constexpr std::array<LevelText, kLevelCount> kLevelTexts = {{
    // Level 1: a full field of wood.
    {8, 64, {
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
    }},
    // Level 2: eight full rows, then a wedge pointing down.
    {11, 76, {
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        "2 2 2 2 2 2 2 2",
        ". 2 2 2 2 2 2 .",
        ". . 2 2 2 2 . .",
        ". . . 2 2 . . .",
    }},
    // Level 3: wood inside an armoured frame.
    {10, 60, {
        "3A .  .  3A 3A .  .  3A",
        ".  .  3A 1  1  3A .  . ",
        ".  3A 1  1  1  1  3A . ",
        "3A 1  1  1  1  1  1  3A",
        "3A 1  1  1  1  1  1  3A",
        "3A 1  1  1  1  1  1  3A",
        "3A 1  1  1  1  1  1  3A",
        ".  3A 1  1  1  1  3A . ",
        ".  .  3A 1  1  3A .  . ",
        "3A .  .  3A 3A .  .  3A",
    }},
    // Level 4: rows of wood with gaps, armoured pairs between them.
    {9, 46, {
        "1  1  .  1  1  .  1  1 ",
        ".  8A 8A .  .  8A 8A . ",
        "1  1  .  1  1  .  1  1 ",
        ".  8A 8A .  .  8A 8A . ",
        "1  1  .  1  1  .  1  1 ",
        ".  8A 8A .  .  8A 8A . ",
        "1  1  .  1  1  .  1  1 ",
        ".  8A 8A .  .  8A 8A . ",
        "1  1  .  1  1  .  1  1 ",
    }},
    // Level 5: a full field closed by armoured rows at top and bottom.
    {10, 80, {
        "8A 8A 8A 8A 8A 8A 8A 8A",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "5  5  5  5  5  5  5  5 ",
        "8A 8A 8A 8A 8A 8A 8A 8A",
    }},
    // Level 6: counter bricks on both diagonals, an armoured diamond, a fringe below.
    {11, 76, {
        "6C 9  9  8A 8A 9  9  6C",
        "9  6C 8A 9  9  8A 6C 9 ",
        "8A 9  6C 9  9  6C 9  8A",
        "9  8A 9  6C 6C 9  8A 9 ",
        "9  8A 9  6C 6C 9  8A 9 ",
        "8A 9  6C 9  9  6C 9  8A",
        "9  6C 8A 9  9  8A 6C 9 ",
        "6C 9  9  8A 8A 9  9  6C",
        "8A 9  8A .  .  8A 9  8A",
        "9  9  .  .  .  .  9  9 ",
        "8A .  .  .  .  .  .  8A",
    }},
    // Level 7: three double bands of armour flanked by counter bricks.
    {10, 36, {
        ".   10C 8A  8A  8A  8A  10C .  ",
        ".   10C 8A  8A  8A  8A  10C .  ",
        ".   .   .   .   .   .   .   .  ",
        ".   .   .   .   .   .   .   .  ",
        ".   10C 8A  8A  8A  8A  10C .  ",
        ".   10C 8A  8A  8A  8A  10C .  ",
        ".   .   .   .   .   .   .   .  ",
        ".   .   .   .   .   .   .   .  ",
        ".   10C 8A  8A  8A  8A  10C .  ",
        ".   10C 8A  8A  8A  8A  10C .  ",
    }},
    // Level 8: a V of counter bricks in and out, armour outside it, two full rows in the middle.
    {10, 56, {
        "13C .   .   .   .   .   .   13C",
        "8A  13C .   .   .   .   13C 8A ",
        "8A  8A  13C .   .   13C 8A  8A ",
        "8A  8A  8A  13C 13C 8A  8A  8A ",
        "9   9   9   9   9   9   9   9  ",
        "9   9   9   9   9   9   9   9  ",
        "8A  8A  8A  13C 13C 8A  8A  8A ",
        "8A  8A  13C .   .   13C 8A  8A ",
        "8A  13C .   .   .   .   13C 8A ",
        "13C .   .   .   .   .   .   13C",
    }},
    // Level 9: six full rows of counter and armoured bricks with empty rows between.
    {11, 48, {
        "13C 8C  9A  8C  8C  9A  8C  13C",
        ".   .   .   .   .   .   .   .  ",
        "13C 8C  9A  8C  8C  9A  8C  13C",
        ".   .   .   .   .   .   .   .  ",
        "13C 8C  9A  8C  8C  9A  8C  13C",
        ".   .   .   .   .   .   .   .  ",
        "13C 8C  9A  8C  8C  9A  8C  13C",
        ".   .   .   .   .   .   .   .  ",
        "13C 8C  9A  8C  8C  9A  8C  13C",
        ".   .   .   .   .   .   .   .  ",
        "13C 8C  9A  8C  8C  9A  8C  13C",
    }},
    // Level 10: tanks and glass in the full rows, armoured counter bricks between them.
    {12, 72, {
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
        "13C 9A  9A  14C 14C 9A  9A  13C",
        ".   8AC 8AC .   .   8AC 8AC .  ",
    }},
    // Level 11: a full field, as level 1 with another picture.
    {8, 64, {
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
        "16 16 16 16 16 16 16 16",
    }},
    // Level 12: four full rows held between armoured corner blocks.
    {10, 60, {
        "15A 15A .   .   .   .   15A 15A",
        "15A 15A .   .   .   .   15A 15A",
        "15A 15A 15A .   .   15A 15A 15A",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "15A 15A 15A .   .   15A 15A 15A",
        "15A 15A .   .   .   .   15A 15A",
        "15A 15A .   .   .   .   15A 15A",
    }},
    // Level 13: armoured rows 1 and 8 around a full block, a few counter bricks below.
    {11, 76, {
        "15A 15A 15A 15A 15A 15A 15A 15A",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "16  16  16  16  16  16  16  16 ",
        "15A 15A 15A 15A 15A 15A 15A 15A",
        "16  16  16  .   .   16  16  16 ",
        "17C 17C .   .   .   .   17C 17C",
        "15A .   .   .   .   .   .   15A",
    }},
    // Level 14: armour everywhere but rows 4 and 8.
    {11, 72, {
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        ".   .   .   .   .   .   .   .  ",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        ".   .   .   .   .   .   .   .  ",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
        "18A 18A 18A 18A 18A 18A 18A 18A",
    }},
    // Level 15: counter bricks down both edges, armour and counters in the even rows.
    {11, 42, {
        "18C .   .   .   .   .   .   18C",
        ".   15A 17C 17C 17C 17C 15A .  ",
        "18C .   .   .   .   .   .   18C",
        ".   15A 17C 17C 17C 17C 15A .  ",
        "18C .   .   .   .   .   .   18C",
        ".   15A 17C 17C 17C 17C 15A .  ",
        "18C .   .   .   .   .   .   18C",
        ".   15A 17C 17C 17C 17C 15A .  ",
        "18C .   .   .   .   .   .   18C",
        ".   15A 17C 17C 17C 17C 15A .  ",
        "18C .   .   .   .   .   .   18C",
    }},
}};
// clang-format on

constexpr bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

// One cell token: ".", or a kind number followed by an optional "A" and an optional "C".
constexpr LaidBrick ParseCell(std::string_view token) {
  if (token == ".") return {};
  LaidBrick brick;
  std::size_t i = 0;
  int kind = 0;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
    kind = kind * 10 + (token[i] - '0');
    ++i;
  }
  if (i == 0 || !BrickKindHasPicture(kind)) throw std::logic_error("no brick picture of that kind");
  if (i < token.size() && token[i] == 'A') {
    brick.armoured = true;
    ++i;
  }
  if (i < token.size() && token[i] == 'C') {
    brick.counter = true;
    ++i;
  }
  if (i != token.size()) throw std::logic_error("unknown brick mark");
  brick.kind = static_cast<int8_t>(kind);
  return brick;
}

constexpr std::array<LaidBrick, kGridColumns> ParseRow(std::string_view text) {
  std::array<LaidBrick, kGridColumns> row{};
  std::size_t pos = 0;
  int col = 0;
  while (true) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos == text.size()) break;
    std::size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (col == kGridColumns) throw std::logic_error("more than 8 cells in a row");
    row[col++] = ParseCell(text.substr(pos, end - pos));
    pos = end;
  }
  if (col != kGridColumns) throw std::logic_error("fewer than 8 cells in a row");
  return row;
}

constexpr LevelLayout ParseLevel(const LevelText& text) {
  LevelLayout layout{};
  layout.rowCount = text.rowCount;
  layout.bricksToClear = text.bricksToClear;
  int bricks = 0;
  for (int r = 0; r < kGridMaxRows; ++r) {
    if (r >= text.rowCount) {
      if (!text.rows[r].empty()) throw std::logic_error("row below the level's last row");
      continue;
    }
    layout.cells[r] = ParseRow(text.rows[r]);
    for (const LaidBrick& cell : layout.cells[r]) bricks += cell.kind != 0 ? 1 : 0;
  }
  if (bricks != text.bricksToClear) throw std::logic_error("bricksToClear differs from the grid");
  return layout;
}

constexpr std::array<LevelLayout, kLevelCount> ParseAll() {
  std::array<LevelLayout, kLevelCount> layouts{};
  for (int i = 0; i < kLevelCount; ++i) layouts[i] = ParseLevel(kLevelTexts[i]);
  return layouts;
}

constexpr std::array<LevelLayout, kLevelCount> kLayouts = ParseAll();

constexpr bool EveryBrickHasAPicture() {
  for (const LevelLayout& layout : kLayouts)
    for (const auto& row : layout.cells)
      for (const LaidBrick& cell : row)
        if (cell.kind != 0 && !BrickKindHasPicture(cell.kind)) return false;
  return true;
}
// Building a level takes each brick's picture from the bank: a kind the bank
// does not hold stops the build here rather than the game at that level.
static_assert(EveryBrickHasAPicture(), "a layout lays a brick kind with no picture");

}  // namespace

const LevelLayout* LayoutFor(int level) {
  if (level <= 1) return &kLayouts[0];
  if (level > kLevelCount) return nullptr;
  return &kLayouts[level - 1];
}

}  // namespace vorlen
