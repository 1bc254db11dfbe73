// Paints the main window's surface from the game: the title picture and
// labels, the bricks, the ball, the paddle and the falling power-up. One widget
// for the whole field; the sprites are not widgets.
#pragma once

#include <QWidget>

#include "core/game.h"
#include "ui/artwork.h"

namespace vorlen {

// Twips to logical pixels.
inline qreal Px(float twips) { return twips / kTwipsPerPixel; }
inline QRectF PxRect(float left, float top, float width, float height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

class PlayfieldView : public QWidget {
  Q_OBJECT
 public:
  PlayfieldView(const Game& game, QWidget* parent = nullptr);

  // Paints one whole frame of the field onto `painter` (used by paintEvent and the benchmark).
  void PaintField(QPainter& painter, qreal devicePixelRatio);

 signals:
  void mouseMovedTo(QPointF logicalPos);
  void clicked();
  void painted();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void DrawImage(QPainter& p, const Image& image, qreal dpr);
  void DrawLabel(QPainter& p, const Label& label);

  const Game& game_;
  PictureCache pictures_;
};

// The status bar along the bottom: five flat panels of text.
class StatusBarView : public QWidget {
  Q_OBJECT
 public:
  StatusBarView(const StatusBar& bar, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const StatusBar& bar_;
};

}  // namespace vorlen
