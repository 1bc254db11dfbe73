#include "ui/first_frame.h"

#include "ui/artwork.h"
#include "ui/field_snapshot.h"

namespace vorlen {

void DrawTitleAhead(const Game& game, qreal dpr) {
  const Image& title = game.titlePicture;
  if (!title.Picture || title.Width <= 0 || title.Height <= 0) return;
  DrawAhead(*title.Picture,
            DevicePixels(PxRect(title.Left, title.Top, title.Width, title.Height).size(), dpr));
}

}  // namespace vorlen
