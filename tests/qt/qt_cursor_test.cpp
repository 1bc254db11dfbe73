#include "platform/qt/qt_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlen {
namespace {

// A recognisable pointer: a pixmap of a known size, so the test can tell the
// game pointer from any other cursor on the override stack.
QCursor MarkedPointer(qreal ratio) {
  QPixmap pixmap(17, 13);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::red);
  return QCursor(pixmap, 0, 0);
}

class QtCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 300);
    window_->show();
    cursor_ = std::make_unique<QtCursor>(window_.get(), [this](qreal ratio) {
      ++drawn_;
      return MarkedPointer(ratio);
    });
  }
  void TearDown() override {
    cursor_.reset();
    window_.reset();
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  }

  static int OverrideDepth() {
    int depth = 0;
    while (QGuiApplication::overrideCursor() != nullptr) {
      QGuiApplication::restoreOverrideCursor();
      ++depth;
    }
    return depth;
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QtCursor> cursor_;
  int drawn_ = 0;
};

TEST_F(QtCursorTest, PointerSwitchesLeaveExactlyTheExpectedOverride) {
  struct Case {
    std::vector<bool> calls;
    int depth;  // overrides left on the stack afterwards
  };
  const Case cases[] = {
      {{true, false, true, false}, 0},       {{true, true, true}, 1},  {{false, false}, 0},
      {{true, false, false, true, true}, 1}, {{true, true, false}, 0},
  };
  for (const Case& c : cases) {
    QtCursor cursor(window_.get(), MarkedPointer);
    for (bool game : c.calls) cursor.UseGamePointer(game);
    if (c.depth > 0) {
      ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().size(), QSize(17, 13));
    }
    EXPECT_EQ(OverrideDepth(), c.depth);
  }
}

TEST_F(QtCursorTest, GamePointerLeavesOthersOverridesAlone) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  cursor_->UseGamePointer(true);
  cursor_->UseGamePointer(true);
  EXPECT_EQ(drawn_, 1);
  cursor_->UseGamePointer(false);
  cursor_->UseGamePointer(false);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(OverrideDepth(), 1);
}

