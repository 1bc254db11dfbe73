#include "app/pointer_relay.h"

#include <QCursor>
#include <utility>

namespace vorlen {

void PointerRelay::Confine(const PixelRect& rect) {
  band_ = rect;
  if (!free_) cursor_.Confine(rect);
}

void PointerRelay::Release() {
  band_.reset();
  if (free_) return;
  cursor_.Release();
  // Let go, the pointer is the player's: a move there is the player's own.
  echo_.reset();
}

void PointerRelay::SetPosition(int32_t x, int32_t y) {
  if (free_) return;
  cursor_.SetPosition(x, y);
  // Where it went (held in the band, the pointer stops at the band's nearest
  // point). On Wayland it is known only from where the game put it.
  const QPoint where = cursor_.TakePlaced().value_or(QCursor::pos());
  echo_ = where;
  placed_(where);
}

void PointerRelay::UseGamePointer(bool game) {
  gamePointer_ = game;
  if (!free_) cursor_.UseGamePointer(game);
}

void PointerRelay::HoldAsInPlay() {
  if (!free_) return;
  free_ = false;
  cursor_.UseGamePointer(gamePointer_);
  if (band_) cursor_.Confine(*band_);
}

bool PointerRelay::TakeEcho(QPoint global) {
  return std::exchange(echo_, std::nullopt) == global;
}

}  // namespace vorlen
