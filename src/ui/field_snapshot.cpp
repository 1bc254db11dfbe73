/*
 * Works out which parts of the playfield and status bar must be repainted by comparing two
 * recorded moments. A capture copies the scene's items into shots, copying caption text, font and
 * the brick list only when they changed. The dirty region is built by walking the old and new item
 * lists side by side by id and adding both the old and the new bounds of anything gone, new or
 * altered, then clipping to the field. Glides place a stepped sprite between its two tick
 * positions, and IsStep decides which moves qualify as steps.
 */
#include "ui/field_snapshot.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

namespace {
QRect Grown(float left, float top, float width, float height, int margin) {
  return PxRect(left, top, width, height)
      .toAlignedRect()
      .adjusted(-margin, -margin, margin, margin);
}
}  // namespace

QRect Bounds(const SceneItem& item) {
  const int margin = item.kind == SceneItem::Kind::kCaption ? kLabelMargin : kSpriteMargin;
  QRect r = Grown(item.left, item.top, item.width, item.height, margin);
  // A positive clip width marks a clipped item. Intersecting with the grown clip means only its
  // visible part, plus margin, counts.
  if (item.clipWidth > 0)
    r &= Grown(item.clipLeft, item.clipTop, item.clipWidth, item.clipHeight, margin);
  return r;
}

bool SameLook(const SceneItem& a, const SceneItem& b) {
  // Compares id, so two different items never match. The caption pointer, text and font are not
  // compared.
  return a.id == b.id && a.kind == b.kind && a.picture == b.picture && a.left == b.left &&
         a.top == b.top && a.width == b.width && a.height == b.height && a.colour == b.colour &&
         a.clipLeft == b.clipLeft && a.clipTop == b.clipTop && a.clipWidth == b.clipWidth &&
         a.clipHeight == b.clipHeight;
}

void ItemShot::Capture(const SceneItem& from) {
  // Copies the whole item, caption pointer included. When there is no caption, `text` and `font`
  // keep their old values, which operator== ignores for items that are not captions.
  item = from;
  if (from.caption) {
    // Copied only when they change: most ticks change no caption.
    if (text != from.caption->Text()) text = from.caption->Text();
    if (!(font == from.caption->GetFont())) font = from.caption->GetFont();
  }
}

namespace {
void CaptureItems(const std::vector<SceneItem>& items, std::vector<ItemShot>& shots) {
  // Resizing keeps the existing shots, so each index reuses the text and font buffers that Capture
  // compares against.
  shots.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) shots[i].Capture(items[i]);
}

// These overloads let AddDifferences walk both ItemShot lists, which compare caption text, and
// brick lists, which compare plain items.
const SceneItem& ItemOf(const ItemShot& shot) {
  return shot.item;
}
const SceneItem& ItemOf(const SceneItem& item) {
  return item;
}
bool Same(const ItemShot& a, const ItemShot& b) {
  return a == b;
}
bool Same(const SceneItem& a, const SceneItem& b) {
  return SameLook(a, b);
}

// Adds to `dirty` the old and new places of what differs between two lists
// sorted by id: items gone, new, or changed.
template <typename T>
void AddDifferences(const std::vector<T>& before, const std::vector<T>& after, QRegion& dirty) {
  // A merge walk over two lists sorted by id. For example, with before = {1, 3} and after = {1,
  // 2}: id 1 is compared, 2 < 3 adds 2 as new, and when `after` runs out, 3 is added as gone. A
  // changed item adds both its old and new bounds, so the spot it left is repainted too.
  auto x = before.begin(), y = after.begin();
  while (x != before.end() || y != after.end()) {
    if (y == after.end() || (x != before.end() && ItemOf(*x).id < ItemOf(*y).id)) {
      dirty += Bounds(ItemOf(*x++));  // gone
    } else if (x == before.end() || ItemOf(*y).id < ItemOf(*x).id) {
      dirty += Bounds(ItemOf(*y++));  // new
    } else {
      if (!Same(*x, *y)) {
        dirty += Bounds(ItemOf(*x));
        dirty += Bounds(ItemOf(*y));
      }
      ++x;
      ++y;
    }
  }
}
}  // namespace

void FieldShot::Capture(const Scene& scene) {
  back = scene.back;
  field = PxRect(0, 0, scene.width, scene.height).toAlignedRect();
  CaptureItems(scene.ground, ground);
  // The bricks are copied only when the revision moved. This relies on the scene raising
  // brickRevision whenever its bricks change.
  if (brickRevision != scene.brickRevision) {
    bricks = scene.bricks;
    brickRevision = scene.brickRevision;
  }
  CaptureItems(scene.over, over);
}

