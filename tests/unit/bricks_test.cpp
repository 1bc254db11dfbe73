// The ball in the brick band of a laid-out level: the cell it reaches, the
// face it rebounds from, what each hit does to the brick, and the level's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_test.h"
#include "fakes.h"
#include "levels/layouts.h"

namespace vorlen {
namespace {

struct BricksTest : testing::GameTest {
  void SetUp() override {
    GameTest::SetUp();
    Probe(game).settings().soundEffect = 1;
    Probe(game).settings().gameMode = 0;
    Probe(game).paddle().PlaceForStart(kWindowWidth, kWindowHeight);  // Left 4850, Top 7500
    Lay(1);
  }

  void Lay(int level) {
    if (Probe(game).bricks().OnField()) Probe(game).ClearBricks();
    s.level = static_cast<int16_t>(level);
    Probe(game).bricks().ResetCounts();
    s.phase.EnterPlay();
    Probe(game).BuildLevel(s.level);
  }

  // The ball where a tick would find it: place and velocity (its centre
  // follows from its place).
  void Aim(float left, float top, int dx, int dy) {
    Probe(game).ball().PlaceAt(left, top);
    Probe(game).ball().SetStep(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
  }

  Cell Looked() const { return Probe(game).bricks().LastCell(); }

  // The ball centred over brick (row, col), its lower edge 50 twips into the
  // brick, moving down and to the right: the lookup names that brick.
  void AimAtBrick(int row, int col) {
    Aim((col - 1) * 1360 + 80 + 555, (row - 1) * 330 + 735 - 200, 100, 100);
  }

  const Brick& BrickAt(int row, int col) const { return Probe(game).bricks().At(row, col); }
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
    const bool inside = Probe(game).BrickStep();
    EXPECT_EQ(inside, c.inside) << c.what;
    EXPECT_EQ(Looked().row, c.row) << c.what;
    EXPECT_EQ(Looked().col, c.col) << c.what;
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
    // A lookup from the cell at row 6, column 5 comes first.
    Cell earlier;
    ASSERT_TRUE(Probe(game).bricks().Reach(5500, 2135, 100, 100, earlier));
    ASSERT_EQ(earlier.row, 6);
    ASSERT_EQ(earlier.col, 5);
    Aim(3000, 1450, c.dx, c.dy);
    EXPECT_TRUE(Probe(game).BrickStep());
    EXPECT_EQ(Looked().row, c.row) << c.dx << "," << c.dy;
    EXPECT_EQ(Looked().col, c.col) << c.dx << "," << c.dy;
  }
}

// A slow ball beyond its speed limit keeps a component of 1: it still finds the
// cell its leading edges reach, whichever way it creeps.
TEST_F(BricksTest, ABallCreepingOneTwipATickFindsItsCell) {
  BrickField& field = Probe(game).bricks();
  struct Case {
    float left, top;
    int dx, dy;
    int16_t row, col;
  } cases[] = {
      {6000, 2000, 100, 100, 6, 5},
      {1000, 885, 1, 1, 2, 1},
      {6000, 2000, 100, 100, 6, 5},
      {1000, 885, -1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    Cell cell;
    EXPECT_TRUE(
        field.Reach(c.left, c.top, static_cast<int16_t>(c.dx), static_cast<int16_t>(c.dy), cell));
    EXPECT_EQ(cell.row, c.row) << c.dx << " " << c.dy;
    EXPECT_EQ(cell.col, c.col) << c.dx << " " << c.dy;
  }
}

// The grid starts at row 1 and column 1: a ball whose top is still above the
// first row on its way up, or whose left is past the left wall on its way left,
// reaches no cell, though the cells next to it hold bricks.
TEST_F(BricksTest, NoCellLiesAboveTheFirstRowOrLeftOfTheFirstColumn) {
  BrickField& field = Probe(game).bricks();
  Cell cell;
  EXPECT_FALSE(field.Reach(1000, 500, 100, -100, cell));  // rounds to row 0
  EXPECT_EQ(cell.row, 0);
  EXPECT_FALSE(field.Reach(-5, 1000, -100, 100, cell));  // column 0
  EXPECT_EQ(cell.col, 0);
  EXPECT_TRUE(field.Reach(0, 600, -100, -100, cell));  // row 1, column 1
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
  Probe(game).ballTimer().SetEnabled(true);
  for (const Case& c : cases) {
    Aim(c.left, c.top, c.dx, c.dy);
    EXPECT_EQ(Probe(game).BrickStep(), c.inside) << c.what;
    Probe(game).StepBall();
    EXPECT_EQ(Probe(game).ball().Sprite().place.x, c.left + c.dx) << c.what;
    EXPECT_EQ(Probe(game).ball().Sprite().place.y, c.top + c.dy) << c.what;
    EXPECT_EQ(Probe(game).ball().DX(), c.dx) << c.what;
    EXPECT_EQ(Probe(game).ball().DY(), c.dy) << c.what;
  }
  EXPECT_TRUE(Probe(game).ballTimer().Enabled());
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
    Probe(game).powerUpFallTimer().SetEnabled(true);
    rig.random.ClearQueue();
    rig.random.Push(0.0);
    Aim(c.left, c.top, c.dx, c.dy);
    ASSERT_TRUE(Probe(game).BrickStep());
    ASSERT_EQ(Looked().row, 4);
    ASSERT_EQ(Looked().col, 4);
    ASSERT_EQ(BrickAt(4, 4).kind, 0) << "the brick was hit";
    ASSERT_EQ(BrickField::LeftOf(4), L);
    ASSERT_EQ(BrickField::TopOf(4), T);
    const int sx = c.dx > 0 ? 1 : -1, sy = c.dy > 0 ? 1 : -1;
    switch (c.face) {
      case kLeft:
        EXPECT_EQ(Probe(game).ball().DX(), -90);
        EXPECT_EQ(Probe(game).ball().DY(), 147 * sy);
        break;
      case kRight:
        EXPECT_EQ(Probe(game).ball().DX(), 90);
        EXPECT_EQ(Probe(game).ball().DY(), 147 * sy);
        break;
      case kTop:
        EXPECT_EQ(Probe(game).ball().DY(), -90);
        EXPECT_EQ(Probe(game).ball().DX(), 147 * sx);
        break;
      case kBottom:
        EXPECT_EQ(Probe(game).ball().DY(), 90);
        EXPECT_EQ(Probe(game).ball().DX(), 147 * sx);
        break;
      case kNone:
        EXPECT_EQ(Probe(game).ball().DX(), c.dx);
        EXPECT_EQ(Probe(game).ball().DY(), c.dy);
        EXPECT_EQ(rig.random.Queued(), 1u) << "no draw";
        break;
    }
  }
}

// Bricks hit again and again through BrickStep until they go: the kind at
// each hit, the hit counter after it (0 once the brick is gone: the cell is
// empty), and the sound of each hit.
TEST_F(BricksTest, BricksLiveTheirLivesUnderRepeatedHits) {
  struct Case {
    int level, row, col;
    std::vector<int> kindAtHit;
    std::vector<int> counterAfter;
    std::vector<int> sounds;
  } cases[] = {
      {1, 8, 8, {1}, {0}, {6}},
      {3, 1, 1, {3, 3}, {0, 0}, {4, 3}},
      {7, 1, 2, {10, 10, 10, 11, 11, 11}, {2, 3, 4, 5, 6, 0}, {4, 4, 4, 4, 4, 9}},
      {9, 1, 2, {8, 9, 12}, {2, 3, 0}, {4, 4, 3}},
      {10, 2, 2, {8, 9, 12}, {2, 2, 0}, {4, 4, 3}},
      {10, 1, 4, {14, 14, 14, 14, 14, 14, 14}, {2, 3, 4, 5, 6, 7, 0}, {10, 10, 10, 10, 10, 10, 11}},
      {12, 1, 1, {15, 16}, {0, 0}, {4, 3}},
      {14, 5, 1, {18, 19}, {0, 0}, {4, 6}},
      {14, 6, 4, {18, 19}, {0, 0}, {4, 6}},
      {14, 7, 8, {18, 19}, {0, 0}, {4, 6}},
      {14, 9, 3, {18}, {0}, {3}},
      {15, 1, 1, {18, 18, 18, 19}, {2, 3, 4, 0}, {4, 4, 4, 3}},
      {15, 2, 3, {17, 17, 17, 17, 17}, {2, 3, 4, 5, 0}, {4, 4, 4, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level << " row " << c.row << " column " << c.col);
    Lay(c.level);
    s.score = 0;
    rig.sound.played.clear();
    const Brick& brick = BrickAt(c.row, c.col);
    const size_t hits = c.kindAtHit.size();
    for (size_t i = 0; i < hits; ++i) {
      ASSERT_NE(brick.kind, 0) << "hit " << i + 1;
      EXPECT_EQ(brick.kind, c.kindAtHit[i]) << "hit " << i + 1;
      AimAtBrick(c.row, c.col);
      EXPECT_TRUE(Probe(game).BrickStep());
      EXPECT_EQ(Looked().row, c.row);
      EXPECT_EQ(Looked().col, c.col);
      EXPECT_EQ(brick.hits, c.counterAfter[i]) << "hit " << i + 1;
      EXPECT_EQ(s.score, 10 * static_cast<int32_t>(i + 1));
      EXPECT_EQ(Probe(game).bricks().Cleared(), i + 1 == hits ? 1 : 0) << "hit " << i + 1;
    }
    EXPECT_EQ(brick, Brick{}) << "a removal leaves the cell empty";
    EXPECT_EQ(rig.sound.played, c.sounds);
    EXPECT_EQ(game.Status().Panel(kScorePanel).text, "分数: " + std::to_string(10 * hits));

    // The removed brick is passed through: no score, no sound, counted once.
    AimAtBrick(c.row, c.col);
    EXPECT_TRUE(Probe(game).BrickStep());
    EXPECT_EQ(s.score, 10 * static_cast<int32_t>(hits));
    EXPECT_EQ(Probe(game).bricks().Cleared(), 1);
    EXPECT_EQ(rig.sound.played.size(), hits);
  }
}

// A hit brick lets a power-up drop from its place (350 right of its left
// edge, at its top) only while no power-up falls: then no drop is drawn.
TEST_F(BricksTest, AHitDropsFromTheBrickOnlyWhileNoPowerUpFalls) {
  struct Case {
    bool powerUpFalling;
    int level, row, col;  // a removal in level 1, a crack in level 3
    float brickLeft, brickTop;
  } cases[] = {
      {false, 1, 4, 4, 4160, 1725},
      {false, 3, 1, 1, 80, 735},
      {true, 1, 4, 4, 4160, 1725},
      {true, 3, 1, 1, 80, 735},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.powerUpFalling << " level " << c.level);
    Lay(c.level);
    Probe(game).powerUps().Hide();
    Probe(game).powerUpFallTimer().SetEnabled(c.powerUpFalling);
    rig.random.ClearQueue();
    rig.random.Push({0.0, 0.0});  // a drop's draw of 1 (an extra ball), then the rebound's
    AimAtBrick(c.row, c.col);
    Probe(game).BrickStep();
    EXPECT_EQ(s.score, 10) << "the brick was hit";
    s.score = 0;
    const FallingPowerUp& drop = Probe(game).powerUps().Falling();
    if (c.powerUpFalling) {
      EXPECT_FALSE(drop.shown);
      EXPECT_EQ(rig.random.Queued(), 1u) << "only the rebound drew";
    } else {
      EXPECT_TRUE(drop.shown);
      EXPECT_EQ(Probe(game).powerUps().FallingKind(), kExtraBall);
      EXPECT_EQ(drop.place.x, c.brickLeft + 350);
      EXPECT_EQ(drop.place.y, c.brickTop);
      EXPECT_EQ(rig.random.Queued(), 0u);
    }
  }
}

// Every brick of every level cleared through the real tick: the level ends at
// its last removal and not before, and that tick still moves the ball.
TEST_F(BricksTest, TheLastRemovalEndsTheLevelInsideTheTick) {
  for (int level = 1; level <= kLevelCount; ++level) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    Lay(level);
    Probe(game).levelPassedTimer().SetEnabled(false);
    Probe(game).ballTimer().SetEnabled(true);
    const int bricks = Probe(game).bricks().ToClear();
    int removed = 0;
    for (int r = 1; r <= Probe(game).bricks().RowCount(); ++r) {
      for (int c = 1; c <= kGridColumns; ++c) {
        const bool laid = BrickAt(r, c).kind != 0;
        for (int hit = 0; hit < 10 && BrickAt(r, c).kind != 0; ++hit) {
          ASSERT_EQ(s.phase.Now(), Phase::kPlay) << removed << " of " << bricks << " removed";
          ASSERT_TRUE(Probe(game).ballTimer().Enabled());
          AimAtBrick(r, c);
          const float left = Probe(game).ball().Sprite().place.x,
                      top = Probe(game).ball().Sprite().place.y;
          Probe(game).StepBall();
          ASSERT_EQ(Looked().row, r);
          ASSERT_EQ(Looked().col, c);
          EXPECT_EQ(Probe(game).ball().Sprite().place.x, left + Probe(game).ball().DX())
              << "the ball makes its step";
          EXPECT_EQ(Probe(game).ball().Sprite().place.y, top + Probe(game).ball().DY());
        }
        ASSERT_EQ(BrickAt(r, c).kind, 0) << "row " << r << " column " << c;
        removed += laid;
      }
    }
    EXPECT_EQ(removed, bricks);
    EXPECT_EQ(Probe(game).bricks().Cleared(), bricks);
    EXPECT_EQ(s.phase.Now(), Phase::kLevelPassed);
    EXPECT_FALSE(Probe(game).ballTimer().Enabled());
    EXPECT_TRUE(Probe(game).levelPassedTimer().Enabled()) << "the level-passed sequence starts";
    EXPECT_EQ(s.lives, 6);
  }
}

}  // namespace
}  // namespace vorlen
