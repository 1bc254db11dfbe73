#include "platform/qt/popup_in_front.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace vorlen {

namespace {

// Whether the game shows on Wayland, itself or through Xwayland (whose
// screens are named XWAYLAND0, XWAYLAND1...): there the compositor stacks
// the windows and may leave a request for activation unanswered.
bool CompositorStacks() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    return screen->name().startsWith(QLatin1String("XWAYLAND"));
  });
}

}  // namespace

PopupInFront::PopupInFront(QWidget* popup, QWidget* gameWindow)
    : QObject(popup), popup_(popup), gameWindow_(gameWindow) {
  gameWindow->installEventFilter(this);
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PopupInFront::~PopupInFront() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool PopupInFront::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gameWindow_) {
    if (event->type() == QEvent::WindowActivate) GameWindowActive(true);
    if (event->type() == QEvent::WindowDeactivate) GameWindowActive(false);
  }
  return QObject::eventFilter(watched, event);
}

bool PopupInFront::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || gameWindow_ == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t type = event->response_type & ~0x80;
  if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
  const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
  // The focus of keyboard grabs, and the focus that follows the pointer where
  // nothing set it, are not the desktop handing the keyboard on.
  if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
      focus->detail == XCB_NOTIFY_DETAIL_POINTER)
    return false;
  if (focus->event == static_cast<xcb_window_t>(gameWindow_->internalWinId()))
    GameWindowActive(type == XCB_FOCUS_IN);
  return false;  // Qt handles the event as ever
}

void PopupInFront::GameWindowActive(bool active) {
  if (!active) {
    mappingAgain_ = false;  // the pop-up, or another program, has the keyboard
    return;
  }
  if (mappingAgain_ || popup_ == nullptr || !popup_->isVisible()) return;
  // Only the top-most pop-up (the settings dialog over the Esc menu) comes back.
  if (QApplication::activeModalWidget() != popup_) return;
  mappingAgain_ = true;
  QMetaObject::invokeMethod(this, &PopupInFront::BringBack, Qt::QueuedConnection);
}

void PopupInFront::BringBack() {
  if (popup_ == nullptr || !popup_->isVisible()) return;
  if (CompositorStacks()) {
    MapAgain();
    return;
  }
  // An X server of its own: the window manager raises and activates a window
  // on request (openbox), and with none the window is raised and given the
  // input focus at once. A window mapped anew there would be framed anew
  // while its frame may still be going, and could be lost.
  popup_->raise();
  popup_->activateWindow();
}

void PopupInFront::MapAgain() {
  // The button that had the keyboard keeps it: hidden, the window lets it go.
  const QPointer<QWidget> focus = popup_->focusWidget();
  popup_->hide();
  popup_->show();
  if (focus != nullptr) focus->setFocus();
  popup_->raise();
  popup_->activateWindow();
}

}  // namespace vorlen