void FieldShot::Capture(const Game& game) {
  // Fills a fresh Scene on each call and then takes the same path as a scene capture.
  Scene scene;
  game.FillScene(scene);
  Capture(scene);
}

QRegion FieldDirtyRegion(const FieldShot& before, const FieldShot& after) {
  // A new background colour or field size: everything.
  if (!(before.back == after.back) || before.field != after.field)
    return QRegion(before.field) + QRegion(after.field);
  QRegion dirty;
  AddDifferences(before.ground, after.ground, dirty);
  // When the revisions match, the bricks are taken as unchanged and never walked.
  if (before.brickRevision != after.brickRevision)
    AddDifferences(before.bricks, after.bricks, dirty);
  AddDifferences(before.over, after.over, dirty);
  // Clipped to the new field, so margins never reach past its edges.
  return dirty.isEmpty() ? dirty : dirty & after.field;
}

// Has three phases. At or after start + length, the sprite is at `to`. After `start`, it is a
// straight blend from `from` to `to`. For example, from (0, 0) to (100, 0) with start 1000 and
// length 20 gives (50, 0) at 1010. A length of 0 or less is already Over for any ms past `start`,
// so it never divides by zero.
QPointF Glide::At(double ms) const {
  if (Over(ms)) return {toLeft, toTop};
  if (ms > start) {
    const double part = (ms - start) / length;
    return {fromLeft + (toLeft - fromLeft) * part, fromTop + (toTop - fromTop) * part};
  }
  // Before this step: on the step before, when there was one.
  if (earlierLength <= 0 || ms >= earlierStart + earlierLength) return {fromLeft, fromTop};
  if (ms <= earlierStart) return {earlierLeft, earlierTop};
  const double part = (ms - earlierStart) / earlierLength;
  return {earlierLeft + (fromLeft - earlierLeft) * part,
          earlierTop + (fromTop - earlierTop) * part};
}

void Glide::After(const Glide& earlier) {
  // Chains only on an exact match with the earlier glide's end point. Otherwise earlierLength
  // stays 0, which means there is no step before.
  if (earlier.toLeft != fromLeft || earlier.toTop != fromTop) return;
  earlierLeft = earlier.fromLeft;
  earlierTop = earlier.fromTop;
  earlierStart = earlier.start;
  earlierLength = earlier.length;
}

bool IsStep(const SceneItem& before, const SceneItem& after) {
  if (before.kind != SceneItem::Kind::kPicture || after.kind != SceneItem::Kind::kPicture)
    return false;
  // Copying after's position into `before` means SameLook then fails on any difference other than
  // position.
  SceneItem moved = before;
  moved.left = after.left;
  moved.top = after.top;
  if (!SameLook(moved, after) || (before.left == after.left && before.top == after.top))
    return false;
  // For example, a 17-wide ball moving 5 right and 3 up is a step, while moving 20 right is a
  // jump.
  return std::abs(after.left - before.left) <= before.width &&
         std::abs(after.top - before.top) <= before.height;
}

void CaptureStatus(const StatusBar& bar, StatusShot& out) {
  // Panels are numbered from 1 in the bar, so panel n goes to shot n - 1. Resizing keeps the old
  // shots so their text can be compared.
  out.resize(static_cast<size_t>(bar.Count()));
  for (int n = 1; n <= bar.Count(); ++n) {
    const StatusPanel& panel = bar.Panel(n);
    PanelShot& shot = out[static_cast<size_t>(n - 1)];
    if (shot.text != panel.text) shot.text = panel.text;
    shot.width = panel.width;
    shot.bevel = panel.sunken;
  }
}

// `xa` and `xb` are each panel's left edge before and after. Once an earlier panel's width has
// changed they differ, so every later panel dirties both its cells. For example, widths (100, 50)
// becoming (120, 50) dirty both panels.
QRegion StatusDirtyRegion(const StatusShot& before, const StatusShot& after, int barHeight) {
  QRegion dirty;
  auto cell = [barHeight](qreal x, float width) {
    // Each cell is widened by one pixel on each side to cover rounding at the panel edges.
    return QRectF(x, 0, Px(width), barHeight).toAlignedRect().adjusted(-1, 0, 1, 0);
  };
  qreal xa = 0, xb = 0;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const PanelShot* a = i < before.size() ? &before[i] : nullptr;
    const PanelShot* b = i < after.size() ? &after[i] : nullptr;
    if (!a || !b || xa != xb || !(*a == *b)) {
      if (a) dirty += cell(xa, a->width);
      if (b) dirty += cell(xb, b->width);
    }
    if (a) xa += Px(a->width);
    if (b) xb += Px(b->width);
  }
  return dirty;
}

}  // namespace vorlen
