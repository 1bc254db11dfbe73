// The game's pictures, drawn by code: bricks, balls, paddles, power-ups, the
// pointer, the title picture and the window icon. Every picture is drawn at
// the device size it is shown at, so it stays crisp on any screen.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <map>
#include <tuple>

#include "platform/controls.h"

namespace vorlen {

// Draws the picture named by `picture` (bank and index) filling an image of
// `devicePixels`. Banks: "brick" 1..6, 8..19; "ball" 1..6; "paddle" 1..10;
// "powerup" 1..6; "pointer" 1; "title" 1. An unknown picture is transparent.
QImage RenderPicture(const Picture& picture, QSize devicePixels);

// The window icon at the usual sizes.
QIcon WindowIcon();

// The game's mouse pointer, for a screen of the given device pixel ratio.
QCursor GamePointerCursor(qreal devicePixelRatio);

// The device pixels a picture covers when shown over `logical` pixels.
QSize DevicePixels(QSizeF logical, qreal devicePixelRatio);

// How many pictures RenderPicture has drawn in this process.
int PicturesDrawn();

// Rendered pictures by (bank, index, device size), drawn on first use.
class PictureCache {
 public:
  const QPixmap& Get(const Picture& picture, QSize devicePixels);
  void Clear() { cache_.clear(); }

 private:
  std::map<std::tuple<std::string, int, int, int>, QPixmap> cache_;
};

}  // namespace vorlen
