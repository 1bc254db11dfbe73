// The drawn pictures: every bank entry draws something, entries of a bank look
// different, drawing is repeatable, and unknown pictures stay blank.
#include "ui/artwork.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorlen {
namespace {

struct BankInfo {
  std::string bank;
  std::vector<int> indices;
  QSize logical;  // the size the game shows it at, in logical pixels
};

const std::vector<BankInfo>& Banks() {
  static const std::vector<BankInfo> banks = {
      {"brick", {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {91, 22}},
      {"ball", {1, 2, 3, 4, 5, 6}, {17, 17}},
      {"paddle", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {87, 15}},
      {"powerup", {1, 2, 3, 4, 5, 6}, {32, 32}},
      {"pointer", {1}, {22, 22}},
      {"title", {1}, {197, 51}},
  };
  return banks;
}

QSize Scaled(QSize s, int dpr) {
  return s * dpr;
}

int CountAlpha(const QImage& image, int minAlpha) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= minAlpha) ++n;
  return n;
}

class ArtworkAtScale : public testing::TestWithParam<int> {};

TEST_P(ArtworkAtScale, EveryBankPictureFillsMostOfItsImageWithOpaquePixels) {
  const int dpr = GetParam();
  for (const BankInfo& info : Banks()) {
    for (int index : info.indices) {
      QImage image = RenderPicture(Picture{info.bank, index}, Scaled(info.logical, dpr));
      SCOPED_TRACE(info.bank + " " + std::to_string(index));
      ASSERT_EQ(image.size(), Scaled(info.logical, dpr));
      int area = image.width() * image.height();
      // Bricks and paddles cover their image with solid colour; the others
      // (the crystal ball is glassy) at least a fair part of it.
      bool solid = info.bank == "brick" || info.bank == "paddle";
      int minPercent = info.bank == "brick" ? 90 : (info.bank == "paddle" ? 70 : 8);
      EXPECT_GE(CountAlpha(image, solid ? 255 : 160) * 100, area * minPercent);
      EXPECT_GT(CountAlpha(image, 255), 0);
    }
  }
}

TEST_P(ArtworkAtScale, PicturesOfOneBankAllLookDifferent) {
  const int dpr = GetParam();
  for (const BankInfo& info : Banks()) {
    std::vector<QImage> images;
    for (int index : info.indices)
      images.push_back(RenderPicture(Picture{info.bank, index}, Scaled(info.logical, dpr)));
    for (size_t a = 0; a < images.size(); ++a)
      for (size_t b = a + 1; b < images.size(); ++b)
        EXPECT_NE(images[a], images[b]) << info.bank << " " << info.indices[a] << " and "
                                        << info.indices[b] << " are the same picture";
  }
}

TEST_P(ArtworkAtScale, BallsAreRoundAndTransparentAtTheirCorners) {
  const int dpr = GetParam();
  for (int index = 1; index <= 6; ++index) {
    SCOPED_TRACE(index);
    QImage ball = RenderPicture(Picture{"ball", index}, QSize(17, 17) * dpr);
    const int last = 17 * dpr - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last),
                          QPoint(dpr, dpr), QPoint(last - dpr, last - dpr)})
      EXPECT_EQ(qAlpha(ball.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The rim, left and right of the middle, is drawn.
    EXPECT_GT(qAlpha(ball.pixel(1 * dpr, 17 * dpr / 2)), 100);
    EXPECT_GT(qAlpha(ball.pixel(last - dpr, 17 * dpr / 2)), 100);
  }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoTimes, ArtworkAtScale, testing::Values(1, 2));

TEST(Artwork, DrawingTheSamePictureTwiceGivesTheSameImage) {
  for (const BankInfo& info : Banks())
    for (int index : info.indices) {
      QSize size = info.logical * 2;
      EXPECT_EQ(RenderPicture(Picture{info.bank, index}, size),
                RenderPicture(Picture{info.bank, index}, size))
          << info.bank << " " << index;
    }
}

