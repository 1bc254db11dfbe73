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
  game.StartUp();
  for (const auto& [kind, picture] : game.pictures().bricks)
    EXPECT_EQ(BankIndexOf(game.pictures().bricks, picture), kind);
  for (const auto& [kind, picture] : game.pictures().powerUps)
    EXPECT_EQ(BankIndexOf(game.pictures().powerUps, picture), kind);
  // A copy of the wood picture of kind 1, made apart from the bank's.
  const PictureRef woodCopy = NewPicture("brick", 1);
  ASSERT_EQ(woodCopy->bank, game.pictures().bricks.at(1)->bank);
  ASSERT_EQ(woodCopy->index, game.pictures().bricks.at(1)->index);
  EXPECT_EQ(BankIndexOf(game.pictures().bricks, woodCopy), 0);
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, NewPicture("powerup", 3)), 0);
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, game.pictures().bricks.at(3)), 0)
      << "another bank's";
  EXPECT_EQ(BankIndexOf(game.pictures().powerUps, nullptr), 0);
}

}  // namespace
}  // namespace vorlen
