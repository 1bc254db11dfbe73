// What the window shows, recorded from the game's scene so that two moments
// can be compared: the place and look of every item drawn, and the status
// panels. The window repaints only the parts that differ between what it last
// showed and what the game shows now.
#pragma once

#include <QRect>
#include <QRegion>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/scene.h"

namespace vorlen {

// Twips to logical pixels.
inline qreal Px(float twips) {
  return twips / kTwipsPerPixel;
}
inline QRectF PxRect(float left, float top, float width, float height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

// Extra logical pixels around a changed sprite, brick or box, so that rounding
// to device pixels and the smoothing of stretched pictures leave no stale pixels.
inline constexpr int kSpriteMargin = 2;
// Around a changed caption: glyphs may reach a little past the measured box.
inline constexpr int kLabelMargin = 4;

// The logical-pixel rectangle an item covers, with the margin of its kind.
QRect Bounds(const SceneItem& item);
// Two items look alike (a caption's text and font aside).
bool SameLook(const SceneItem& a, const SceneItem& b);

// One item of the scene as it was shown. A caption's text and font are
// copied, since the game may change them in place.
struct ItemShot {
  SceneItem item;  // its caption pointer is not looked at
  std::string text;
  Font font;

  void Capture(const SceneItem& item);
  friend bool operator==(const ItemShot& a, const ItemShot& b) {
    return SameLook(a.item, b.item) &&
           (a.item.kind != SceneItem::Kind::kCaption || (a.text == b.text && a.font == b.font));
  }
};

// The whole field: the ground (title screen, then the bricks) and what is drawn over it.
struct FieldShot {
  Color back;
  QRect field;  // logical pixels
  std::vector<ItemShot> ground;
  // The bricks, taken over from the scene only when their revision moved.
  std::vector<SceneItem> bricks;
  uint64_t brickRevision = 0;
  std::vector<ItemShot> over;

  void Capture(const Scene& scene);
  // Captures the game's scene as it stands now.
  void Capture(const Game& game);
  bool SameGround(const FieldShot& other) const {
    return back == other.back && field == other.field && brickRevision == other.brickRevision &&
           ground == other.ground;
  }
  friend bool operator==(const FieldShot& a, const FieldShot& b) {
    return a.SameGround(b) && a.over == b.over;
  }
};

// The parts of the field (logical pixels) that look different in `after` than
// in `before`: the old and new places of whatever changed. Empty when nothing did.
QRegion FieldDirtyRegion(const FieldShot& before, const FieldShot& after);

// A sprite that a tick of the game's timers moved one step, drawn on its way
// from where it stood before the tick to where the tick put it: at `from` at
// the tick's moment and at `to` one tick later, when the next tick is due. So
// the ball is drawn at its place one tick ago, on every frame, however the
// screen's frames fall between the ticks.
struct Glide {
  int id = 0;
  float fromLeft = 0, fromTop = 0, toLeft = 0, toTop = 0;  // twips
  double start = 0, length = 0;                            // milliseconds on the game's clock
  // The step before, which ends at `from`: a frame may fall before `start`
  // when its tick was run after the frame's moment. A length of 0: none.
  float earlierLeft = 0, earlierTop = 0;
  double earlierStart = 0, earlierLength = 0;

  // Where its left and top stand at `ms` (twips).
  QPointF At(double ms) const;
  // Takes `earlier`, the glide of the step before, when it ends where this one starts.
  void After(const Glide& earlier);
  bool Over(double ms) const { return ms >= start + length; }
};

// A glide lasts at most this long; a sprite that stood still for longer
// before a tick moved it is drawn at its new place at once.
inline constexpr double kLongestGlideMs = 50;

// A tick that changed `before` into `after` moved a sprite one step along its
// way: the same picture, size and clip, moved no further than its own size.
// Anything else (a ball put back on the paddle, a new level) is a jump, drawn
// at once.
bool IsStep(const SceneItem& before, const SceneItem& after);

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
