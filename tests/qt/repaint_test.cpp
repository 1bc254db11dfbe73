// Repainting only what changed: the places the window asks to repaint after a
// change, and a field kept up to date by such partial repaints looking, pixel
// for pixel, like one painted whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "common/game_rig.h"
#include "platform/qt/qt_fonts.h"
#include "ui/field_snapshot.h"
#include "ui/playfield_view.h"

namespace vorlen {
namespace {

struct OwnFolderAndRealFonts {
  testing::TempFolder folder;
  QtTextMeasurer measurer;
};

// A game with the real fonts, so labels are as large as on the screen.
struct Rig : OwnFolderAndRealFonts, testing::GameRig {
  Rig() : GameRig(folder.Path(), measurer, 4242) { game.Load(); }
  // Past the start blink: the paddle follows the mouse.
  void StartPlay() { StartAndWaitOutTheBlink(); }
};

FieldShot Shot(const Game& game) {
  FieldShot shot;
  shot.Capture(game);
  return shot;
}

QRect Bounds(const Image& image) {
  return PxRect(image.Left, image.Top, image.Width, image.Height)
      .toAlignedRect()
      .adjusted(-kSpriteMargin, -kSpriteMargin, kSpriteMargin, kSpriteMargin);
}
QRect Bounds(const Label& label) {
  return PxRect(label.Left, label.Top, label.Width(), label.Height())
      .toAlignedRect()
      .adjusted(-kLabelMargin, -kLabelMargin, kLabelMargin, kLabelMargin);
}

// The first brick of the level that is on the field.
int FirstShownBrick(const Game& game) {
  for (const auto& [index, brick] : game.brickField.Elements())
    if (index != 0 && brick.Visible && brick.Picture) return index;
  return 0;
}

TEST(RepaintRegionTest, NothingChangedAsksForNothing) {
  Rig rig;
  EXPECT_TRUE(FieldDirtyRegion(Shot(rig.game), Shot(rig.game)).isEmpty()) << "title screen";
  rig.StartPlay();
  rig.game.MouseMove(4000, 0);
  const FieldShot before = Shot(rig.game);
  rig.game.MouseMove(4000, 0);  // the pointer moved but the paddle stands where it stood
  EXPECT_TRUE(FieldDirtyRegion(before, Shot(rig.game)).isEmpty()) << "in play";
  // A hidden sprite that moves shows nothing new.
  rig.game.fallingPowerUp.Visible = false;
  const FieldShot hidden = Shot(rig.game);
  rig.game.fallingPowerUp.Left += 600;
  EXPECT_TRUE(FieldDirtyRegion(hidden, Shot(rig.game)).isEmpty());

  StatusShot a, b;
  CaptureStatus(rig.game.statusBar, a);
  CaptureStatus(rig.game.statusBar, b);
  EXPECT_TRUE(StatusDirtyRegion(a, b, 20).isEmpty());
}

// Each change asks for exactly the old and new places of what changed.
struct ChangeCase {
  const char* name;
  // Changes the game and returns the places that must be repainted.
  std::function<QRegion(Game&)> change;
};

TEST(RepaintRegionTest, ChangeAsksForOldAndNewPlacesOnly) {
  const ChangeCase cases[] = {
      {"ball moved",
       [](Game& g) {
         QRegion r(Bounds(g.ball));
         g.ball.Move(g.ball.Left + 95, g.ball.Top - 130);
         return r + Bounds(g.ball);
       }},
      {"paddle moved with the ball on it",
       [](Game& g) {
         QRegion r = QRegion(Bounds(g.paddle)) + Bounds(g.ball);
         g.MouseMove(2000, 0);
         return r + Bounds(g.paddle) + Bounds(g.ball);
       }},
      {"brick removed",
       [](Game& g) {
         Image& brick = g.brickField[FirstShownBrick(g)];
         brick.Visible = false;
         return QRegion(Bounds(brick));
       }},
      {"brick shows another picture",
       [](Game& g) {
         Image& brick = g.brickField[FirstShownBrick(g)];
         brick.Picture = g.brickPictures.at(12).Picture;
         return QRegion(Bounds(brick));
       }},
      {"power-up appears",
       [](Game& g) {
         g.fallingPowerUp.Picture = g.powerUpPictures.at(2).Picture;
         g.fallingPowerUp.Move(3000, 3000);
         g.fallingPowerUp.Visible = true;
         return QRegion(Bounds(g.fallingPowerUp));
       }},
      {"pause caption shows",
       [](Game& g) {
         g.KeyDown(kKeyF3);
         return QRegion(Bounds(g.pauseCaption));
       }},
      {"ball hidden",
       [](Game& g) {
         g.ball.Visible = false;
         return QRegion(Bounds(g.ball));
       }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.StartPlay();
    const FieldShot before = Shot(rig.game);
    const QRegion expected = c.change(rig.game);
    const QRegion dirty = FieldDirtyRegion(before, Shot(rig.game));
    EXPECT_FALSE(dirty.isEmpty());
    EXPECT_EQ(dirty, expected & QRect(0, 0, 740, 600))
        << "asked " << dirty.boundingRect().x() << "," << dirty.boundingRect().y() << " "
        << dirty.boundingRect().width() << "x" << dirty.boundingRect().height();
  }
}

TEST(RepaintRegionTest, StatusPanelChangeAsksForItsCells) {
  Rig rig;
  rig.StartPlay();
  const StatusBar& bar = rig.game.statusBar;
  ASSERT_GE(bar.Count(), 4);
  const int height = 20;
  auto cell = [&](int n) {
    qreal x = 0;
    for (int i = 1; i < n; ++i) x += Px(bar.Panel(i).Width);
    return QRectF(x, 0, Px(bar.Panel(n).Width), height).toAlignedRect().adjusted(-1, 0, 1, 0);
  };
  StatusShot before, after;
  CaptureStatus(bar, before);
  rig.game.statusBar.Panel(3).Text += "0";
  CaptureStatus(bar, after);
  EXPECT_EQ(StatusDirtyRegion(before, after, height), QRegion(cell(3)));

  // A wider panel moves every panel after it.
  auto cellsFrom = [&](int first) {
    QRegion r;
    for (int n = first; n <= bar.Count(); ++n) r += cell(n);
    return r;
  };
  CaptureStatus(bar, before);
  const QRegion old = cellsFrom(2);
  rig.game.statusBar.Panel(2).Width += 300;
  CaptureStatus(bar, after);
  EXPECT_EQ(StatusDirtyRegion(before, after, height), old + cellsFrom(2));
}

TEST(RepaintRegionTest, BricksAreRedrawnOnlyWhenTheyChange) {
  Rig rig;
  rig.StartPlay();
  PlayfieldView view(rig.game);
  QImage screen(740, 600, QImage::Format_ARGB32_Premultiplied);
  auto paint = [&] {
    QPainter p(&screen);
    view.PaintField(p, 1.0);
  };
  paint();
  const int builds = view.LayerBuilds();
  for (int i = 0; i < 5; ++i) {
    rig.game.ball.Move(rig.game.ball.Left + 60, rig.game.ball.Top - 60);
    rig.game.MouseMove(1000.0f + 700.0f * static_cast<float>(i), 0);
    paint();
  }
  EXPECT_EQ(view.LayerBuilds(), builds) << "sprites moved";
  rig.game.brickField[FirstShownBrick(rig.game)].Visible = false;
  paint();
  paint();
  EXPECT_EQ(view.LayerBuilds(), builds + 1) << "a brick went";
}

// Describes where two pictures differ, for a failure message.
std::string Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0;
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        box |= QRect(x, y, 1, 1);
      }
  return std::to_string(count) + " pixels differ within " + std::to_string(box.x()) + "," +
         std::to_string(box.y()) + " " + std::to_string(box.width()) + "x" +
         std::to_string(box.height()) + " (device pixels)";
}

class RepaintPixelsTest : public ::testing::TestWithParam<qreal> {};

// A run through the real game, the field kept up to date by repainting only the
// places asked for after each step, compared with a whole repaint by a fresh
// view at checkpoints: any stale pixel or stale brick picture shows.
TEST_P(RepaintPixelsTest, PartialRepaintsMatchAWholeRepaint) {
  const qreal dpr = GetParam();
  Rig rig;
  Game& g = rig.game;
  PlayfieldView view(g);
  QImage screen(QSize(740, 600) * dpr, QImage::Format_ARGB32_Premultiplied);
  screen.setDevicePixelRatio(dpr);
  {
    QPainter p(&screen);
    view.PaintField(p, dpr);
  }
  FieldShot shown = Shot(g);
  int checkpoint = 0;
  auto step = [&] {
    const FieldShot now = Shot(g);
    const QRegion dirty = FieldDirtyRegion(shown, now);
    shown = now;
    if (dirty.isEmpty()) return;
    QPainter p(&screen);
    view.PaintRegion(p, dirty, dpr);
  };
  auto check = [&](const char* what) {
    ++checkpoint;
    PlayfieldView fresh(g);
    QImage whole(screen.size(), screen.format());
    whole.setDevicePixelRatio(dpr);
    {
      QPainter p(&whole);
      fresh.PaintField(p, dpr);
    }
    ASSERT_TRUE(screen == whole) << "after " << what << " (checkpoint " << checkpoint
                                 << "): " << Difference(screen, whole);
  };

  g.StartButton_Click();
  step();
  check("the level was built");
  for (int i = 0; i < 4; ++i) {  // the start blink
    rig.scheduler.AdvanceBy(500);
    step();
  }
  rig.scheduler.AdvanceBy(100);
  step();
  check("the start blink");
  for (float x : {1500.0f, 9000.0f, 4000.0f}) {
    g.MouseMove(x, 0);
    step();
  }
  check("the paddle moved");
  g.Launch();
  step();
  // The paddle follows the ball, so it keeps coming back to the bricks.
  for (int tick = 1; tick <= 600; ++tick) {
    rig.scheduler.AdvanceBy(10);
    g.MouseMove(g.ball.Left + g.ball.Width / 2, 0);
    step();
    if (tick % 150 == 0) check("the ball flew");
  }
  EXPECT_GT(g.state.bricksCleared, 0) << "the ball hit no brick; the run shows too little";
  g.KeyDown(kKeyF3);
  step();
  check("pause");
  g.KeyDown(kKeyF3);
  step();
  g.brickField[FirstShownBrick(g)].Visible = false;
  g.fallingPowerUp.Picture = g.powerUpPictures.at(3).Picture;
  g.fallingPowerUp.Move(2000, 2500);
  g.fallingPowerUp.Visible = true;
  step();
  g.fallingPowerUp.Move(2000, 2600);
  step();
  check("a power-up and a brick gone");
  g.ReturnToTitle();
  step();
  check("back on the title screen");
}

INSTANTIATE_TEST_SUITE_P(Ratios, RepaintPixelsTest, ::testing::Values(1.0, 2.0, 1.5));

}  // namespace
}  // namespace vorlen
