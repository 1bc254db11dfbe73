// Long random sequences of a player's inputs and of time passing, from fixed
// seeds, with the rules of a run checked after every single event: the flow
// of a run, the power-ups and their effects, the settings dialog and the
// About box.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <set>

#include "core/settings_choice.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Differences;
using testing::Name;
using testing::Player;
using testing::RunState;
using testing::Snapshot;

// Events per seed; raise it for a longer soak. Each seed is a test of its own,
// so that the seeds run side by side under ctest -j.
constexpr int kEventsPerSeed = 250000;
constexpr uint64_t kSeeds[] = {1, 2, 3, 4};

// The player's events and how often each comes.
enum class Event {
  kMouse,
  kFollow,
  kRally,
  kCatch,
  kClick,
  kKey,
  kTitle,
  kPopUp,
  kShortcut,
  kWait
};
constexpr double kWeights[] = {6, 6, 1, 3, 5, 1.5, 1, 3, 1, 20};

// Events that are input to the main window; a pop-up over it takes them all.
bool IsMainWindowInput(Event e) {
  return e == Event::kMouse || e == Event::kFollow || e == Event::kClick || e == Event::kKey ||
         e == Event::kTitle;
}

constexpr float kNormalWidth = 1300;
constexpr float kLongWidth = 2100;
constexpr int kDropSound = 5;
constexpr int kCatchSound = 7;

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// "MM:SS" with both fields in 00..59.
bool IsClock(const std::string& t) {
  auto digit = [](char c, char high) { return c >= '0' && c <= high; };
  return t.size() == 5 && digit(t[0], '5') && digit(t[1], '9') && t[2] == ':' && digit(t[3], '5') &&
         digit(t[4], '9');
}

class Soak {
 public:
  explicit Soak(uint64_t seed) : pick_(seed) { p_.rig.random = SeededRandom(seed * 7919 + 1); }

