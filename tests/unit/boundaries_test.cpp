// The game's rules exactly at their edges: the ball just touching the paddle's
// ends, a setting at the end of its range, the key that starts a run and no
// other. Each case sits on the line where the rule changes its answer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <vector>

#include "common/game_test.h"
#include "core/scene.h"
#include "core/settings_choice.h"
#include "fakes.h"
#include "platform/numeric.h"
#include "platform/scheduler.h"
#include "settings/config.h"

namespace vorlen {
namespace {

struct BoundariesTest : testing::GameTest {
  void SetUp() override {
    GameTest::SetUp();
    Probe(game).paddle().PlaceForStart(kWindowWidth, kWindowHeight);  // 4850..6150, top 7500
    Probe(game).ball().SetShown(true);
    Probe(game).paddle().SetShown(true);
  }
  // One tick of the ball from (left, top) with the step (dx, dy), the re-aim
  // drawing 0: returns the step it goes on with.
  std::pair<int, int> Tick(float left, float top, int dx, int dy) {
    Probe(game).ball().PlaceAt(left, top);
    Probe(game).ball().SetStep(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    rig.random.ClearQueue();
    rig.random.Push(0.0);
    Probe(game).StepBall();
    return {Probe(game).ball().DX(), Probe(game).ball().DY()};
  }
};

// The ball's span meets the paddle's when its left edge lies on the paddle's
// right end, and the paddle holds it while its top is at most 125 below the
// paddle's top; a twip further and it passes by.
TEST_F(BoundariesTest, TheBallRisesOffThePaddleUpToItsRightEndAndItsLowestReach) {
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
    EXPECT_EQ(Tick(c.left, c.top, c.dx, c.dy), c.after) << c.what;
  }
}

// A slow ball beyond its speed limit keeps a component of 1: it still finds the
// cell its leading edges reach, whichever way it creeps.
TEST_F(BoundariesTest, ABallCreepingOneTwipATickFindsItsCell) {
  Probe(game).BuildLevel(1);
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
TEST_F(BoundariesTest, NoCellLiesAboveTheFirstRowOrLeftOfTheFirstColumn) {
  Probe(game).BuildLevel(1);
  BrickField& field = Probe(game).bricks();
  Cell cell;
  EXPECT_FALSE(field.Reach(1000, 500, 100, -100, cell));  // rounds to row 0
  EXPECT_EQ(cell.row, 0);
  EXPECT_FALSE(field.Reach(-5, 1000, -100, 100, cell));  // column 0
  EXPECT_EQ(cell.col, 0);
  EXPECT_TRUE(field.Reach(0, 600, -100, -100, cell));  // row 1, column 1
}

// The brick picture by kind: 1 to 19 but 7, none for any other number, however
// far outside.
TEST_F(BoundariesTest, BrickPicturesStopAtTheEndsOfTheKinds) {
  const Pictures& pictures = game.pictures();
  for (int kind : {-1, 0, 7, 20, 21}) EXPECT_EQ(pictures.Brick(kind), nullptr) << kind;
  for (int kind : {1, 6, 8, 19}) {
    ASSERT_NE(pictures.Brick(kind), nullptr) << kind;
    EXPECT_EQ(pictures.Brick(kind)->index, kind);
  }
}

// Every brick standing on the field is drawn, down to the twelfth row that
// level 10 fills.
TEST_F(BoundariesTest, EveryBrickOfEveryLevelIsDrawnDownToTheLastRow) {
  for (int16_t level = 1; level <= kLevelCount; ++level) {
    Probe(game).BuildLevel(level);
    Scene scene;
    game.FillScene(scene);
    EXPECT_EQ(static_cast<int>(scene.bricks.size()), testing::BricksLeft(game)) << level;
  }
  Probe(game).BuildLevel(10);
  ASSERT_EQ(Probe(game).bricks().RowCount(), kGridMaxRows);
  ASSERT_NE(Probe(game).bricks().At(kGridMaxRows, 2).kind, 0);
}

// The settings dialog opens on the ball colour and paddle style in force; one
// outside its range selects no colour and the first style.
TEST_F(BoundariesTest, TheDialogPresetsSettingsAtAndBeyondTheEndsOfTheirRanges) {
  struct Case {
    int16_t colour, style;
    int16_t chosenColor;
    int listIndex;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 1, 1, 0},
      {kBallColours, kPaddleStyles, kBallColours, kPaddleStyles - 1},
      {kBallColours + 1, kPaddleStyles + 1, 0, 0},
      {-1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    Probe(game).settings().ballColor = c.colour;
    Probe(game).settings().boardStyle = c.style;
    const SettingsChoice choice = PresetFrom(game);
    EXPECT_EQ(choice.chosenColor, c.chosenColor) << c.colour;
    EXPECT_EQ(choice.listIndex, c.listIndex) << c.style;
  }
}

// A timer late by exactly one interval ticks once and is next due a whole
// interval on, as one later still is: no tick is owed for the one it missed.
TEST(SchedulerBoundaries, ATickLateByExactlyOneIntervalOwesNoOther) {
  Scheduler clock;
  int ticks = 0;
  Timer& t = clock.Create("t", 10, [&] { ++ticks; });
  t.SetEnabled(true);
  clock.RunDue(10);
  clock.RunDue(30);  // due at 20, run at 30
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(t.Due(), 40);
  clock.RunDue(30);  // the desktop wakes again at once
  EXPECT_EQ(ticks, 2);
}

// The settings file is read whatever descriptor it gets and whatever errno
// holds from earlier calls: a game started with its standard input closed
// gets descriptor 0 for it, and an interrupted call elsewhere leaves EINTR.
TEST(ConfigBoundaries, SettingsAreReadOnDescriptorZeroAndWithAStaleEintr) {
  testing::TempFolder dir;
  const std::filesystem::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {4, 7, 0, 1}));

