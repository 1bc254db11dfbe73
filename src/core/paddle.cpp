// The paddle follows the mouse; during play the pointer is held on one row
// below the paddle and shows the game's own pointer.
#include "core/game.h"
#include "platform/numeric.h"

namespace vorlen {

void Game::MouseMove(float x, float /*y*/) {
  if (!state.paddleLive) return;
  const float w = ImgBD.Width;
  // The right limit is the window's outer width, also for the long paddle.
  if (x < w / 2)
    ImgBD.Left = 0;
  else if (x > Width - w / 2)
    ImgBD.Left = Width - w;
  else
    ImgBD.Move(x - w / 2);
  if (!state.ballLaunched) {
    ball.Left = ImgBD.Left + (ImgBD.Width - 250) / 2;
    ball.Top = ImgBD.Top - 250;
  }
}

void Game::ClipCursorToPaddleBand() {
  PixelRect& r = state.clipRect;
  r.left = CLng(Left / kTwipsPerPixel + 10);
  r.top = CLng((Top + Height) / kTwipsPerPixel - 50);
  r.right = CLng((Left + Width) / kTwipsPerPixel - 10);
  // The row must fall between the paddle's lower edge and the status bar,
  // whatever caption and border the window manager draws around the field.
  const int32_t belowPaddle = CLng((ClientTop + 7725) / kTwipsPerPixel) + 1;
  const int32_t aboveStatusBar = CLng((ClientTop + ClientHeight - SB1.Height) / kTwipsPerPixel) - 1;
  if (r.top > aboveStatusBar) r.top = aboveStatusBar;
  if (r.top < belowPaddle) r.top = belowPaddle;
  r.bottom = r.top + 1;
  services.cursor.Confine(r);
}

void Game::CenterCursor() {
  services.cursor.SetPosition(CLng((Left + Width / 2) / kTwipsPerPixel),
                              CLng((Top + Height / 2) / kTwipsPerPixel));
}

void Game::SetGameCursor(int16_t mode) {
  services.cursor.UseGamePointer(mode != -1);
}

void Game::ReleaseCursor() {
  services.cursor.Release();
}

void Game::Timer3_Tick() {
  // While another window is in front the band is left alone.
  if (services.cursor.GameWindowInFront()) ClipCursorToPaddleBand();
}

}  // namespace vorlen
