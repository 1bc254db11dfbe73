// Laying levels out on the brickField array and taking them away again.
#include <gtest/gtest.h>

#include "fakes.h"
#include "levels/layouts.h"

namespace vorlen {
namespace {

using testing::TestRig;

struct BuildLevelTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  GameState& s = game.state;
  void SetUp() override { game.Load(); }

  int VisibleBricks() const {
    int n = 0;
    for (const auto& [index, image] : game.brickField.Elements()) n += index != 0 && image.Visible;
    return n;
  }

  // Every element of the level's grid stands in its cell and shows what the
  // layout lays there; cells without a brick keep the template's state.
  void ExpectLaidOut(int level) {
    const LevelLayout& layout = *LayoutFor(level);
    ASSERT_EQ(s.rowCount, layout.rowCount);
    ASSERT_EQ(s.bricksToClear, layout.bricksToClear);
    const Image& templ = game.brickField[0];
    for (int r = 1; r <= layout.rowCount; ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        SCOPED_TRACE(::testing::Message() << "level " << level << " row " << r << " column " << c);
        const int n = r * 10 + c;
        ASSERT_TRUE(game.brickField.Exists(n));
        const Image& brick = game.brickField[n];
        const LaidBrick& laid = layout.At(r, c);
        EXPECT_EQ(brick.Left, (c - 1) * 1360 + 80);
        EXPECT_EQ(brick.Top, (r - 1) * 330 + 735);
        EXPECT_EQ(brick.Width, 1360);
        EXPECT_EQ(brick.Height, 330);
        EXPECT_EQ(brick.Visible, laid.kind != 0);
        EXPECT_EQ(brick.Enabled, !laid.armoured);
        EXPECT_EQ(brick.ToolTipText, laid.counter ? "1" : "");
        // The very bank picture, not a look-alike: kinds are told apart by identity.
        EXPECT_EQ(brick.Picture,
                  laid.kind ? game.brickPictures.at(laid.kind).Picture : templ.Picture);
      }
    }
  }
};

TEST_F(BuildLevelTest, EveryLevelLaysItsBricksAndClearBricksTakesThemAway) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    game.BuildLevel(static_cast<int16_t>(level));
    ExpectLaidOut(level);
    EXPECT_EQ(game.brickField.Count(), 1u + 8u * static_cast<unsigned>(s.rowCount));
    EXPECT_EQ(VisibleBricks(), s.bricksToClear);

    for (int r = 1; r <= s.rowCount; ++r) {
      for (int c = 1; c <= kGridColumns / 2; ++c) {
        const Image& a = game.brickField[r * 10 + c];
        const Image& b = game.brickField[r * 10 + 9 - c];
        EXPECT_TRUE(a.Picture == b.Picture && a.Visible == b.Visible && a.Enabled == b.Enabled &&
                    a.ToolTipText == b.ToolTipText)
            << "row " << r << " column " << c << " and its mirror";
      }
    }

    const int refreshes = rig.forms.refreshes;
    game.ClearBricks();
    EXPECT_EQ(game.brickField.Count(), 1u) << "only the template is left";
    EXPECT_FALSE(game.brickField[0].Visible);
    EXPECT_EQ(rig.forms.refreshes, refreshes + 1);
    EXPECT_EQ(s.rowCount, LayoutFor(level)->rowCount) << "kept until the next level";
  }
  EXPECT_EQ(game.EmptyFieldClears(), 0);
}

TEST_F(BuildLevelTest, LevelTenReachesDownToTheTwelfthRow) {
  game.BuildLevel(10);
  EXPECT_EQ(game.brickField.Count(), 97u);
  const Image& bottom = game.brickField[122];
  EXPECT_EQ(bottom.Top, 4365);
  EXPECT_EQ(bottom.Top + bottom.Height, 4695);
  EXPECT_TRUE(bottom.Visible);
  EXPECT_FALSE(game.brickField.Exists(131));
}

TEST_F(BuildLevelTest, LevelsOfZeroOrLessLayLevelOne) {
  for (int16_t level : {0, -1, -32768}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    game.BuildLevel(level);
    ExpectLaidOut(1);
    EXPECT_EQ(VisibleBricks(), 64);
    game.ClearBricks();
  }
}

TEST_F(BuildLevelTest, ALevelAboveFifteenLaysNothingAndKeepsTheCounts) {
  game.BuildLevel(3);
  game.ClearBricks();
  game.BuildLevel(16);
  EXPECT_EQ(game.brickField.Count(), 1u);
  EXPECT_EQ(s.rowCount, 10);
  EXPECT_EQ(s.bricksToClear, 60);
  EXPECT_FALSE(game.BricksOnField());
}

TEST_F(BuildLevelTest, ClearingAnEmptyFieldRemovesNothingAndRepaints) {
  ASSERT_EQ(s.rowCount, 0);
  game.ClearBricks();
  EXPECT_EQ(game.brickField.Count(), 1u);
  EXPECT_EQ(rig.forms.refreshes, 1);

  // A second clear after a level finds its elements gone already.
  game.BuildLevel(7);
  game.ClearBricks();
  game.ClearBricks();
  EXPECT_EQ(game.brickField.Count(), 1u);
  EXPECT_FALSE(game.brickField[0].Visible);
  EXPECT_EQ(rig.forms.refreshes, 3);
  EXPECT_EQ(game.EmptyFieldClears(), 2);
}

TEST_F(BuildLevelTest, BuildingOverALevelStillOnTheFieldResetsItsElements) {
  game.BuildLevel(7);
  // Play has changed the bricks: removed, cracked, counted, repainted.
  for (int n : {12, 13, 21, 55, 102}) {
    Image& brick = game.brickField[n];
    brick.Visible = !brick.Visible;
    brick.Enabled = !brick.Enabled;
    brick.ToolTipText = "5";
    brick.Picture = game.brickPictures.at(12).Picture;
    brick.Move(0, 0);
  }
  game.BuildLevel(7);
  ExpectLaidOut(7);
  EXPECT_EQ(game.brickField.Count(), 81u) << "no second element in a cell";
  EXPECT_EQ(VisibleBricks(), 36);

  // A larger level over a smaller one.
  game.BuildLevel(10);
  ExpectLaidOut(10);
  EXPECT_EQ(game.brickField.Count(), 97u);
  game.ClearBricks();
  EXPECT_EQ(game.brickField.Count(), 1u);
}

}  // namespace
}  // namespace vorlen
