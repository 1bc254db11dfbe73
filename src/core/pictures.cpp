#include "core/pictures.h"

#include "levels/layouts.h"
#include "powerups/power_ups.h"
#include "settings/config.h"

namespace vorlen {

namespace {
Image BankImage(std::string bank, int index) {
  Image image;
  image.Visible = false;
  image.Picture = NewPicture(std::move(bank), index);
  return image;
}
}  // namespace

Pictures::Pictures() : title(NewPicture("title", 1)) {
  for (int k = 0; k < static_cast<int>(brickByKind.size()); ++k)
    if (BrickKindHasPicture(k))
      brickByKind[k] = bricks.emplace(k, BankImage("brick", k)).first->second.Picture.get();
  for (int k = 1; k <= kBallColours; ++k) balls.emplace(k, BankImage("ball", k));
  for (int k = 1; k <= kPaddleStyles; ++k) paddles.emplace(k, BankImage("paddle", k));
  for (int k = 1; k <= kPowerUpKinds; ++k) powerUps.emplace(k, BankImage("powerup", k));
}

int BankIndexOf(const PictureBank& bank, const PictureRef& picture) {
  for (const auto& [index, image] : bank)
    if (image.Picture == picture) return index;
  return 0;
}

}  // namespace vorlen
