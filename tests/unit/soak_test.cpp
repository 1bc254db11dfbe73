// Long random sequences of a player's inputs and of time passing, from fixed
// seeds, with the rules of a run checked after every single event.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <regex>
#include <set>

#include "player.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Name;
using testing::Player;
using testing::RunState;

// Events per seed; raise it for a longer soak.
constexpr int kEventsPerSeed = 20000;
constexpr uint64_t kSeeds[] = {1, 2, 3};

// The player's events and how often each comes.
enum class Event { kMouse, kFollow, kClick, kKey, kTitle, kPopUp, kShortcut, kWait };
constexpr double kWeights[] = {6, 4, 2, 1.5, 1, 3, 0.5, 20};

class Soak {
 public:
  explicit Soak(uint64_t seed) : pick_(seed) { p_.rig.random = SeededRandom(seed * 7919 + 1); }

  void Run(int events, std::set<RunState>& seen) {
    for (int i = 0; i < events; ++i) {
      last_ = Step();
      Check();
      seen.insert(Classify(p_.game));
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "after event " << i << ": " << last_ << " in " << Name(Classify(p_.game));
        return;
      }
    }
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick_); }

  // One event, chosen by weight among those the player could make now.
  std::string Step() {
    Game& g = p_.game;
    GameState& s = p_.s;
    const bool menuOnTop = g.EscMenuOpen() && !g.SettingsOpen();
    switch (static_cast<Event>(events_(pick_))) {
      case Event::kMouse: {
        const float x = static_cast<float>(Uniform(-500, 11600));
        g.MouseMove(x, static_cast<float>(Uniform(0, 9000)));
        return "mouse to " + std::to_string(x);
      }
      case Event::kFollow:
        p_.Follow();
        return "mouse under the ball";
      case Event::kClick:
        g.Launch();
        return "click";
      case Event::kKey: {
        constexpr int kCodes[] = {kKeyEscape, kKeyF2, kKeyF3,    kKeyF4,   kKeySpace,
                                  kKeyLeft,   kKeyUp, kKeyRight, kKeyDown, 'A'};
        const int code = kCodes[Uniform(0, 9)];
        g.KeyDown(code);
        return "key " + std::to_string(code);
      }
      case Event::kTitle:
        // The title's buttons and picture are there to click only on the title screen.
        if (!g.Frame2.Visible) return "no title";
        switch (Uniform(0, 4)) {
          case 0:
            g.StartButton_Click();
            return "开始游戏";
          case 1:
            g.SettingsButton_Click();
            return "游戏设置";
          case 2:
            g.AboutButton_Click();
            return "关于游戏";
          case 3:
            g.ExitButton_Click();
            return "退出游戏";
          default:
            g.Picture1_KeyDown(kKeyF2);
            return "F2 on the title picture";
        }
      case Event::kPopUp:
        if (menuOnTop) {
          switch (Uniform(0, 3)) {
            case 0:
              g.EscMenu_Restart();
              return "menu 重新开始";
            case 1:
              g.EscMenu_Return();
              return "menu 返回";
            case 2:
              g.EscMenu_Cancel();
              return "menu 取消";
            default:
              g.EscMenu_Settings();
              return "menu 设置";
          }
        }
        if (g.EndPromptOpen()) {
          if (Uniform(0, 1)) {
            g.EndPrompt_Continue();
            return "prompt 继续";
          }
          g.EndPrompt_Return();
          return "prompt 返回";
        }
        if (g.SettingsOpen()) {
          g.SettingsClosed();
          return "settings closed";
        }
        if (g.AboutOpen()) {
          g.AboutClosed();
          return "About closed";
        }
        return "no pop-up";
      case Event::kShortcut:
        // Shortcuts to the rarer endings: one brick more passes the level; a
        // passed level leads to level 15; the clock stands a few seconds before
        // the hour, or one second before it inside a sequence.
        if (g.TMNext.Enabled() && !s.gameWon && s.level < 14 && Uniform(0, 1) == 0) {
          s.level = 14;
          return "on to level 15";
        }
        if (s.sequenceRunning && g.TMUseTime.Enabled() && s.level < 14 && Uniform(0, 3) == 0) {
          s.clockText = "59:59";
          return "clock to 59:59 inside a sequence";
        }
        if (Uniform(0, 3) == 0 && g.BricksOnField() && !s.levelCleared) {
          s.bricksToClear = static_cast<int16_t>(s.bricksCleared + 1);
          return "one brick left";
        }
        if (Uniform(0, 63) == 0 && s.gameStarted) {
          s.clockText = "59:5" + std::to_string(Uniform(0, 9));
          return "clock to " + s.clockText;
        }
        return "no shortcut";
      case Event::kWait: {
        const int ms = Uniform(0, 9) < 8 ? Uniform(1, 50) : Uniform(51, 3000);
        p_.Wait(ms);
        return "wait " + std::to_string(ms) + " ms";
      }
    }
    return "";
  }

  void Check() {
    const Game& g = p_.game;
    const GameState& s = p_.s;
    // The bricks are on the field exactly while a level is in play.
    const bool levelInPlay = s.gameStarted && !s.runEnded && !s.gameWon && !g.Label7.Visible;
    EXPECT_EQ(g.BricksOnField(), levelInPlay);
    EXPECT_EQ(g.Brick1.Count() > 1, levelInPlay);
    EXPECT_EQ(g.EmptyFieldClears(), 0);

    const int sequences = g.Timer2.Enabled() + g.TMNext.Enabled() + g.TMsleep.Enabled();
    EXPECT_LE(sequences, 1);
    EXPECT_EQ(sequences == 1, s.sequenceRunning);

    if (g.Timer1.Enabled()) {
      EXPECT_TRUE(s.gameStarted);
      EXPECT_TRUE(g.ball.Visible);
      EXPECT_FALSE(g.AnyFormOpen());
      EXPECT_FALSE(s.paused);
    }
    if (g.TMUseTime.Enabled()) {
      EXPECT_FALSE(s.paused);
      EXPECT_FALSE(g.EscMenuOpen());
      EXPECT_FALSE(g.EndPromptOpen());
    }
    if (!s.gameStarted) {
      for (const Timer* t :
           {&g.Timer1, &g.Timer2, &g.TMNext, &g.TMsleep, &g.Timer3, &g.TMUseTime, &g.TMFun})
        EXPECT_FALSE(t->Enabled()) << t->Name() << " on the title screen";
      EXPECT_TRUE(g.Frame2.Visible);
      EXPECT_FALSE(g.ball.Visible);
    }
    EXPECT_FALSE(g.EscMenuOpen() && g.EndPromptOpen());

    // When control is the player's, the spare balls shown are the lives less the ball in play.
    if (s.gameStarted && !s.sequenceRunning && !s.runEnded) {
      EXPECT_EQ(g.SB1.Panel(3).Text, "生命: " + std::to_string(s.lives - 1));
    }

    static const std::regex kClock("[0-5][0-9]:[0-5][0-9]");
    if (!s.clockText.empty() || s.gameStarted) {
      EXPECT_TRUE(std::regex_match(s.clockText, kClock)) << s.clockText;
    }

    // One prompt for each run that ends.
    const auto& shown = p_.rig.forms.shown;
    int prompts = 0;
    for (size_t i = formsSeen_; i < shown.size(); ++i) prompts += shown[i] == "prompt";
    formsSeen_ = shown.size();
    EXPECT_LE(prompts, 1);
    if (prompts > 0) {
      EXPECT_TRUE(g.EndPromptOpen() && s.runEnded);
      ++runsEnded_;
      victories_ += s.gameWon;
      timeOuts_ += s.timeOver;
    }
  }

  Player p_;
  std::mt19937_64 pick_;
  std::discrete_distribution<int> events_{std::begin(kWeights), std::end(kWeights)};
  std::string last_;
  size_t formsSeen_ = 0;
  int runsEnded_ = 0;
  int victories_ = 0;
  int timeOuts_ = 0;

 public:
  std::string Summary() const {
    return "virtual " + std::to_string(p_.rig.scheduler.Now() / 1000) + " s, " +
           std::to_string(runsEnded_) + " runs ended, " + std::to_string(victories_) + " won, " +
           std::to_string(timeOuts_) + " out of time";
  }
};

TEST(SoakTest, RandomPlayKeepsTheRulesOfARun) {
  std::set<RunState> seen;
  for (uint64_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Soak soak(seed);
    soak.Run(kEventsPerSeed, seen);
    std::printf("soak seed %llu: %s\n", static_cast<unsigned long long>(seed),
                soak.Summary().c_str());
    if (HasFailure()) return;
  }
  // The soak went through every state of a run.
  using enum RunState;
  for (RunState state : {kTitle, kStartBlink, kBallOnPaddle, kInFlight, kPause, kLevelPassed,
                         kBallLost, kGameOver, kVictory, kEndPrompt, kEscMenu})
    EXPECT_TRUE(seen.count(state)) << Name(state) << " never reached";
}

}  // namespace
}  // namespace vorlen
