/*
 * Checks the level layouts returned by LayoutFor against a table of what each level should lay:
 * its row count, its number of bricks to clear, and how many bricks of each kind, armoured and
 * counter sort it holds. Further tests check that every grid is mirror symmetric, that only level
 * 10 fills all kGridMaxRows rows, how level numbers outside 1 to 15 are handled, and the exact
 * brick in chosen cells. Every test walks the grid through the 1-based At(row, col).
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "levels/layouts.h"

namespace vorlen {
namespace {

// Only count and kind are required, so {24, 3, true} reads as 24 armoured bricks of kind 3 with no
// counter.
struct BrickCount {
  int count;
  int kind;
  bool armoured = false;
  bool counter = false;
};

struct LevelContents {
  int level;
  int rowCount;
  int bricksToClear;
  std::vector<BrickCount> bricks;  // every sort of brick the level lays, with its number
};

// The counts in each entry add up to its bricksToClear, for example level 6 with 38 + 16 + 22 =
// 76.
const LevelContents kContents[] = {
    {1, 8, 64, {{64, 1}}},
    {2, 11, 76, {{76, 2}}},
    {3, 10, 60, {{36, 1}, {24, 3, true}}},
    {4, 9, 46, {{30, 1}, {16, 8, true}}},
    {5, 10, 80, {{64, 5}, {16, 8, true}}},
    {6, 11, 76, {{38, 9}, {16, 6, false, true}, {22, 8, true}}},
    {7, 10, 36, {{12, 10, false, true}, {24, 8, true}}},
    {8, 10, 56, {{16, 9}, {16, 13, false, true}, {24, 8, true}}},
    {9, 11, 48, {{24, 8, false, true}, {12, 13, false, true}, {12, 9, true}}},
    {10,
     12,
     72,
     {{12, 13, false, true}, {12, 14, false, true}, {24, 9, true}, {24, 8, true, true}}},
    {11, 8, 64, {{64, 16}}},
    {12, 10, 60, {{32, 16}, {28, 15, true}}},
    {13, 11, 76, {{54, 16}, {4, 17, false, true}, {18, 15, true}}},
    {14, 11, 72, {{72, 18, true}}},
    {15, 11, 42, {{20, 17, false, true}, {12, 18, false, true}, {10, 15, true}}},
};

using BrickSort = std::tuple<int, bool, bool>;  // kind, armoured, counter

TEST(LevelLayouts, LayTheBricksOfTheLevelTable) {
  for (const LevelContents& want : kContents) {
    SCOPED_TRACE(testing::Message() << "level " << want.level);
    const LevelLayout* layout = LayoutFor(want.level);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->rowCount, want.rowCount);
    EXPECT_EQ(layout->bricksToClear, want.bricksToClear);

    // Keyed by kind, armoured and counter together, so one kind laid with two sets of flags shows
    // as two entries, and a sort missing from either side makes the two maps differ.
    std::map<BrickSort, int> laid;
    int total = 0;
    for (int r = 1; r <= kGridMaxRows; ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        const LaidBrick& cell = layout->At(r, c);
        // Kind 0 is an empty cell and must carry no flags.
        if (cell.kind == 0) {
          EXPECT_FALSE(cell.armoured || cell.counter) << "empty cell " << r << "," << c;
          continue;
        }
        // A brick below rowCount fails here even when the totals and sorts still match.
        EXPECT_LE(r, layout->rowCount) << "brick below the last row at column " << c;
        ++laid[{cell.kind, cell.armoured, cell.counter}];
        ++total;
      }
    }
    EXPECT_EQ(total, layout->bricksToClear);

    std::map<BrickSort, int> expected;
    for (const BrickCount& b : want.bricks) expected[{b.kind, b.armoured, b.counter}] = b.count;
    EXPECT_EQ(laid, expected);
  }
}

TEST(LevelLayouts, AreMirrorSymmetric) {
  for (int level = 1; level <= kLevelCount; ++level) {
    const LevelLayout& layout = *LayoutFor(level);
    for (int r = 1; r <= kGridMaxRows; ++r) {
      // Pairing column c with 9 - c mirrors an eight-column grid: column 1 with 8, column 3 with
      // 6.
      for (int c = 1; c <= kGridColumns / 2; ++c) {
        EXPECT_EQ(layout.At(r, c), layout.At(r, 9 - c))
            << "level " << level << " row " << r << " column " << c;
      }
    }
  }
}

TEST(LevelLayouts, OnlyLevelTenHasTwelveRows) {
  for (int level = 1; level <= kLevelCount; ++level) {
    const LevelLayout& layout = *LayoutFor(level);
    // Passes only when rowCount reaches kGridMaxRows for level 10 and falls short of it for every
    // other level.
    EXPECT_EQ(layout.rowCount == kGridMaxRows, level == 10) << "level " << level;
    EXPECT_GE(layout.rowCount, 1);
    EXPECT_LE(layout.rowCount, kGridMaxRows);
  }
}

TEST(LevelLayouts, LevelsBelowOneLayLevelOneAndLevelsAboveFifteenNothing) {
  // These compare pointers, so levels 0 and below must return the very layout object of level 1.
  EXPECT_EQ(LayoutFor(0), LayoutFor(1));
  EXPECT_EQ(LayoutFor(-3), LayoutFor(1));
  EXPECT_EQ(LayoutFor(1)->bricksToClear, 64);
  // Cell (8, 8) is the last cell of level 1's eight rows of eight.
  EXPECT_EQ(LayoutFor(1)->At(8, 8), (LaidBrick{1, false, false}));
  EXPECT_NE(LayoutFor(15), nullptr);
  EXPECT_EQ(LayoutFor(16), nullptr);
  EXPECT_NE(LayoutFor(2), LayoutFor(1));
}

// Cells that show the pattern of each grid: places that a shifted row or
// column, or a mixed-up kind, would get wrong.
struct CellCase {
  int level, row, col;
  LaidBrick brick;
};

TEST(LevelLayouts, PlaceBricksInTheirCells) {
  // A value-initialised LaidBrick stands for an empty cell; in the cases, {2} sets only the kind
  // and leaves both flags false.
  const LaidBrick none{};
  const CellCase cases[] = {
      {2, 9, 1, none},
      {2, 9, 2, {2}},
      {2, 11, 4, {2}},
      {2, 11, 3, none},
      {3, 1, 4, {3, true}},
      {3, 2, 4, {1}},
      {3, 3, 1, none},
      {3, 8, 2, {3, true}},
      {4, 1, 3, none},
      {4, 2, 1, none},
      {4, 8, 2, {8, true}},
      {5, 10, 4, {8, true}},
      {5, 9, 4, {5}},
      {6, 4, 4, {6, false, true}},
      {6, 3, 1, {8, true}},
      {6, 1, 2, {9}},
      {6, 9, 4, none},
      {6, 10, 2, {9}},
      {6, 11, 1, {8, true}},
      {7, 3, 2, none},
      {7, 10, 2, {10, false, true}},
      {7, 9, 1, none},
      {8, 1, 2, none},
      {8, 4, 4, {13, false, true}},
      {8, 7, 3, {8, true}},
      {8, 8, 3, {13, false, true}},
      {9, 2, 1, none},
      {9, 11, 3, {9, true}},
      {9, 11, 4, {8, false, true}},
      {10, 12, 2, {8, true, true}},
      {10, 12, 1, none},
      {10, 11, 4, {14, false, true}},
      {12, 3, 3, {15, true}},
      {12, 2, 3, none},
      {12, 4, 4, {16}},
      {13, 9, 4, none},
      {13, 10, 2, {17, false, true}},
      {13, 11, 1, {15, true}},
      {14, 4, 1, none},
      {14, 8, 5, none},
      {14, 9, 5, {18, true}},
      {15, 1, 1, {18, false, true}},
      {15, 2, 1, none},
      {15, 10, 3, {17, false, true}},
      {15, 10, 2, {15, true}},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(LayoutFor(c.level)->At(c.row, c.col), c.brick)
        << "level " << c.level << " row " << c.row << " column " << c.col;
  }
}

}  // namespace
}  // namespace vorlen
