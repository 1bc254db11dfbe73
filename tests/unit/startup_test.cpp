#include <gtest/gtest.h>

#include "fakes.h"

namespace vorlen {
namespace {

using testing::TestRig;

struct StartupTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  void SetUp() override { game.Load(); }
};

TEST_F(StartupTest, StateStartsAtItsStartValues) {
  const GameState& s = game.state;
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.lives, 6);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.speedSquared, 30000);
  EXPECT_EQ(s.angleSpread, 60);
  EXPECT_EQ(s.baseX, 90);
  EXPECT_EQ(s.baseY, 90);
  EXPECT_FALSE(s.paddleLive);
  EXPECT_FALSE(s.paused);
  EXPECT_FALSE(s.gameStarted);
  EXPECT_EQ(s.clockText, "");
  EXPECT_FALSE(game.ball.Visible);
  EXPECT_FALSE(game.ImgBD.Visible);
  EXPECT_EQ(game.ImgBD.Width, 1300);
  EXPECT_EQ(game.ball.Width, 250);
  EXPECT_EQ(game.IMGNowFun.Width, 480);
  EXPECT_TRUE(game.IMGNowFun.Visible);
  EXPECT_FALSE(game.IMGNowFun.Picture);
  EXPECT_FALSE(game.Brick1[0].Visible);
  EXPECT_EQ(game.Brick1.Count(), 1u);
}

TEST_F(StartupTest, NoTimerRunsOnTheTitleScreen) {
  EXPECT_FALSE(rig.scheduler.NextDue());
  EXPECT_TRUE(game.isButton1.Enabled);
  EXPECT_TRUE(game.Frame1.Visible);
  EXPECT_TRUE(game.Frame2.Visible);
  EXPECT_TRUE(game.Label4.Visible);
}

TEST_F(StartupTest, LabelsAndFramesStandAtTheirPlaces) {
  struct Case {
    const char* name;
    const Label& label;
    float top;
    bool visible;
  } cases[] = {
      {"Label7", game.Label7, 3700, false}, {"Label9", game.Label9, 3700, false},
      {"Label2", game.Label2, 3700, false}, {"Label8", game.Label8, 4200, false},
      {"Label5", game.Label5, 4730, false}, {"Label1", game.Label1, 4800, false},
      {"Label3", game.Label3, 5080, false}, {"Label4", game.Label4, 2750, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.label.Top, c.top) << c.name;
    EXPECT_EQ(c.label.Visible, c.visible) << c.name;
    EXPECT_FLOAT_EQ(c.label.Left + c.label.Width() / 2, 11100 / 2) << c.name << " is centred";
  }
  EXPECT_FLOAT_EQ(game.Frame1.Left, 4172.5f);
  EXPECT_EQ(game.Frame1.Top, 1260);
  EXPECT_EQ(game.Frame2.Left, 3810);
  EXPECT_EQ(game.Frame2.Top, 3800);
  EXPECT_EQ(game.Label1.GetFont().name, "Arial");
}

TEST_F(StartupTest, StatusBarHasFiveFlatPanelsWithTheKeyHelp) {
  ASSERT_EQ(game.SB1.Count(), 5);
  EXPECT_EQ(game.SB1.Height, 300);
  EXPECT_EQ(game.SB1.Panel(1).Text, "F2 开始  F3 暂停  F4 返回  Esc 选项");
  EXPECT_EQ(game.SB1.Panel(1).Width, 4000);
  for (int n = 2; n <= 5; ++n) {
    EXPECT_EQ(game.SB1.Panel(n).Width, 1200);
    EXPECT_EQ(game.SB1.Panel(n).Text, "");
  }
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(game.SB1.Panel(n).Bevel);
}

TEST_F(StartupTest, WithoutConfigTheFirstBallAndPaddlePicturesShow) {
  EXPECT_EQ(game.ball.Picture, game.IMball.at(1).Picture);
  EXPECT_EQ(game.ImgBD.Picture, game.BIM.at(1).Picture);
}

TEST_F(StartupTest, PictureBanksHoldDistinctObjects) {
  EXPECT_EQ(game.IMGBrick.size(), 18u);
  EXPECT_EQ(game.IMGBrick.count(7), 0u);
  EXPECT_EQ(game.IMball.size(), 6u);
  EXPECT_EQ(game.BIM.size(), 10u);
  EXPECT_EQ(game.IMGfun.size(), 6u);
  // The template's wood picture is its own copy, not the bank's.
  EXPECT_NE(game.Brick1[0].Picture, game.IMGBrick.at(1).Picture);
  EXPECT_EQ(game.Brick1[0].Picture->bank, game.IMGBrick.at(1).Picture->bank);
  for (const auto& [k, image] : game.IMGBrick)
    for (const auto& [j, other] : game.IMGBrick)
      if (k != j) {
        EXPECT_NE(image.Picture, other.Picture);
      }
}

TEST_F(StartupTest, UnloadFreesThePointerAndWritesTheSettings) {
  game.ClipCursorToPaddleBand();
  game.SetGameCursor(0);
  ASSERT_TRUE(rig.cursor.Held());
  ASSERT_TRUE(rig.cursor.gamePointer);
  game.Unload();
  EXPECT_FALSE(rig.cursor.Held());
  EXPECT_FALSE(rig.cursor.gamePointer);
  EXPECT_TRUE(std::filesystem::exists(rig.folder.Path() / "Config.ini"));
}

}  // namespace
}  // namespace vorlen
