/*
 * Lays out the settings dialog from fixed twip positions turned into logical pixels, with two
 * hand-painted widgets: the ball-colour tiles and the paddle preview. The constructor builds four
 * group boxes and connects the colour group's toggles to chosenColor_ and the style list's row
 * changes to Preview. Only then does it preset the controls from PresetFrom(game_), so those
 * connections also fire for the preset values. Choice reads the controls back into a
 * SettingsChoice, which Confirm emits before accepting. Esc is swallowed, so the buttons and the
 * close box are the only ways out.
 */
#include "ui/settings_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <cmath>

#include "platform/qt/qt_fonts.h"

namespace vorlen {

namespace {

// A rectangle given in twips, in logical pixels.
QRect Twips(int left, int top, int width, int height) {
  // Each value is rounded to the nearest pixel on its own, so a right edge may land a pixel away
  // from left plus width. At 15 twips per pixel (the 720-twip, 48 px spacing below), Twips(360,
  // 240, 735, 255) gives (24, 16, 49, 17).
  auto px = [](int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); };
  return {px(left), px(top), px(width), px(height)};
}

// Given directly in pixels rather than through Twips.
constexpr QSize kClientSize(336, 253);  // 5040 x 3795 twips

struct ColourEntry {
  const char* caption;
  int left, width;
};
// Entry i-1 belongs to colour id i. Each left edge is 720 twips past the one before.
constexpr ColourEntry kColours[kBallColours] = {
    {"青蓝", 360, 750},  {"蓝色", 1080, 750}, {"红色", 1800, 735},
    {"黄色", 2520, 735}, {"翠绿", 3240, 750}, {"水晶", 3960, 750},
};

// The button is a child of the group box, so `place` is relative to the frame. `id` is what the
// group reports for this button.
QRadioButton* Option(const char* caption, QRect place, QWidget* frame, QButtonGroup* group,
                     int id) {
  auto* b = new QRadioButton(QString::fromUtf8(caption), frame);
  b->setGeometry(place);
  group->addButton(b, id);
  return b;
}

}  // namespace

BallOption::BallOption(const QString& caption, PictureRef ball, QWidget* parent)
    : QRadioButton(caption, parent), ball_(std::move(ball)) {}

namespace {
// The options stand 720 twips (48 px) apart but are 735 to 750 wide: the tile
// stops short of the next option so that the tiles never touch.
constexpr qreal kTileGap = 4;
constexpr qreal kTilePad = 2;
constexpr qreal kBallGap = 2;
constexpr qreal kOptionBallPx = 13;
}  // namespace

// The width leaves a 4 px gap before the next option. The half-pixel inset puts the 1 px outline
// on pixel centres. A 750 by 330 twip option (50 by 22 px) gives a tile from (0.5, 0.5) to (45.5,
// 21.5).
QRectF BallOption::TileRect() const {
  return QRectF(0, 0, width() - kTileGap, height()).adjusted(0.5, 0.5, -0.5, -0.5);
}

QRectF BallOption::BallRect() const {
  const QRectF tile = TileRect();
  // The ball is at most 13 px, less if the tile can't keep 2 px above and below it. For the 21 px
  // tile above: min(13, 21 - 4) = 13, so the ball spans x 2.5 to 15.5.
  const qreal d = std::min<qreal>(kOptionBallPx, tile.height() - 2 * kTilePad);
  return {tile.left() + kTilePad, tile.center().y() - d / 2, d, d};
}

QRectF BallOption::CaptionRect() const {
  const QRectF tile = TileRect();
  // The name starts 2 px past the ball and takes the rest of the tile, never a negative width. For
  // the tile above it spans x 17.5 to 45.5.
  const qreal left = BallRect().right() + kBallGap;
  return {left, tile.top(), std::max<qreal>(0, tile.right() - left), tile.height()};
}

// Clicks in the gap between tiles select nothing.
bool BallOption::hitButton(const QPoint& pos) const {
  return TileRect().contains(pos);
}

