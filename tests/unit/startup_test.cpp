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
  EXPECT_FALSE(game.paddle.Visible);
  EXPECT_EQ(game.paddle.Width, 1300);
  EXPECT_EQ(game.ball.Width, 250);
  EXPECT_EQ(game.fallingPowerUp.Width, 480);
  EXPECT_TRUE(game.fallingPowerUp.Visible);
  EXPECT_FALSE(game.fallingPowerUp.Picture);
  EXPECT_FALSE(game.brickField[0].Visible);
  EXPECT_EQ(game.brickField.Count(), 1u);
}

TEST_F(StartupTest, NoTimerRunsOnTheTitleScreen) {
  EXPECT_FALSE(rig.scheduler.NextDue());
  EXPECT_TRUE(game.startButton.Enabled);
  EXPECT_TRUE(game.titleFrame.Visible);
  EXPECT_TRUE(game.titleButtons.Visible);
  EXPECT_TRUE(game.titleCaption.Visible);
}

TEST_F(StartupTest, LabelsAndFramesStandAtTheirPlaces) {
  struct Case {
    const char* name;
    const Label& label;
    float top;
    bool visible;
  } cases[] = {
      {"gameOverCaption", game.gameOverCaption, 3700, false},
      {"victoryCaption", game.victoryCaption, 3700, false},
      {"timeOverCaption", game.timeOverCaption, 3700, false},
      {"levelPassedCaption", game.levelPassedCaption, 4200, false},
      {"pauseCaption", game.pauseCaption, 4730, false},
      {"startCaption", game.startCaption, 4800, false},
      {"extraBallNotice", game.extraBallNotice, 5080, false},
      {"titleCaption", game.titleCaption, 2750, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.label.Top, c.top) << c.name;
    EXPECT_EQ(c.label.Visible, c.visible) << c.name;
    EXPECT_FLOAT_EQ(c.label.Left + c.label.Width() / 2, 11100 / 2) << c.name << " is centred";
  }
  EXPECT_FLOAT_EQ(game.titleFrame.Left, 4172.5f);
  EXPECT_EQ(game.titleFrame.Top, 1260);
  EXPECT_EQ(game.titleButtons.Left, 3810);
  EXPECT_EQ(game.titleButtons.Top, 3800);
  EXPECT_EQ(game.startCaption.GetFont().name, "Arial");
}

TEST_F(StartupTest, StatusBarHasFiveFlatPanelsWithTheKeyHelp) {
  ASSERT_EQ(game.statusBar.Count(), 5);
  EXPECT_EQ(game.statusBar.Height, 300);
  EXPECT_EQ(game.statusBar.Panel(1).Text, "F2 开始  F3 暂停  F4 返回  Esc 选项");
  EXPECT_EQ(game.statusBar.Panel(1).Width, 4000);
  for (int n = 2; n <= 5; ++n) {
    EXPECT_EQ(game.statusBar.Panel(n).Width, 1200);
    EXPECT_EQ(game.statusBar.Panel(n).Text, "");
  }
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(game.statusBar.Panel(n).Bevel);
}

TEST_F(StartupTest, WithoutConfigTheFirstBallAndPaddlePicturesShow) {
  EXPECT_EQ(game.ball.Picture, game.ballPictures.at(1).Picture);
  EXPECT_EQ(game.paddle.Picture, game.paddlePictures.at(1).Picture);
}

TEST_F(StartupTest, PictureBanksHoldDistinctObjects) {
  EXPECT_EQ(game.brickPictures.size(), 18u);
  EXPECT_EQ(game.brickPictures.count(7), 0u);
  EXPECT_EQ(game.ballPictures.size(), 6u);
  EXPECT_EQ(game.paddlePictures.size(), 10u);
  EXPECT_EQ(game.powerUpPictures.size(), 6u);
  // The template's wood picture is its own copy, not the bank's.
  EXPECT_NE(game.brickField[0].Picture, game.brickPictures.at(1).Picture);
  EXPECT_EQ(game.brickField[0].Picture->bank, game.brickPictures.at(1).Picture->bank);
  for (const auto& [k, image] : game.brickPictures)
    for (const auto& [j, other] : game.brickPictures)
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
