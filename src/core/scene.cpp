// The scene the main window draws, built from the parts of the game.
#include "core/scene.h"

#include "core/game.h"

namespace vorlen {

namespace {
// Ids by what they show, rising in drawing order.
constexpr int kTitleFrameId = 1;
constexpr int kTitlePictureId = 2;
constexpr int kTitleButtonsId = 3;
// A brick's id comes from its cell: row 2, column 3 gives 100 + 20 + 3 = 123.
constexpr int kFirstBrickId = 100;  // + row * 10 + column
constexpr int kPowerUpId = 1000;
constexpr int kPaddleId = 1001;
constexpr int kBallId = 1002;
constexpr int kFirstCaptionId = 2000;

// A box item keeps the default kBox kind and takes its place, size and fill colour straight from
// the box.
SceneItem BoxItem(int id, const Box& box) {
  SceneItem item;
  item.id = id;
  item.left = box.place.x;
  item.top = box.place.y;
  item.width = box.size.width;
  item.height = box.size.height;
  item.colour = box.colour;
  return item;
}

// Its clip stays zero, so the picture is drawn whole unless the caller sets a clip afterwards.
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

// A sprite shows when it is shown, has a picture and an area.
bool Shows(const Sprite& sprite) {
  return sprite.shown && sprite.picture && sprite.size.width > 0 && sprite.size.height > 0;
}

// A sprite that fails Shows adds nothing, so hidden things never reach the lists.
void AddSprite(std::vector<SceneItem>& items, int id, const Sprite& sprite) {
  if (!Shows(sprite)) return;
  items.push_back(PictureItem(id, sprite.place.x, sprite.place.y, sprite.size.width,
                              sprite.size.height, sprite.picture.get()));
}
}  // namespace

// Cells are visited row by row from 1, and a cell whose kind has no picture is skipped.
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

// The ground and over lists are cleared and rebuilt on every call, keeping their capacity. The
// bricks list is rebuilt only when the field's revision differs from the one stored.
void Game::FillScene(Scene& scene) const {
  const WindowLook& w = look_;
  scene.back = w.back;
  scene.width = kWindowWidth;
  scene.height = kWindowHeight;
  std::vector<SceneItem>& items = scene.ground;
  items.clear();

  if (w.titleFrame.shown) {
    const Box& frame = w.titleFrame;
    items.push_back(BoxItem(kTitleFrameId, frame));
    const Sprite& picture = w.titlePicture;
    // The title picture's place is relative to the frame, and the frame's box becomes its clip, so
    // any part outside the frame is hidden.
    if (Shows(picture)) {
      SceneItem item = PictureItem(kTitlePictureId, frame.place.x + picture.place.x,
                                   frame.place.y + picture.place.y, picture.size.width,
                                   picture.size.height, picture.picture.get());
      item.clipLeft = frame.place.x;
      item.clipTop = frame.place.y;
      item.clipWidth = frame.size.width;
      item.clipHeight = frame.size.height;
      items.push_back(item);
    }
  }
  if (w.titleButtons.shown) items.push_back(BoxItem(kTitleButtonsId, w.titleButtons));

  // FreshScene sets the stored revision to all ones, so a fresh scene's first fill always lists
  // the bricks.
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
    // A falling power-up whose kind has no picture is left out.
    if (const Picture* picture = Pictures::Of(pictures_.powerUps, powerUp.kind).get())
      over.push_back(PictureItem(kPowerUpId, powerUp.place.x, powerUp.place.y, kPowerUpSize,
                                 kPowerUpSize, picture));
  }
  AddSprite(over, kPaddleId, paddle_.Sprite());
  AddSprite(over, kBallId, ball_.Sprite());

  const std::array<const Caption*, 8> captions{
      &w.titleCaption,       &w.startCaption,   &w.pauseCaption,    &w.gameOverCaption,
      &w.levelPassedCaption, &w.victoryCaption, &w.timeOverCaption, &w.extraBallNotice};
  // A caption's id is 2000 plus its index in the array above, so this order is also the captions'
  // drawing order.
  for (size_t i = 0; i < captions.size(); ++i) {
    const Caption& caption = *captions[i];
    if (!caption.shown) continue;
    SceneItem item;
    item.id = kFirstCaptionId + static_cast<int>(i);
    item.kind = SceneItem::Kind::kCaption;
    item.left = caption.place.x;
    item.top = caption.place.y;
    item.width = caption.Width();
    item.height = caption.Height();
    item.colour = caption.colour;
    // The item keeps a pointer into the game's look, so the scene must not be used after the game
    // is gone.
    item.caption = &caption;
    over.push_back(item);
  }

  const std::array<std::pair<TitleButton, const Button*>, 4> buttons{{
      {TitleButton::kStart, &w.startButton},
      {TitleButton::kSettings, &w.settingsButton},
      {TitleButton::kAbout, &w.aboutButton},
      {TitleButton::kExit, &w.exitButton},
  }};
  // All four buttons are written on every fill, hidden ones included with visible false. Their
  // places are offsets within the title buttons' box.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = *buttons[i].second;
    scene.buttons[i] = SceneButton{buttons[i].first, &b, w.titleButtons.place.x + b.place.x,
                                   w.titleButtons.place.y + b.place.y, w.titleButtons.shown};
  }
  // The status bar is passed by pointer and is not copied into the scene.
  scene.status = &status_.Bar();
}

}  // namespace vorlen
