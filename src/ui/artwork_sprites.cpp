// The moving sprites and the title: balls, paddles, the game pointer and the
// game's name.
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "ui/artwork_paint.h"

namespace vorlen::art {

namespace {

// ---- Balls: 17 design units across. ----

constexpr double kBall = 17.0;

// Paints in a 17-unit square that the caller scales to the image. The radius is 8.5 - 0.3 = 8.2,
// which keeps the 0.6-wide rim ring inside the square. Three layers go down in order: the shaded
// body, a translucent glow from below, and a darker ring just inside the edge.
void SolidBall(QPainter& p, QColor c) {
  const QPointF centre(kBall / 2, kBall / 2);
  const double r = kBall / 2 - 0.3;
  // The gradient's centre sits up and to the left, at (6.12, 5.44), with radius 12.3, so it still
  // reaches the far lower-right edge. Its stops step from the lightest white mix down to Scale(c,
  // 0.3) at the rim.
  QRadialGradient body(QPointF(kBall * 0.36, kBall * 0.32), r * 1.5);
  body.setColorAt(0, Mix(c, Qt::white, 0.65));
  body.setColorAt(0.3, Mix(c, Qt::white, 0.15));
  body.setColorAt(0.7, Scale(c, 0.7));
  body.setColorAt(1, Scale(c, 0.3));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(centre, r, r);
  // Light bounced back from below.
  QRadialGradient bounce(QPointF(kBall * 0.55, kBall * 0.95), r * 0.8);
  bounce.setColorAt(0, WithAlpha(Mix(c, Qt::white, 0.5), 130));
  bounce.setColorAt(1, WithAlpha(Mix(c, Qt::white, 0.5), 0));
  p.setBrush(bounce);
  p.drawEllipse(centre, r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(WithAlpha(Scale(c, 0.25), 160), 0.6));
  p.drawEllipse(centre, r - 0.3, r - 0.3);
}

// Takes no colour. The body gradient is centred on the ball, and alpha rises from 60 at the middle
// to 230 at the edge, so the rim looks denser than the core.
void CrystalBall(QPainter& p) {
  const QPointF centre(kBall / 2, kBall / 2);
  const double r = kBall / 2 - 0.3;
  QRadialGradient body(centre, r);
  body.setColorAt(0, QColor(230, 245, 255, 60));
  body.setColorAt(0.65, QColor(190, 225, 255, 110));
  body.setColorAt(0.92, QColor(140, 190, 245, 210));
  body.setColorAt(1, QColor(90, 140, 210, 230));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(centre, r, r);
  // Facets glinting inside the glass.
  p.setPen(QPen(QColor(255, 255, 255, 110), 0.45));
  // The three facet lines meet at (8.5, 8.5), the ball's centre.
  p.drawLine(QPointF(4.5, 11.5), QPointF(8.5, 8.5));
  p.drawLine(QPointF(8.5, 8.5), QPointF(12.8, 10.5));
  p.drawLine(QPointF(8.5, 8.5), QPointF(8.8, 3.5));
  // Light focused through the ball onto its far side.
  QRadialGradient caustic(QPointF(11, 12.2), 3.6);
  caustic.setColorAt(0, QColor(255, 255, 255, 200));
  caustic.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(caustic);
  p.drawEllipse(QPointF(11, 12.2), 3.6, 2.6);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 200), 0.6));
  p.drawEllipse(centre, r - 0.4, r - 0.4);
}

// Drawn last, over either kind of ball. The white is fully opaque out to 45% of its 3-unit radius
// and then fades to clear. The 3 by 2.4 ellipse flattens the spot.
void Highlight(QPainter& p) {
  QPointF spot(kBall * 0.34, kBall * 0.28);
  QRadialGradient g(spot, 3.0);
  g.setColorAt(0, QColor(255, 255, 255, 255));
  g.setColorAt(0.45, QColor(255, 255, 255, 255));
  g.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(spot, 3.0, 2.4);
}

// ---- Paddles: 15 design units high, as wide as the image's shape. ----

constexpr double kPad = 15.0;

// An invalid `caps` colour, as from QColor(), means no end caps. `pattern` picks a case in
// PaddlePattern, and 0 or any unlisted value adds nothing.
struct PaddleStyle {
  QColor body;
  QColor caps;  // invalid: no end caps
  int pattern;
};

