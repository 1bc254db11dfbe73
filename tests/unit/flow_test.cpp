// The scripted sequences of a run on the virtual clock: the start blink, the
// level passed, the ball lost, the game over and the victory, and a run that
// runs out of time inside any of them.
#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Player;
using testing::RunState;

// A moment of a sequence, counted from the event that started it, and what
// must hold then.
struct Moment {
  // Milliseconds after the start given to WalkThrough; a list's moments must not go backwards,
  // since the clock only moves forward.
  int64_t ms;
  std::function<void(Player&)> check;
};

// Walks the clock through the moments in order, from `start`.
void WalkThrough(Player& p, int64_t start, const std::vector<Moment>& moments) {
  // Each moment advances the clock and then checks, so whatever the timers did up to that instant
  // is seen by the check.
  for (const Moment& m : moments) {
    SCOPED_TRACE("at " + std::to_string(m.ms) + " ms");
    // A moment already passed fails here instead of winding the clock back: with a start of 1000
    // and the clock at 1600, a moment at 500 asks for 1500 and stops the walk.
    ASSERT_GE(start + m.ms, p.rig.scheduler.Now());
    // The paired moments such as 499 and 500 rely on a tick due exactly at the target having run
    // before the check.
    p.rig.scheduler.AdvanceTo(start + m.ms);
    m.check(p);
  }
}

// Seconds on the run clock.
int Seconds(const std::string& clock) {
  // Reads minutes from the first two characters and seconds from the two after the colon, so
  // "59:59" gives 59 * 60 + 59 = 3599; it assumes two-digit fields.
  return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2));
}

// The run clock made to read `text` ("MM:SS").
void SetClock(Game& game, const std::string& text) {
  Probe(game).SetClock(text);
  // A fatal failure here returns only from SetClock, so callers test HasFatalFailure before going
  // on.
  ASSERT_EQ(Probe(game).clock().Text(), text);
}

TEST(FlowTest, StartBlinkHandsOverAtTwoSeconds) {
  // Level 1 starts the clock at the blink's end; from level 2 on it runs through it.
  for (int level : {1, 2}) {
    // Level 2 is reached by waiting out level 1's 2000 ms blink, passing the level, then waiting
    // out the 3000 ms level-passed sequence.
    SCOPED_TRACE("level " + std::to_string(level));
    Player p;
    p.StartRun();
    if (level == 2) {
      p.Wait(2000);
      p.PassLevel();
      p.Wait(3000);
    }
    ASSERT_EQ(p.s.level, level);
    // Level 1's run clock starts only at the handover, while from level 2 on it is already running
    // through the blink.
    const bool clockRuns = level == 2;
    // Builds the check for one moment: `label` is whether the start caption shows, `handedOver`
    // whether the blink has given way to play.
    auto at = [clockRuns](bool label, bool handedOver) {
      return [=](Player& q) {
        EXPECT_EQ(Probe(q.game).Look().startCaption.shown, label);
        EXPECT_EQ(q.s.paddleLive, handedOver);
        EXPECT_EQ(q.phase(), handedOver ? Phase::kPlay : Phase::kStartBlink);
        EXPECT_EQ(Probe(q.game).startBlinkTimer().Enabled(), !handedOver);
        EXPECT_EQ(Probe(q.game).runClockTimer().Enabled(), clockRuns || handedOver);
        // Before the handover the paddle ignores the mouse; after it, a move to 2000 puts the
        // paddle at 1350, 650 to the mouse's left, as 3000 gives 2350 below.
        EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, 4850)
            << "the paddle waits in its start place";
        EXPECT_EQ(Probe(q.game).ball().Sprite().place.x, 5380);
        EXPECT_EQ(Probe(q.game).ball().Sprite().place.y, 7250);
        q.game.MouseMove(2000);
        EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, handedOver ? 1350 : 4850);
      };
    };
    // The caption blinks on a 1000 ms period, hidden 0–499, shown 500–999, hidden 1000–1499, shown
    // 1500–1999, and the 2000 ms moment hands over; each edge is checked on both sides.
    WalkThrough(p, p.rig.scheduler.Now(),
                {{0, at(false, false)},
                 {499, at(false, false)},
                 {500, at(true, false)},
                 {999, at(true, false)},
                 {1000, at(false, false)},
                 {1499, at(false, false)},
                 {1500, at(true, false)},
                 {1999, at(true, false)},
                 {2000, at(false, true)}});
  }
}

