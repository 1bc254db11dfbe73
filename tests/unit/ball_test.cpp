/*
 * Tests the ball's motion: serving, re-aiming under a speed limit, which surface a tick acts on,
 * the sticky paddle, losing the last ball and hard-mode base redraws. Each test queues values on
 * the rig's fake random source in the order the game draws them. It then places the ball with a
 * position and step, runs one ServeBall or StepBall through Probe, and reads back the step, place,
 * sounds played and run state. The fixture leaves no brick rows and puts the paddle at its start
 * place, so only walls, ceiling, floor and paddle can turn the ball.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "common/game_test.h"
#include "fakes.h"

namespace vorlen {
namespace {

// Every test starts with an empty brick field, a shown ball and a paddle at Left 4850, Top 7500,
// 1300 wide.
struct BallTest : testing::GameTest {
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(Probe(game).bricks().RowCount(), 0);  // no brick band unless a test lays one
    Probe(game).paddle().PlaceForStart(kWindowWidth, kWindowHeight);  // Left 4850, Top 7500
    Probe(game).ball().SetShown(true);
    Probe(game).paddle().SetShown(true);
  }
  // Sets place and step together, so each case starts from exactly the state it names.
  void Place(float left, float top, int dx, int dy) {
    Probe(game).ball().PlaceAt(left, top);
    Probe(game).ball().SetStep(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
  }
};

// Each case queues two draws: r picks the magnitudes within their ranges, and side picks the sign
// of dx. A side of 0.5 or more goes right and less goes left, so 0.5 gives +90 and 0.49 gives -90.
// Every expected dy is negative, so a serve always rises.
TEST_F(BallTest, ServeDrawsAnUpwardVelocityWithinItsRanges) {
  struct Case {
    double r, side;
    int dx, dy;
  } cases[] = {
      {0.0, 0.5, 90, -147},   {0.0, 0.49, -90, -147},  {0.999, 0.99, 149, -88},
      {0.5, 0.0, -120, -124}, {0.25, 0.75, 105, -137},
  };
  for (const auto& c : cases) {
    rig.random.Push({c.r, c.side});
    Probe(game).ball().PlaceAt(5380, 7250);
    Probe(game).ServeBall();
    EXPECT_EQ(Probe(game).ball().DX(), c.dx) << c.r;
    EXPECT_EQ(Probe(game).ball().DY(), c.dy) << c.r;
    EXPECT_EQ(Probe(game).ball().Sprite().place.x, 5380 + c.dx) << "first step at once";
    EXPECT_EQ(Probe(game).ball().Sprite().place.y, 7250 + c.dy);
  }
}

TEST_F(BallTest, SlowBallBeyondTheSpeedLimitKeepsBothComponents) {
  // 40 * 0.9 + 90 = 126, and 126^2 > 15000: no real partner exists.
  Probe(game).ball().SetSpeed(15000, 40);
  rig.random.Push({0.9, 0.9});
  Probe(game).ServeBall();
  EXPECT_EQ(Probe(game).ball().DX(), 126);
  EXPECT_EQ(Probe(game).ball().DY(), -1);

  // A horizontal re-aim with +1: the draw 0.9 gives 126 across again, and dy keeps the downward
  // sign of its old 60 at magnitude 1.
  Place(0, 3000, -40, 60);
  rig.random.Push(0.9);
  Probe(game).ReAim(Axis::kHorizontal, +1);
  EXPECT_EQ(Probe(game).ball().DX(), 126);
  EXPECT_EQ(Probe(game).ball().DY(), 1) << "keeps its direction, never 0";

  rig.random.Push(0.0);  // 90: 15000 - 8100 = 6900, partner 83
  Probe(game).ReAim(Axis::kVertical, -1);
  EXPECT_EQ(Probe(game).ball().DY(), -90);
  EXPECT_EQ(Probe(game).ball().DX(), 83);
}

// For both speed limits and bases from 10 to 110, 200 alternating re-aims must never zero a
// component. The step's length must stay within 200 of the root of the limit, about 173 for 30000
// and 122 for 15000.
TEST_F(BallTest, NoDrawEverLeavesAZeroComponent) {
  SeededRandom random(7);
  for (int32_t speed : {30000, 15000})
    for (int16_t base : {10, 20, 90, 110}) {
      Probe(game).ball().SetSpeed(speed, speed == 30000 ? 60 : 40);
      Probe(game).ball().SetBases(base, base);
      Probe(game).ball().SetStep(50, -50);
      for (int i = 0; i < 200; ++i) {
        // Odd i re-aims across and even i down; every third i uses direction -1.
        Probe(game).ReAim(i % 2 ? Axis::kHorizontal : Axis::kVertical, i % 3 ? 1 : -1);
        ASSERT_NE(Probe(game).ball().DX(), 0);
        ASSERT_NE(Probe(game).ball().DY(), 0);
        ASSERT_LE(std::hypot(Probe(game).ball().DX(), Probe(game).ball().DY()),
                  std::sqrt(speed) + 200);
      }
    }
}

// One tick from a given place and velocity: which surface acts.
TEST_F(BallTest, TickActsOnTheFirstSurfaceInOrder) {
  // draw is the one value queued for the re-aim. Sound 1 is the paddle and 2 a wall or the
  // ceiling.
  struct Case {
    const char* what;
    float left, top;
    int dx, dy;
    double draw;  // the re-aim draw
    int expectDX, expectDY;
    int sound;  // 0: none
  } cases[] = {
      // Paddle at Left 4850, Top 7500, 1300 wide.
      {"resting on the paddle moving down slowly", 5380, 7250, 50, 100, 0.0, 50, 100, 0},
      {"resting on the paddle, step of 125", 5380, 7250, 50, 125, 0.0, 147, -90, 1},
      {"sunk into the paddle", 5380, 7400, -100, 120, 0.5, -124, -120, 1},
      {"touching the paddle's left end", 4600, 7450, 100, 100, 0.0, 147, -90, 1},
      {"just left of the paddle", 4599, 7450, 100, 100, 0.0, 100, 100, 0},
      {"at the left wall", 0, 3000, -100, 50, 0.0, 90, 147, 2},
      {"at the right wall", 10750, 3000, 100, 50, 0.0, -90, 147, 2},
      {"corner: left wall before ceiling", -5, -5, -100, -100, 0.0, 90, -147, 2},
      {"at the ceiling", 3000, 0, 100, -100, 0.0, 147, 90, 2},
      {"open field", 3000, 3000, 100, -100, 0.0, 100, -100, 0},
  };
  for (const auto& c : cases) {
    rig.sound.played.clear();
    Place(c.left, c.top, c.dx, c.dy);
    // Clearing first keeps a draw left unused by a case that bounced nowhere from shifting the
    // next case.
    rig.random.ClearQueue();
    rig.random.Push(c.draw);
    Probe(game).StepBall();
    EXPECT_EQ(Probe(game).ball().DX(), c.expectDX) << c.what;
    EXPECT_EQ(Probe(game).ball().DY(), c.expectDY) << c.what;
    // The place is checked against the new step, so the rebound and the move happen in the same
    // tick.
    EXPECT_EQ(Probe(game).ball().Sprite().place.x, c.left + c.expectDX)
        << c.what << ": the ball steps";
    EXPECT_EQ(Probe(game).ball().Sprite().place.y, c.top + c.expectDY) << c.what;
    if (c.sound)
      EXPECT_EQ(rig.sound.played, std::vector<int>{c.sound}) << c.what;
    else
      EXPECT_TRUE(rig.sound.played.empty()) << c.what;
  }
}

// The ball's span meets the paddle's when its left edge lies on the paddle's
// right end, and the paddle holds it while its top is at most 125 below the
// paddle's top; a twip further and it passes by.
TEST_F(BallTest, RisesOffThePaddleUpToItsRightEndAndItsLowestReach) {
  // The paddle's right end is 4850 + 1300 = 6150.
  struct Case {
    const char* what;
    float left, top;
    int dx, dy;
    std::pair<int, int> after;  // rebound: up at the drawn 90, across 147 keeping its side
  } cases[] = {
      {"left edge on the right end", 6150, 7450, -100, 100, {-147, -90}},
      {"a twip right of it", 6151, 7450, -100, 100, {-100, 100}},
      {"top 125 below the paddle's top", 5380, 7625, 50, 100, {147, -90}},
      {"a twip lower", 5380, 7626, 50, 100, {50, 100}},
  };
  for (const Case& c : cases) {
    Place(c.left, c.top, c.dx, c.dy);
    rig.random.ClearQueue();
    rig.random.Push(0.0);
    Probe(game).StepBall();
    const std::pair<int, int> after{Probe(game).ball().DX(), Probe(game).ball().DY()};
    EXPECT_EQ(after, c.after) << c.what;
  }
}

// Two draws are queued, one per re-aim. From (-10, -10) moving up-left, the wall acts first and
// turns the ball right while it still rises. Moved 10 right of the wall but still above the
// ceiling, the next tick meets the ceiling and turns it down.
TEST_F(BallTest, ACornerTurnsRightThenDown) {
  Place(-10, -10, -100, -100);
  rig.random.Push({0.0, 0.0});
  Probe(game).StepBall();
  EXPECT_GT(Probe(game).ball().DX(), 0);
  EXPECT_LT(Probe(game).ball().DY(), 0);
  Place(0 + 10, -10, Probe(game).ball().DX(), Probe(game).ball().DY());
  Probe(game).StepBall();
  EXPECT_GT(Probe(game).ball().DY(), 0);
}

// Catching stops the ball timer and clears ballLaunched. The held place is the paddle's left plus
// 525 and a top of 7250, 250 above the paddle's top.
TEST_F(BallTest, StickyPaddleHoldsTheBallCentredWithoutASound) {
  Probe(game).powerUps().SetSticky(true);
  s.ballLaunched = true;
  Probe(game).ballTimer().SetEnabled(true);
  Place(5000, 7300, 80, 120);
  Probe(game).StepBall();
  EXPECT_FALSE(Probe(game).ballTimer().Enabled());
  EXPECT_FALSE(s.ballLaunched);
  EXPECT_EQ(Probe(game).ball().Sprite().place.x, 4850 + 525);
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, 7250);
  EXPECT_TRUE(rig.sound.played.empty());
}

// A top of 9101 is past the floor line. With one life left the phase becomes game over, the ball
// timer stops and sound 8 plays.
TEST_F(BallTest, LosingTheLastBallEndsTheRun) {
  s.lives = 1;
  Probe(game).ballTimer().SetEnabled(true);
  Place(3000, 9101, 50, 100);
  Probe(game).StepBall();
  EXPECT_EQ(s.lives, 0);
  EXPECT_EQ(s.phase.Now(), Phase::kGameOver);
  EXPECT_FALSE(Probe(game).ballTimer().Enabled());
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, 9101) << "left where it was";
  EXPECT_EQ(rig.sound.played, std::vector<int>{8});

  // At the floor line itself the ball is not lost yet.
  s.lives = 3;
  // Play is re-entered so the floor-line check runs from the live phase, not from game over.
  s.phase.EnterPlay();
  Place(3000, 9100, 50, 100);
  Probe(game).StepBall();
  EXPECT_EQ(s.lives, 3);
}

// Which base a hard-mode tick redraws and the ends of its ranges: 10..110
// across and 20..110 down, 10..70 and 20..70 for the slow ball.
TEST_F(BallTest, HardModeDrawsTheBasesWithinTheirRanges) {
  // coin picks the base: below 0.5 redraws BaseX, otherwise BaseY. draw picks its value, 0.0
  // giving the low end and 0.9999 the high end. Effect 5 is the slow ball, capped at 70. The other
  // base keeps its preset 33 or 44.
  struct Case {
    bool slow;
    double coin, draw;
    int16_t baseX, baseY;
  } cases[] = {
      {false, 0.0, 0.0, 10, 44}, {false, 0.49, 0.9999, 110, 44}, {true, 0.0, 0.9999, 70, 44},
      {false, 0.5, 0.0, 33, 20}, {false, 0.99, 0.9999, 33, 110}, {true, 0.5, 0.9999, 33, 70},
  };
  for (const Case& c : cases) {
    Probe(game).settings().gameMode = 1;
    Probe(game).powerUps().SetEffect(c.slow ? 5 : 0);
    Probe(game).ball().SetBases(33, 44);
    Place(3000, 3000, 100, -100);
    rig.random.Push({c.coin, c.draw});
    Probe(game).StepBall();
    // Both queued values must be used, which holds only if a tick draws exactly two.
    EXPECT_EQ(rig.random.Queued(), 0u);
    EXPECT_EQ(Probe(game).ball().BaseX(), c.baseX) << c.slow << " " << c.coin << " " << c.draw;
    EXPECT_EQ(Probe(game).ball().BaseY(), c.baseY) << c.slow << " " << c.coin << " " << c.draw;
  }
}

// Nothing is queued here. Re-placing the ball after every tick keeps it in open field, so only the
// base redraws act.
TEST_F(BallTest, HardModeRedrawsOneBasePerTick) {
  Probe(game).settings().gameMode = 1;
  Probe(game).powerUps().SetEffect(5);
  Place(3000, 3000, 100, -100);
  for (int i = 0; i < 200; ++i) {
    Probe(game).StepBall();
    Probe(game).ball().PlaceAt(3000, 3000);
  }
  EXPECT_GE(Probe(game).ball().BaseX(), 10);
  EXPECT_LE(Probe(game).ball().BaseX(), 70);
  EXPECT_GE(Probe(game).ball().BaseY(), 20);
  EXPECT_LE(Probe(game).ball().BaseY(), 70);

  // Simple mode never touches the bases.
  Probe(game).settings().gameMode = 0;
  Probe(game).ball().SetBases(33, 44);
  for (int i = 0; i < 50; ++i) Probe(game).StepBall();
  EXPECT_EQ(Probe(game).ball().BaseX(), 33);
  EXPECT_EQ(Probe(game).ball().BaseY(), 44);
}

}  // namespace
}  // namespace vorlen
