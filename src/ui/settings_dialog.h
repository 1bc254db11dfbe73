// The settings dialog "游戏设置": ball colour, paddle style, sound and mode.
// It opens showing the current settings; "确定" applies the choice at once
// (the ball and paddle take their new pictures) and closes; "取消" and the
// close box close it without any change; Esc does nothing. The mode options
// are locked while a run is on the field.
#pragma once

#include <QDialog>
#include <QRadioButton>
#include <array>

#include "core/game.h"
#include "core/settings_choice.h"
#include "ui/artwork.h"

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace vorlen {

// The dark box's paddle picture, stretched to its rectangle.
class PaddlePreview : public QWidget {
  Q_OBJECT
 public:
  explicit PaddlePreview(QWidget* parent = nullptr);
  void SetPicture(PictureRef picture);
  const PictureRef& GetPicture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureRef picture_;
  PictureCache cache_;
};

// A ball-colour option drawn as a small framed tile that holds the ball
// itself and its colour's name, so each ball plainly belongs to the name
// beside it (and the player sees what 水晶 looks like before choosing it).
// The chosen option's tile is filled with the selection colour.
class BallOption : public QRadioButton {
  Q_OBJECT
 public:
  BallOption(const QString& caption, PictureRef ball, QWidget* parent = nullptr);
  const PictureRef& Ball() const { return ball_; }

  // The parts of the option, in its own coordinates: the tile, which leaves
  // a gap before the next option, and within it the ball and the name.
  QRectF TileRect() const;
  QRectF BallRect() const;
  QRectF CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  // The whole tile takes the click.
  bool hitButton(const QPoint& pos) const override;

 private:
  PictureRef ball_;
  PictureCache cache_;
};

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // Presets every control from the game's current settings. `parent` is the
  // window that opens it; the dialog takes that window's icon.
  SettingsDialog(Game& game, QWidget* parent = nullptr);

  // What the controls show now ("确定" would apply this).
  SettingsChoice Choice() const;
  // The paddle style (1..10) shown in the preview, and its picture.
  int PreviewedStyle() const { return previewedStyle_; }
  const PictureRef& PreviewPicture() const { return preview_->GetPicture(); }

  // The controls, for the window's tests.
  QRadioButton* ModeOption(int i) const { return mode_[static_cast<size_t>(i)]; }  // 0 简单, 1 困难
  QRadioButton* SoundOption(int i) const { return sound_[static_cast<size_t>(i)]; }  // 0 开, 1 关
  BallOption* ColourOption(int colour) const {                                       // 1..6
    return colour_[static_cast<size_t>(colour - 1)];
  }
  QListWidget* StyleList() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  // "确定": the window that opened the dialog applies the choice to the game,
  // through the same path as every other input.
  void confirmed(const vorlen::SettingsChoice& choice);
  // The dialog has closed, whichever way.
  void closed();

 protected:
  void keyPressEvent(QKeyEvent*) override;

 private:
  void Preview(int listIndex);
  void Confirm();

  Game& game_;
  int16_t chosenColor_ = 0;
  int previewedStyle_ = 0;
  std::array<QRadioButton*, 2> mode_{};
  std::array<QRadioButton*, 2> sound_{};
  std::array<BallOption*, kBallColours> colour_{};
  QListWidget* list_ = nullptr;
  PaddlePreview* preview_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vorlen
