/*
 * Fills every picture bank once, keeping a raw pointer for each brick kind so that Brick() needs
 * no map search.
 */
#include "core/pictures.h"

#include "levels/layouts.h"
#include "powerups/power_ups.h"
#include "settings/config.h"

namespace vorlen {

Pictures::Pictures() : title(NewPicture("title", 1)) {
  // std::map entries never move when others are inserted, so each stored pointer stays valid while
  // the banks grow.
  for (int k = 0; k < static_cast<int>(brickByKind.size()); ++k)
    if (BrickKindHasPicture(k))
      brickByKind[k] = bricks.emplace(k, NewPicture("brick", k)).first->second.get();
  for (int k = 1; k <= kBallColours; ++k) balls.emplace(k, NewPicture("ball", k));
  for (int k = 1; k <= kPaddleStyles; ++k) paddles.emplace(k, NewPicture("paddle", k));
  for (int k = 1; k <= kPowerUpKinds; ++k) powerUps.emplace(k, NewPicture("powerup", k));
}

}  // namespace vorlen
