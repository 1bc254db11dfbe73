#include "ui/playfield_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "platform/qt/qt_fonts.h"

namespace vorlen {

namespace {
QColor ToQColor(Color c) {
  return QColor(c.r, c.g, c.b);
}

QRect Grown(const QRectF& r, int margin) {
  return r.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}
}  // namespace

PlayfieldView::PlayfieldView(const Game& game, QWidget* parent) : QWidget(parent), game_(game) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void PlayfieldView::DrawImage(QPainter& p, const Image& image, qreal dpr) {
  if (!image.Visible || !image.Picture || image.Width <= 0 || image.Height <= 0) return;
  QRectF target = PxRect(image.Left, image.Top, image.Width, image.Height);
  QSize device(std::max(1, static_cast<int>(std::lround(target.width() * dpr))),
               std::max(1, static_cast<int>(std::lround(target.height() * dpr))));
  const QPixmap& pixmap = pictures_.Get(*image.Picture, device);
  p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void PlayfieldView::DrawLabel(QPainter& p, const Label& label) {
  if (!label.Visible) return;
  p.setFont(QFontFor(label.GetFont()));
  p.setPen(ToQColor(label.ForeColor));
  QString text = QString::fromStdString(label.Caption()).replace(QStringLiteral("\r\n"), "\n");
  p.drawText(PxRect(label.Left, label.Top, label.Width(), label.Height()),
             Qt::AlignLeft | Qt::AlignTop, text);
}

void PlayfieldView::EnsureLayer(qreal dpr) {
  layerNow_.Capture(game_);
  if (!layer_.isNull() && layerDpr_ == dpr && layerNow_ == layerShot_) return;
  std::swap(layerShot_, layerNow_);
  layerDpr_ = dpr;
  const Game& g = game_;
  const QRect field = layerShot_.field;
  const QSize device(static_cast<int>(std::ceil(field.width() * dpr)),
                     static_cast<int>(std::ceil(field.height() * dpr)));
  if (layer_.size() != device) layer_ = QPixmap(device);
  layer_.setDevicePixelRatio(dpr);
  ++layerBuilds_;

  QPainter p(&layer_);
  p.fillRect(field, ToQColor(g.BackColor));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (g.titleFrame.Visible) {
    QRectF frame =
        PxRect(g.titleFrame.Left, g.titleFrame.Top, g.titleFrame.Width, g.titleFrame.Height);
    p.fillRect(frame, ToQColor(g.titleFrame.BackColor));
    p.save();
    p.setClipRect(frame);
    p.translate(frame.topLeft());
    DrawImage(p, g.titlePicture, dpr);
    p.restore();
  }
  if (g.titleButtons.Visible)
    p.fillRect(PxRect(g.titleButtons.Left, g.titleButtons.Top, g.titleButtons.Width,
                      g.titleButtons.Height),
               ToQColor(g.titleButtons.BackColor));
  for (const auto& [index, brick] : g.brickField.Elements())
    if (index != 0) DrawImage(p, brick, dpr);
}

void PlayfieldView::PaintField(QPainter& p, qreal dpr) {
  EnsureLayer(dpr);
  PaintRegion(p, QRegion(layerShot_.field), dpr);
}

void PlayfieldView::PaintRegion(QPainter& p, const QRegion& region, qreal dpr) {
  const Game& g = game_;
  EnsureLayer(dpr);
  const QRect field = layerShot_.field;
  const std::array<const Image*, 3> sprites{&g.fallingPowerUp, &g.paddle, &g.ball};
  const auto labels = LabelsInDrawingOrder(g);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Rectangle by rectangle: a plain rectangular clip lets the layer be copied
  // straight across, and only the sprites and labels that cross it are drawn.
  for (const QRect& exposed : region) {
    const QRect r = exposed & field;
    if (r.isEmpty()) continue;
    p.setClipRect(r);
    p.drawPixmap(QPointF(0, 0), layer_);
    for (const Image* sprite : sprites)
      if (sprite->Visible &&
          Grown(PxRect(sprite->Left, sprite->Top, sprite->Width, sprite->Height), kSpriteMargin)
              .intersects(r))
        DrawImage(p, *sprite, dpr);
    for (const Label* label : labels)
      if (label->Visible &&
          Grown(PxRect(label->Left, label->Top, label->Width(), label->Height()), kLabelMargin)
              .intersects(r))
        DrawLabel(p, *label);
  }
  p.restore();
}

void PlayfieldView::UpdateChanged() {
  now_.Capture(game_);
  const QRegion dirty = FieldDirtyRegion(shown_, now_);
  std::swap(shown_, now_);
  if (!dirty.isEmpty()) update(dirty);
}

void PlayfieldView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  PaintRegion(p, e->region(), devicePixelRatioF());
  // A whole frame shows the game as it is now (a repaint forced in the middle
  // of a handler included): later changes count from here.
  if (e->region().contains(rect())) shown_.Capture(game_);
  emit painted();
}

void PlayfieldView::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMovedTo(e->position());
}

void PlayfieldView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
}

StatusBarView::StatusBarView(const StatusBar& bar, QWidget* parent) : QWidget(parent), bar_(bar) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void StatusBarView::UpdateChanged() {
  CaptureStatus(bar_, now_);
  const QRegion dirty = StatusDirtyRegion(shown_, now_, height());
  std::swap(shown_, now_);
  if (!dirty.isEmpty()) update(dirty);
}

void StatusBarView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setFont(QFontFor(Font{"宋体", 9, false}));
  p.setPen(palette().color(QPalette::WindowText));
  const QRect exposed = e->region().boundingRect();
  qreal x = 0;
  for (int n = 1; n <= bar_.Count(); ++n) {
    const StatusPanel& panel = bar_.Panel(n);
    QRectF cell(x, 0, Px(panel.Width), height());
    x += cell.width();
    if (!cell.toAlignedRect().intersects(exposed)) continue;
    if (panel.Bevel) {
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell.adjusted(0.5, 1.5, -1.5, -0.5));
      p.setPen(palette().color(QPalette::WindowText));
    }
    p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdString(panel.Text));
  }
  if (e->region().contains(rect())) CaptureStatus(bar_, shown_);
}

}  // namespace vorlen
