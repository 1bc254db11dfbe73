#include "platform/controls.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(Pictures, AreEqualOnlyWhenTheyAreOneObject) {
  PictureRef a = NewPicture("brick", 1);
  PictureRef b = NewPicture("brick", 1);  // the same looks, another object
  Image x, y;
  x.Picture = a;
  y.Picture = x.Picture;  // assigning shares the object
  EXPECT_EQ(x.Picture, y.Picture);
  EXPECT_NE(a, b);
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