TEST(FlowTest, LevelPassedShowsGamePassThenStartsTheNextLevel) {
  Player p;
  p.StartRun();
  const int64_t runStart = p.rig.scheduler.Now();
  // The run clock starts at the end of this 2000 ms blink, which clockMatches subtracts.
  p.Wait(2000);
  p.PassLevel();
  const int64_t passed = p.rig.scheduler.Now();
  const float score = p.s.score;
  ASSERT_GE(score, 10);
  // Elapsed whole seconds since the blink ended, truncated: 3700 ms after runStart gives (3700 -
  // 2000) / 1000 = 1.
  auto clockMatches = [&](Player& q) {
    EXPECT_EQ(Seconds(Probe(q.game).clock().Text()),
              (q.rig.scheduler.Now() - runStart - 2000) / 1000)
        << "the clock runs on through the sequence";
  };
  // The paddle follows the mouse until 1 s, is then frozen centred with the ball on it under the
  // caption, and at 3 s level 2's start blink begins.
  WalkThrough(p, passed,
              {{999,
                [&](Player& q) {
                  EXPECT_FALSE(Probe(q.game).Look().levelPassedCaption.shown);
                  EXPECT_TRUE(q.s.paddleLive) << "the paddle follows until 1 s";
                  q.game.MouseMove(2000);
                  EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, 1350);
                  EXPECT_EQ(q.Shown("menu"), 0);
                }},
               {1000,
                [&](Player& q) {
                  EXPECT_TRUE(Probe(q.game).Look().levelPassedCaption.shown);
                  EXPECT_FALSE(q.s.paddleLive);
                  // 4900 here against the 4850 start place of the blink.
                  EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, 4900) << "exactly centred";
                  EXPECT_EQ(Probe(q.game).ball().Sprite().place.x, 5425);
                  // The ball rests 250 above the paddle's top, the same offset set after a lost
                  // ball.
                  EXPECT_EQ(Probe(q.game).ball().Sprite().place.y,
                            Probe(q.game).paddle().Sprite().place.y - 250);
                  q.game.MouseMove(2000);
                  EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, 4900);
                  clockMatches(q);
                }},
               {2999,
                [&](Player& q) {
                  EXPECT_TRUE(Probe(q.game).Look().levelPassedCaption.shown);
                  EXPECT_EQ(q.s.level, 1);
                  EXPECT_TRUE(Probe(q.game).bricks().OnField());
                }},
               {3000, [&](Player& q) {
                  EXPECT_FALSE(Probe(q.game).Look().levelPassedCaption.shown);
                  EXPECT_EQ(Classify(q.game), RunState::kStartBlink);
                  EXPECT_EQ(q.s.level, 2);
                  // s.lives reads 6 while the panel shows 生命: 5, so the two differ by one here.
                  EXPECT_EQ(q.s.lives, 6);
                  EXPECT_EQ(q.s.score, score);
                  clockMatches(q);
                  // The clock ran through the 3000 ms sequence, so it has at least a couple of
                  // seconds on it.
                  EXPECT_GE(Seconds(Probe(q.game).clock().Text()), 2);
                  EXPECT_EQ(q.game.Status().Panel(kLevelPanel).text, "第 2 关");
                  EXPECT_EQ(q.game.Status().Panel(kLivesPanel).text, "生命: 5");
                  EXPECT_EQ(q.game.Status().Panel(kScorePanel).text, "分数: " + ScoreText(score));
                  EXPECT_EQ(q.game.Status().Panel(kClockPanel).text,
                            "时间: " + Probe(q.game).clock().Text());
                  EXPECT_EQ(Probe(q.game).bricks().RowCount(), 11) << "level 2's eleven rows";
                  EXPECT_EQ(Probe(q.game).bricks().EmptyFieldClears(), 0);
                }}});
}

