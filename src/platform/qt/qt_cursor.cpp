#include "platform/qt/qt_cursor.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorlen {

namespace {

xcb_connection_t* X11Connection() {
  if (qGuiApp == nullptr) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Logical pixels to the window's device pixels, taking halves away from zero.
int32_t ToDevice(double logical, qreal ratio) {
  return static_cast<int32_t>(std::lround(logical * ratio));
}

}  // namespace

QtCursor::QtCursor(QWidget* window, std::function<QCursor(qreal)> gamePointer)
    : window_(window), gamePointer_(std::move(gamePointer)) {
  if (window_ != nullptr) window_->installEventFilter(this);
  if (qGuiApp != nullptr) {
    // Another program coming to the front makes the whole application
    // inactive; the pointer is let go at once.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state != Qt::ApplicationActive) Release();
            });
  }
}

QtCursor::~QtCursor() {
  Release();
  UseGamePointer(false);
  DestroyBand();
}

bool QtCursor::OnX11() const {
  return qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb");
}

void QtCursor::Confine(const PixelRect& rect) {
  if (window_ == nullptr || !OnX11() || !window_->isActiveWindow()) return;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;

  // The band in the game window's device pixels, kept inside the window: a
  // child window is clipped to its parent anyway.
  const qreal ratio = window_->devicePixelRatioF();
  const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
  const int32_t width = ToDevice(window_->width(), ratio);
  const int32_t height = ToDevice(window_->height(), ratio);
  const int32_t left = std::clamp(ToDevice(rect.left - origin.x(), ratio), 0, width);
  const int32_t right = std::clamp(ToDevice(rect.right - origin.x(), ratio), 0, width);
  const int32_t top = std::clamp(ToDevice(rect.top - origin.y(), ratio), 0, height);
  const int32_t bottom = std::clamp(ToDevice(rect.bottom - origin.y(), ratio), 0, height);
  if (right <= left || bottom <= top) return;

  const auto parent = static_cast<xcb_window_t>(window_->winId());
  if (band_ != 0 && bandParent_ != parent) band_ = 0;  // went down with the old native window
  if (band_ == 0) {
    band_ = xcb_generate_id(connection);
    bandParent_ = parent;
    xcb_create_window(connection, 0, band_, parent, static_cast<int16_t>(left),
                      static_cast<int16_t>(top), static_cast<uint16_t>(right - left),
                      static_cast<uint16_t>(bottom - top), 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
  } else {
    const uint32_t values[] = {static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                               static_cast<uint32_t>(right - left),
                               static_cast<uint32_t>(bottom - top), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection, band_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
  }
  xcb_map_window(connection, band_);

  // The game window keeps receiving its own events (owner_events); the band
  // only limits where the pointer may go. The pointer keeps the picture of the
  // window it is over.
  const uint16_t mask =
      XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
  const xcb_grab_pointer_cookie_t cookie =
      xcb_grab_pointer(connection, 1, parent, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, band_,
                       XCB_NONE, XCB_CURRENT_TIME);
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection, cookie, nullptr);
  grabbed_ = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  if (!grabbed_) xcb_unmap_window(connection, band_);
  xcb_flush(connection);
}

void QtCursor::Release() {
  if (!OnX11()) return;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Only a grab of our own is undone: a grab Qt holds for a menu stays.
  if (grabbed_) xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  grabbed_ = false;
  if (band_ != 0 && window_ != nullptr && window_->internalWinId() == bandParent_) {
    xcb_unmap_window(connection, band_);
  }
  xcb_flush(connection);
}

void QtCursor::DestroyBand() {
  if (band_ == 0) return;
  xcb_connection_t* connection = OnX11() ? X11Connection() : nullptr;
  // Once the native game window is gone, the band has gone with it.
  if (connection != nullptr && window_ != nullptr && window_->internalWinId() == bandParent_) {
    xcb_destroy_window(connection, band_);
    xcb_flush(connection);
  }
  band_ = 0;
  bandParent_ = 0;
}

void QtCursor::SetPosition(int32_t x, int32_t y) {
  QScreen* screen = window_ != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QCursor::setPos(screen, x, y);
}

bool QtCursor::GameWindowInFront() const {
  if (window_ == nullptr || !window_->isActiveWindow()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return modal == nullptr || modal == window_;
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
      case QEvent::WindowDeactivate:
      case QEvent::FocusOut:
      case QEvent::Hide:
      case QEvent::Close:
        Release();
        break;
      case QEvent::WinIdChange:
        // A new native window: the old band went down with the old one.
        Release();
        band_ = 0;
        bandParent_ = 0;
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorlen
