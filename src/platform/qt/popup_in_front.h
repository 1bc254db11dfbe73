// Keeps a pop-up window in front of the game window with the keyboard.
//
// A pop-up holds every input while it is open, so the player must never find
// the game window over it. A desktop may still bring the game window to the
// front when the player clicks it or picks it in a task switcher: sway does
// (for Wayland windows and Xwayland's alike), and asking it to activate the
// pop-up again only marks the pop-up urgent. A window mapped anew is put in
// front with the keyboard on every desktop, so whenever the game window is
// given the keyboard while this pop-up is the top-most one, the pop-up is
// hidden and shown again once that activation has been handled.
//
// The game window's activation is seen where the window system tells it: on
// X11 the input focus coming to its native window (Qt passes that on to the
// modal pop-up at once and tells the game window nothing), elsewhere Qt's
// WindowActivate. Hidden for that moment, the pop-up may hand the keyboard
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
  void MapAgain();

  QPointer<QWidget> popup_;
  QPointer<QWidget> gameWindow_;
  bool mappingAgain_ = false;
};

}  // namespace vorlen
