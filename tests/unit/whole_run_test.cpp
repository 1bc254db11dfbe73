// Whole runs through the game with a player's inputs and a fixed random
// source: all fifteen levels broken by the ball to the victory, and a run that
// loses all six balls, each to its end-of-run prompt and both of its buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "core/text.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Player;
using testing::RunState;

// Virtual time allowed to break one level's bricks.
constexpr int64_t kLevelLimitMs = 20 * 60 * 1000;

std::string Clock(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60));
  return text;
}

// Pure physics: the ball breaks the bricks of every level, and the power-ups
// fall as they are drawn: a caught level skip passes a level early, a caught
// ball loss costs a ball. A run takes some 17 to 21 minutes of play, well
// inside the 60-minute clock.
void PlayToTheVictory(uint64_t seed) {
  const auto realStart = std::chrono::steady_clock::now();
  Player p;
  p.rig.random = SeededRandom(seed);
  p.game.Click(TitleButton::kStart);
  const int64_t runStart = p.rig.scheduler.Now();
  std::string report;
  for (int level = 1; level <= 15; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    p.Wait(2000);
    ASSERT_EQ(Classify(p.game), RunState::kBallOnPaddle);
    ASSERT_EQ(p.s.level, level);
    const int64_t start = p.rig.scheduler.Now();
    // The paddle stays under the ball, so only a caught ball loss loses one.
    ASSERT_TRUE(p.Play(
        kLevelLimitMs, [&] { return p.phase() == Phase::kLevelPassed; }, &Player::Follow))
        << Probe(p.game).bricks().Cleared() << " of " << Probe(p.game).bricks().ToClear()
        << " bricks after " << Clock(kLevelLimitMs);
    EXPECT_LE(Probe(p.game).bricks().Cleared(), Probe(p.game).bricks().ToClear());
    report += " " + std::to_string(level) + ":" + Clock(p.rig.scheduler.Now() - start);
    if (level < 15) p.Wait(3000);
  }
  ASSERT_NE(p.phase(), Phase::kOverTime) << "the run took over 60 minutes:" << report;
  const std::string clock = Probe(p.game).clock().Text();
  p.Wait(3000);
  EXPECT_EQ(Classify(p.game), RunState::kVictory);
  EXPECT_TRUE(Probe(p.game).Look().victoryCaption.shown);
  EXPECT_EQ(Probe(p.game).Look().victoryCaption.Text(),
            "OK!  恭喜获胜!\r\n\r\n您的得分: " + ScoreText(p.s.score));
  EXPECT_GT(p.s.score, 0);
  p.Wait(3000);
  EXPECT_EQ(Classify(p.game), RunState::kEndPrompt);
  EXPECT_EQ(p.Shown("prompt"), 1);
  EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);

  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  std::printf("victory run, seed %llu: virtual %s (run clock %s), real %.2f s; per level:%s\n",
              static_cast<unsigned long long>(seed),
              Clock(p.rig.scheduler.Now() - runStart).c_str(), clock.c_str(), real, report.c_str());

  // "继续" after the victory: a new run at level 1.
  p.game.Choose(EndPromptChoice::kContinue);
  EXPECT_EQ(Classify(p.game), RunState::kStartBlink);
  EXPECT_EQ(p.s.level, 1);
  EXPECT_EQ(p.s.lives, 6);
  EXPECT_EQ(p.s.score, 0);
  EXPECT_EQ(Probe(p.game).clock().Text(), "00:00");
}

TEST(WholeRunTest, FifteenLevelsToTheVictory) {
  for (uint64_t seed : {2024, 7, 99}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayToTheVictory(seed);
  }
}

TEST(WholeRunTest, SixBallsLostToTheGameOverThenBothPromptButtons) {
  for (bool carryOn : {true, false}) {
    SCOPED_TRACE(carryOn ? "继续" : "返回");
    Player p;
    p.rig.random = SeededRandom(77);
    p.game.Click(TitleButton::kStart);
    p.Wait(2000);
    for (int lost = 1; lost <= 6; ++lost) {
      ASSERT_EQ(Classify(p.game), RunState::kBallOnPaddle);
      EXPECT_EQ(p.game.Status().Panel(kLivesPanel).text, "生命: " + std::to_string(6 - lost));
      // A few seconds in play, then the paddle runs from the ball.
      p.Fly(3000);
      p.LoseBall();
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_EQ(p.s.lives, 6 - lost);
      EXPECT_EQ(p.phase(), lost == 6 ? Phase::kGameOver : Phase::kBallLost);
      p.Wait(2000);
    }
    EXPECT_TRUE(Probe(p.game).Look().gameOverCaption.shown);
    EXPECT_GT(p.s.score, 0) << "the ball broke bricks on its way";
    p.Wait(4000);
    ASSERT_EQ(Classify(p.game), RunState::kEndPrompt);
    EXPECT_EQ(p.Shown("prompt"), 1);

    if (carryOn) {
      p.Choose(EndPromptChoice::kContinue);
      EXPECT_EQ(Classify(p.game), RunState::kStartBlink);
      EXPECT_EQ(p.s.level, 1);
      EXPECT_EQ(p.s.lives, 6);
      EXPECT_EQ(p.s.score, 0);
      EXPECT_EQ(Probe(p.game).clock().Text(), "00:00");
      EXPECT_EQ(Probe(p.game).bricks().Cleared(), 0);
      EXPECT_TRUE(Probe(p.game).bricks().OnField());
      EXPECT_EQ(p.game.Status().Panel(kLivesPanel).text, "生命: 5");
      EXPECT_EQ(p.game.Status().Panel(kScorePanel).text, "分数: 0");
      EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "时间: 00:00");
      EXPECT_TRUE(p.rig.cursor.Held());
      p.Wait(2000);
      EXPECT_EQ(Classify(p.game), RunState::kBallOnPaddle);
    } else {
      p.Choose(EndPromptChoice::kReturn);
      EXPECT_EQ(Classify(p.game), RunState::kTitle);
      EXPECT_TRUE(Probe(p.game).Look().titleFrame.shown);
      EXPECT_TRUE(Probe(p.game).Look().titleCaption.shown);
      EXPECT_TRUE(Probe(p.game).Look().titleButtons.shown);
      EXPECT_TRUE(Probe(p.game).Look().startButton.enabled);
      EXPECT_FALSE(Probe(p.game).paddle().Sprite().shown);
      EXPECT_FALSE(Probe(p.game).ball().Sprite().shown);
      EXPECT_FALSE(Probe(p.game).bricks().OnField());
      EXPECT_FALSE(p.rig.cursor.Held());
      EXPECT_FALSE(p.rig.cursor.gamePointer);
      EXPECT_EQ(p.s.level, 1);
      EXPECT_EQ(p.s.score, 0);
      for (int n = kLevelPanel; n <= kClockPanel; ++n) EXPECT_EQ(p.game.Status().Panel(n).text, "");
      p.Wait(60'000);
      EXPECT_EQ(Classify(p.game), RunState::kTitle) << "nothing stirs on the title screen";
    }
    EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
  }
}

}  // namespace
}  // namespace vorlen
