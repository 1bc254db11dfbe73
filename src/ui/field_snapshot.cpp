#include "ui/field_snapshot.h"

namespace vorlen {

namespace {
QRect Grown(float left, float top, float width, float height, int margin) {
  return PxRect(left, top, width, height)
      .toAlignedRect()
      .adjusted(-margin, -margin, margin, margin);
}
}  // namespace

void ItemShot::Capture(const SceneItem& item) {
  id = item.id;
  kind = item.kind;
  left = item.left;
  top = item.top;
  width = item.width;
  height = item.height;
  clipLeft = item.clipLeft;
  clipTop = item.clipTop;
  clipWidth = item.clipWidth;
  clipHeight = item.clipHeight;
  colour = item.colour;
  picture = item.picture;
  if (item.caption) {
    // Copied only when they change: most ticks change no caption.
    if (text != item.caption->Caption()) text = item.caption->Caption();
    if (!(font == item.caption->GetFont())) font = item.caption->GetFont();
  } else if (!text.empty()) {
    text.clear();
  }
}

QRect ItemShot::Bounds() const {
  const int margin = kind == SceneItem::Kind::kCaption ? kLabelMargin : kSpriteMargin;
  QRect r = Grown(left, top, width, height, margin);
  if (clipWidth > 0) r &= Grown(clipLeft, clipTop, clipWidth, clipHeight, margin);
  return r;
}

void FieldShot::Capture(const Scene& scene) {
  back = scene.back;
  field = PxRect(0, 0, scene.width, scene.height).toAlignedRect();
  size_t nGround = 0;
  for (const SceneItem& item : scene.items) nGround += item.ground;
  ground.resize(nGround);
  over.resize(scene.items.size() - nGround);
  size_t g = 0, o = 0;
  for (const SceneItem& item : scene.items) {
    if (item.ground)
      ground[g++].Capture(item);
    else
      over[o++].Capture(item);
  }
}

void FieldShot::Capture(const Game& game) {
  static thread_local Scene scene;  // its storage is kept from one capture to the next
  game.FillScene(scene);
  Capture(scene);
}

QRegion FieldDirtyRegion(const FieldShot& before, const FieldShot& after) {
  // A new background colour or field size: everything.
  if (!(before.back == after.back) || before.field != after.field)
    return QRegion(before.field) + QRegion(after.field);

  QRegion dirty;
  // Both lists are sorted by id: walk them side by side.
  auto walk = [&dirty](const std::vector<ItemShot>& a, const std::vector<ItemShot>& b) {
    auto x = a.begin(), y = b.begin();
    while (x != a.end() || y != b.end()) {
      if (y == b.end() || (x != a.end() && x->id < y->id)) {
        dirty += x->Bounds();  // gone
        ++x;
      } else if (x == a.end() || y->id < x->id) {
        dirty += y->Bounds();  // new
        ++y;
      } else {
        if (!(*x == *y)) {
          dirty += x->Bounds();
          dirty += y->Bounds();
        }
        ++x;
        ++y;
      }
    }
  };
  walk(before.ground, after.ground);
  walk(before.over, after.over);
  return dirty.isEmpty() ? dirty : dirty & after.field;
}

void CaptureStatus(const StatusBar& bar, StatusShot& out) {
  out.resize(static_cast<size_t>(bar.Count()));
  for (int n = 1; n <= bar.Count(); ++n) {
    const StatusPanel& panel = bar.Panel(n);
    PanelShot& shot = out[static_cast<size_t>(n - 1)];
    if (shot.text != panel.Text) shot.text = panel.Text;
    shot.width = panel.Width;
    shot.bevel = panel.Bevel;
  }
}

QRegion StatusDirtyRegion(const StatusShot& before, const StatusShot& after, int barHeight) {
  QRegion dirty;
  auto cell = [barHeight](qreal x, float width) {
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
