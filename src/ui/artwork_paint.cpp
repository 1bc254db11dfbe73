/*
 * Seeded lattice hashing, smooth value noise, layered noise, colour arithmetic, bevels and screw
 * heads used by the picture painters. ValueNoise blends Hash01 values at the four lattice corners
 * around a point, and Fbm adds several ValueNoise layers. Bevel and Screw wrap their drawing in
 * save/restore, so the caller's painter state comes back unchanged.
 */
#include "ui/artwork_paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace vorlen::art {

// The same seed, x and y always give the same value. Only the top 24 bits are kept and divided by
// 2^24, so the result lies in [0, 1).
double Hash01(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h >> 8) * (1.0 / 16777216.0);
}

double ValueNoise(double x, double y, uint32_t seed) {
  // floor is used instead of truncation, so negative coordinates pick the cell below. For example,
  // x = -0.3 gives ix = -1 and tx = 0.7.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // The smoothstep curve flattens the blend weights at lattice points. For example, tx = 0.25
  // becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  // The result is a weighted average of four values in [0, 1), so it also stays in that range.
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double Fbm(double x, double y, uint32_t seed, int octaves) {
  // octaves must be at least 1, because the sum is divided by total. With 3 octaves, total = 0.5 +
  // 0.25 + 0.125 = 0.875.
  double sum = 0, amplitude = 0.5, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each layer's seed is offset by o × 7919, so the layers are different noise and not one noise
    // rescaled.
    sum += amplitude * ValueNoise(x, y, seed + static_cast<uint32_t>(o) * 7919u);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  return sum / total;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  // t is clamped, so values outside [0, 1] return an endpoint. Each channel is rounded and clamped
  // to 0..255.
  t = Clamp01(t);
  auto lerp = [t](int u, int v) { return ClampByte(u + (v - u) * t); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

// Channels saturate at 255, and alpha is kept. For example, (200, 100, 50) scaled by 1.5 gives
// (255, 150, 75).
QColor Scale(const QColor& c, double f) {
  return QColor(ClampByte(c.red() * f), ClampByte(c.green() * f), ClampByte(c.blue() * f),
                c.alpha());
}

void Bevel(QPainter& p, const QRectF& r, double t, int lightAlpha, int darkAlpha,
           int outlineAlpha) {
  p.save();
  p.setPen(Qt::NoPen);
  const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
  // The inner corners are inset by t. The left strip gets 2/3 of the light alpha and the right
  // strip 3/4 of the dark alpha: lightAlpha 90 gives 60, and darkAlpha 110 gives 82 after integer
  // division.
  const QPointF itl = tl + QPointF(t, t), itr = tr + QPointF(-t, t);
  const QPointF ibl = bl + QPointF(t, -t), ibr = br + QPointF(-t, -t);
  p.setBrush(QColor(255, 255, 255, lightAlpha));
  p.drawPolygon(QPolygonF({tl, tr, itr, itl}));
  p.setBrush(QColor(255, 255, 255, lightAlpha * 2 / 3));
  p.drawPolygon(QPolygonF({tl, itl, ibl, bl}));
  p.setBrush(QColor(0, 0, 0, darkAlpha));
  p.drawPolygon(QPolygonF({bl, ibl, ibr, br}));
  p.setBrush(QColor(0, 0, 0, darkAlpha * 3 / 4));
  p.drawPolygon(QPolygonF({tr, br, ibr, itr}));
  if (outlineAlpha > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, outlineAlpha), 1.0));
    // The rectangle is inset by half a unit, so the 1-unit pen stays inside r.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  p.restore();
}

void Screw(QPainter& p, QPointF c, double r, double angle) {
  p.save();
  p.setPen(Qt::NoPen);
  // A soft shadow below the head, then the domed head.
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(c + QPointF(0.35 * r, 0.45 * r), r, r);
  // The gradient's centre is up and to the left of the head, the opposite side from the shadow.
  QRadialGradient head(c - QPointF(0.4 * r, 0.45 * r), 1.6 * r);
  head.setColorAt(0, QColor(250, 250, 250));
  head.setColorAt(0.5, QColor(175, 178, 182));
  head.setColorAt(1, QColor(80, 82, 86));
  p.setBrush(head);
  p.setPen(QPen(QColor(40, 40, 44, 200), 0.25 * r));
  p.drawEllipse(c, r, r);
  // The slot, with a light lower lip so it reads as cut into the head.
  p.translate(c);
  p.rotate(angle);
  // The light line sits 0.16r lower. The dark slot drawn after it covers all of it except a thin
  // lower lip.
  p.setPen(QPen(QColor(255, 255, 255, 150), 0.28 * r, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(-0.7 * r, 0.16 * r), QPointF(0.7 * r, 0.16 * r));
  p.setPen(QPen(QColor(30, 30, 34, 230), 0.32 * r, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(-0.72 * r, 0), QPointF(0.72 * r, 0));
  p.restore();
}

}  // namespace vorlen::art
