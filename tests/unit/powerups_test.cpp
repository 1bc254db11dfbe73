/*
 * Tests of the falling power-ups: a random draw on a brick hit decides whether a power-up drops
 * and of which kind, it falls by fixed steps on its own timer, and a catch over the paddle applies
 * one of six effects. The fixture starts a level-1 run past its blink, then the tests place
 * power-ups, the ball and timers directly through Probe and drive the virtual clock to watch the
 * game respond. Tests that need a clean run per case build their own TestRig, so one case's effect
 * cannot carry into the next. The last test uses Player to leave a run three ways and checks that
 * the next run starts free of lasting effects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/game_test.h"
#include "fakes.h"
#include "levels/hit_rules.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Player;
using testing::RunState;
using testing::TestRig;

// A run on level 1 after its start blink: the player has the paddle (Left
// 4850, Top 7500, 1300 wide), the ball rests on it, nothing falls.
struct PowerUpTest : testing::GameTest {
  // The sound setting is made before the run starts, as each per-case rig below also does, and the
  // played list is emptied last, so sounds of the start and blink never reach a test's checks.
  void SetUp() override {
    GameTest::SetUp();
    Probe(game).settings().soundEffect = 1;
    rig.StartAndWaitOutTheBlink();
    ASSERT_TRUE(s.paddleLive);
    ASSERT_FALSE(Probe(game).powerUps().Falling().shown);
    rig.sound.played.clear();
  }

  // Queues the draw that makes the next drop roll `draw` (1..50).
  void PushDraw(int draw) { rig.random.Push((draw - 0.5) / 50); }

  // With Left 4850 and width 1300 this gives 5500, the centre CatchBandEdges and the row test aim
  // at.
  float PaddleCentre() const {
    return Probe(game).paddle().Sprite().place.x + Probe(game).paddle().Sprite().size.width / 2;
  }

  // A power-up of `kind` falling with its centre at x and its bottom edge at y.
  void Hover(int kind, float x, float y) { Probe(game).DropPowerUp(kind, x - 240, y - 480); }

  // A power-up over the paddle's middle, caught at the next fall tick.
  void Catch(int kind) {
    // With its bottom at the paddle's Top, Hover gives it Top 7500 - 480 = 7020, and a bottom of
    // 7500 lies inside the band CatchBandEdges checks, so the very next 10-ms fall tick catches
    // it.
    Hover(kind, PaddleCentre(), Probe(game).paddle().Sprite().place.y);
    rig.scheduler.AdvanceBy(10);
    ASSERT_FALSE(Probe(game).powerUps().Falling().shown) << "caught";
  }

  // The ball in flight at a place in the open field, below the bricks.
  void Fly(float left, float top, int dx, int dy) {
    // Place, step, launched flag and ball timer are all set, so the ball timer's next tick moves
    // it as a flying ball would move.
    Probe(game).ball().PlaceAt(left, top);
    Probe(game).ball().SetStep(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    s.ballLaunched = true;
    Probe(game).ballTimer().SetEnabled(true);
  }

  // Whether the drop's sound is due with the next fall step. The step is
  // taken here, on the power-ups alone: no sound plays and no catch takes effect.
  bool DropSoundDue() {
    // StepFall is given the window height as its lower limit and moves the power-up one step, so
    // each call here also changes the fall position.
    return Probe(game).powerUps().StepFall(Probe(game).paddle().Sprite(), kWindowHeight).dropSound;
  }
};

TEST_F(PowerUpTest, EveryDrawDropsItsKindOrNothing) {
  // Draws 1..12 drop kinds 1..6 twice over; above 12 nothing drops; the
  // level skip never drops on the last level.
  const int kindOfDraw[13] = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};
  // Level 14 stands beside the last level, so only level 15 shows the level skip's exception.
  for (int level : {1, 14, 15}) {
    for (int draw = 1; draw <= 50; ++draw) {
      // Each draw starts with nothing falling, because a drop is refused while another falls.
      s.level = static_cast<int16_t>(level);
      Probe(game).powerUps().Hide();
      Probe(game).powerUpFallTimer().SetEnabled(false);
      PushDraw(draw);
      // The drop lands 350 to the right of the given Left, at the given Top.
      Probe(game).MaybeDropPowerUp(1440, 1065);
      // Every call uses exactly one draw, whether or not anything drops.
      ASSERT_EQ(rig.random.Queued(), 0u) << "one draw per hit";

      // For example draw 9 gives kindOfDraw[9] = 3, and draw 30 gives 0.
      const int kind = draw <= 12 ? kindOfDraw[draw] : 0;
      const bool drops = kind != 0 && !(kind == 2 && level == 15);
      const std::string what = "level " + std::to_string(level) + " draw " + std::to_string(draw);
      // LastDraw holds the kind for draws 1..12 and the raw draw above them: draw 9 records 3,
      // draw 30 records 30; on level 15 draw 2 still records kind 2 though nothing drops.
      EXPECT_EQ(Probe(game).powerUps().LastDraw(), kind != 0 ? kind : draw) << what;
      EXPECT_EQ(Probe(game).powerUps().Falling().shown, drops) << what;
      EXPECT_EQ(Probe(game).powerUpFallTimer().Enabled(), drops) << what;
      if (drops) {
        EXPECT_EQ(Probe(game).powerUps().Falling().kind, kind) << what;
        EXPECT_EQ(Probe(game).powerUps().Falling().place.x, 1440 + 350) << what;
        EXPECT_EQ(Probe(game).powerUps().Falling().place.y, 1065) << what;
      }
      EXPECT_EQ(DropSoundDue(), drops) << what;
    }
  }
  // No clock time passed in the loop, so no fall tick ran and no drop sound could play.
  EXPECT_TRUE(rig.sound.played.empty()) << "the drop sounds with the first fall tick";
}

TEST_F(PowerUpTest, NothingDropsWhileOneFalls) {
  // Draw 3 is kind 3, the long paddle, placed at Left 1440 + 350 = 1790.
  PushDraw(3);
  Probe(game).MaybeDropPowerUp(1440, 1065);
  // Three fall ticks of 70 each put its Top at 1065 + 210 = 1275.
  rig.scheduler.AdvanceBy(30);
  const float top = Probe(game).powerUps().Falling().place.y;
  ASSERT_EQ(top, 1065 + 3 * 70);

  // Each of these draws would drop a kind if nothing were falling.
  for (int draw : {1, 4, 11}) {
    PushDraw(draw);
    Probe(game).MaybeDropPowerUp(8160, 2385);
    EXPECT_EQ(rig.random.Queued(), 0u) << "the draw is still made";
    EXPECT_EQ(Probe(game).powerUps().Falling().kind, kLongPaddle) << draw;
    EXPECT_EQ(Probe(game).powerUps().Falling().place.x, 1790) << draw;
    EXPECT_EQ(Probe(game).powerUps().Falling().place.y, top) << draw;
  }
}

TEST_F(PowerUpTest, AMissedPowerUpFallsOutOfTheFieldWithOneDropSound) {
  PushDraw(1);
  // Left 80 + 350 = 430 gives a centre at 670, well left of the paddle's Left 4850.
  Probe(game).MaybeDropPowerUp(80, 735);  // far left of the paddle
  float top = 735;
  // Each 10-ms tick lowers it by 70 until the fall timer stops.
  while (Probe(game).powerUpFallTimer().Enabled()) {
    rig.scheduler.AdvanceBy(10);
    top += 70;
    ASSERT_EQ(Probe(game).powerUps().Falling().place.y, top);
    // The power-up is shown exactly as long as the fall timer runs.
    ASSERT_EQ(Probe(game).powerUps().Falling().shown, Probe(game).powerUpFallTimer().Enabled());
    // The drop sound plays once, on the first tick, and is not repeated while it falls.
    ASSERT_EQ(rig.sound.played, std::vector<int>{5});
    ASSERT_LE(top, 9000 + 140) << "gone once its Top passes the window's height";
  }
  // After the loop, top is the Top reached by the hiding tick; the step before left it past 9000
  // yet still shown, and the one before that at 9000 or less.
  EXPECT_GT(top - 70, 9000) << "shown until its Top passed 9000";
  EXPECT_LE(top - 140, 9000);
  // With the power-up gone, no drop sound is pending.
  EXPECT_FALSE(DropSoundDue());
  // A missed power-up costs no life.
  EXPECT_EQ(s.lives, 6);

  PushDraw(4);
  Probe(game).MaybeDropPowerUp(80, 735);
  EXPECT_TRUE(Probe(game).powerUps().Falling().shown) << "drops are possible again";
}

TEST_F(PowerUpTest, CatchBandEdges) {
  // Paddle: Left 4850, right end 6150, Top 7500.
  struct Case {
    const char* what;
    float centre, bottom;
    bool caught;
  } cases[] = {
      {"bottom at the paddle's top", 5500, 7500, true},
      {"bottom 70 below the top", 5500, 7570, true},
      {"bottom 71 below the top", 5500, 7571, false},
      {"bottom one above the top", 5500, 7499, false},
      {"centre over the left end", 4850, 7530, true},
      {"centre over the right end", 6150, 7530, true},
      {"centre one left of the paddle", 4849, 7530, false},
      {"centre one right of the paddle", 6151, 7530, false},
  };
  for (const auto& c : cases) {
    // Effect and sticky flag are reset so each case's sticky check reflects only its own catch.
    Probe(game).powerUps().SetSticky(false);
    Probe(game).powerUps().SetEffect(kNoEffect);
    rig.sound.played.clear();
    // Kind 4, the sticky paddle, makes a catch visible through Sticky().
    Hover(4, c.centre, c.bottom);
    // One fall step taken directly, without the clock; the catch is decided on the bottom before
    // the step, so the band is Top 7500 to 7570 and Left 4850 to 6150 inclusive.
    Probe(game).StepPowerUpFall();
    EXPECT_EQ(Probe(game).powerUps().Falling().shown, !c.caught) << c.what;
    EXPECT_EQ(Probe(game).powerUpFallTimer().Enabled(), !c.caught) << c.what;
    EXPECT_EQ(Probe(game).powerUps().Sticky(), c.caught) << c.what;
    EXPECT_EQ(rig.sound.played, c.caught ? std::vector<int>{7} : std::vector<int>{}) << c.what;
    // The step of 70 is taken whether or not the power-up is caught.
    EXPECT_EQ(Probe(game).powerUps().Falling().place.y + 480, c.bottom + 70)
        << c.what << ": it steps on regardless";
  }
}

TEST_F(PowerUpTest, APowerUpOverThePaddleIsCaughtFromEveryRow) {
  for (int row = 1; row <= 12; ++row) {
    const int16_t lives = s.lives;
    PushDraw(1);
    // Centre over the paddle's middle.
    Probe(game).MaybeDropPowerUp(5500 - 240 - 350, static_cast<float>(735 + (row - 1) * 330));
    int ticks = 0;
    // The 200-tick cap ends the loop should the power-up never be caught.
    while (Probe(game).powerUpFallTimer().Enabled() && ticks < 200) {
      rig.scheduler.AdvanceBy(10);
      ++ticks;
    }
    EXPECT_EQ(s.lives, lives + 1) << "row " << row;
    // The catching tick has already stepped it by 70, so the step is undone before adding the
    // height of 480.
    const float bottomWhenCaught = Probe(game).powerUps().Falling().place.y - 70 + 480;
    EXPECT_GE(bottomWhenCaught, 7500) << "row " << row;
    EXPECT_LE(bottomWhenCaught, 7570) << "row " << row;
    if (row == 1) {
      // Row 1: bottom starts at 735 + 480 = 1215; after 90 steps it is 7515, inside the band, so
      // the 91st tick catches it.
      EXPECT_EQ(ticks - 1, 90) << "fall ticks counted from 0";
    } else if (row == 12) {
      // Row 12: Top 4365, bottom 4845; 38 steps bring it to 7505, caught on the 39th tick.
      EXPECT_EQ(ticks - 1, 38);
    }
  }
}

TEST_F(PowerUpTest, CatchByKindAndEffectInForce) {
  using Widths = std::vector<float>;  // the paddle's width after each of four 10-ms ticks
  const Widths normal{1300, 1300, 1300, 1300};
  const Widths grow{1500, 1700, 1900, 2100};
  const Widths shrink{1900, 1700, 1500, 1300};
  const Widths longPaddle{2100, 2100, 2100, 2100};
  struct Case {
    int kind;
    int before;  // the effect in force before the catch
    int after;
    bool sticky, slow;
    Widths widths;
    int lives;
    bool cleared;
  } cases[] = {
      // Extra ball: the effect in force goes on.
      {1, 0, 0, false, false, normal, 7, false},
      {1, 4, 4, true, false, normal, 7, false},
      {1, 5, 5, false, true, normal, 7, false},
      {1, 3, 3, false, false, longPaddle, 7, false},
      // Level skip.
      {2, 0, 0, false, false, normal, 6, true},
      {2, 4, 0, false, false, normal, 6, true},
      {2, 5, 0, false, false, normal, 6, true},
      {2, 3, 0, false, false, shrink, 6, true},
      // Long paddle: only a normal paddle grows.
      {3, 0, 3, false, false, grow, 6, false},
      {3, 4, 3, false, false, grow, 6, false},
      {3, 5, 3, false, false, grow, 6, false},
      {3, 3, 3, false, false, longPaddle, 6, false},
      // Sticky paddle.
      {4, 0, 4, true, false, normal, 6, false},
      {4, 4, 4, true, false, normal, 6, false},
      {4, 5, 4, true, false, normal, 6, false},
      {4, 3, 4, true, false, shrink, 6, false},
      // Slow ball.
      {5, 0, 5, false, true, normal, 6, false},
      {5, 4, 5, false, true, normal, 6, false},
      {5, 5, 5, false, true, normal, 6, false},
      {5, 3, 5, false, true, shrink, 6, false},
      // Ball loss: a long paddle shrinks but stays the effect until the ball is lost.
      {6, 0, 0, false, false, normal, 6, false},
      {6, 4, 0, false, false, normal, 6, false},
      {6, 5, 0, false, false, normal, 6, false},
      {6, 3, 3, false, false, shrink, 6, false},
  };
  // Reading a row: {2, 3, 0, ..., shrink, 6, true} says a level skip over a long paddle ends the
  // effect, the paddle shrinks 1900, 1700, 1500, 1300, no life is added and the level is passed.
  for (const auto& c : cases) {
    // A fresh rig per case keeps each case's earlier effect out of the next.
    TestRig r;
    Game& g = r.game;
    g.StartUp();
    Probe(g).settings().soundEffect = 1;
    r.StartAndWaitOutTheBlink();
    const float centre =
        Probe(g).paddle().Sprite().place.x + Probe(g).paddle().Sprite().size.width / 2;
    // The drop is placed with its centre over the paddle's current centre and its bottom at the
    // paddle's Top, so a widened paddle is still hit in the middle.
    auto catchKind = [&](int kind) {
      Probe(g).DropPowerUp(
          kind,
          Probe(g).paddle().Sprite().place.x + Probe(g).paddle().Sprite().size.width / 2 - 240,
          Probe(g).paddle().Sprite().place.y - 480);
      r.scheduler.AdvanceBy(10);
    };
    const std::string what = "kind " + std::to_string(c.kind) + " over " + std::to_string(c.before);
    if (c.before != 0) {
      catchKind(c.before);
      // 100 ms covers the four 200-wide growth ticks a long paddle takes to reach 2100.
      r.scheduler.AdvanceBy(100);
    }
    ASSERT_EQ(Probe(g).powerUps().Effect(), c.before) << what;
    ASSERT_EQ(Probe(g).paddle().Sprite().size.width, c.before == 3 ? 2100 : 1300) << what;
    r.sound.played.clear();

    catchKind(c.kind);
    // Exactly one sound, the catch's, on the catching tick.
    EXPECT_EQ(r.sound.played, std::vector<int>{7}) << what;
    Widths widths;
    for (int tick = 0; tick < 4; ++tick) {
      r.scheduler.AdvanceBy(10);
      widths.push_back(Probe(g).paddle().Sprite().size.width);
      // Growth and shrinking move Left by half the change each tick, so the centre stays put.
      EXPECT_EQ(Probe(g).paddle().Sprite().place.x + Probe(g).paddle().Sprite().size.width / 2,
                centre)
          << what << ": the centre is kept";
    }
    // Fifty more milliseconds show the width has settled and neither resize timer still runs.
    r.scheduler.AdvanceBy(50);
    EXPECT_EQ(widths, c.widths) << what;
    EXPECT_EQ(Probe(g).paddle().Sprite().size.width, c.widths.back())
        << what << ": no further change";
    EXPECT_FALSE(Probe(g).paddleGrowTimer().Enabled()) << what;
    EXPECT_FALSE(Probe(g).paddleShrinkTimer().Enabled()) << what;
    EXPECT_EQ(Probe(g).powerUps().Effect(), c.after) << what;
    EXPECT_EQ(Probe(g).powerUps().Sticky(), c.sticky) << what;
    // A slow ball halves the squared speed from 30000 to 15000 and lowers the spread from 60 to
    // 40.
    EXPECT_EQ(Probe(g).ball().SpeedSquared(), c.slow ? 15000 : 30000) << what;
    EXPECT_EQ(Probe(g).ball().Spread(), c.slow ? 40 : 60) << what;
    EXPECT_EQ(g.State().lives, c.lives) << what;
    EXPECT_EQ(g.CurrentPhase() == Phase::kLevelPassed, c.cleared) << what;
    // A ball loss moves the resting ball to 9101, below the field; otherwise it stays on the
    // paddle at 7250.
    EXPECT_EQ(Probe(g).ball().Sprite().place.y, c.kind == 6 ? 9101 : 7250) << what;
    // The paddle's picture is still the one of the chosen board style, whatever the width.
    EXPECT_EQ(Probe(g).paddle().Sprite().picture,
              g.pictures().paddles.at(g.CurrentSettings().boardStyle))
        << what;
  }
}

TEST_F(PowerUpTest, EndingTheEffectsWhileThePaddleGrowsLeavesItNormal) {
  enum How { kReset, kBallLost, kLevelPassed, kCatchSticky };
  struct Case {
    const char* what;
    How how;
    int at;  // ms after the catch of the long paddle
    int effect;
  } cases[] = {
      {"reset at the catch", kReset, 0, 0},
      {"reset after the first growth tick", kReset, 10, 0},
      {"reset between ticks", kReset, 15, 0},
      {"reset between later ticks", kReset, 25, 0},
      {"reset after the third growth tick", kReset, 30, 0},
      {"reset after the growth", kReset, 40, 0},
      {"ball lost before the first growth tick", kBallLost, 10, 0},
      {"ball lost before the third growth tick", kBallLost, 30, 0},
      {"ball lost before the last growth tick", kBallLost, 40, 0},
      {"last brick between ticks", kLevelPassed, 25, 0},
      {"sticky paddle caught before the second growth tick", kCatchSticky, 20, 4},
  };
  for (const auto& c : cases) {
    TestRig r;
    Game& g = r.game;
    g.StartUp();
    r.StartAndWaitOutTheBlink();
    const float centre =
        Probe(g).paddle().Sprite().place.x + Probe(g).paddle().Sprite().size.width / 2;
    // A long paddle caught centred: the catch lands on the first tick and growth begins.
    Probe(g).DropPowerUp(3, centre - 240, Probe(g).paddle().Sprite().place.y - 480);
    r.scheduler.AdvanceBy(10);
    const int64_t caughtAt = r.scheduler.Now();
    ASSERT_EQ(Probe(g).powerUps().Effect(), 3) << c.what;
    ASSERT_TRUE(Probe(g).paddleGrowTimer().Enabled()) << c.what;

    switch (c.how) {
      case kReset:  // after the ticks of that instant
        r.scheduler.AdvanceTo(caughtAt + c.at);
        Probe(g).ResetEffects();
        break;
      case kBallLost:  // ballTimer ticks before paddleGrowTimer in the same instant
        // The ball is set up one tick early at 9101 moving down, so its tick at the chosen instant
        // loses it.
        r.scheduler.AdvanceTo(caughtAt + c.at - 10);
        Probe(g).ball().PlaceAt(3000, 9101);
        Probe(g).ball().SetStep(50, 100);
        Probe(g).ballTimer().SetEnabled(true);
        r.scheduler.AdvanceBy(10);
        // The loss took one of the six lives.
        ASSERT_EQ(g.State().lives, 5) << c.what;
        break;
      case kLevelPassed:
        r.scheduler.AdvanceTo(caughtAt + c.at);
        Probe(g).BeginLevelPassed();
        break;
      case kCatchSticky:  // powerUpFallTimer ticks before paddleGrowTimer in the same instant
        r.scheduler.AdvanceTo(caughtAt + c.at - 10);
        // A sticky paddle dropped a tick early, centred, so the catch lands at the chosen instant.
        Probe(g).DropPowerUp(4, centre - 240, Probe(g).paddle().Sprite().place.y - 480);
        r.scheduler.AdvanceBy(10);
        ASSERT_FALSE(Probe(g).powerUps().Falling().shown) << c.what;
        break;
    }
    float width = Probe(g).paddle().Sprite().size.width;
    // Twenty 5-ms steps cover 100 ms, enough for any growth or shrinking to finish; the width may
    // only fall or stay.
    for (int tick = 0; tick < 20; ++tick) {
      r.scheduler.AdvanceBy(5);
      EXPECT_LE(Probe(g).paddle().Sprite().size.width, width)
          << c.what << ": the paddle no longer grows";
      width = Probe(g).paddle().Sprite().size.width;
    }
    // Each case ends at the normal width with the centre unchanged.
    EXPECT_EQ(Probe(g).paddle().Sprite().size.width, 1300) << c.what;
    EXPECT_EQ(Probe(g).paddle().Sprite().place.x + Probe(g).paddle().Sprite().size.width / 2,
              centre)
        << c.what;
    // Only the sticky catch leaves an effect, kind 4; the others leave none.
    EXPECT_EQ(Probe(g).powerUps().Effect(), c.effect) << c.what;
    EXPECT_FALSE(Probe(g).paddleGrowTimer().Enabled()) << c.what;
    EXPECT_FALSE(Probe(g).paddleShrinkTimer().Enabled()) << c.what;
  }
}

TEST_F(PowerUpTest, TheExtraBallNoticeShowsForTwoTicksOfTheFirstCatch) {
  Catch(1);
  const int64_t first = rig.scheduler.Now();
  EXPECT_EQ(s.lives, 7);
  // The panel shows one less than s.lives: 7 lives read as 6.
  EXPECT_EQ(game.Status().Panel(kLivesPanel).text, "生命: 6");
  EXPECT_TRUE(Probe(game).Look().extraBallNotice.shown);
  EXPECT_TRUE(Probe(game).extraBallNoticeTimer().Enabled());

  // The notice's timer ticks at first+500 and first+1000 here.
  rig.scheduler.AdvanceTo(first + 500);
  EXPECT_TRUE(Probe(game).Look().extraBallNotice.shown) << "after one tick";
  rig.scheduler.AdvanceTo(first + 690);
  // A second catch while the notice shows adds a life but does not restart the count.
  Catch(1);  // a second catch while the notice shows
  EXPECT_EQ(s.lives, 8);
  EXPECT_EQ(game.Status().Panel(kLivesPanel).text, "生命: 7");
  rig.scheduler.AdvanceTo(first + 999);
  EXPECT_TRUE(Probe(game).Look().extraBallNotice.shown);
  rig.scheduler.AdvanceTo(first + 1000);
  EXPECT_FALSE(Probe(game).Look().extraBallNotice.shown)
      << "hidden at the second tick of the first count";
  EXPECT_FALSE(Probe(game).extraBallNoticeTimer().Enabled());
  // The tick count is back at 0 once the notice hides, so a later notice counts from the start.
  EXPECT_EQ(Probe(game).extraBallShown().Ticks(), 0);

  Catch(1);  // a fresh notice counts from the start
  const int64_t third = rig.scheduler.Now();
  rig.scheduler.AdvanceTo(third + 999);
  EXPECT_TRUE(Probe(game).Look().extraBallNotice.shown);
  rig.scheduler.AdvanceTo(third + 1000);
  EXPECT_FALSE(Probe(game).Look().extraBallNotice.shown);
}

TEST_F(PowerUpTest, TheBallLossSendsTheBallBelowTheField) {
  // In flight: the next tick of the ball loses it.
  Fly(3000, 5000, 100, -100);
  rig.scheduler.AdvanceBy(10);
  // The catch moves the flying ball to 9101 but leaves the life count for the ball's own tick.
  Catch(6);
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, 9101);
  EXPECT_EQ(s.lives, 6);
  rig.sound.played.clear();
  rig.scheduler.AdvanceBy(10);
  EXPECT_EQ(s.lives, 5);
  // The ball's next tick loses it: one life, one sound, the ball timer off and the ball-lost timer
  // on.
  EXPECT_EQ(rig.sound.played, std::vector<int>{8});
  EXPECT_FALSE(Probe(game).ballTimer().Enabled());
  EXPECT_TRUE(Probe(game).ballLostTimer().Enabled());
}

TEST_F(PowerUpTest, TheBallLossWhileTheStickyPaddleHoldsTheBall) {
  Catch(4);
  // Placed just above the paddle and moving down, the ball meets it on the next tick and the
  // sticky paddle holds it.
  Fly(Probe(game).paddle().Sprite().place.x + 525, Probe(game).paddle().Sprite().place.y - 250, 60,
      130);
  rig.scheduler.AdvanceBy(10);  // the paddle holds the ball
  ASSERT_FALSE(Probe(game).ballTimer().Enabled());
  ASSERT_FALSE(s.ballLaunched);

  // The ball is moved below the field but its timer stays off, so no tick can lose it.
  Catch(6);
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, 9101) << "below the field";
  // The ball loss clears the sticky flag and ends the effect.
  EXPECT_FALSE(Probe(game).powerUps().Sticky());
  EXPECT_EQ(Probe(game).powerUps().Effect(), 0);
  EXPECT_FALSE(Probe(game).ballTimer().Enabled());
  rig.scheduler.AdvanceBy(100);
  EXPECT_EQ(s.lives, 6) << "a ball at rest is not lost";
  // Moving the mouse repositions the resting ball with the paddle.
  game.MouseMove(5000);
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, 7250)
      << "the next mouse move puts it back on the paddle";
}

TEST_F(PowerUpTest, TheLevelSkipPassesTheLevelAtOnce) {
  // Five bricks broken before the catch.
  BrickField& bricks = Probe(game).bricks();
  // Row 1 is broken from column 1, hitting each brick up to twice while it remains, until five are
  // cleared.
  for (int16_t c = 1; c <= kGridColumns && bricks.Cleared() < 5; ++c) {
    const Cell cell{1, c};
    for (int hit = 0; hit < 2 && bricks.At(cell).kind != 0; ++hit) bricks.Hit(1, cell);
  }
  ASSERT_EQ(bricks.Cleared(), 5);
  // The ball flies before the catch so the stop of its timer is seen.
  Fly(3000, 5000, 100, -100);
  Catch(2);
  const float left = Probe(game).ball().Sprite().place.x, top = Probe(game).ball().Sprite().place.y;
  EXPECT_EQ(s.phase.Now(), Phase::kLevelPassed);
  // The skip passes the level without counting any more bricks.
  EXPECT_EQ(Probe(game).bricks().Cleared(), 5);
  EXPECT_FALSE(Probe(game).ballTimer().Enabled());
  EXPECT_FALSE(s.paddleLive);
  EXPECT_TRUE(Probe(game).levelPassedTimer().Enabled());
  rig.scheduler.AdvanceBy(100);
  // The ball is frozen, not reset, during the passed-level sequence.
  EXPECT_EQ(Probe(game).ball().Sprite().place.x, left) << "the ball stops where it is";
  EXPECT_EQ(Probe(game).ball().Sprite().place.y, top);
  EXPECT_TRUE(Probe(game).bricks().OnField()) << "the bricks go with the sequence";
  // After 3 s more the next level has begun.
  rig.scheduler.AdvanceBy(3000);
  EXPECT_EQ(s.level, 2);
}

TEST_F(PowerUpTest, AFreezeStopsTheFallAndTheThawResumesIt) {
  struct Freeze {
    const char* what;
    std::function<void()> freeze, thaw;
  } freezes[] = {
      {"F3", [&] { game.KeyDown(GameKey::kF3); }, [&] { game.KeyDown(GameKey::kF3); }},
      {"Esc menu", [&] { game.KeyDown(GameKey::kEscape); },
       [&] { game.Choose(EscMenuChoice::kCancel); }},
  };
  for (const auto& f : freezes) {
    // Nothing in the air: the fall stays stopped.
    f.freeze();
    f.thaw();
    EXPECT_FALSE(Probe(game).powerUpFallTimer().Enabled()) << f.what;

    // Draw 4 drops kind 4; three ticks put its Top at 1065 + 210.
    PushDraw(4);
    Probe(game).MaybeDropPowerUp(1440, 1065);
    rig.scheduler.AdvanceBy(30);
    f.freeze();
    EXPECT_FALSE(Probe(game).powerUpFallTimer().Enabled()) << f.what;
    rig.scheduler.AdvanceBy(1000);
    EXPECT_TRUE(Probe(game).powerUps().Falling().shown) << f.what;
    EXPECT_EQ(Probe(game).powerUps().Falling().place.y, 1065 + 3 * 70)
        << f.what << ": frozen where it was";
    f.thaw();
    EXPECT_TRUE(Probe(game).powerUpFallTimer().Enabled()) << f.what;
    // Five more ticks after the thaw make eight steps in all.
    rig.scheduler.AdvanceBy(50);
    EXPECT_EQ(Probe(game).powerUps().Falling().place.y, 1065 + 8 * 70)
        << f.what << ": one step per tick";
    // Cleared so the next freeze starts with nothing falling.
    Probe(game).powerUps().Hide();
    Probe(game).powerUpFallTimer().SetEnabled(false);
  }
}

TEST_F(PowerUpTest, APowerUpFromTheLastBrickIsHiddenAtOnce) {
  // A level-1 brick that goes in one hit.
  int row = 0, col = 0;
  // Searches the rows for a brick the level-1 hit rule removes in one hit, stopping at the first
  // found.
  for (int r = 1; r <= Probe(game).bricks().RowCount() && row == 0; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      const Brick& brick = Probe(game).bricks().At(r, c);
      if (brick.kind == 0) continue;
      const HitOutcome o = ApplyHitRule({1, r, c, brick.kind, brick.armoured, brick.hits});
      if (o.action == HitAction::kRemove) {
        row = r;
        col = c;
        break;
      }
    }
  }
  ASSERT_NE(row, 0);
  // The count to clear is cut so this one brick passes the level.
  Probe(game).bricks().SetToClear(static_cast<int16_t>(Probe(game).bricks().Cleared() + 1));
  // The ball is placed inside the brick's cell moving up, so one ball step hits it.
  Fly(BrickField::LeftOf(col) + 200, BrickField::TopOf(row) + 100, 50, -100);
  // Draw 1 would drop an extra ball.
  PushDraw(1);
  Probe(game).StepBall();
  ASSERT_EQ(Probe(game).bricks().At(row, col).kind, 0);
  // The draw was made and recorded, yet the passed level hides the power-up and stops its fall at
  // once.
  EXPECT_EQ(Probe(game).powerUps().LastDraw(), 1) << "the hit dropped a power-up";
  EXPECT_EQ(s.phase.Now(), Phase::kLevelPassed);
  EXPECT_FALSE(Probe(game).powerUps().Falling().shown);
  EXPECT_FALSE(Probe(game).powerUpFallTimer().Enabled());
  EXPECT_TRUE(Probe(game).levelPassedTimer().Enabled());
}

// The effect of a power-up caught over the paddle with the ball resting on it;
// the long paddle is left to grow to its full width.
void CatchEffect(Player& p, int kind) {
  // Dropped centred over the paddle with its bottom at the paddle's Top, so the first fall tick
  // catches it; 100 ms lets a long paddle reach its full width. An ASSERT here returns only from
  // this helper, so callers must check for a fatal failure.
  const Sprite& paddle = Probe(p.game).paddle().Sprite();
  Probe(p.game).DropPowerUp(kind, paddle.place.x + paddle.size.width / 2 - 240,
                            paddle.place.y - 480);
  p.Wait(100);
  ASSERT_EQ(Probe(p.game).powerUps().Effect(), kind);
}

// A lasting effect does not follow the player out of the run it was caught in:
// the next run goes on with the paddle at its normal width, the normal speed
// and nothing sticky, however the run was left. A paddle left long shrinks
// back while the title screen shows, so that a run started from there shows
// it at its normal width from the first frame; a restart from the Esc menu
// shrinks it within the start blink.
TEST(PowerUpAcrossRunsTest, ANewRunGoesOnFreeOfTheEffectsOfTheRunLeft) {
  struct Way {
    const char* name;
    void (*leave)(Player&);
    bool throughTitle;
  } ways[] = {
      {"F4", [](Player& p) { p.game.KeyDown(GameKey::kF4); }, true},
      {"the Esc menu's 返回",
       [](Player& p) {
         p.game.KeyDown(GameKey::kEscape);
         p.Choose(EscMenuChoice::kReturn);
       },
       true},
      {"the Esc menu's 重新开始",
       [](Player& p) {
         p.game.KeyDown(GameKey::kEscape);
         p.Choose(EscMenuChoice::kRestart);
       },
       false},
  };
  const struct {
    const char* name;
    int kind;
  } effects[] = {{"long paddle", 3}, {"sticky paddle", 4}, {"slow ball", 5}};
  // Each way of leaving is tried with each of the three lasting effects, nine runs in all.
  for (const Way& way : ways)
    for (const auto& effect : effects) {
      SCOPED_TRACE(std::string(way.name) + ", " + effect.name);
      // A fresh Player per combination, so no run's effects carry into another combination.
      Player p;
      p.ToBallOnPaddle();
      CatchEffect(p, effect.kind);
      // Stops this combination if CatchEffect's ASSERT failed inside the helper.
      ASSERT_FALSE(HasFatalFailure());
      way.leave(p);
      if (way.throughTitle) {
        ASSERT_EQ(Classify(p.game), RunState::kTitle);
        p.Wait(1000);
        p.game.Click(TitleButton::kStart);
        EXPECT_EQ(Probe(p.game).paddle().Sprite().size.width, kPaddleWidth) << "at the start";
      }
      // A restart from the Esc menu lands directly in the start blink; the other ways reach it
      // through the Start click.
      ASSERT_EQ(Classify(p.game), RunState::kStartBlink);
      // 100 ms into the blink, long enough for a long paddle to shrink back.
      p.Wait(100);
      EXPECT_EQ(Probe(p.game).powerUps().Effect(), 0);
      EXPECT_FALSE(Probe(p.game).powerUps().Sticky());
      EXPECT_EQ(Probe(p.game).ball().SpeedSquared(), kNormalSpeedSquared);
      EXPECT_EQ(Probe(p.game).ball().Spread(), kNormalSpread);
      EXPECT_EQ(Probe(p.game).paddle().Sprite().size.width, kPaddleWidth);
    }
}

}  // namespace
}  // namespace vorlen
