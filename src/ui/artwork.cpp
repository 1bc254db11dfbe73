/*
 * Turns a picture name into pixels and builds the window icon and mouse pointer from those
 * pictures. RenderPicture picks a painter by the bank string and hands it a transparent
 * premultiplied image of the requested device size. Place, IconImage, GamePointerCursor and
 * PictureCache all go through RenderPicture, so each of them adds to the shared draw counter.
 * PictureCache keeps one pixmap for each bank, index and device size until Clear is called.
 */
#include "ui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <atomic>
#include <cmath>

#include "ui/artwork_paint.h"

namespace vorlen {

namespace {
// Counts every RenderPicture call that gets past the size check, including calls for unknown
// banks. It is atomic, so calls made on different threads are each counted.
std::atomic<int> picturesDrawn{0};
}  // namespace

QImage RenderPicture(const Picture& picture, QSize devicePixels) {
  // An empty or negative size gives a null image and is not counted.
  if (devicePixels.width() <= 0 || devicePixels.height() <= 0) return QImage();
  ++picturesDrawn;
  QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  bool drawn = false;
  const std::string& bank = picture.bank;
  if (bank == "brick")
    drawn = art::PaintBrick(image, picture.index);
  else if (bank == "ball")
    drawn = art::PaintBall(image, picture.index);
  else if (bank == "paddle")
    drawn = art::PaintPaddle(image, picture.index);
  else if (bank == "powerup")
    drawn = art::PaintPowerup(image, picture.index);
  else if (bank == "pointer")
    drawn = art::PaintPointer(image, picture.index);
  else if (bank == "title")
    drawn = art::PaintTitle(image, picture.index);
  // A painter that rejects the index returns false. Filling again makes sure such a picture comes
  // back fully transparent, and an unknown bank gets the same result.
  if (!drawn) image.fill(Qt::transparent);
  return image;
}

namespace {

// Draws `picture` into `target` (painter units, scaled by `scale` to device
// pixels), rendered at the device size it covers so it stays sharp.
void Place(QPainter& p, const Picture& picture, const QRectF& target, double scale) {
  // The size is rounded to whole device pixels and is never below 1. For example, an 18×8 brick on
  // the 32-pixel icon (k = 0.5) is rendered at 9×4.
  QSize device(std::max(1, static_cast<int>(std::lround(target.width() * scale))),
               std::max(1, static_cast<int>(std::lround(target.height() * scale))));
  p.drawImage(target, RenderPicture(picture, device));
}

// The window icon: a ball flying up at a wall of bricks, over a paddle, on a
// dark rounded tile. Drawn on a 64-unit grid.
QImage IconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // k maps the 64-unit grid onto the image. At 16 pixels, k = 0.25.
  const double k = size / 64.0;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(k, k);
  QLinearGradient bg(0, 0, 0, 64);
  bg.setColorAt(0, QColor(40, 52, 90));
  bg.setColorAt(1, QColor(12, 16, 34));
  p.setBrush(bg);
  p.setPen(QPen(QColor(120, 140, 200), 1.5));
  p.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);

  // The second row starts 9 units to the right of the first, which is half an 18-unit brick, so
  // the bricks are staggered.
  const int topRow[] = {16, 9, 19};
  for (int i = 0; i < 3; ++i)
    Place(p, Picture{"brick", topRow[i]}, QRectF(5 + i * 18, 8, 18, 8), k);
  const int secondRow[] = {1, 12};
  for (int i = 0; i < 2; ++i)
    Place(p, Picture{"brick", secondRow[i]}, QRectF(14 + i * 18, 16, 18, 8), k);
  // The ball's trail: fading puffs behind it, then the ball.
  p.setPen(Qt::NoPen);
  // At k = 3 a puff has alpha 30 and radius 2.8 at (20.5, 51). At k = 1 it has alpha 110 and
  // radius 5.6 at (31.5, 41). Puffs farther behind the ball are fainter and smaller.
  for (int k = 3; k >= 1; --k) {
    p.setBrush(QColor(255, 200, 200, 150 - 40 * k));
    double r = 7 - 1.4 * k;
    p.drawEllipse(QPointF(37 - 5.5 * k, 36 + 5 * k), r, r);
  }
  Place(p, Picture{"ball", 3}, QRectF(30, 29, 14, 14), k);
  Place(p, Picture{"paddle", 1}, QRectF(12, 51, 30, 7), k);
  return image;
}

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  // Each size is drawn fresh from the 64-unit grid, not scaled down from a larger image.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(IconImage(size)));
  return icon;
}

QCursor GamePointerCursor(qreal dpr) {
  // A ratio of zero or below is treated as 1.
  if (dpr <= 0) dpr = 1;
  // The arrow's tip is at (1, 1) of the 22-pixel picture.
  const int side = static_cast<int>(std::lround(22 * dpr));
  QPixmap pixmap = QPixmap::fromImage(RenderPicture(Picture{"pointer", 1}, QSize(side, side)));
  // With the ratio set on the pixmap, a 33-pixel image made for a ratio of 1.5 still shows at 22
  // logical pixels.
  pixmap.setDevicePixelRatio(dpr);
  return QCursor(pixmap, 1, 1);
}

int PicturesDrawn() {
  return picturesDrawn;
}

QSize DevicePixels(QSizeF logical, qreal dpr) {
  return {std::max(1, static_cast<int>(std::lround(logical.width() * dpr))),
          std::max(1, static_cast<int>(std::lround(logical.height() * dpr)))};
}

const QPixmap& PictureCache::Get(const Picture& picture, QSize px) {
  // The device size is part of the key, so the same picture shown at two sizes is stored twice.
  const auto key = std::make_tuple(picture.bank, picture.index, px.width(), px.height());
  auto it = cache_.find(key);
  if (it == cache_.end())
    it = cache_.emplace(key, QPixmap::fromImage(RenderPicture(picture, px))).first;
  return it->second;
}

}  // namespace vorlen