// Draws in paddle units, 15 high and `w` wide. Paddle has already clipped to the rounded outline,
// so shapes may start left of 0 or run past `w`.
void PaddlePattern(QPainter& p, int pattern, double w, const QColor& body) {
  p.setPen(Qt::NoPen);
  switch (pattern) {
    case 1: {  // a white racing stripe
      p.fillRect(QRectF(0, 6.6, w, 1.8), QColor(255, 255, 255, 200));
      break;
    }
    case 2: {  // diagonal light bands
      p.setBrush(QColor(255, 255, 255, 60));
      // Each band is a parallelogram 3 units wide that leans 15 units across the paddle's height.
      // Starting at x = -15 lets the first band still reach x = 0..3 at the top edge, and running
      // to w + 15 covers the lower-right corner. Bands repeat every 7 units.
      for (double x = -kPad; x < w + kPad; x += 7)
        p.drawPolygon(QPolygonF({QPointF(x, kPad), QPointF(x + 3, kPad), QPointF(x + 3 + kPad, 0),
                                 QPointF(x + kPad, 0)}));
      break;
    }
    case 3: {  // ribs
      // Each rib is a dark 1-unit bar followed by a 0.7-unit light bar, 10 units tall from y =
      // 2.5, repeated every 4 units. For example, w = 60 gives ribs at 9, 13, …, 49, which is 11
      // ribs. Starting at 9 clears the left cap, which is at most 9 wide.
      for (double x = 9; x < w - 8; x += 4) {
        p.fillRect(QRectF(x, 2.5, 1.0, kPad - 5), WithAlpha(Scale(body, 0.45), 200));
        p.fillRect(QRectF(x + 1.0, 2.5, 0.7, kPad - 5), QColor(255, 255, 255, 90));
      }
      break;
    }
    case 4: {  // a row of lights
      // The lights are centred on the middle row, y = 7.5, every 6 units from x = 10. Each is a
      // 2.2-radius glow that fades to clear at its edge.
      for (double x = 10; x < w - 9; x += 6) {
        QRadialGradient g(QPointF(x, 7.5), 2.2);
        g.setColorAt(0, QColor(255, 240, 255));
        g.setColorAt(0.5, QColor(255, 120, 220));
        g.setColorAt(1, QColor(255, 80, 200, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, 7.5), 2.2, 2.2);
      }
      break;
    }
    case 5: {  // hazard stripes
      p.setBrush(QColor(20, 20, 20));
      for (double x = -kPad; x < w + kPad; x += 8)
        p.drawPolygon(QPolygonF({QPointF(x, kPad), QPointF(x + 4, kPad), QPointF(x + 4 + kPad, 0),
                                 QPointF(x + kPad, 0)}));
      break;
    }
    case 6: {  // wood grain lines
      // Uses a fixed seed, so the jitter does not depend on anything drawn before this call.
      Rng rng(606);
      for (int k = 0; k < 5; ++k) {
        // Five grain lines, 2.4 apart from y = 2.5, each shifted up to ±0.4. The k * 1.7 phase
        // offset in the sine keeps the lines from waving in step.
        double y = 2.5 + k * 2.4 + rng.Range(-0.4, 0.4);
        QPainterPath line;
        line.moveTo(0, y);
        for (double x = 0; x <= w; x += 3) line.lineTo(x, y + 0.6 * std::sin(x * 0.15 + k * 1.7));
        p.strokePath(line, QPen(QColor(90, 45, 15, 120), 0.6));
      }
      break;
    }
    case 7: {  // a glowing core line
      // Runs vertically from y = 5 to 10, clear at both ends and brightest at 7.5, the paddle's
      // middle. The strip is inset 3 units at each end.
      QLinearGradient g(0, 5, 0, 10);
      g.setColorAt(0, QColor(0, 255, 255, 0));
      g.setColorAt(0.5, QColor(140, 255, 255, 230));
      g.setColorAt(1, QColor(0, 255, 255, 0));
      p.fillRect(QRectF(3, 5, w - 6, 5), g);
      break;
    }
    case 8: {  // rainbow along the paddle
      QLinearGradient g(0, 0, w, 0);
      const QColor hues[] = {QColor(240, 50, 50), QColor(250, 150, 30), QColor(245, 230, 40),
                             QColor(60, 200, 70), QColor(40, 140, 240), QColor(150, 70, 220)};
      // k / 5 spreads the six hues evenly along the paddle, at 0, 0.2, …, 1. The vertical shade
      // that follows darkens the lower half over them.
      for (int k = 0; k < 6; ++k) g.setColorAt(k / 5.0, hues[k]);
      p.fillRect(QRectF(0, 0, w, kPad), g);
      QLinearGradient shade(0, 0, 0, kPad);
      shade.setColorAt(0, QColor(255, 255, 255, 60));
      shade.setColorAt(0.5, QColor(0, 0, 0, 0));
      shade.setColorAt(1, QColor(0, 0, 0, 110));
      p.fillRect(QRectF(0, 0, w, kPad), shade);
      break;
    }
    default:
      break;
  }
}

