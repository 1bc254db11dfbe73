#include "platform/qt/qt_cursor.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <utility>

namespace vorlen {

QtCursor::QtCursor(QWidget* window, std::function<QCursor(qreal)> gamePointer,
                   std::unique_ptr<PointerGrab> grab)
    : window_(window),
      gamePointer_(std::move(gamePointer)),
      grab_(grab ? std::move(grab) : NewPointerGrabForPlatform()) {
  if (window_ != nullptr) window_->installEventFilter(this);
  if (qGuiApp != nullptr) {
    // Another program coming to the front makes the whole application
    // inactive; the pointer is let go at once, and held again when it comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) {
                HoldIfInFront();
              } else {
                LetGo();
              }
            });
  }
}

QtCursor::~QtCursor() {
  Release();
  UseGamePointer(false);
}

void QtCursor::Confine(const PixelRect& rect) {
  wanted_ = rect;
  HoldIfInFront();
}

void QtCursor::Release() {
  wanted_.reset();
  LetGo();
}

void QtCursor::HoldIfInFront() {
  if (!wanted_ || window_ == nullptr || !GameWindowInFront()) return;
  holding_ = grab_->Hold(*window_, *wanted_);
}

void QtCursor::LetGo() {
  grab_->LetGo(window_);
  holding_ = false;
}

void QtCursor::SetPosition(int32_t x, int32_t y) {
  if (window_ == nullptr) return;
  placed_ = grab_->MoveTo(*window_, QPoint(x, y));
}

std::optional<QPoint> QtCursor::TakePlaced() {
  return std::exchange(placed_, std::nullopt);
}

bool QtCursor::GameWindowInFront() const {
  if (window_ == nullptr || !window_->isVisible()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != window_) return false;
  if (window_->isActiveWindow()) return true;
  // With no window manager nothing activates windows: the keyboard focus tells.
  return grab_->FocusWithoutWindowManager(*window_).value_or(false);
}

void QtCursor::UseGamePointer(bool game) {
  if (qGuiApp == nullptr) return;
  if (!game) {
    if (overridePushed_) QGuiApplication::restoreOverrideCursor();
    overridePushed_ = false;
    return;
  }
  const qreal ratio =
      window_ != nullptr ? window_->devicePixelRatioF() : qGuiApp->devicePixelRatio();
  if (!overridePushed_) {
    QGuiApplication::setOverrideCursor(gamePointer_(ratio));
    overridePushed_ = true;
  } else if (ratio != overrideRatio_) {
    // The window moved to a screen of another pixel density: redraw.
    QGuiApplication::changeOverrideCursor(gamePointer_(ratio));
  }
  overrideRatio_ = ratio;
}

bool QtCursor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::WindowActivate:
      case QEvent::FocusIn:
      case QEvent::Enter:  // with no window manager the keyboard may follow the pointer
        HoldIfInFront();
        break;
      case QEvent::WindowDeactivate:
      case QEvent::FocusOut:
      case QEvent::Hide:
      case QEvent::Close:
        LetGo();
        break;
      case QEvent::WinIdChange:
        // A new native window: the old band went down with the old one.
        grab_->Forget(window_);
        holding_ = false;
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorlen
