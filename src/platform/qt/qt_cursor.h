// The mouse pointer on the desktop: the game's pointer picture, the pointer's
// position, and the band the pointer is held in during play. What holds it
// is the window system's own PointerGrab (pointer_grab.h): an X11 pointer
// grab, or the Wayland compositor's pointer constraints; on other platforms
// (offscreen) nothing is held.
//
// The band is held only while the game window is in front. A band the game
// asks for while the window is behind is remembered and put in place the
// moment the window comes to the front again, and so is a band that another
// window took away; the game's Release forgets it.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/pointer_grab.h"
#include "platform/services.h"

namespace vorlen {

class QtCursor final : public QObject, public CursorService {
  Q_OBJECT
 public:
  // `window` is the game's top-level window; `gamePointer` draws the game
  // pointer for a device pixel ratio; `grab` holds the pointer (the
  // platform's own when null).
  QtCursor(QWidget* window, std::function<QCursor(qreal)> gamePointer,
           std::unique_ptr<PointerGrab> grab = nullptr);
  ~QtCursor() override;
  QtCursor(const QtCursor&) = delete;
  QtCursor& operator=(const QtCursor&) = delete;

  // Holds the pointer inside `rect` (logical screen pixels, right and bottom
  // exclusive) while the game window is in front; remembers it otherwise.
  void Confine(const PixelRect& rect) override;
  void Release() override;
  void SetPosition(int32_t x, int32_t y) override;
  // The game window is active and no modal pop-up lies over it. Where the
  // display has no window manager, the game window with the keyboard focus is in front.
  bool GameWindowInFront() const override;
  void UseGamePointer(bool game) override;

  // Where the last SetPosition put the pointer, once, when the window system
  // cannot tell the program where its pointer is (Wayland); nullopt otherwise.
  std::optional<QPoint> TakePlaced();

  // True while the pointer is held.
  bool Holding() const { return holding_; }
  // The band the game wants held (held now, or as soon as the window is in front).
  const std::optional<PixelRect>& WantedBand() const { return wanted_; }

 protected:
  // Lets go of the pointer as soon as the game window stops being in front,
  // and holds it again when the window comes back.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Puts the wanted band in place when the window is in front.
  void HoldIfInFront();
  // Lets go of the pointer, keeping the wish.
  void LetGo();

  QPointer<QWidget> window_;
  std::function<QCursor(qreal)> gamePointer_;
  std::unique_ptr<PointerGrab> grab_;
  bool overridePushed_ = false;
  qreal overrideRatio_ = 0;
  std::optional<PixelRect> wanted_;
  bool holding_ = false;
  std::optional<QPoint> placed_;
};

}  // namespace vorlen
