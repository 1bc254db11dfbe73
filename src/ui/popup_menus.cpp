#include "ui/popup_menus.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/qt/qt_fonts.h"
#include "ui/playfield_view.h"
#include "ui/styled_button.h"

namespace vorlen {

PopupMenu::PopupMenu(QWidget* owner, float widthTwips, float heightTwips, float buttonWidth,
                     const std::vector<Entry>& entries, int escapeChoice)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), escapeChoice_(escapeChoice) {
  // No title bar shows it, but task switchers and the window list do: the game's name.
  setWindowTitle(QStringLiteral("Vorlen"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(QSizeF(Px(widthTwips), Px(heightTwips)).toSize());
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* b = new StyledButton(4, this);
    b->setText(QString::fromUtf8(entries[i].caption));
    b->setFont(QFontFor(Font{"楷体_GB2312", entries[i].fontSize, true}));
    b->setGeometry(PxRect(entries[i].left, entries[i].top, buttonWidth, 540).toRect());
    b->setFocusPolicy(Qt::StrongFocus);
    connect(b, &QAbstractButton::clicked, this, [this, i] { Choose(static_cast<int>(i)); });
    buttons_.push_back(b);
  }
}

void PopupMenu::Choose(int index) {
  if (!finished_) emit chosen(index);
}

void PopupMenu::Finish() {
  finished_ = true;
  close();
}

void PopupMenu::keyPressEvent(QKeyEvent* e) {
  // A held Esc that opened the menu must not close it again by repeating.
  if (e->isAutoRepeat()) return;
  if (e->key() == Qt::Key_Escape) {
    if (escapeChoice_ >= 0) Choose(escapeChoice_);
    return;  // never the dialog's own reject: the game must hear every way out
  }
  QDialog::keyPressEvent(e);
}

void PopupMenu::closeEvent(QCloseEvent* e) {
  // A close from outside (the window manager) counts as the escape choice,
  // which the owner may refuse; without one the window stays until the player
  // chooses. The owner's Finish inside this close cannot close the window
  // again: the close under way does it.
  if (!finished_ && escapeChoice_ >= 0) Choose(escapeChoice_);
  if (!finished_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void PopupMenu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (QWidget* owner = parentWidget()) {
    QRect outer = owner->frameGeometry();
    move(outer.center() - QPoint(width() / 2, height() / 2));
  }
}

PopupMenu* NewEscMenu(QWidget* owner) {
  return new PopupMenu(owner, 2520, 2880, 1905,
                       {{"重新开始", 315, 210, 15},
                        {"返回", 315, 840, 15},
                        {"设置", 315, 1470, 15.75f},
                        {"取消", 315, 2100, 15}},
                       static_cast<int>(EscMenuChoice::kCancel));
}

PopupMenu* NewEndPrompt(QWidget* owner) {
  return new PopupMenu(owner, 3735, 1125, 1275, {{"继续", 315, 315, 15}, {"返回", 2100, 315, 15}},
                       static_cast<int>(EndPromptChoice::kReturn));
}

}  // namespace vorlen
