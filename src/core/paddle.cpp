// The paddle follows the mouse; during play the pointer is held on one row
// below the paddle and shows the game's own pointer.
#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

void Game::MouseMove(float x, float /*y*/) {
  if (!state.paddleLive) return;
  const float w = paddle.Width;
  // The right limit is the window's outer width, also for the long paddle.
  if (x < w / 2)
    paddle.Left = 0;
  else if (x > Width - w / 2)
    paddle.Left = Width - w;
  else
    paddle.Move(x - w / 2);
  if (!state.ballLaunched) PutBallOnPaddle();
}

void Game::ClipCursorToPaddleBand() {
  PixelRect& r = state.clipRect;
  r.left = RoundToInt32(Left / kTwipsPerPixel + 10);
  r.top = RoundToInt32((Top + Height) / kTwipsPerPixel - 50);
  r.right = RoundToInt32((Left + Width) / kTwipsPerPixel - 10);
  // The row must fall between the paddle's lower edge and the status bar,
  // whatever caption and border the window manager draws around the field.
  const int32_t belowPaddle = RoundToInt32((ClientTop + 7725) / kTwipsPerPixel) + 1;
  const int32_t aboveStatusBar =
      RoundToInt32((ClientTop + ClientHeight - statusBar.Height) / kTwipsPerPixel) - 1;
  if (r.top > aboveStatusBar) r.top = aboveStatusBar;
  if (r.top < belowPaddle) r.top = belowPaddle;
  r.bottom = r.top + 1;
  services.cursor.Confine(r);
}

void Game::CenterCursor() {
  services.cursor.SetPosition(RoundToInt32((Left + Width / 2) / kTwipsPerPixel),
                              RoundToInt32((Top + Height / 2) / kTwipsPerPixel));
}

void Game::SetGameCursor(int16_t mode) {
  services.cursor.UseGamePointer(mode != -1);
}

void Game::ReleaseCursor() {
  services.cursor.Release();
}

void Game::RenewPointerBand() {
  // While another window is in front the band is left alone.
  if (services.cursor.GameWindowInFront()) ClipCursorToPaddleBand();
}

}  // namespace vorlen
