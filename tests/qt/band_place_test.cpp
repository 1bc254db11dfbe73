// Where the pointer's band lands when the window's frame is drawn by Qt
// itself (client-side decorations, as on weston and GNOME) or by a window
// manager: the real main window on the offscreen platform, whose windows have
// a frame of their own (non-zero frame margins), so that the window's outer
// edges and its client area's differ. The band is placed from the outer
// edges: 10 pixels inside the left and right ones, 50 above the lower one;
// in the coordinates of the window's surface, which begins at the frame's
// outer corner, it lies there wherever the window stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMargins>
#include <QTest>
#include <QWindow>
#include <memory>
#include <ostream>

#include "app/game_window.h"
#include "common/game_probe.h"
#include "platform/qt/pointer_grab.h"
#include "platform/qt/qt_cursor.h"
#include "unit/fakes.h"

namespace vorlen {

// A band as the failure messages name it.
static void PrintTo(const PixelRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(BandPlace, TheBandLiesByTheWindowsOuterEdgesWhereverTheWindowStands) {
  testing::TempFolder folder;
  GameWindow::Options options;
  options.virtualClock = true;
  options.random = std::make_unique<SeededRandom>(3);
  options.sound = std::make_unique<NullSound>();
  GameWindow window(folder.Path(), std::move(options));
  window.move(40, 30);
  window.show();
  window.activateWindow();
  Settle();
  ASSERT_NE(window.windowHandle(), nullptr);
  const QMargins frame = window.windowHandle()->frameMargins();
  ASSERT_GT(frame.left(), 0) << "the platform gives the window no frame";
  ASSERT_GT(frame.top(), 0) << "the platform gives the window no frame";
  // The outer size is the game's, its frame included.
  ASSERT_EQ(window.frameGeometry().size(), QSize(740, 600));
  ASSERT_EQ(window.size(), QSize(740, 600).shrunkBy(frame));

  QTest::keyClick(window.windowHandle(), Qt::Key_F2);
  window.Sync();
  Settle();
  ASSERT_EQ(window.GetGame().CurrentPhase(), Phase::kStartBlink);

  // Moved while a run is on: the band follows at its next renewal (each second).
  const QPoint places[] = {{40, 30}, {301, 177}, {0, 0}};
  for (const QPoint& place : places) {
    SCOPED_TRACE(::testing::Message() << "frame's corner at " << place.x() << ", " << place.y());
    window.move(place);
    Settle();
    window.Timers().AdvanceBy(1000);
    window.Sync();
    Settle();
    const QRect outer = window.frameGeometry();
    ASSERT_EQ(outer.topLeft(), place);
    ASSERT_TRUE(window.Cursor().WantedBand().has_value()) << "no band asked for in a run";
    const PixelRect band = *window.Cursor().WantedBand();
    EXPECT_EQ(band, (PixelRect{place.x() + 10, place.y() + 550, place.x() + 730, place.y() + 551}));
    // On the client area: below the paddle (its lower edge at 7725 twips),
    // above the status bar.
    const QPoint onClient = window.mapFromGlobal(QPoint(band.left, band.top));
    const Sprite& paddle = Probe(window.GetGame()).paddle().Sprite();
    EXPECT_GE(onClient.y(), qRound((paddle.place.y + paddle.size.height) / kTwipsPerPixel));
    EXPECT_LT(onClient.y(), window.height() - qRound(300 / kTwipsPerPixel));
    // Where the Wayland grab asks the compositor to hold the pointer.
    EXPECT_EQ(BandInSurface(window, band), QRect(10, 550, 720, 1));
  }
}

}  // namespace
}  // namespace vorlen
