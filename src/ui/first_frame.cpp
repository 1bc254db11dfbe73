#include "ui/first_frame.h"

#include "ui/artwork.h"
#include "ui/field_snapshot.h"

namespace vorlen {

void DrawTitleAhead(const Game& game, qreal dpr) {
  // The title screen's ground holds the title picture; the bricks are not up yet.
  Scene scene;
  game.FillScene(scene);
  for (const SceneItem& item : scene.ground)
    if (item.picture)
      DrawAhead(*item.picture,
                DevicePixels(PxRect(item.left, item.top, item.width, item.height).size(), dpr));
}

}  // namespace vorlen