  Settings s;
  errno = EINTR;
  ReadConfig(path, s);
  EXPECT_EQ(s, (Settings{4, 7, 0, 1})) << "errno EINTR before the read";

  errno = EINTR;
  ASSERT_TRUE(WriteConfig(path, {5, 8, 1, 0})) << "errno EINTR before the write";

  const int input = dup(STDIN_FILENO);
  ASSERT_GE(input, 0);
  close(STDIN_FILENO);
  Settings t;
  ReadConfig(path, t);
  const bool written = WriteConfig(path, {6, 9, 0, 0});
  dup2(input, STDIN_FILENO);
  close(input);
  EXPECT_EQ(t, (Settings{5, 8, 1, 0})) << "read through descriptor 0";
  EXPECT_TRUE(written) << "written through descriptor 0";
  Settings u;
  ReadConfig(path, u);
  EXPECT_EQ(u, (Settings{6, 9, 0, 0}));
}

// A line's last character is its value from 0 to 9; 9 lies outside the ranges
// of the colour, the sound and the mode, so those take their fallbacks.
TEST(ConfigBoundaries, TheDigitsZeroAndNineAtTheEndOfALine) {
  Settings s;
  ParseConfig("[Config]\r\nballColor=9\r\nboardStyle=9\r\nsoundeffect=9\r\ngamemode=9\r\n", s);
  EXPECT_EQ(s, (Settings{1, 9, 1, 1}));
  ParseConfig("[Config]\r\nballColor=0\r\nboardStyle=10\r\nsoundeffect=0\r\ngamemode=0\r\n", s);
  EXPECT_EQ(s, (Settings{1, 10, 0, 0}));
}

// A regular file that cannot be read reads as a damaged one: five empty lines.
// Reading the start of a process's own memory fails so, at once.
TEST(ConfigBoundaries, ARegularFileThatFailsToReadReadsAsDamaged) {
  ASSERT_TRUE(std::filesystem::is_regular_file("/proc/self/mem"));
  Settings s{3, 4, 1, 1};
  ReadConfig("/proc/self/mem", s);
  EXPECT_EQ(s, (Settings{1, 4, 0, 0}));
}

// A save that cannot be written whole fails with the reason the system gave,
// and leaves the old file as it was and no temporary file beside it: the
// folder missing, or the file size limit reached after one byte or after a
// part of the text.
TEST(ConfigBoundaries, ASaveCutShortFailsWithItsReasonAndKeepsTheOldFile) {
  testing::TempFolder dir;
  std::error_code why;
  EXPECT_FALSE(WriteConfig(dir.Path() / "gone" / "Config.ini", {2, 2, 1, 0}, &why));
  EXPECT_EQ(why, std::errc::no_such_file_or_directory);

  const std::filesystem::path path = dir.Path() / "Config.ini";
  ASSERT_TRUE(WriteConfig(path, {3, 4, 1, 0}));
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // write fails with EFBIG instead
  for (rlim_t bytes : {rlim_t{1}, rlim_t{20}}) {
    struct rlimit small = limit;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    why.clear();
    const bool written = WriteConfig(path, {5, 6, 0, 1}, &why);
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_FALSE(written) << bytes;
    EXPECT_EQ(why, std::errc::file_too_large) << bytes;
  }
  std::signal(SIGXFSZ, oldHandler);
  Settings s;
  ReadConfig(path, s);
  EXPECT_EQ(s, (Settings{3, 4, 1, 0}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace vorlen