// Insetting the body by 0.5 keeps the 1-unit outline stroke inside the image. A corner radius of
// (15 - 1) / 2 = 7 makes both ends fully round.
void Paddle(QPainter& p, double w, const PaddleStyle& style) {
  QRectF bodyRect(0.5, 0.5, w - 1, kPad - 1);
  QPainterPath shape;
  shape.addRoundedRect(bodyRect, (kPad - 1) / 2, (kPad - 1) / 2);

  // The clip keeps the body, pattern, caps and gloss inside the rounded shape. It is removed again
  // before the outline is stroked, so that stroke is not cut in half.
  p.save();
  p.setClipPath(shape);
  QLinearGradient g(0, 0, 0, kPad);
  g.setColorAt(0, Mix(style.body, Qt::white, 0.45));
  g.setColorAt(0.35, style.body);
  g.setColorAt(0.75, Scale(style.body, 0.75));
  g.setColorAt(1, Scale(style.body, 0.4));
  p.fillRect(bodyRect, g);
  PaddlePattern(p, style.pattern, w, style.body);
  if (style.caps.isValid()) {
    // For example, w = 60 gives 9-unit caps, while w = 24 gives 6, so the two caps together never
    // cover more than half the paddle.
    const double capW = std::min(9.0, w / 4);
    for (double x : {0.0, w - capW}) {
      QLinearGradient cg(0, 0, 0, kPad);
      cg.setColorAt(0, Mix(style.caps, Qt::white, 0.5));
      cg.setColorAt(0.4, style.caps);
      cg.setColorAt(1, Scale(style.caps, 0.45));
      p.fillRect(QRectF(x, 0, capW, kPad), cg);
    }
    p.setPen(QPen(QColor(0, 0, 0, 120), 0.7));
    // The dark seams mark the inner edge of each cap.
    p.drawLine(QPointF(capW, 0), QPointF(capW, kPad));
    p.drawLine(QPointF(w - capW, 0), QPointF(w - capW, kPad));
  }
  // Gloss across the top.
  QLinearGradient gloss(0, 1, 0, 6.5);
  gloss.setColorAt(0, QColor(255, 255, 255, 170));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gloss);
  p.drawRoundedRect(QRectF(3, 1.2, w - 6, 5.3), 2.6, 2.6);
  p.restore();

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(WithAlpha(Scale(style.body, 0.3), 230), 1.0));
  p.drawPath(shape);
}

// ---- Pointer: 22 design units square, pointing at (1, 1). ----

QPainterPath PointerArrow() {
  // The tip at (1, 1) is the point the pointer aims with. The outline runs down the left edge, out
  // along the tail and back to the right barb, and closeSubpath joins (14, 12.4) back to the tip.
  QPainterPath a;
  a.moveTo(1, 1);
  a.lineTo(1, 17.5);
  a.lineTo(5.2, 13.6);
  a.lineTo(8.3, 20.4);
  a.lineTo(11.3, 19.1);
  a.lineTo(8.3, 12.4);
  a.lineTo(14, 12.4);
  a.closeSubpath();
  return a;
}

}  // namespace

// Indices 1–5 pick solid balls from kColours in order, and 6 picks the crystal ball. Any other
// index returns false and leaves the image alone. Paints over whatever the image holds without
// clearing it.
bool PaintBall(QImage& image, int index) {
  if (index < 1 || index > 6) return false;
  static const QColor kColours[] = {QColor(0, 220, 250), QColor(40, 90, 250), QColor(235, 40, 40),
                                    QColor(250, 215, 20), QColor(40, 200, 60)};
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Width and height are scaled separately, so a non-square image gives an oval ball.
  p.scale(image.width() / kBall, image.height() / kBall);
  if (index == 6)
    CrystalBall(p);
  else
    SolidBall(p, kColours[index - 1]);
  Highlight(p);
  return true;
}

