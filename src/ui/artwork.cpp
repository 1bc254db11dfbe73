#include "ui/artwork.h"

#include <QPainter>

namespace vorlen {

QImage RenderPicture(const Picture& picture, QSize devicePixels) {
  QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QColor colour = QColor::fromHsv((picture.index * 37) % 360, 160, 220);
  if (picture.bank == "ball")
    p.setBrush(colour), p.setPen(Qt::NoPen), p.drawEllipse(image.rect());
  else
    p.fillRect(image.rect(), colour);
  return image;
}

QIcon WindowIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128})
    icon.addPixmap(QPixmap::fromImage(RenderPicture(Picture{"ball", 1}, QSize(size, size))));
  return icon;
}

QCursor GamePointerCursor(qreal dpr) {
  QSize size(static_cast<int>(22 * dpr), static_cast<int>(22 * dpr));
  QPixmap pixmap = QPixmap::fromImage(RenderPicture(Picture{"pointer", 1}, size));
  pixmap.setDevicePixelRatio(dpr);
  return QCursor(pixmap, 0, 0);
}

const QPixmap& PictureCache::Get(const Picture& picture, QSize px) {
  auto key = std::make_tuple(picture.bank, picture.index, px.width(), px.height());
  auto it = cache_.find(key);
  if (it == cache_.end())
    it = cache_.emplace(key, QPixmap::fromImage(RenderPicture(picture, px))).first;
  return it->second;
}

}  // namespace vorlen
