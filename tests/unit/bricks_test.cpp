// The ball in the brick band of a laid-out level: the cell it reaches, the
// face it rebounds from, what each hit does to the brick, and the level's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "levels/layouts.h"

namespace vorlen {
namespace {

using testing::TestRig;

struct BricksTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  GameState& s = game.state;

  void SetUp() override {
    game.Load();
    s.soundEffect = 1;
    s.gameMode = 0;
    game.paddle.Move(4850, 7500);
    Lay(1);
  }

  void Lay(int level) {
    if (game.BricksOnField()) game.ClearBricks();
    s.level = static_cast<int16_t>(level);
    s.bricksCleared = 0;
    s.levelCleared = false;
    game.BuildLevel(s.level);
  }

  // The ball where a tick would find it: place, velocity and centre.
  void Aim(float left, float top, int dx, int dy) {
    game.ball.Move(left, top);
    s.ballDX = static_cast<int16_t>(dx);
    s.ballDY = static_cast<int16_t>(dy);
    game.ballCX = left + 125;
    game.ballCY = top + 125;
  }

  // The ball centred over brick (row, col), its lower edge 50 twips into the
  // brick, moving down and to the right: the lookup names that brick.
  void AimAtBrick(int row, int col) {
    Aim((col - 1) * 1360 + 80 + 555, (row - 1) * 330 + 735 - 200, 100, 100);
  }

