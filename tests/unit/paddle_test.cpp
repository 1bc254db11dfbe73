// The paddle under the mouse, the ball riding on it, and the pointer: its band,
// its centring, its renewal by pointerBandTimer and its picture.
#include <gtest/gtest.h>

#include "common/game_test.h"
#include "fakes.h"

namespace vorlen {
namespace {

struct PaddleTest : testing::GameTest {
  void SetUp() override {
    GameTest::SetUp();
    Probe(game).paddle().PlaceForStart(kWindowWidth, kWindowHeight);  // Left 4850, Top 7500
    Probe(game).ball().PlaceAt(3000, 3000);
  }
  // The window's outer left and top in twips; its client area stays as it was.
  void PlaceWindow(float left, float top) {
    const WindowPlace& w = Probe(game).place();
    Probe(game).SetPlace(left, top, w.clientTop, w.clientHeight);
  }
};

TEST_F(PaddleTest, FollowsTheMouseWithinTheWindowWithTheBallOnItUntilLaunched) {
  struct Case {
    float width, x, left;
  } cases[] = {
      {1300, 600, 0},      {1300, 650, 0},      {1300, 651, 1},      {1300, 5000, 4350},
      {1300, 10450, 9800}, {1300, 10451, 9800}, {1300, 10500, 9800}, {1300, -300, 0},
      {2100, 1049, 0},     {2100, 1050, 0},     {2100, 5550, 4500},  {2100, 10050, 9000},
      {2100, 10051, 9000}, {2100, 11000, 9000},
  };
  s.paddleLive = true;
  for (bool launched : {true, false}) {
    s.ballLaunched = launched;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "width " << c.width << " x " << c.x << " launched " << launched);
      Probe(game).paddle().SetPlace(1234, c.width);
      Probe(game).ball().PlaceAt(3000, 3000);
      game.MouseMove(c.x);
      EXPECT_EQ(Probe(game).paddle().Sprite().place.x, c.left);
      EXPECT_EQ(Probe(game).paddle().Sprite().place.y, 7500);
      if (launched) {
        EXPECT_EQ(Probe(game).ball().Sprite().place.x, 3000);
        EXPECT_EQ(Probe(game).ball().Sprite().place.y, 3000);
      } else {
        EXPECT_EQ(Probe(game).ball().Sprite().place.x, c.left + (c.width - 250) / 2);
        EXPECT_EQ(Probe(game).ball().Sprite().place.y, 7250);
      }
    }
  }
}

TEST_F(PaddleTest, NothingMovesWhileThePaddleIsFrozen) {
  s.paddleLive = false;
  for (bool launched : {true, false}) {
    s.ballLaunched = launched;
    for (float x : {0.0f, 5000.0f, 11000.0f}) game.MouseMove(x);
    EXPECT_EQ(Probe(game).paddle().Sprite().place.x, 4850);
    EXPECT_EQ(Probe(game).ball().Sprite().place.x, 3000);
    EXPECT_EQ(Probe(game).ball().Sprite().place.y, 3000);
  }
}

// The band is one pixel row 50 pixels above the window's outer lower edge,
// from 10 pixels inside its left edge to 10 inside its right edge, halves
// rounded to even. Where the window manager's frame would put that row on the
// paddle or on the status bar, it is moved into the strip between the two.
TEST_F(PaddleTest, ThePointerBandLiesBetweenThePaddleAndTheStatusBar) {
  struct Case {
    const char* what;
    float left, top;
    int caption, bottomFrame;  // pixels of frame above and below the client area
    PixelRect band;
  } cases[] = {
      {"no frame", 1500, 1500, 0, 0, {110, 650, 830, 651}},
      {"no frame, halves rounded down to even", 37.5f, 7.5f, 0, 0, {12, 550, 732, 551}},
      {"no frame, halves rounded up to even", 22.5f, 22.5f, 0, 0, {12, 552, 732, 553}},
      {"30 px caption", 300, 0, 30, 0, {30, 550, 750, 551}},
      {"caption and 4 px borders: the row just clears the paddle",
       0,
       3000,
       34,
       4,
       {10, 750, 730, 751}},
      {"40 px caption: the row would fall on the paddle", 0, 0, 40, 0, {10, 556, 730, 557}},
      {"60 px caption: the row would fall above the paddle", 0, 0, 60, 0, {10, 576, 730, 577}},
      {"60 px lower frame: the row would fall on the status bar", 0, 0, 0, 60, {10, 519, 730, 520}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float clientTop = c.top + 15.0f * static_cast<float>(c.caption);
    const float clientHeight = 9000 - 15.0f * static_cast<float>(c.caption + c.bottomFrame);
    Probe(game).SetPlace(c.left, c.top, clientTop, clientHeight);
    Probe(game).ClipCursorToPaddleBand();
    EXPECT_EQ(Probe(game).PointerBand(), c.band);
    EXPECT_EQ(rig.cursor.Band(), c.band);
    EXPECT_TRUE(rig.cursor.Held());
    // Checked against the client area as well: below the paddle's lower edge
    // (client 7725), above the status bar (the client's last 300 twips).
    EXPECT_GE(15.0f * static_cast<float>(Probe(game).PointerBand().top), clientTop + 7725);
    EXPECT_LE(15.0f * static_cast<float>(Probe(game).PointerBand().bottom),
              clientTop + clientHeight - game.Status().height);
  }
}

TEST_F(PaddleTest, CenterCursorPutsThePointerAtTheWindowsMiddle) {
  struct Case {
    float left, top;
    int32_t x, y;
  } cases[] = {
      {0, 0, 370, 300},
      {1500, 1500, 470, 400},
      {7.5f, 22.5f, 370, 302},  // 370.5 and 301.5, halves to even
  };
  for (const Case& c : cases) {
    PlaceWindow(c.left, c.top);
    Probe(game).CenterCursor();
    ASSERT_FALSE(rig.cursor.positions.empty());
    EXPECT_EQ(rig.cursor.positions.back(), (testing::PixelPoint{c.x, c.y}))
        << c.left << "," << c.top;
  }
}

TEST_F(PaddleTest, TheBandIsRenewedOnlyWhileTheGameWindowIsInFront) {
  Probe(game).SetPlace(1500, 1500, 1500, Probe(game).place().clientHeight);
  Probe(game).pointerBandTimer().SetEnabled(true);
  rig.cursor.SendBehind();
  rig.scheduler.AdvanceBy(3000);
  EXPECT_EQ(rig.cursor.confineCalls, 0);

  // Back in front, and the window has moved: the next tick puts the band there.
  rig.cursor.BringToFront();
  EXPECT_FALSE(rig.cursor.Held());
  Probe(game).SetPlace(3000, 750, 750, Probe(game).place().clientHeight);
  rig.scheduler.AdvanceBy(999);
  EXPECT_EQ(rig.cursor.confineCalls, 0);
  rig.scheduler.AdvanceBy(1);
  EXPECT_EQ(rig.cursor.confineCalls, 1);
  EXPECT_EQ(rig.cursor.Band(), (PixelRect{210, 600, 930, 601}));
  EXPECT_TRUE(rig.cursor.Held());

  rig.scheduler.AdvanceBy(2000);
  EXPECT_EQ(rig.cursor.confineCalls, 3);
  Probe(game).pointerBandTimer().SetEnabled(false);
  rig.scheduler.AdvanceBy(5000);
  EXPECT_EQ(rig.cursor.confineCalls, 3);
}

TEST_F(PaddleTest, SetGameCursorPicksThePointer) {
  for (bool gamePointer : {true, false, true, false, true}) {
    Probe(game).SetGameCursor(gamePointer);
    EXPECT_EQ(rig.cursor.gamePointer, gamePointer);
  }
}

}  // namespace
}  // namespace vorlen
