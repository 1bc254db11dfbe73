/*
 * Builds a frameless, fixed-size About dialog. Positions are given in twips and turned into
 * pixels, and four text lines sit in a group box above a close button. The box centres itself over
 * the main window when it is made and again each time it is shown. Esc is swallowed, so only the
 * button closes it, and the dialog's finished signal is passed on as closed.
 */
#include "ui/about_box.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>

#include "platform/qt/qt_fonts.h"
#include "ui/styled_button.h"

namespace vorlen {

namespace {

QRect Twips(int left, int top, int width, int height) {
  // Twips are divided by kTwipsPerPixel and rounded to the nearest pixel. At the 15 twips a pixel
  // that kSize's note implies, 105 becomes 7 and 3825 becomes 255.
  auto px = [](int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); };
  return {px(left), px(top), px(width), px(height)};
}

constexpr QSize kSize(255, 162);  // 3825 x 2430 twips
const QColor kPanelGrey(0xE0, 0xE0, 0xE0);

QLabel* Line(const QString& text, const Font& font, int left, int top, QWidget* frame) {
  auto* l = new QLabel(text, frame);
  l->setFont(QFontForMixedText(font));
  // The label draws no background of its own, so the grey panel shows through.
  l->setAttribute(Qt::WA_TranslucentBackground);
  // Only the top-left corner of the rectangle is used; adjustSize then fits the label to its text.
  l->move(Twips(left, top, 0, 0).topLeft());
  l->adjustSize();
  return l;
}

}  // namespace

// mainWindow_ may be null, and then centring is skipped.
AboutBox::AboutBox(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
  setWindowTitle(QStringLiteral("关于Vorlen"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(kSize);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kPanelGrey);
  setPalette(pal);

  auto* frame = new QGroupBox(this);
  frame->setGeometry(Twips(105, 105, 3585, 1800));
  // The places and fonts of the title, author, contact and web-address lines;
  // they tell the version (the build's), the licence and what the game is.
  lines_[0] = Line(QStringLiteral("◇Vorlen游戏◇"), {"宋体", 10.5f, false}, 1155, 315, frame);
  lines_[1] = Line(QStringLiteral("版本 %1").arg(QStringLiteral(VORLEN_VERSION)),
                   {"宋体", 10.5f, false}, 525, 735, frame);
  lines_[2] =
      Line(QStringLiteral("MIT 许可证发布的自由软件"), {"宋体", 10.5f, false}, 525, 1050, frame);
  lines_[3] =
      Line(QStringLiteral("打砖块游戏，共 15 关"), {"Arial", 10.5f, false}, 525, 1365, frame);

  closeButton_ = new StyledButton(8, this);
  closeButton_->setText(QStringLiteral("关闭"));
  closeButton_->setFont(QFontFor({"Verdana", 8.25f, false}));
  closeButton_->setGeometry(Twips(2310, 1995, 1065, 330));
  connect(closeButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  // The finished signal fires for accept and for any other way the dialog ends, so closed is
  // emitted once each time the box closes.
  connect(this, &QDialog::finished, this, &AboutBox::closed);

  CentreOverMainWindow();
}

void AboutBox::CentreOverMainWindow() {
  if (!mainWindow_) return;
  const QRect main = mainWindow_->window()->frameGeometry();
  const QSize own = frameGeometry().size();
  // For a main window at left 100 and 600 wide, with the box 255 wide, the box goes to 100 + 345 /
  // 2 = 272.
  move(main.left() + (main.width() - own.width()) / 2,
       main.top() + (main.height() - own.height()) / 2);
}

void AboutBox::showEvent(QShowEvent* e) {
  // The main window may have moved since the box was made.
  CentreOverMainWindow();
  QDialog::showEvent(e);
  // Focus is set after the base showEvent, so key presses go to the close button.
  closeButton_->setFocus();
}

void AboutBox::keyPressEvent(QKeyEvent* e) {
  // Only "关闭" closes the box; Esc leaves it open.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  // Every key other than Esc gets the dialog's usual handling.
  QDialog::keyPressEvent(e);
}

}  // namespace vorlen
