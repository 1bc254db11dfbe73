#include "platform/qt/qt_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <memory>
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

TEST_F(QtCursorTest, HoldingThePointerIsANoOpWithoutX11) {
  window_->activateWindow();
  const PixelRect band{10, 250, 390, 251};
  for (int i = 0; i < 3; ++i) {
    cursor_->Confine(band);
    EXPECT_FALSE(cursor_->Holding());
    cursor_->Release();
    cursor_->Release();
  }
  cursor_->Confine(PixelRect{});
  window_->hide();
  cursor_->Confine(band);
  EXPECT_FALSE(cursor_->Holding());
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

}  // namespace
}  // namespace vorlen
