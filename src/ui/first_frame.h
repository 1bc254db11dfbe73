// What the window's first frame needs that can be made ahead, off the window
// thread, while the window is put up.
#pragma once

#include <QtGlobal>

#include "core/game.h"

namespace vorlen {

// Starts drawing the title picture, at the size the field shows it on a
// screen of `devicePixelRatio`, on a worker thread (see DrawAhead).
void DrawTitleAhead(const Game& game, qreal devicePixelRatio);

}  // namespace vorlen
