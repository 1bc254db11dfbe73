// The X11 grab: an input-only child window of the game window as the band,
// and a pointer grab confined to it, so that neither relative nor absolute
// pointer devices can leave it.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/pointer_grab.h"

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

bool OnX11() {
  return qGuiApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb");
}

class X11PointerGrab final : public PointerGrab {
 public:
  ~X11PointerGrab() override { Destroy(); }
  bool Hold(QWidget& window, const PixelRect& rect) override;
  void LetGo(QWidget* window) override;
  void Forget(QWidget* window) override;
  std::optional<QPoint> MoveTo(QWidget& window, QPoint global) override;
  std::optional<bool> FocusWithoutWindowManager(QWidget& window) const override;

 private:
  void Destroy();

  // The input-only child window the pointer is confined to, and the native
  // game window it was created in (0 while none exists).
  uint32_t band_ = 0;
  uintptr_t bandParent_ = 0;
  bool grabbed_ = false;
  QPointer<QWidget> window_;
};

bool X11PointerGrab::Hold(QWidget& window, const PixelRect& rect) {
  if (!OnX11()) return false;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return false;
  window_ = &window;

  // The band in the game window's device pixels, kept inside the window: a
  // child window is clipped to its parent anyway.
  const qreal ratio = window.devicePixelRatioF();
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  const int32_t width = ToDevice(window.width(), ratio);
  const int32_t height = ToDevice(window.height(), ratio);
  const int32_t left = std::clamp(ToDevice(rect.left - origin.x(), ratio), 0, width);
  const int32_t right = std::clamp(ToDevice(rect.right - origin.x(), ratio), 0, width);
  const int32_t top = std::clamp(ToDevice(rect.top - origin.y(), ratio), 0, height);
  const int32_t bottom = std::clamp(ToDevice(rect.bottom - origin.y(), ratio), 0, height);
  if (right <= left || bottom <= top) return false;

  const auto parent = static_cast<xcb_window_t>(window.winId());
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
  return grabbed_;
}

void X11PointerGrab::LetGo(QWidget* window) {
  if (!OnX11()) return;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Only a grab of our own is undone: a grab Qt holds for a menu stays.
  if (grabbed_) xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  grabbed_ = false;
  if (band_ != 0 && window != nullptr && window->internalWinId() == bandParent_) {
    xcb_unmap_window(connection, band_);
  }
  xcb_flush(connection);
}

void X11PointerGrab::Forget(QWidget* window) {
  LetGo(window);
  band_ = 0;
  bandParent_ = 0;
}

void X11PointerGrab::Destroy() {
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

std::optional<QPoint> X11PointerGrab::MoveTo(QWidget& window, QPoint global) {
  // The X server keeps a pointer put outside the band inside it.
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) QCursor::setPos(screen, global);
  return std::nullopt;
}

std::optional<bool> X11PointerGrab::FocusWithoutWindowManager(QWidget& window) const {
  if (!OnX11()) return std::nullopt;
  xcb_connection_t* connection = X11Connection();
  const xcb_window_t own = static_cast<xcb_window_t>(window.internalWinId());
  if (connection == nullptr || own == 0) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return std::nullopt;
  // A window manager is the one client that redirects the root window's children.
  xcb_get_window_attributes_reply_t* root = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, screen->root), nullptr);
  const bool managed =
      root == nullptr || (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
  std::free(root);
  if (managed) return std::nullopt;

  xcb_get_input_focus_reply_t* focus =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  xcb_window_t focused = focus != nullptr ? focus->focus : XCB_NONE;
  std::free(focus);
  if (focused == XCB_INPUT_FOCUS_POINTER_ROOT || focused == screen->root) {
    // The keyboard follows the pointer: the top-level window under it has the focus.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    focused = pointer != nullptr ? pointer->child : XCB_NONE;
    std::free(pointer);
  }
  return focused == own;
}

// Holds nothing: a platform with no pointer to hold (offscreen).
class NullPointerGrab final : public PointerGrab {
 public:
  bool Hold(QWidget&, const PixelRect&) override { return false; }
  void LetGo(QWidget*) override {}
  void Forget(QWidget*) override {}
  std::optional<QPoint> MoveTo(QWidget&, QPoint) override { return std::nullopt; }
  std::optional<bool> FocusWithoutWindowManager(QWidget&) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<PointerGrab> NewX11PointerGrab() {
  return std::make_unique<X11PointerGrab>();
}

std::unique_ptr<PointerGrab> NewNullPointerGrab() {
  return std::make_unique<NullPointerGrab>();
}

std::unique_ptr<PointerGrab> NewPointerGrabForPlatform() {
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return NewWaylandPointerGrab();
  if (platform == QLatin1String("xcb")) return NewX11PointerGrab();
  return NewNullPointerGrab();
}

}  // namespace vorlen