TEST(FlowTest, LostBallComesBackAfterTwoSeconds) {
  Player p;
  p.ToBallOnPaddle();
  p.LoseBall();
  const int64_t lost = p.rig.scheduler.Now();
  auto spare = [](const char* panel, bool back) {
    return [=](Player& q) {
      // s.lives stays 5 across the whole sequence; only the panel drops, at 2000 ms.
      EXPECT_EQ(q.s.lives, 5);
      EXPECT_EQ(q.game.Status().Panel(kLivesPanel).text, panel);
      EXPECT_EQ(q.phase(), back ? Phase::kPlay : Phase::kBallLost);
      EXPECT_EQ(q.s.ballLaunched, !back);
      // The lost ball is not moved back while the sequence runs.
      EXPECT_GT(Probe(q.game).ball().Sprite().place.y, kWindowHeight)
          << "the ball stays where it fell";
      q.game.MouseMove(3000);
      EXPECT_EQ(Probe(q.game).paddle().Sprite().place.x, 2350)
          << "the paddle follows the mouse throughout";
    };
  };
  WalkThrough(p, lost,
              {{0, spare("生命: 5", false)},
               {1999, spare("生命: 5", false)},
               {2000, spare("生命: 4", true)}});
  // The next mouse move sets the ball on the paddle; a click launches it.
  p.game.MouseMove(6000);
  // The first mouse move after the sequence brings the ball back onto the paddle.
  EXPECT_EQ(Probe(p.game).ball().Sprite().place.y, Probe(p.game).paddle().Sprite().place.y - 250);
  p.game.Launch();
  EXPECT_EQ(Classify(p.game), RunState::kInFlight);
}

TEST(FlowTest, LastBallShowsGameOverThenThePrompt) {
  Player p;
  p.StartRun();
  p.LoseAllBalls();
  const int64_t lost = p.rig.scheduler.Now();
  // For the first 2 s after the last ball is lost the field, the panels and the run clock look as
  // in play.
  auto before = [](Player& q) {
    EXPECT_FALSE(Probe(q.game).Look().gameOverCaption.shown);
    EXPECT_TRUE(Probe(q.game).bricks().OnField());
    EXPECT_TRUE(Probe(q.game).paddle().Sprite().shown);
    EXPECT_EQ(q.game.Status().Panel(kLevelPanel).text, "第 1 关");
    EXPECT_TRUE(Probe(q.game).runClockTimer().Enabled());
  };
  // From 2000 ms the field, paddle, ball and panels are cleared and the clock stops; at 6000 ms
  // the caption gives way to the prompt and the cursor is released.
  auto over = [](bool prompt) {
    return [=](Player& q) {
      EXPECT_EQ(Probe(q.game).Look().gameOverCaption.shown, !prompt);
      EXPECT_FALSE(Probe(q.game).bricks().OnField());
      EXPECT_FALSE(Probe(q.game).paddle().Sprite().shown);
      EXPECT_FALSE(Probe(q.game).ball().Sprite().shown);
      // The panel constants are walked as one contiguous range from the level panel to the clock
      // panel.
      for (int n = kLevelPanel; n <= kClockPanel; ++n) EXPECT_EQ(q.game.Status().Panel(n).text, "");
      EXPECT_FALSE(Probe(q.game).runClockTimer().Enabled());
      EXPECT_EQ(q.s.lives, 6);
      EXPECT_EQ(q.Shown("prompt"), prompt ? 1 : 0);
      EXPECT_EQ(q.phase(), prompt ? Phase::kEndPrompt : Phase::kGameOver);
      EXPECT_EQ(q.game.EndPromptOpen(), prompt);
      EXPECT_EQ(q.rig.cursor.Held(), !prompt);
    };
  };
  // The 60000 ms moment shows that the prompt, once open, stays with nothing further changing.
  WalkThrough(p, lost,
              {{0, before},
               {1999, before},
               {2000, over(false)},
               {5999, over(false)},
               {6000, over(true)},
               {60000, over(true)}});
  EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
}

TEST(FlowTest, VictoryTextAtThreeSecondsPromptAtSix) {
  Player p;
  p.StartRun();
  p.PassLevelsUpTo15();
  const int64_t passed = p.rig.scheduler.Now();
  const std::string clock = Probe(p.game).clock().Text();
  // The clock ticks on until the victory text stops it; a tick due in that
  // very instant comes after it.
  int ticksLeft = 0;
  // Counts run clock ticks due before the victory text at 3000 ms: with a tick due 400 ms after
  // the pass, those at 400, 1400 and 2400 count, giving 3; one due at exactly 3000 is left out by
  // `<`.
  for (int64_t due = Probe(p.game).runClockTimer().Due(); due < passed + 3000; due += 1000)
    ++ticksLeft;
  // Filled at the first moment showing the caption or the prompt; later moments compare against
  // it.
  std::string stopped;
  auto text = [&](bool shown, bool prompt) {
    return [=, &stopped](Player& q) {
      EXPECT_EQ(Probe(q.game).Look().victoryCaption.shown, shown);
      EXPECT_EQ(q.Shown("prompt"), prompt ? 1 : 0);
      // Before the victory text only the caption and prompt are checked.
      if (!shown && !prompt) return;
      EXPECT_EQ(Probe(q.game).Look().victoryCaption.Text(),
                "OK!  恭喜获胜!\r\n\r\n您的得分: " + ScoreText(q.s.score));
      EXPECT_EQ(q.phase(), prompt ? Phase::kEndPrompt : Phase::kVictory);
      EXPECT_FALSE(Probe(q.game).runClockTimer().Enabled());
      EXPECT_FALSE(Probe(q.game).ball().Sprite().shown);
      EXPECT_FALSE(Probe(q.game).paddle().Sprite().shown);
      EXPECT_FALSE(Probe(q.game).bricks().OnField());
      for (int n = kLevelPanel; n <= kClockPanel; ++n) EXPECT_EQ(q.game.Status().Panel(n).text, "");
      if (stopped.empty()) stopped = Probe(q.game).clock().Text();
      EXPECT_EQ(Probe(q.game).clock().Text(), stopped) << "the clock stopped at the victory";
    };
  };
  WalkThrough(p, passed,
              {{2999, text(false, false)},
               {3000, text(true, false)},
               {5999, text(true, false)},
               {6000, text(false, true)},
               {30000, text(false, true)}});
  // The stopped clock is the reading at the pass plus the ticks that still ran before the text.
  EXPECT_EQ(Seconds(stopped), Seconds(clock) + ticksLeft);
  // Centred, 500 above the middle, measured on its own text.
  EXPECT_EQ(Probe(p.game).Look().victoryCaption.place.x,
            (kWindowWidth - Probe(p.game).Look().victoryCaption.Width()) / 2);
  EXPECT_EQ(Probe(p.game).Look().victoryCaption.place.y,
            (kWindowHeight - Probe(p.game).Look().victoryCaption.Height()) / 2 - 500);
  EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
}

// The 60 minutes run out while another sequence is under way: that sequence
// stops where it stands and the run ends in one game over, with one removal of
// the bricks and one prompt.
TEST(FlowTest, OverTimeInsideAnotherSequenceEndsInOneGameOver) {
  struct Case {
    const char* name;
    void (*reach)(Player&);
  } cases[] = {
      {"start blink of level 2",
       [](Player& p) {
         p.ToBallOnPaddle();
         p.PassLevel();
         p.Wait(3000);
       }},
      {"level passed, before 1 s",
       [](Player& p) {
         p.ToBallOnPaddle();
         p.PassLevel();
       }},
      {"level passed, after 1 s",
       [](Player& p) {
         p.ToBallOnPaddle();
         p.PassLevel();
         p.Wait(1200);
       }},
      {"ball lost",
       [](Player& p) {
         p.ToBallOnPaddle();
         p.LoseBall();
       }},
      {"ball lost, after 1 s",
       [](Player& p) {
         p.ToBallOnPaddle();
         p.LoseBall();
         // Advances to the next run clock tick so the sequence stands part way through when time
         // runs out.
         p.rig.scheduler.AdvanceTo(Probe(p.game).runClockTimer().Due());
       }},
      {"first 2 s of the game over",
       [](Player& p) {
         p.StartRun();
         p.LoseAllBalls();
       }},
      {"game over, after 1 s",
       [](Player& p) {
         p.StartRun();
         p.LoseAllBalls();
         p.rig.scheduler.AdvanceTo(Probe(p.game).runClockTimer().Due());
       }},
      {"level 15 passed, before the victory text",
       [](Player& p) {
         p.StartRun();
         p.PassLevelsUpTo15();
         p.Wait(1500);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player p;
    c.reach(p);
    ASSERT_FALSE(HasFatalFailure());
    // Each case must stand inside a scripted sequence with the clock running and bricks on the
    // field, or it would not test the overlap.
    ASSERT_TRUE(InSequence(p.phase())) << PhaseName(p.phase());
    ASSERT_TRUE(Probe(p.game).runClockTimer().Enabled());
    ASSERT_TRUE(Probe(p.game).bricks().OnField());
    // Kept so the checks can show the level did not move on during the game over.
    const int16_t level = p.s.level;

    // The next run clock tick takes the clock past 59:59 and ends the run.
    SetClock(p.game, "59:59");
    ASSERT_FALSE(HasFatalFailure());
    p.rig.scheduler.AdvanceTo(Probe(p.game).runClockTimer().Due());
    const int64_t overTime = p.rig.scheduler.Now();
    ASSERT_EQ(p.phase(), Phase::kOverTime);
    // The ball-lost counter is reset to 0 here so the game over's 2 s are counted from the moment
    // time ran out.
    EXPECT_EQ(Probe(p.game).ballLost().Ticks(), 0) << "the game over counts its 2 s from here";

    // Every step of the game over, and nothing of the other sequence.
    auto ending = [level](bool gameOverShown, bool prompt) {
      return [=](Player& q) {
        EXPECT_EQ(q.phase(), prompt ? Phase::kEndPrompt : Phase::kOverTime);
        EXPECT_FALSE(q.s.paddleLive);
        EXPECT_FALSE(Probe(q.game).ballTimer().Enabled());
        EXPECT_FALSE(Probe(q.game).startBlinkTimer().Enabled());
        EXPECT_FALSE(Probe(q.game).levelPassedTimer().Enabled());
        EXPECT_FALSE(Probe(q.game).runClockTimer().Enabled());
        EXPECT_EQ(Probe(q.game).startBlink().Ticks(), 0);
        EXPECT_EQ(Probe(q.game).levelPassed().Ticks(), 0);
        EXPECT_FALSE(Probe(q.game).Look().startCaption.shown);
        EXPECT_FALSE(Probe(q.game).Look().levelPassedCaption.shown);
        EXPECT_FALSE(Probe(q.game).Look().victoryCaption.shown);
        EXPECT_EQ(Probe(q.game).Look().timeOverCaption.shown, !gameOverShown && !prompt);
        EXPECT_EQ(Probe(q.game).Look().gameOverCaption.shown, gameOverShown);
        // The tick that ran out the time leaves the clock reading 59:59.
        EXPECT_EQ(Probe(q.game).clock().Text(), "59:59");
        EXPECT_EQ(q.s.level, level);
        EXPECT_EQ(Probe(q.game).bricks().OnField(), !gameOverShown && !prompt);
        EXPECT_EQ(Probe(q.game).bricks().EmptyFieldClears(), 0);
        EXPECT_EQ(q.Shown("prompt"), prompt ? 1 : 0);
        // A mouse move and a launch during the ending must not start the ball timer.
        q.game.MouseMove(1000);
        q.game.Launch();
        EXPECT_FALSE(Probe(q.game).ballTimer().Enabled());
      };
    };
    WalkThrough(p, overTime,
                {{0, ending(false, false)},
                 {1999, ending(false, false)},
                 {2000, ending(true, false)},
                 {5999, ending(true, false)},
                 {6000, ending(false, true)}});
    // Checks every 250 ms up to 30 s that the prompt stays open and nothing else starts; each call
    // restarts WalkThrough from overTime, which works because the moments rise.
    for (int64_t t = 6000; t <= 30000; t += 250)
      WalkThrough(p, overTime, {{t, ending(false, true)}});

    // Leaving from the prompt returns to the title without a clear counted on an empty field.
    p.game.Choose(EndPromptChoice::kReturn);
    EXPECT_EQ(Classify(p.game), RunState::kTitle);
    EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
  }
}

// The end-of-run prompt waits for the player with no timer running, after a
// game over and after the victory alike: every sequence has ended itself.
TEST(FlowTest, NothingTicksUnderTheEndOfRunPrompt) {
  for (RunState end : {RunState::kEndPrompt, RunState::kVictory}) {
    SCOPED_TRACE(Name(end));
    Player p;
    p.Reach(end);
    // A victory is given a further 3000 ms before the prompt is required to be open.
    if (end == RunState::kVictory) p.Wait(3000);
    ASSERT_TRUE(p.game.EndPromptOpen());
    // NextDue is empty when no timer is due; on failure the state is printed as its differences
    // from an empty snapshot.
    EXPECT_FALSE(p.rig.scheduler.NextDue()) << testing::Differences({}, p.Take());
  }
}

}  // namespace
}  // namespace vorlen
