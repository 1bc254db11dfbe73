// The run clock's steps, OVER TIME, and the texts of the status bar.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Name;
using testing::Player;
using testing::RunState;

// The key-help panel text is expected unchanged in every state and after ClearStatus.
constexpr const char* kKeyHelp = "F2 开始  F3 暂停  F4 返回  Esc 选项";

// The run clock made to read `text` ("MM:SS").
void SetClock(Game& game, const std::string& text) {
  // A fatal assertion here returns only from this helper. The caller therefore checks
  // HasFatalFailure before going on.
  Probe(game).SetClock(text);
  ASSERT_EQ(Probe(game).clock().Text(), text);
}

// One tick of the clock from each text, in flight with the paddle under the
// ball; the last row runs out of time.
TEST(ClockTest, StepsAndOverTime) {
  struct Step {
    const char* from;
    const char* to;  // nullptr: OVER TIME
  } steps[] = {
      {"00:00", "00:01"}, {"00:09", "00:10"}, {"00:59", "01:00"}, {"09:59", "10:00"},
      {"12:34", "12:35"}, {"58:59", "59:00"}, {"59:58", "59:59"}, {"59:59", nullptr},
  };
  // Launching from ball-on-paddle puts the ball in flight, so the clock ticks while the ball
  // moves.
  Player p;
  p.ToBallOnPaddle();
  p.game.Launch();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.from);
    SetClock(p.game, step.from);
    ASSERT_FALSE(HasFatalFailure());
    // This is the scheduler time at which the next clock tick fires.
    const int64_t due = Probe(p.game).runClockTimer().Due();
    // Play runs until 10 before the tick, with Follow keeping the paddle under the ball so no ball
    // is lost. The predicate never ends play early. AdvanceTo then fires the tick itself, so
    // "59:58" becomes "59:59".
    p.Play(
        due - 10 - p.rig.scheduler.Now(), [] { return false; }, &Player::Follow);
    p.rig.scheduler.AdvanceTo(due);
    if (step.to) {
      EXPECT_EQ(Probe(p.game).clock().Text(), step.to);
      EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, std::string("时间: ") + step.to);
      EXPECT_TRUE(Probe(p.game).runClockTimer().Enabled());
      EXPECT_FALSE(Probe(p.game).Look().timeOverCaption.shown);
      continue;
    }
    // Only the "59:59" step reaches here. Its tick ends the run instead of showing "60:00".
    EXPECT_TRUE(Probe(p.game).Look().timeOverCaption.shown);
    EXPECT_EQ(p.phase(), Phase::kOverTime);
    EXPECT_FALSE(p.s.paddleLive);
    EXPECT_FALSE(Probe(p.game).ballTimer().Enabled()) << "the ball stops";
    EXPECT_FALSE(Probe(p.game).runClockTimer().Enabled());
    EXPECT_EQ(Probe(p.game).clock().Text(), "59:59");
    EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "时间: 59:59")
        << "the last time shown stays";
    const float ballLeft = Probe(p.game).ball().Sprite().place.x,
                paddleLeft = Probe(p.game).paddle().Sprite().place.x;
    // The mouse is moved to the side away from the paddle. A paddle that still followed the mouse
    // would then show up as a change in its place.
    p.game.MouseMove(paddleLeft < 5000 ? 9000 : 1000);
    // For 1999 ms nothing moves and the last clock text stays. At the 2000th ms the OVER TIME
    // caption gives way to GAME OVER and the clock panel empties.
    p.Wait(1999);
    EXPECT_EQ(Probe(p.game).ball().Sprite().place.x, ballLeft);
    EXPECT_EQ(Probe(p.game).paddle().Sprite().place.x, paddleLeft);
    EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "时间: 59:59");
    p.Wait(1);
    EXPECT_FALSE(Probe(p.game).Look().timeOverCaption.shown);
    EXPECT_TRUE(Probe(p.game).Look().gameOverCaption.shown) << "GAME  OVER in its place";
    EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "");
  }
}

