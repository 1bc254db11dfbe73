// The power-up icons, 32 design units square: a coloured badge with a white
// symbol, each kind with its own colour and shape so the player can tell them
// apart while they fall.
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <numbers>

#include "ui/artwork_paint.h"

namespace vorlen::art {

namespace {

// The icons are designed in a 32-unit square. PaintPowerup scales x and y separately, so an image
// that is not square stretches the icon.
constexpr double kSize = 32.0;

// The body rectangle is inset by 1 and then by 0.8 more. That puts the outer edge of the 1.6-wide
// rim pen exactly at 1 unit, inside the 32-unit square.
void Badge(QPainter& p, QColor c, QColor rim) {
  QRectF r(1, 1, kSize - 2, kSize - 2);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, Mix(c, Qt::white, 0.35));
  g.setColorAt(0.5, c);
  g.setColorAt(1, Scale(c, 0.55));
  p.setBrush(g);
  p.setPen(QPen(rim, 1.6));
  p.drawRoundedRect(r.adjusted(0.8, 0.8, -0.8, -0.8), 7, 7);
  // The gloss uses fixed design coordinates. It fades from translucent white at y = 2 to clear at
  // y = 14, across the top of every badge.
  QLinearGradient gloss(0, 2, 0, 14);
  gloss.setColorAt(0, QColor(255, 255, 255, 140));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  p.drawRoundedRect(QRectF(4, 3, kSize - 8, 11), 5, 5);
}

// Draws a symbol in white with a dark edge and a drop shadow.
void Symbol(QPainter& p, const QPainterPath& path, QColor edge) {
  // The shadow is drawn first. The white symbol then covers it, except for the 0.8 by 1.0 offset
  // to the lower right.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawPath(path.translated(0.8, 1.0));
  p.setBrush(QColor(255, 255, 255));
  p.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

// The tip is at c.y + s and the central notch at c.y − 0.45s. With size 17 centred at (15, 17),
// the tip is at y = 25.5 and the notch at y = 13.175.
QPainterPath Heart(QPointF c, double size) {
  QPainterPath h;
  const double s = size / 2;
  h.moveTo(c.x(), c.y() + s);
  h.cubicTo(c.x() - s * 1.6, c.y() - s * 0.1, c.x() - s * 0.9, c.y() - s * 1.25, c.x(),
            c.y() - s * 0.45);
  h.cubicTo(c.x() + s * 0.9, c.y() - s * 1.25, c.x() + s * 1.6, c.y() - s * 0.1, c.x(), c.y() + s);
  h.closeSubpath();
  return h;
}

// The cross is built around the origin and then moved to c. Each arm reaches `arm` from the centre
// and is `thick` wide, so Plus(…, 4.2, 2.4) spans 8.4 units with 2.4-wide bars.
QPainterPath Plus(QPointF c, double arm, double thick) {
  const double a = arm, t = thick / 2;
  QPolygonF cross({{-t, -a},
                   {t, -a},
                   {t, -t},
                   {a, -t},
                   {a, t},
                   {t, t},
                   {t, a},
                   {-t, a},
                   {-t, t},
                   {-a, t},
                   {-a, -t},
                   {-t, -t}});
  QPainterPath plus;
  plus.addPolygon(cross.translated(c));
  plus.closeSubpath();
  return plus;
}

// A triangle pointing right, with its tip at (x + w, y) and a base h tall at x.
QPainterPath Chevron(double x, double y, double w, double h) {
  QPainterPath c;
  c.moveTo(x, y - h / 2);
  c.lineTo(x + w, y);
  c.lineTo(x, y + h / 2);
  c.closeSubpath();
  return c;
}

// 1: an extra ball — a heart with a plus.
void ExtraBall(QPainter& p) {
  Badge(p, QColor(225, 40, 80), QColor(120, 10, 30));
  Symbol(p, Heart(QPointF(15, 17), 17), QColor(120, 10, 30));
  // The plus is drawn in the badge colour with no edge, so it looks cut out of the white heart.
  QPainterPath plus = Plus(QPointF(15, 14.5), 4.2, 2.4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(225, 40, 80));
  p.drawPath(plus);
}

// 2: skip the level — fast-forward to a stop bar.
void LevelSkip(QPainter& p) {
  Badge(p, QColor(140, 60, 210), QColor(60, 20, 100));
  // The chevrons span x 6..15 and 14..23 and overlap by one unit, and the bar covers 23..26.
  // simplified() merges the overlaps, so the edge pen does not trace inner seams.
  QPainterPath s = Chevron(6, 16, 9, 14);
  s.addPath(Chevron(14, 16, 9, 14));
  s.addRect(QRectF(23, 9, 3, 14));
  Symbol(p, s.simplified(), QColor(60, 20, 100));
}

// 3: a long paddle — a wide bar with arrows pushing outwards.
void LongPaddle(QPainter& p) {
  Badge(p, QColor(40, 175, 70), QColor(10, 80, 30));
  QPainterPath s;
  s.addRoundedRect(QRectF(8.5, 13.5, 15, 5), 2.5, 2.5);
  QPainterPath left;
  // The two arrows have their tips at x = 3 and x = 29. Their bases sit half a unit clear of the
  // bar's ends.
  left.moveTo(3, 16);
  left.lineTo(8, 11);
  left.lineTo(8, 21);
  left.closeSubpath();
  QPainterPath right;
  right.moveTo(29, 16);
  right.lineTo(24, 11);
  right.lineTo(24, 21);
  right.closeSubpath();
  s.addPath(left);
  s.addPath(right);
  Symbol(p, s.simplified(), QColor(10, 80, 30));
}

// 4: a sticky paddle — a bar dripping glue.
void StickyPaddle(QPainter& p) {
  Badge(p, QColor(245, 170, 20), QColor(130, 70, 0));
  QPainterPath s;
  s.addRoundedRect(QRectF(5, 8, 22, 5), 2, 2);
  // Each drop is 1.2r wide at its top and widens to 2r. It ends in a half circle of radius r.
  // Starting at y = 12.5 overlaps the bar (8..13), so simplified() joins the drops to the bar.
  auto drop = [&](double x, double top, double len, double r) {
    QPainterPath d;
    d.moveTo(x - r * 0.6, top);
    d.lineTo(x + r * 0.6, top);
    d.cubicTo(x + r * 0.6, top + len * 0.5, x + r, top + len - r, x + r, top + len);
    d.arcTo(QRectF(x - r, top + len - r, 2 * r, 2 * r), 0, -180);
    d.cubicTo(x - r, top + len - r, x - r * 0.6, top + len * 0.5, x - r * 0.6, top);
    d.closeSubpath();
    s.addPath(d);
  };
  drop(10, 12.5, 7, 2.2);
  drop(17, 12.5, 11, 2.6);
  drop(23, 12.5, 5, 1.8);
  Symbol(p, s.simplified(), QColor(130, 70, 0));
}

// 5: a slow ball — a clock face.
void SlowBall(QPainter& p) {
  Badge(p, QColor(40, 120, 225), QColor(10, 40, 110));
  QPainterPath face;
  face.addEllipse(QPointF(16, 17), 10, 10);
  Symbol(p, face, QColor(10, 40, 110));
  p.setPen(QPen(QColor(20, 60, 140), 1.2, Qt::SolidLine, Qt::RoundCap));
  // k = 0, 3, 6 and 9 give angles of 0°, 90°, 180° and 270°. That makes four ticks at 12, 3, 6 and
  // 9 o'clock, running from radius 7.6 to 8.8 inside the face of radius 10.
  for (int k = 0; k < 12; k += 3) {
    double a = k * std::numbers::pi / 6;
    p.drawLine(QPointF(16 + 7.6 * std::sin(a), 17 - 7.6 * std::cos(a)),
               QPointF(16 + 8.8 * std::sin(a), 17 - 8.8 * std::cos(a)));
  }
  p.setPen(QPen(QColor(20, 40, 90), 2.0, Qt::SolidLine, Qt::RoundCap));
  // The longer hand points straight up. The shorter one points about 29° below the 3 o'clock line.
  p.drawLine(QPointF(16, 17), QPointF(16, 10.5));
  p.drawLine(QPointF(16, 17), QPointF(20.5, 19.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 40));
  p.drawEllipse(QPointF(16, 17), 1.4, 1.4);
}

// 6: lose a ball — a skull on black with a red rim.
void BallLoss(QPainter& p) {
  Badge(p, QColor(50, 50, 56), QColor(220, 30, 30));
  QPainterPath skull;
  // The cranium ellipse and the jaw rectangle are merged first. The eye holes and nose are then
  // subtracted, so the dark badge shows through them.
  skull.addEllipse(QRectF(6.5, 4.5, 19, 17));
  skull.addRoundedRect(QRectF(10.5, 17.5, 11, 8.5), 2, 2);
  skull = skull.simplified();
  QPainterPath holes;
  holes.addEllipse(QPointF(12.4, 13.8), 2.5, 2.8);
  holes.addEllipse(QPointF(19.6, 13.8), 2.5, 2.8);
  QPainterPath nose;
  nose.moveTo(16, 17.2);
  nose.lineTo(17.6, 20.2);
  nose.lineTo(14.4, 20.2);
  nose.closeSubpath();
  holes.addPath(nose);
  Symbol(p, skull.subtracted(holes.simplified()), QColor(20, 20, 20));
  p.setPen(QPen(QColor(40, 40, 44), 0.9));
  // Three short dark lines across the jaw mark the gaps between teeth.
  for (double x : {13.8, 16.0, 18.2}) p.drawLine(QPointF(x, 22.5), QPointF(x, 26));
}

}  // namespace

bool PaintPowerup(QImage& image, int index) {
  // The range is checked before a painter opens the image, so a rejected index leaves the image
  // untouched.
  if (index < 1 || index > 6) return false;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(image.width() / kSize, image.height() / kSize);
  switch (index) {
    case 1:
      ExtraBall(p);
      break;
    case 2:
      LevelSkip(p);
      break;
    case 3:
      LongPaddle(p);
      break;
    case 4:
      StickyPaddle(p);
      break;
    case 5:
      SlowBall(p);
      break;
    case 6:
      BallLoss(p);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace vorlen::art
