// The brick pictures. A brick is drawn 22 design units high and as wide as
// the image's shape asks (about 91 units on the playfield), so one design
// unit is one logical pixel there.
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <numbers>

#include "ui/artwork_paint.h"

namespace vorlen::art {

namespace {

constexpr double kH = 22.0;

QRgb Grey(double v) {
  int g = ClampByte(v);
  return qRgb(g, g, g);
}

QRgb Rgb(double r, double g, double b) {
  return qRgb(ClampByte(r), ClampByte(g), ClampByte(b));
}

// A vertical gradient through the given colours (top, middle, bottom).
void FillVertical(QPainter& p, const QRectF& r, QColor top, QColor mid, QColor bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(0.5, mid);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
}

// Orange wood: growth rings running along the brick, bent by noise, with
// fine fibres.
void WoodGrain(QImage& image, double s) {
  ShadePixels(image, s, [&](double x, double y) {
    double warp = Fbm(x / 22.0, y / 7.0, 11, 3);
    double v = y * 0.32 + warp * 5.0 + 0.6 * std::sin(x * 0.045);
    double ring = 0.5 + 0.5 * std::sin(v * 2 * std::numbers::pi);
    ring = ring * ring * ring;
    double fibre = ValueNoise(x * 0.7, y * 3.0, 12) - 0.5;
    double t = Clamp01(ring * 0.75 + fibre * 0.25 + 0.1);
    // From light (232, 146, 64) at t = 0 to dark (150, 70, 24) at t = 1.
    return Rgb(232 - 82 * t, 146 - 76 * t, 64 - 40 * t);
  });
}

// Grey granite: mottled stone with dark crystals, a few bright ones and warm
// grains, blended at their edges so they stay smooth at any size.
void Granite(QImage& image, double s) {
  auto step = [](double lo, double hi, double v) {
    double t = Clamp01((v - lo) / (hi - lo));
    return t * t * (3 - 2 * t);
  };
  ShadePixels(image, s, [&](double x, double y) {
    double base = 132 + (Fbm(x / 4.0, y / 4.0, 31, 3) - 0.5) * 60;
    double r = base * 1.02, g = base, b = base * 1.03;
    double warm = step(0.26, 0.16, ValueNoise(x * 0.55, y * 0.55, 34));
    r += warm * 22;
    g += warm * 6;
    double dark = step(0.76, 0.82, ValueNoise(x * 0.62, y * 0.62, 32));
    double light = step(0.82, 0.87, ValueNoise(x * 0.6 + 40, y * 0.6, 33));
    auto mixTo = [](double v, double target, double t) { return v + (target - v) * t; };
    r = mixTo(mixTo(r, 48, dark), 228, light);
    g = mixTo(mixTo(g, 48, dark), 226, light);
    b = mixTo(mixTo(b, 52, dark), 222, light);
    return Rgb(r, g, b);
  });
}

// Slate: a dull blue-grey stone split in thin layers along the brick.
void Slate(QImage& image, double s) {
  const QColor c(98, 114, 134);
  ShadePixels(image, s, [&](double x, double y) {
    double layer = (ValueNoise(x * 0.04, y * 0.9, 51) - 0.5) * 0.16 +
                   (Fbm(x / 6.0, y / 6.0, 52, 2) - 0.5) * 0.1;
    double f = 1.1 - 0.22 * (y / kH) + layer;
    return Rgb(c.red() * f, c.green() * f, c.blue() * f);
  });
}

// Brushed metal: fine streaks along the brick over a base colour.
void Brushed(QImage& image, double s, QColor base, uint32_t seed, double strength) {
  ShadePixels(image, s, [&](double x, double y) {
    double streak = (ValueNoise(x * 0.06, y * 2.6, seed) - 0.5) * 0.9 +
                    (ValueNoise(x * 0.35, y * 5.0, seed + 1) - 0.5) * 0.5;
    double f = 1.0 + streak * strength - (y / kH) * 0.12;
    return Rgb(base.red() * f, base.green() * f, base.blue() * f);
  });
}

// Tan basket weave: square cells of two strands, alternating direction.
void Weave(QPainter& p, double w) {
  p.fillRect(QRectF(0, 0, w, kH), QColor(110, 80, 44));
  const double cell = kH / 4;
  Rng rng(2024);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col * cell < w; ++col) {
      bool across = (row + col) % 2 == 0;
      for (int k = 0; k < 2; ++k) {
        double jitter = rng.Range(-14, 14);
        QColor c(ClampByte(212 + jitter), ClampByte(180 + jitter), ClampByte(128 + jitter * 0.6));
        QRectF strand = across ? QRectF(col * cell + 0.3, row * cell + k * cell / 2 + 0.25,
                                        cell - 0.6, cell / 2 - 0.5)
                               : QRectF(col * cell + k * cell / 2 + 0.25, row * cell + 0.3,
                                        cell / 2 - 0.5, cell - 0.6);
        QLinearGradient g = across ? QLinearGradient(strand.topLeft(), strand.bottomLeft())
                                   : QLinearGradient(strand.topLeft(), strand.topRight());
        g.setColorAt(0, Scale(c, 1.12));
        g.setColorAt(0.45, c);
        g.setColorAt(1, Scale(c, 0.7));
        p.fillRect(strand, g);
      }
      // The strand ends tuck under the neighbouring cell: shade them.
      QRectF r(col * cell, row * cell, cell, cell);
      QLinearGradient tuck = across ? QLinearGradient(r.topLeft(), r.topRight())
                                    : QLinearGradient(r.topLeft(), r.bottomLeft());
      tuck.setColorAt(0, QColor(60, 36, 10, 90));
      tuck.setColorAt(0.2, QColor(60, 36, 10, 0));
      tuck.setColorAt(0.8, QColor(60, 36, 10, 0));
      tuck.setColorAt(1, QColor(60, 36, 10, 90));
      p.fillRect(r, tuck);
    }
  }
}

