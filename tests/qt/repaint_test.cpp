// Repainting only what changed: the places the window asks to repaint after a
// change, and a field kept up to date by such partial repaints looking, pixel
// for pixel, like one painted whole. The ball and a falling power-up drawn on
// their way between two ticks, jumps drawn at once; the frames that carry them
// at the screen's refresh; and a pointer move painted at the next chance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "app/repaint_pacer.h"
#include "common/game_rig.h"
#include "platform/qt/qt_fonts.h"
#include "ui/field_snapshot.h"
#include "ui/playfield_view.h"
#include "unit/fakes.h"

namespace vorlen {
namespace {

struct OwnFolderAndRealFonts {
  testing::TempFolder folder;
  QtTextMeasurer measurer;
};

// A game with the real fonts, so labels are as large as on the screen.
struct Rig : OwnFolderAndRealFonts, testing::GameRig {
  Rig() : GameRig(folder.Path(), measurer, 4242) { game.StartUp(); }
  // Past the start blink: the paddle follows the mouse.
  void StartPlay() { StartAndWaitOutTheBlink(); }
};

FieldShot Shot(const Game& game) {
  FieldShot shot;
  shot.Capture(game);
  return shot;
}

QRect Bounds(const Sprite& image) {
  return PxRect(image.place.x, image.place.y, image.size.width, image.size.height)
      .toAlignedRect()
      .adjusted(-kSpriteMargin, -kSpriteMargin, kSpriteMargin, kSpriteMargin);
}
QRect Bounds(const FallingPowerUp& powerUp) {
  return PxRect(powerUp.place.x, powerUp.place.y, kPowerUpSize, kPowerUpSize)
      .toAlignedRect()
      .adjusted(-kSpriteMargin, -kSpriteMargin, kSpriteMargin, kSpriteMargin);
}
QRect Bounds(const Caption& label) {
  return PxRect(label.place.x, label.place.y, label.Width(), label.Height())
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
  rig.game.MouseMove(4000);
  const FieldShot before = Shot(rig.game);
  rig.game.MouseMove(4000);  // the pointer moved but the paddle stands where it stood
  EXPECT_TRUE(FieldDirtyRegion(before, Shot(rig.game)).isEmpty()) << "in play";
  // A hidden sprite that moves shows nothing new.
  PowerUps& powerUps = Probe(rig.game).powerUps();
  powerUps.Hide();
  const FieldShot hidden = Shot(rig.game);
  const FallingPowerUp powerUp = Probe(rig.game).powerUps().Falling();
  powerUps.Show(powerUp.kind, powerUp.place.x + 600, powerUp.place.y);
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
         Probe(g).ball().PlaceAt(Probe(g).ball().Sprite().place.x + 95,
                                 Probe(g).ball().Sprite().place.y - 130);
         return r + Bounds(Probe(g).ball().Sprite());
       }},
      {"paddle moved with the ball on it",
       [](Game& g) {
         QRegion r = QRegion(Bounds(Probe(g).paddle().Sprite())) + Bounds(Probe(g).ball().Sprite());
         g.MouseMove(2000);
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
         Probe(g).powerUps().Show(kLevelSkip, 3000, 3000);
         return QRegion(Bounds(Probe(g).powerUps().Falling()));
       }},
      {"pause caption shows",
       [](Game& g) {
         g.KeyDown(GameKey::kF3);
         return QRegion(Bounds(Probe(g).Look().pauseCaption));
       }},
      {"ball hidden",
       [](Game& g) {
         Probe(g).ball().SetShown(false);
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
    for (int i = 1; i < n; ++i) x += Px(bar.Panel(i).width);
    return QRectF(x, 0, Px(bar.Panel(n).width), height).toAlignedRect().adjusted(-1, 0, 1, 0);
  };
  StatusShot before, after;
  CaptureStatus(bar, before);
  bar.Panel(kLivesPanel).text += "0";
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
  bar.Panel(kLevelPanel).width += 300;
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
    const Sprite& ball = Probe(rig.game).ball().Sprite();
    Probe(rig.game).ball().PlaceAt(ball.place.x + 60, ball.place.y - 60);
    rig.game.MouseMove(1000.0f + 700.0f * static_cast<float>(i));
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
  Scene scene;
  int checkpoint = 0;
  // As the window does after each input or tick: the scene filled once, handed
  // to the view, and only the places it asks for painted.
  auto step = [&] {
    g.FillScene(scene);
    const QRegion dirty = view.UpdateChanged(scene);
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
    g.MouseMove(x);
    step();
  }
  check("the paddle moved");
  g.Launch();
  step();
  // The paddle follows the ball, so it keeps coming back to the bricks.
  for (int tick = 1; tick <= 600; ++tick) {
    rig.scheduler.AdvanceBy(10);
    g.MouseMove(Probe(g).ball().Sprite().place.x + Probe(g).ball().Sprite().size.width / 2);
    step();
    if (tick % 150 == 0) check("the ball flew");
  }
  EXPECT_GT(Probe(g).bricks().Cleared(), 0) << "the ball hit no brick; the run shows too little";
  g.KeyDown(GameKey::kF3);
  step();
  check("pause");
  g.KeyDown(GameKey::kF3);
  step();
  BrickAt(g, FirstShownBrick(g)).kind = 0;
  Probe(g).powerUps().Show(kLongPaddle, 2000, 2500);
  step();
  Probe(g).powerUps().Show(kLongPaddle, 2000, 2600);
  step();
  check("a power-up and a brick gone");
  Probe(g).ReturnToTitle();
  step();
  check("back on the title screen");
}

INSTANTIATE_TEST_SUITE_P(Ratios, RepaintPixelsTest, ::testing::Values(1.0, 2.0, 1.5));

// ---- The ball and a falling power-up between their ticks ----

TEST(GlideTest, StepOrJump) {
  SceneItem ball;
  ball.id = 1002;
  ball.kind = SceneItem::Kind::kPicture;
  ball.left = 3000;
  ball.top = 4000;
  ball.width = ball.height = 250;
  const Picture picture, other;
  ball.picture = &picture;
  struct Case {
    const char* name;
    std::function<void(SceneItem&)> change;
    bool step;
  };
  const Case cases[] = {
      {"a tick's step", [](SceneItem& b) { b.left += 120, b.top -= 130; }, true},
      {"as far as its own size", [](SceneItem& b) { b.left -= 250, b.top += 250; }, true},
      {"further than its size", [](SceneItem& b) { b.top += 251; }, false},
      {"across the field", [](SceneItem& b) { b.left = 200, b.top = 7250; }, false},
      {"not moved", [](SceneItem&) {}, false},
      {"another picture", [&](SceneItem& b) { b.left += 10, b.picture = &other; }, false},
      {"another size", [](SceneItem& b) { b.left += 10, b.width = b.height = 400; }, false},
      {"a caption", [](SceneItem& b) { b.left += 10, b.kind = SceneItem::Kind::kCaption; }, false},
  };
  for (const Case& c : cases) {
    SceneItem after = ball;
    c.change(after);
    SceneItem before = ball;
    if (after.kind == SceneItem::Kind::kCaption) before.kind = after.kind;
    EXPECT_EQ(IsStep(before, after), c.step) << c.name;
  }
}

TEST(GlideTest, PlaceAlongTheStepAndTheOneBefore) {
  Glide earlier{1002, 0, 0, 100, -50, 990, 10};
  Glide glide{1002, 100, -50, 200, -100, 1000, 10};
  glide.After(earlier);
  struct Case {
    double ms, left, top;
  };
  for (const Case& c : {Case{1000, 100, -50}, Case{1004, 140, -70}, Case{1010, 200, -100},
                        Case{1030, 200, -100}, Case{995, 50, -25}, Case{980, 0, 0}}) {
    EXPECT_EQ(glide.At(c.ms), QPointF(c.left, c.top)) << c.ms << " ms";
  }
  // A step that does not start where the one before ended takes none of it.
  Glide unrelated{1002, 500, 500, 600, 600, 1000, 10};
  unrelated.After(earlier);
  EXPECT_EQ(unrelated.At(995), QPointF(500, 500));
}

// The game in flight as the window shows it: each tick's scene handed to the
// view as a tick, the player's moves as input, frames drawn between, and only
// the places the view asks for painted into `screen`.
struct FlightRig : Rig {
  PlayfieldView view{game};
  Scene scene;
  QImage screen{740, 600, QImage::Format_ARGB32_Premultiplied};