void BallOption::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  const bool on = isChecked();
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  // The tile: filled with the selection colour when chosen, framed otherwise.
  p.setPen(QPen(on ? pal.color(group, QPalette::Highlight) : pal.color(group, QPalette::Mid), 1));
  p.setBrush(on ? pal.color(group, QPalette::Highlight) : pal.color(group, QPalette::Base));
  p.drawRoundedRect(TileRect(), 3, 3);
  const QRectF ball = BallRect();
  if (ball_) {
    // The ball is drawn from a pixmap of device pixels, so it stays sharp at any ratio. A 13 px
    // ball at ratio 2 asks the cache for 26 by 26.
    const qreal dpr = devicePixelRatioF();
    const QSize device(static_cast<int>(std::lround(ball.width() * dpr)),
                       static_cast<int>(std::lround(ball.height() * dpr)));
    p.drawPixmap(ball, cache_.Get(*ball_, device), QRectF(QPointF(0, 0), QSizeF(device)));
  }
  p.setPen(pal.color(group, on ? QPalette::HighlightedText : QPalette::Text));
  p.setFont(font());
  p.drawText(CaptionRect(), Qt::AlignCenter, text());
  // Inset 1.5 px so the focus frame sits inside the tile's outline.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = TileRect().adjusted(1.5, 1.5, -1.5, -1.5).toRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

PaddlePreview::PaddlePreview(QWidget* parent) : QWidget(parent) {
  // Lets the dark box show through wherever the picture is transparent.
  setAttribute(Qt::WA_TranslucentBackground);
}

void PaddlePreview::SetPicture(PictureRef picture) {
  picture_ = std::move(picture);
  update();
}

void PaddlePreview::paintEvent(QPaintEvent*) {
  // A style with no picture leaves the dark box empty.
  if (!picture_) return;
  QPainter p(this);
  const qreal dpr = devicePixelRatioF();
  const QSize device(static_cast<int>(std::lround(width() * dpr)),
                     static_cast<int>(std::lround(height() * dpr)));
  p.drawPixmap(rect(), cache_.Get(*picture_, device));
}

