// Drawing helpers shared by the picture painters: seeded noise for textures,
// colour mixing, bevels and screws, and the painters of each picture bank.
//
// Every painter draws in "design units": a fixed height (or a fixed square)
// that the painter is scaled to, so the same code draws a crisp picture at any
// device size. Textures are computed per device pixel from smooth noise in
// design units, so they look alike at 1x and 2x and never depend on a random
// generator's state: the same size always gives the same image.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstdint>

namespace vorlen::art {

// A small deterministic generator (splitmix64) for placing texture details.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

// Hash of a lattice point to [0, 1).
double Hash01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1), one lattice cell per design unit.
double ValueNoise(double x, double y, uint32_t seed);
// Sum of `octaves` value-noise layers, each twice as fine; in [0, 1).
double Fbm(double x, double y, uint32_t seed, int octaves);

inline double Clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline int ClampByte(double v) {
  return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v + 0.5));
}

// Colour between a (t = 0) and b (t = 1), alpha included.
QColor Mix(const QColor& a, const QColor& b, double t);
// The colour made lighter (f > 1) or darker (f < 1) by scaling its channels.
QColor Scale(const QColor& c, double f);
inline QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// Fills every pixel of `image` with shade(x, y), where x and y are the design
// coordinates of the pixel's centre for a painter scale of `scale` device
// pixels per design unit. shade returns an opaque QRgb.
template <typename Shade>
void ShadePixels(QImage& image, double scale, Shade shade) {
  for (int py = 0; py < image.height(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    double y = (py + 0.5) / scale;
    for (int px = 0; px < image.width(); ++px) line[px] = shade((px + 0.5) / scale, y);
  }
}

// A raised edge around `r`: light on the top and left, dark on the bottom
// and right, `t` design units wide, with a thin dark outline so bricks that
// touch still read as separate blocks.
void Bevel(QPainter& p, const QRectF& r, double t, int lightAlpha, int darkAlpha,
           int outlineAlpha = 110);

// A round slotted screw head of radius `r` at `c`, the slot turned by `angle`
// degrees.
void Screw(QPainter& p, QPointF c, double r, double angle);

// The painters of each bank. Each one draws picture `index` over the whole
// (transparent, premultiplied ARGB) image and returns false for an index the
// bank does not have.
bool PaintBrick(QImage& image, int index);
bool PaintBall(QImage& image, int index);
bool PaintPaddle(QImage& image, int index);
bool PaintPowerup(QImage& image, int index);
bool PaintPointer(QImage& image, int index);
bool PaintTitle(QImage& image, int index);

}  // namespace vorlen::art
