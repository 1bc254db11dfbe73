// The pointer service as the game sees it. When the game puts the pointer
// somewhere (the centre of the field as the ball comes back), the paddle must
// come to it: the game learns the pointer's new place only as a move over
// the field, so the place is reported back to it once, as the move it
// recorded runs have always held. The desktop reports the same move again
// (X11 sends the motion of a warped pointer, and says nothing when the
// pointer stood there already): that echo is the game's own doing, not the
// player's, and the window sets it aside (TakeEcho). A window playing a
// recording leaves the pointer to the player (`free`).
#pragma once

#include <QPoint>
#include <functional>
#include <optional>

#include "platform/qt/qt_cursor.h"
#include "platform/services.h"

namespace vorlen {

class PointerRelay final : public CursorService {
 public:
  // `placed` is called with the place the game put the pointer at (logical
  // screen pixels), once the game's handler has returned.
  PointerRelay(QtCursor& cursor, std::function<void(QPoint)> placed, bool free)
      : cursor_(cursor), placed_(std::move(placed)), free_(free) {}

  void Confine(const PixelRect& rect) override;
  void Release() override;
  void SetPosition(int32_t x, int32_t y) override;
  bool GameWindowInFront() const override { return cursor_.GameWindowInFront(); }
  void UseGamePointer(bool game) override;

  // A move the desktop reports, at `global` (logical screen pixels): true
  // when it is the echo of the game's own placement (the first move the
  // desktop reports after it, at the place the pointer was put), which the
  // game has heard of already. Any move ends the wait for the echo.
  bool TakeEcho(QPoint global);
  // The player takes over the run of a recording watched: the pointer is
  // held as the game last asked, and as it asks from here.
  void HoldAsInPlay();

 private:
  QtCursor& cursor_;
  std::function<void(QPoint)> placed_;
  bool free_;
  // What the game last asked of the pointer while it was free.
  std::optional<PixelRect> band_;
  bool gamePointer_ = false;
  std::optional<QPoint> echo_;  // where the desktop's echo of a placement is awaited
};

}  // namespace vorlen
