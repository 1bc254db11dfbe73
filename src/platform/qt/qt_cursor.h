// The mouse pointer on the desktop: the game's pointer picture, the pointer's
// position, and the band the pointer is held in during play. On X11 the band
// is a real pointer grab confined to an input-only child window of the game
// window, so neither relative nor absolute pointer devices can leave it. On
// other platforms (Wayland, offscreen) holding the pointer does nothing.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/services.h"

namespace vorlen {

class QtCursor final : public QObject, public CursorService {
  Q_OBJECT
 public:
  // `window` is the game's top-level window; `gamePointer` draws the game
  // pointer for a device pixel ratio.
  QtCursor(QWidget* window, std::function<QCursor(qreal)> gamePointer);
  ~QtCursor() override;
  QtCursor(const QtCursor&) = delete;
  QtCursor& operator=(const QtCursor&) = delete;

  // Holds the pointer inside `rect` (logical screen pixels, right and bottom
  // exclusive) while the game window is active; does nothing otherwise.
  void Confine(const PixelRect& rect) override;
  void Release() override;
  void SetPosition(int32_t x, int32_t y) override;
  bool GameWindowInFront() const override;
  void UseGamePointer(bool game) override;

  // True while this object holds a pointer grab.
  bool Holding() const { return grabbed_; }

 protected:
  // Lets go of the pointer as soon as the game window stops being in front.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnX11() const;
  void DestroyBand();

  QPointer<QWidget> window_;
  std::function<QCursor(qreal)> gamePointer_;
  bool overridePushed_ = false;
  qreal overrideRatio_ = 0;
  // The input-only child window the pointer is confined to, and the native
  // game window it was created in (0 while none exists).
  uint32_t band_ = 0;
  uintptr_t bandParent_ = 0;
  bool grabbed_ = false;
};

}  // namespace vorlen
