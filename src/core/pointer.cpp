// The paddle follows the mouse; during play the pointer is held on one row
// below the paddle and shows the game's own pointer.
#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

void Game::MouseMove(float x) {
  if (!state_.paddleLive) return;
  paddle_.Follow(x, kWindowWidth);
  if (!state_.ballLaunched) ball_.RestOn(paddle_.Sprite());
}

void Game::ClipCursorToPaddleBand() {
  PixelRect& r = band_;
  const WindowPlace& w = window_;
  r.left = RoundToInt32(w.left / kTwipsPerPixel + 10);
  r.top = RoundToInt32((w.top + kWindowHeight) / kTwipsPerPixel - 50);
  r.right = RoundToInt32((w.left + kWindowWidth) / kTwipsPerPixel - 10);
  // The row must fall between the paddle's lower edge and the status bar,
  // whatever caption and border the window manager draws around the field.
  const int32_t belowPaddle = RoundToInt32((w.clientTop + 7725) / kTwipsPerPixel) + 1;
  const int32_t aboveStatusBar =
      RoundToInt32((w.clientTop + w.clientHeight - Status().height) / kTwipsPerPixel) - 1;
  if (r.top > aboveStatusBar) r.top = aboveStatusBar;
  if (r.top < belowPaddle) r.top = belowPaddle;
  r.bottom = r.top + 1;
  services_.cursor.Confine(r);
}

void Game::CenterCursor() {
  services_.cursor.SetPosition(RoundToInt32((window_.left + kWindowWidth / 2) / kTwipsPerPixel),
                               RoundToInt32((window_.top + kWindowHeight / 2) / kTwipsPerPixel));
}

void Game::SetGameCursor(bool game) {
  services_.cursor.UseGamePointer(game);
}

void Game::ReleaseCursor() {
  services_.cursor.Release();
}

void Game::RenewPointerBand() {
  // While another window is in front the band is left alone.
  if (services_.cursor.GameWindowInFront()) ClipCursorToPaddleBand();
}

}  // namespace vorlen
