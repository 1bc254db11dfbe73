// The work of the start moved out of the way of the first frame (the steps
// run in idle moments after it, the title screen's ground drawn ahead on a
// worker thread, and the main window's sound device and icon, which wait for
// its first paint).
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

struct OwnFolderAndRealFonts {
  testing::TempFolder folder;
  QtTextMeasurer measurer;
};
struct Rig : OwnFolderAndRealFonts, testing::GameRig {
  Rig() : GameRig(folder.Path(), measurer, 4242) { game.StartUp(); }
};

// A whole frame of the field as `view` paints it.
QImage Frame(PlayfieldView& view, qreal dpr) {
  QImage screen(QSize(740, 600) * dpr, QImage::Format_ARGB32_Premultiplied);
  screen.setDevicePixelRatio(dpr);
  QPainter p(&screen);
  view.PaintField(p, dpr);
  return screen;
}

// The first frame takes the ground drawn ahead, at any pixel ratio: the same
// pixels as a view that draws its own, and the ground drawn once.
TEST(DrawAheadTest, TheFirstFrameTakesTheGroundDrawnAhead) {
  Rig rig;
  for (qreal dpr : {1.0, 1.5, 2.0, 1.25}) {
    PlayfieldView own(rig.game);
    const int before = PicturesDrawn();
    const QImage expected = Frame(own, dpr);
    const int pictures = PicturesDrawn() - before;
    ASSERT_GE(pictures, 1) << "the title picture";

    PlayfieldView ahead(rig.game);
    ahead.DrawGroundAhead(dpr);
    const QImage got = Frame(ahead, dpr);
    EXPECT_TRUE(got == expected) << "at pixel ratio " << dpr;
    EXPECT_EQ(ahead.LayerBuilds(), 1) << dpr;
    EXPECT_EQ(PicturesDrawn() - before, 2 * pictures) << "nothing drawn twice at " << dpr;
  }
}

// A ground drawn ahead that the first frame does not show (the game moved on,
// or the window went to a screen of another ratio) is not shown: the frame
// draws its own.
TEST(DrawAheadTest, AGroundThatNoLongerHoldsIsDrawnAnew) {
  Rig rig;
  PlayfieldView ratio(rig.game);
  ratio.DrawGroundAhead(1.0);
  PlayfieldView ownRatio(rig.game);
  EXPECT_TRUE(Frame(ratio, 2.0) == Frame(ownRatio, 2.0));
  EXPECT_EQ(ratio.LayerBuilds(), 2);

  PlayfieldView moved(rig.game);
  moved.DrawGroundAhead(1.0);
  rig.game.Click(TitleButton::kStart);
  PlayfieldView ownMoved(rig.game);
  EXPECT_TRUE(Frame(moved, 1.0) == Frame(ownMoved, 1.0));
  EXPECT_EQ(moved.LayerBuilds(), 2);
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
