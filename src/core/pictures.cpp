#include "core/pictures.h"

namespace vorlen {

namespace {
Image BankImage(std::string bank, int index, float width, float height) {
  Image image;
  image.Width = width;
  image.Height = height;
  image.Visible = false;
  image.Picture = NewPicture(std::move(bank), index);
  return image;
}
}  // namespace

Pictures::Pictures() : title(NewPicture("title", 1)) {
  for (int k = 1; k <= 19; ++k)
    if (k != 7)
      brickByKind[k] =
          bricks.emplace(k, BankImage("brick", k, 1485, 330)).first->second.Picture.get();
  for (int k = 1; k <= 6; ++k) balls.emplace(k, BankImage("ball", k, 255, 255));
  for (int k = 1; k <= 10; ++k) paddles.emplace(k, BankImage("paddle", k, 1695, 225));
  for (int k = 1; k <= 6; ++k) powerUps.emplace(k, BankImage("powerup", k, 480, 480));
}

int BankIndexOf(const PictureBank& bank, const PictureRef& picture) {
  for (const auto& [index, image] : bank)
    if (image.Picture == picture) return index;
  return 0;
}

}  // namespace vorlen
