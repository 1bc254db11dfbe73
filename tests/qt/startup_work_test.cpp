// The work of the start moved out of the way of the first frame: the steps
// run in idle moments after it, the picture drawn ahead on a worker thread,
// and the main window's sound device and icon, which wait for its first paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "app/idle_steps.h"
#include "common/game_rig.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/sdl_sound.h"
#include "ui/artwork.h"
#include "ui/first_frame.h"
#include "ui/playfield_view.h"

namespace vorlen {
namespace {

// Runs the event loop until `done` holds, for 5 s at most.
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(IdleStepsTest, StepsRunInOrderOneAPassWithWaitingEventsBetween) {
  QObject owner;
  std::vector<std::string> log;
  RunInIdleMoments(&owner, {[&] {
                              log.push_back("first");
                              // Input that arrives during a step is handled before the next one.
                              QMetaObject::invokeMethod(
                                  &owner, [&] { log.push_back("event"); }, Qt::QueuedConnection);
                            },
                            [&] { log.push_back("second"); }, [&] { log.push_back("third"); }});
  EXPECT_TRUE(log.empty()) << "nothing runs before the event loop does";
  ASSERT_TRUE(RunUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "event", "second", "third"}));
}

TEST(IdleStepsTest, StepsNotRunGoWithTheirOwner) {
  bool ran = false;
  auto owner = std::make_unique<QObject>();
  RunInIdleMoments(owner.get(), {[&] { ran = true; }});
  owner.reset();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_FALSE(ran);
}

TEST(DrawAheadTest, TheCacheTakesThePictureDrawnAheadInsteadOfDrawingItAgain) {
  const Picture title{"title", 1};
  const QSize size(197, 51);
  const QImage expected = RenderPicture(title, size);
  const int before = PicturesDrawn();
  DrawAhead(title, size);
  DrawAhead(title, size);  // asked twice, drawn once
  PictureCache cache;
  const QImage got = cache.Get(title, size).toImage().convertToFormat(expected.format());
  EXPECT_EQ(PicturesDrawn() - before, 1);
  EXPECT_TRUE(got == expected) << "the picture drawn ahead is the picture";
  // Taken once: another size, or another cache, draws its own.
  cache.Get(title, size * 2);
  PictureCache other;
  other.Get(title, size);
  EXPECT_EQ(PicturesDrawn() - before, 3);
}

struct OwnFolderAndRealFonts {
  testing::TempFolder folder;
  QtTextMeasurer measurer;
};
struct Rig : OwnFolderAndRealFonts, testing::GameRig {
  Rig() : GameRig(folder.Path(), measurer, 4242) { game.Load(); }
};

// How many pictures a whole frame of the title screen draws, on a fresh view.
int PicturesForTitleFrame(const Game& game, qreal dpr) {
  PlayfieldView view(game);
  QImage screen(QSize(740, 600) * dpr, QImage::Format_ARGB32_Premultiplied);
  screen.setDevicePixelRatio(dpr);
  const int before = PicturesDrawn();
  {
    QPainter p(&screen);
    view.PaintField(p, dpr);
  }
  return PicturesDrawn() - before;
}

// The title drawn ahead has the size the field asks for at any pixel ratio,
// so the first frame draws it no second time.
TEST(DrawAheadTest, TheFieldShowsTheTitleDrawnAhead) {
  Rig rig;
  for (qreal dpr : {1.0, 1.5, 2.0, 1.25}) {
    const int alone = PicturesForTitleFrame(rig.game, dpr);
    ASSERT_GE(alone, 1) << dpr;
    const int before = PicturesDrawn();
    DrawTitleAhead(rig.game, dpr);
    PicturesForTitleFrame(rig.game, dpr);
    EXPECT_EQ(PicturesDrawn() - before, alone) << "at pixel ratio " << dpr;
  }
}

// The real main window with its real sound on SDL's dummy driver: nothing of
// the sound is opened and no icon drawn before the first paint; both come in
// the idle moments after it.
TEST(StartupWorkTest, SoundAndIconComeAfterTheFirstPaint) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::TempFolder folder;
  ASSERT_FALSE(SdlSound::AudioOpen());
  {
    GameWindow window(folder.Path());
    bool painted = false, openAtPaint = true, iconAtPaint = true;
    QObject::connect(&window, &GameWindow::firstPainted, [&] {
      painted = true;
      openAtPaint = SdlSound::AudioOpen();
      iconAtPaint = !window.windowIcon().isNull();
    });
    window.show();
    ASSERT_TRUE(RunUntil([&] { return painted; })) << "no first paint";
    EXPECT_FALSE(openAtPaint);
    EXPECT_FALSE(iconAtPaint);
    EXPECT_TRUE(RunUntil([] { return SdlSound::AudioOpen(); })) << "the sound was never opened";
    EXPECT_TRUE(RunUntil([&] { return !window.windowIcon().isNull(); })) << "no icon";
  }
  EXPECT_FALSE(SdlSound::AudioOpen());
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vorlen
