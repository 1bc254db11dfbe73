#include "ui/playfield_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/qt/qt_fonts.h"

namespace vorlen {

namespace {
QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }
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

void PlayfieldView::PaintField(QPainter& p, qreal dpr) {
  const Game& g = game_;
  p.fillRect(QRectF(0, 0, Px(g.Width), Px(g.Height)), ToQColor(g.BackColor));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);

  if (g.Frame1.Visible) {
    QRectF frame = PxRect(g.Frame1.Left, g.Frame1.Top, g.Frame1.Width, g.Frame1.Height);
    p.fillRect(frame, ToQColor(g.Frame1.BackColor));
    p.save();
    p.setClipRect(frame);
    p.translate(frame.topLeft());
    DrawImage(p, g.Picture1, dpr);
    p.restore();
  }
  if (g.Frame2.Visible)
    p.fillRect(PxRect(g.Frame2.Left, g.Frame2.Top, g.Frame2.Width, g.Frame2.Height),
               ToQColor(g.Frame2.BackColor));

  for (const auto& [index, brick] : g.Brick1.Elements())
    if (index != 0) DrawImage(p, brick, dpr);
  DrawImage(p, g.IMGNowFun, dpr);
  DrawImage(p, g.ImgBD, dpr);
  DrawImage(p, g.ball, dpr);

  for (const Label* label : {&g.Label4, &g.Label1, &g.Label5, &g.Label7, &g.Label8, &g.Label9,
                             &g.Label2, &g.Label3})
    DrawLabel(p, *label);
}

void PlayfieldView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintField(p, devicePixelRatioF());
  emit painted();
}

void PlayfieldView::mouseMoveEvent(QMouseEvent* e) { emit mouseMovedTo(e->position()); }

void PlayfieldView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
}

StatusBarView::StatusBarView(const StatusBar& bar, QWidget* parent) : QWidget(parent), bar_(bar) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void StatusBarView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setFont(QFontFor(Font{"宋体", 9, false}));
  p.setPen(palette().color(QPalette::WindowText));
  qreal x = 0;
  for (int n = 1; n <= bar_.Count(); ++n) {
    const StatusPanel& panel = bar_.Panel(n);
    QRectF cell(x, 0, Px(panel.Width), height());
    if (panel.Bevel) {
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell.adjusted(0.5, 1.5, -1.5, -0.5));
      p.setPen(palette().color(QPalette::WindowText));
    }
    p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdString(panel.Text));
    x += cell.width();
  }
}

}  // namespace vorlen