SettingsDialog::SettingsDialog(Game& game, QWidget* parent) : QDialog(parent), game_(game) {
  setWindowTitle(QStringLiteral("游戏设置"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Without a parent, the dialog uses WindowIcon().
  setWindowIcon(parent ? parent->window()->windowIcon() : WindowIcon());
  setFixedSize(kClientSize);
  // A Chinese system's dialog font, with a fallback that has every glyph;
  // digits and Latin letters in a face where 1 and l differ.
  setFont(QFontForMixedText({"宋体", 9, false}));

  auto* modeFrame = new QGroupBox(QStringLiteral("模式"), this);
  modeFrame->setGeometry(Twips(120, 120, 2295, 615));
  auto* modeGroup = new QButtonGroup(this);
  mode_[0] = Option("简单", Twips(360, 240, 735, 255), modeFrame, modeGroup, 0);
  mode_[1] = Option("困难", Twips(1320, 240, 735, 255), modeFrame, modeGroup, 1);

  auto* soundFrame = new QGroupBox(QStringLiteral("声音"), this);
  soundFrame->setGeometry(Twips(2520, 120, 2415, 615));
  auto* soundGroup = new QButtonGroup(this);
  sound_[0] = Option("音效开", Twips(240, 240, 855, 255), soundFrame, soundGroup, 0);
  sound_[1] = Option("音效关", Twips(1320, 240, 855, 255), soundFrame, soundGroup, 1);

  auto* colourFrame = new QGroupBox(QStringLiteral("小球颜色"), this);
  colourFrame->setGeometry(Twips(120, 840, 4845, 735));
  auto* colourGroup = new QButtonGroup(this);
  // Colour ids run from 1 to kBallColours. A colour with no picture gets a tile without a ball.
  for (int i = 1; i <= kBallColours; ++i) {
    const ColourEntry& c = kColours[i - 1];
    auto it = game_.pictures().balls.find(i);
    auto* b =
        new BallOption(QString::fromUtf8(c.caption),
                       it != game_.pictures().balls.end() ? it->second : nullptr, colourFrame);
    b->setGeometry(Twips(c.left, 240, c.width, 330));
    colourGroup->addButton(b, i);
    colour_[static_cast<size_t>(i - 1)] = b;
  }
  // Selecting a colour, by the player or by the preset, makes it the chosen one.
  connect(colourGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // Both the newly checked option and the one it unchecks report a toggle; only the checked one
    // counts.
    if (on) chosenColor_ = static_cast<int16_t>(id);
  });

  auto* styleFrame = new QGroupBox(QStringLiteral("滑板样式"), this);
  styleFrame->setGeometry(Twips(120, 1680, 4845, 1575));
  list_ = new QListWidget(styleFrame);
  list_->setGeometry(Twips(120, 240, 1935, 1140));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSortingEnabled(false);
  // Row r is style r + 1; Preview does the same shift.
  for (int i = 1; i <= kPaddleStyles; ++i) list_->addItem(QStringLiteral("样式%1").arg(i));
  auto* darkBox = new QWidget(styleFrame);
  darkBox->setGeometry(Twips(2160, 240, 2595, 1200));
  darkBox->setAutoFillBackground(true);
  QPalette dark = darkBox->palette();
  dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
  darkBox->setPalette(dark);
  preview_ = new PaddlePreview(darkBox);
  preview_->setGeometry(Twips(360, 420, 1845, 255));
  // Picking a style only previews it; "确定" applies it.
  connect(list_, &QListWidget::currentRowChanged, this, &SettingsDialog::Preview);

  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(Twips(1440, 3360, 1065, 330));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setGeometry(Twips(2640, 3360, 1065, 330));
  connect(ok_, &QPushButton::clicked, this, &SettingsDialog::Confirm);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // finished is emitted on accept and on reject alike, so closed covers 确定, 取消 and the close box.
  connect(this, &QDialog::finished, this, &SettingsDialog::closed);

  // Preset the controls from the game's current settings.
  const SettingsChoice preset = PresetFrom(game_);
  // A chosenColor of 0 checks no option, and chosenColor_ stays 0.
  if (preset.chosenColor != 0)
    colour_[static_cast<size_t>(preset.chosenColor - 1)]->setChecked(true);
  // This emits currentRowChanged, so the preview shows the preset style before the dialog appears.
  list_->setCurrentRow(preset.listIndex);
  sound_[preset.soundOn ? 0 : 1]->setChecked(true);
  mode_[preset.hardMode ? 1 : 0]->setChecked(true);
  for (QRadioButton* b : mode_) b->setEnabled(preset.modeEnabled);
  ok_->setFocus();
}

SettingsChoice SettingsDialog::Choice() const {
  SettingsChoice c;
  c.chosenColor = chosenColor_;
  c.listIndex = list_->currentRow();
  c.soundOn = sound_[0]->isChecked();
  // The two mode options share an exclusive group, so "not 简单" means 困难.
  c.hardMode = !mode_[0]->isChecked();
  // Both mode options are enabled or disabled together, so the first one stands for both.
  c.modeEnabled = mode_[0]->isEnabled();
  return c;
}

void SettingsDialog::Preview(int listIndex) {
  // For example, row 0 previews style 1 and looks up paddles[1].
  previewedStyle_ = listIndex + 1;
  auto it = game_.pictures().paddles.find(previewedStyle_);
  preview_->SetPicture(it != game_.pictures().paddles.end() ? it->second : nullptr);
}

void SettingsDialog::Confirm() {
  // Emitted before accept, so the receiver applies the choice before finished and closed fire.
  emit confirmed(Choice());
  accept();
}

void SettingsDialog::keyPressEvent(QKeyEvent* e) {
  // Esc is not bound to "取消": it leaves the dialog open.
  if (e->key() == Qt::Key_Escape) {
    // Accepting the key keeps QDialog from turning Esc into reject.
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace vorlen