  Image& BrickAt(int row, int col) { return game.brickField[row * 10 + col]; }
  const PictureRef& Kind(int k) { return game.brickPictures.at(k).Picture; }
};

// Rows are rounded half to even from the leading edge (bottom moving down,
// top moving up); columns are truncated from the leading edge, in spans that
// start 80 twips left of the bricks. Level 1 has 8 rows.
TEST_F(BricksTest, LookupNamesTheCellOfTheLeadingEdges) {
  struct Case {
    const char* what;
    float left, top;
    int dx, dy;
    int row, col;  // expected; 0 outside the grid
    bool inside;
  } cases[] = {
      {"down, bottom edge at 900: 1.5 goes to 2", 3000, 650, 100, 100, 2, 3, true},
      {"down, bottom edge at 899", 3000, 649, 100, 100, 1, 3, true},
      {"down, bottom edge at 1230: 2.5 goes to 2", 3000, 980, 100, 100, 2, 3, true},
      {"down, bottom edge at 1231", 3000, 981, 100, 100, 3, 3, true},
      {"down, only the numerator is floored", 3000, 980.9f, 100, 100, 2, 3, true},
      {"up, top edge at 1230", 3000, 1230, 100, -100, 2, 3, true},
      {"up, top edge at 1231", 3000, 1231, 100, -100, 3, 3, true},
      {"up, top edge at 1560: 3.5 goes to 4", 3000, 1560, 100, -100, 4, 3, true},
      {"up, top edge at 1559", 3000, 1559, 100, -100, 3, 3, true},
      {"up, top edge at 571", 3000, 571, 100, -100, 1, 3, true},
      {"up, top edge at 570: row 0", 3000, 570, 100, -100, 0, 3, false},
      {"up, at the band's top line", 3000, 485, 100, -100, 0, 3, false},
      {"down, past the last row", 3000, 2961, 100, 100, 9, 3, false},
      {"down, bottom edge in the last row", 3000, 2960, 100, 100, 8, 3, true},
      {"right, leading edge at 1360", 1110, 2700, 100, -100, 7, 2, true},
      {"right, leading edge at 1359.9", 1109.9f, 2700, 100, -100, 7, 1, true},
      {"left, leading edge at 1360", 1360, 2700, -100, -100, 7, 2, true},
      {"left, leading edge at 1359", 1359, 2700, -100, -100, 7, 1, true},
      {"left, first column reaches the wall", 1, 2700, -100, -100, 7, 1, true},
      {"right, leading edge at 10880: column 9", 10630, 2700, 100, -100, 7, 9, false},
      {"right, leading edge at 10879", 10629, 2700, 100, -100, 7, 8, true},
  };
  for (const Case& c : cases) {
    Aim(c.left, c.top, c.dx, c.dy);
    const bool inside = game.BrickStep();
    EXPECT_EQ(inside, c.inside) << c.what;
    EXPECT_EQ(game.brickRow, c.row) << c.what;
    EXPECT_EQ(game.brickCol, c.col) << c.what;
    if (inside) {
      EXPECT_EQ(game.brickIndex, c.row * 10 + c.col) << c.what;
    }
  }
}

TEST_F(BricksTest, AZeroComponentKeepsTheEarlierIndex) {
  struct Case {
    int dx, dy;
    int row, col;
  } cases[] = {
      {0, 100, 4, 5},  // the column stays 5; the row is looked up (4)
      {100, 0, 6, 3},  // the row stays 6; the column is looked up (3)
      {0, 0, 6, 5},
  };
  for (const Case& c : cases) {
    game.brickRow = 6;
    game.brickCol = 5;
    Aim(3000, 1450, c.dx, c.dy);
    EXPECT_TRUE(game.BrickStep());
    EXPECT_EQ(game.brickRow, c.row) << c.dx << "," << c.dy;
    EXPECT_EQ(game.brickCol, c.col) << c.dx << "," << c.dy;
  }
}

// Where BrickStep reports the cell outside the grid, or finds it empty, the
// tick lets the ball fly on: no lost ball, no sound, no score.
TEST_F(BricksTest, TheTickFliesOnOutsideTheGridAndThroughEmptyCells) {
  struct Case {
    const char* what;
    float left, top;
    int dx, dy;
    bool inside;
  } cases[] = {
      {"row 0", 3000, 500, 100, -100, false},
      {"row 11 below level 7's ten rows", 3000, 3700, 100, 100, false},
      {"column 9", 10700, 1500, 100, 100, false},
      {"the empty cell at row 3, column 1", 300, 1100, 100, 100, true},
  };
  Lay(7);
  game.ballTimer.SetEnabled(true);
  for (const Case& c : cases) {
    Aim(c.left, c.top, c.dx, c.dy);
    EXPECT_EQ(game.BrickStep(), c.inside) << c.what;
    game.StepBall();
    EXPECT_EQ(game.ball.Left, c.left + c.dx) << c.what;
    EXPECT_EQ(game.ball.Top, c.top + c.dy) << c.what;
    EXPECT_EQ(s.ballDX, c.dx) << c.what;
    EXPECT_EQ(s.ballDY, c.dy) << c.what;
  }
  EXPECT_TRUE(game.ballTimer.Enabled());
  EXPECT_EQ(s.lives, 6);
  EXPECT_EQ(s.score, 0);
  EXPECT_TRUE(rig.sound.played.empty());
}

// The brick in row 4, column 4 of level 1: L 4160, T 1725, hit with steps of 100
// (150 where the step's size is the point). The draw 0 re-aims to 90 and 147.
TEST_F(BricksTest, TheFirstFaceTestThatHoldsDecidesTheRebound) {
  enum Face { kLeft, kRight, kTop, kBottom, kNone };
  struct Case {
    const char* what;
    float left, top;
    int dx, dy;
    Face face;
  } cases[] = {
      {"right edge one step past the left face", 4010, 1450, 100, 100, kLeft},
      {"right edge just beyond one step", 4011, 1450, 100, 100, kTop},
      {"left face before the top face", 4010, 1575, 100, 100, kLeft},
      {"left face with a longer step", 4060, 1600, 150, 100, kLeft},
      {"left edge 200 + 100 inside the right face", 5220, 1450, -100, 100, kRight},
      {"left edge 200 + 101 inside", 5219, 1450, -100, 100, kTop},
      {"left edge 200 + 150 inside, step 150", 5170, 1600, -150, -100, kRight},
      {"bottom edge one step past the top face", 4500, 1575, 100, 100, kTop},
      {"bottom edge just beyond one step", 4500, 1576, 100, 100, kNone},
      {"top edge one step above the top face, moving up", 4500, 1625, 100, -100, kBottom},
      {"top edge just below that line, moving up", 4500, 1624, 100, -100, kNone},
      {"rising ball with its lower edge within one step of the top face", 4500, 1570, -100, -100,
       kTop},
      {"falling ball deep in the brick", 4500, 1640, 100, 100, kBottom},
  };
  const float L = 4160, T = 1725;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay(1);
    // A falling power-up keeps the drop from drawing: the one draw is the rebound's.
    game.powerUpFallTimer.SetEnabled(true);
    rig.random.ClearQueue();
    rig.random.Push(0.0);
    Aim(c.left, c.top, c.dx, c.dy);
    ASSERT_TRUE(game.BrickStep());
    ASSERT_EQ(game.brickIndex, 44);
    ASSERT_FALSE(BrickAt(4, 4).Visible) << "the brick was hit";
    ASSERT_EQ(BrickAt(4, 4).Left, L);
    ASSERT_EQ(BrickAt(4, 4).Top, T);
    const int sx = c.dx > 0 ? 1 : -1, sy = c.dy > 0 ? 1 : -1;
    switch (c.face) {
      case kLeft:
        EXPECT_EQ(s.ballDX, -90);
        EXPECT_EQ(s.ballDY, 147 * sy);
        break;
      case kRight:
        EXPECT_EQ(s.ballDX, 90);
        EXPECT_EQ(s.ballDY, 147 * sy);
        break;
      case kTop:
        EXPECT_EQ(s.ballDY, -90);
        EXPECT_EQ(s.ballDX, 147 * sx);
        break;
      case kBottom:
        EXPECT_EQ(s.ballDY, 90);
        EXPECT_EQ(s.ballDX, 147 * sx);
        break;
      case kNone:
        EXPECT_EQ(s.ballDX, c.dx);
        EXPECT_EQ(s.ballDY, c.dy);
        EXPECT_EQ(rig.random.Queued(), 1u) << "no draw";
        break;
    }
  }
}

