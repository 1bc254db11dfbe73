// What every key and the click do in every state of a run, and the pause and
// the Esc menu coming back exactly to where they were opened.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "player.h"

namespace vorlen {
namespace {

using testing::BricksLeft;
using testing::Classify;
using testing::Differences;
using testing::Name;
using testing::Player;
using testing::RunState;
using testing::Snapshot;

// The run clock made to read `text` ("MM:SS").
void SetClock(Game& game, const std::string& text) {
  Probe(game).SetClock(text);
  ASSERT_EQ(Probe(game).clock().Text(), text);
}

enum class Input { kEsc, kF2, kF3, kF4, kSpace, kClick, kUp, kDown, kLeft, kRight, kOther };
constexpr Input kInputs[] = {Input::kEsc,   Input::kF2,    Input::kF3,   Input::kF4,
                             Input::kSpace, Input::kClick, Input::kUp,   Input::kDown,
                             Input::kLeft,  Input::kRight, Input::kOther};
const char* const kInputNames[] = {"Esc", "F2",   "F3",   "F4",    "Space",      "click",
                                   "Up",  "Down", "Left", "Right", "another key"};

void Apply(Game& game, Input input) {
  // The click's place holds no key.
  constexpr GameKey kKeys[] = {GameKey::kEscape, GameKey::kF2,    GameKey::kF3,   GameKey::kF4,
                               GameKey::kSpace,  GameKey::kOther, GameKey::kUp,   GameKey::kDown,
                               GameKey::kLeft,   GameKey::kRight, GameKey::kOther};
  if (input == Input::kClick)
    game.Launch();
  else
    game.KeyDown(kKeys[static_cast<int>(input)]);
}

// What an input is to do: nothing (every part of the snapshot as it was), lead
// to another state, or step the ball colour or paddle style by one.
struct Effect {
  std::optional<RunState> to;
  const char* setting = nullptr;  // "ballColor" or "boardStyle"
  int step = 0;
};
constexpr Effect _{};
constexpr Effect To(RunState s) {
  return {s};
}
constexpr Effect Colour(int step) {
  return {std::nullopt, "ballColor", step};
}
constexpr Effect Style(int step) {
  return {std::nullopt, "boardStyle", step};
}

struct Row {
  RunState state;
  Effect effects[std::size(kInputs)];
};

using enum RunState;
// clang-format off
const Row kInputTable[] = {
  //                       Esc           F2               F3             F4          Space          click          Up          Down       Left       Right     other
  {kTitle,              {_,            To(kStartBlink), _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kTitleAfterFlight,   {_,            To(kStartBlink), _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kTitleAfterGameOver, {_,            To(kStartBlink), _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kStartBlink,         {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kBallOnPaddle,       {To(kEscMenu), _,               To(kPause),    To(kTitle), To(kInFlight), To(kInFlight), Colour(-1), Colour(1), Style(-1), Style(1), _}},
  {kInFlight,           {To(kEscMenu), _,               To(kPause),    To(kTitle), _,             _,             Colour(-1), Colour(1), Style(-1), Style(1), _}},
  {kPause,              {To(kEscMenu), _,               To(kInFlight), To(kTitle), _,             _,             _,          _,         _,         _,        _}},
  {kLevelPassed,        {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kBallLost,           {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kGameOver,           {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kOverTime,           {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kVictory,            {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kEndPrompt,          {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
  {kEscMenu,            {_,            _,               _,             _,          _,             _,             _,          _,         _,         _,        _}},
};
// clang-format on

TEST(KeysTest, EveryInputInEveryState) {
  for (const Row& row : kInputTable) {
    for (Input input : kInputs) {
      const Effect& effect = row.effects[static_cast<int>(input)];
      SCOPED_TRACE(std::string(Name(row.state)) + ", " + kInputNames[static_cast<int>(input)]);
      Player p;
      // Middle settings, so that every arrow has room to step.
      Probe(p.game).settings().ballColor = 3;
      Probe(p.game).settings().boardStyle = 5;
      Probe(p.game).ball().SetPicture(p.game.pictures().balls.at(3));
      Probe(p.game).paddle().SetPicture(p.game.pictures().paddles.at(5));
      p.Reach(row.state);
      ASSERT_FALSE(HasFatalFailure());

      const Snapshot before = p.Take();
      Apply(p.game, input);
      Snapshot after = p.Take();

      EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
      if (effect.to) {
        EXPECT_EQ(Classify(p.game), *effect.to) << Differences(before, after);
      } else if (effect.setting) {
        const bool colour = std::string(effect.setting) == "ballColor";
        const int was = std::stoi(before.at(effect.setting));
        EXPECT_EQ(after.at(effect.setting), std::to_string(was + effect.step));
        EXPECT_EQ(after.at(colour ? "ballPicture" : "paddlePicture"),
                  std::to_string(was + effect.step));
        after[effect.setting] = before.at(effect.setting);
        after[colour ? "ballPicture" : "paddlePicture"] =
            before.at(colour ? "ballPicture" : "paddlePicture");
        EXPECT_EQ(Differences(before, after), "");
      } else {
        EXPECT_EQ(Differences(before, after), "") << "the input is to change nothing";
      }
    }
  }
}

TEST(KeysTest, ArrowsStopAtTheEndsOfTheirRanges) {
  struct Case {
    GameKey key;
    int16_t colour, style;
  } cases[] = {{GameKey::kUp, 1, 5},
               {GameKey::kDown, 6, 5},
               {GameKey::kLeft, 3, 1},
               {GameKey::kRight, 3, 10}};
  for (const Case& c : cases) {
    Player p;
    p.Reach(RunState::kBallOnPaddle);
    Probe(p.game).settings().ballColor = c.colour;
    Probe(p.game).settings().boardStyle = c.style;
    const Snapshot before = p.Take();
    p.game.KeyDown(c.key);
    EXPECT_EQ(Differences(before, p.Take()), "") << KeyName(c.key);
  }
}

TEST(KeysTest, ArrowsStepTheLookUpToTheEnds) {
  struct Case {
    GameKey key;
    int16_t colour, style;  // before
    int16_t colourAfter, styleAfter;
  } cases[] = {
      {GameKey::kDown, 5, 5, 6, 5},
      {GameKey::kUp, 2, 5, 1, 5},
      {GameKey::kRight, 3, 9, 3, 10},
      {GameKey::kLeft, 3, 2, 3, 1},
  };
  for (const Case& c : cases) {
    Player p;
    p.Reach(RunState::kBallOnPaddle);
    Probe(p.game).settings().ballColor = c.colour;
    Probe(p.game).settings().boardStyle = c.style;
    p.game.KeyDown(c.key);
    EXPECT_EQ(p.game.CurrentSettings().ballColor, c.colourAfter) << KeyName(c.key);
    EXPECT_EQ(p.game.CurrentSettings().boardStyle, c.styleAfter) << KeyName(c.key);
    if (c.key == GameKey::kUp || c.key == GameKey::kDown)
      EXPECT_EQ(Probe(p.game).ball().Sprite().picture, p.game.pictures().balls.at(c.colourAfter))
          << KeyName(c.key);
    else
      EXPECT_EQ(Probe(p.game).paddle().Sprite().picture, p.game.pictures().paddles.at(c.styleAfter))
          << KeyName(c.key);
  }
}

// F3, F3 and Esc then "取消" each come back to the very state they left: the
// ball on the paddle stays there, a ball in flight flies on with its step, and
// a game paused before the menu is still paused after it.
struct RoundTrip {
  const char* name;
  RunState from;
  void (*go)(Player&);
};

void PauseAndResume(Player& p) {
  p.game.KeyDown(GameKey::kF3);
  p.Wait(5000);
  p.game.MouseMove(0);  // the paddle is frozen
  p.game.Launch();      // and the launch refused
  p.game.KeyDown(GameKey::kF3);
}

void MenuAndCancel(Player& p) {
  p.game.KeyDown(GameKey::kEscape);
  ASSERT_TRUE(p.game.EscMenuOpen());
  p.Wait(5000);
  p.game.MouseMove(0);
  p.Choose(EscMenuChoice::kCancel);
}

TEST(KeysTest, PauseAndMenuComeBackExactly) {
  const RoundTrip trips[] = {
      {"F3 F3 on the paddle", RunState::kBallOnPaddle, PauseAndResume},
      {"F3 F3 in flight", RunState::kInFlight, PauseAndResume},
      {"menu on the paddle", RunState::kBallOnPaddle, MenuAndCancel},
      {"menu in flight", RunState::kInFlight, MenuAndCancel},
      {"menu over the pause", RunState::kPause, MenuAndCancel},
  };
  for (const RoundTrip& trip : trips) {
    SCOPED_TRACE(trip.name);
    Player p;
    p.Reach(trip.from);
    Snapshot before = p.Take();
    const int64_t due = Probe(p.game).ballTimer().Due() - p.rig.scheduler.Now();
    trip.go(p);
    Snapshot after = p.Take();
    after.erase("pop-ups shown");
    before.erase("pop-ups shown");
    EXPECT_EQ(Differences(before, after), "");
    EXPECT_EQ(Classify(p.game), trip.from);

    if (trip.from == RunState::kInFlight) {
      // The flight goes on one full tick later, with the same step.
      const float left = Probe(p.game).ball().Sprite().place.x,
                  top = Probe(p.game).ball().Sprite().place.y;
      p.Wait(9);
      EXPECT_EQ(Probe(p.game).ball().Sprite().place.x, left)
          << "a fresh interval, not the " << due << " ms left";
      p.Wait(1);
      EXPECT_EQ(Probe(p.game).ball().Sprite().place.x, left + Probe(p.game).ball().DX());
      EXPECT_EQ(Probe(p.game).ball().Sprite().place.y, top + Probe(p.game).ball().DY());
    }
    if (trip.from == RunState::kPause) {
      const std::string clock = Probe(p.game).clock().Text();
      const float paddle = Probe(p.game).paddle().Sprite().place.x;
      p.Wait(3000);
      p.game.MouseMove(0);
      EXPECT_EQ(Probe(p.game).clock().Text(), clock) << "the clock stays stopped";
      EXPECT_EQ(Probe(p.game).paddle().Sprite().place.x, paddle) << "the paddle stays frozen";
      EXPECT_TRUE(Probe(p.game).Look().pauseCaption.shown);
      p.game.KeyDown(GameKey::kF3);
      EXPECT_EQ(Classify(p.game), RunState::kInFlight);
    }
  }
}

// The Esc menu opened over the pause and cancelled leaves the pause as it was:
// the ball and a falling power-up stand still until F3 sets them going.
TEST(KeysTest, TheEscMenuCancelledOverThePauseLeavesEverythingStill) {
  Player p;
  p.Reach(RunState::kInFlight);
  Probe(p.game).DropPowerUp(1, 3000, 2000);
  p.game.KeyDown(GameKey::kF3);
  p.game.KeyDown(GameKey::kEscape);
  p.Choose(EscMenuChoice::kCancel);
  ASSERT_EQ(Classify(p.game), RunState::kPause);
  const Place ball = Probe(p.game).ball().Sprite().place;
  const Place powerUp = Probe(p.game).powerUps().Falling().place;
  p.Wait(500);
  EXPECT_EQ(Probe(p.game).ball().Sprite().place, ball);
  EXPECT_EQ(Probe(p.game).powerUps().Falling().place, powerUp);
  p.game.KeyDown(GameKey::kF3);
  p.Wait(100);
  EXPECT_NE(Probe(p.game).ball().Sprite().place, ball);
  EXPECT_NE(Probe(p.game).powerUps().Falling().place, powerUp);
}

TEST(KeysTest, F4WhilePausedLeavesNoPauseBehind) {
  Player p;
  p.Reach(RunState::kPause);
  p.game.KeyDown(GameKey::kF4);
  EXPECT_EQ(Classify(p.game), RunState::kTitle);
  EXPECT_FALSE(Probe(p.game).Look().pauseCaption.shown);
  EXPECT_EQ(p.phase(), Phase::kTitle);
  EXPECT_FALSE(Probe(p.game).bricks().OnField());
  EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);

  p.game.Click(TitleButton::kStart);
  EXPECT_FALSE(Probe(p.game).Look().pauseCaption.shown);
  p.Wait(2000);
  EXPECT_EQ(Classify(p.game), RunState::kBallOnPaddle);
  EXPECT_TRUE(p.s.paddleLive);
  p.game.Launch();
  EXPECT_EQ(Classify(p.game), RunState::kInFlight);
}

// The title's buttons each do their one thing on the title screen.
TEST(KeysTest, TheTitleButtonsEachDoTheirOneThing) {
  const struct {
    TitleButton button;
    const char* asked;  // what the desktop is asked to show, or "close"
  } buttons[] = {{TitleButton::kSettings, "settings"},
                 {TitleButton::kAbout, "about"},
                 {TitleButton::kExit, "close"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.asked);
    Player p;
    p.game.Click(b.button);
    ASSERT_FALSE(p.rig.windows.shown.empty());
    EXPECT_EQ(p.rig.windows.shown.back(), b.asked);
    EXPECT_EQ(Classify(p.game), RunState::kTitle);
  }
  Player p;
  p.game.Click(TitleButton::kStart);
  EXPECT_EQ(Classify(p.game), RunState::kStartBlink);
}

// The Esc menu's buttons, opened with the ball in flight.
TEST(KeysTest, EscMenuButtons) {
  struct Case {
    const char* name;
    EscMenuChoice button;
    RunState to;
  } cases[] = {
      {"重新开始", EscMenuChoice::kRestart, RunState::kStartBlink},
      {"返回", EscMenuChoice::kReturn, RunState::kTitle},
      {"取消", EscMenuChoice::kCancel, RunState::kInFlight},
      {"设置", EscMenuChoice::kSettings, RunState::kEscMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player p;
    p.ToBallOnPaddle();
    p.Fly(100);
    p.s.score = 120;  // as if bricks had gone
    p.s.lives = 3;
    SetClock(p.game, "04:31");
    ASSERT_FALSE(HasFatalFailure());
    p.game.KeyDown(GameKey::kEscape);
    EXPECT_FALSE(p.rig.cursor.Held()) << "the pointer is free while the menu is open";
    p.Choose(c.button);
    EXPECT_EQ(Classify(p.game), c.to);
    // Play goes on under the band from the moment the game window is back in
    // front, though the band was asked for while the menu was still in front.
    EXPECT_EQ(p.rig.cursor.Held(), c.to == RunState::kStartBlink || c.to == RunState::kInFlight);
    EXPECT_EQ(Probe(p.game).bricks().EmptyFieldClears(), 0);
    EXPECT_EQ(Probe(p.game).bricks().OnField(), c.to != RunState::kTitle);
    if (c.to == RunState::kStartBlink) {
      EXPECT_EQ(p.s.level, 1);
      EXPECT_EQ(p.s.lives, 6);
      EXPECT_EQ(p.s.score, 0);
      EXPECT_EQ(Probe(p.game).clock().Text(), "00:00");
      EXPECT_EQ(Probe(p.game).bricks().Cleared(), 0);
      EXPECT_EQ(Probe(p.game).bricks().RowCount(), 8) << "one level of bricks";
      EXPECT_EQ(BricksLeft(p.game), 64) << "one level of bricks";
    }
    if (c.to == RunState::kEscMenu) {
      EXPECT_TRUE(p.game.SettingsOpen());
      EXPECT_EQ(p.rig.windows.shown.back(), "settings");
      p.game.SettingsClosed();
      EXPECT_TRUE(p.game.EscMenuOpen()) << "the menu stays open under the settings";
    }
  }
}

// "重新开始" on level 2, with its eleven rows: level 1 starts with its own
// eight rows only, nothing of level 2 is left on the field.
TEST(KeysTest, RestartFromALongerLevelLeavesOnlyLevelOne) {
  Player p;
  p.ToBallOnPaddle();
  p.PassLevel();
  p.Wait(3000 + 2000);  // level passed, then level 2's start blink
  ASSERT_EQ(p.s.level, 2);
  ASSERT_EQ(Probe(p.game).bricks().RowCount(), 11);
  p.Fly(100);
  p.game.KeyDown(GameKey::kEscape);
  p.Choose(EscMenuChoice::kRestart);
  EXPECT_EQ(p.s.level, 1);
  EXPECT_EQ(Probe(p.game).bricks().RowCount(), 8);
  EXPECT_EQ(BricksLeft(p.game), 64) << "level 1's 64 bricks";
  for (int row = 9; row <= 11; ++row)
    for (int col = 1; col <= 8; ++col)
      EXPECT_TRUE(Probe(p.game).bricks().At(row, col) == Brick{}) << row << "," << col;
}

// While a pop-up window stands over the main window, the main window takes no
// key and no click, on the title screen as during a run.
TEST(KeysTest, NoInputReachesTheMainWindowUnderAPopUp) {
  struct PopUp {
    const char* name;
    void (*open)(Player&);
  } popUps[] = {
      {"settings from the title", [](Player& p) { p.game.Click(TitleButton::kSettings); }},
      {"About from the title", [](Player& p) { p.game.Click(TitleButton::kAbout); }},
      {"settings over the Esc menu",
       [](Player& p) {
         p.Reach(RunState::kBallOnPaddle);
         p.game.KeyDown(GameKey::kEscape);
         p.game.Choose(EscMenuChoice::kSettings);
       }},
      {"the Esc menu", [](Player& p) { p.Reach(RunState::kEscMenu); }},
      {"the end-of-run prompt", [](Player& p) { p.Reach(RunState::kEndPrompt); }},
  };
  struct Click {
    const char* name;
    void (*click)(Game&);
  } clicks[] = {
      {"开始游戏", [](Game& g) { g.Click(TitleButton::kStart); }},
      {"游戏设置", [](Game& g) { g.Click(TitleButton::kSettings); }},
      {"关于游戏", [](Game& g) { g.Click(TitleButton::kAbout); }},
      {"退出游戏", [](Game& g) { g.Click(TitleButton::kExit); }},
      {"F2", [](Game& g) { g.KeyDown(GameKey::kF2); }},
      {"Esc", [](Game& g) { g.KeyDown(GameKey::kEscape); }},
      {"F3", [](Game& g) { g.KeyDown(GameKey::kF3); }},
      {"F4", [](Game& g) { g.KeyDown(GameKey::kF4); }},
      {"Space", [](Game& g) { g.KeyDown(GameKey::kSpace); }},
      {"Down", [](Game& g) { g.KeyDown(GameKey::kDown); }},
      {"click on the field", [](Game& g) { g.Launch(); }},
  };
  for (const PopUp& popUp : popUps)
    for (const Click& click : clicks) {
      SCOPED_TRACE(std::string(popUp.name) + ", " + click.name);
      Player p;
      popUp.open(p);
      const Snapshot before = p.Take();
      click.click(p.game);
      EXPECT_EQ(Differences(before, p.Take()), "");
    }
}

// A button reaching the game when its window is not in front (the second
// click of a double click, landing after the first closed the window) does
// nothing: 开始游戏 once a run is going, an Esc menu button with no Esc menu
// open or with the settings dialog over it.
TEST(KeysTest, AButtonOfAWindowNotInFrontDoesNothing) {
  const struct {
    const char* what;
    RunState state;
    bool settingsOverTheMenu;
    void (*press)(Game&);
  } cases[] = {
      {"开始游戏 in the start blink", RunState::kStartBlink, false,
       [](Game& g) { g.Click(TitleButton::kStart); }},
      {"开始游戏 with the ball on the paddle", RunState::kBallOnPaddle, false,
       [](Game& g) { g.Click(TitleButton::kStart); }},
      {"开始游戏 in flight", RunState::kInFlight, false,
       [](Game& g) { g.Click(TitleButton::kStart); }},
      {"开始游戏 in the pause", RunState::kPause, false,
       [](Game& g) { g.Click(TitleButton::kStart); }},
      {"重新开始 on the title", RunState::kTitle, false,
       [](Game& g) { g.Choose(EscMenuChoice::kRestart); }},
      {"重新开始 in flight", RunState::kInFlight, false,
       [](Game& g) { g.Choose(EscMenuChoice::kRestart); }},
      {"返回 in the pause", RunState::kPause, false,
       [](Game& g) { g.Choose(EscMenuChoice::kReturn); }},
      {"重新开始 under the settings", RunState::kEscMenu, true,
       [](Game& g) { g.Choose(EscMenuChoice::kRestart); }},
      {"取消 under the settings", RunState::kEscMenu, true,
       [](Game& g) { g.Choose(EscMenuChoice::kCancel); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player p;
    p.Reach(c.state);
    if (c.settingsOverTheMenu) p.game.Choose(EscMenuChoice::kSettings);
    const Snapshot before = p.Take();
    c.press(p.game);
    EXPECT_EQ(Differences(before, p.Take()), "");
  }
}

}  // namespace
}  // namespace vorlen
