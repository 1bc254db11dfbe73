// What the window shows, recorded from the game so that two moments can be
// compared: the places and pictures of the sprites and bricks, the labels, the
// title frames and the status panels. The window repaints only the parts that
// differ between what it last showed and what the game holds now.
#pragma once

#include <QRect>
#include <QRegion>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"

namespace vorlen {

// Twips to logical pixels.
inline qreal Px(float twips) {
  return twips / kTwipsPerPixel;
}
inline QRectF PxRect(float left, float top, float width, float height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

// Extra logical pixels around a changed sprite or brick, so that rounding to
// device pixels and the smoothing of stretched pictures leave no stale pixels.
inline constexpr int kSpriteMargin = 2;
// Around a changed label: glyphs may reach a little past the measured box.
inline constexpr int kLabelMargin = 4;

// An image control as it is drawn: nothing at all when it is hidden, has no
// picture or no area; otherwise its rectangle (twips) and its picture. The
// picture is held, so another picture cannot take its address meanwhile.
struct SpriteShot {
  bool drawn = false;
  float left = 0, top = 0, width = 0, height = 0;
  PictureRef picture;

  void Capture(const Image& image);
  // The logical-pixel rectangle it covers, with `margin` around it.
  QRect Bounds(int margin) const;
  friend bool operator==(const SpriteShot& a, const SpriteShot& b) {
    if (a.drawn != b.drawn) return false;
    return !a.drawn || (a.left == b.left && a.top == b.top && a.width == b.width &&
                        a.height == b.height && a.picture.get() == b.picture.get());
  }
};

struct FrameShot {
  bool visible = false;
  float left = 0, top = 0, width = 0, height = 0;
  Color back;

  void Capture(const Frame& frame);
  QRect Bounds(int margin) const;
  friend bool operator==(const FrameShot& a, const FrameShot& b) {
    if (a.visible != b.visible) return false;
    return !a.visible || (a.left == b.left && a.top == b.top && a.width == b.width &&
                          a.height == b.height && a.back == b.back);
  }
};

struct LabelShot {
  bool visible = false;
  float left = 0, top = 0, width = 0, height = 0;
  std::string caption;
  Font font;
  Color fore;

  void Capture(const Label& label);
  QRect Bounds(int margin) const;
  friend bool operator==(const LabelShot& a, const LabelShot& b) {
    if (a.visible != b.visible) return false;
    return !a.visible ||
           (a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
            a.fore == b.fore && a.caption == b.caption && a.font == b.font);
  }
};

// What lies under the moving sprites and changes seldom: the background, the
// title frames and the bricks. The window keeps it drawn in one picture.
struct LayerShot {
  Color back;
  QRect field;  // logical pixels
  FrameShot frame1;
  SpriteShot picture1;  // inside frame1, in its coordinates; drawn only with frame1
  FrameShot frame2;
  std::vector<std::pair<int, SpriteShot>> bricks;  // by element number, template left out

  void Capture(const Game& game);
  friend bool operator==(const LayerShot&, const LayerShot&) = default;
};

// The whole field: the layer, then the sprites and the labels drawn over it.
struct FieldShot {
  LayerShot layer;
  SpriteShot powerUp, paddle, ball;
  std::array<LabelShot, 8> labels;

  void Capture(const Game& game);
  friend bool operator==(const FieldShot&, const FieldShot&) = default;
};

// The labels in the order they are drawn (later ones over earlier ones).
std::array<const Label*, 8> LabelsInDrawingOrder(const Game& game);

// The parts of the field (logical pixels) that look different in `after` than
// in `before`: the old and new places of whatever changed. Empty when nothing did.
QRegion FieldDirtyRegion(const FieldShot& before, const FieldShot& after);

// The status bar's panels as shown.
struct PanelShot {
  std::string text;
  float width = 0;
  bool bevel = true;
  friend bool operator==(const PanelShot&, const PanelShot&) = default;
};
using StatusShot = std::vector<PanelShot>;
void CaptureStatus(const StatusBar& bar, StatusShot& out);

// The panels of a status bar `barHeight` pixels high whose look changed:
// their old and new cells, full height.
QRegion StatusDirtyRegion(const StatusShot& before, const StatusShot& after, int barHeight);

}  // namespace vorlen
