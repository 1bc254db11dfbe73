// The work of the start moved out of the way of the first frame (the steps
// run in idle moments after it, the title screen's ground drawn ahead on a
// worker thread, and the main window's sound device and icon, which wait for
// its first paint), and the window painted no faster than its screen shows
// frames.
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
#include "app/repaint_pacer.h"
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
  Rig() : GameRig(folder.Path(), measurer, 4242) { game.Load(); }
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

// A window that counts its paints.
class CountingWindow : public QWidget {
 public:
  CountingWindow() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
  }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    ++paints;
  }
};

class RepaintPacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pacer_ = new RepaintPacer(
        &window_, [this] { return now_; }, [this] { return rate_; });
    window_.show();
    ASSERT_TRUE(RunUntil([&] { return window_.paints > 0; })) << "never shown";
    // Past the first frame, whatever painted it.
    now_ += 1'000'000;
    Settle();
    window_.paints = 0;
  }
  // Asks for a repaint and lets the event loop handle what is waiting.
  void AskAndSettle() {
    window_.update();
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  CountingWindow window_;
  RepaintPacer* pacer_ = nullptr;
  qint64 now_ = 0;  // microseconds on the pacer's clock
  qreal rate_ = 60;
};

// Asked for more often than the screen shows frames, the window is painted
// once a frame: the first at once, the rest held together until the frame is
// over; and then at once again after a quiet spell.
TEST_F(RepaintPacerTest, PaintsAtMostOnceAFrameAndNothingIsLost) {
  AskAndSettle();
  EXPECT_EQ(window_.paints, 1) << "the first repaint after a quiet spell is done at once";
  for (int i = 0; i < 3; ++i) {  // 8 ms apart: two asks within each 16.7 ms frame
    now_ += 8'000;
    AskAndSettle();
  }
  EXPECT_EQ(window_.paints, 1) << "within a frame of the last paint, repaints wait";
  // The held repaint comes when its frame is over (the clock is the test's:
  // the timer waits for the rest of the frame as the clock stood).
  ASSERT_TRUE(RunUntil([&] { return window_.paints == 2; })) << "a held repaint was lost";
  Settle();
  EXPECT_EQ(window_.paints, 2) << "the held repaints were painted together";
  now_ += 1'000'000;
  AskAndSettle();
  EXPECT_EQ(window_.paints, 3) << "the window can still be painted at once";
}

// The frame follows the screen's rate; a rate the screen cannot have counts as 60.
TEST_F(RepaintPacerTest, FrameFollowsTheRefreshRate) {
  struct Case {
    qreal rate;
    qint64 within;  // microseconds after a paint that still fall in its frame
    qint64 past;    // and that do not
  };
  for (const Case& c : {Case{60, 16'000, 16'700}, Case{144, 6'900, 7'000}, Case{0, 16'000, 16'700},
                        Case{100000, 16'000, 16'700}}) {
    rate_ = c.rate;
    now_ += 1'000'000;
    AskAndSettle();
    const int painted = window_.paints;
    now_ += c.within;
    AskAndSettle();
    EXPECT_EQ(window_.paints, painted) << c.rate << " Hz: held within the frame";
    ASSERT_TRUE(RunUntil([&] { return window_.paints == painted + 1; }));
    // Released: the next frame counts from the release.
    now_ += c.past;
    AskAndSettle();
    EXPECT_EQ(window_.paints, painted + 2) << c.rate << " Hz: at once a frame later";
  }
}

// A repaint the game needs now is done now, whatever the pace.
TEST_F(RepaintPacerTest, PaintNowIsNotHeld) {
  AskAndSettle();
  ASSERT_EQ(window_.paints, 1);
  now_ += 1'000;
  pacer_->PaintNow([&] { window_.repaint(); });
  EXPECT_EQ(window_.paints, 2);
}

}  // namespace
}  // namespace vorlen
