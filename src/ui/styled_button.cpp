/*
 * Paints a push button in one of three looks picked by style_: 4, 8, or anything else for the
 * framed flat face. Hover is tracked by hand in hovered_ through enter and leave events, each
 * followed by a repaint. A disabled button ignores hover and press and shows a plain face whatever
 * its style. The centred text shifts one pixel down and right while the button is pressed, and a
 * dotted frame marks focus.
 */
#include "ui/styled_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorlen {

StyledButton::StyledButton(int style, QWidget* parent) : QAbstractButton(parent), style_(style) {
  // Tab focus only by default; a user of the button can widen it.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
}

void StyledButton::SetStyle(int style) {
  style_ = style;
  update();
}

QSize StyledButton::sizeHint() const {
  return {120, 29};
}

void StyledButton::enterEvent(QEnterEvent* e) {
  // Set before update() so the repaint already sees the new hover state.
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void StyledButton::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

void StyledButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  // The half-pixel inset keeps 1 px outlines crisp under antialiasing.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool enabled = isEnabled();
  const bool pressed = isDown() && enabled;
  const bool hot = hovered_ && enabled;
  QColor face = pal.color(QPalette::Button);

  // Checked first, so a disabled button never shows the hover tint or the pressed look.
  if (!enabled) {
    p.fillRect(rect(), face);
  } else if (style_ == 4) {
    QColor light = face.lighter(108);
    p.fillRect(rect(), light);
    if (hot || pressed) {
      QColor hi = pal.color(QPalette::Highlight);
      QColor tint = hi;
      // The pressed tint is about twice as strong as the hover tint.
      tint.setAlphaF(pressed ? 0.45 : 0.22);
      p.fillRect(r, tint);
      p.setPen(QPen(hi, 1));
      p.drawRect(r);
    }
  } else if (style_ == 8) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // lighter(100) leaves the colour unchanged, so a pressed button loses the top highlight.
    QColor top = face.lighter(pressed ? 100 : (hot ? 118 : 112));
    QColor bottom = face.darker(pressed ? 118 : 108);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    p.fillPath(path, g);
    p.setPen(QPen(pal.color(QPalette::Shadow).lighter(150), 1));
    p.drawPath(path);
  } else {  // style 3: flat face in a two-line frame with softened corners
    QColor fill = pressed ? face.darker(125) : (hot ? face.darker(110) : face);
    QPainterPath outer;
    outer.addRoundedRect(r, 2.5, 2.5);
    p.fillPath(outer, fill);
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.drawPath(outer);
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 1.5, 1.5);
    p.setPen(QPen(pal.color(QPalette::Base), 1));
    p.drawPath(inner);
  }

  p.setFont(font());
  p.setPen(enabled ? pal.color(QPalette::ButtonText)
                   : pal.color(QPalette::Disabled, QPalette::ButtonText));
  QRect textRect = rect();
  if (pressed) textRect.translate(1, 1);
  p.drawText(textRect, Qt::AlignCenter, text());
  if (hasFocus()) {
    p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
    // Antialiasing is turned off so the dotted line stays sharp. Insetting by 4 on the right and
    // bottom makes up for drawRect covering one extra pixel on those sides.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}

}  // namespace vorlen
