#include "ui/playfield_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/qt/qt_fonts.h"

namespace vorlen {

namespace {
QColor ToQColor(Color c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace

PlayfieldView::PlayfieldView(const Game& game, QWidget* parent) : QWidget(parent), game_(&game) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

namespace {

// Draws one item of the scene. `shot` holds a caption's text and font;
// bricks and boxes need none. `drawPicture(painter, picture, target,
// devicePixels)` draws a picture item's picture over its target.
template <typename DrawPicture>
void DrawSceneItem(QPainter& p, const SceneItem& item, const ItemShot* shot, qreal dpr,
                   DrawPicture&& drawPicture) {
  const QRectF target = PxRect(item.left, item.top, item.width, item.height);
  switch (item.kind) {
    case SceneItem::Kind::kBox:
      p.fillRect(target, ToQColor(item.colour));
      break;
    case SceneItem::Kind::kPicture: {
      if (!item.picture) break;
      const bool clipped = item.clipWidth > 0;
      if (clipped) {
        p.save();
        p.setClipRect(PxRect(item.clipLeft, item.clipTop, item.clipWidth, item.clipHeight),
                      Qt::IntersectClip);
      }
      const QSize device(std::max(1, static_cast<int>(std::lround(target.width() * dpr))),
                         std::max(1, static_cast<int>(std::lround(target.height() * dpr))));
      drawPicture(p, *item.picture, target, device);
      if (clipped) p.restore();
      break;
    }
    case SceneItem::Kind::kCaption: {
      if (!shot) break;
      const QString text = QString::fromStdString(shot->text).replace(QStringLiteral("\r\n"), "\n");
      p.setFont(QFontFor(shot->font, text));
      p.setPen(ToQColor(item.colour));
      p.drawText(target, Qt::AlignLeft | Qt::AlignTop, text);
      break;
    }
  }
}

// The device pixels of a picture of the whole field.
QSize LayerSize(const QRect& field, qreal dpr) {
  return {static_cast<int>(std::ceil(field.width() * dpr)),
          static_cast<int>(std::ceil(field.height() * dpr))};
}

// A picture of the whole field at device resolution, not yet drawn.
QImage NewLayer(const QRect& field, qreal dpr) {
  QImage layer(LayerSize(field, dpr), QImage::Format_RGB32);
  layer.setDevicePixelRatio(dpr);
  return layer;
}

// Draws the ground of `shot` (background, title screen, bricks) over the whole of `layer`.
template <typename DrawPicture>
void PaintGround(QImage& layer, const FieldShot& shot, qreal dpr, DrawPicture&& drawPicture) {
  QPainter p(&layer);
  p.fillRect(shot.field, ToQColor(shot.back));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const ItemShot& item : shot.ground) DrawSceneItem(p, item.item, &item, dpr, drawPicture);
  for (const SceneItem& brick : shot.bricks) DrawSceneItem(p, brick, nullptr, dpr, drawPicture);
}

}  // namespace

void PlayfieldView::DrawCachedPicture(QPainter& p, const Picture& picture, const QRectF& target,
                                      QSize device) {
  const QPixmap& pixmap = pictures_.Get(picture, device);
  p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void PlayfieldView::DrawItem(QPainter& p, const SceneItem& item, const ItemShot* shot, qreal dpr) {
  DrawSceneItem(p, item, shot, dpr, [this](auto&... args) { DrawCachedPicture(args...); });
}

void PlayfieldView::DrawGroundAhead(qreal dpr) {
  groundAheadShot_.Capture(*game_);
  groundAheadDpr_ = dpr;
  ++layerBuilds_;
  // The worker draws from copies of the pictures the ground names, so the
  // game stays free to change its own meanwhile.
  auto shot = std::make_shared<FieldShot>(groundAheadShot_);
  auto pictures = std::make_shared<std::deque<Picture>>();
  auto ownPicture = [&](SceneItem& item) {
    if (!item.picture) return;
    pictures->push_back(*item.picture);
    item.picture = &pictures->back();
  };
  for (ItemShot& item : shot->ground) ownPicture(item.item);
  for (SceneItem& brick : shot->bricks) ownPicture(brick);
  groundAhead_ = std::async(std::launch::async, [shot, pictures, dpr] {
    QImage layer = NewLayer(shot->field, dpr);
    PaintGround(layer, *shot, dpr,
                [](QPainter& painter, const Picture& picture, const QRectF& target, QSize device) {
                  const QImage image = RenderPicture(picture, device);
                  painter.drawImage(target, image, QRectF(image.rect()));
                });
    return layer;
  });
}

void PlayfieldView::EnsureLayer(const FieldShot& shot, qreal dpr) {
  if (groundAhead_.valid()) {
    // Taken only for the ground it shows; waited for either way, so that no
    // worker outlives a change of plan.
    QImage ahead = groundAhead_.get();
    if (groundAheadDpr_ == dpr && groundAheadShot_.SameGround(shot)) {
      layer_ = std::move(ahead);
      layerShot_ = std::move(groundAheadShot_);
      layerDpr_ = dpr;
      return;
    }
  }
  if (!layer_.isNull() && layerDpr_ == dpr && layerShot_.SameGround(shot)) return;
  layerShot_.back = shot.back;
  layerShot_.field = shot.field;
  layerShot_.ground = shot.ground;
  layerShot_.brickRevision = shot.brickRevision;
  layerDpr_ = dpr;
  if (layer_.size() == LayerSize(shot.field, dpr))
    layer_.setDevicePixelRatio(dpr);
  else
    layer_ = NewLayer(shot.field, dpr);
  ++layerBuilds_;
  PaintGround(layer_, shot, dpr, [this](auto&... args) { DrawCachedPicture(args...); });
}

void PlayfieldView::PaintField(QPainter& p, qreal dpr) {
  game_->FillScene(ownScene_);
  UpdateChanged(ownScene_);
  // The field's size never changes.
  PaintRegion(p, QRegion(PxRect(0, 0, kWindowWidth, kWindowHeight).toAlignedRect()), dpr);
}

namespace {
template <typename T>
T* Find(std::vector<T>& items, int id) {
  for (T& item : items) {
    if constexpr (std::is_same_v<T, ItemShot>) {
      if (item.item.id == id) return &item;
    } else {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}
}  // namespace

void PlayfieldView::PaintRegion(QPainter& p, const QRegion& region, qreal dpr) {
  // What the field shows is what the last update recorded, gliding sprites
  // where their frame put them: the scene is not filled again to paint it.
  EnsureLayer(shown_, dpr);
  const QRect field = shown_.field;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Rectangle by rectangle: a plain rectangular clip lets the layer be copied
  // straight across, and only the items that cross it are drawn.
  for (const QRect& exposed : region) {
    const QRect r = exposed & field;
    if (r.isEmpty()) continue;
    p.setClipRect(r);
    p.drawImage(QPointF(0, 0), layer_);
    for (const ItemShot& item : shown_.over)
      if (Bounds(item.item).intersects(r)) DrawItem(p, item.item, &item, dpr);
  }
  p.restore();
}

QRegion PlayfieldView::UpdateChanged(const Scene& scene, double ms) {
  return Update(scene, ms, false);
}

QRegion PlayfieldView::UpdateAfterTick(const Scene& scene, double tickMs) {
  return Update(scene, tickMs, true);
}

QRegion PlayfieldView::Update(const Scene& scene, double ms, bool tick) {
  now_.Capture(scene);
  // Which sprites glide: those a tick moved one step glide from where the game
  // had them to their new place; those unchanged keep gliding; anything else
  // that changed is drawn as it is now.
  std::vector<Glide> glides;
  for (const ItemShot& shot : now_.over) {
    const SceneItem& after = shot.item;
    const SceneItem* before = Find(gameOver_, after.id);
    if (before && SameLook(*before, after)) {
      if (const Glide* going = Find(glides_, after.id)) glides.push_back(*going);
      continue;
    }
    auto [last, fresh] = lastMoved_.try_emplace(after.id, ms);
    const double since = ms - last->second;
    if (tick && before && !fresh && IsStep(*before, after) && since > 0 &&
        since <= kLongestGlideMs) {
      Glide glide{after.id, before->left, before->top, after.left, after.top, ms, since};
      if (const Glide* earlier = Find(glides_, after.id)) glide.After(*earlier);
      glides.push_back(glide);
    }
    last->second = ms;
  }
  glides_.swap(glides);
  gameOver_.clear();
  for (const ItemShot& shot : now_.over) gameOver_.push_back(shot.item);
  // A sprite on its way stays where the field shows it until the next frame.
  for (const Glide& glide : glides_) {
    const ItemShot* shown = Find(shown_.over, glide.id);
    ItemShot* shot = Find(now_.over, glide.id);
    if (!shown || !shot) continue;
    shot->item.left = shown->item.left;
    shot->item.top = shown->item.top;
  }
  const QRegion dirty = FieldDirtyRegion(shown_, now_);
  std::swap(shown_, now_);
  if (!dirty.isEmpty()) update(dirty);
  return dirty;
}

QRegion PlayfieldView::ShowFrame(double ms) {
  QRegion dirty;
  for (const Glide& glide : glides_) {
    ItemShot* shot = Find(shown_.over, glide.id);
    if (!shot) continue;
    const QPointF place = glide.At(ms);
    const auto left = static_cast<float>(place.x()), top = static_cast<float>(place.y());
    if (shot->item.left == left && shot->item.top == top) continue;
    dirty += Bounds(shot->item);
    shot->item.left = left;
    shot->item.top = top;
    dirty += Bounds(shot->item);
  }
  std::erase_if(glides_, [ms](const Glide& glide) { return glide.Over(ms); });
  dirty &= shown_.field;
  if (!dirty.isEmpty()) update(dirty);
  return dirty;
}

void PlayfieldView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  PaintRegion(p, e->region(), devicePixelRatioF());
  emit painted();
}

void PlayfieldView::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMovedTo(e->position());
}

void PlayfieldView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
}

StatusBarView::StatusBarView(const StatusBar& bar, QWidget* parent) : QWidget(parent), bar_(&bar) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void StatusBarView::UpdateChanged() {
  CaptureStatus(*bar_, now_);
  const QRegion dirty = StatusDirtyRegion(shown_, now_, height());
  std::swap(shown_, now_);
  if (!dirty.isEmpty()) update(dirty);
}

void StatusBarView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const Font face{"宋体", 9, false};
  p.setPen(palette().color(QPalette::WindowText));
  const QRect exposed = e->region().boundingRect();
  qreal x = 0;
  for (int n = 1; n <= bar_->Count(); ++n) {
    const StatusPanel& panel = bar_->Panel(n);
    QRectF cell(x, 0, Px(panel.width), height());
    x += cell.width();
    if (!cell.toAlignedRect().intersects(exposed)) continue;
    if (panel.sunken) {
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell.adjusted(0.5, 1.5, -1.5, -0.5));
      p.setPen(palette().color(QPalette::WindowText));
    }
    const QString text = QString::fromStdString(panel.text);
    p.setFont(QFontFor(face, text));
    p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
  }
  if (e->region().contains(rect())) CaptureStatus(*bar_, shown_);
}

}  // namespace vorlen
