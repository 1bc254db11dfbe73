// What holds the pointer in the paddle's band for the game window, one for
// each window system: on X11 a pointer grab confined to an input-only child
// window; on Wayland the compositor's pointer constraints. QtCursor decides
// when the band is held; a PointerGrab only carries that out.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/services.h"

namespace vorlen {

class PointerGrab {
 public:
  virtual ~PointerGrab() = default;
  // Holds the pointer in `rect` (logical screen pixels, right and bottom
  // exclusive) over `window`; true when it is held (on Wayland: asked of the
  // compositor, which holds it once the window is active and the pointer in the band).
  virtual bool Hold(QWidget& window, const PixelRect& rect) = 0;
  virtual void LetGo(QWidget* window) = 0;
  // The native window of `window` was replaced or is going away.
  virtual void Forget(QWidget* window) = 0;
  // Puts the pointer at `global` (logical screen pixels) over `window`, into
  // the band where one is held. Returns where the pointer was put when the
  // program cannot read the pointer's place back (Wayland), nullopt otherwise.
  virtual std::optional<QPoint> MoveTo(QWidget& window, QPoint global) = 0;
  // Where the display has no window manager, whether `window` has the
  // keyboard focus; nullopt where there is a window manager (or no X11).
  virtual std::optional<bool> FocusWithoutWindowManager(QWidget& window) const = 0;
};

// The band `rect` (logical screen pixels, right and bottom exclusive) in the
// coordinates of the window's surface, cut to its client area: what the
// Wayland grab asks the compositor to hold. The surface's top left is the
// outer top left of the frame Qt draws where the compositor draws none.
QRect BandInSurface(QWidget& window, const PixelRect& rect);

// The X11 grab: an input-only band window and a pointer grab confined to it.
std::unique_ptr<PointerGrab> NewX11PointerGrab();
// The Wayland one: zwp_pointer_constraints_v1 on the window's surface.
std::unique_ptr<PointerGrab> NewWaylandPointerGrab();
// A grab that holds nothing and moves nothing (the offscreen platform).
std::unique_ptr<PointerGrab> NewNullPointerGrab();
// The grab for the platform Qt runs on.
std::unique_ptr<PointerGrab> NewPointerGrabForPlatform();

}  // namespace vorlen