TEST(Artwork, UnknownPicturesAreFullyTransparent) {
  const Picture unknown[] = {{"brick", 7},   {"brick", 0},   {"brick", 20},  {"ball", 7},
                             {"paddle", 11}, {"powerup", 0}, {"pointer", 2}, {"title", 2},
                             {"", 1},        {"sprite", 1}};
  for (const Picture& picture : unknown) {
    QImage image = RenderPicture(picture, QSize(40, 20));
    EXPECT_EQ(image.size(), QSize(40, 20)) << picture.bank << " " << picture.index;
    EXPECT_EQ(CountAlpha(image, 1), 0) << picture.bank << " " << picture.index;
  }
}

TEST(Artwork, ChromeBrickHasRoundedTransparentCorners) {
  QImage chrome = RenderPicture(Picture{"brick", 13}, QSize(182, 44));
  EXPECT_EQ(qAlpha(chrome.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(chrome.pixel(181, 43)), 0);
  EXPECT_EQ(qAlpha(chrome.pixel(91, 22)), 255);
}

TEST(Artwork, LongPaddleKeepsRoundEndsInsteadOfStretchingThem) {
  // A paddle drawn for a wider image is not the normal one stretched: its
  // ends stay as round, so the corner pixels stay transparent at any width.
  for (int width : {87, 140, 280}) {
    QImage paddle = RenderPicture(Picture{"paddle", 1}, QSize(width, 15));
    EXPECT_EQ(qAlpha(paddle.pixel(0, 0)), 0) << width;
    EXPECT_EQ(qAlpha(paddle.pixel(width - 1, 14)), 0) << width;
    EXPECT_EQ(qAlpha(paddle.pixel(width / 2, 7)), 255) << width;
    EXPECT_EQ(qAlpha(paddle.pixel(1, 7)), 255) << width;
  }
}

TEST(Artwork, PointerTipIsAtTheCursorHotSpot) {
  for (qreal dpr : {1.0, 2.0}) {
    QCursor cursor = GamePointerCursor(dpr);
    QImage image = cursor.pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.devicePixelRatio(), dpr, 1e-9);
    QPoint hot = cursor.hotSpot();
    // The drawn arrow starts within a logical pixel of the hot spot, and the
    // far corner of the picture is empty.
    QPoint device(static_cast<int>(hot.x() * dpr), static_cast<int>(hot.y() * dpr));
    EXPECT_GT(qAlpha(image.pixel(device)), 128) << dpr;
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0) << dpr;
  }
}

TEST(Artwork, WindowIconOffersEveryUsualSize) {
  QIcon icon = WindowIcon();
  QList<QSize> sizes = icon.availableSizes();
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    QImage image = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_GT(CountAlpha(image, 255) * 2, side * side) << side;
  }
}

TEST(PictureCache, DrawsEachPictureOncePerSize) {
  PictureCache cache;
  const Picture ball{"ball", 2};
  qint64 first = cache.Get(ball, QSize(17, 17)).cacheKey();
  EXPECT_EQ(cache.Get(Picture{"ball", 2}, QSize(17, 17)).cacheKey(), first);
  const QPixmap& bigger = cache.Get(ball, QSize(34, 34));
  EXPECT_EQ(bigger.size(), QSize(34, 34));
  EXPECT_NE(bigger.cacheKey(), first);
  EXPECT_NE(cache.Get(Picture{"ball", 3}, QSize(17, 17)).cacheKey(), first);
  cache.Clear();
  EXPECT_NE(cache.Get(ball, QSize(17, 17)).cacheKey(), first);
}

