// The About box "关于Vorlen": a borderless panel with the game's name, its
// version, its licence and what it is, and a "关闭" button. It opens centred
// over the main window wherever that window stands.
#pragma once

#include <QDialog>
#include <array>

class QLabel;

namespace vorlen {

class StyledButton;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  // `mainWindow` is the window it centres over and belongs to (may be null:
  // then it stays where the system puts it).
  explicit AboutBox(QWidget* mainWindow);

  // Places the box centred over the main window's outer frame.
  void CentreOverMainWindow();

  StyledButton* CloseButton() const { return closeButton_; }
  QLabel* TitleLine() const { return lines_[0]; }
  // The four lines from top to bottom: the title, the version, the licence and
  // a line about the game.
  const std::array<QLabel*, 4>& Lines() const { return lines_; }

 signals:
  // The box has closed, whichever way.
  void closed();

 protected:
  void showEvent(QShowEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  QWidget* mainWindow_;
  std::array<QLabel*, 4> lines_{};
  StyledButton* closeButton_ = nullptr;
};

}  // namespace vorlen
