// The Esc menu and the end-of-run prompt: small borderless windows with
// push buttons in the style-4 look. They open without a nested event loop and
// report the player's choice as a signal; the game window acts on it and
// closes the window when the choice ends it ("设置" keeps the Esc menu open).
#pragma once

#include <QDialog>
#include <vector>

#include "core/choices.h"

namespace vorlen {

class StyledButton;

class PopupMenu : public QDialog {
  Q_OBJECT
 public:
  struct Entry {
    const char* caption;
    float left, top;  // twips within the window
    float fontSize;   // points
  };
  // `escapeChoice`: the entry that Esc and the window's close stand for (-1: none).
  PopupMenu(QWidget* owner, float widthTwips, float heightTwips, float buttonWidth,
            const std::vector<Entry>& entries, int escapeChoice);
  StyledButton* Button(int i) const { return buttons_.at(static_cast<size_t>(i)); }
  // Closes the window after a choice that ends it; from then on no button,
  // key or close reports a choice, so a double click acts once.
  void Finish();

 signals:
  void chosen(int index);

 protected:
  void keyPressEvent(QKeyEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void Choose(int index);
  std::vector<StyledButton*> buttons_;
  int escapeChoice_;
  bool finished_ = false;
};

// The Esc menu: its buttons in the order of EscMenuChoice, which `chosen`
// reports. Esc is "取消".
PopupMenu* NewEscMenu(QWidget* owner);
// The end-of-run prompt: its buttons in the order of EndPromptChoice. Esc, or
// a close by the window manager, is "返回".
PopupMenu* NewEndPrompt(QWidget* owner);

}  // namespace vorlen
