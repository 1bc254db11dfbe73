// Laying levels out on the brick field's grid and taking them away again.
#include <gtest/gtest.h>

#include "fakes.h"
#include "levels/layouts.h"

namespace vorlen {
namespace {

using testing::BricksLeft;
using testing::TestRig;

// Each test gets a fresh TestRig whose game has been started up. Levels are built and cleared
// through Probe, and cells are read back with BricksLeft and the field's accessors.
struct BuildLevelTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  void SetUp() override { game.StartUp(); }

  // Every cell of the grid from `row` down holds no brick.
  bool EmptyFromRow(int row) const {
    // The scan runs to kGridMaxRows, so a start past it checks nothing and holds. For example,
    // level 10's 12 rows give EmptyFromRow(13), which is true with no cell read.
    for (int r = row; r <= kGridMaxRows; ++r)
      for (int c = 1; c <= kGridColumns; ++c)
        if (Probe(game).bricks().At(r, c) != Brick{}) return false;
    return true;
  }

  // Every cell of the level's grid stands in its place and holds what the
  // layout lays there; cells without a brick hold none; the rows below the
  // level's are empty.
  void ExpectLaidOut(int level) {
    // The pointer from LayoutFor is dereferenced unchecked. The tests here pass it only levels 1
    // to kLevelCount.
    const LevelLayout& layout = *LayoutFor(level);
    ASSERT_EQ(Probe(game).bricks().RowCount(), layout.rowCount);
    ASSERT_EQ(Probe(game).bricks().ToClear(), layout.bricksToClear);
    EXPECT_EQ(BrickField::kBrickWidth, 1360);
    EXPECT_EQ(BrickField::kBrickHeight, 330);
    for (int r = 1; r <= layout.rowCount; ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        SCOPED_TRACE(::testing::Message() << "level " << level << " row " << r << " column " << c);
        const Brick& brick = Probe(game).bricks().At(r, c);
        const LaidBrick& laid = layout.At(r, c);
        // Cells sit on a fixed pitch. Column 4 starts at 3*1360+80 = 4160, and row 4 at 3*330+735
        // = 1725.
        EXPECT_EQ(BrickField::LeftOf(c), (c - 1) * 1360 + 80);
        EXPECT_EQ(BrickField::TopOf(r), (r - 1) * 330 + 735);
        EXPECT_EQ(brick.kind, laid.kind);
        EXPECT_EQ(brick.armoured, laid.armoured);
        // A layout entry with its counter flag set starts the brick with one hit counted. Every
        // other cell starts with none.
        EXPECT_EQ(brick.hits, laid.counter ? 1 : 0);
      }
    }
    EXPECT_TRUE(EmptyFromRow(layout.rowCount + 1));
  }
};

TEST_F(BuildLevelTest, EveryLevelLaysItsBricksAndClearBricksTakesThemAway) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    Probe(game).BuildLevel(static_cast<int16_t>(level));
    ExpectLaidOut(level);
    EXPECT_EQ(BricksLeft(game), Probe(game).bricks().ToClear());

    for (int r = 1; r <= Probe(game).bricks().RowCount(); ++r) {
      // Every laid level is symmetric left to right. Column c pairs with 9-c, so 1 pairs with 8
      // and 4 with 5. Only the left half is walked so each pair is compared once.
      for (int c = 1; c <= kGridColumns / 2; ++c) {
        EXPECT_EQ(Probe(game).bricks().At(r, c), Probe(game).bricks().At(r, 9 - c))
            << "row " << r << " column " << c << " and its mirror";
      }
    }

    // The count is taken before the clear so the check can show that one ClearBricks call repaints
    // exactly once.
    const int refreshes = rig.windows.refreshes;
    Probe(game).ClearBricks();
    EXPECT_TRUE(EmptyFromRow(1)) << "no brick is left";
    EXPECT_FALSE(Probe(game).bricks().OnField());
    EXPECT_EQ(rig.windows.refreshes, refreshes + 1);
    // Clearing takes the bricks away but leaves the row count in place.
    EXPECT_EQ(Probe(game).bricks().RowCount(), LayoutFor(level)->rowCount)
        << "kept until the next level";
  }
  // Each of the fifteen clears found a laid field, so none counts as an empty-field clear.
  EXPECT_EQ(Probe(game).bricks().EmptyFieldClears(), 0);
}

