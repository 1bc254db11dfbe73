/*
 * Maps Qt key codes to the game's keys by a linear search of a nine-entry table, and tells which
 * keys repeat while held: only the four arrows.
 */
#include "app/key_map.h"

#include <Qt>
#include <algorithm>
#include <array>
#include <utility>

namespace vorlen {
namespace {

constexpr std::array<std::pair<int, GameKey>, 9> kKeys = {{
    {Qt::Key_Escape, GameKey::kEscape},
    {Qt::Key_Space, GameKey::kSpace},
    {Qt::Key_Left, GameKey::kLeft},
    {Qt::Key_Up, GameKey::kUp},
    {Qt::Key_Right, GameKey::kRight},
    {Qt::Key_Down, GameKey::kDown},
    {Qt::Key_F2, GameKey::kF2},
    {Qt::Key_F3, GameKey::kF3},
    {Qt::Key_F4, GameKey::kF4},
}};

constexpr std::array<GameKey, 4> kArrows = {GameKey::kLeft, GameKey::kUp, GameKey::kRight,
                                            GameKey::kDown};

}  // namespace

GameKey KeyOf(int qtKey) {
  const auto* found = std::find_if(kKeys.begin(), kKeys.end(),
                                   [qtKey](const auto& entry) { return entry.first == qtKey; });
  // A code missing from the table, such as Qt::Key_Return, gives kOther, which the window hands
  // back to QWidget.
  return found != kKeys.end() ? found->second : GameKey::kOther;
}

bool RepeatsWhileHeld(GameKey key) {
  // For F3 this gives false, so the window drops its auto-repeated presses.
  return std::find(kArrows.begin(), kArrows.end(), key) != kArrows.end();
}

}  // namespace vorlen