// Saves every picture at twice the normal size on one sheet for looking at:
// VORLEN_CONTACT_SHEET=/tmp/sheet.png qt_tests --gtest_filter='*ContactSheet*'
TEST(Artwork, ContactSheet) {
  const char* path = std::getenv("VORLEN_CONTACT_SHEET");
  if (!path || !*path) GTEST_SKIP() << "set VORLEN_CONTACT_SHEET to a PNG path";
  const int dpr = 2;
  QImage sheet(1240, 1040, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(50, 50, 50));
  QPainter p(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  p.setFont(font);
  p.setPen(QColor(220, 220, 220));
  auto render = [&](const std::string& bank, int index, QSize logical) {
    return RenderPicture(Picture{bank, index}, logical * dpr);
  };

  // Title on its frame colour, and the window icon at its sizes.
  p.drawText(10, 20, QStringLiteral("title, window icon"));
  p.fillRect(QRect(10, 30, 197 * dpr, 51 * dpr), QColor(64, 64, 64));
  p.drawImage(10, 30, render("title", 1, {197, 51}));
  int x = 430;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    p.drawPixmap(x, 30, WindowIcon().pixmap(QSize(side, side)));
    x += side + 10;
  }

  // Bricks laid as on the playfield: touching, six a row, on black.
  int y = 175;
  p.drawText(10, y - 8, QStringLiteral("bricks 1-6 / 8-13 / 14-19"));
  const int bricks[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  p.fillRect(QRect(10, y, 6 * 91 * dpr, 3 * 22 * dpr), Qt::black);
  for (int k = 0; k < 18; ++k)
    p.drawImage(10 + (k % 6) * 91 * dpr, y + (k / 6) * 22 * dpr,
                render("brick", bricks[k], {91, 22}));

  // Balls at 2x and magnified views drawn for the bigger size.
  y += 3 * 44 + 30;
  p.drawText(10, y - 8, QStringLiteral("balls 1-6"));
  for (int k = 0; k < 6; ++k) {
    p.drawImage(10 + k * 50, y, render("ball", k + 1, {17, 17}));
    p.drawImage(320 + k * 110, y, RenderPicture(Picture{"ball", k + 1}, QSize(100, 100)));
  }

  // Paddles, then the long paddle.
  y += 120;
  p.drawText(10, y - 8, QStringLiteral("paddles 1-10, long paddle"));
  for (int k = 0; k < 10; ++k)
    p.drawImage(10 + (k % 5) * 190, y + (k / 5) * 40, render("paddle", k + 1, {87, 15}));
  for (int k = 0; k < 3; ++k) p.drawImage(10 + k * 300, y + 85, render("paddle", k + 1, {140, 15}));

  // Power-ups at 2x and at 1x, and the pointer.
  y += 150;
  p.drawText(10, y - 8, QStringLiteral("power-ups 1-6, pointer"));
  for (int k = 0; k < 6; ++k) {
    p.drawImage(10 + k * 80, y, render("powerup", k + 1, {32, 32}));
    p.drawImage(26 + k * 80, y + 75, RenderPicture(Picture{"powerup", k + 1}, QSize(32, 32)));
  }
  p.drawImage(520, y, render("pointer", 1, {22, 22}));
  p.drawImage(580, y, RenderPicture(Picture{"pointer", 1}, QSize(22, 22)));

  // Bricks, balls and power-ups at 1x, as a normal screen shows them.
  y += 140;
  p.drawText(10, y - 8, QStringLiteral("at 1x"));
  p.fillRect(QRect(10, y, 6 * 91, 3 * 22), Qt::black);
  for (int k = 0; k < 18; ++k)
    p.drawImage(10 + (k % 6) * 91, y + (k / 6) * 22,
                RenderPicture(Picture{"brick", bricks[k]}, QSize(91, 22)));
  for (int k = 0; k < 6; ++k)
    p.drawImage(580 + k * 24, y, RenderPicture(Picture{"ball", k + 1}, QSize(17, 17)));
  for (int k = 0; k < 10; ++k)
    p.drawImage(580 + (k % 5) * 95, y + 25 + (k / 5) * 20,
                RenderPicture(Picture{"paddle", k + 1}, QSize(87, 15)));
  p.fillRect(QRect(10, y + 80, 197, 51), QColor(64, 64, 64));
  p.drawImage(10, y + 80, RenderPicture(Picture{"title", 1}, QSize(197, 51)));
  p.end();
  ASSERT_TRUE(sheet.save(QString::fromLocal8Bit(path)));
}

}  // namespace
}  // namespace vorlen