  FlightRig() {
    StartPlay();
    QPainter p(&screen);
    view.PaintField(p, 1.0);
    p.end();
    Show(false);
  }
  double Now() const { return static_cast<double>(scheduler.Now()); }
  QRegion Show(bool tick) {
    game.FillScene(scene);
    const QRegion asked =
        tick ? view.UpdateAfterTick(scene, Now()) : view.UpdateChanged(scene, Now());
    Paint(asked);
    return asked;
  }
  // One tick of the game's clock (the ball's timer ticks every 10 ms).
  QRegion Tick() {
    scheduler.AdvanceBy(10);
    return Show(true);
  }
  QRegion Frame(double ms) {
    const QRegion asked = view.ShowFrame(ms);
    Paint(asked);
    return asked;
  }
  void Paint(const QRegion& region) {
    if (region.isEmpty()) return;
    QPainter p(&screen);
    view.PaintRegion(p, region, 1.0);
  }
  // The field painted whole by `painter`.
  static QImage Whole(PlayfieldView& painter) {
    QImage image(740, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    painter.PaintField(p, 1.0);
    return image;
  }
  // The game as it stands, painted whole by a view that has seen nothing else.
  QImage Fresh() {
    PlayfieldView fresh(game);
    return Whole(fresh);
  }
  // The game painted whole with the ball put at (left, top) for the picture.
  QImage FreshWithBallAt(float left, float top) {
    const Sprite ball = Probe(game).ball().Sprite();
    Probe(game).ball().PlaceAt(left, top);
    QImage image = Fresh();
    Probe(game).ball().PlaceAt(ball.place.x, ball.place.y);
    return image;
  }
};

// Between two ticks each frame draws the ball where it stood one tick ago at
// the frame's moment, partway along the tick's step, and only the ball's old
// and new places are repainted.
TEST(GlideTest, FramesDrawTheBallBetweenItsTicks) {
  FlightRig rig;
  rig.game.Launch();
  rig.Show(false);
  rig.Tick();
  rig.Tick();
  const Sprite a = Probe(rig.game).ball().Sprite();
  const QImage beforeTick = rig.screen;
  const QRegion tickAsked = rig.Tick();
  const Sprite b = Probe(rig.game).ball().Sprite();
  ASSERT_NE(a.place.y, b.place.y) << "the ball did not move";
  EXPECT_TRUE(rig.view.Gliding());
  EXPECT_FALSE(tickAsked.intersects(Bounds(b))) << "the ball jumped to its new place on the tick";
  EXPECT_TRUE(rig.screen == beforeTick) << Difference(rig.screen, beforeTick);

  const double t = rig.Now();
  for (double part : {0.3, 0.8}) {
    SCOPED_TRACE(part);
    const float left = a.place.x + (b.place.x - a.place.x) * static_cast<float>(part);
    const float top = a.place.y + (b.place.y - a.place.y) * static_cast<float>(part);
    const QRegion asked = rig.Frame(t + 10 * part);
    EXPECT_FALSE(asked.isEmpty());
    Sprite drawn = b;
    drawn.place.x = left;
    drawn.place.y = top;
    EXPECT_TRUE(asked.contains(Bounds(drawn))) << "the ball's new place is not repainted";
    EXPECT_TRUE(asked.boundingRect().width() < 60 && asked.boundingRect().height() < 60)
        << "more than the ball was repainted";
    const QImage expected = rig.FreshWithBallAt(left, top);
    EXPECT_TRUE(rig.screen == expected) << Difference(rig.screen, expected);
    EXPECT_TRUE(FlightRig::Whole(rig.view) == expected) << "a whole repaint draws it elsewhere";
  }
  // At the next tick's moment it stands where this tick put it.
  rig.Frame(t + 10);
  EXPECT_TRUE(rig.screen == rig.Fresh()) << Difference(rig.screen, rig.Fresh());
}

// A falling power-up glides between its ticks as the ball does.
TEST(GlideTest, FramesDrawAFallingPowerUpBetweenItsTicks) {
  FlightRig rig;
  PowerUps& powerUps = Probe(rig.game).powerUps();
  powerUps.Show(kLevelSkip, 3000, 3000);
  Probe(rig.game).powerUpFallTimer().SetEnabled(true);
  rig.Show(false);
  rig.Tick();
  const FallingPowerUp a = Probe(rig.game).powerUps().Falling();
  rig.Tick();
  const FallingPowerUp b = Probe(rig.game).powerUps().Falling();
  ASSERT_LT(a.place.y, b.place.y) << "the power-up did not fall";
  rig.Frame(rig.Now() + 5);
  powerUps.Show(b.kind, b.place.x, (a.place.y + b.place.y) / 2);
  const QImage expected = rig.Fresh();
  powerUps.Show(b.kind, b.place.x, b.place.y);
  EXPECT_TRUE(rig.screen == expected) << Difference(rig.screen, expected);
}

// The ball put somewhere, rather than stepping there, is drawn there at once:
// put elsewhere by a tick in the midst of its flight (as a sticky paddle
// catches it), put back on the paddle by the tick after its loss, or carried
// by the paddle while it rests there.
TEST(GlideTest, JumpsAreDrawnAtOnce) {
  FlightRig rig;
  rig.game.Launch();
  rig.Show(false);
  rig.Tick();
  rig.Tick();
  ASSERT_TRUE(rig.view.Gliding());
  const Sprite& paddle = Probe(rig.game).paddle().Sprite();
  Probe(rig.game).ball().PlaceAt(paddle.place.x + paddle.size.width - 300,
                                 paddle.place.y - kBallSize);
  rig.Tick();
  EXPECT_FALSE(rig.view.Gliding());
  EXPECT_TRUE(rig.screen == rig.Fresh())
      << "put elsewhere: " << Difference(rig.screen, rig.Fresh());
  // The paddle stays where it is: the ball is lost and comes back on it.
  bool lost = false;
  for (int tick = 0; tick < 3000 && !(lost && !rig.game.State().ballLaunched); ++tick) {
    if (Probe(rig.game).ball().Sprite().place.y > kWindowHeight) lost = true;
    rig.Tick();
    rig.Frame(rig.Now() + 3);
  }
  ASSERT_TRUE(lost && !rig.game.State().ballLaunched) << "the ball never came back to the paddle";
  EXPECT_FALSE(rig.view.Gliding());
  EXPECT_TRUE(rig.screen == rig.Fresh())
      << "back on the paddle: " << Difference(rig.screen, rig.Fresh());

  rig.game.MouseMove(2500);
  rig.Show(false);
  EXPECT_FALSE(rig.view.Gliding());
  EXPECT_TRUE(rig.screen == rig.Fresh())
      << "carried by the paddle: " << Difference(rig.screen, rig.Fresh());
}

// A brick the ball hits is gone on the screen on the tick that hits it, while
// the ball is still drawn on its way; the paddle a pointer move puts elsewhere
// is drawn there at once too.
TEST(GlideTest, BrickHitShowsOnItsTick) {
  FlightRig rig;
  rig.game.Launch();
  rig.Show(false);
  const int cleared = Probe(rig.game).bricks().Cleared();
  bool hit = false;
  for (int tick = 0; tick < 3000 && !hit; ++tick) {
    // The paddle follows the ball, so that it keeps coming back to the bricks.
    const Sprite& ball = Probe(rig.game).ball().Sprite();
    rig.game.MouseMove(ball.place.x + ball.size.width / 2);
    rig.Show(false);
    const QImage before = rig.screen;
    std::vector<Cell> standing;
    for (int16_t r = 1; r <= kGridMaxRows; ++r)
      for (int16_t c = 1; c <= kGridColumns; ++c)
        if (Probe(rig.game).bricks().At(r, c).kind != 0) standing.push_back({r, c});
    const QRegion asked = rig.Tick();
    if (Probe(rig.game).bricks().Cleared() == cleared) {
      rig.Frame(rig.Now() + 5);
      continue;
    }
    hit = true;
    for (Cell cell : standing) {
      if (Probe(rig.game).bricks().At(cell).kind != 0) continue;
      EXPECT_TRUE(asked.contains(Bounds(cell))) << "the brick's place was not repainted";
      const QRect r =
          Bounds(cell).adjusted(kSpriteMargin, kSpriteMargin, -kSpriteMargin, -kSpriteMargin);
      EXPECT_FALSE(rig.screen.copy(r) == before.copy(r)) << "the brick still shows";
    }
    EXPECT_TRUE(rig.view.Gliding()) << "the ball stopped gliding at the hit";
    const QImage whole = FlightRig::Whole(rig.view);
    EXPECT_TRUE(rig.screen == whole) << Difference(rig.screen, whole);
  }
  ASSERT_TRUE(hit) << "the ball hit no brick";
}

// ---- Frames at the screen's refresh ----

// Runs the event loop until `done` holds, for 5 s at most.
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class RepaintPacerTest : public ::testing::Test {
 protected:
  static constexpr qint64 kFrame = 16'667;  // microseconds at 60 frames a second
  QObject owner_;
  qint64 now_ = 1'000'000;  // microseconds on the pacer's clock
  qreal rate_ = 60;
  std::vector<qint64> frames_;
  RepaintPacer* pacer_ = new RepaintPacer(
      &owner_, [this] { return now_; }, [this] { return rate_; },
      [this](qint64 t) { frames_.push_back(t); });
};

// Frames come a refresh apart while running, each stamped with its moment;
// one the machine woke too late for stands for the latest refresh passed;
// none come once stopped, and the next spell keeps the phase.
TEST_F(RepaintPacerTest, FramesComeAtTheRefreshOnTheirPhase) {
  const qint64 start = now_;
  pacer_->Run(true);
  ASSERT_TRUE(RunUntil([&] { return frames_.size() == 1; }));
  EXPECT_EQ(frames_[0], start + kFrame);
  now_ = start + kFrame + 500;
  ASSERT_TRUE(RunUntil([&] { return frames_.size() == 2; }));
  EXPECT_EQ(frames_[1], start + 2 * kFrame);
  now_ = start + 5 * kFrame + kFrame / 2;  // three refreshes missed
  ASSERT_TRUE(RunUntil([&] { return frames_.size() == 3; }));
  EXPECT_EQ(frames_[2], start + 5 * kFrame);

  pacer_->Run(false);
  now_ += 100 * kFrame;
  QElapsedTimer quiet;
  quiet.start();
  while (quiet.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(frames_.size(), 3u) << "a frame came after the pacer was stopped";

  now_ = start + 200 * kFrame + 100;
  pacer_->Run(true);
  ASSERT_TRUE(RunUntil([&] { return frames_.size() == 4; }));
  EXPECT_EQ(frames_[3], start + 201 * kFrame) << "the phase was lost";
}

// The frame follows the screen's rate; a rate the screen cannot have counts as 60.
TEST_F(RepaintPacerTest, FrameFollowsTheRefreshRate) {
  for (auto [rate, frame] : {std::pair<qreal, qint64>{60, 16'667},
                             {144, 6'944},
                             {0, 16'667},
                             {100000, 16'667},
                             {30, 33'333}}) {
    rate_ = rate;
    EXPECT_EQ(pacer_->FrameMicroseconds(), frame) << rate << " Hz";
  }
}

// ---- The paddle painted at the next chance ----

// The real main window on the offscreen platform, in play on a virtual clock,
// its paints counted. Pointer moves reach its field as the window system
// delivers them.
class PointerPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameWindow::Options options;
    options.virtualClock = true;
    options.random = std::make_unique<SeededRandom>(5);
    options.sound = std::make_unique<NullSound>();
    window_ = std::make_unique<GameWindow>(folder_.Path(), std::move(options));
    QObject::connect(window_->View(), &PlayfieldView::painted, [this] { ++paints_; });
    window_->show();
    ASSERT_TRUE(RunUntil([&] { return paints_ > 0; })) << "never shown";
    window_->GetGame().Click(TitleButton::kStart);
    window_->Timers().AdvanceBy(2100);  // past the start blink
    window_->Sync();
    Settle();
    ASSERT_TRUE(window_->GetGame().State().paddleLive);
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void MoveTo(qreal x) {
    QWidget* field = window_->View();
    const QPointF at(x, 550);
    QMouseEvent move(QEvent::MouseMove, at, field->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(field, &move);
  }
  // The middle of the paddle in the window as last painted (its middle row), or -1.
  qreal PaddleMiddleOnScreen() {
    const QImage shown = window_->screen()->grabWindow(window_->winId()).toImage();
    const Sprite& paddle = Probe(window_->GetGame()).paddle().Sprite();
    const int row = qRound(Px(paddle.place.y + paddle.size.height / 2));
    const QRgb ground = shown.pixel(2, row);
    int first = -1, last = -1;
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, row) != ground) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? -1 : (first + last) / 2.0;
  }
  qreal PaddleMiddleInGame() {
    const Sprite& paddle = Probe(window_->GetGame()).paddle().Sprite();
    return Px(paddle.place.x + paddle.size.width / 2);
  }

  testing::TempFolder folder_;
  std::unique_ptr<GameWindow> window_;
  int paints_ = 0;
};

// A move that comes right after a paint is painted at the next chance, not
// held back until a frame's time has passed since that paint.
TEST_F(PointerPaintTest, MoveAfterAPaintIsPaintedAtOnce) {
  for (qreal x : {200.0, 260.0, 320.0, 380.0}) {
    const int before = paints_;
    MoveTo(x);
    Settle();  // the event loop's next turns, no waiting
    EXPECT_EQ(paints_, before + 1) << "the move to " << x << " was not painted";
    EXPECT_NEAR(PaddleMiddleOnScreen(), PaddleMiddleInGame(), 1.0) << x;
  }
}

// Moves that arrive before the field is painted are painted once, the paddle
// at the newest one's place.
TEST_F(PointerPaintTest, MovesBeforeAPaintArePaintedOnceAtTheNewest) {
  const int before = paints_;
  MoveTo(150);
  MoveTo(400);
  MoveTo(600);
  EXPECT_EQ(paints_, before) << "painted inside the move";
  Settle();
  EXPECT_EQ(paints_, before + 1);
  const qreal middle = PaddleMiddleInGame();
  EXPECT_GT(middle, 450) << "the game did not take the last move";
  EXPECT_NEAR(PaddleMiddleOnScreen(), middle, 1.0);
}

// A paint draws what the window last recorded of the game (the scene is
// filled once per update, not again to paint); a repaint the game asks for in
// the middle of a handler brings that record up to date first.
TEST_F(PointerPaintTest, APaintDrawsTheLastUpdateAndARefreshUpdatesFirst) {
  MoveTo(200);
  Settle();
  const qreal shown = PaddleMiddleOnScreen();
  ASSERT_NEAR(shown, PaddleMiddleInGame(), 1.0);
  Paddle& paddle = Probe(window_->GetGame()).paddle();
  paddle.SetPlace(paddle.Sprite().place.x + 3000, paddle.Width());  // no update told of it
  window_->View()->repaint();
  Settle();
  EXPECT_NEAR(PaddleMiddleOnScreen(), shown, 1.0) << "the paint read the game's scene again";
  Probe(window_->GetGame()).ClearBricks();  // shown at once, in the middle of the handler
  EXPECT_NEAR(PaddleMiddleOnScreen(), PaddleMiddleInGame(), 1.0);
}

}  // namespace
}  // namespace vorlen