// Accepts indices 1–10, which select kStyles[index - 1]. Anything else returns false without
// painting.
bool PaintPaddle(QImage& image, int index) {
  if (index < 1 || index > 10) return false;
  static const PaddleStyle kStyles[] = {
      {QColor(190, 196, 204), QColor(220, 40, 40), 0},   // silver, red caps
      {QColor(40, 90, 210), QColor(), 1},                // blue, white stripe
      {QColor(235, 90, 30), QColor(250, 200, 40), 0},    // orange, gold caps
      {QColor(40, 170, 70), QColor(), 2},                // green, light bands
      {QColor(225, 175, 40), QColor(120, 80, 20), 3},    // gold, ribbed
      {QColor(120, 50, 170), QColor(), 4},               // purple, row of lights
      {QColor(250, 205, 20), QColor(30, 30, 30), 5},     // hazard stripes
      {QColor(170, 100, 50), QColor(), 6},               // wood
      {QColor(20, 40, 60), QColor(0, 200, 230), 7},      // dark, glowing core
      {QColor(200, 200, 200), QColor(240, 240, 250), 8}  // rainbow
  };
  // The scale comes from the height alone, so the paddle's length in units is width / s. For
  // example, a 90×15 image gives s = 1 and w = 90, while 180×30 gives s = 2 and still w = 90.
  const double s = image.height() / kPad;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(s, s);
  Paddle(p, image.width() / s, kStyles[index - 1]);
  return true;
}

// Only index 1 exists. The drawing order is: a translucent shadow offset by (1.2, 1.2), the arrow
// with a gradient fill running from tip toward tail inside a dark round-joined outline, then a
// light edge.
bool PaintPointer(QImage& image, int index) {
  if (index != 1) return false;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(image.width() / 22.0, image.height() / 22.0);
  QPainterPath arrow = PointerArrow();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawPath(arrow.translated(1.2, 1.2));
  QLinearGradient g(1, 1, 10, 20);
  g.setColorAt(0, QColor(255, 250, 200));
  g.setColorAt(0.45, QColor(255, 200, 40));
  g.setColorAt(1, QColor(230, 100, 10));
  p.setBrush(g);
  p.setPen(QPen(QColor(30, 20, 10), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(arrow);
  // A bright edge along the arrow's left side.
  p.setPen(QPen(QColor(255, 255, 255, 200), 0.7, Qt::SolidLine, Qt::RoundCap));
  // The light edge at x = 2.3 sits just inside the arrow's left side at x = 1.
  p.drawLine(QPointF(2.3, 4), QPointF(2.3, 14.5));
  return true;
}

// Only index 1 exists. The letters are laid out at 100 px and then fitted into a 197×51 design
// box, which is scaled to the image.
bool PaintTitle(QImage& image, int index) {
  if (index != 1) return false;
  const double W = 197, H = 51;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(100);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
  QPainterPath text;
  text.addText(0, 0, font, QStringLiteral("VORLEN"));
  // Fit the letters into the picture with a margin for the outline and shadow.
  QRectF box = text.boundingRect();
  // The room is (5, 4, 186, 41), leaving 5 units on the left and 4 on top but 6 on the right and
  // bottom, where the shadow offset of (2, 2.5) falls.
  const QRectF room(5, 4, W - 11, H - 10);
  // Taking the smaller ratio keeps the letters' proportions, so the text fills one dimension of
  // the room and is centred in the other.
  double k = std::min(room.width() / box.width(), room.height() / box.height());
  QTransform fit;
  fit.translate(room.center().x(), room.center().y());
  fit.scale(k, k);
  // Points are mapped by the last step first: the text box's centre moves to the origin, is scaled
  // by k, and then moves to the room's centre.
  fit.translate(-box.center().x(), -box.center().y());
  text = fit.map(text);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(image.width() / W, image.height() / H);
  const QRectF letters = text.boundingRect();

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 150));
  p.drawPath(text.translated(2.0, 2.5));
  // The 3.2-wide outline goes down before the fill, so the fill hides its inner half and leaves
  // about 1.6 units showing outside the letters.
  p.strokePath(text, QPen(QColor(70, 20, 0), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

  QLinearGradient fill(letters.topLeft(), letters.bottomLeft());
  fill.setColorAt(0, QColor(255, 252, 210));
  fill.setColorAt(0.42, QColor(255, 205, 40));
  fill.setColorAt(0.55, QColor(245, 135, 20));
  fill.setColorAt(1, QColor(190, 40, 20));
  p.setBrush(fill);
  p.drawPath(text);

  // A shine over the top of the letters.
  p.save();
  p.setClipPath(text);
  QLinearGradient shine(letters.topLeft(), QPointF(letters.left(), letters.center().y()));
  shine.setColorAt(0, QColor(255, 255, 255, 150));
  shine.setColorAt(1, QColor(255, 255, 255, 10));
  // The shine covers the top 45% of the letters' box, but the clip above limits it to the glyphs
  // themselves.
  p.fillRect(QRectF(letters.left(), letters.top(), letters.width(), letters.height() * 0.45),
             shine);
  p.restore();
  p.strokePath(text, QPen(QColor(255, 240, 190, 120), 0.6));
  return true;
}

}  // namespace vorlen::art
