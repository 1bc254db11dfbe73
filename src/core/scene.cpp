// The scene the main window draws, built from the parts of the game.
#include "core/game.h"

namespace vorlen {

namespace {
// Ids by what they show, rising in drawing order.
constexpr int kTitleFrameId = 1;
constexpr int kTitlePictureId = 2;
constexpr int kTitleButtonsId = 3;
constexpr int kFirstBrickId = 100;  // + row * 10 + column
constexpr int kPowerUpId = 1000;
constexpr int kPaddleId = 1001;
constexpr int kBallId = 1002;
constexpr int kFirstCaptionId = 2000;

SceneItem Box(int id, const Frame& frame) {
  SceneItem item;
  item.id = id;
  item.left = frame.Left;
  item.top = frame.Top;
  item.width = frame.Width;
  item.height = frame.Height;
  item.colour = frame.BackColor;
  return item;
}

SceneItem PictureItem(int id, float left, float top, float width, float height,
                      const Picture* picture) {
  SceneItem item;
  item.id = id;
  item.kind = SceneItem::Kind::kPicture;
  item.left = left;
  item.top = top;
  item.width = width;
  item.height = height;
  item.picture = picture;
  return item;
}

// An image shows when it is visible, has a picture and an area.
bool Shows(const Image& image) {
  return image.Visible && image.Picture && image.Width > 0 && image.Height > 0;
}

void AddSprite(std::vector<SceneItem>& items, int id, const Image& image) {
  if (!Shows(image)) return;
  items.push_back(
      PictureItem(id, image.Left, image.Top, image.Width, image.Height, image.Picture.get()));
}
}  // namespace

void Game::FillBricks(std::vector<SceneItem>& items) const {
  for (int r = 1; r <= kGridMaxRows; ++r) {
    for (int c = 1; c <= kGridColumns; ++c) {
      const Picture* picture = pictures_.Brick(bricks_.At(r, c).kind);
      if (!picture) continue;
      items.push_back(PictureItem(kFirstBrickId + r * 10 + c, BrickField::LeftOf(c),
                                  BrickField::TopOf(r), BrickField::kBrickWidth,
                                  BrickField::kBrickHeight, picture));
    }
  }
}

void Game::FillScene(Scene& scene) const {
  const WindowLook& w = look_;
  scene.back = w.back;
  scene.width = kFormWidth;
  scene.height = kFormHeight;
  std::vector<SceneItem>& items = scene.ground;
  items.clear();

  if (w.titleFrame.Visible) {
    const Frame& frame = w.titleFrame;
    items.push_back(Box(kTitleFrameId, frame));
    const Image& picture = w.titlePicture;
    if (Shows(picture)) {
      SceneItem item =
          PictureItem(kTitlePictureId, frame.Left + picture.Left, frame.Top + picture.Top,
                      picture.Width, picture.Height, picture.Picture.get());
      item.clipLeft = frame.Left;
      item.clipTop = frame.Top;
      item.clipWidth = frame.Width;
      item.clipHeight = frame.Height;
      items.push_back(item);
    }
  }
  if (w.titleButtons.Visible) items.push_back(Box(kTitleButtonsId, w.titleButtons));

  if (scene.brickRevision != bricks_.Revision()) {
    scene.brickRevision = bricks_.Revision();
    scene.bricks.clear();
    FillBricks(scene.bricks);
  }

  std::vector<SceneItem>& over = scene.over;
  over.clear();
  // The falling power-up shows the picture of its kind.
  const FallingPowerUp& powerUp = powerUps_.Falling();
  if (powerUp.shown) {
    if (const Picture* picture = Pictures::Of(pictures_.powerUps, powerUp.kind).get())
      over.push_back(PictureItem(kPowerUpId, powerUp.place.x, powerUp.place.y, kPowerUpSize,
                                 kPowerUpSize, picture));
  }
  AddSprite(over, kPaddleId, paddle_.Sprite());
  AddSprite(over, kBallId, ball_.Sprite());

  const std::array<const Label*, 8> captions{
      &w.titleCaption,       &w.startCaption,   &w.pauseCaption,    &w.gameOverCaption,
      &w.levelPassedCaption, &w.victoryCaption, &w.timeOverCaption, &w.extraBallNotice};
  for (size_t i = 0; i < captions.size(); ++i) {
    const Label& label = *captions[i];
    if (!label.Visible) continue;
    SceneItem item;
    item.id = kFirstCaptionId + static_cast<int>(i);
    item.kind = SceneItem::Kind::kCaption;
    item.left = label.Left;
    item.top = label.Top;
    item.width = label.Width();
    item.height = label.Height();
    item.colour = label.ForeColor;
    item.caption = &label;
    over.push_back(item);
  }

  const std::array<std::pair<TitleButton, const Button*>, 4> buttons{{
      {TitleButton::kStart, &w.startButton},
      {TitleButton::kSettings, &w.settingsButton},
      {TitleButton::kAbout, &w.aboutButton},
      {TitleButton::kExit, &w.exitButton},
  }};
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = *buttons[i].second;
    scene.buttons[i] = SceneButton{buttons[i].first, &b, w.titleButtons.Left + b.Left,
                                   w.titleButtons.Top + b.Top, w.titleButtons.Visible};
  }
  scene.status = &status_.Bar();
}

}  // namespace vorlen
