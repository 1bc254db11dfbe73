// What a run leaves behind and what a click or a key may start: the rules
// whose only trace in the code is a call made or a condition asked, each shown
// where leaving it out would be seen.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "core/scene.h"
#include "fakes.h"
#include "platform/numeric.h"
#include "platform/scheduler.h"
#include "player.h"
#include "settings/config.h"

namespace vorlen {
namespace {

using testing::Classify;
using testing::Player;
using testing::RunState;

// The effect of a power-up caught over the paddle with the ball resting on it;
// the long paddle is left to grow to its full width.
void CatchEffect(Player& p, int kind) {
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
TEST(DroppedChecksTest, ANewRunGoesOnFreeOfTheEffectsOfTheRunLeft) {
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
  for (const Way& way : ways)
    for (const auto& effect : effects) {
      SCOPED_TRACE(std::string(way.name) + ", " + effect.name);
      Player p;
      p.ToBallOnPaddle();
      CatchEffect(p, effect.kind);
      ASSERT_FALSE(HasFatalFailure());
      way.leave(p);
      if (way.throughTitle) {
        ASSERT_EQ(Classify(p.game), RunState::kTitle);
        p.Wait(1000);
        p.game.Click(TitleButton::kStart);
        EXPECT_EQ(Probe(p.game).paddle().Sprite().size.width, kPaddleWidth) << "at the start";
      }
      ASSERT_EQ(Classify(p.game), RunState::kStartBlink);
      p.Wait(100);
      EXPECT_EQ(Probe(p.game).powerUps().Effect(), 0);
      EXPECT_FALSE(Probe(p.game).powerUps().Sticky());
      EXPECT_EQ(Probe(p.game).ball().SpeedSquared(), kNormalSpeedSquared);
      EXPECT_EQ(Probe(p.game).ball().Spread(), kNormalSpread);
      EXPECT_EQ(Probe(p.game).paddle().Sprite().size.width, kPaddleWidth);
    }
}

// The end-of-run prompt waits for the player with no timer running, after a
// game over and after the victory alike: every sequence has ended itself.
TEST(DroppedChecksTest, NothingTicksUnderTheEndOfRunPrompt) {
  for (RunState end : {RunState::kEndPrompt, RunState::kVictory}) {
    SCOPED_TRACE(Name(end));
    Player p;
    p.Reach(end);
    if (end == RunState::kVictory) p.Wait(3000);
    ASSERT_TRUE(p.game.EndPromptOpen());
    EXPECT_FALSE(p.rig.scheduler.NextDue()) << testing::Differences({}, p.Take());
  }
}

// The Esc menu opened over the pause and cancelled leaves the pause as it was:
// the ball and a falling power-up stand still until F3 sets them going.
TEST(DroppedChecksTest, TheEscMenuCancelledOverThePauseLeavesEverythingStill) {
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

// The title's buttons each do their one thing on the title screen.
TEST(DroppedChecksTest, TheTitleButtonsEachDoTheirOneThing) {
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

// A button reaching the game when its window is not in front (the second
// click of a double click, landing after the first closed the window) does
// nothing: 开始游戏 once a run is going, an Esc menu button with no Esc menu
// open or with the settings dialog over it.
TEST(DroppedChecksTest, AButtonOfAWindowNotInFrontDoesNothing) {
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
    const testing::Snapshot before = p.Take();
    c.press(p.game);
    EXPECT_EQ(testing::Differences(before, p.Take()), "");
  }
}

// What a list of the scene shows: each item's id and picture, in order.
std::vector<std::pair<int, const Picture*>> Shown(const std::vector<SceneItem>& items) {
  std::vector<std::pair<int, const Picture*>> shown;
  for (const SceneItem& item : items) shown.emplace_back(item.id, item.picture);
  return shown;
}

// The window keeps one scene and has the game fill it again for every frame:
// what it shows is always what a scene filled afresh shows, when the title
// screen has been filled many times over and when the bricks are laid out,
// hit and taken away.
TEST(DroppedChecksTest, TheSceneKeptFromFrameToFrameShowsWhatAFreshOneShows) {
  Player p;
  Scene kept;
  auto expectAsFresh = [&](const char* when) {
    p.game.FillScene(kept);
    Scene fresh;
    p.game.FillScene(fresh);
    EXPECT_EQ(Shown(kept.ground), Shown(fresh.ground)) << when;
    EXPECT_EQ(Shown(kept.bricks), Shown(fresh.bricks)) << when;
    EXPECT_EQ(Shown(kept.over), Shown(fresh.over)) << when;
  };
  expectAsFresh("the title screen");
  expectAsFresh("the title screen again");
  p.ToBallOnPaddle();
  expectAsFresh("level 1 laid out");
  ASSERT_EQ(kept.bricks.size(), 64u);
  ASSERT_TRUE(p.Play(
      60'000, [&] { return p.s.score > 0; }, &Player::Follow));
  expectAsFresh("a brick hit");
  ASSERT_LT(kept.bricks.size(), 64u);
  p.game.KeyDown(GameKey::kF4);
  expectAsFresh("the bricks taken away");
  EXPECT_TRUE(kept.bricks.empty());
}

// A setting's number has blanks and tabs around it trimmed, may carry a sign
// and an E exponent, and is refused when anything follows it or it lies
// below the least 16-bit number.
TEST(DroppedChecksTest, AWholeNumberWithTabsSignsAndExponents) {
  const struct {
    const char* text;
    std::optional<int16_t> value;
  } cases[] = {{"\t10\t", 10},
               {" \t7 ", 7},
               {"+5", 5},
               {"1E1", 10},
               {"1-2", std::nullopt},
               {"1e", std::nullopt},
               {"-32769", std::nullopt},
               {"-1e9", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseInteger16(c.text), c.value) << c.text;
}

// An empty line ends at its own line end, whichever of the three ends the
// file uses: the lines after it keep their places.
TEST(DroppedChecksTest, AnEmptySettingsLineKeepsTheLinesAfterItInPlace) {
  for (const char* text : {"[Config]\n\nboardStyle=7\nsoundeffect=0\ngamemode=1\n",
                           "[Config]\r\rboardStyle=7\rsoundeffect=0\rgamemode=1\r",
                           "[Config]\r\n\r\nboardStyle=7\r\nsoundeffect=0\r\ngamemode=1"}) {
    Settings s;
    ParseConfig(text, s);
    EXPECT_EQ(s, (Settings{1, 7, 0, 1})) << ::testing::PrintToString(std::string(text));
  }
}

// The clock driver is told of every change of a timer's running or timing,
// so that it wakes when the next tick is due, and of nothing else.
TEST(DroppedChecksTest, EveryChangeOfATimerTellsTheClockDriver) {
  Scheduler scheduler;
  int told = 0;
  scheduler.SetOnChange([&] { ++told; });
  Timer& timer = scheduler.Create("timer", 100, [] {});
  const struct {
    const char* what;
    void (*change)(Timer&);
    int told;
  } changes[] = {
      {"enabled", [](Timer& t) { t.SetEnabled(true); }, 1},
      {"enabled again", [](Timer& t) { t.SetEnabled(true); }, 0},
      {"re-timed", [](Timer& t) { t.SetInterval(50); }, 1},
      {"restarted", [](Timer& t) { t.Restart(); }, 1},
      {"disabled", [](Timer& t) { t.SetEnabled(false); }, 1},
      {"disabled again", [](Timer& t) { t.SetEnabled(false); }, 0},
  };
  for (const auto& c : changes) {
    told = 0;
    c.change(timer);
    EXPECT_EQ(told, c.told) << c.what;
  }
}

namespace fs = std::filesystem;

// The files this process has open.
int OpenFiles() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Whatever Config.ini is, reading it leaves no file open, and what cannot be
// a settings file (a folder, a named pipe, a socket) reads as a missing file:
// the first settings, with the sound on.
TEST(DroppedChecksTest, ReadingConfigIniLeavesNoFileOpenAndAnOddOneReadsAsMissing) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    Settings read;
  } cases[] = {
      {"a settings file",
       [](const fs::path& p) {
         ASSERT_TRUE(WriteConfig(p, {4, 7, 0, 1}));
       },
       {4, 7, 0, 1}},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, {1, 1, 1, 0}},
      {"a named pipe",
       [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       {1, 1, 1, 0}},
      {"a socket",
       [](const fs::path& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(p.native().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, p.c_str());
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);  // the socket's file stays
       },
       {1, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder dir;
    const fs::path path = dir.Path() / "Config.ini";
    c.make(path);
    ASSERT_FALSE(HasFatalFailure());
    const int open = OpenFiles();
    Settings s;
    for (int i = 0; i < 3; ++i) ReadConfig(path, s);
    EXPECT_EQ(s, c.read);
    EXPECT_EQ(OpenFiles(), open);
  }
}

// What a save leaves in the folder: Config.ini readable by everyone, as a
// file the player writes is, and of the old files only its own dead temporary
// files gone. A file of the player's whose name merely has their length, and
// a link named as one of them, stay however old.
TEST(DroppedChecksTest, ASaveLeavesAFileForAllToReadAndTidiesOnlyItsOwnTemporaryFiles) {
  testing::TempFolder dir;
  const fs::path own = dir.Path() / "my level notes.txt";
  const fs::path link = dir.Path() / ".Config.ini.link01";
  const fs::path stale = dir.Path() / ".Config.ini.a1B2c3";
  ASSERT_EQ(own.filename().string().size(), stale.filename().string().size());
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& p : {own, stale}) {
    std::ofstream(p) << "x";
    fs::last_write_time(p, anHourAgo);
  }
  fs::create_symlink(own.filename(), link);
  ASSERT_TRUE(WriteConfig(dir.Path() / "Config.ini", {2, 3, 1, 0}));
  EXPECT_EQ(fs::status(dir.Path() / "Config.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
}  // namespace vorlen
