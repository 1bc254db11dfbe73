// The scene the window draws: what shows, in drawing order, with the ground
// (title screen, bricks) ahead of what moves and the captions last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace vorlen {
namespace {

using testing::TestRig;

std::string What(const SceneItem& item) {
  if (item.caption) return item.caption->Caption();
  if (item.picture) return item.picture->bank + " " + std::to_string(item.picture->index);
  return "box";
}

// Ids rise through the list and the ground comes first.
void ExpectDrawingOrder(const Scene& scene) {
  bool overSeen = false;
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const SceneItem& item = scene.items[i];
    if (i > 0) {
      EXPECT_LT(scene.items[i - 1].id, item.id) << What(item);
    }
    if (!item.ground) overSeen = true;
    EXPECT_FALSE(item.ground && overSeen) << What(item) << " drawn over what moves";
  }
}

TEST(SceneTest, TheTitleScreenShowsItsPictureButtonsAndCaptionOnly) {
  TestRig rig;
  rig.game.Load();
  Scene scene;
  rig.game.FillScene(scene);
  ExpectDrawingOrder(scene);
  std::vector<std::string> shown;
  for (const SceneItem& item : scene.items) shown.push_back(What(item));
  EXPECT_EQ(shown, (std::vector<std::string>{"box", "title 1", "box", "VORLEN GAME"}));
  // The title picture is seen through its frame.
  const SceneItem& frame = scene.items[0];
  const SceneItem& picture = scene.items[1];
  EXPECT_EQ(picture.clipLeft, frame.left);
  EXPECT_EQ(picture.clipTop, frame.top);
  EXPECT_EQ(picture.clipWidth, frame.width);
  EXPECT_EQ(picture.clipHeight, frame.height);
  EXPECT_GT(picture.height, frame.height);

  const char* captions[] = {"开始游戏", "游戏设置", "关于游戏", "退出游戏"};
  for (size_t i = 0; i < scene.buttons.size(); ++i) {
    EXPECT_TRUE(scene.buttons[i].visible);
    EXPECT_EQ(scene.buttons[i].button->Caption, captions[i]);
    EXPECT_EQ(scene.buttons[i].left, rig.game.Look().titleButtons.Left + 840);
  }
  EXPECT_EQ(scene.status, &rig.game.Status());
}

TEST(SceneTest, InPlayTheBricksLieUnderThePaddleTheBallAndTheCaptions) {
  TestRig rig;
  rig.game.Load();
  rig.StartAndWaitOutTheBlink();
  rig.game.KeyDown(kKeyF3);  // the pause caption shows over everything
  Scene scene;
  rig.game.FillScene(scene);
  ExpectDrawingOrder(scene);

  int bricks = 0;
  std::vector<std::string> over;
  for (const SceneItem& item : scene.items) {
    if (item.ground) {
      ASSERT_EQ(item.picture ? item.picture->bank : "", "brick") << "title screen left in play";
      ++bricks;
    } else {
      over.push_back(What(item));
    }
  }
  EXPECT_EQ(bricks, testing::BricksLeft(rig.game));
  EXPECT_EQ(bricks, 64);
  EXPECT_EQ(over, (std::vector<std::string>{"paddle 1", "ball 1", "GAME  PAUSE"}));
  for (const SceneButton& button : scene.buttons) EXPECT_FALSE(button.visible);

  // A brick that goes leaves the scene.
  const size_t before = scene.items.size();
  Probe(rig.game).bricks().MutableAt(1, 1) = Brick{};
  rig.game.FillScene(scene);
  EXPECT_EQ(scene.items.size(), before - 1);
}

}  // namespace
}  // namespace vorlen
