// Keeps a pop-up window in front of the game window with the keyboard.
//
// A pop-up holds every input while it is open, so the player must never find
// the game window over it. A desktop may still bring the game window to the
// front when the player clicks it or picks it in a task switcher: sway does
// (for Wayland windows and Xwayland's alike), and asking it to activate the
// pop-up again only marks the pop-up urgent. A window mapped anew is put in
// front with the keyboard by a compositor, so whenever the game window is
// given the keyboard while this pop-up is the top-most one, the pop-up is
// hidden and shown again once that activation has been handled, on Wayland
// and through Xwayland. On an X server of its own the pop-up is raised and
// activated: a window manager there answers that request (openbox, which
// keeps the pop-up drawn above but gives the game window the keyboard), and
// with none it takes effect at once (Qt gives a clicked window the focus).
//
// The game window's activation is seen from Qt's WindowActivate and, on X11,
// from the input focus coming to its native window too: Qt does not report
// that as an activation where it hands the focus straight on to a modal
// window. Hidden for that moment, the pop-up may hand the keyboard
// back to the game window: that activation is its own doing and brings it
// back no second time; the next one counts once the game window has lost the
// keyboard again.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorlen {

class PopupInFront final : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  // Made a child of `popup`: it lives as long as the pop-up.
  PopupInFront(QWidget* popup, QWidget* gameWindow);
  ~PopupInFront() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The game window has been given the keyboard (true) or has lost it.
  void GameWindowActive(bool active);
  // Brings the pop-up back in front with the keyboard, as the desktop allows.
  void BringBack();
  // Hides the pop-up and shows it again: where a compositor stacks the windows.
  void MapAgain();

  QPointer<QWidget> popup_;
  QPointer<QWidget> gameWindow_;
  bool mappingAgain_ = false;
};

}  // namespace vorlen
