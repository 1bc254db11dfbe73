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

// Where the brick in `cell` is drawn.
QRect Bounds(Cell cell) {
  return PxRect(BrickField::LeftOf(cell.col), BrickField::TopOf(cell.row), BrickField::kBrickWidth,
                BrickField::kBrickHeight)
      .toAlignedRect()
      .adjusted(-kSpriteMargin, -kSpriteMargin, kSpriteMargin, kSpriteMargin);
}

// The first cell of the level that holds a brick.
Cell FirstShownBrick(const Game& game) {
  for (int16_t r = 1; r <= kGridMaxRows; ++r)
    for (int16_t c = 1; c <= kGridColumns; ++c)
      if (Probe(game).bricks().At(r, c).kind != 0) return {r, c};
  ADD_FAILURE() << "no brick on the field";
  return {1, 1};
}

// The brick in `cell`, to change in place.
Brick& BrickAt(Game& game, Cell cell) {
  return Probe(game).bricks().MutableAt(cell.row, cell.col);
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
  PowerUps& powerUps = Probe(rig.game).powerUps();
  powerUps.Hide();
  const FieldShot hidden = Shot(rig.game);
  const Image& powerUp = Probe(rig.game).powerUps().Sprite();
  powerUps.Show(BankIndexOf(rig.game.pictures().powerUps, powerUp.Picture), powerUp.Left + 600,
                powerUp.Top);
  powerUps.Hide();
  EXPECT_TRUE(FieldDirtyRegion(hidden, Shot(rig.game)).isEmpty());

  StatusShot a, b;
  CaptureStatus(rig.game.Status(), a);
  CaptureStatus(rig.game.Status(), b);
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
         QRegion r(Bounds(Probe(g).ball().Sprite()));
         Probe(g).ball().PlaceAt(Probe(g).ball().Sprite().Left + 95,
                                 Probe(g).ball().Sprite().Top - 130);
         return r + Bounds(Probe(g).ball().Sprite());
       }},
      {"paddle moved with the ball on it",
       [](Game& g) {
         QRegion r = QRegion(Bounds(Probe(g).paddle().Sprite())) + Bounds(Probe(g).ball().Sprite());
         g.MouseMove(2000, 0);
         return r + Bounds(Probe(g).paddle().Sprite()) + Bounds(Probe(g).ball().Sprite());
       }},
      {"brick removed",
       [](Game& g) {
         const Cell cell = FirstShownBrick(g);
         BrickAt(g, cell).kind = 0;
         return QRegion(Bounds(cell));
       }},
      {"brick shows another picture",
       [](Game& g) {
         const Cell cell = FirstShownBrick(g);
         BrickAt(g, cell).kind = 12;
         return QRegion(Bounds(cell));
       }},
      {"power-up appears",
       [](Game& g) {
         Probe(g).powerUps().Show(2, 3000, 3000);
         return QRegion(Bounds(Probe(g).powerUps().Sprite()));
       }},
      {"pause caption shows",
       [](Game& g) {
         g.KeyDown(kKeyF3);
         return QRegion(Bounds(Probe(g).Look().pauseCaption));
       }},
      {"ball hidden",
       [](Game& g) {
         Probe(g).ball().SetVisible(false);
         return QRegion(Bounds(Probe(g).ball().Sprite()));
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
  // A copy of the game's status bar, its panels changed one at a time.
  StatusBar bar = rig.game.Status();
  ASSERT_GE(bar.Count(), 4);
  const int height = 20;
  auto cell = [&](int n) {
    qreal x = 0;
    for (int i = 1; i < n; ++i) x += Px(bar.Panel(i).Width);
    return QRectF(x, 0, Px(bar.Panel(n).Width), height).toAlignedRect().adjusted(-1, 0, 1, 0);
  };
  StatusShot before, after;
  CaptureStatus(bar, before);
  bar.Panel(3).Text += "0";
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
  bar.Panel(2).Width += 300;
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
    const Image& ball = Probe(rig.game).ball().Sprite();
    Probe(rig.game).ball().PlaceAt(ball.Left + 60, ball.Top - 60);
    rig.game.MouseMove(1000.0f + 700.0f * static_cast<float>(i), 0);
    paint();
  }
  EXPECT_EQ(view.LayerBuilds(), builds) << "sprites moved";
  BrickAt(rig.game, FirstShownBrick(rig.game)).kind = 0;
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

  g.Click(TitleButton::kStart);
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
    g.MouseMove(Probe(g).ball().Sprite().Left + Probe(g).ball().Sprite().Width / 2, 0);
    step();
    if (tick % 150 == 0) check("the ball flew");
  }
  EXPECT_GT(Probe(g).bricks().Cleared(), 0) << "the ball hit no brick; the run shows too little";
  g.KeyDown(kKeyF3);
  step();
  check("pause");
  g.KeyDown(kKeyF3);
  step();
  BrickAt(g, FirstShownBrick(g)).kind = 0;
  Probe(g).powerUps().Show(3, 2000, 2500);
  step();
  Probe(g).powerUps().Show(3, 2000, 2600);
  step();
  check("a power-up and a brick gone");
  Probe(g).ReturnToTitle();
  step();
  check("back on the title screen");
}

INSTANTIATE_TEST_SUITE_P(Ratios, RepaintPixelsTest, ::testing::Values(1.0, 2.0, 1.5));

}  // namespace
}  // namespace vorlen