TEST(ClockTest, ClockStandsStillInThePauseAndUnderTheMenu) {
  // Each key is tried in a fresh Player: F3 pauses the game, and Escape opens the menu.
  const GameKey keys[] = {GameKey::kF3, GameKey::kEscape};
  for (GameKey key : keys) {
    Player p;
    p.ToBallOnPaddle();
    // 4500 ms of play reads "00:04". The half second left over is dropped at the pause, as the
    // checks below show.
    p.Wait(4500);
    ASSERT_EQ(Probe(p.game).clock().Text(), "00:04");
    p.game.KeyDown(key);
    p.Wait(10'000);
    EXPECT_EQ(Probe(p.game).clock().Text(), "00:04") << KeyName(key);
    if (key == GameKey::kF3)
      p.game.KeyDown(GameKey::kF3);
    else
      p.Choose(EscMenuChoice::kCancel);
    // A fresh second starts at the resume.
    p.Wait(999);
    EXPECT_EQ(Probe(p.game).clock().Text(), "00:04") << KeyName(key);
    p.Wait(1);
    EXPECT_EQ(Probe(p.game).clock().Text(), "00:05") << KeyName(key);
  }
}

TEST(ClockTest, NewRunShowsItsStartValues) {
  Player p;
  // The loop treats kLevelPanel through kClockPanel as one contiguous range of panel numbers.
  for (int n = kLevelPanel; n <= kClockPanel; ++n)
    EXPECT_EQ(p.game.Status().Panel(n).text, "") << "title screen";
  p.StartRun();
  EXPECT_EQ(p.game.Status().Panel(kLevelPanel).text, "第 1 关");
  EXPECT_EQ(p.game.Status().Panel(kLivesPanel).text, "生命: 5");
  EXPECT_EQ(p.game.Status().Panel(kScorePanel).text, "分数: 0");
  EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "时间: 00:00");
}

TEST(ClockTest, LevelTwelveCarriesTheRunOver) {
  Player p;
  p.StartRun();
  // Each pass plays 2000 ms, passes the level and waits 3000 ms. Eleven passes carry the run from
  // level 1 to level 12.
  for (int level = 1; level < 12; ++level) {
    p.Wait(2000);
    p.PassLevel();
    p.Wait(3000);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_EQ(p.s.level, 12);
  EXPECT_EQ(p.game.Status().Panel(kLevelPanel).text, "第 12 关");
  EXPECT_EQ(p.game.Status().Panel(kLivesPanel).text, "生命: 5");
  EXPECT_EQ(p.game.Status().Panel(kScorePanel).text, "分数: " + std::to_string(p.s.score));
  // Eleven passed levels give a score of at least 110.
  EXPECT_GE(p.s.score, 110);
  EXPECT_EQ(p.game.Status().Panel(kClockPanel).text, "时间: " + Probe(p.game).clock().Text());
  EXPECT_NE(Probe(p.game).clock().Text(), "00:00");
}

TEST(ClockTest, KeyHelpStaysInEveryState) {
  using enum RunState;
  for (RunState state :
       {kTitle, kTitleAfterFlight, kTitleAfterGameOver, kStartBlink, kBallOnPaddle, kInFlight,
        kPause, kLevelPassed, kBallLost, kGameOver, kVictory, kEndPrompt, kEscMenu}) {
    Player p;
    p.Reach(state);
    EXPECT_EQ(p.game.Status().Panel(kKeyHelpPanel).text, kKeyHelp) << Name(state);
    // The three title states, victory and the end prompt show empty run panels. Every other state
    // shows them filled.
    const bool runPanels = state != kTitle && state != kTitleAfterFlight &&
                           state != kTitleAfterGameOver && state != kVictory && state != kEndPrompt;
    EXPECT_EQ(p.game.Status().Panel(kLevelPanel).text.empty(), !runPanels) << Name(state);
  }
}

TEST(ClockTest, ClearStatusEmptiesTheRunPanels) {
  Player p;
  p.ToBallOnPaddle();
  Probe(p.game).ClearStatus();
  EXPECT_EQ(p.game.Status().Panel(kKeyHelpPanel).text, kKeyHelp);
  for (int n = kLevelPanel; n <= kClockPanel; ++n)
    EXPECT_EQ(p.game.Status().Panel(n).text, "") << n;
}

// The panels and the victory text show numbers as plain digits, however large
// the score grows.
TEST(ClockTest, NumbersShowAsPlainDigits) {
  struct Case {
    int32_t score;
    const char* text;
  } cases[] = {
      {0, "0"},           {10, "10"},           {17040, "17040"},       {99990, "99990"},
      {100000, "100000"}, {1234560, "1234560"}, {16777216, "16777216"}, {1000000000, "1000000000"},
  };
  Player p;
  p.ToBallOnPaddle();
  for (const Case& c : cases) {
    p.s.score = c.score;
    Probe(p.game).ShowScore();
    EXPECT_EQ(p.game.Status().Panel(kScorePanel).text, std::string("分数: ") + c.text);
    EXPECT_EQ(VictoryText(c.score), std::string("OK!  恭喜获胜!\r\n\r\n您的得分: ") + c.text);
  }
  p.s.level = 15;
  // Lives set to 11 are expected to show as "生命: 10".
  p.s.lives = 11;
  Probe(p.game).ShowLevelAndLives();
  EXPECT_EQ(p.game.Status().Panel(kLevelPanel).text, "第 15 关");
  EXPECT_EQ(p.game.Status().Panel(kLivesPanel).text, "生命: 10");
}

}  // namespace
}  // namespace vorlen