// A flat colour with a soft top-to-bottom shading.
void Plain(QPainter& p, double w, QColor c, double top = 1.12, double bottom = 0.85) {
  FillVertical(p, QRectF(0, 0, w, kH), Scale(c, top), c, Scale(c, bottom));
}

// Glossy glass-like brick: a bright sheen over the top half.
void Glossy(QPainter& p, double w, QColor c) {
  FillVertical(p, QRectF(0, 0, w, kH), Scale(c, 1.25), c, Scale(c, 0.6));
  QRectF sheen(2, 1.5, w - 4, kH * 0.45);
  QLinearGradient g(sheen.topLeft(), sheen.bottomLeft());
  g.setColorAt(0, QColor(255, 255, 255, 190));
  g.setColorAt(1, QColor(255, 255, 255, 25));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(sheen, 3, 3);
  // Light caught low on the glass.
  QRadialGradient glow(QPointF(w / 2, kH + 4), w * 0.5);
  glow.setColorAt(0, WithAlpha(Mix(c, Qt::white, 0.45), 90));
  glow.setColorAt(1, WithAlpha(Mix(c, Qt::white, 0.45), 0));
  p.setBrush(glow);
  p.drawRect(QRectF(0, kH * 0.5, w, kH * 0.5));
}

// Steel bar: brushed along its length and shaded like a rounded rod.
void SteelBar(QImage& image, double s) {
  ShadePixels(image, s, [&](double x, double y) {
    double t = y / kH;
    double rod = 120 + 105 * std::exp(-std::pow((t - 0.3) / 0.2, 2)) - 50 * t;
    double streak = (ValueNoise(x * 0.05, y * 3.0, 61) - 0.5) * 34 +
                    (ValueNoise(x * 0.4, y * 6.0, 62) - 0.5) * 16;
    double v = rod + streak;
    return Rgb(v * 0.97, v, v * 1.04);
  });
}

// Carved stone: a groove around the face and a chain of diamonds cut into it.
void CarvedStone(QImage& image, double s) {
  ShadePixels(image, s, [&](double x, double y) {
    return Grey(146 + (Fbm(x / 3.0, y / 3.0, 71, 2) - 0.5) * 26 - y * 0.5);
  });
}

void CarvedPattern(QPainter& p, double w) {
  QPainterPath cut;
  cut.addRoundedRect(QRectF(3.5, 3.5, w - 7, kH - 7), 1.5, 1.5);
  const double cx0 = 9, cy = kH / 2, half = 4.2;
  int n = std::max(1, static_cast<int>((w - 2 * cx0) / 9.0 + 0.5));
  double step = n > 0 ? (w - 2 * cx0) / n : 0;
  for (int i = 0; i <= n; ++i) {
    double cx = cx0 + i * step;
    QPainterPath d;
    d.moveTo(cx, cy - half);
    d.lineTo(cx + half, cy);
    d.lineTo(cx, cy + half);
    d.lineTo(cx - half, cy);
    d.closeSubpath();
    cut.addPath(d);
    if (i < n) {
      cut.moveTo(cx + half, cy);
      cut.lineTo(cx + step - half, cy);
    }
  }
  // A cut groove: its upper-left wall is in shadow, its lower-right wall
  // catches the light.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
  p.drawPath(cut.translated(0.5, 0.5));
  p.setPen(QPen(QColor(30, 30, 30, 170), 1.0));
  p.drawPath(cut.translated(-0.4, -0.4));
  p.setPen(QPen(QColor(90, 90, 90), 0.7));
  p.drawPath(cut);
}

}  // namespace

