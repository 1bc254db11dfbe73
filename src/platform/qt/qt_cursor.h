// The mouse pointer on the desktop: the game's pointer picture, the pointer's
// position, and the band the pointer is held in during play. On X11 the band
// is a real pointer grab confined to an input-only child window of the game
// window, so neither relative nor absolute pointer devices can leave it. On
// other platforms (Wayland, offscreen) holding the pointer does nothing, and
// on Wayland the pointer is not moved either.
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

#include "platform/services.h"

namespace vorlen {

// What actually holds the pointer for a window.
class PointerGrab {
 public:
  virtual ~PointerGrab() = default;
  // Holds the pointer in `rect` (logical screen pixels, right and bottom
  // exclusive) over `window`; true when it is held.
  virtual bool Hold(QWidget& window, const PixelRect& rect) = 0;
  virtual void LetGo(QWidget* window) = 0;
  // The native window of `window` was replaced or is going away.
  virtual void Forget(QWidget* window) = 0;
  // Where the display has no window manager, whether `window` has the
  // keyboard focus; nullopt where there is a window manager (or no X11).
  virtual std::optional<bool> FocusWithoutWindowManager(QWidget& window) const = 0;
};

// The X11 grab: an input-only band window and a pointer grab confined to it.
std::unique_ptr<PointerGrab> NewX11PointerGrab();

class QtCursor final : public QObject, public CursorService {
  Q_OBJECT
 public:
  // `window` is the game's top-level window; `gamePointer` draws the game
  // pointer for a device pixel ratio; `grab` holds the pointer (X11's when null).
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
};

}  // namespace vorlen