TEST_F(BuildLevelTest, LevelTenReachesDownToTheTwelfthRow) {
  Probe(game).BuildLevel(10);
  EXPECT_EQ(Probe(game).bricks().RowCount(), 12);
  // Row 12 starts at 11*330+735 = 4365 and ends 330 lower, at 4695.
  EXPECT_EQ(BrickField::TopOf(12), 4365);
  EXPECT_EQ(BrickField::TopOf(12) + BrickField::kBrickHeight, 4695);
  EXPECT_NE(Probe(game).bricks().At(12, 2).kind, 0);
  EXPECT_EQ(kGridMaxRows, 12) << "no thirteenth row";
}

TEST_F(BuildLevelTest, LevelsOfZeroOrLessLayLevelOne) {
  // Zero, a negative level and the smallest int16_t all fall back to level 1's 64 bricks.
  for (int16_t level : {0, -1, -32768}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    Probe(game).BuildLevel(level);
    ExpectLaidOut(1);
    EXPECT_EQ(BricksLeft(game), 64);
    // Clearing between builds makes each build start from an empty field.
    Probe(game).ClearBricks();
  }
}

TEST_F(BuildLevelTest, ALevelAboveFifteenLaysNothingAndKeepsTheCounts) {
  Probe(game).BuildLevel(3);
  Probe(game).ClearBricks();
  Probe(game).BuildLevel(16);
  EXPECT_TRUE(EmptyFromRow(1));
  // The 10 rows and 60 bricks are level 3's counts. A level above fifteen lays nothing and leaves
  // them as they were.
  EXPECT_EQ(Probe(game).bricks().RowCount(), 10);
  EXPECT_EQ(Probe(game).bricks().ToClear(), 60);
  EXPECT_FALSE(Probe(game).bricks().OnField());
}

TEST_F(BuildLevelTest, ClearingAnEmptyFieldRemovesNothingAndRepaints) {
  // StartUp alone leaves the field with no rows.
  ASSERT_EQ(Probe(game).bricks().RowCount(), 0);
  Probe(game).ClearBricks();
  EXPECT_TRUE(EmptyFromRow(1));
  EXPECT_EQ(rig.windows.refreshes, 1);

  // A second clear after a level finds its bricks gone already.
  Probe(game).BuildLevel(7);
  Probe(game).ClearBricks();
  // Both of the last two clears count as empty-field clears, and each clear repaints. That gives
  // three repaints in this test and two empty-field clears.
  Probe(game).ClearBricks();
  EXPECT_TRUE(EmptyFromRow(1));
  EXPECT_EQ(rig.windows.refreshes, 3);
  EXPECT_EQ(Probe(game).bricks().EmptyFieldClears(), 2);
}

TEST_F(BuildLevelTest, BuildingOverALevelStillOnTheFieldResetsItsBricks) {
  Probe(game).BuildLevel(7);
  // Play has changed the bricks: counted, cracked, removed.
  const struct {
    Cell cell;
    int hits;  // 0: hit until it goes
  } played[] = {{{1, 2}, 1}, {{1, 3}, 1}, {{5, 5}, 0}, {{10, 2}, 3}};
  for (const auto& p : played) {
    SCOPED_TRACE(::testing::Message() << "row " << p.cell.row << " column " << p.cell.col);
    const Brick laid = Probe(game).bricks().At(p.cell);
    ASSERT_NE(laid.kind, 0);
    // The loop stops as soon as the cell empties, so a removed brick is never hit again. The cap
    // of 10 bounds the loop.
    for (int hit = 0; hit < (p.hits ? p.hits : 10) && Probe(game).bricks().At(p.cell).kind != 0;
         ++hit)
      Probe(game).bricks().Hit(7, p.cell);
    // Every played cell must differ from its laid state, or the rebuild would have nothing to
    // restore.
    ASSERT_NE(Probe(game).bricks().At(p.cell), laid);
    if (p.hits == 0) {
      ASSERT_EQ(Probe(game).bricks().At(p.cell).kind, 0);
    }
  }
  // The level is rebuilt without a ClearBricks call while its played bricks are still on the
  // field.
  Probe(game).BuildLevel(7);
  ExpectLaidOut(7);
  // All 36 of level 7's bricks are back, the removed one included.
  EXPECT_EQ(BricksLeft(game), 36);

  // A larger level over a smaller one.
  Probe(game).BuildLevel(10);
  ExpectLaidOut(10);
  Probe(game).ClearBricks();
  EXPECT_TRUE(EmptyFromRow(1));
}

}  // namespace
}  // namespace vorlen
