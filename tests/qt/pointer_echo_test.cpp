// The pointer the game puts in the middle of the band as play begins: the
// paddle comes to it, told once, and the desktop's own report of that move
// (an X server reports the motion of a pointer it warped) is not taken for
// the player's. The real main window on the offscreen platform, whose cursor
// reports a move of the pointer to the window under it as X11 does; the
// grab holds the pointer in its band as the X server does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "common/game_probe.h"
#include "platform/qt/pointer_grab.h"
#include "recording/replay_text.h"
#include "unit/fakes.h"
#include "window_fixture.h"

namespace vorlen {
namespace {

using testing::TempFolder;

using testing::Settle;

// Holds the pointer in its band and moves it as an X server does: a pointer
// put outside the band lands on the band's nearest point, and the desktop
// reports the motion (unless the pointer stood there already).
class WarpingGrab final : public PointerGrab {
 public:
  bool Hold(QWidget&, const PixelRect& rect) override {
    band_ = rect;
    return true;
  }
  void LetGo(QWidget*) override { band_.reset(); }
  void Forget(QWidget*) override { band_.reset(); }
  std::optional<QPoint> MoveTo(QWidget&, QPoint global) override {
    if (band_) {
      global.setX(std::clamp(global.x(), band_->left, band_->right - 1));
      global.setY(std::clamp(global.y(), band_->top, band_->bottom - 1));
    }
    QCursor::setPos(global);
    return std::nullopt;
  }
  std::optional<bool> FocusWithoutWindowManager(QWidget&) const override { return true; }

 private:
  std::optional<PixelRect> band_;
};

class PointerEcho : public testing::WindowTest {
 protected:
  void SetUp() override {
    GameWindow::Options options = QuietOptions(7);
    options.grab = std::make_unique<WarpingGrab>();
    options.replays = replays_.Path();
    Open(std::move(options));
  }

  void Advance(int ms) { AdvanceTicks(ms); }
  // The pointer's places across the field the run's recording holds, in twips.
  std::vector<float> RecordedPointer() {
    EXPECT_TRUE(window_->ShutDown());
    std::vector<float> xs;
    for (const auto& entry : std::filesystem::directory_iterator(replays_.Path())) {
      Recording recording;
      std::string why;
      EXPECT_TRUE(ReadRecordingFile(entry.path(), recording, why)) << why;
      for (const ReplayEvent& e : recording.events)
        if (e.kind == ReplayEvent::Kind::kInput && e.input.kind == PlayerInput::Kind::kPointer)
          xs.push_back(e.input.x);
    }
    return xs;
  }
  float PaddleX() { return Probe(window_->GetGame()).paddle().Sprite().place.x; }

  TempFolder replays_;
};

TEST_F(PointerEcho, ThePointerPutInTheMiddleIsHeardOnceAndThePlayersMovesAllCount) {
  // The pointer off the side of the field as the run starts.
  QCursor::setPos(window_->mapToGlobal(QPoint(40, 200)));
  Settle();
  QTest::keyClick(window_->windowHandle(), Qt::Key_F2);
  Settle();
  // The start blink ends: play begins with the pointer put in the band's middle.
  Advance(2000);
  ASSERT_EQ(window_->GetGame().CurrentPhase(), Phase::kPlay);
  const QPoint middle = QCursor::pos();
  ASSERT_EQ(middle.x(), window_->frameGeometry().left() + 370) << "the pointer was not put there";
  const float middleX = static_cast<float>(window_->mapFromGlobal(middle).x() * kTwipsPerPixel);
  const float paddleAfterPlacing = PaddleX();
  // The player moves away and back to the same place: both are the player's,
  // and back there the paddle stands where the placement put it.
  QTest::mouseMove(window_->windowHandle(), window_->mapFromGlobal(middle) + QPoint(60, 0));
  Settle();
  EXPECT_NE(PaddleX(), paddleAfterPlacing);
  QTest::mouseMove(window_->windowHandle(), window_->mapFromGlobal(middle));
  Settle();
  EXPECT_EQ(PaddleX(), paddleAfterPlacing);

  const std::vector<float> xs = RecordedPointer();
  EXPECT_EQ(std::count(xs.begin(), xs.end(), middleX), 2)
      << "the placement once, and the player's own move back there; not the desktop's echo";
  EXPECT_EQ(std::count(xs.begin(), xs.end(), middleX + 60 * kTwipsPerPixel), 1);
}

}  // namespace
}  // namespace vorlen
