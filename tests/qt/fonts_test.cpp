// The face a known text is drawn in: one family without merging when one
// family of the list has every character, and the same pixels either way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>

#include "app/game_window.h"
#include "platform/qt/qt_fonts.h"
#include "unit/fakes.h"

namespace vorlen {
namespace {

QImage Drawn(const QFont& font, const QString& text) {
  QImage image(420, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

struct FaceCase {
  Font font;
  const char* text;
  const char* alone;  // the one family the text is drawn in; nullptr: the merging list
};

class FaceForTextTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceForTextTest, OneFamilyWhenOneHasEveryCharacterAndTheTextLooksTheSame) {
  const FaceCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  const QFont listed = QFontFor(c.font);
  const QFont chosen = QFontFor(c.font, text);
  if (!c.alone) {
    EXPECT_EQ(chosen, listed) << "a text no single family covers keeps the list and merging";
    return;
  }
  EXPECT_EQ(chosen.families(), QStringList{QString::fromUtf8(c.alone)});
  EXPECT_TRUE(chosen.styleStrategy() & QFont::NoFontMerging);
  EXPECT_EQ(chosen.pixelSize(), listed.pixelSize());
  EXPECT_EQ(chosen.bold(), listed.bold());
  // The same glyphs as through the list, drawn with the same smoothing.
  QFont listedAlike = listed;
  listedAlike.setStyleStrategy(
      QFont::StyleStrategy(listed.styleStrategy() | (chosen.styleStrategy() & QFont::NoAntialias)));
  EXPECT_TRUE(Drawn(chosen, text) == Drawn(listedAlike, text)) << "drawn differently: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    TitleScreenAndMore, FaceForTextTest,
    ::testing::Values(
        // The title screen's texts.
        FaceCase{{"Arial", 26.25f, false}, "VORLEN GAME", "Liberation Sans"},
        FaceCase{{"宋体", 10.5f, false}, "开始游戏", "AR PL UMing CN"},
        // Verdana's stand-in has no Chinese: every character comes from the fallback.
        FaceCase{{"Verdana", 10.5f, false}, "游戏设置", "WenQuanYi Micro Hei"},
        FaceCase{{"宋体", 9, false}, "F2 开始  F3 暂停  F4 返回  Esc 选项", "AR PL UMing CN"},
        FaceCase{{"楷体_GB2312", 12, true}, "生命+1", "AR PL UKai CN"},
        // Line breaks are not drawn, so they do not count.
        FaceCase{{"Arial", 24, false}, "GAME\r\nPAUSE", "Liberation Sans"},
        // Latin from one family, Chinese from another: the list stays.
        FaceCase{{"Verdana", 8.25f, false}, "Esc 选项", nullptr},
        FaceCase{{"Arial", 26.25f, false}, "OK!  恭喜获胜!", nullptr},
        // A character no family of the list has is left to Qt's own fallbacks.
        FaceCase{{"Arial", 12, false}, "A\xF4\x8F\xBF\xBD", nullptr},
        // A face this machine lacks is passed over, as Qt passes it over.
        FaceCase{{"No Such Face", 12, false}, "开始", "WenQuanYi Micro Hei"},
        FaceCase{{"Arial", 12, false}, "", nullptr}));

TEST(TextMeasurerTest, MeasuresWithTheFaceTheTextIsDrawnIn) {
  // The title caption is centred by its measured width, so measuring and
  // drawing must agree on the face.
  const Font font{"Verdana", 10.5f, false};
  const std::string text = "游戏设置";
  const Size size = QtTextMeasurer().Measure(font, text);
  const QFontMetricsF drawn(QFontFor(font, QString::fromStdString(text)));
  EXPECT_FLOAT_EQ(size.width, std::ceil(drawn.horizontalAdvance(QString::fromStdString(text))) *
                                  kTwipsPerPixel);
  EXPECT_FLOAT_EQ(size.height, std::ceil(drawn.height()) * kTwipsPerPixel);
}

// Of the pixels of a button's caption that are darker than its face, the share
// that is fully dark: strokes a player reads as black rather than grey.
double FullDarkShare(QWidget* button, qreal scale) {
  QImage image((QSizeF(button->size()) * scale).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  button->render(&image);
  // The caption stands in the middle; the frame and its shading stay out.
  const QRect inside =
      QRectF(QPointF(6, 4) * scale, (QSizeF(button->size()) - QSizeF(12, 8)) * scale).toRect();
  const int face = qGray(image.pixel(inside.left(), inside.top()));
  int darker = 0, full = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const int luma = qGray(image.pixel(x, y));
      if (luma >= face - 8) continue;
      ++darker;
      if (luma < 60) ++full;
    }
  return darker == 0 ? 0 : static_cast<double>(full) / darker;
}

// 开始游戏, in the Ming face, must not read as disabled beside the three
// buttons under it, at any of the usual screen scales.
TEST(TitleButtonsTest, TheFirstReadsAsEnabledAsItsNeighbours) {
  testing::TempFolder folder;
  GameWindow::Options options;
  options.virtualClock = true;
  options.sound = std::make_unique<NullSound>();
  GameWindow window(folder.Path(), std::move(options));
  window.show();
  std::map<std::string, QWidget*> buttons;
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    buttons[b->text().toStdString()] = b;
  ASSERT_EQ(buttons.count("开始游戏"), 1u);
  for (qreal scale : {1.0, 1.5, 2.0}) {
    const double first = FullDarkShare(buttons["开始游戏"], scale);
    for (const char* neighbour : {"游戏设置", "关于游戏", "退出游戏"}) {
      ASSERT_EQ(buttons.count(neighbour), 1u) << neighbour;
      EXPECT_GE(first, FullDarkShare(buttons[neighbour], scale))
          << "开始游戏 against " << neighbour << " at scale " << scale;
    }
  }
}

}  // namespace
}  // namespace vorlen