bool PaintBrick(QImage& image, int index) {
  if (index < 1 || index > 19 || index == 7) return false;
  const double s = image.height() / kH;
  const double w = image.width() / s;
  const QRectF all(0, 0, w, kH);

  // Pixel textures go in first, before a painter opens the image.
  switch (index) {
    case 1:
      WoodGrain(image, s);
      break;
    case 3:
      Granite(image, s);
      break;
    case 5:
      Slate(image, s);
      break;
    case 6:
      SteelBar(image, s);
      break;
    case 10:
      Brushed(image, s, QColor(188, 190, 194), 81, 0.22);
      break;
    case 11:
      Brushed(image, s, QColor(76, 118, 190), 82, 0.28);
      break;
    case 12:
      Brushed(image, s, QColor(196, 112, 58), 83, 0.26);
      break;
    case 14:
      CarvedStone(image, s);
      break;
    default:
      break;
  }

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(s, s);
  switch (index) {
    case 1:
      Bevel(p, all, 1.5, 90, 110);
      break;
    case 2:
      Weave(p, w);
      Bevel(p, all, 1.2, 70, 100);
      break;
    case 3:
      Bevel(p, all, 1.5, 80, 110);
      break;
    case 4:
      Plain(p, w, QColor(206, 208, 210));
      Bevel(p, all, 2, 150, 90);
      break;
    case 5:
      Bevel(p, all, 2, 80, 110);
      break;
    case 6: {
      // End caps where the bar is held.
      for (double x : {0.0, w - 5}) {
        QRectF cap(x, 0, 5, kH);
        QLinearGradient g(cap.topLeft(), cap.bottomLeft());
        g.setColorAt(0, QColor(120, 124, 130));
        g.setColorAt(0.35, QColor(70, 74, 80));
        g.setColorAt(1, QColor(40, 42, 46));
        p.fillRect(cap, g);
      }
      Bevel(p, all, 1.2, 90, 110);
      break;
    }
    case 8:
      FillVertical(p, all, QColor(130, 170, 210), QColor(70, 120, 170), QColor(36, 70, 110));
      Bevel(p, all, 1.5, 90, 100);
      break;
    case 9:
      FillVertical(p, all, QColor(150, 250, 255), QColor(20, 205, 225), QColor(0, 120, 140));
      Bevel(p, all, 1.5, 110, 100);
      break;
    case 10:
    case 11:
    case 12: {
      Bevel(p, all, 1.6, 120, 120);
      // A faint pressed line inside the plate's edge.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0, 0, 0, 50), 0.6));
      p.drawRect(QRectF(2.8, 2.8, w - 5.6, kH - 5.6));
      p.setPen(QPen(QColor(255, 255, 255, 60), 0.6));
      p.drawRect(QRectF(3.4, 3.4, w - 5.6, kH - 5.6));
      const double r = 2.0, m = 4.6;
      double angles[4] = {20, 75, 130, 165};
      int k = 0;
      for (QPointF c :
           {QPointF(m, m), QPointF(w - m, m), QPointF(m, kH - m), QPointF(w - m, kH - m)})
        Screw(p, c, r, angles[k++] + index * 10);
      break;
    }
    case 13: {
      // Chrome with rounded corners: the corners stay transparent.
      QRectF body = all.adjusted(0.5, 0.5, -0.5, -0.5);
      QLinearGradient g(body.topLeft(), body.bottomLeft());
      g.setColorAt(0, QColor(252, 253, 255));
      g.setColorAt(0.22, QColor(206, 212, 220));
      g.setColorAt(0.46, QColor(118, 124, 134));
      g.setColorAt(0.52, QColor(78, 82, 92));
      g.setColorAt(0.6, QColor(170, 176, 186));
      g.setColorAt(0.85, QColor(238, 242, 248));
      g.setColorAt(1, QColor(150, 156, 166));
      p.setBrush(g);
      p.setPen(QPen(QColor(60, 64, 72), 1.0));
      p.drawRoundedRect(body, 5, 5);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(255, 255, 255, 170), 0.8));
      p.drawRoundedRect(body.adjusted(1, 1, -1, -1), 4, 4);
      break;
    }
    case 14:
      CarvedPattern(p, w);
      Bevel(p, all, 1.5, 90, 110);
      break;
    case 15:
      Glossy(p, w, QColor(24, 44, 130));
      Bevel(p, all, 1.2, 50, 120);
      break;
    case 16:
      Glossy(p, w, QColor(30, 96, 220));
      Bevel(p, all, 1.2, 50, 110);
      break;
    case 17:
      Glossy(p, w, QColor(110, 180, 245));
      Bevel(p, all, 1.2, 50, 100);
      break;
    case 18:
      Plain(p, w, QColor(0, 92, 96), 1.2, 0.75);
      Bevel(p, all, 1.8, 70, 120);
      break;
    case 19:
      Plain(p, w, QColor(0, 160, 150), 1.18, 0.78);
      Bevel(p, all, 1.8, 90, 110);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace vorlen::art
