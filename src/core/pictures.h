// The game's pictures by kind: every picture a sprite or a brick shows is
// taken from one of these banks, made once when the game starts.
#pragma once

#include <array>
#include <map>

#include "platform/controls.h"

namespace vorlen {

// A bank of pictures by number, handed to the sprites.
using PictureBank = std::map<int, PictureRef>;

struct Pictures {
  Pictures();
  PictureBank bricks;    // the kinds BrickKindHasPicture names
  PictureBank balls;     // 1..6
  PictureBank paddles;   // 1..10
  PictureBank powerUps;  // 1..6
  PictureRef title;

  // The brick picture of `kind` (1..19), without a search; none for a kind without one.
  const Picture* Brick(int kind) const {
    return kind >= 0 && kind < static_cast<int>(brickByKind.size()) ? brickByKind[kind] : nullptr;
  }
  std::array<const Picture*, 20> brickByKind{};

  // The picture of `kind` in `bank`, none for a number it does not hold.
  static const PictureRef& Of(const PictureBank& bank, int kind) {
    static const PictureRef none;
    const auto it = bank.find(kind);
    return it != bank.end() ? it->second : none;
  }
};

}  // namespace vorlen
