#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/scene.h"
#include "fakes.h"

namespace vorlen {
namespace {

using testing::TestRig;

struct StartupTest : ::testing::Test {
  TestRig rig;
  Game& game = rig.game;
  void SetUp() override { game.StartUp(); }
};

TEST_F(StartupTest, StateStartsAtItsStartValues) {
  const GameState& s = Probe(game).state();
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.lives, 6);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(Probe(game).ball().SpeedSquared(), 30000);
  EXPECT_EQ(Probe(game).ball().Spread(), 60);
  EXPECT_EQ(Probe(game).ball().BaseX(), 90);
  EXPECT_EQ(Probe(game).ball().BaseY(), 90);
  EXPECT_FALSE(s.paddleLive);
  EXPECT_EQ(s.phase.Now(), Phase::kTitle);
  EXPECT_EQ(Probe(game).clock().Text(), "");
  EXPECT_FALSE(Probe(game).ball().Sprite().shown);
  EXPECT_FALSE(Probe(game).paddle().Sprite().shown);
  EXPECT_EQ(Probe(game).paddle().Sprite().size.width, 1300);
  EXPECT_EQ(Probe(game).ball().Sprite().size.width, 250);
  EXPECT_TRUE(Probe(game).powerUps().Falling().shown);
  EXPECT_EQ(Probe(game).powerUps().Falling().kind, kNoPowerUp);
  // No brick stands on the field before the first run.
  EXPECT_FALSE(Probe(game).bricks().OnField());
  EXPECT_EQ(Probe(game).bricks().RowCount(), 0);
  EXPECT_EQ(testing::BricksLeft(game), 0);
}

TEST_F(StartupTest, NoTimerRunsOnTheTitleScreen) {
  EXPECT_FALSE(rig.scheduler.NextDue());
  EXPECT_TRUE(Probe(game).Look().startButton.enabled);
  EXPECT_TRUE(Probe(game).Look().titleFrame.shown);
  EXPECT_TRUE(Probe(game).Look().titleButtons.shown);
  EXPECT_TRUE(Probe(game).Look().titleCaption.shown);
}

TEST_F(StartupTest, LabelsAndFramesStandAtTheirPlaces) {
  // The title's caption shows at start-up; the run's are placed by the time the first run starts.
  game.Click(TitleButton::kStart);
  struct Case {
    const char* name;
    const Caption& label;
    float top;
    bool visible;
  } cases[] = {
      {"gameOverCaption", Probe(game).Look().gameOverCaption, 3700, false},
      {"victoryCaption", Probe(game).Look().victoryCaption, 3700, false},
      {"timeOverCaption", Probe(game).Look().timeOverCaption, 3700, false},
      {"levelPassedCaption", Probe(game).Look().levelPassedCaption, 4200, false},
      {"pauseCaption", Probe(game).Look().pauseCaption, 4730, false},
      {"startCaption", Probe(game).Look().startCaption, 4800, false},
      {"extraBallNotice", Probe(game).Look().extraBallNotice, 5080, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.label.place.y, c.top) << c.name;
    EXPECT_EQ(c.label.shown, c.visible) << c.name;
    EXPECT_FLOAT_EQ(c.label.place.x + c.label.Width() / 2, 11100 / 2) << c.name << " is centred";
  }
  const Caption& title = Probe(game).Look().titleCaption;
  EXPECT_EQ(title.place.y, 2750);
  EXPECT_FLOAT_EQ(title.place.x + title.Width() / 2, 11100 / 2) << "the title caption is centred";
  EXPECT_FLOAT_EQ(Probe(game).Look().titleFrame.place.x, 4172.5f);
  EXPECT_EQ(Probe(game).Look().titleFrame.place.y, 1260);
  EXPECT_EQ(Probe(game).Look().titleButtons.place.x, 3810);
  EXPECT_EQ(Probe(game).Look().titleButtons.place.y, 3800);
  EXPECT_EQ(Probe(game).Look().startCaption.GetFont().name, "Arial");
}

// Counts what is measured, by face.
class CountingMeasurer final : public TextMeasurer {
 public:
  Size Measure(const Font& font, const std::string& text) const override {
    ++measured[font.name];
    return design.Measure(font, text);
  }
  mutable std::map<std::string, int> measured;

 private:
  testing::DesignMeasurer design;
};

TEST(StartupFacesTest, OnlyTheTitleScreensFacesAreMeasuredBeforeTheFirstRun) {
  testing::TempFolder folder;
  CountingMeasurer measurer;
  testing::GameRig rig(folder.Path(), measurer);
  rig.game.StartUp();
  Scene scene;
  rig.game.FillScene(scene);
  EXPECT_EQ(measurer.measured, (std::map<std::string, int>{{"Arial", 1}}))
      << "only the title's caption";
  rig.game.Click(TitleButton::kStart);
  EXPECT_EQ(measurer.measured["楷体_GB2312"], 1) << "the extra-ball notice, placed for the run";
  EXPECT_EQ(measurer.measured["Arial"], 7);
  rig.scheduler.AdvanceBy(2000);
  rig.game.FillScene(scene);
  EXPECT_EQ(measurer.measured["Arial"], 7) << "each caption is measured once";
}

TEST_F(StartupTest, StatusBarHasFiveFlatPanelsWithTheKeyHelp) {
  ASSERT_EQ(game.Status().Count(), 5);
  EXPECT_EQ(game.Status().height, 300);
  EXPECT_EQ(game.Status().Panel(kKeyHelpPanel).text, "F2 开始  F3 暂停  F4 返回  Esc 选项");
  EXPECT_EQ(game.Status().Panel(kKeyHelpPanel).width, 4000);
  for (int n = kLevelPanel; n <= kClockPanel; ++n) {
    EXPECT_EQ(game.Status().Panel(n).width, 1200);
    EXPECT_EQ(game.Status().Panel(n).text, "");
  }
  for (int n = kKeyHelpPanel; n <= kClockPanel; ++n) EXPECT_FALSE(game.Status().Panel(n).sunken);
}

TEST_F(StartupTest, WithoutConfigTheFirstBallAndPaddlePicturesShow) {
  EXPECT_EQ(Probe(game).ball().Sprite().picture, game.pictures().balls.at(1));
  EXPECT_EQ(Probe(game).paddle().Sprite().picture, game.pictures().paddles.at(1));
}

TEST_F(StartupTest, PictureBanksHoldDistinctObjects) {
  EXPECT_EQ(game.pictures().bricks.size(), 18u);
  EXPECT_EQ(game.pictures().bricks.count(7), 0u);
  EXPECT_EQ(game.pictures().balls.size(), 6u);
  EXPECT_EQ(game.pictures().paddles.size(), 10u);
  EXPECT_EQ(game.pictures().powerUps.size(), 6u);
  for (const auto& [k, picture] : game.pictures().bricks)
    for (const auto& [j, other] : game.pictures().bricks)
      if (k != j) {
        EXPECT_NE(picture, other);
      }
}

TEST_F(StartupTest, ShutDownFreesThePointerAndWritesTheSettings) {
  Probe(game).ClipCursorToPaddleBand();
  Probe(game).SetGameCursor(true);
  ASSERT_TRUE(rig.cursor.Held());
  ASSERT_TRUE(rig.cursor.gamePointer);
  game.ShutDown();
  EXPECT_FALSE(rig.cursor.Held());
  EXPECT_FALSE(rig.cursor.gamePointer);
  EXPECT_TRUE(std::filesystem::exists(rig.folder.Path() / "Config.ini"));
}

}  // namespace
}  // namespace vorlen