// Bricks hit again and again through BrickStep until they go: the picture at
// each hit (by identity), the counter text after it, and the sound of each hit.
TEST_F(BricksTest, BricksLiveTheirLivesUnderRepeatedHits) {
  struct Case {
    int level, row, col;
    std::vector<int> kindAtHit;
    std::vector<std::string> counterAfter;
    std::vector<int> sounds;
  } cases[] = {
      {1, 8, 8, {1}, {""}, {6}},
      {3, 1, 1, {3, 3}, {"", ""}, {4, 3}},
      {7, 1, 2, {10, 10, 10, 11, 11, 11}, {"2", "3", "4", "5", "6", "6"}, {4, 4, 4, 4, 4, 9}},
      {9, 1, 2, {8, 9, 12}, {"2", "3", "3"}, {4, 4, 3}},
      {10, 2, 2, {8, 9, 12}, {"2", "2", "2"}, {4, 4, 3}},
      {10,
       1,
       4,
       {14, 14, 14, 14, 14, 14, 14},
       {"2", "3", "4", "5", "6", "7", "7"},
       {10, 10, 10, 10, 10, 10, 11}},
      {12, 1, 1, {15, 16}, {"", ""}, {4, 3}},
      {14, 5, 1, {18, 19}, {"", ""}, {4, 6}},
      {14, 6, 4, {18, 19}, {"", ""}, {4, 6}},
      {14, 7, 8, {18, 19}, {"", ""}, {4, 6}},
      {14, 9, 3, {18}, {""}, {3}},
      {15, 1, 1, {18, 18, 18, 19}, {"2", "3", "4", "4"}, {4, 4, 4, 3}},
      {15, 2, 3, {17, 17, 17, 17, 17}, {"2", "3", "4", "5", "5"}, {4, 4, 4, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level << " row " << c.row << " column " << c.col);
    Lay(c.level);
    s.score = 0;
    rig.sound.played.clear();
    Image& brick = BrickAt(c.row, c.col);
    const size_t hits = c.kindAtHit.size();
    for (size_t i = 0; i < hits; ++i) {
      ASSERT_TRUE(brick.Visible) << "hit " << i + 1;
      EXPECT_EQ(brick.Picture, Kind(c.kindAtHit[i])) << "hit " << i + 1;
      AimAtBrick(c.row, c.col);
      EXPECT_TRUE(game.BrickStep());
      EXPECT_EQ(game.brickIndex, c.row * 10 + c.col);
      EXPECT_EQ(brick.ToolTipText, c.counterAfter[i]) << "hit " << i + 1;
      EXPECT_EQ(s.score, 10.0f * static_cast<float>(i + 1));
      EXPECT_EQ(s.bricksCleared, i + 1 == hits ? 1 : 0) << "hit " << i + 1;
    }
    EXPECT_FALSE(brick.Visible);
    EXPECT_EQ(brick.Picture, Kind(c.kindAtHit.back())) << "a removal keeps the picture";
    EXPECT_EQ(rig.sound.played, c.sounds);
    EXPECT_EQ(game.statusBar.Panel(4).Text, "分数: " + std::to_string(10 * hits));

    // The removed brick is passed through: no score, no sound, counted once.
    AimAtBrick(c.row, c.col);
    EXPECT_TRUE(game.BrickStep());
    EXPECT_EQ(s.score, 10.0f * static_cast<float>(hits));
    EXPECT_EQ(s.bricksCleared, 1);
    EXPECT_EQ(rig.sound.played.size(), hits);
  }
}

TEST_F(BricksTest, AHitMarksTheDropPlaceOnlyWhileNoPowerUpFalls) {
  struct Case {
    bool powerUpFalling;
    int level, row, col;  // a removal in level 1, a crack in level 3
    float dropLeft, dropTop;
  } cases[] = {
      {false, 1, 4, 4, 4160, 1725},
      {false, 3, 1, 1, 80, 735},
      {true, 1, 4, 4, -7, -9},
      {true, 3, 1, 1, -7, -9},
  };
  for (const Case& c : cases) {
    Lay(c.level);
    game.powerUpFallTimer.SetEnabled(c.powerUpFalling);
    s.dropLeft = -7;
    s.dropTop = -9;
    AimAtBrick(c.row, c.col);
    game.BrickStep();
    EXPECT_EQ(s.score, 10) << "the brick was hit";
    s.score = 0;
    EXPECT_EQ(s.dropLeft, c.dropLeft) << c.powerUpFalling << " level " << c.level;
    EXPECT_EQ(s.dropTop, c.dropTop) << c.powerUpFalling << " level " << c.level;
  }
}

// Every brick of every level cleared through the real tick: the level ends at
// its last removal and not before, and that tick still moves the ball.
TEST_F(BricksTest, TheLastRemovalEndsTheLevelInsideTheTick) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    Lay(level);
    game.levelPassedTimer.SetEnabled(false);
    game.ballTimer.SetEnabled(true);
    const int bricks = s.bricksToClear;
    int removed = 0;
    for (int r = 1; r <= s.rowCount; ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        for (int hit = 0; hit < 10 && BrickAt(r, c).Visible; ++hit) {
          ASSERT_FALSE(s.levelCleared) << removed << " of " << bricks << " removed";
          ASSERT_TRUE(game.ballTimer.Enabled());
          AimAtBrick(r, c);
          const float left = game.ball.Left, top = game.ball.Top;
          game.StepBall();
          ASSERT_EQ(game.brickIndex, r * 10 + c);
          EXPECT_EQ(game.ball.Left, left + s.ballDX) << "the ball makes its step";
          EXPECT_EQ(game.ball.Top, top + s.ballDY);
        }
        ASSERT_FALSE(BrickAt(r, c).Visible) << "row " << r << " column " << c;
        removed += game.brickField[r * 10 + c].Picture != game.brickField[0].Picture;
      }
    }
    EXPECT_EQ(removed, bricks);
    EXPECT_EQ(s.bricksCleared, bricks);
    EXPECT_TRUE(s.levelCleared);
    EXPECT_FALSE(game.ballTimer.Enabled());
    EXPECT_TRUE(game.levelPassedTimer.Enabled()) << "the level-passed sequence starts";
    EXPECT_EQ(s.lives, 6);
  }
}

}  // namespace
}  // namespace vorlen
