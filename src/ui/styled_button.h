// The game's push button in its three looks: style 3 on the title screen
// (a flat face in a two-line frame), style 4 on the Esc menu and the
// end-of-run prompt (a lighter face that fills with a highlight tint under the
// mouse) and style 8 in the About box (a shaded face with an outline).
#pragma once

#include <QAbstractButton>

namespace vorlen {

class StyledButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit StyledButton(int style, QWidget* parent = nullptr);
  int Style() const { return style_; }
  void SetStyle(int style);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  int style_;
  bool hovered_ = false;
};

}  // namespace vorlen
