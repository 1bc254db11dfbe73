// The scene the window draws: what shows, in drawing order, with the ground
// (title screen, bricks) ahead of what moves and the captions last; the brick
// pictures it draws; and the one scene the window keeps, filled every frame.
#include "core/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fakes.h"
#include "player.h"

namespace vorlen {
namespace {

using testing::Player;
using testing::TestRig;

std::string What(const SceneItem& item) {
  if (item.caption) return item.caption->Text();
  if (item.picture) return item.picture->bank + " " + std::to_string(item.picture->index);
  return "box";
}

// Everything in drawing order: the title screen, the bricks, then what moves.
std::vector<SceneItem> InOrder(const Scene& scene) {
  std::vector<SceneItem> items = scene.ground;
  items.insert(items.end(), scene.bricks.begin(), scene.bricks.end());
  items.insert(items.end(), scene.over.begin(), scene.over.end());
  return items;
}

// Ids rise through the drawing order.
void ExpectDrawingOrder(const Scene& scene) {
  const std::vector<SceneItem> items = InOrder(scene);
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_LT(items[i - 1].id, items[i].id) << What(items[i]);
  }
}

TEST(SceneTest, TheTitleScreenShowsItsPictureButtonsAndCaptionOnly) {
  TestRig rig;
  rig.game.StartUp();
  Scene scene;
  rig.game.FillScene(scene);
  ExpectDrawingOrder(scene);
  std::vector<std::string> shown;
  for (const SceneItem& item : InOrder(scene)) shown.push_back(What(item));
  EXPECT_EQ(shown, (std::vector<std::string>{"box", "title 1", "box", "VORLEN GAME"}));
  // The title picture is seen through its frame.
  const SceneItem& frame = scene.ground.at(0);
  const SceneItem& picture = scene.ground.at(1);
  EXPECT_EQ(picture.clipLeft, frame.left);
  EXPECT_EQ(picture.clipTop, frame.top);
  EXPECT_EQ(picture.clipWidth, frame.width);
  EXPECT_EQ(picture.clipHeight, frame.height);
  EXPECT_GT(picture.height, frame.height);

  const char* captions[] = {"开始游戏", "游戏设置", "关于游戏", "退出游戏"};
  for (size_t i = 0; i < scene.buttons.size(); ++i) {
    EXPECT_TRUE(scene.buttons[i].visible);
    EXPECT_EQ(scene.buttons[i].button->text, captions[i]);
    EXPECT_EQ(scene.buttons[i].left, Probe(rig.game).Look().titleButtons.place.x + 840);
  }
  EXPECT_EQ(scene.status, &rig.game.Status());
}

TEST(SceneTest, InPlayTheBricksLieUnderThePaddleTheBallAndTheCaptions) {
  TestRig rig;
  rig.game.StartUp();
  rig.StartAndWaitOutTheBlink();
  rig.game.KeyDown(GameKey::kF3);  // the pause caption shows over everything
  Scene scene;
  rig.game.FillScene(scene);
  ExpectDrawingOrder(scene);

  EXPECT_TRUE(scene.ground.empty()) << "title screen left in play";
  for (const SceneItem& item : scene.bricks) EXPECT_EQ(What(item).substr(0, 6), "brick ");
  EXPECT_EQ(scene.bricks.size(), 64u);
  std::vector<std::string> over;
  for (const SceneItem& item : scene.over) over.push_back(What(item));
  EXPECT_EQ(over, (std::vector<std::string>{"paddle 1", "ball 1", "GAME  PAUSE"}));
  for (const SceneButton& button : scene.buttons) EXPECT_FALSE(button.visible);

  // The bricks' list is made again only when a brick changed, and then shows the change.
  const uint64_t revision = scene.brickRevision;
  rig.game.FillScene(scene);
  EXPECT_EQ(scene.brickRevision, revision);
  Probe(rig.game).bricks().MutableAt(1, 1) = Brick{};
  rig.game.FillScene(scene);
  EXPECT_NE(scene.brickRevision, revision);
  EXPECT_EQ(scene.bricks.size(), 63u);
  EXPECT_EQ(scene.bricks.front().id, 112) << "cell 1,2 comes first";

  // A scene filled from another game never keeps this one's bricks.
  TestRig other;
  other.game.StartUp();
  other.game.FillScene(scene);
  EXPECT_TRUE(scene.bricks.empty());
}

// A falling power-up is drawn as its kind's picture (the bank's own, so that
// the window sees one picture from tick to tick), under the paddle and the
// ball; a caught one is not drawn.
TEST(SceneTest, AFallingPowerUpShowsThePictureOfItsKind) {
  TestRig rig;
  rig.game.StartUp();
  rig.StartAndWaitOutTheBlink();
  Scene scene;
  for (int kind = 1; kind <= kPowerUpKinds; ++kind) {
    Probe(rig.game).DropPowerUp(kind, 3000, 4000);
    rig.game.FillScene(scene);
    ASSERT_EQ(scene.over.size(), 3u) << kind;
    const SceneItem& item = scene.over.front();
    EXPECT_EQ(What(item), "powerup " + std::to_string(kind));
    EXPECT_EQ(item.picture, rig.game.pictures().powerUps.at(kind).get()) << kind;
    EXPECT_EQ(item.left, 3000) << kind;
    EXPECT_EQ(item.top, 4000) << kind;
    EXPECT_EQ(item.width, 480) << kind;
    EXPECT_EQ(item.height, 480) << kind;
  }
  Probe(rig.game).powerUps().Hide();
  rig.game.FillScene(scene);
  EXPECT_EQ(scene.over.size(), 2u) << "the ball and the paddle";
}

// The brick picture by kind: 1 to 19 but 7, none for any other number, however
// far outside.
TEST(SceneTest, BrickPicturesStopAtTheEndsOfTheKinds) {
  TestRig rig;
  rig.game.StartUp();
  const Pictures& pictures = rig.game.pictures();
  for (int kind : {-1, 0, 7, 20, 21}) EXPECT_EQ(pictures.Brick(kind), nullptr) << kind;
  for (int kind : {1, 6, 8, 19}) {
    ASSERT_NE(pictures.Brick(kind), nullptr) << kind;
    EXPECT_EQ(pictures.Brick(kind)->index, kind);
  }
}

// Every brick standing on the field is drawn, down to the twelfth row that
// level 10 fills.
TEST(SceneTest, EveryBrickOfEveryLevelIsDrawnDownToTheLastRow) {
  TestRig rig;
  rig.game.StartUp();
  for (int16_t level = 1; level <= kLevelCount; ++level) {
    Probe(rig.game).BuildLevel(level);
    Scene scene;
    rig.game.FillScene(scene);
    EXPECT_EQ(static_cast<int>(scene.bricks.size()), testing::BricksLeft(rig.game)) << level;
  }
  Probe(rig.game).BuildLevel(10);
  ASSERT_EQ(Probe(rig.game).bricks().RowCount(), kGridMaxRows);
  ASSERT_NE(Probe(rig.game).bricks().At(kGridMaxRows, 2).kind, 0);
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
TEST(SceneTest, TheSceneKeptFromFrameToFrameShowsWhatAFreshOneShows) {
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

}  // namespace
}  // namespace vorlen