  void Run(int events, std::set<RunState>& seen) {
    for (int i = 0; i < events; ++i) {
      const auto event = static_cast<Event>(events_(pick_));
      // A pop-up over the main window holds its input: nothing may change.
      const bool held = p_.game.AnyPopupOpen() && IsMainWindowInput(event);
      const Snapshot before = held ? p_.Take() : Snapshot{};
      last_ = Step(event);
      // The last pop-up closed: the desktop brings the game window back in front.
      if (!p_.game.AnyPopupOpen() && !p_.rig.cursor.GameWindowInFront())
        p_.rig.cursor.BringToFront();
      if (held) {
        EXPECT_EQ(Differences(before, p_.Take()), "") << "input under a pop-up";
      }
      Check();
      seen.insert(Classify(p_.game));
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "after event " << i << ": " << last_ << " in " << Name(Classify(p_.game));
        return;
      }
    }
  }

  // Power-ups caught by kind while the paddle went after them (index 1..6).
  const std::array<int, 7>& Caught() const { return caught_; }
  int SettingsConfirmed() const { return settingsConfirmed_; }
  int AboutShown() const { return p_.Shown("about"); }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick_); }

  // One event, among those the player could make now.
  std::string Step(Event event) {
    Game& g = p_.game;
    GameState& s = p_.s;
    const bool menuOnTop = g.EscMenuOpen() && !g.SettingsOpen();
    switch (event) {
      case Event::kMouse: {
        const float x = static_cast<float>(Uniform(-500, 11600));
        g.MouseMove(x);
        return "mouse to " + std::to_string(x);
      }
      case Event::kFollow:
        p_.Follow();
        return "mouse under the ball";
      case Event::kRally:
        return Rally(Uniform(100, 2000));
      case Event::kCatch:
        return GoAfterPowerUp();
      case Event::kClick:
        g.Launch();
        return "click";
      case Event::kKey: {
        constexpr GameKey kKeys[] = {
            GameKey::kEscape, GameKey::kF2, GameKey::kF3,    GameKey::kF4,   GameKey::kSpace,
            GameKey::kLeft,   GameKey::kUp, GameKey::kRight, GameKey::kDown, GameKey::kOther};
        const GameKey key = kKeys[Uniform(0, 9)];
        g.KeyDown(key);
        return std::string("key ") + KeyName(key);
      }
      case Event::kTitle:
        // The title's buttons are there to click only on the title screen.
        if (!Probe(g).Look().titleButtons.shown) return "no title";
        switch (Uniform(0, 3)) {
          case 0:
            g.Click(TitleButton::kStart);
            return "开始游戏";
          case 1:
            g.Click(TitleButton::kSettings);
            return "游戏设置";
          case 2:
            g.Click(TitleButton::kAbout);
            return "关于游戏";
          default:
            g.Click(TitleButton::kExit);
            return "退出游戏";
        }
      case Event::kPopUp:
        if (menuOnTop) {
          switch (Uniform(0, 3)) {
            case 0:
              g.Choose(EscMenuChoice::kRestart);
              return "menu 重新开始";
            case 1:
              g.Choose(EscMenuChoice::kReturn);
              return "menu 返回";
            case 2:
              g.Choose(EscMenuChoice::kCancel);
              return "menu 取消";
            default:
              g.Choose(EscMenuChoice::kSettings);
              return "menu 设置";
          }
        }
        if (g.EndPromptOpen()) {
          if (Uniform(0, 1)) {
            g.Choose(EndPromptChoice::kContinue);
            return "prompt 继续";
          }
          g.Choose(EndPromptChoice::kReturn);
          return "prompt 返回";
        }
        if (g.SettingsOpen()) return UseSettingsDialog();
        if (Probe(g).AboutOpen()) {
          g.AboutClosed();
          return "About closed";
        }
        return "no pop-up";
      case Event::kShortcut:
        // Shortcuts to the rarer endings: one brick more passes the level; a
        // passed level leads to level 15; the clock stands a few seconds before
        // the hour, or one second before it inside a sequence.
        if (Probe(g).levelPassedTimer().Enabled() && p_.phase() != Phase::kVictory &&
            s.level < 14 && Uniform(0, 1) == 0) {
          s.level = 14;
          return "on to level 15";
        }
        if (InSequence(p_.phase()) && Probe(g).runClockTimer().Enabled() && s.level < 14 &&
            Uniform(0, 3) == 0) {
          Probe(g).SetClock(59 * 60 + 59);
          return "clock to 59:59 inside a sequence";
        }
        if (Uniform(0, 3) == 0 && Probe(g).bricks().OnField() &&
            p_.phase() != Phase::kLevelPassed) {
          Probe(g).bricks().SetToClear(static_cast<int16_t>(Probe(g).bricks().Cleared() + 1));
          return "one brick left";
        }
        if (Uniform(0, 63) == 0 && p_.phase() != Phase::kTitle) {
          Probe(g).SetClock(59 * 60 + 50 + Uniform(0, 9));
          return "clock to " + Probe(g).clock().Text();
        }
        return "no shortcut";
      case Event::kWait: {
        // Often the player goes after a power-up that is falling.
        if (Probe(g).powerUpFallTimer().Enabled() && Uniform(0, 1) == 0) return GoAfterPowerUp();
        const int ms = Uniform(0, 9) < 8 ? Uniform(1, 50) : Uniform(51, 3000);
        p_.Wait(ms);
        return "wait " + std::to_string(ms) + " ms";
      }
    }
    return "";
  }

  // The paddle goes after a falling power-up, one millisecond at a time, until
  // it is caught or lost; a catch is checked against its kind at that instant.
  std::string GoAfterPowerUp() {
    Game& g = p_.game;
    const GameState& s = p_.s;
    if (!Probe(g).powerUpFallTimer().Enabled()) {
      p_.Follow();
      return "mouse under the ball (no power-up falling)";
    }
    const int kind = p_.FallingKind();
    for (int ms = 0; ms < 2000 && Probe(g).powerUpFallTimer().Enabled(); ++ms) {
      const Before before{
          s.lives, Probe(g).powerUps().Effect(),          Probe(g).bricks().Cleared(),
          s.level, Probe(g).paddle().Sprite().size.width, p_.rig.sound.played.size()};
      p_.CatchPowerUp();
      p_.Wait(1);
      const auto& played = p_.rig.sound.played;
      for (size_t i = before.sounds; i < played.size(); ++i) {
        if (played[i] != kCatchSound) continue;
        ++caught_[kind];
        CheckCatch(kind, before);
        return "caught power-up " + std::to_string(kind);
      }
      if (ms % 10 == 9) Check();
      if (::testing::Test::HasFailure()) break;
    }
    return "went after power-up " + std::to_string(kind);
  }

  // A while of good play in steps of one main tick: the paddle under the ball,
  // or under a falling power-up while the ball is high, and a launch whenever
  // the ball rests on the paddle.
  std::string Rally(int ms) {
    Game& g = p_.game;
    for (int t = 0; t < ms; t += 10) {
      if (Probe(g).powerUps().Falling().shown && Probe(g).powerUpFallTimer().Enabled() &&
          Probe(p_.game).ball().Sprite().place.y < 4500)
        p_.CatchPowerUp();
      else
        p_.Follow();
      if (p_.ControlIsOurs() && !Probe(g).ballTimer().Enabled()) g.Launch();
      p_.Wait(10);
      Check();
      if (::testing::Test::HasFailure()) break;
    }
    return "rally of " + std::to_string(ms) + " ms";
  }

  struct Before {
    int16_t lives, activeEffect, bricksCleared, level;
    float width;
    size_t sounds;
  };

  // What a catch does, by kind, right at the tick of the catch.
  void CheckCatch(int kind, const Before& before) {
    const Game& g = p_.game;
    const GameState& s = p_.s;
    SCOPED_TRACE("catch of kind " + std::to_string(kind) + " with effect " +
                 std::to_string(before.activeEffect) + " and width " +
                 std::to_string(before.width));
    EXPECT_FALSE(Probe(g).powerUps().Falling().shown);
    EXPECT_FALSE(Probe(g).powerUpFallTimer().Enabled());
    EXPECT_EQ(Probe(g).powerUps().LastDraw(), kind);
    // Every kind but the extra ball ends the effect in force, except that a
    // long paddle outlasts the level skip and the long paddle.
    const int16_t afterReset = before.activeEffect == 3 ? 3 : 0;
    switch (kind) {
      case 1:
        EXPECT_EQ(s.lives, before.lives + 1);
        EXPECT_TRUE(Probe(g).Look().extraBallNotice.shown);
        EXPECT_TRUE(Probe(g).extraBallNoticeTimer().Enabled());
        EXPECT_EQ(Probe(g).powerUps().Effect(), before.activeEffect);
        break;
      case 2:
        EXPECT_NE(before.level, 15) << "no level skip on the last level";
        EXPECT_EQ(p_.phase(), Phase::kLevelPassed);
        EXPECT_TRUE(Probe(g).levelPassedTimer().Enabled());
        EXPECT_FALSE(Probe(g).ballTimer().Enabled());
        // The bricks left stay; the ball may have broken one in the same instant.
        EXPECT_LT(Probe(g).bricks().Cleared(), Probe(g).bricks().ToClear());
        EXPECT_LE(Probe(g).bricks().Cleared(), before.bricksCleared + 1);
        EXPECT_EQ(Probe(g).powerUps().Effect(), 0);
        break;
      case 3:
        if (before.width == kNormalWidth) {
          EXPECT_EQ(Probe(g).powerUps().Effect(), 3);
          EXPECT_TRUE(Probe(g).paddleGrowTimer().Enabled());
        } else {
          EXPECT_EQ(Probe(g).powerUps().Effect(), afterReset);
        }
        break;
      case 4:
      case 5:
        EXPECT_EQ(Probe(g).powerUps().Effect(), kind);
        if (before.activeEffect == 3 && before.width > kNormalWidth) {
          EXPECT_TRUE(Probe(g).paddleShrinkTimer().Enabled()) << "the long paddle shrinks";
        }
        break;
      case 6:
        EXPECT_EQ(Probe(g).ball().Sprite().place.y, kWindowHeight + 101);
        EXPECT_EQ(Probe(g).powerUps().Effect(), afterReset);
        break;
      default:
        ADD_FAILURE() << "a power-up of no kind";
    }
  }

  // The settings dialog opens preset from the game, and closes through "确定"
  // with a choice (sometimes the preset itself) or through cancel.
  std::string UseSettingsDialog() {
    Game& g = p_.game;
    const SettingsChoice preset = PresetFrom(g);
    EXPECT_EQ(preset.chosenColor, g.CurrentSettings().ballColor);
    EXPECT_EQ(preset.listIndex, g.CurrentSettings().boardStyle - 1);
    EXPECT_EQ(preset.soundOn, g.CurrentSettings().soundEffect == 1);
    EXPECT_EQ(preset.hardMode, g.CurrentSettings().gameMode == 1);
    EXPECT_EQ(preset.modeEnabled, p_.phase() == Phase::kTitle);
    std::string what;
    switch (Uniform(0, 3)) {
      case 0:
        what = "settings cancelled";
        break;
      case 1: {
        const Snapshot before = p_.Take();
        ApplySettings(g, preset);
        EXPECT_EQ(Differences(before, p_.Take()), "") << "confirming the preset";
        what = "settings confirmed unchanged";
        break;
      }
      default: {
        SettingsChoice c = preset;
        c.chosenColor = static_cast<int16_t>(Uniform(0, kBallColours));  // 0: none picked
        c.listIndex = Uniform(0, kPaddleStyles - 1);
        c.soundOn = Uniform(0, 1) == 1;
        c.hardMode = Uniform(0, 1) == 1;  // the locked options cannot change the mode
        const int16_t colour = g.CurrentSettings().ballColor, mode = g.CurrentSettings().gameMode,
                      effect = Probe(g).powerUps().Effect();
        const float width = Probe(g).paddle().Sprite().size.width;
        ApplySettings(g, c);
        ++settingsConfirmed_;
        EXPECT_EQ(g.CurrentSettings().ballColor, c.chosenColor != 0 ? c.chosenColor : colour);
        EXPECT_EQ(g.CurrentSettings().boardStyle, c.listIndex + 1);
        EXPECT_EQ(g.CurrentSettings().soundEffect, c.soundOn ? 1 : 0);
        EXPECT_EQ(g.CurrentSettings().gameMode,
                  p_.phase() != Phase::kTitle ? mode : (c.hardMode ? 1 : 0));
        EXPECT_EQ(Probe(g).powerUps().Effect(), effect);
        EXPECT_EQ(Probe(g).paddle().Sprite().size.width, width) << "the paddle keeps its width";
        what = "settings confirmed: colour " + std::to_string(c.chosenColor) + ", style " +
               std::to_string(c.listIndex + 1) + ", sound " + std::to_string(c.soundOn) +
               ", hard " + std::to_string(c.hardMode);
      }
    }
    g.SettingsClosed();
    return what;
  }

  void Check() {
    const Game& g = p_.game;
    const GameState& s = p_.s;
    // The bricks are on the field exactly while a level is in play.
    const Phase phase = p_.phase();
    const bool levelInPlay = phase != Phase::kTitle && phase != Phase::kEndPrompt &&
                             phase != Phase::kVictory && !Probe(g).Look().gameOverCaption.shown;
    EXPECT_EQ(Probe(g).bricks().OnField(), levelInPlay);
    if (!levelInPlay) {
      EXPECT_EQ(testing::BricksLeft(g), 0) << "bricks left standing off the field";
    }
    EXPECT_EQ(Probe(g).bricks().EmptyFieldClears(), 0);

    const int sequences = Probe(g).startBlinkTimer().Enabled() +
                          Probe(g).levelPassedTimer().Enabled() +
                          Probe(g).ballLostTimer().Enabled();
    EXPECT_LE(sequences, 1);
    EXPECT_EQ(sequences == 1, InSequence(phase)) << PhaseName(phase);

    if (Probe(g).ballTimer().Enabled()) {
      EXPECT_EQ(phase, Phase::kPlay);
      EXPECT_TRUE(Probe(g).ball().Sprite().shown);
      EXPECT_FALSE(g.AnyPopupOpen());
    }
    if (Probe(g).runClockTimer().Enabled()) {
      EXPECT_NE(s.phase.UnderMenu(), Phase::kPause);
      EXPECT_FALSE(g.EscMenuOpen());
      EXPECT_FALSE(g.EndPromptOpen());
    }
    if (phase == Phase::kTitle) {
      for (const Timer* t :
           {&Probe(g).ballTimer(), &Probe(g).startBlinkTimer(), &Probe(g).levelPassedTimer(),
            &Probe(g).ballLostTimer(), &Probe(g).pointerBandTimer(), &Probe(g).runClockTimer(),
            &Probe(g).powerUpFallTimer()})
        EXPECT_FALSE(t->Enabled()) << t->Name() << " on the title screen";
      EXPECT_TRUE(Probe(g).Look().titleButtons.shown);
      EXPECT_FALSE(Probe(g).ball().Sprite().shown);
    }
    EXPECT_FALSE(g.EscMenuOpen() && g.EndPromptOpen());
    // The settings dialog opens from the title or over the Esc menu, the About box from the title.
    if (g.SettingsOpen()) {
      EXPECT_TRUE(phase == Phase::kTitle || g.EscMenuOpen());
    }
    if (Probe(g).AboutOpen()) {
      EXPECT_EQ(phase, Phase::kTitle);
      EXPECT_FALSE(g.SettingsOpen());
    }

    // When control is the player's, the spare balls shown are the lives less the ball in play.
    if (phase == Phase::kPlay || phase == Phase::kPause || phase == Phase::kEscMenu) {
      EXPECT_EQ(g.Status().Panel(kLivesPanel).text, "生命: " + std::to_string(s.lives - 1));
    }
    if (!Probe(g).clock().Text().empty() || phase != Phase::kTitle) {
      EXPECT_TRUE(IsClock(Probe(g).clock().Text())) << Probe(g).clock().Text();
    }

    CheckSettings();
    CheckPowerUps();

    // Sounds since the last check: drops, and catches however the paddle got there.
    const auto& played = p_.rig.sound.played;
    for (size_t i = soundsSeen_; i < played.size(); ++i) {
      drops_ += played[i] == kDropSound;
      catches_ += played[i] == kCatchSound;
    }
    soundsSeen_ = played.size();

    // One prompt for each run that ends.
    const auto& shown = p_.rig.windows.shown;
    int prompts = 0;
    for (size_t i = popUpsCounted_; i < shown.size(); ++i) prompts += shown[i] == "prompt";
    popUpsCounted_ = shown.size();
    EXPECT_LE(prompts, 1);
    if (prompts > 0) {
      EXPECT_TRUE(g.EndPromptOpen());
      ++runsEnded_;
    }
    // Each run's ending, counted as it begins: a wait is shorter than either.
    if (phase != lastPhase_) {
      victories_ += phase == Phase::kVictory;
      timeOuts_ += phase == Phase::kOverTime;
    }
    lastPhase_ = phase;
  }

  // The four settings stay in range and the ball and paddle show the chosen
  // colour and style; the mode holds for the whole of a run.
  void CheckSettings() {
    const Game& g = p_.game;
    EXPECT_TRUE(InRange(g.CurrentSettings().ballColor, 1, 6)) << g.CurrentSettings().ballColor;
    EXPECT_TRUE(InRange(g.CurrentSettings().boardStyle, 1, 10)) << g.CurrentSettings().boardStyle;
    EXPECT_TRUE(InRange(g.CurrentSettings().soundEffect, 0, 1)) << g.CurrentSettings().soundEffect;
    EXPECT_TRUE(InRange(g.CurrentSettings().gameMode, 0, 1)) << g.CurrentSettings().gameMode;
    EXPECT_EQ(Probe(g).ball().Sprite().picture,
              g.pictures().balls.at(g.CurrentSettings().ballColor));
    EXPECT_EQ(Probe(g).paddle().Sprite().picture,
              g.pictures().paddles.at(g.CurrentSettings().boardStyle));
    const bool started = p_.phase() != Phase::kTitle;
    if (started && wasStarted_) {
      EXPECT_EQ(g.CurrentSettings().gameMode, modeInRun_) << "mode changed in a run";
    }
    wasStarted_ = started;
    wasEverStarted_ = wasEverStarted_ || started;
    modeInRun_ = g.CurrentSettings().gameMode;
  }

  void CheckPowerUps() {
    const Game& g = p_.game;
    const GameState& s = p_.s;
    const float width = Probe(g).paddle().Sprite().size.width;
    const int16_t effect = Probe(g).powerUps().Effect();
    EXPECT_TRUE(effect == 0 || effect == 3 || effect == 4 || effect == 5) << effect;
    EXPECT_EQ(Probe(g).powerUps().Sticky(), effect == 4);
    EXPECT_EQ(Probe(g).ball().SpeedSquared(), effect == 5 ? 15000 : 30000);
    EXPECT_EQ(Probe(g).ball().Spread(), effect == 5 ? 40 : 60);

    // The paddle is 1300 wide, long at 2100, or on a 200 step in between while it
    // grows or shrinks; it never does both at once.
    EXPECT_TRUE(width == 1300 || width == 1500 || width == 1700 || width == 1900 || width == 2100)
        << width;
    const bool growing = Probe(g).paddleGrowTimer().Enabled(),
               shrinking = Probe(g).paddleShrinkTimer().Enabled();
    EXPECT_FALSE(growing && shrinking);
    if (growing) {
      EXPECT_LT(width, kLongWidth);
    }
    if (shrinking) {
      EXPECT_GT(width, kNormalWidth);
    }
    if (!growing && !shrinking) {
      if (effect == 3) {
        // Long; or back to normal after a ball loss caught on the long paddle,
        // until the ball below the field is lost.
        EXPECT_TRUE(width == kLongWidth || Probe(g).ball().Sprite().place.y > kWindowHeight + 100)
            << width;
      } else {
        EXPECT_EQ(width, kNormalWidth);
      }
    }

    // powerUpFallTimer runs exactly while a power-up is shown and falling; a frozen game
    // (the pause, the Esc menu) keeps it shown where it stopped.
    if (Probe(g).powerUpFallTimer().Enabled()) {
      EXPECT_TRUE(Probe(g).powerUps().Falling().shown);
    }
    // Before the first drop the power-up counts as shown with no kind: nothing falls.
    const FallingPowerUp& powerUp = Probe(g).powerUps().Falling();
    if (powerUp.shown && powerUp.kind == kNoPowerUp) {
      EXPECT_FALSE(wasEverStarted_);
    }
    if (powerUp.shown && powerUp.kind != kNoPowerUp) {
      EXPECT_TRUE(Probe(g).powerUpFallTimer().Enabled() || s.phase.UnderMenu() == Phase::kPause ||
                  g.EscMenuOpen());
      const Phase phase = s.phase.UnderMenu();
      EXPECT_TRUE(phase == Phase::kPlay || phase == Phase::kPause) << PhaseName(phase);
      EXPECT_EQ(p_.FallingKind(), Probe(g).powerUps().LastDraw());
      if (s.level == 15) {
        EXPECT_NE(Probe(g).powerUps().LastDraw(), 2) << "level skip on the last level";
      }
    }
    // The "生命+1" notice shows exactly while its timer counts.
    EXPECT_EQ(Probe(g).Look().extraBallNotice.shown, Probe(g).extraBallNoticeTimer().Enabled());
  }

  Player p_;
  std::mt19937_64 pick_;
  std::discrete_distribution<int> events_{std::begin(kWeights), std::end(kWeights)};
  std::string last_;
  size_t popUpsCounted_ = 0;
  size_t soundsSeen_ = 0;
  bool wasStarted_ = false;
  bool wasEverStarted_ = false;
  int16_t modeInRun_ = 0;
  int runsEnded_ = 0;
  Phase lastPhase_ = Phase::kTitle;
  int victories_ = 0;
  int timeOuts_ = 0;
  int drops_ = 0;
  int catches_ = 0;
  int settingsConfirmed_ = 0;
  std::array<int, 7> caught_{};

 public:
  std::string Summary() const {
    std::string kinds;
    for (int k = 1; k <= 6; ++k) kinds += (k > 1 ? "/" : "") + std::to_string(caught_[k]);
    return "virtual " + std::to_string(p_.rig.scheduler.Now() / 1000) + " s, " +
           std::to_string(runsEnded_) + " runs ended, " + std::to_string(victories_) + " won, " +
           std::to_string(timeOuts_) + " out of time; " + std::to_string(drops_) +
           " power-ups dropped, " + std::to_string(catches_) + " caught, by kind when chased " +
           kinds + "; " + std::to_string(settingsConfirmed_) + " settings changes, " +
           std::to_string(AboutShown()) + " About boxes";
  }
};

class SoakTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SoakTest, RandomPlayKeepsTheRulesOfARun) {
  std::set<RunState> seen;
  Soak soak(GetParam());
  soak.Run(kEventsPerSeed, seen);
  std::printf("soak seed %llu, %d events: %s\n", static_cast<unsigned long long>(GetParam()),
              kEventsPerSeed, soak.Summary().c_str());
  if (HasFailure()) return;
  // The soak went through every state of a run, caught every kind of power-up
  // and changed the settings.
  using enum RunState;
  for (RunState state : {kTitle, kStartBlink, kBallOnPaddle, kInFlight, kPause, kLevelPassed,
                         kBallLost, kGameOver, kVictory, kEndPrompt, kEscMenu})
    EXPECT_TRUE(seen.count(state)) << Name(state) << " never reached";
  for (int kind = 1; kind <= 6; ++kind)
    EXPECT_GT(soak.Caught()[kind], 0) << "power-up " << kind << " never caught";
  EXPECT_GT(soak.SettingsConfirmed(), 0);
  EXPECT_GT(soak.AboutShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
}  // namespace vorlen
