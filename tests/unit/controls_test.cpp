#include "platform/controls.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace vorlen {
namespace {

// The game tells a sprite's kind by the picture object it shows, never by
// its looks: a picture drawn alike but made apart is of no kind.
TEST(Pictures, AKindIsThePictureObjectNotItsLooks) {
  testing::TestRig rig;
  Game& game = rig.game;
  game.Load();
  for (const auto& [kind, image] : game.pictures().bricks)
    EXPECT_EQ(BankIndexOf(game.pictures().bricks, image.Picture), kind);
  for (const auto& [kind, image] : game.pictures().powerUps)
    EXPECT_EQ(BankIndexOf(game.pictures().powerUps, image.Picture), kind);
  // A copy of the wood picture of kind 1, made apart from the bank's.
  const PictureRef woodCopy = NewPicture("brick", 1);
  ASSERT_EQ(woodCopy->bank, game.pictures().bricks.at(1).Picture->bank);
  ASSERT_EQ(woodCopy->index, game.pictures().bricks.at(1).Picture->index);
  EXPECT_EQ(BankIndexOf(game.pictures().bricks, woodCopy), 0);
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, NewPicture("powerup", 3)), 0);
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, game.pictures().bricks.at(3).Picture), 0)
      << "another bank's";
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, nullptr), 0);
}

TEST(ImageArray, LoadedElementIsAHiddenCopyOfTheTemplate) {
  ImageArray bricks;
  bricks[0].Width = 1360;
  bricks[0].Height = 330;
  bricks[0].Enabled = false;
  bricks[0].ToolTipText = "1";
  bricks[0].Picture = NewPicture("brick", 1);
  bricks[0].Visible = true;
  ASSERT_TRUE(bricks.Load(11));
  EXPECT_FALSE(bricks[11].Visible);
  EXPECT_EQ(bricks[11].Width, 1360);
  EXPECT_EQ(bricks[11].Height, 330);
  EXPECT_FALSE(bricks[11].Enabled);
  EXPECT_EQ(bricks[11].ToolTipText, "1");
  EXPECT_EQ(bricks[11].Picture, bricks[0].Picture);
  EXPECT_FALSE(bricks.Load(11));  // exists already
  EXPECT_TRUE(bricks.Unload(11));
  EXPECT_FALSE(bricks.Unload(11));
  EXPECT_FALSE(bricks.Unload(0));  // the template stays
  EXPECT_EQ(bricks.Count(), 1u);
}

}  // namespace
}  // namespace vorlen