TEST_F(QtCursorTest, DestroyingTheServiceRestoresTheDefaultPointer) {
  cursor_->UseGamePointer(true);
  cursor_.reset();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A grab that always succeeds, and records what it was asked to hold.
class RecordingGrab final : public PointerGrab {
 public:
  bool Hold(QWidget&, const PixelRect& rect) override {
    held = rect;
    ++holds;
    return true;
  }
  void LetGo(QWidget*) override {}
  void Forget(QWidget*) override {}
  std::optional<QPoint> MoveTo(QWidget&, QPoint global) override {
    moved = global;
    return placed;
  }
  std::optional<bool> FocusWithoutWindowManager(QWidget&) const override { return focus; }
  std::optional<QPoint> moved;
  // Where the pointer lands, when the window system cannot say (Wayland).
  std::optional<QPoint> placed;
  PixelRect held;
  int holds = 0;
  std::optional<bool> focus;  // nullopt: a window manager is running
};

// The band is held while the game window is in front; asked for while it is
// behind, it is remembered and held the moment the window comes to the front,
// unless the game released it meanwhile.
TEST(QtCursorBand, HeldInFrontRememberedBehindForgottenOnRelease) {
  struct Step {
    const char* what;
    bool holding;
    bool wanted;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"in front", {{"front", false, false}, {"confine", true, true}, {"release", false, false}}},
      {"asked for behind, held on coming to the front",
       {{"behind", false, false}, {"confine", false, true}, {"front", true, true}}},
      {"released while behind: not held on coming back",
       {{"behind", false, false},
        {"confine", false, true},
        {"release", false, false},
        {"front", false, false}}},
      {"taken away by another window, held again when the game is back",
       {{"front", false, false},
        {"confine", true, true},
        {"behind", false, true},
        {"front", true, true}}},
      {"a modal pop-up over the game window",
       {{"front", false, false},
        {"confine", true, true},
        {"modal", false, true},
        {"confine", false, true},
        {"unmodal", true, true}}},
      {"the window hidden and shown again",
       {{"front", false, false},
        {"confine", true, true},
        {"hide", false, true},
        {"front", true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::processEvents();  // the platform's own activations on showing come first
    auto grab = std::make_unique<RecordingGrab>();
    RecordingGrab* recorder = grab.get();
    QtCursor cursor(&window, MarkedPointer, std::move(grab));
    std::unique_ptr<QWidget> modal;
    int confines = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      const std::string what = step.what;
      const PixelRect band{10 + confines, 250, 390, 251};
      if (what == "front") {
        window.show();
        QApplication::processEvents();
        QApplication::setActiveWindow(&window);
      } else if (what == "behind") {
        QApplication::setActiveWindow(&other);
      } else if (what == "confine") {
        ++confines;
        cursor.Confine(band);
      } else if (what == "release") {
        cursor.Release();
      } else if (what == "modal") {
        modal = std::make_unique<QWidget>(&window, Qt::Dialog);
        modal->setWindowModality(Qt::ApplicationModal);
        modal->show();
        QApplication::setActiveWindow(modal.get());
      } else if (what == "unmodal") {
        modal.reset();
        QApplication::setActiveWindow(&window);
      } else if (what == "hide") {
        window.hide();
      }
      QApplication::processEvents();
      EXPECT_EQ(cursor.Holding(), step.holding);
      EXPECT_EQ(cursor.WantedBand().has_value(), step.wanted);
      // Whatever is held is the band asked for last.
      if (step.holding) {
        EXPECT_EQ(recorder->held, (PixelRect{9 + confines, 250, 390, 251}));
      }
    }
  }
}

// With no window manager nothing activates windows: the game window that has
// the keyboard focus is in front, and holds the band.
TEST(QtCursorBand, WithoutAWindowManagerTheKeyboardFocusCounts) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  QWidget other;
  other.show();
  QApplication::processEvents();
  QApplication::setActiveWindow(&other);
  auto grab = std::make_unique<RecordingGrab>();
  RecordingGrab* recorder = grab.get();
  QtCursor cursor(&window, MarkedPointer, std::move(grab));
  const PixelRect band{10, 250, 390, 251};

  recorder->focus = std::nullopt;  // a window manager, and the game behind
  EXPECT_FALSE(cursor.GameWindowInFront());
  cursor.Confine(band);
  EXPECT_FALSE(cursor.Holding());
  recorder->focus = false;  // no window manager, the keyboard elsewhere
  EXPECT_FALSE(cursor.GameWindowInFront());
  cursor.Confine(band);
  EXPECT_FALSE(cursor.Holding());
  recorder->focus = true;  // no window manager, the keyboard on the game window
  EXPECT_TRUE(cursor.GameWindowInFront());
  cursor.Confine(band);
  EXPECT_TRUE(cursor.Holding());
  EXPECT_EQ(recorder->held, band);
  // A modal pop-up still puts the game window behind.
  QWidget popUp(&window, Qt::Dialog);
  popUp.setWindowModality(Qt::ApplicationModal);
  popUp.show();
  EXPECT_FALSE(cursor.GameWindowInFront());
}

// Off X11 (here: the offscreen platform) the real grab holds nothing, but the
// band is still what the game wants.
TEST_F(QtCursorTest, TheX11GrabHoldsNothingOffX11) {
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(cursor_->GameWindowInFront());
  cursor_->Confine(PixelRect{10, 250, 390, 251});
  EXPECT_FALSE(cursor_->Holding());
  EXPECT_TRUE(cursor_->WantedBand().has_value());
  cursor_->Release();
  EXPECT_FALSE(cursor_->WantedBand().has_value());
}

TEST_F(QtCursorTest, AModalPopUpPutsTheGameWindowBehind) {
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(window_->isActiveWindow());
  EXPECT_TRUE(cursor_->GameWindowInFront());

  QWidget popUp(window_.get(), Qt::Dialog);
  popUp.setWindowModality(Qt::ApplicationModal);
  popUp.show();
  EXPECT_FALSE(cursor_->GameWindowInFront());
  popUp.hide();
  QApplication::setActiveWindow(window_.get());
  EXPECT_TRUE(cursor_->GameWindowInFront());

  window_->hide();
  EXPECT_FALSE(cursor_->GameWindowInFront());
}

TEST_F(QtCursorTest, ServiceOutlivingItsWindowStaysSafe) {
  cursor_->UseGamePointer(true);
  window_.reset();
  cursor_->Confine(PixelRect{10, 250, 390, 251});
  cursor_->Release();
  cursor_->SetPosition(5, 5);
  EXPECT_FALSE(cursor_->GameWindowInFront());
  cursor_->UseGamePointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Where the window system cannot tell the program where its pointer is
// (Wayland), the place the game put it at is handed to the field once, so
// that the paddle follows the game's own move; elsewhere the field reads the
// pointer itself.
TEST(QtCursorPlace, ThePlaceAGrabPutThePointerAtIsHandedOverOnce) {
  struct Case {
    const char* name;
    std::optional<QPoint> placed;
  };
  const Case cases[] = {{"X11: read back from the X server", std::nullopt},
                        {"Wayland: the band's nearest point", QPoint(380, 551)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto grab = std::make_unique<RecordingGrab>();
    RecordingGrab* recorder = grab.get();
    recorder->placed = c.placed;
    QtCursor cursor(&window, MarkedPointer, std::move(grab));
    cursor.SetPosition(370, 300);
    EXPECT_EQ(recorder->moved, QPoint(370, 300));
    EXPECT_EQ(cursor.TakePlaced(), c.placed);
    EXPECT_EQ(cursor.TakePlaced(), std::nullopt);
  }
}

}  // namespace
}  // namespace vorlen
